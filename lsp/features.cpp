/*
 * Turns a finished Analysis into the JSON replies an editor expects, without changing it. Requests
 * carry zero-based lines, so one is added before refAt() or linesAt() is asked, and rangeOf()
 * takes it off again on the way out. The name handlers go from a NameRef through its target index
 * to the Target; hover() falls back to the assembled line when no name is under the cursor. A
 * definition or macro body place is checked for file -1 before its path is looked up.
 */
#include "lsp/features.h"

#include <cctype>
#include <set>

#include "engine/tables.h"
#include "lsp/modes.h"
#include "lsp/uri.h"

namespace orvex::lsp {

namespace {

// The protocol's kinds (SymbolKind, CompletionItemKind, DiagnosticSeverity).
constexpr int kSymbolMethod = 6, kSymbolFunction = 12, kSymbolVariable = 13, kSymbolConstant = 14;
constexpr int kItemFunction = 3, kItemVariable = 6, kItemKeyword = 14, kItemConstant = 21,
              kItemModule = 9, kItemOperator = 24;

std::string hex4(uint16_t v) {
    static const char digits[] = "0123456789ABCDEF";
    std::string s = "$";
    // Highest nibble first, with shifts 12, 8, 4 and 0, so leading zeros stay: 0x0A3F gives $0A3F.
    for (int shift = 12; shift >= 0; shift -= 4) s += digits[(v >> shift) & 15];
    return s;
}

// Only the kept bytes can be shown: a line with length 20 and kept 8 gives eight pairs and then "
// ...".
std::string hexBytes(const Analysis& a, const LineInfo& l) {
    static const char digits[] = "0123456789ABCDEF";
    std::string s;
    for (uint8_t i = 0; i < l.kept; ++i) {
        uint8_t b = a.bytes[l.code + i];
        if (!s.empty()) s += ' ';
        s += digits[b >> 4];
        s += digits[b & 15];
    }
    if (l.length > l.kept) s += " ...";
    return s;
}

std::string kindName(const Target& t) {
    if (t.macro) return "macro";
    switch (t.kind) {
    case UseKind::kLabel: return "label";
    case UseKind::kEqu: return "EQU";
    case UseKind::kSet: return "SET";
    case UseKind::kDefine: return "-D";
    default: return "undefined";
    }
}

// Needs a place whose file is 0 or more: -1 cast to size_t would index far outside files.
std::string whereText(const Analysis& a, const Place& p) {
    std::string file = a.files[std::size_t(p.file)];
    std::size_t slash = file.rfind('/');
    return file.substr(slash == std::string::npos ? 0 : slash + 1) + ":" + std::to_string(p.line);
}

json markdown(const std::string& text, const Place& place) {
    return json{
        {"contents", {{"kind", "markdown"}, {"value", text}}},
        {"range",    rangeOf(place)                         }
    };
}

std::string nameHover(const Analysis& a, const Target& t) {
    std::string s = "**" + t.name + "** — " + kindName(t);
    if (!t.macro && t.kind != UseKind::kReference)
        s += "\n\nvalue " + hex4(t.value) + " (" + std::to_string(t.value) + ")";
    if (t.kind == UseKind::kSet) s += ", the last SET's";
    if (t.definedAt.file >= 0)
        s += "\n\ndefined at " + whereText(a, t.definedAt);
    else if (t.kind == UseKind::kDefine)
        s += "\n\ndefined before the first line (-D)";
    return s;
}

// The list must not be empty: front() is the source line itself, and the entries from index 1 on
// belong to its expansion.
std::string lineHover(const Analysis& a, const std::vector<const LineInfo*>& lines) {
    const LineInfo& l = *lines.front();
    std::string s;
    // For these two the value is the whole answer, so they return before the address and byte
    // text.
    if (l.cls == kPseudo && (l.pstype == kEqu || l.pstype == kSet))
        return "value " + hex4(l.value) + " (" + std::to_string(l.value) + ")";
    if (l.cls == kMacroCall) {
        // The call's own line makes nothing; its expansion does.
        unsigned total = 0;
        std::string bytes;
        const LineInfo* first = nullptr;
        for (std::size_t i = 1; i < lines.size(); ++i) {
            // Lines without bytes are skipped, so the address shown is that of the first line that
            // generated something. Lines of 2, 0 and 3 bytes give a total of 5.
            if (lines[i]->length == 0) continue;
            if (!first) first = lines[i];
            total += lines[i]->length;
            if (!bytes.empty()) bytes += ' ';
            bytes += hexBytes(a, *lines[i]);
        }
        s = "macro call";
        // The name comes from the first expansion line; a call that expanded to nothing keeps the
        // plain text.
        if (lines.size() > 1 && lines[1]->macro >= 0 &&
            std::size_t(lines[1]->macro) < a.macroNames.size())
            s = "call of macro " + a.macroNames[std::size_t(lines[1]->macro)];
        if (first)
            s += "\n\naddress " + hex4(first->address) + ", " + std::to_string(total) +
                 (total == 1 ? " byte: " : " bytes: ") + bytes;
        return s;
    }
    s = "address " + hex4(l.address);
    if (l.length > 0)
        s += ", " + std::to_string(l.length) + (l.length == 1 ? " byte: " : " bytes: ") +
             hexBytes(a, l);
    // Passing kept rather than length keeps the decoder within the bytes stored for this line.
    std::string mode = addressingMode(l.cls, a.bytes.data() + l.code, l.kept);
    if (!mode.empty()) s += "\n\naddressing mode: " + mode;
    return s;
}

// A closing $ marks a local label, which documentSymbols() and completion() leave out.
bool isLocal(const std::string& name) { return !name.empty() && name.back() == '$'; }

}  // namespace

json rangeOf(const Place& p) {
    uint32_t line = p.line > 0 ? p.line - 1 : 0;
    // A whole line: to a column past any line's end, which the protocol
    // takes as the end of the line.
    uint32_t end = p.length == 0 && p.column == 0 ? 10000 : uint32_t(p.column + p.length);
    return json{
        {"start", {{"line", line}, {"character", p.column}}},
        {"end",   {{"line", line}, {"character", end}}     }
    };
}

json locationOf(const Analysis& a, const Place& p) {
    return json{
        {"uri",   pathToUri(a.files[std::size_t(p.file)])},
        {"range", rangeOf(p)                             }
    };
}

// A name wins over the line it stands on. The nullptr becomes JSON null, the protocol's answer
// when there is nothing to show.
json hover(const Analysis& a, int file, uint32_t line, uint16_t column) {
    if (const NameRef* r = a.refAt(file, line + 1, column))
        return markdown(nameHover(a, a.targets[std::size_t(r->target)]), r->place);
    std::vector<const LineInfo*> lines = a.linesAt(file, line + 1);
    if (lines.empty() || lines.front()->cls == kUnknown) return nullptr;
    return markdown(lineHover(a, lines), lines.front()->place);
}

json definition(const Analysis& a, int file, uint32_t line, uint16_t column) {
    const NameRef* r = a.refAt(file, line + 1, column);
    if (!r) return nullptr;
    const Target& t = a.targets[std::size_t(r->target)];
    // A -D name and an undefined one have no place to jump to.
    if (t.definedAt.file < 0) return nullptr;
    return locationOf(a, t.definedAt);
}

json references(const Analysis& a, int file, uint32_t line, uint16_t column, bool declaration) {
    json out = json::array();
    const NameRef* r = a.refAt(file, line + 1, column);
    if (!r) return out;
    // Comparing target indexes rather than names keeps apart local labels that are shown alike.
    // With declaration false the defining places drop out.
    for (const NameRef& x : a.refs)
        if (x.target == r->target && (declaration || !x.defines()))
            out.push_back(locationOf(a, x.place));
    return out;
}

// Each defining place gives an entry, so a name SET on three lines is listed three times, each
// time with the one value its Target holds.
json documentSymbols(const Analysis& a, int file) {
    json out = json::array();
    for (const NameRef& r : a.refs) {
        if (r.place.file != file || !r.defines()) continue;
        const Target& t = a.targets[std::size_t(r.target)];
        if (isLocal(t.name)) continue;
        int kind = t.macro                   ? kSymbolMethod
                   : r.kind == UseKind::kEqu ? kSymbolConstant
                   : r.kind == UseKind::kSet ? kSymbolVariable
                                             : kSymbolFunction;
        // Column 0 and length 0 make rangeOf() cover the whole line, since the protocol requires
        // selectionRange to lie inside range.
        Place whole{r.place.file, r.place.line, 0, 0};
        json s{
            {"name",           t.name          },
            {"kind",           kind            },
            {"range",          rangeOf(whole)  },
            {"selectionRange", rangeOf(r.place)}
        };
        if (!t.macro)
            s["detail"] = kindName(t) + " " + hex4(t.value);
        else
            s["detail"] = "macro";
        out.push_back(std::move(s));
    }
    return out;
}

// With a null analysis the words of the tables are still offered, and only the program's names are
// left out.
json completion(const Analysis* a, const Dialect& dialect, bool upper) {
    json items = json::array();
    std::set<std::string> seen;
    auto add = [&](std::string label, int kind, const std::string& detail) {
        // The cast matters because toupper() is undefined for a negative char.
        if (upper)
            for (char& c : label) c = char(std::toupper(static_cast<unsigned char>(c)));
        // Tested after the change to capitals, so a word found in more than one table is offered
        // once, with the kind and detail of its first appearance.
        if (!seen.insert(label).second) return;
        items.push_back(json{
            {"label",  label },
            {"kind",   kind  },
            {"detail", detail}
        });
    };
    for (const Opcode& op : opctable)
        add(op.name, op.cls == kPseudo ? kItemKeyword : kItemOperator,
            op.cls == kPseudo ? "directive" : "instruction");
    // Here feature is a pointer to a member of Dialect: a row is offered only when that member is
    // set in the dialect given.
    for (const ExtendedOpcode& row : extopctable)
        if (dialect.*row.feature)
            add(row.op.name, row.op.cls == kPseudo ? kItemKeyword : kItemOperator,
                row.op.cls == kPseudo ? "directive" : "instruction");
    // Both register tables end with a null entry, which stops these loops.
    for (int i = 0; regname[i]; ++i) add(regname[i], kItemVariable, "register");
    for (int i = 0; idxname[i]; ++i) add(idxname[i], kItemVariable, "register");
    if (a) {
        // Program names bypass add(): they keep their own case whatever upper says, and a label
        // spelt like a mnemonic is still listed beside it.
        for (const Target& t : a->targets) {
            if (isLocal(t.name) || (!t.macro && t.kind == UseKind::kReference)) continue;
            std::string detail = t.macro ? "macro" : kindName(t) + " " + hex4(t.value);
            items.push_back(json{
                {"label",  t.name                                                           },
                {"kind",   t.macro                     ? kItemModule
                         : t.kind == UseKind::kLabel ? kItemFunction
                                                     : kItemConstant},
                {"detail", detail                                                           }
            });
        }
    }
    // Marked complete, so the editor may narrow the list itself as more is typed instead of asking
    // again.
    return json{
        {"isIncomplete", false},
        {"items",        items}
    };
}

json diagnosticsOf(const Analysis& a, int file) {
    json out = json::array();
    for (const Diagnostic& d : a.diagnostics) {
        if (d.place.file != file) continue;
        json j{
            {"range",    rangeOf(d.place)},
            {"severity", d.severity      },
            {"source",   "orvex"         },
            {"message",  d.message       }
        };
        if (!d.code.empty()) j["code"] = d.code;
        // For a line made by a macro, the main range stays on the reported place and the macro's
        // body line is attached as a second location to visit.
        if (d.body.file >= 0)
            j["relatedInformation"] = json::array({
                json{{"location", locationOf(a, d.body)}, {"message", "macro body line"}}
            });
        out.push_back(std::move(j));
    }
    return out;
}

}  // namespace orvex::lsp
