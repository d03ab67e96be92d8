// Whole listings and S-record files compared with golden files.
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "harness.h"

namespace orvex::test {
namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << "cannot read " << path;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string data(const std::string& name) {
    return readFile(std::string(ORVEX_TEST_DATA) + "/" + name);
}

TEST(Golden, DemoListingAndObject) {
    Result r = assembleText(data("demo.asm"));
    EXPECT_EQ(r.listing, data("demo.lst"));
    EXPECT_EQ(r.object, data("demo.s19"));
    EXPECT_EQ(r.messages, std::vector<std::string>{"Total errors=0"});
}

// S-record files: records joined across lines and broken at gaps, at 32
// bytes and where the addresses run past $FFFF.
TEST(Golden, ObjectFiles) {
    for (const char* name : {"srec_gap", "srec_split", "srec_wrap", "srec_back", "srec_empty"}) {
        SCOPED_TRACE(name);
        Result r = assembleText(data(std::string(name) + ".asm"));
        EXPECT_EQ(r.object, data(std::string(name) + ".s19"));
        EXPECT_EQ(r.errcnt, 0);
    }
}

struct RecordCase {
    const char* source;
    std::vector<std::string> records;
};

TEST(Objects, RecordBreaks) {
    // clang-format off
    const RecordCase cases[] = {
        // exactly 32 bytes: one record, count 23
        {" FCC /ABCDEFGHIJKLMNOPQRSTUVWXYZ012345/",
         {"S12300004142434445464748494A4B4C4D4E4F505152535455565758595A303132333435CE"}},
        // a new origin equal to the next address causes no break
        {" ORG $10\n NOP\n ORG $11\n NOP",  {"S10500101212C6"}},
        // a new origin below earlier code: a new record, written after
        {" ORG $20\n NOP\n ORG $10\n RTS",  {"S104002012C9", "S104001039B2"}},
        // the first byte at $0000 joins the empty record
        {" NOP",                              {"S104000012E9"}},
        // no bytes at all
        {" ORG $100\nX EQU 1\n RMB 4",      {}},
    };
    // clang-format on
    for (const RecordCase& c : cases) {
        SCOPED_TRACE(c.source);
        Result r = assembleText(c.source);
        std::string expect;
        for (const std::string& rec : c.records) expect += rec + "\r\n";
        EXPECT_EQ(r.object, expect + "S9030000FC\r\n");
    }
}

std::string hexField(const std::string& listingLine) {
    return listingLine.substr(11, 12);
}

TEST(Listing, ContinuationLines) {
    Result r = assembleText(" ORG $FFFE\n FCB 1,2,3,4,5,6\n FCB 1,2,3,4,5,6,7\n");
    std::vector<std::string> l = r.listingLines();
    // 6 bytes: no continuation; 7 bytes: one, at the line's address + 6.
    EXPECT_EQ(l[1], "00002 FFFE 010203040506  FCB 1,2,3,4,5,6");
    EXPECT_EQ(l[2], "00003 0004 010203040506  FCB 1,2,3,4,5,6,7");
    EXPECT_EQ(l[3], "      000A 07          ");
    EXPECT_EQ(l[4], "Total errors=0");

    // 8 bytes at $FFFE: the continuation address wraps to $0004.
    r = assembleText(" ORG $FFFE\n FDB 1,2,3,4\n");
    l = r.listingLines();
    EXPECT_EQ(l[2], "      0004 0004        ");
}

TEST(Listing, SixtyFourBytesTakeTenContinuationLines) {
    std::string fcb = " FCB 0";
    for (int i = 1; i < 64; ++i) fcb += "," + std::to_string(i);
    Result r = assembleText(fcb + "\n");
    std::vector<std::string> l = r.listingLines();
    ASSERT_EQ(l.size(), 12u); // first line, 10 continuations, total
    EXPECT_EQ(hexField(l[0]), "000102030405");
    for (int k = 1; k <= 9; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(l[k].substr(0, 11), "      00" +
                                          std::string(1, "0123456789ABCDEF"[(6 * k) >> 4]) +
                                          std::string(1, "0123456789ABCDEF"[(6 * k) & 15]) + " ");
    }
    EXPECT_EQ(l[10], "      003C 3C3D3E3F    ");
}

TEST(Listing, SymbolTableRows) {
    // Four symbols: one full row, then two empty lines.
    Result r = assembleText("A1 EQU 1\nA2 EQU $22\nA3 EQU 3\nA4 EQU $FFFF\n");
    std::string four = "0001 0 A1         0022 0 A2         0003 0 A3         FFFF 0 A4      \r\n";
    EXPECT_NE(r.listing.find("\r\nSYMBOL TABLE\r\n\r\n" + four +
                             "\r\n\r\nTotal symbol=4\r\nTotal errors=0\r\n"),
              std::string::npos)
        << r.listing;
    // Five: a full row, a row of one entry and its separator, one empty line.
    r = assembleText("A1 EQU 1\nA2 EQU $22\nA3 EQU 3\nA4 EQU $FFFF\nLONGNAME NOP\n");
    EXPECT_NE(
        r.listing.find(four + "0000 0 LONGNAME   \r\n\r\nTotal symbol=5\r\nTotal errors=0\r\n"),
        std::string::npos)
        << r.listing;
}

TEST(Listing, NoSymbolsNoTable) {
    Result r = assembleText(" NOP\n");
    EXPECT_EQ(r.listingLines(),
              (std::vector<std::string>{"00001 0000 12            NOP", "Total errors=0"}));
}

TEST(Listing, EmptyLineEndsWithFourteenBlanks) {
    Result r = assembleText(" ORG $100\n\n");
    EXPECT_EQ(r.listingLines()[1], "00002 0100" + std::string(14, ' '));
}

} // namespace
} // namespace orvex::test
