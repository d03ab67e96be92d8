// Hints for new users: which lines the default dialect rejected that the
// extended syntax would take (and 6309 mnemonics in a run without its
// switch), and the text of each kind, one row a kind.
#include "engine/hints.h"

#include "engine/engine.h"

namespace orvex {

namespace {

struct HintRow {
    HintKind kind;
    const char* text;  // "{}" stands for the hint's detail
};

constexpr const char* kExtended = "the extended syntax (-x or OPT EXTENDED as the first line) ";
constexpr const char* k6309 = "the 6309 instruction set (--6309 or OPT 6309 as the first line) ";

// clang-format off
constexpr HintRow kHintRows[] = {
    {HintKind::kSemicolon,       "reads ';' as a comment"},
    {HintKind::kBlankAfterComma, "reads blanks after a comma in an operand (FCB 1, 2)"},
    {HintKind::kSignedByte,      "takes 8-bit values from -128 to 255 (LDB #-1)"},
    {HintKind::kLongName,        "keeps names of up to 32 characters"},
    {HintKind::kMnemonic,        "knows {}"},
    {HintKind::kClosingQuote,    "reads a character constant with its closing quote ('A')"},
    {HintKind::kRegisterName,    "reads a name that begins like a register (D64IRQ) as a name"},
    {HintKind::kOperators,       "knows the operators ~ << >> ^ and parentheses"},
    {HintKind::kRadix,           "reads 10H as hexadecimal and @17 as octal"},
    {HintKind::kStrings,         "reads strings in FCB and FDB"},
    {HintKind::kEmptyList,       "takes an empty register list (PSHS)"},
    {HintKind::kRegisterSizes,   "encodes EXG and TFR between registers of different sizes"},
    {HintKind::k6309,            "knows {}"},
};
// clang-format on

}  // namespace

std::string hintText(const Hint& hint) {
    for (const HintRow& row : kHintRows) {
        if (row.kind != hint.kind) continue;
        std::string text = std::string(hint.kind == HintKind::k6309 ? k6309 : kExtended) + row.text;
        if (std::size_t at = text.find("{}"); at != std::string::npos)
            text.replace(at, 2, hint.detail);
        return text;
    }
    return {};
}

// Called in pass 2 for a line with errors while the default dialect is in
// force: keeps the run's first hint.
void Engine::findHint() {
    Hint found;
    found.kind = hintFor(found.detail);
    if (found.kind == HintKind::kNone) return;
    found.line = lineno;
    found.origin = at_;
    hint = std::move(found);
}

// What in the rejected line the extended syntax would read: the reports the
// line gave, and the operand as written (up to the first blank).
HintKind Engine::hintFor(std::string& detail) const {
    auto reported = [&](unsigned code) { return ((lineCodes_ >> code) & 1u) != 0; };
    auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    if (semicolonCommentLine()) return HintKind::kSemicolon;
    if (reported(kErrUnknownOpcode)) {
        for (const ExtendedOpcode& row : extopctable) {
            if (!namecmp(row.op.name, opcbuf)) continue;
            for (const char* p = opcbuf; *p; ++p) detail += upch(*p);
            return HintKind::kMnemonic;
        }
        for (const char* p = opcbuf; *p; ++p)
            if (*p == ';') return HintKind::kSemicolon;  // NOP;comment
        return HintKind::kNone;
    }
    if (reported(kErrRegSize)) return HintKind::kRegisterSizes;
    if (reported(kErrRedefined)) {
        int n = 0;
        while (linebuf[n] != '\0' && !isBlank(linebuf[n]) && linebuf[n] != ':') ++n;
        if (n > 8) return HintKind::kLongName;
    }
    // The operand as the default dialect's fields leave it: behind the
    // label (and its ":"), the mnemonic and the blanks around it.
    int at = 0;
    while (linebuf[at] != '\0' && !isBlank(linebuf[at]) && linebuf[at] != ':') ++at;
    if (linebuf[at] == ':') ++at;
    while (isBlank(linebuf[at])) ++at;
    while (linebuf[at] != '\0' && !isBlank(linebuf[at])) ++at;
    while (isBlank(linebuf[at])) ++at;
    const char* op = linebuf + at;
    int end = 0;
    while (op[end] != '\0' && !isBlank(op[end])) ++end;
    for (int i = 0; i < end; ++i)
        if (op[i] == ';') return HintKind::kSemicolon;
    if (end > 0 && op[end - 1] == ',' && op[end] != '\0' && !isBlank(op[end + 1]) &&
        op[end + 1] != '\0')
        return HintKind::kBlankAfterComma;
    if (reported(kErrRange) && op[0] == '#' && op[1] == '-') return HintKind::kSignedByte;
    if (warnedLine_) return HintKind::kRegisterName;
    if (end == 0 && (namecmp("pshs", opcbuf) || namecmp("puls", opcbuf) ||
                     namecmp("pshu", opcbuf) || namecmp("pulu", opcbuf)))
        return HintKind::kEmptyList;
    if (!reported(kErrSyntax)) return HintKind::kNone;
    bool data = pstype == kFcb || pstype == kFdb;
    for (int i = 0; i < end; ++i) {
        char c = op[i];
        if (c == '\'' && i + 2 < end && op[i + 2] == '\'') return HintKind::kClosingQuote;
        if (c == '"' && data) return HintKind::kStrings;
        if (c == '~' || c == '^' || c == '(' || (i > 0 && (c == '<' || c == '>') && op[i + 1] == c))
            return HintKind::kOperators;
        if (c == '@' && isDigit(op[i + 1])) return HintKind::kRadix;
        if (isDigit(c) && (i == 0 || !isDigit(op[i - 1]))) {
            int j = i;
            while (j < end && (isDigit(op[j]) || (upch(op[j]) >= 'A' && upch(op[j]) <= 'F'))) ++j;
            if (upch(op[j]) == 'H' && (i == 0 || op[i - 1] != '$')) return HintKind::kRadix;
        }
    }
    return HintKind::kNone;
}

}  // namespace orvex
