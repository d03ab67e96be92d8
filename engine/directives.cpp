// The extended syntax's directives that shape the stream of lines: INCLUDE,
// the conditional blocks, macro definitions and calls, and local labels.
// The source layer keeps the files, blocks and macros; here the driver
// reads the directive lines and tells it what to do.
#include <cstring>
#include <string>

#include "engine/engine.h"
#include "engine/format.h"

namespace orvex {

namespace {

bool isNameChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '.' || c == '$';
}

}  // namespace

// The names of -D, in the table before the first line: defined on "line 0",
// so that no use of them is a forward reference.
void Engine::predefine() {
    const int keep = startDialect.nameLength();
    for (const Predefined& d : predefined) {
        int n = 0;
        for (char c : d.name)
            if (n < keep) lblbuf[n++] = startDialect.caseSensitive ? c : upch(c);
        lblbuf[n] = '\0';
        if (n == 0) continue;
        if (!srchlabel()) symbols.namecpy(symidx, lblbuf);
        Symbol& s = symbols[symidx];
        s.val = d.value;
        s.fixed = true;  // no pass moves a value given on the command line
        s.attr = 0;
        s.line = 0;
        s.created = 0;
        std::string spelled = d.name + std::string(8, '\0');  // rawKey loads 8 bytes
        spellingOf(s, spelled.c_str(), int(d.name.size()));
        if (facts) noteName(symidx, UseKind::kDefine, 0, 0);
    }
}

// A file or an expansion has ended (or, with depth 0, the whole source):
// what it left open is reported on the line that opened it.
void Engine::frameEnded(std::size_t depth, bool file) {
    while (source.conditions.depth() > depth) {
        reportAt(source.conditions.innermost(), kErrIfOpen);
        source.conditions.close();
    }
    if (defining_) {
        reportAt(defAt_, kErrMacroOpen);
        defining_ = false;
    }
    if (file && pass == 2 && host_.listingOn()) {
        // The listing goes on in the including file; its numbers change back.
        Line out;
        out.blanks(6).add("* end of ").add(fileName(source.endedFile()));
        lstfile->writeLine(out.view());
    }
}

// A line between MACRO and ENDM: kept for the expansions, listed as it is.
void Engine::collectMacroLine() {
    int type = directiveOf();
    if (type == kEndm && defNest_ == 0) {
        defining_ = false;
        if (!pending_.name.empty()) source.macros.define(std::move(pending_));
        pending_ = Macro{};
        return listPlain(' ');
    }
    if (type == kMacro) ++defNest_;
    if (type == kEndm) --defNest_;
    pending_.body.emplace_back(linebuf);
    listPlain(' ');
}

// The conditional or macro directive of a line that is only listed (0 for
// any other line): its fields are read as for every line, quietly, since
// such a line defines nothing and warns of nothing.
int Engine::directiveOf() {
    if (isCommentLine()) return 0;
    quiet_ = true;
    getlabel();
    skipspc();
    getopc();
    srchopc();
    quiet_ = false;
    return pstype >= kIf && pstype <= kEndm ? pstype : 0;
}

// A line of a false block: only the nesting of the blocks is followed.
void Engine::skippedLine() {
    int type = directiveOf();
    if (type >= kIf && type <= kIfp1)
        source.conditions.open(false, at_);
    else if (type == kElse && !source.conditions.flip())
        error(kErrElse);  // a second ELSE
    else if (type == kEndif)
        source.conditions.close();
    listPlain('-');
}

// A line that is listed without address or bytes: a comment, a line of a
// macro definition, or (marked "-") a line of a false block.
void Engine::listPlain(char mark) {
    if (pass == 2 && host_.listingOn()) {
        if (mark == ' ' && at_.macro >= 0) mark = '+';
        Line out;
        out.dec(at_.line, 5).add(mark).blanks(18).add(linebuf);
        lstfile->writeLine(out.view());
    }
    pstype = 0;
    codelen = 0;
    advance(false);  // keeps the pass-agreement record in step; moves nothing
}

