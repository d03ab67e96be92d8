#include "agreement.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

#include "platform/textfile.h"
#include "output/srecord.h"

namespace orvex::agreement {

namespace {

Dialect with6309(Dialect d) {
    d.cpu6309 = true;
    return d;
}

Dialect withCase(Dialect d) {
    d.caseSensitive = true;
    return d;
}

Dialect keepingZero() {
    Dialect d;
    d.keepZeroOffset = true;
    return d;
}

// ---- the rows of intended differences ------------------------------------

bool upperIs(std::string_view text, std::size_t at, char c) {
    return at < text.size() && std::toupper(static_cast<unsigned char>(text[at])) == c;
}

// The fields of a line as the default dialect splits them: the label from
// the first column to a blank or a colon (which the label field takes, so
// that ":LDA W,U" and "L:LDA W,U" begin their mnemonic behind it), then the
// mnemonic and the operand, each ended by a blank.
struct Fields {
    std::string_view label, mnemonic, operand;
};

Fields fieldsOf(std::string_view text) {
    Fields f;
    if (text.empty() || text[0] == '*') return f;
    std::size_t i = 0;
    auto word = [&] {
        std::size_t start = i;
        while (i < text.size() && text[i] != ' ' && text[i] != '\t') ++i;
        return text.substr(start, i - start);
    };
    auto blanks = [&] {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    };
    while (i < text.size() && text[i] != ' ' && text[i] != '\t' && text[i] != ':') ++i;
    f.label = text.substr(0, i);  // empty when the line starts with a blank or ":"
    if (i < text.size() && text[i] == ':') ++i;
    blanks();
    f.mnemonic = word();
    blanks();
    f.operand = word();
    return f;
}

std::string_view operandOf(std::string_view text) { return fieldsOf(text).operand; }

bool isWord(std::string_view field, const char* word) {
    std::size_t n = std::char_traits<char>::length(word);
    if (field.size() != n) return false;
    for (std::size_t i = 0; i < n; ++i)
        if (std::toupper(static_cast<unsigned char>(field[i])) != word[i]) return false;
    return true;
}

// END START: the extended syntax reads the start address, which must then
// be defined; the default dialect does not read END's operand.
bool endOperand(const LineView& line) {
    Fields f = fieldsOf(line.text);
    return isWord(f.mnemonic, "END") && !f.operand.empty();
}

// 1$: a local label of the extended syntax, a name of its own in the default dialect.
bool localLabel(const LineView& line) {
    Fields f = fieldsOf(line.text);
    for (std::string_view field : {f.label, f.operand})
        for (std::size_t i = 0; i < field.size(); ++i)
            if (field[i] == '$' && i > 0 && std::isdigit(static_cast<unsigned char>(field[i - 1])))
                return true;
    return false;
}

// "!": an anonymous label of the extended syntax, a name in the default dialect.
bool anonymousLabel(const LineView& line) {
    Fields f = fieldsOf(line.text);
    return f.label == "!" || f.operand.find('!') != std::string_view::npos;
}

// NOP;COMMENT in the first column: the label NOP and a comment in the
// extended syntax, the label NOP;COMM in the default dialect.
bool semicolonInLabel(const LineView& line) {
    return fieldsOf(line.text).label.find(';') != std::string_view::npos;
}

// After the comma of an indexed operand: X, Y, U or S.
bool indexRegisterAt(std::string_view operand, std::size_t comma) {
    std::size_t r = comma + 1;
    while (r < operand.size() && (operand[r] == '-' || operand[r] == '+')) ++r;
    return upperIs(operand, r, 'X') || upperIs(operand, r, 'Y') || upperIs(operand, r, 'U') ||
           upperIs(operand, r, 'S');
}

// ROR <0,X: the extended syntax forces the offset's size (66 88 00), the
// default dialect reads the value and picks the form itself (66 84).
bool forcedOffset(const LineView& line) {
    std::string_view op = operandOf(line.text);
    std::size_t i = !op.empty() && op[0] == '[' ? 1 : 0;
    return i < op.size() && (op[i] == '<' || op[i] == '>') &&
           op.find(',') != std::string_view::npos;
}

// 0,X with --keep-zero-offset: the 5-bit form A6 00 instead of A6 84.
bool zeroOffset(const LineView& line) {
    std::string_view op = operandOf(line.text);
    if (!op.empty() && op[0] == '[') op.remove_prefix(1);
    std::size_t comma = op.find(',');
    return comma != std::string_view::npos && comma > 0 && line.value == 0 &&
           indexRegisterAt(op, comma);
}

// With --6309, E, F, W (and Q, V, MD as registers of its instructions) are
// register names: E,X is an accumulator offset, not the value of a name E.
bool registerName6309(const LineView& line) {
    std::string_view op = operandOf(line.text);
    for (std::size_t i = 0; i < op.size(); ++i) {
        bool startsName = i == 0 || !(std::isalnum(static_cast<unsigned char>(op[i - 1])) ||
                                      op[i - 1] == '_' || op[i - 1] == '.' || op[i - 1] == '$');
        if (!startsName) continue;
        std::size_t j = i;
        while (j < op.size() && (std::isalnum(static_cast<unsigned char>(op[j])) || op[j] == '_' ||
                                 op[j] == '.' || op[j] == '$'))
            ++j;
        std::string name(op.substr(i, j - i));
        for (char& c : name) c = char(std::toupper(static_cast<unsigned char>(c)));
        if (name == "E" || name == "F" || name == "W" || name == "V" || name == "Q" || name == "MD")
            return true;
    }
    return false;
}

// Outside the extended syntax a name that begins with a register's letters
// and goes on with a digit, "_", "." or "$" is read as the register (A1 as
// A in the default dialect): with --6309 so are E1, F_X, W.1 and the like.
bool registerPrefix6309(const LineView& line) {
    std::string_view op = operandOf(line.text);
    auto inName = [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '$';
    };
    for (std::size_t i = 0; i < op.size(); ++i) {
        if (i > 0 && inName(op[i - 1])) continue;
        std::string letters;
        std::size_t j = i;
        while (j < op.size() && std::isalpha(static_cast<unsigned char>(op[j])))
            letters += char(std::toupper(static_cast<unsigned char>(op[j++])));
        if (j == i || j == op.size() || !inName(op[j])) continue;
        if (letters == "E" || letters == "F" || letters == "W" || letters == "V" ||
            letters == "Q" || letters == "MD")
            return true;
    }
    return false;
}

// "#" in the first column: a comment line of every extended preset, a
// label of the default dialect.
bool hashLine(const LineView& line) { return !line.text.empty() && line.text[0] == '#'; }

// A memory operand whose form the default dialect may have taken long for
// a forward reference, where the shortest form is settled over passes: a
// direct or extended address, an offset that fits 8 bits, a PC-relative one.
bool maybeShorter(const LineView& line) {
    std::string_view op = operandOf(line.text);
    if (op.empty() || op[0] == '#') return false;
    std::size_t comma = op.find(',');
    if (comma == std::string_view::npos) return true;
    if (line.value <= 0x7F || line.value >= 0xFF80) return true;
    std::size_t end = op.find(']');
    std::string_view reg =
        op.substr(comma + 1, end == std::string_view::npos ? op.npos : end - comma - 1);
    return isWord(reg, "PC") || isWord(reg, "PCR");
}

// The digit 0 as an offset: the 5-bit form where only it keeps that form.
bool zeroDigit(const LineView& line) {
    std::string_view op = operandOf(line.text);
    return op.size() >= 3 && op[0] == '0' && op[1] == ',' && indexRegisterAt(op, 1);
}

// err@ or ?x: a local name of its block in OS-9 sources, a name of its own
// (or an undefined one) in the default dialect.
bool atName(const LineView& line) {
    Fields f = fieldsOf(line.text);
    for (std::string_view field : {f.label, f.operand})
        if (field.find('@') != std::string_view::npos || field.find('?') != std::string_view::npos)
            return true;
    return false;
}

bool byPrecedence(const Dialect& d) { return d.precedence; }
bool hashComments(const Dialect& d) { return d.hashComments; }
bool shortestForward(const Dialect& d) { return d.shortestForward; }
bool zeroDigitOffset(const Dialect& d) { return d.zeroDigitOffset; }
bool atLocals(const Dialect& d) { return d.atLocals; }
bool keepsZero(const Dialect& d) { return d.keepZeroOffset; }
bool sixtyThree(const Dialect& d) { return d.cpu6309; }
bool sixtyThreeRegisterPrefixes(const Dialect& d) { return d.cpu6309 && !d.registerLikeNames; }
bool caseSensitive(const Dialect& d) { return d.caseSensitive; }
bool endAddress(const Dialect& d) { return d.endAddress; }
bool localLabels(const Dialect& d) { return d.localLabels; }
bool anonymousLabels(const Dialect& d) { return d.anonymousLabels; }
bool semicolonComments(const Dialect& d) { return d.semicolonComments; }
bool longNames(const Dialect& d) { return d.longNames; }
bool indexedForms(const Dialect& d) { return d.indexedForms; }
bool noLine(const LineView&) { return false; }

// OPT EXTENDED, OPT 6309 ...
bool switchesDialect(std::string_view text) {
    Fields f = fieldsOf(text);
    if (!isWord(f.mnemonic, "OPT")) return false;
    std::string word;
    for (char c : f.operand) {
        if (!std::isalnum(static_cast<unsigned char>(c))) break;
        word += char(std::toupper(static_cast<unsigned char>(c)));
    }
    return optSwitch(word) != nullptr;
}

}  // namespace

// clang-format off
const std::vector<IntendedDifference> kIntendedDifferences = {
    {"operator precedence",      byPrecedence,  noLine,          WarningKind::kEvaluationOrder},
    {"a forced offset size",     indexedForms,  forcedOffset,    WarningKind::kOther},
    {"a written zero offset",    keepsZero,     zeroOffset,      WarningKind::kOther},
    {"the 6309's register names", sixtyThree,   registerName6309, WarningKind::kOther},
    {"names that begin with a 6309 register", sixtyThreeRegisterPrefixes, registerPrefix6309,
                                                                  WarningKind::kOther},
    {"letter case in names",     caseSensitive, [](const LineView& l) { return l.otherCase; },
                                                                  WarningKind::kOther},
    {"names of 32 characters",   longNames,     [](const LineView& l) { return l.sharedPrefix; },
                                                                  WarningKind::kOther},
    {"END's start address",      endAddress,    endOperand,      WarningKind::kOther},
    {"local labels",             localLabels,   localLabel,      WarningKind::kOther},
    {"anonymous labels",         anonymousLabels, anonymousLabel, WarningKind::kOther},
    {"a semicolon in the label field", semicolonComments, semicolonInLabel, WarningKind::kOther},
    {"a # line",                 hashComments,  hashLine,        WarningKind::kOther},
    {"forward references in their shortest form", shortestForward, maybeShorter, WarningKind::kOther},
    {"the digit 0 as an offset", zeroDigitOffset, zeroDigit,     WarningKind::kOther},
    {"local names with @ or ?",  atLocals,      atName,          WarningKind::kOther},
};
// clang-format on

const std::vector<Mode>& modes() {
    static const std::vector<Mode> all = {
        {"-x",                 Dialect::extendedSyntax(false)          },
        {"--precedence",       Dialect::extendedSyntax(true)           },
        {"-x --case",          withCase(Dialect::extendedSyntax(false))},
        {"--6309",             with6309(Dialect::standard())           },
        {"-x --6309",          with6309(Dialect::extendedSyntax(false))},
        {"--keep-zero-offset", keepingZero()                           },
        {"--os9",              Dialect{}.withOs9Rules()                },
    };
    return all;
}

namespace {

class QuietHost : public Host {
  public:
    void appendLine(std::string_view) override {}
    bool listingOn() override { return true; }
    bool objectOn() override { return false; }
};

struct LineRun {
    bool seen = false;
    bool unclean = false;  // an error or a warning, or a size that the passes disagreed on
    bool error = false;
    uint16_t address = 0;
    uint16_t length = 0;
    uint16_t value = 0;
    std::vector<uint8_t> bytes;
    std::vector<std::string> listed;  // the listing's number, address and hex columns
    std::vector<WarningKind> warnings;
};

struct Run {
    bool abandoned = false;
    uint32_t abandonedAt = 0;                      // the line of the zero divisor
    std::vector<LineRun> lines;                    // by line number (0 unused)
    std::multimap<std::string, uint16_t> symbols;  // by the first 8 characters in capitals
};

std::string key8(std::string_view name) {
    std::string k(name.substr(0, 8));
    for (char& c : k) c = char(std::toupper(static_cast<unsigned char>(c)));
    return k;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

void readListing(const std::string& listing, Run& run) {
    std::size_t at = 0;
    LineRun* current = nullptr;
    while (at < listing.size()) {
        std::size_t end = listing.find("\r\n", at);
        if (end == std::string::npos) end = listing.size();
        std::string_view l(listing.data() + at, end - at);
        at = end + 2;
        if (l.empty()) break;  // the symbol table follows
        std::size_t digits = 0;
        while (digits < l.size() && isDigit(l[digits])) ++digits;
        if (digits >= 5) {
            uint64_t n = 0;
            for (std::size_t i = 0; i < digits; ++i) n = n * 10 + uint64_t(l[i] - '0');
            current = n < run.lines.size() ? &run.lines[n] : nullptr;
            if (current) current->listed.emplace_back(l.substr(digits, 18));
        } else if (current && l.size() >= 6 && l.substr(0, 6) == "      ") {
            current->listed.emplace_back(l.substr(5, 18));
        }
    }
}

Run assembleRun(const std::string& text, std::size_t lines, const std::vector<Predefined>& defines,
                const Dialect& dialect) {
    QuietHost host;
    Engine engine(host);
    engine.checkSizes = true;
    engine.startDialect = dialect;
    engine.predefined = defines;
    MemoryFiles files;  // INCLUDE finds nothing
    engine.files = &files;
    engine.srcname = "main.asm";
    TextReader src;
    src.openMemory(text);
    std::string listing;
    TextWriter lst;
    lst.openMemory(&listing);
    engine.srcfile = &src;
    engine.lstfile = &lst;
    Facts facts;
    engine.facts = &facts;
    Run run;
    run.lines.resize(lines + 1);
    try {
        engine.assemble();
    } catch (const ZeroDivisor& e) {
        run.abandoned = true;
        run.abandonedAt = e.line();
        return run;
    }
    lst.close();
    for (const LineFact& f : facts.lines) {
        if (f.origin.file != 0 || f.origin.macro != -1 || f.origin.line >= run.lines.size())
            continue;
        LineRun& l = run.lines[f.origin.line];
        l.seen = true;
        l.address = f.address;
        l.length = f.length;
        l.value = f.value;
        l.bytes.assign(facts.bytes.begin() + f.code, facts.bytes.begin() + f.code + f.kept);
        if (f.error) l.unclean = l.error = true;
    }
    for (const Report& r : engine.reports) {
        if (r.severity == Severity::kNote || r.origin.file != 0 ||
            r.origin.line >= run.lines.size())
            continue;
        LineRun& l = run.lines[r.origin.line];
        l.unclean = true;
        if (r.severity == Severity::kWarning)
            l.warnings.push_back(WarningKind(r.code));
        else
            l.error = true;
    }
    for (uint32_t line : engine.sizeMismatches)
        if (line < run.lines.size()) run.lines[line].unclean = true;
    readListing(listing, run);
    for (int i = 0; i < engine.symbols.size(); ++i) {
        const Symbol& s = engine.symbols[i];
        if (s.name[0] != '\0') run.symbols.emplace(key8(s.name), s.val);
    }
    return run;
}

// The source's lines as the reader splits them: CR, LF or CR LF end a
// line, Ctrl-Z ends the text, and a NUL ends what is read of a line.
std::vector<std::string> splitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t i = 0;
    while (i < text.size() && text[i] != '\x1a') {
        std::size_t start = i;
        while (i < text.size() && text[i] != '\r' && text[i] != '\n' && text[i] != '\x1a') ++i;
        // The engine reads a line as far as a NUL in it: the rest is not read.
        const std::string_view line = text.substr(start, i - start);
        lines.emplace_back(line.substr(0, line.find('\0')));
        if (i == text.size() || text[i] == '\x1a') break;
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        ++i;
    }
    return lines;
}

bool nameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '$';
}

// For each line: a name on it written elsewhere in other letters' case, and
// a name of more than 8 characters whose first 8 another name shares.
// `lines` from the first line on; the flags likewise.
void nameClashes(const std::vector<std::string>& lines, const Run& standard,
                 std::vector<bool>& otherCase, std::vector<bool>& sharedPrefix) {
    std::map<std::string, std::set<std::string>> spellings;  // by key8: the whole names as written
    std::vector<std::vector<std::string>> names(lines.size());
    for (std::size_t n = 0; n < lines.size(); ++n) {
        Fields f = fieldsOf(lines[n]);
        std::string l = std::string(f.label) + " " + std::string(f.operand);
        for (std::size_t i = 0; i < l.size();) {
            if (!nameChar(l[i])) {
                ++i;
                continue;
            }
            std::size_t j = i;
            while (j < l.size() && nameChar(l[j])) ++j;
            std::string name = l.substr(i, j - i);
            i = j;
            if (!standard.symbols.count(key8(name))) continue;
            spellings[key8(name)].insert(name);
            names[n].push_back(name);
        }
    }
    otherCase.assign(lines.size(), false);
    sharedPrefix.assign(lines.size(), false);
    for (std::size_t n = 0; n < lines.size(); ++n) {
        for (const std::string& name : names[n]) {
            const std::set<std::string>& all = spellings[key8(name)];
            std::set<std::string> upper;
            for (const std::string& s : all) {
                std::string u = s;
                for (char& c : u) c = char(std::toupper(static_cast<unsigned char>(c)));
                upper.insert(u);
            }
            if (all.size() > upper.size()) otherCase[n] = true;
            if (upper.size() > 1) sharedPrefix[n] = true;
        }
    }
}

std::string hexBytes(const std::vector<uint8_t>& bytes) {
    static const char* kDigits = "0123456789ABCDEF";
    std::string out;
    for (uint8_t b : bytes) {
        if (!out.empty()) out += ' ';
        out += kDigits[b >> 4];
        out += kDigits[b & 15];
    }
    return out;
}

std::string hex4(uint16_t v) {
    std::string out = "$";
    out += hexBytes({uint8_t(v >> 8)});
    out += hexBytes({uint8_t(v)});
    return out;
}

std::string joinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) {
        text += l;
        text += '\n';
    }
    return text;
}

}  // namespace

