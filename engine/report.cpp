#include "engine/report.h"

#include "engine/tables.h"

namespace orvex {

namespace {

// clang-format off
// One name per ErrorCode, in its order.
constexpr std::string_view kErrorNames[kErrorCodes] = {
    "syntax",
    "redefined-label",
    "no-label",
    "undefined-label",
    "out-of-range",
    "forward-reference",
    "unknown-opcode",
    "register-size",
    "include-failed",
    "include-cycle",
    "include-depth",
    "condition-forward",
    "else-without-if",
    "endif-without-if",
    "if-without-endif",
    "macro-without-endm",
    "endm-without-macro",
    "macro-depth",
    "macro-label",
    "macro-name",
    "macro-too-long",
    "mod-operands",
    "emod-without-mod",
    "mod-without-emod",
    "outside-module",
    "unknown-pragma",
    "struct-without-endstruct",
    "endstruct-without-struct",
    "unsettled-size",
};

// One name per WarningKind, in its order.
constexpr std::string_view kWarningNames[] = {
    "warning",
    "folded-name",
    "glued-text",
    "evaluation-order",
    "register-name",
    "star-in-list",
    "register-sizes",
    "letter-case",
    "unknown-word",
    "inactive-word",
    "data-module",
};
// clang-format on

}  // namespace

std::string_view reportCodeName(const Report& report) {
    if (report.severity == Severity::kNote) return "hint";  // a switch that would take the line
    if (report.severity == Severity::kWarning)
        return report.code < std::size(kWarningNames) ? kWarningNames[report.code] : "warning";
    // A code added without a name of its own still gets one.
    if (report.code >= kErrorCodes || kErrorNames[report.code].empty()) return "error";
    return kErrorNames[report.code];
}

}  // namespace orvex