// INCLUDE file, "file" or <file>: the file's lines come next, in both passes.
void Engine::includeFile() {
    char open = at();
    char close = open == '"' ? '"' : open == '<' ? '>' : '\0';
    if (close) ++pos;
    int start = pos;
    while (at() != '\0' && (close ? at() != close : !endsOperand(at()))) ++pos;
    std::string name(linebuf + start, std::size_t(pos - start));
    if (close) {
        if (at() != close) {
            error(kErrSyntax);
            return;
        }
        ++pos;
    }
    if (name.empty()) {
        error(kErrSyntax);
        return;
    }
    if (!endOfOperand()) return;
    std::string detail;
    switch (source.include(name, detail)) {
    case Source::kIncluded: enterBlockFrame(); break;
    case Source::kNotFound: error(kErrInclude, name + ": no such file"); break;
    case Source::kUnreadable: error(kErrInclude, name + ": " + detail); break;
    case Source::kCycle: error(kErrIncludeCycle, name); break;
    case Source::kTooDeep: error(kErrIncludeDepth, name); break;
    }
}

// IF and its kin, ELSE and ENDIF on a line that is assembled.  A condition
// must have one value in both passes: one that rests on a forward
// reference (or an undefined name) is reported, and its block is false.
void Engine::conditional() {
    switch (pstype) {
    case kElse:
        if (source.conditions.depth() <= source.conditionFloor() || !source.conditions.flip())
            error(kErrElse);
        return;
    case kEndif:
        if (source.conditions.depth() <= source.conditionFloor() && dialect.strayEndc) {
            // OS-9 sources keep the odd ENDC that closes nothing; it ends no block of the file.
            warn("ENDC without IF, ignored");
            return;
        }
        if (source.conditions.depth() <= source.conditionFloor() || !source.conditions.close())
            error(kErrEndif);
        return;
    case kIfdef:
    case kIfndef: {
        bool defined = definedName();
        noteOutcome(defined);
        source.conditions.open(pstype == kIfdef ? defined : !defined, at_);
        return;
    }
    case kIfp1:  // assembled in every pass, not only the first
        source.conditions.open(true, at_);
        return;
    default: break;
    }
    int before = errcnt;
    condZero_ = dialect.condUndefinedZero;
    uint16_t v = condition();
    condZero_ = false;
    bool known = !forward();
    if (!known && errcnt == before) error(kErrConditionForward);
    endOfOperand();
    int16_t s = int16_t(v);
    bool value = false;
    if (known) {
        switch (pstype) {
        case kIf: value = v != 0; break;
        case kIfeq: value = v == 0; break;
        case kIfgt: value = s > 0; break;
        case kIfge: value = s >= 0; break;
        case kIflt: value = s < 0; break;
        case kIfle: value = s <= 0; break;
        default: break;
        }
    }
    noteOutcome(value);
    source.conditions.open(value, at_);
}

// An expression, or two compared: = == != <> < > <= >= give 1 or 0 and bind
// more loosely than every other operator.
uint16_t Engine::condition() {
    uint16_t a = expr();
    uint32_t ref = maxref;
    char c = at(), d = linebuf[pos + 1];
    int op = 0, width = 1;
    if (c == '=') {
        op = '=';
        width = d == '=' ? 2 : 1;
    } else if (c == '!' && d == '=') {
        op = '!', width = 2;
    } else if (c == '<' && d == '>') {
        op = '!', width = 2;
    } else if ((c == '<' || c == '>') && d == '=') {
        op = c == '<' ? 'l' : 'g', width = 2;
    } else if (c == '<' || c == '>') {
        op = c;
    }
    if (op == 0) return a;
    pos += width;
    uint16_t b = expr();
    if (ref > maxref) maxref = ref;
    switch (op) {
    case '=': return a == b;
    case '!': return a != b;
    case '<': return a < b;
    case '>': return a > b;
    case 'l': return a <= b;
    default: return a >= b;
    }
}

// IFDEF NAME: a label or EQU defined on an earlier line (or by -D), or a
// macro.  A name defined further down counts as undefined in both passes.
bool Engine::definedName() {
    const int keep = dialect.nameLength();
    const int start = pos;
    int n = 0;
    while (isNameChar(at())) {
        char c = dialect.caseSensitive ? linebuf[pos++] : upch(linebuf[pos++]);
        if (n < keep) lblbuf[n++] = c;
    }
    lblbuf[n] = '\0';
    const int end = pos;
    if (n == 0) {
        error(kErrSyntax);
        return false;
    }
    endOfOperand();
    int length;
    if (dialect.localLabels && localName(lblbuf, length) && lblbuf[length] == '\0')
        scopeName(length);
    bool known = srchlabel();
    if (known && facts && pass == 2) noteName(symidx, UseKind::kReference, start, end - start);
    if (known && symbols[symidx].created <= lineno) return true;
    return source.macros.find(lblbuf) >= 0;
}

