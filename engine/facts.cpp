// Recording what an editor asks about a run (see engine/facts.h).  Only
// pass 2 records.  A line of an expansion has no columns in any file the
// editor shows: its names count as uses of the body line only where they
// stand there as written.
#include <cstring>

#include "engine/engine.h"

namespace orvex {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

void Engine::noteName(int slot, UseKind kind, int column, int length) {
    if (quiet_ || slot < 0 || slot >= symbols.size()) return;
    Origin origin = kind == UseKind::kDefine ? Origin{} : at_;
    if (origin.macro >= 0) {
        // A name read in an expansion is a use in the macro's body line
        // when that line holds it at the same columns (no argument before
        // it changed its place, and it is not made of one).
        if (kind != UseKind::kReference) return;
        const Macro& m = source.macros[origin.macro];
        std::size_t index = origin.bodyLine - m.line - 1;
        if (origin.bodyLine <= m.line || index >= m.body.size()) return;
        const std::string& body = m.body[index];
        if (std::size_t(column + length) > body.size()) return;
        for (int i = 0; i < length; ++i)
            if (upch(body[std::size_t(column + i)]) != upch(linebuf[column + i])) return;
        origin = Origin{origin.bodyFile, origin.bodyLine, -1, 0, 0};
    }
    facts->uses.push_back(NameUse{origin, slot, uint16_t(column), uint16_t(length), kind});
}

void Engine::noteReference(int start) {
    if (pass != 2) return;
    noteName(symidx, UseKind::kReference, start, pos - start);
}

void Engine::noteLine(bool hasopc, int cls) {
    // The fields again, as the scanner split them: the label to a blank or
    // ":" (";" too where it ends a statement), then the mnemonic.
    const char stop = dialect.semicolonComments ? ';' : ':';
    int p = 0;
    while (linebuf[p] != '\0' && !isBlank(linebuf[p]) && linebuf[p] != ':' && linebuf[p] != stop)
        ++p;
    const int labelLength = p;
    if (linebuf[p] == ':') ++p;
    while (isBlank(linebuf[p])) ++p;
    const int opcStart = p;
    while (linebuf[p] != '\0' && !isBlank(linebuf[p]) &&
           !(dialect.semicolonComments && linebuf[p] == ';'))
        ++p;

    LineFact f{};
    f.origin = at_;
    f.address = loc;
    f.value = val;
    f.code = uint32_t(facts->bytes.size());
    f.length = runlen != 0 ? runlen : uint16_t(codelen);
    f.kept = uint8_t(codelen);
    f.cls = int8_t(hasopc ? cls : kUnknown);
    f.pstype = pstype;
    f.opcColumn = uint8_t(opcStart);
    f.opcLength = uint8_t(p - opcStart);
    facts->lines.push_back(f);
    facts->bytes.insert(facts->bytes.end(), code, code + codelen);

    if (at_.macro >= 0) return;
    if (haslabel) {
        UseKind kind = pstype == kEqu   ? UseKind::kEqu
                       : pstype == kSet ? UseKind::kSet
                                        : UseKind::kLabel;
        noteName(int(curlabel), kind, 0, labelLength);
    }
    if (hasopc && cls == kMacroCall) {
        int macro = source.macros.find(opcbuf);
        if (macro >= 0)
            facts->uses.push_back(NameUse{at_, macro, uint16_t(opcStart), uint16_t(p - opcStart),
                                          UseKind::kMacroCall});
    }
}

}  // namespace orvex