namespace {

// Leaves out the line `n` (a comment line keeps the numbers of the others).
void dropLine(std::vector<std::string>& body, std::vector<bool>& dropped, std::size_t n) {
    dropped[n] = true;
    body[n - 1] = "*";
}

}  // namespace

// Leaves out, until what is left reads cleanly in the default dialect, the
// lines that the default dialect rejects or warns of, the lines that switch
// the dialect, and a zero divisor's line.  False when that cannot be done.
bool Comparison::settle(std::vector<std::string>& body, std::vector<bool>& dropped,
                        const LineFilter& alsoDrop) const {
    for (;;) {
        Run standard = assembleRun(joinLines(body), body.size(), defines_, Dialect::standard());
        if (standard.abandoned) {
            uint32_t n = standard.abandonedAt;
            if (n == 0 || n >= lines_.size() || dropped[n]) return false;
            dropLine(body, dropped, n);
            continue;
        }
        bool removed = false;
        for (std::size_t n = 1; n < lines_.size(); ++n) {
            if (dropped[n]) continue;
            const LineRun& l = standard.lines[n];
            if (l.unclean || switchesDialect(lines_[n]) ||
                (alsoDrop && alsoDrop(n, l.bytes, l.value))) {
                dropLine(body, dropped, n);
                removed = true;
            }
        }
        if (!removed) return true;
    }
}

