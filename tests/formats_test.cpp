// The object formats made from the S-record stream: the memory image, the
// reader of the stream, and the writers' records where the command-line
// tests cannot reach them (an execution address from the source).
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "output/formats.h"
#include "output/memoryimage.h"
#include "output/objectfile.h"
#include "output/srecord.h"
#include "output/srecordreader.h"
#include "platform/textfile.h"

namespace orvex::test {
namespace {

using Bytes = std::vector<uint8_t>;

std::string asText(const Bytes& b) { return std::string(b.begin(), b.end()); }

// Each run of the image as "AAAA:len", lowest first.
std::string runs(const MemoryImage& image) {
    std::string out;
    image.forEachRun([&](uint16_t addr, const uint8_t*, std::size_t n) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%s%04X:%zu", out.empty() ? "" : " ", addr, n);
        out += buf;
    });
    return out;
}

// Collects what a TextWriter hands to its sink, block by block.
struct Blocks : TextSink {
    std::vector<std::string> got;
    void put(std::string_view block) override { got.emplace_back(block); }
};

TEST(TextWriterSink, BlocksArriveInOrderAndTheRestAtClose) {
    Blocks sink;
    TextWriter w;
    w.openSink(&sink);
    std::string line(99, 'x');
    std::string all;
    for (int i = 0; i < 2000; ++i) {  // about 200 KB: several full buffers
        line[0] = char('A' + i % 26);
        w.writeLine(line);
        all += line + "\r\n";
    }
    EXPECT_GE(sink.got.size(), 3u) << "blocks must be handed on while writing, not held";
    w.close();
    std::string joined;
    for (const auto& b : sink.got) joined += b;
    EXPECT_EQ(joined, all);
    EXPECT_FALSE(w.isOpen());
}

TEST(MemoryImage, RunsBoundsAndFirstByte) {
    MemoryImage image;
    EXPECT_TRUE(image.empty());
    EXPECT_EQ(image.span(), 0u);
    EXPECT_EQ(runs(image), "");

    const uint8_t a[] = {1, 2, 3}, b[] = {4, 5}, c[] = {9, 8, 7, 6}, d[] = {0xEE};
    image.put(0x2000, a, 3);
    image.put(0x1000, b, 2);
    image.put(0xFFFE, c, 4);  // past $FFFF it goes on at $0000
    image.put(0x2001, d, 1);  // written again: the later byte stays
    EXPECT_EQ(runs(image), "0000:2 1000:2 2000:3 FFFE:2");
    EXPECT_EQ(image.lowest(), 0x0000);
    EXPECT_EQ(image.highest(), 0xFFFF);
    EXPECT_EQ(image.span(), 0x10000u);
    EXPECT_EQ(image.first(), 0x2000) << "the first byte in the order generated, not the lowest";
    EXPECT_EQ(image.at(0x2001), 0xEE);
    EXPECT_EQ(image.at(0x0001), 6);
    EXPECT_FALSE(image.written(0x2003));

    // Runs that meet at a 64-address boundary are one run.
    MemoryImage joined;
    std::vector<uint8_t> many(200, 0x42);
    joined.put(0x103F, many.data(), 1);
    joined.put(0x1040, many.data(), 130);
    EXPECT_EQ(runs(joined), "103F:131");
}

// The worked example's S-records, handed over in two blocks cut at every
// possible place: a record cut in two must be read as one.
TEST(SrecordReader, RecordsCutAcrossBlocks) {
    const std::string text = "S107100001020304DE\r\nS1051006AA55E5\r\nS9031000EC\r\n";
    for (std::size_t cut = 0; cut <= text.size(); ++cut) {
        MemoryImage image;
        SrecordReader reader(image);
        reader.put(std::string_view(text).substr(0, cut));
        reader.put(std::string_view(text).substr(cut));
        ASSERT_EQ(runs(image), "1000:4 1006:2") << "cut at " << cut;
        EXPECT_EQ(image.at(0x1003), 4);
        EXPECT_EQ(image.at(0x1007), 0x55);
        EXPECT_EQ(reader.endAddress(), std::optional<uint16_t>(0x1000));
    }
}

TEST(SrecordReader, RefusesWhatTheWriterNeverWrites) {
    for (const char* bad : {"S107100001020304DF\r\n",  // checksum off by one
                            "S108100001020304DE\r\n",  // count too large
                            "S107100001020304G0\r\n",  // not a digit
                            "S5030001FB\r\n",          // a record type never written
                            "S1\r\n"}) {
        MemoryImage image;
        SrecordReader reader(image);
        EXPECT_THROW(reader.put(bad), std::runtime_error) << bad;
    }
}

// A program with a gap and a given execution address, as the extended
// syntax's END START gives one.
MemoryImage gapProgram() {
    MemoryImage image;
    const uint8_t code[] = {0x86, 0x41, 0x39}, data[] = {0x12, 0x34};
    image.put(0x3000, code, 3);
    image.put(0x3010, data, 2);
    return image;
}

std::string written(void (*write)(const MemoryImage&, std::optional<uint16_t>, TextWriter&),
                    const MemoryImage& image, std::optional<uint16_t> start) {
    std::string out;
    TextWriter w;
    w.openMemory(&out);
    write(image, start, w);
    w.close();
    return out;
}

TEST(Decb, BlocksAndTheExecutionAddress) {
    const Bytes withStart = {0x00, 0x00, 0x03, 0x30, 0x00, 0x86, 0x41, 0x39,  // block at $3000
                             0x00, 0x00, 0x02, 0x30, 0x10, 0x12, 0x34,        // block at $3010
                             0xFF, 0x00, 0x00, 0x30, 0x02};                   // start $3002
    EXPECT_EQ(written(writeDecb, gapProgram(), 0x3002), asText(withStart));

    Bytes atZero = withStart;  // a start at 0 is a start, not none
    atZero[atZero.size() - 2] = 0x00;
    atZero[atZero.size() - 1] = 0x00;
    EXPECT_EQ(written(writeDecb, gapProgram(), 0x0000), asText(atZero));

    Bytes firstByte = withStart;  // without a start: the first byte's address
    firstByte[firstByte.size() - 1] = 0x00;
    EXPECT_EQ(written(writeDecb, gapProgram(), std::nullopt), asText(firstByte));

    const Bytes empty = {0xFF, 0x00, 0x00, 0x00, 0x00};
    EXPECT_EQ(written(writeDecb, MemoryImage(), std::nullopt), asText(empty));
}

TEST(Decb, AWholeMemoryRunTakesTwoBlocks) {
    MemoryImage image;
    std::vector<uint8_t> all(0x10000, 0x5A);
    image.put(0x0000, all.data(), all.size());
    std::string out = written(writeDecb, image, std::nullopt);
    ASSERT_EQ(out.size(), 5 + 0xFFFF + 5 + 1 + 5u);
    EXPECT_EQ(out.substr(0, 5), asText({0x00, 0xFF, 0xFF, 0x00, 0x00}));
    EXPECT_EQ(out.substr(5 + 0xFFFF, 6), asText({0x00, 0x00, 0x01, 0xFF, 0xFF, 0x5A}));
}

TEST(IntelHex, StartAddressRecordOnlyWhenGiven) {
    // Type 05 carries a 32-bit address: 04+00+00+05+00+00+30+02 = $3B, checksum $C5.
    EXPECT_EQ(written(writeIntelHex, gapProgram(), 0x3002),
              ":03300000864139CD\r\n:02301000123478\r\n:0400000500003002C5\r\n:00000001FF\r\n");
    // A start at 0 is a start: 04+05 = $09, checksum $F7.
    EXPECT_EQ(written(writeIntelHex, gapProgram(), 0x0000),
              ":03300000864139CD\r\n:02301000123478\r\n:0400000500000000F7\r\n:00000001FF\r\n");
    EXPECT_EQ(written(writeIntelHex, gapProgram(), std::nullopt),
              ":03300000864139CD\r\n:02301000123478\r\n:00000001FF\r\n");
}

TEST(Binary, GapsTakeTheFill) {
    std::string out;
    TextWriter w;
    w.openMemory(&out);
    writeBinary(gapProgram(), 0xC3, w);
    w.close();
    Bytes expected = {0x86, 0x41, 0x39};
    expected.resize(0x10, 0xC3);
    expected.push_back(0x12);
    expected.push_back(0x34);
    EXPECT_EQ(out, asText(expected));
}

// The execution address reaches the formats that carry one from the
// object's entry; without one, DECB starts at the first byte placed, the
// S9 record says 0000 and Intel HEX has no start record.
TEST(ObjectFile, StartFromTheEntry) {
    struct Case {
        std::optional<uint16_t> entry;
        uint16_t decbExec;
        const char* endRecord;
        const char* startRecord;  // Intel HEX's type 05, or "" for none
    } cases[] = {
        {std::nullopt, 0x3000, "S9030000FC", ""                   },
        {0x3002,       0x3002, "S9033002CA", ":0400000500003002C5"},
        {0x0000,       0x0000, "S9030000FC", ":0400000500000000F7"}, // END 0: a start at 0
    };
    for (const Case& c : cases) {
        Object object;
        const uint8_t code[] = {0x86, 0x41, 0x39};
        object.absolute().place(0x3000, code, 3);
        object.entry = c.entry;
        auto written = [&](ObjectFormat f) {
            std::string out;
            TextWriter w;
            w.openMemory(&out);
            writeObject(object, f, 0xFF, w);
            w.close();
            return out;
        };
        const std::string decb = written(ObjectFormat::Decb);
        ASSERT_EQ(decb.size(), 13u);
        EXPECT_EQ(uint8_t(decb[11]) << 8 | uint8_t(decb[12]), c.decbExec);
        EXPECT_EQ(written(ObjectFormat::Srec),
                  "S1063000864139C9\r\n" + std::string(c.endRecord) + "\r\n");
        const std::string hex = written(ObjectFormat::IntelHex);
        EXPECT_EQ(hex.find(":04000005") != std::string::npos, *c.startRecord != '\0') << hex;
        if (*c.startRecord) {
            EXPECT_NE(hex.find(c.startRecord), std::string::npos) << hex;
        }
    }
}

// The S-records of pieces placed as lines place them: records join across
// lines that follow on, break at a gap and at 32 bytes, and past $FFFF each
// byte starts a record of its own at its wrapped address, the next line at
// $0002 joining the last of them.
TEST(Srecords, RecordsOfPlacedLines) {
    struct Line {
        uint32_t address;
        std::vector<uint8_t> bytes;
    };
    struct Case {
        std::vector<Line> lines;
        const char* records;
    } cases[] = {
        {{{0x1000, {1, 2, 3}}, {0x1003, {4}}, {0x1006, {0xAA, 0x55}}},
         "S107100001020304DE\r\nS1051006AA55E5\r\n"                      },
        {{{0xFFFE, {1, 2, 3, 4}}, {0x0002, {5}}},
         "S105FFFE0102FA\r\nS104000003F8\r\nS10500010405F0\r\n"          },
        {{},                                                           ""},
    };
    for (const Case& c : cases) {
        Object object;
        for (const Line& l : c.lines)
            object.absolute().place(l.address, l.bytes.data(), l.bytes.size());
        std::string out;
        TextWriter w;
        w.openMemory(&out);
        writeSrecords(object, w);
        w.close();
        EXPECT_EQ(out, std::string(c.records) + "S9030000FC\r\n");
    }
    // 40 bytes of one line: 32, then 8.
    Object object;
    std::vector<uint8_t> forty;
    for (int i = 0; i < 40; ++i) forty.push_back(uint8_t(0x30 + i));
    object.absolute().place(0x2000, forty.data(), forty.size());
    std::string out;
    TextWriter w;
    w.openMemory(&out);
    writeSrecords(object, w);
    w.close();
    EXPECT_EQ(out, "S1232000303132333435363738393A3B3C3D3E3F404142434445464748494A4B4C4D4E4FCC\r\n"
                   "S10B2020505152535455565718\r\nS9030000FC\r\n");
}

}  // namespace
}  // namespace orvex::test
