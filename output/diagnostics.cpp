#include "output/diagnostics.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace orvex {

namespace {

std::string_view kindName(Severity s) {
    switch (s) {
    case Severity::kError: return "error";
    case Severity::kWarning: return "warning";
    case Severity::kNote: return "note";
    }
    return "error";
}

nlohmann::json point(const std::string& file, uint32_t line, const std::string& text, int at) {
    nlohmann::json p;
    p["file"] = file;
    p["line"] = line;
    p["column"] = displayColumn(text, at);
    p["byte-column"] = at + 1;
    p["display-column"] = displayColumn(text, at);
    return p;
}

// A place that is a whole line: column 1.
nlohmann::json linePoint(const std::string& file, uint32_t line) {
    nlohmann::json p;
    p["file"] = file;
    p["line"] = line;
    p["column"] = 1;
    return p;
}

}  // namespace

int displayColumn(std::string_view line, int at) {
    int column = 0;
    for (int i = 0; i < at && std::size_t(i) < line.size(); ++i)
        column = line[std::size_t(i)] == '\t' ? (column / 8 + 1) * 8 : column + 1;
    return column + 1;
}

std::vector<const Report*> printOrder(const std::vector<Report>& reports, bool warnings) {
    std::vector<const Report*> out;
    for (const Report& r : reports)
        if (warnings || r.severity != Severity::kWarning) out.push_back(&r);
    std::stable_sort(out.begin(), out.end(), [](const Report* a, const Report* b) {
        if (a->order != b->order) return a->order < b->order;
        return a->severity < b->severity;
    });
    return out;
}

std::string textDiagnostic(const Report& r) {
    // The column as GCC counts it by default: tabs to multiples of 8.
    const bool column = !r.source.empty();
    std::string at;
    if (column) at.append(":").append(std::to_string(displayColumn(r.source, r.first)));
    std::string text = r.file + ":" + std::to_string(r.origin.line);
    if (r.origin.macro >= 0) {
        text +=
            ": in macro " + r.macro + " (" + r.bodyFile + ":" + std::to_string(r.origin.bodyLine);
        text += at + ")";
    } else {
        text += at;
    }
    text += ": ";
    text += kindName(r.severity);
    text += ": " + r.message + "\n";
    if (!r.source.empty()) text += r.source + "\n";
    return text;
}

std::string jsonDiagnostic(const Report& r, std::string_view kind) {
    using nlohmann::json;
    // The span's text is the line as assembled: for an expansion, the body
    // line, where the caret points; the calling line is a note.
    const bool expansion = r.origin.macro >= 0;
    const std::string& file = expansion ? r.bodyFile : r.file;
    const uint32_t line = expansion ? r.origin.bodyLine : r.origin.line;
    json location;
    if (line == 0) {
        // About no line of the source (a file that could not be written).
    } else if (r.source.empty()) {
        // About the line as a whole, which was not at hand.
        location["caret"] = linePoint(file, line);
    } else {
        location["caret"] = point(file, line, r.source, r.first);
        location["start"] = location["caret"];
        // finish is the last column of the span, not the one after it.
        const int last = r.last > r.first ? r.last - 1 : r.first;
        location["finish"] = point(file, line, r.source, last);
    }
    json children = json::array();
    if (expansion) {
        json call;
        call["caret"] = linePoint(r.file, r.origin.line);
        json note;
        note["kind"] = "note";
        note["message"] = "in expansion of macro " + r.macro;
        note["locations"] = json::array();
        note["locations"].push_back(call);
        children.push_back(note);
    }
    json d;
    d["kind"] = kind.empty() ? kindName(r.severity) : kind;
    d["message"] = r.message;
    d["option"] = reportCodeName(r);
    d["locations"] = json::array();
    if (line != 0) d["locations"].push_back(location);
    d["children"] = children;
    d["column-origin"] = 1;
    d["source"] = r.source;
    // Names and lines are bytes as the files hold them: what is not UTF-8
    // becomes U+FFFD rather than stopping the output.
    return d.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace orvex