Comparison::Comparison(std::string_view source, std::vector<Predefined> defines)
    : defines_(std::move(defines)) {
    lines_ = splitLines(source);
    // Line numbers from 1: index 0 stands for no line.
    lines_.insert(lines_.begin(), std::string());
    body_.assign(lines_.begin() + 1, lines_.end());
    dropped_.assign(lines_.size(), false);
    settled_ = settle(body_, dropped_, {});
}

Outcome Comparison::against(const Mode& mode,
                            const std::vector<IntendedDifference>& rowsGiven) const {
    Outcome out;
    if (!settled_) return out;
    std::vector<std::string> body = body_;
    std::vector<bool> dropped = dropped_;

    std::vector<const IntendedDifference*> rows;
    for (const IntendedDifference& r : rowsGiven)
        if (r.applies(mode.dialect)) rows.push_back(&r);
    std::vector<bool> otherCase, sharedPrefix;
    {
        Run standard = assembleRun(joinLines(body), body.size(), defines_, Dialect::standard());
        nameClashes(body, standard, otherCase, sharedPrefix);
    }
    // The lines the rows describe by their text, and then those the mode
    // warns of in a row's kind, each time until the rest reads cleanly.
    auto described = [&](std::size_t n, const std::vector<uint8_t>& bytes, uint16_t value) {
        LineView view{lines_[n], bytes, value, otherCase[n - 1], sharedPrefix[n - 1]};
        for (const IntendedDifference* r : rows)
            if (r->describes(view)) return true;
        return false;
    };
    if (!settle(body, dropped, described)) return out;
    Run standard, other;
    for (;;) {
        std::string text = joinLines(body);
        standard = assembleRun(text, body.size(), defines_, Dialect::standard());
        other = assembleRun(text, body.size(), defines_, mode.dialect);
        bool removed = false;
        for (std::size_t n = 1; n < lines_.size() && !other.abandoned; ++n) {
            if (dropped[n]) continue;
            for (WarningKind w : other.lines[n].warnings)
                for (const IntendedDifference* r : rows)
                    if (r->warning != WarningKind::kOther && w == r->warning && !dropped[n]) {
                        dropLine(body, dropped, n);
                        removed = true;
                    }
        }
        if (!removed) break;
        if (!settle(body, dropped, described)) return out;
    }

    out.compared = true;
    // A mode that abandons where the default dialect does not differs.
    if (other.abandoned) {
        uint32_t n = other.abandonedAt;
        out.differences.push_back(Difference{n, n < lines_.size() ? lines_[n] : "",
                                             std::string("a zero divisor with ") + mode.name});
        return out;
    }
    for (std::size_t n = 1; n < lines_.size(); ++n) {
        if (dropped[n]) continue;
        const LineRun& s = standard.lines[n];
        const LineRun& o = other.lines[n];
        if (!s.seen) continue;
        ++out.lines;
        std::string what;
        if (!o.seen)
            what = std::string("not assembled with ") + mode.name;
        else if (o.error)
            what = std::string("an error with ") + mode.name;
        else if (o.address != s.address || o.bytes != s.bytes || o.length != s.length)
            what = "bytes " + hexBytes(s.bytes) + " at " + hex4(s.address) + ", " + mode.name +
                   " gives " + hexBytes(o.bytes) + " at " + hex4(o.address);
        else if (o.listed != s.listed)
            what = std::string("listed otherwise with ") + mode.name;
        if (!what.empty()) out.differences.push_back(Difference{uint32_t(n), lines_[n], what});
    }
    // The same symbols with the same values, both ways.
    auto missingFrom = [](const Run& a, const Run& b, std::string& name) {
        for (const auto& entry : a.symbols) {
            auto [lo, hi] = b.symbols.equal_range(entry.first);
            if (std::none_of(lo, hi, [&](const auto& e) { return e.second == entry.second; })) {
                name = entry.first;
                return true;
            }
        }
        return false;
    };
    std::string name;
    if (missingFrom(standard, other, name))
        out.differences.push_back(
            Difference{0, "", "symbol " + name + " of the default dialect not so in " + mode.name});
    else if (missingFrom(other, standard, name))
        out.differences.push_back(Difference{0, "",
                                             "symbol " + name + " of " + std::string(mode.name) +
                                                 " not so in the default dialect"});
    return out;
}

