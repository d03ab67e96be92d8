// The two-pass driver: pass 1 gives every label its value and every line its
// size; pass 2 encodes, reports, lists and writes the object code.
#include <cassert>
#include <cstring>
#include <string>

#include "engine/engine.h"
#include "engine/format.h"
#include "output/listing.h"

namespace orvex {

ZeroDivisor::ZeroDivisor(uint32_t line)
    : std::runtime_error("Zero divisor in line " + std::to_string(line)), line_(line) {}

void Engine::assemble() {
    objects(0);
    errcnt = 0;
    symbols.clear();
    sizeMismatches.clear();
    passSizes_.clear();
    sizesComparable_ = true;
    warnings.clear();
    reports.clear();
    folds_.clear();
    anonymous_.clear();
    longSpellings_.clear();
    caseWarned_.clear();
    usedExtended = startDialect.extended();
    hasStart = false;
    startaddr = 0;
    if (facts) facts->clear();
    hint = Hint{};
    hint6309 = Hint{};
    longCode = false;

    round_ = 0;
    tracking_ = maybeChain_ = false;
    shortestPending_ = sizing_ = stepping_ = false;
    choices_.clear();
    leaSpans_.clear();
    forcedLeas_.clear();
    missingKeys_.clear();
    missingLong_.clear();
    sortedKeys_ = sortedLong_ = 0;
    chainReports_.clear();
    nextChainReport_ = 0;
    nextChainLine_ = kForwardMark;

    linesReplayed = 0;
    runs_.clear();
    runLabels_.clear();
    nextRuns_.clear();
    nextLabels_.clear();
    outcomes_.clear();
    steps_.clear();
    // Where forward references take the shortest form, the first pass may
    // have to run again: it records its lines for the passes that follow.
    recording_ = startDialect.shortestForward && replayLines;
    replaying_ = false;

    pass = 1;
    round_ = 1;
    passesRun = 1;
    predefine();
    runPass();
    // Where forward references take the shortest form, the first pass took
    // the longest; when none would be shorter by the values it gave, the
    // sizes are settled already.
    // LEAs forced to the 16-bit offset take it from the next pass on.
    refreshForced();
    if (maybeChain_ || (shortestPending_ && !choicesHold())) settleChains();

    recording_ = replaying_ = false;
    srcfile->rewind();
    pass = 2;
    ++round_;
    ++passesRun;
    runPass();

    objects(2);
    if (host_.listingOn()) symbollist();

    Line total;
    total.add("Total errors=").sdec(errcnt);
    if (host_.listingOn()) lstfile->writeLine(total.view());
    host_.appendLine(total.view());
    if (!sizesComparable_) sizeMismatches.clear();
    assert(sizeMismatches.empty());
}

void Engine::runPass() {
    // A repeated pass 1 records the sizes afresh, but for the lines it replays.
    if (pass == 1 && !replaying_) passSizes_.clear();
    if (pass == 1) leaSpans_.clear();
    lineno = 0;
    loc = 0;
    dp = 0;
    setDialect(startDialect);
    scope_ = 0;
    anonSeen_ = 0;
    block_ = blocks_ = 0;
    outerBlocks_.clear();
    module_ = Module{};
    dataModule_ = DataModule{};
    moduleEnded_ = false;
    types_.clear();
    inStruct_ = false;
    defining_ = false;
    dpMoves_ = false;
    outcomeAt_ = 0;
    source.start(srcfile, srcname, files, joined);
    joins_ = false;
    for (;;) {
        Source::Next next = source.next(linebuf);
        if (next == Source::kLine) {
            at_ = source.origin();
            if (recording_) [[unlikely]]
                recordedLine();
            else
                processLine();
        } else if (next == Source::kEnded) {
            frameEnded(source.endedConditionDepth(), source.endedFile() >= 0);
            leaveBlockFrame();
            joins_ = false;
        } else {
            frameEnded(0, false);
            modulesEnded();
            structsEnded();
            break;
        }
    }
    if (recording_) recorded();
}

void Engine::processLine() {
    pos = 0;
    ++lineno;
    lineerr = false;
    syntaxShown_ = false;
    warnedLine_ = false;
    anonymousLine_ = false;
    runlen = 0;

    // Lines of a macro definition and of a false conditional block are
    // listed, never assembled.
    bool comment = linebuf[0] == '*';
    if (ext_) {
        if (defining_) return collectMacroLine();
        if (!source.conditions.active()) return skippedLine();
        // One look past the leading blanks: a blank line, or ";" first.
        const char first = *firstNonBlank();
        if (first == '\0' && dialect.atLocals) {
            newBlock();  // a blank line ends a block of local names
            valueSized_ = true;
        }
        comment = isCommentLine(first);
    }

    if (comment) {
        lineFixed_ = !valueSized_;
        return listPlain(' ');
    }

    haslabel = getlabel();
    const bool labelled = haslabel;
    skipspc();
    bool hasopc;
    if (ext_ && dialect.starComments && starField()) {
        codelen = 0;  // the rest of the line is comment: no mnemonic
        opcbuf[0] = '\0';
        hasopc = false;
    } else {
        hasopc = getopc();
    }
    int cls = srchopc();
    if (ext_) cls = extendedFields(hasopc, cls);

    if (haslabel) {
        bool found = srchlabel();
        curlabel = uint32_t(symidx);
        bool defines = pstype == kEqu || pstype == kSet;
        // (A field of a record type is not spelt whole on its line.)
        if (found && pass == 2 && spelledOtherwise(symbols[symidx], linebuf, labelLength_) &&
            !inStruct_) [[unlikely]]
            checkCase(linebuf, labelLength_);
        if (!found) {
            if (pass == 1) symbols.namecpy(symidx, lblbuf);
            Symbol& s = symbols[symidx];
            s.line = lineno;
            if (pass == 1) {
                s.val = loc;
                s.attr = 0;
                s.created = lineno;
                if (!inStruct_) [[likely]]
                    spellingOf(s, linebuf, labelLength_);
                if (dialect.shortestForward) lineLabel_ = symidx;
            }
        } else if (pass == 1 && dialect.shortestForward && !defines &&
                   symbols[symidx].created == lineno) {
            // A repeated first pass where sizes settle: the label follows the
            // sizes, and is this line's address again where a later EQU or
            // SET of the name (an error) left its own line and kind.
            Symbol& s = symbols[symidx];
            s.val = loc;
            s.line = lineno;
            s.fixed = false;
            lineLabel_ = symidx;
        } else if (repeating() && defines && symbols[symidx].created == lineno) {
            // An EQU or SET whose operand names its own label sees in pass 2
            // what pass 1 saw on the line that created it, so that both
            // passes give the label one value.
            symbols[symidx].val = loc;
            symbols[symidx].line = lineno;
        } else if (pstype == kSet) {
            // The value stays for the operand: X SET X+1 counts on in both passes.
            symbols[symidx].line = lineno;
        } else if (pass == 2 && pstype != kEqu && symbols[symidx].line != lineno) {
            // A second definition: pass 1 recorded the line of the first.
            error(kErrRedefined);
        }
    }

    skipspc();
    operand(hasopc, cls);

    if (pass == 2) {
        if (module_.open || moduleOutput) [[unlikely]]
            moduleLine();
        if (lineno >= nextChainLine_) reportChains();
        int shown = 0;
        fillHex(0, shown);
        if (hasopc && cls == kUnknown) {
            error(kErrUnknownOpcode);
            noteUnknown();
        }
        if (lineerr) {
            if (!dialect.extended() && hint.kind == HintKind::kNone) findHint();
            lineCodes_ = 0;
            // The echo of a line from an included file names the file.
            Line echo;
            if (at_.file != 0) echo.add(fileName(at_.file)).add(':');
            echo.dec(at_.line, 5).add(' ').hex(loc, 4).add(' ').add(hexbuf).add(' ').add(linebuf);
            // The echo is about the place of the line's last report.
            if (reports.empty())
                host_.appendLine(echo.view());
            else
                host_.appendLineAbout(echo.view(), reports.back());
            lineerr = false;
        }
        if (host_.listingOn()) writeSourceLine();
        while (shown < codelen) {
            uint16_t addr = uint16_t(loc + shown);
            fillHex(shown, shown);
            if (host_.listingOn()) {
                Line out;
                out.blanks(6).hex(addr, 4).add(' ').add(hexbuf);
                lstfile->writeLine(out.view());
            }
        }
        if (runlen != 0)
            objectRun();  // a FILL or ZMB run longer than the code buffer
        else
            objects(1);
    }
    if (facts && pass == 2) [[unlikely]]
        noteLine(hasopc, cls);
    if (recording_) [[unlikely]]
        lineFixed_ = !valueSized_ && ext_ && !inStruct_ && labelled == (lineLabel_ >= 0) &&
                     (!hasopc || fixedClass(cls) || (cls == kPseudo && fixedDirective(pstype)));
    advance(hasopc);
}

// What the extended syntax reads into the label and mnemonic fields: a call
// of a macro, the name of a macro being defined, local labels and their
// scopes.  Returns the line's operand class.
int Engine::extendedFields(bool hasopc, int cls) {
    if (cls == kUnknown && hasopc && dialect.macros && !source.macros.empty() &&
        source.macros.find(opcbuf) >= 0)
        cls = kMacroCall;
    if (cls == kUnknown && hasopc && dialect.structs && !types_.empty() &&
        (instanceType_ = recordType()) >= 0) {
        cls = kInstance;
        pstype = kRmb;  // reserves the type's size as RMB would
    }
    if (pstype == kMacro) {
        // The label field names the macro, not an address.
        pending_.name = haslabel ? lblbuf : "";
        haslabel = false;
        return cls;
    }
    if (pstype == kStruct) {
        // The label field names the record type.
        structName_ = haslabel ? lblbuf : "";
        haslabel = false;
        return cls;
    }
    if (!haslabel) return cls;
    if (inStruct_) {
        structField();
        return cls;
    }
    if (dialect.anonymousLabels && lblbuf[0] == '!' && lblbuf[1] == '\0') {
        defineAnonymous();  // no symbol, and no new scope for local labels
        haslabel = false;
        return cls;
    }
    if (dialect.localLabels) {
        int length;
        if (localName(lblbuf, length) && lblbuf[length] == '\0')
            scopeName(length);
        else if (pstype != kEqu && pstype != kSet && at_.macro < 0)
            ++scope_;  // an ordinary label starts a new scope for local labels
    }
    if (dialect.atLocals && std::strpbrk(lblbuf, "@?")) blockName(int(std::strlen(lblbuf)));
    if (pass == 2 && dialect.macros && !source.macros.empty() && source.macros.find(lblbuf) >= 0)
        error(kErrMacroLabel);
    return cls;
}

// Fills the hex field with up to 6 bytes of the line from byte `from`; `n`
// is left behind the last byte shown.
void Engine::fillHex(int from, int& n) {
    std::memset(hexbuf, ' ', 12);
    hexbuf[12] = '\0';
    char* hexptr = hexbuf;
    for (n = from; n < codelen && n < from + 6; ++n, hexptr += 2) hex(hexptr, code[n]);
}

void Engine::symbollist() { writeSymbolTable(symbols, *lstfile); }

void Engine::hex(char* out, uint8_t byte) {
    static const char digits[] = "0123456789ABCDEF";
    out[0] = digits[byte >> 4];
    out[1] = digits[byte & 15];
}

// The first listing line of a source line: an EQU or SET shows its value
// where other lines show their address.
void Engine::writeSourceLine() {
    const bool value = pstype == kEqu || pstype == kSet;
    writeListedLine(ListedLine{at_.line, at_.macro >= 0, value, value ? val : loc, hexbuf,
                               std::string_view(linebuf)},
                    *lstfile);
}

void Engine::advance(bool hasopc) {
    uint16_t step = 0;
    if (pstype == kRmb)  // in a module only the data address moves
        step = module_.open && dialect.modules && !inStruct_ ? 0 : val;
    else if (runlen != 0)
        step = runlen;
    else if (hasopc)
        step = uint16_t(codelen);
    loc = uint16_t(loc + step);
    if (stepping_) [[unlikely]] {
        if (steps_.size() < lineno) steps_.resize(lineno);
        steps_[lineno - 1] = step;
    }

    if (!checkSizes) return;
    bool defines = pstype == kOrg || pstype == kEqu || pstype == kSet;
    PassRecord seen{step, defines ? val : uint16_t(0), defines && forward()};
    if (pass == 1) {
        if (passSizes_.size() < lineno) passSizes_.resize(lineno);
        passSizes_[lineno - 1] = seen;
    } else if (lineno <= passSizes_.size()) {
        const PassRecord& first = passSizes_[lineno - 1];
        if (first.step != step) sizeMismatches.push_back(lineno);
        if (first.value != seen.value || first.forward != seen.forward) sizesComparable_ = false;
    }
}

}  // namespace orvex
