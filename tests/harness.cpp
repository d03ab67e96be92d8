/*
 * Runs the assembler engine on a source held in memory and gathers what the run leaves behind into
 * one Result. The switches are copied into host and engine first, then the source is assembled,
 * and only after that are the object bytes, counters and symbols read out. The remaining functions
 * turn a Result's text and bytes into forms that tests can compare.
 */
#include "harness.h"

#include <gtest/gtest.h>

#include "output/symbolfile.h"
#include "output/srecord.h"

namespace orvex::test {

Result assembleText(std::string_view source, Switches sw) {
    MemoryHost host;
    host.listing = sw.listing;
    host.object = sw.object;
    Engine engine(host);
    engine.checkSizes = true;
    engine.startDialect = sw.dialect;
    engine.files = sw.files;
    engine.predefined = sw.predefined;
    engine.stamp = sw.stamp;
    engine.srcname = sw.name;
    engine.facts = sw.facts;
    engine.joined = sw.joined;
    engine.warningsInMessages = sw.listWarnings;
    engine.moduleOutput = sw.moduleOutput;
    engine.replayLines = sw.replay;
    TextReader src;
    src.openMemory(source);
    TextWriter lst, obj;
    Result r;
    // The writers are given the addresses of r's own strings, so r must stay in place until they
    // are closed.
    if (sw.listing) lst.openMemory(&r.listing);
    if (sw.object) obj.openMemory(&r.object);
    engine.srcfile = &src;
    engine.lstfile = &lst;
    engine.assemble();
    if (sw.object) writeSrecords(engine.object, obj);
    lst.close();
    obj.close();
    r.messages = host.messages;
    r.errcnt = engine.errcnt;
    r.lastCode.assign(engine.code, engine.code + engine.codelen);
    r.lastVal = engine.val;
    r.lastLoc = engine.loc;
    r.sizeMismatches = engine.sizeMismatches;
    r.warnings = engine.warnings;
    r.hint = engine.hint;
    r.passes = engine.passesRun;
    r.met6309 = engine.hint6309.detail;
    r.reports = engine.reports;
    r.reported = host.reported;
    if (sw.moduleOutput) r.modules = engine.object.bytesInOrder();
    r.replayed = engine.linesReplayed;
    for (int i = 0; i < engine.symbols.size(); ++i) {
        const Symbol& s = engine.symbols[i];
        r.symbolTable +=
            std::string(s.name) + " " + std::to_string(s.val) + " " + std::to_string(s.line) + "\n";
    }
    TextWriter sym;
    sym.openMemory(&r.symbols);
    writeSymbolFile(engine.symbols, "test", sym);
    sym.close();
    // The streamed message is evaluated only when the check fails, so front() is not reached on an
    // empty list.
    EXPECT_TRUE(r.sizeMismatches.empty())
        << "line " << r.sizeMismatches.front() << " changed size between the passes in:\n"
        << source;
    return r;
}

std::vector<std::string> Result::errors() const {
    std::vector<std::string> out;
    for (const std::string& m : messages)
        if (m.rfind("Line ", 0) == 0) out.push_back(m);
    return out;
}

std::vector<std::string> Result::listingLines() const {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < listing.size()) {
        std::size_t end = listing.find("\r\n", start);
        // A last line without CR LF runs to the end of the text; start then lands past the size
        // and ends the loop.
        if (end == std::string::npos) end = listing.size();
        out.push_back(listing.substr(start, end - start));
        start = end + 2;
    }
    return out;
}

std::string hexBytes(const std::vector<uint8_t>& bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string s;
    for (uint8_t b : bytes) {
        if (!s.empty()) s += ' ';
        // High nibble first: 0xA6 takes digits[10] and digits[6], giving "A6".
        s += digits[b >> 4];
        s += digits[b & 15];
    }
    return s;
}

}  // namespace orvex::test
