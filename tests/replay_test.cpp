// Repeated first passes that settle the shortest forms replay the runs of
// lines that cannot change instead of reading them again.  Whatever the
// source, a run that replays must be the run that reads every line in every
// pass: the same listing, object, modules, messages, symbols and passes.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "source/files.h"

#include "harness.h"

namespace orvex::test {
namespace {

// Each case is assembled twice under each of two dialects, once with replay switched off and once
// with it on, and the two results are compared field by field. The run that reads every line
// serves as the expected value, so the table holds no expected bytes or messages. A true flag also
// demands that lines were replayed, since a comparison where nothing was replayed would prove
// little. The last test sends a large generated include file through the same comparison.
struct ReplayCase {
    const char* name;
    // Becomes a std::string up to its first NUL, so a case cannot hold a zero byte. A hex escape
    // such as \x1a needs a non-hex character after it, here a space, or it would swallow the
    // digits that follow.
    const char* source;
    // Some pass replays lines (the sizes change once at least, and no
    // name the first pass met before knowing it rests on a forward
    // reference): with --os9, and with the shortest forms alone.
    bool replaysOs9, replaysShortest;
};

// Each source makes forward forms shrink, so that the first pass runs
// again, and puts in the way of the replayed runs what could make a
// replay go wrong.
const ReplayCase kCases[] = {
    {"instructions and data between shrinking forms",
     " ORG $100\nstart LEAX msg,PCR\n LDA #1\n FCB 1,2,3\n LDD tab,PCR\n NOP\n"
     "msg FCC /HELLO/\ntab FDB start,msg\n RMB 10\n LDX [msg,PCR]\n BRA start\n FDB *\n",                                   true,  true },
    {"a condition on an address that the shrinking moves",
     " LEAX last,PCR\n NOP\nmid NOP\n IF mid=5\n FCB 1\n LDA #1\n ELSE\n FCB 2\n NOP\n NOP\n"
     " ENDC\n NOP\nlast NOP\n",                                                                                             true,  true },
    {"a condition whose block changes the sizes",
     " LEAX last,PCR\n NOP\nmid NOP\n IF mid=5\n FCB 1,2,3,4\n ENDC\n NOP\nlast NOP\n",                                     true,  true },
    {"macro expansions with forward forms",
     "put MACRO\n LDA #\\1\n FCB \\1,\\1\n LEAX \\2,PCR\n NOP\n ENDM\n put 1,end\n put 2,end\n"
     " NOP\n put 3,end\nend RTS\n",                                                                                         true,  true },
    {"local labels, blocks and anonymous labels",
     "a NOP\n1$ LEAX 2$,PCR\n BRA 1$\n NOP\n2$ NOP\nb NOP\n1$ NOP\n BRA 1$\n"
     "x@ LEAX y@,PCR\n NOP\ny@ NOP\n\nx@ NOP\n BRA x@\n! NOP\n LEAX >,PCR\n NOP\n! NOP\n BRA <\n",                          true,  true },
    {"SET counters and a forward chain of EQUs",
     "n SET 0\n LDA n,X\n LEAX last,PCR\nn SET n+1\n LDA n,X\nA EQU B+2\nB EQU C\nC EQU last\n"
     " LDX #A\n LEAY A,PCR\n LDA A,X\n NOP\nlast NOP\n",                                                                    true,  true },
    {"the direct page set from an address that moves",
     " ORG $0FF8\n LEAX far,PCR\n NOP\n NOP\n NOP\n NOP\nhere NOP\n SETDP here>>8\n"
     " LDA $0F80\n LDA $1080\n NOP\nfar NOP\n",                                                                             true,  true },
    {"reserved space counted from the location counter",
     " ORG $10\n LEAX end,PCR\n NOP\n RMB $20-*\n NOP\nend NOP\n",                                                          true,  true },
    {"a chain that never settles",                                   " LDA A,X\n FCB 1\n LEAX A,PCR\nA EQU B+1\nB EQU A\n", false,
     false                                                                                                                              },
    {"a record type and a module",
     " mod eom,name,$11,$81,start,size\nrec struct\nk rmb 1\np rmb 2\n endstruct\n org 0\nv rec\n"
     "size equ .\nname fcs /X/\nstart leax msg,pcr\n ldd v.p,u\n nop\n os9 $06\n fcb 1,2\n"
     "msg fcc /hi/\n emod\neom equ *\n",                                                                                    true,  false},
    {"lines ended by CR, CR LF and LF, a long line and a Ctrl-Z",
     " LEAX end,PCR\r NOP\r\n NOP   "
     "****************************************************************************************"
     "****************************************************************************************"
     "****************************************************************************************\n"
     " FCB 1\r\n NOP\rend NOP\r\n\x1a NOP\n",                                                                               true,  true },
    {"a name used before the EQU that rests on a forward reference",
     " LEAX BUF,PCR\n LDX #BUFEND\n FDB BUFEND\nBUFEND EQU BUF+100\nBUF RMB 1\n NOP\n",                                     true,  true },
    {"LEAs whose spans hold each other, with runs between them",
     "back NOP\n LEAX fwd,PCR\n LDA #1\n FCB 1,2\n LEAY back,PCR\n NOP\n LEAX last,PCR\n FCB 3\n"
     "fwd NOP\n LEAU fwd,PCR\n NOP\nlast NOP\n",                                                                            true,  true },
    {"a label that a later EQU redefines (an error)",
     " LEAY WW,PCR\nG1 EQU G1+128\nM1 RMB 1\n LEAY WW,PCR\n LEAX G1,PCR\n BRA L1\n"
     "VV EQU M1+$7F\nWW EQU *-2\nL1 SET VV\nD1 EQU *+$100\nB1 EQU D1+$7F\nM1 EQU B1+128\n",                                 true,  true },
    {"the same, the label read by a data line",
     " LDA D1\nL3 NOP\n BRA L2\n RMB WW\nD1 EQU *+127\nL2 EQU L3*2\n RMB 120\n"
     "L3 EQU *+127\nWW RMB B1\n",                                                                                           true,  true },
    {"errors on replayed lines",
     " LEAX end,PCR\n LDA #1,\n FCB 1,,\n BRA nowhere\n XYZZY\nend NOP\n",                                                  true,  true },
};

Dialect shortestOnly() {
    Dialect d = Dialect::extendedSyntax(true);
    d.shortestForward = true;
    return d;
}

// Takes the switches by value, so setting replay here leaves the caller's copy as it was. With
// replays false nothing is asked about the count: the chain that never settles passes whether or
// not lines are replayed, as long as both runs agree.
void expectSameRuns(const std::string& source, Switches sw, bool replays) {
    sw.replay = false;
    const Result read = assembleText(source, sw);
    sw.replay = true;
    const Result replayed = assembleText(source, sw);
    // Guards the baseline: if this run replayed lines too, the comparisons below would set replay
    // against replay and could miss a fault common to both.
    EXPECT_EQ(read.replayed, 0u);
    if (replays) {
        EXPECT_GT(replayed.replayed, 0u);
    }
    // The replay count is the one figure expected to differ. The number of passes must match as
    // well, so replaying may make a pass cheaper but may not skip one.
    EXPECT_EQ(replayed.listing, read.listing);
    EXPECT_EQ(replayed.object, read.object);
    EXPECT_EQ(replayed.messages, read.messages);
    EXPECT_EQ(replayed.symbolTable, read.symbolTable);
    EXPECT_EQ(replayed.modules, read.modules);
    EXPECT_EQ(replayed.passes, read.passes);
}

TEST(Replay, SameRunAsReadingEveryLine) {
    for (const ReplayCase& c : kCases) {
        // Stays in force around both inner traces, so a failure names the case and the dialect
        // together.
        SCOPED_TRACE(c.name);
        {
            SCOPED_TRACE("--os9");
            expectSameRuns(c.source, Switches{true, true, Dialect{}.withOs9Rules()}, c.replaysOs9);
        }
        {
            SCOPED_TRACE("--precedence --shortest-forward");
            expectSameRuns(c.source, Switches{true, true, shortestOnly()}, c.replaysShortest);
        }
    }
}

// A run replayed in an included file on disk moves its reader past lines it
// never reads, beyond the part of the file read so far.
TEST(Replay, IncludedFileOnDiskLargerThanOneRead) {
    // The seed in the name keeps runs with different seeds apart. A directory left over under the
    // same name does no harm, because create_directories accepts it and the stream below truncates
    // the old file.
    const auto dir =
        std::filesystem::temp_directory_path() /
        ("orvex-replay-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(dir);
    {
        // Binary mode keeps each CR LF as written on platforms that translate line ends. The
        // enclosing block closes the stream, which flushes the file before the assembler opens it.
        std::ofstream big(dir / "big.inc", std::ios::binary);
        // Each pass writes at least 52 bytes, so the file exceeds 300,000 bytes. The operand i %
        // 200 stays within 0 to 199 and fits the byte that LDA # takes.
        for (int i = 0; i < 6000; ++i) {
            big << "L" << i << " LDA #" << (i % 200)
                << "     a comment that makes the line longer\r\n";
            // The target is defined even for the last one: i = 5950 refers to L5990. Between this
            // line and its label lie 39 two-byte LDAs and at most one three-byte FCB, 78 or 81
            // bytes, so a signed 8-bit offset reaches it and the forward form can shrink.
            if (i % 50 == 0) big << " LEAX L" << (i + 40) << ",PCR\r\n";
            if (i % 70 == 0) big << " FCB 1,2,3\r\n";
        }
    }
    DiskFiles files;
    // Lets the INCLUDE line find big.inc by its bare name.
    files.searchDirs.push_back(dir.string());
    Switches sw{true, true, Dialect{}.withOs9Rules()};
    // Only the address is stored, so files must outlive every run made with sw or a copy of it.
    sw.files = &files;
    // No main.asm is written to disk; its text is handed over as a string, and only big.inc is
    // read from the directory.
    sw.name = (dir / "main.asm").string();
    // The first LEAX spans the whole include, over 12,000 bytes, so it needs a 16-bit offset,
    // while the forward LEAXs inside the include can shrink.
    const std::string source = " LEAX last,PCR\n INCLUDE big.inc\n LEAY L5999,PCR\nlast NOP\n";
    expectSameRuns(source, sw, true);
    const Result r = assembleText(source, sw);
    EXPECT_EQ(r.errcnt, 0);
    // Stricter than the check for more than zero in expectSameRuns: big.inc has 6,206 lines, and
    // replaying just a few short runs would not pass. It relies on replay being on by default, as
    // sw never sets it here.
    EXPECT_GT(r.replayed, 5000u);
    // Reached even when a check above fails, because the EXPECT macros let the test go on.
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace orvex::test