Outcome compare(std::string_view source, const std::vector<Predefined>& defines, const Mode& mode,
                const std::vector<IntendedDifference>& rows) {
    return Comparison(source, defines).against(mode, rows);
}

namespace {

class ObjectHost : public QuietHost {
  public:
    bool objectOn() override { return true; }
};

// A whole run: listing, object, messages and symbols, as one text.
std::string wholeRun(std::string_view source, const std::vector<Predefined>& defines,
                     const Dialect& dialect, bool replay) {
    ObjectHost host;
    Engine engine(host);
    engine.checkSizes = true;
    engine.startDialect = dialect;
    engine.predefined = defines;
    engine.replayLines = replay;
    MemoryFiles files;
    engine.files = &files;
    engine.srcname = "main.asm";
    TextReader src;
    src.openMemory(source);
    std::string listing, object;
    TextWriter lst, obj;
    lst.openMemory(&listing);
    obj.openMemory(&object);
    engine.srcfile = &src;
    engine.lstfile = &lst;
    try {
        engine.assemble();
    } catch (const ZeroDivisor& e) {
        return "abandoned at line " + std::to_string(e.line());
    }
    writeSrecords(engine.object, obj);
    lst.close();
    obj.close();
    std::string run = listing + object;
    for (const Report& r : engine.reports) run += r.message + "\n";
    for (int i = 0; i < engine.symbols.size(); ++i)
        run += std::string(engine.symbols[i].name) + "=" + std::to_string(engine.symbols[i].val) +
               "\n";
    return run + "passes " + std::to_string(engine.passesRun);
}

}  // namespace

std::string replayDifference(std::string_view source, const std::vector<Predefined>& defines) {
    Dialect shortest = Dialect::extendedSyntax(true);
    shortest.shortestForward = true;
    for (const auto& [name, dialect] : {
             std::pair{"--os9",                           Dialect{}.withOs9Rules()},
             std::pair{"--precedence --shortest-forward", shortest                }
    }) {
        const std::string replayed = wholeRun(source, defines, dialect, true);
        const std::string read = wholeRun(source, defines, dialect, false);
        if (replayed == read) continue;
        std::size_t at = 0;
        while (at < replayed.size() && at < read.size() && replayed[at] == read[at]) ++at;
        const std::size_t from =
            read.rfind('\n', at) == std::string::npos ? 0 : read.rfind('\n', at) + 1;
        return std::string(name) + ": replayed passes differ from read ones at \"" +
               read.substr(from, read.find('\n', from) - from) + "\"";
    }
    return {};
}

}  // namespace orvex::agreement
