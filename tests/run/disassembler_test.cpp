// The trace's disassembler against the assembler: every instruction the
// processor decodes disassembles to a line that assembles to the same
// bytes, and every instruction of the assembler's table, in each of its
// modes, comes back as a line that assembles to its bytes.
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "asm_fixture.h"
#include "cpu_fixture.h"
#include "engine/tables.h"
#include "harness.h"
#include "run/cycles6809.h"
#include "run/disassembler.h"

namespace orvex::run::test {
namespace {

using orvex::test::assembleText;
using orvex::test::objectBytes;
using orvex::test::Switches;

constexpr uint16_t kAt = 0x1000;

std::vector<uint8_t> assembleLine(const std::string& line, bool extended, int* errors) {
    Switches sw;
    sw.listing = false;
    if (extended) sw.dialect = Dialect::extendedSyntax();
    const orvex::test::Result r = assembleText(" ORG $1000\n " + line + "\n", sw);
    *errors = r.errcnt;
    return objectBytes(r);
}

Disassembly disassemble(const std::vector<uint8_t>& bytes) {
    static const Disassembler dis;
    return dis.at(kAt, [&](uint16_t a) {
        const std::size_t i = uint16_t(a - kAt);
        return i < bytes.size() ? bytes[i] : uint8_t(0);
    });
}

// Disassembles `bytes` and assembles the line again: in the extended
// syntax always, in the default syntax too unless the line needs -x.
void roundTrip(const std::vector<uint8_t>& bytes, const std::string& what, int postbyteAt = -1) {
    const Disassembly d = disassemble(bytes);
    ASSERT_LE(std::size_t(d.length), bytes.size()) << what;
    std::vector<uint8_t> taken(bytes.begin(), bytes.begin() + d.length);
    // A PC-relative or [n] postbyte with register bits set: the line gives
    // the postbyte with them clear, the one ORVEX writes.
    if (!d.canonical) {
        ASSERT_GE(postbyteAt, 0) << what;
        taken[std::size_t(postbyteAt)] &= 0x9F;
    }
    int errors = 0;
    EXPECT_EQ(assembleLine(d.text(), true, &errors), taken) << what << ": " << d.text();
    EXPECT_EQ(errors, 0) << what << ": " << d.text();
    if (d.needsExtended) return;
    EXPECT_EQ(assembleLine(d.text(), false, &errors), taken) << what << " (default): " << d.text();
    EXPECT_EQ(errors, 0) << what << " (default): " << d.text();
}

std::string hexOf(const std::vector<uint8_t>& bytes) { return orvex::test::hexBytes(bytes); }

// Every opcode of the three pages that the processor runs, with every
// postbyte where the instruction has one (indexed, register lists and
// pairs) and a few operand values elsewhere.
TEST(Disassembler, EveryDecodedInstructionAssemblesToItsBytes) {
    int lines = 0;
    for (int page = 0; page < 3; ++page) {
        for (int op = 0; op < 256; ++op) {
            if (kCycles[page][op] == 0) continue;
            std::vector<uint8_t> head;
            if (page) head.push_back(page == 1 ? 0x10 : 0x11);
            head.push_back(uint8_t(op));
            const Disassembly probe = disassemble([&] {
                auto b = head;
                b.insert(b.end(), {0x84, 0x00, 0x00});
                return b;
            }());
            EXPECT_TRUE(probe.valid) << "the processor runs " << hexOf(head)
                                     << " but the table has no instruction for it";
            const bool postbyte = probe.operand.find(',') != std::string::npos || op == 0x34 ||
                                  op == 0x35 || op == 0x36 || op == 0x37 || op == 0x1E ||
                                  op == 0x1F || (page == 0 && op >= 0x30 && op <= 0x33);
            const bool indexed = (op & 0xF0) == 0x60 || (op & 0xF0) == 0xA0 ||
                                 (op & 0xF0) == 0xE0 || (page == 0 && op >= 0x30 && op <= 0x33);
            if (postbyte || indexed) {
                for (int pb = 0; pb < 256; ++pb) {
                    for (const std::vector<uint8_t>& tail : {
                             std::vector<uint8_t>{0x00, 0x05},
                             {0x7F, 0xF0},
                             {0xFF, 0x80}
                    }) {
                        auto b = head;
                        b.push_back(uint8_t(pb));
                        b.insert(b.end(), tail.begin(), tail.end());
                        const Disassembly d = disassemble(b);
                        if (!d.valid) continue;  // an undefined postbyte: FCB, checked below
                        roundTrip(b, hexOf(b), int(head.size()));
                        ++lines;
                    }
                }
                continue;
            }
            for (const std::vector<uint8_t>& tail : std::vector<std::vector<uint8_t>>{
                     {0x00, 0x00},
                     {0x00, 0x12},
                     {0x12, 0x34},
                     {0x7F, 0xFF},
                     {0x80, 0x00},
                     {0xFF, 0xFE}
            }) {
                auto b = head;
                b.insert(b.end(), tail.begin(), tail.end());
                roundTrip(b, hexOf(b));
                ++lines;
            }
        }
    }
    EXPECT_GT(lines, 40000);
}

// The processor and the assembler's table know the same opcodes: each
// opcode has a cycle count exactly when the table has an instruction for it.
TEST(Disassembler, TheTableAndTheProcessorKnowTheSameOpcodes) {
    int known = 0;
    for (int page = 0; page < 3; ++page) {
        for (int op = 0; op < 256; ++op) {
            if (page == 0 && (op == 0x10 || op == 0x11)) continue;
            std::vector<uint8_t> b;
            if (page) b.push_back(page == 1 ? 0x10 : 0x11);
            b.insert(b.end(), {uint8_t(op), 0x84, 0x00, 0x00});
            const bool valid = disassemble(b).valid;
            EXPECT_EQ(valid, kCycles[page][op] != 0) << hexOf(b);
            known += valid;
        }
    }
    EXPECT_EQ(known, 221 + 38 + 9);
}

// Bytes that are no instruction come back as FCB, which assembles to them.
TEST(Disassembler, UndefinedBytesAreFcb) {
    for (const char* bytes : {"01", "87", "10 00", "11 3E", "A6 87", "30 8F", "A6 90", "1F 67"}) {
        const std::vector<uint8_t> b = hexBytes(bytes);
        const Disassembly d = disassemble(b);
        EXPECT_EQ(d.mnemonic, "FCB") << bytes;
        roundTrip(b, bytes);
    }
}

// From the assembler's side: every row of the instruction table in each
// of its modes, aliases included (LSL, BHS), assembled, disassembled and
// assembled again.
TEST(Disassembler, EveryTableRowInEachModeComesBack) {
    const std::vector<std::string> memory = {
        "<$12",      ">$0012", "$1234",       ",X",        ",Y+",    ",U++",    ",-S",
        ",--X",      "5,Y",    "-16,U",       "100,S",     "-129,X", "$1234,Y", "A,X",
        "B,Y",       "D,U",    "$1000,PCR",   "$2000,PCR", "[,X]",   "[,Y++]",  "[5,U]",
        "[$1234,S]", "[D,X]",  "[$1000,PCR]", "[$1234]"};
    int rows = 0;
    for (const Opcode& row : opctable) {
        std::vector<std::string> operands;
        switch (row.cls) {
        case kInherent: operands = {""}; break;
        case kData8: operands = memory, operands.push_back("#$7F"); break;
        case kData16: operands = memory, operands.push_back("#$8000"); break;
        case kModify:
        case kStore: operands = memory; break;
        case kLea:
            operands = {",X",  "5,Y",     "-16,U", "100,S",    "A,X",
                        "D,Y", "$1234,U", "[,X]",  "$1000,PCR"};
            break;
        case kBranch: operands = {"$1000", "$1050", "$0F90"}; break;
        case kLongBranch: operands = {"$1000", "$8000", "$0F90"}; break;
        case kStack: operands = {"A", "CC,A,B,DP", "X,Y", "PC", "CC,A,B,DP,X,Y,PC"}; break;
        case kRegPair: operands = {"A,B", "X,Y", "D,U", "CC,DP", "S,PC", "B,A"}; break;
        case kCcImm: operands = {"#$AF", "#$00", "#$FF"}; break;
        default: continue;
        }
        ++rows;
        for (const std::string& o : operands) {
            const std::string line = std::string(row.name) + (o.empty() ? "" : " " + o);
            int errors = 0;
            const std::vector<uint8_t> bytes = assembleLine(line, false, &errors);
            ASSERT_EQ(errors, 0) << line;
            const Disassembly d = disassemble(bytes);
            EXPECT_TRUE(d.valid) << line;
            EXPECT_EQ(std::size_t(d.length), bytes.size()) << line;
            roundTrip(bytes, line);
        }
    }
    EXPECT_EQ(rows, kOpcodeRows - 14);  // every row but the 14 directives
}

TEST(Disassembler, NamesWhereTheProgramHasThem) {
    const Disassembler dis;
    const std::vector<uint8_t> code = {0xBD, 0x20, 0x00, 0x26, 0xFB, 0xA6, 0x8D, 0x0F, 0xF7};
    auto read = [&](uint16_t a) { return code[uint16_t(a - kAt)]; };
    auto namer = [](uint16_t a) -> std::string {
        return a == 0x2000 ? "PUTS" : a == 0x1000 ? "START" : "";
    };
    EXPECT_EQ(dis.at(kAt, read, namer).text(), "JSR PUTS");
    EXPECT_EQ(dis.at(kAt + 3, read, namer).text(), "BNE START");
    EXPECT_EQ(dis.at(kAt + 5, read, namer).text(), "LDA PUTS,PCR");
    EXPECT_EQ(dis.at(kAt + 5, read).text(), "LDA $2000,PCR");
    const std::vector<uint8_t> direct = {0x97, 0x00};
    auto readDirect = [&](uint16_t a) { return direct[uint16_t(a - kAt)]; };
    auto acia = [](uint16_t a) -> std::string { return a == 0xE000 ? "ACIAC" : ""; };
    EXPECT_EQ(dis.at(kAt, readDirect, acia, 0xE0).text(), "STA <ACIAC");
    EXPECT_EQ(dis.at(kAt, readDirect, acia).text(), "STA <$00") << "no direct page, no name";
}

// A 16-bit offset is signed decimal, as the shorter ones are.
TEST(Disassembler, SixteenBitOffsetsInSignedDecimal) {
    const Disassembler dis;
    struct Case {
        std::vector<uint8_t> bytes;
        const char* text;
    } cases[] = {
        {{0x32, 0xE9, 0xFE, 0xD4}, "LEAS -300,S"   },
        {{0xA6, 0xA9, 0x12, 0x34}, "LDA 4660,Y"    },
        {{0xA6, 0x89, 0x00, 0x12}, "LDA >18,X"     },
        {{0xA6, 0xD9, 0x80, 0x00}, "LDA [-32768,U]"},
    };
    for (const Case& c : cases) {
        auto read = [&](uint16_t a) { return c.bytes[uint16_t(a - kAt)]; };
        EXPECT_EQ(dis.at(kAt, read).text(), c.text);
        roundTrip(c.bytes, c.text);
    }
}

}  // namespace
}  // namespace orvex::run::test