// NAME MACRO: the lines up to ENDM are its body.
void Engine::macroDefinition() {
    defining_ = true;
    defNest_ = 0;
    defAt_ = at_;
    pending_.body.clear();
    pending_.file = at_.file;
    pending_.line = at_.line;
    if (pending_.name.empty()) {
        error(kErrMacroName);
        return;
    }
    // A mnemonic would always win over the macro: the name could never be called.
    std::string lower = pending_.name;
    for (char& c : lower) c = lowch(c);
    bool mnemonic = false;
    for (const Opcode& op : opctable) mnemonic = mnemonic || namecmp(op.name, lower.c_str());
    for (const ExtendedOpcode& row : extopctable)
        mnemonic = mnemonic || (dialect.*row.feature && namecmp(row.op.name, lower.c_str()));
    if (mnemonic) {
        error(kErrMacroName);
        pending_.name.clear();
        return;
    }
    std::size_t n =
        pending_.name.size() < sizeof lblbuf - 1 ? pending_.name.size() : sizeof lblbuf - 1;
    pending_.name.copy(lblbuf, n);
    lblbuf[n] = '\0';
    if (srchlabel() && symbols[symidx].created < lineno) error(kErrMacroLabel);
}

// NAME arguments: the macro's lines, with the arguments in place, come next.
void Engine::macroCall() {
    int index = source.macros.find(opcbuf);
    // The arguments run to the end of the operand; the rest is comment.
    ArgumentSyntax syntax{dialect.macroQuotes, dialect.macroQuotes, dialect.blankAfterComma};
    std::vector<std::string> args = splitArguments(linebuf + pos, syntax);
    switch (source.expand(index, std::move(args))) {
    case Source::kExpanded: enterBlockFrame(); break;
    case Source::kNestedTooDeep: error(kErrMacroDepth); break;
    case Source::kTooManyLines: error(kErrMacroLines); break;
    }
}

// 1$ to 99$: a local label, `length` its characters.
bool Engine::localName(const char* p, int& length) {
    int n = 0;
    while (n < 2 && p[n] >= '0' && p[n] <= '9') ++n;
    if (n == 0 || p[n] != '$') return false;
    if (isNameChar(p[n + 1]) && p[n + 1] != '\0') return false;
    length = n + 1;
    return true;
}

// Makes the local label in lblbuf[0, length) the name of its scope's symbol.
void Engine::scopeName(int length) {
    Line suffix;
    suffix.add('.').dec(scope_);
    std::string_view s = suffix.view();
    std::memcpy(lblbuf + length, s.data(), s.size());
    lblbuf[length + int(s.size())] = '\0';
}

// A line whose label is "!": an anonymous label at the line's address.  The
// first pass records it; later passes count it, so that each "<" and ">"
// finds the same one.
void Engine::defineAnonymous() {
    if (anonSeen_ == anonymous_.size()) anonymous_.push_back(Anonymous{loc, lineno});
    if (pass == 1 && dialect.shortestForward)
        anonymous_[anonSeen_].value = loc;  // follows the sizes
    ++anonSeen_;
    anonymousLine_ = true;
}

// ">" or "<", once or twice, and then the end of the operand: a reference to
// an anonymous label, where no forcing prefix or operator can stand.  Its
// characters are `width`.
bool Engine::anonymousRef(int start, int& width) const {
    char c = linebuf[start];
    int n = linebuf[start + 1] == c ? 2 : 1;
    if (!endsOperand(linebuf[start + n])) return false;
    width = n;
    return true;
}

// True when the operand at pos is a reference to an anonymous label.
bool Engine::anonymousOperand() const {
    int width;
    return dialect.anonymousLabels && anonymousRef(pos, width);
}

// The value of the anonymous label `count` (1 or 2) back ("<", the one on
// this line included) or ahead (">").  One not yet met in the first pass is
// a forward reference, in every pass, so that the line keeps its size.
uint16_t Engine::anonymousValue(char direction, int count) {
    std::size_t index =
        direction == '<' ? anonSeen_ - std::size_t(count) : anonSeen_ + std::size_t(count) - 1;
    bool known = direction == '<' ? anonSeen_ >= std::size_t(count) : index < anonymous_.size();
    if (!known) {
        error(kErrUndefined);
        maxref = kForwardMark;
        return 0;
    }
    const Anonymous& a = anonymous_[index];
    if (a.line > maxref) maxref = a.line;
    return a.value;
}

}  // namespace orvex
