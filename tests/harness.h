// Assembling a source held in memory, for the tests.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"

namespace orvex::test {

// A host that keeps the message area and whose switches the test sets.
class MemoryHost : public Host {
  public:
    std::vector<std::string> messages;
    std::vector<Report> reported;  // as the engine handed them over, one by one
    bool listing = true;
    bool object = true;
    void appendLine(std::string_view text) override { messages.emplace_back(text); }
    void report(const Report& r) override { reported.push_back(r); }
    bool listingOn() override { return listing; }
    bool objectOn() override { return object; }
};

struct Result {
    std::string listing;                // the listing file, CR LF line ends
    std::string object;                 // the S-record file
    std::vector<std::string> messages;  // the message area, one entry a line
    int errcnt = 0;
    std::vector<uint8_t> lastCode;  // bytes of the last source line
    uint16_t lastVal = 0;           // val after the last source line
    uint16_t lastLoc = 0;           // loc after the last source line
    std::vector<uint32_t> sizeMismatches;
    std::vector<Warning> warnings;
    Hint hint;                     // the first hint of the run
    int passes = 0;                // times the source was read
    std::vector<Report> reports;   // the engine's records of the run
    std::vector<Report> reported;  // the same as the host received them
    std::string symbols;           // the symbols file of the run, its comment line "* test"
    // The first 6309 mnemonic met without its switch.
    std::string met6309;
    // The modules' bytes, where only modules are written.
    std::vector<uint8_t> modules;
    uint32_t replayed = 0;    // lines that repeated first passes replayed
    std::string symbolTable;  // every symbol, its value and definition line

    // The message lines that are reports ("Line N:error ..."), without echoes and total.
    std::vector<std::string> errors() const;
    // The listing's lines without their CR LF.
    std::vector<std::string> listingLines() const;
};

struct Switches {
    bool listing = true;
    bool object = true;
    Dialect dialect = Dialect::standard();  // the dialect the run starts in
    // Where INCLUDE finds its files (none: every INCLUDE fails), the names
    // defined before the first line (as -D), and the main source's name,
    // which INCLUDE looks beside.
    FileSource* files = nullptr;
    std::vector<Predefined> predefined = {};
    std::string name = {};
    Facts* facts = nullptr;  // collects line and name facts when set
    // Sources that follow the main one as one program, read through `files`.
    std::vector<std::string> joined = {};
    // As the window and orvex-asm -e: warnings of the extended syntax listed in the messages.
    bool listWarnings = false;
    // As orvex-asm -f os9: only modules are written (Result::modules).
    bool moduleOutput = false;
    // Repeated first passes replay the lines that cannot change (off: they
    // read every line).
    bool replay = true;
    // The clock of DTS and DTB (the engine's own when not set).
    Engine::Stamp stamp = {};
};

// Assembles `source` (lines may end with LF, CR LF or CR).  The pass-agreement
// check is on, and a test fails when a line's size differs between the passes.
Result assembleText(std::string_view source, Switches sw = {});

// Bytes in hexadecimal with blanks, "A6 05": the form tables are written in.
std::string hexBytes(const std::vector<uint8_t>& bytes);

}  // namespace orvex::test
