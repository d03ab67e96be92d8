// The object files orvex-run loads, what their start address becomes, and
// each kind of fault with its message; the formats told apart by name and
// content; the symbols file; and the devices: the ACIA's registers and its
// interrupt, FLEX's calls.
#include <string>

#include <gtest/gtest.h>

#include "run/acia6850.h"
#include "run/flex.h"
#include "run/loaders.h"

namespace orvex::run::test {
namespace {

// Runs one loader on a fresh Program under the file name "f", so the expected messages below start
// with "f:". A text that loads without a LoadError gives "", which matches none of those messages,
// so a fault that goes unnoticed fails its test. An exception of another type is not caught here
// and fails the test itself.
std::string loadError(void (*load)(std::string_view, const std::string&, Program&),
                      const std::string& text) {
    Program p;
    try {
        load(text, "f", p);
    } catch (const LoadError& e) {
        return e.what();
    }
    return "";
}

TEST(Loaders, SrecordsAndTheirFaults) {
    Program p;
    // The S1 count 07 covers two address bytes, four data bytes and the checksum.
    // 07+10+00+86+02+39+FE ends in D6, whose ones' complement is the 29 at the end. The S0 header
    // and the S5 count put nothing in the image, and a CR before the LF is accepted.
    loadSrecords("S00600004844521B\nS1071000860239FE29\r\nS5030001FB\nS9031000EC\n", "f", p);
    EXPECT_EQ(p.image.at(0x1000), 0x86);
    EXPECT_EQ(p.image.at(0x1003), 0xFE);
    EXPECT_FALSE(p.image.written(0x1004));
    EXPECT_EQ(p.start, 0x1000);
    Program none;
    loadSrecords("S1041000EB00\nS9030000FC\n", "f", none);
    EXPECT_FALSE(none.start) << "S9 0000 is no start";

    // Each row has one fault and is otherwise well formed, so only that fault can be reported.
    // S105FFFF0102F9 has a right checksum, but its second byte would land at $10000. A file
    // without data has no single line to blame, so that message carries no line number.
    struct Bad {
        const char* text;
        const char* message;
    } bad[] = {
        {"S1071000860239FE\n",         "f:1: truncated S-record"                      },
        {"S1071000860239FE29AA\n",     "f:1: S-record longer than its count"          },
        {"S1071000860239FE28\n",       "f:1: S-record checksum does not match"        },
        {"S10710008602G9FE29\n",       "f:1: malformed S-record"                      },
        {"hello\n",                    "f:1: not an S-record"                         },
        {"S9031000EC\n",               "f: no S1 data records"                        },
        {"S105FFFF0102F9\n",           "f:1: 2 bytes at $FFFF do not fit below $10000"},
        {"S1041000EB00\nS4030000FC\n", "f:2: unknown S-record type S4"                },
    };
    for (const Bad& b : bad) EXPECT_EQ(loadError(loadSrecords, b.text), b.message) << b.text;
}

TEST(Loaders, IntelHexAndItsFaults) {
    Program p;
    // Intel HEX ends a record with the two's complement of its sum: 04+10+00+00+86+02+3F+FE ends
    // in D9, hence 27.
    loadIntelHex(":0410000086023FFE27\n:0400000500001000E7\n:00000001FF\n", "f", p);
    EXPECT_EQ(p.image.at(0x1000), 0x86);
    EXPECT_EQ(p.start, 0x1000);
    EXPECT_EQ(loadError(loadIntelHex, ":0410000086023FFE27\n"),
              "f: no end-of-file record (truncated?)");
    EXPECT_EQ(loadError(loadIntelHex, ":0410000086023FFE28\n:00000001FF\n"),
              "f:1: Intel HEX checksum does not match");
    EXPECT_EQ(loadError(loadIntelHex, ":0410000086023F\n"), "f:1: truncated Intel HEX record");
    // Type 04 supplies the upper 16 address bits; 0001 would move the data after it to $10000. The
    // record itself is refused, before any data follows.
    EXPECT_EQ(loadError(loadIntelHex, ":020000040001F9\n:00000001FF\n"),
              "f:1: an extended address beyond 64 KiB");
    EXPECT_EQ(loadError(loadIntelHex, ":00000001FF\n:00000001FF\n"),
              "f:2: text after the end-of-file record");
}

// The start address of each record type that carries one, by format: the
// S-records' S9, S8 and S7, Intel HEX's 03 (CS:IP, the IP half) and 05,
// DECB's end block.
TEST(Loaders, StartAddressOfEachRecordType) {
    using Load = void (*)(std::string_view, const std::string&, Program&);
    // The length is given because the string holds NUL bytes and would otherwise end at once. Six
    // bytes are a block (00, length 0001, address 1000, data 12), five are the end block (FF,
    // 0000, start 1234).
    const std::string decb("\x00\x00\x01\x10\x00\x12\xFF\x00\x00\x12\x34", 11);
    struct Case {
        const char* what;
        Load load;
        std::string text;
        uint16_t start;
    } cases[] = {
        {"S9",      loadSrecords, "S104100012D9\nS9031234B6\n",                        0x1234},
        {"S8",      loadSrecords, "S104100012D9\nS804001234B5\n",                      0x1234},
        {"S7",      loadSrecords, "S104100012D9\nS70500001234B4\n",                    0x1234},
        {"ihex 03", loadIntelHex, ":0110000012DD\n:0400000300002000D9\n:00000001FF\n", 0x2000},
        {"ihex 05", loadIntelHex, ":0110000012DD\n:0400000500001234B1\n:00000001FF\n", 0x1234},
        {"DECB",    loadDecb,     decb,                                                0x1234},
    };
    for (const Case& c : cases) {
        Program p;
        c.load(c.text, "f", p);
        EXPECT_EQ(p.image.at(0x1000), 0x12) << c.what;
        // Stops the test when no start was found, since the next line dereferences it.
        ASSERT_TRUE(p.start) << c.what;
        EXPECT_EQ(*p.start, c.start) << c.what;
    }
    // The checksums here are right as well, so what is refused is the start $11234, which must not
    // be cut down to $1234.
    EXPECT_EQ(loadError(loadSrecords, "S104100012D9\nS70500011234B3\n"),
              "f:2: start address beyond $FFFF");
    EXPECT_EQ(loadError(loadIntelHex, ":0400000500011234B0\n:00000001FF\n"),
              "f:1: start address beyond $FFFF");
}

TEST(Loaders, DecbAndRawImages) {
    Program p;
    // Two data blocks of 7 and 6 bytes, then the 5-byte end block. The cuts below depend on these
    // sizes: 6 bytes end one short of the first block's data, and 13 end exactly after the second
    // block, where the next header is due.
    const std::string decb(
        "\x00\x00\x02\x10\x00\x86\x02\x00\x00\x01\x20\x00\x39\xFF\x00\x00\x10\x00", 18);
    loadDecb(decb, "f", p);
    EXPECT_EQ(p.image.at(0x1001), 0x02);
    EXPECT_EQ(p.image.at(0x2000), 0x39);
    EXPECT_EQ(p.start, 0x1000);
    EXPECT_EQ(loadError(loadDecb, decb.substr(0, 6)),
              "f: truncated DECB file: a block's data is cut off");
    EXPECT_EQ(loadError(loadDecb, decb.substr(0, 13)),
              "f: truncated DECB file: a block header is cut off");
    EXPECT_EQ(loadError(loadDecb, std::string("\x00\x00\x04\xFF\xFE\x01\x02\x03\x04", 9)),
              "f: 4 bytes at $FFFE do not fit below $10000");

    // A known extension can settle the format even with empty content, but .bin covers both DECB
    // and raw images, so there the bytes decide. Without an extension the content decides too, and
    // a label such as S1 must not pass for an S-record. A .txt name stays source whatever it
    // holds.
    EXPECT_EQ(guessFormat("prog.bin", decb), InputFormat::kDecb);
    EXPECT_EQ(guessFormat("prog.bin", std::string("\x86\x02", 2)), InputFormat::kBinary);
    EXPECT_EQ(guessFormat("prog.s19", ""), InputFormat::kSrec);
    EXPECT_EQ(guessFormat("prog.hex", ""), InputFormat::kIntelHex);
    EXPECT_EQ(guessFormat("prog.asm", ""), InputFormat::kSource);
    EXPECT_EQ(guessFormat("prog", "S1041000EB00\n"), InputFormat::kSrec);
    EXPECT_EQ(guessFormat("prog.txt", "S1041000EB00\n"), InputFormat::kSource);
    EXPECT_EQ(guessFormat("prog", "S1 EQU 4\n"), InputFormat::kSource);
    EXPECT_EQ(guessFormat("prog", ":00000001FF\n"), InputFormat::kIntelHex);

    Program raw;
    // Two bytes from $FFFE fill memory exactly to its last address, the largest case that still
    // fits. A raw image carries no start address.
    loadBinary(std::string("\x01\x02", 2), 0xFFFE, "f", raw);
    EXPECT_EQ(raw.image.at(0xFFFF), 0x02);
    EXPECT_FALSE(raw.start);
}

TEST(Loaders, SymbolsFile) {
    Names names;
    loadSymbols("* symbols written by orvex-asm\nDONE     EQU  $101A\nputs EQU $101C\n", "s",
                names);
    // Lookup ignores case, while nameOf gives the name back as the file spelled it.
    EXPECT_EQ(names.find("done"), 0x101A);
    EXPECT_EQ(names.find("PUTS"), 0x101C);
    EXPECT_EQ(names.nameOf(0x101C), "puts");
    // Near a name: NAME+n within the reach, the nearest name below.
    EXPECT_EQ(names.nameNear(0x101C, 15), "puts");
    // DONE at $101A is also within reach of $101D, but puts is nearer. The reach is inclusive:
    // $102B is 15 past puts and still named, $102C is 16 past and gets "".
    EXPECT_EQ(names.nameNear(0x101D, 15), "puts+1");
    EXPECT_EQ(names.nameNear(0x102B, 15), "puts+15");
    EXPECT_EQ(names.nameNear(0x102C, 15), "");
    Names bad;
    try {
        loadSymbols("X EQU 12\n", "s", bad);
        // Reached only when the bad line was accepted; without it the test would pass silently.
        ADD_FAILURE();
    } catch (const LoadError& e) {
        EXPECT_STREQ(e.what(), "s:1: not a NAME EQU $VVVV line");
    }
}

TEST(Devices, AciaRegistersAndInterrupt) {
    Bus bus;
    StringConsole console("xy");
    Acia6850 acia(bus, console);
    ASSERT_TRUE(bus.mapDevice(0xE000, 2, &acia));
    bus.write(0xE000, 0x03);  // master reset
    // $E000 is status when read and control when written; $E001 is data both ways. RDRF is already
    // set because the console has "xy" waiting.
    EXPECT_EQ(bus.read(0xE000), Acia6850::kTdre | Acia6850::kRdrf);
    EXPECT_EQ(bus.read(0xE001), 'x');
    bus.write(0xE001, 'A');
    EXPECT_EQ(console.output, "A");
    EXPECT_EQ(bus.lines, 0) << "no interrupt while the control register asks none";
    // Bit 7 of the control byte enables the receive interrupt. With y waiting the line goes up,
    // and reading y takes it down again.
    bus.write(0xE000, 0x95);  // receive interrupts on
    EXPECT_EQ(bus.read(0xE000), Acia6850::kTdre | Acia6850::kRdrf | Acia6850::kIrq);
    EXPECT_EQ(bus.lines, kIrqLine);
    EXPECT_EQ(bus.read(0xE001), 'y');
    EXPECT_EQ(bus.lines, 0);
    EXPECT_EQ(bus.read(0xE000), Acia6850::kTdre) << "the input has ended";
    // The input is used up and transmit interrupts are off, so nothing is left that could raise
    // the line. Setting bits 6-5 to 01 below changes that.
    EXPECT_FALSE(acia.canInterrupt());
    bus.write(0xE000, 0x35);  // transmit interrupts: the transmitter is always empty
    EXPECT_EQ(bus.lines, kIrqLine);
    EXPECT_TRUE(acia.canInterrupt());
}

// A master reset empties the receiver: a character already received is
// dropped (RDRF and the IRQ it raised go), and the next read takes the
// character after it.
TEST(Devices, AciaMasterResetEmptiesTheReceiver) {
    // The controls 15 and 95 differ only in the receive interrupt bit, so the reset is tried with
    // and without a raised IRQ. With input "x" nothing is left after the reset and data reads 0;
    // with "xy" the y moves up.
    struct Case {
        const char* input;
        uint8_t control;  // before the reset
        uint8_t status;   // the first status after it
        int data;         // the next data read after it
    } cases[] = {
        {"x",  0x15, Acia6850::kTdre,                   0  },
        {"x",  0x95, Acia6850::kTdre,                   0  },
        {"xy", 0x15, Acia6850::kTdre | Acia6850::kRdrf, 'y'},
        {"xy", 0x95, Acia6850::kTdre | Acia6850::kRdrf, 'y'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.input) + " control " + std::to_string(c.control));
        Bus bus;
        StringConsole console(c.input);
        Acia6850 acia(bus, console);
        ASSERT_TRUE(bus.mapDevice(0xE000, 2, &acia));
        bus.write(0xE000, c.control);
        // The reset proves nothing unless x is in the receiver first, so the case ends here if it
        // is not.
        ASSERT_TRUE(bus.read(0xE000) & Acia6850::kRdrf) << "x received";
        bus.write(0xE000, 0x03);
        EXPECT_EQ(bus.lines, 0) << "no interrupt after a master reset";
        EXPECT_EQ(bus.read(0xE000), c.status);
        EXPECT_EQ(bus.read(0xE001), c.data);
    }
}

// After the input ended, a program that keeps reading an empty ACIA waits
// for what cannot come: the ACIA ends the run; a character written out
// between the reads shows that the program still works.
TEST(Devices, AciaGivesUpOnAProgramWaitingForEndedInput) {
    Bus bus;
    StringConsole console("");
    Acia6850 acia(bus, console);
    ASSERT_TRUE(bus.mapDevice(0xE000, 2, &acia));
    // One read short of kPatience, twice. The write between them must start the count again, or
    // the second loop would already stop the run. The data read that follows is the last one
    // needed, so reads of either register count.
    for (uint32_t i = 1; i < Acia6850::kPatience; ++i) bus.read(0xE000);
    bus.write(0xE001, '.');
    for (uint32_t i = 1; i < Acia6850::kPatience; ++i) bus.read(0xE000);
    EXPECT_FALSE(bus.lines & kStopLine) << "output between the reads";
    EXPECT_FALSE(acia.gaveUp());
    bus.read(0xE001);
    EXPECT_TRUE(bus.lines & kStopLine);
    EXPECT_TRUE(acia.gaveUp());
}

TEST(Devices, FlexCallsReturnToTheirCaller) {
    Bus bus;
    Cpu6809 cpu(bus);
    StringConsole console("q\nline two\n");
    Flex flex(console);
    cpu.r.s = 0x0FFE;
    bus.poke(0x0FFE, 0x12);
    bus.poke(0x0FFF, 0x34);
    // Enters a routine as a JSR would have left it: PC at the named entry, S at the return address
    // $1234. S is set anew each time because a returning call pulls those two bytes. The name must
    // be in kFlexEntries, or PC stays where the previous call left it.
    auto call = [&](const char* name) {
        for (const FlexEntry& e : kFlexEntries)
            if (std::string(e.name) == name) cpu.r.pc = e.address;
        cpu.r.s = 0x0FFE;
        return flex.call(cpu, bus);
    };
    EXPECT_EQ(call("GETCHR"), Flex::Outcome::kReturned);
    EXPECT_EQ(cpu.r.a, 'q');
    EXPECT_EQ(cpu.r.pc, 0x1234);
    EXPECT_EQ(cpu.r.s, 0x1000);
    EXPECT_EQ(call("INCH"), Flex::Outcome::kReturned);
    EXPECT_EQ(cpu.r.a, '\r') << "LF reads as FLEX's CR";
    // The three input calls share one console: q and its LF are gone, so INBUFF gets "line two",
    // eight characters at $C080-$C087 with the CR after them. The word at $CC14 points to the
    // start of that buffer.
    EXPECT_EQ(call("INBUFF"), Flex::Outcome::kReturned);
    EXPECT_EQ(bus.peek(0xC080), 'l');
    EXPECT_EQ(bus.peek(0xC088), '\r');
    EXPECT_EQ(bus.peek(0xCC14) << 8 | bus.peek(0xCC15), 0xC080);
    cpu.r.x = 0x2000;
    bus.poke(0x2000, 0x00);
    bus.poke(0x2001, 0x07);
    cpu.r.b = 1;
    call("OUTDEC");
    cpu.r.b = 0;
    call("OUTDEC");
    call("OUTHEX");
    call("OUTADR");
    // OUTDEC prints the word at X, 7, padded to five columns with B=1 and bare with B=0. OUTHEX
    // adds the byte 00 and OUTADR the word 0007, so X must still be $2000 by then. The exact match
    // also shows that the input calls echoed nothing.
    EXPECT_EQ(console.output, "    77000007");
    EXPECT_EQ(call("GETCHR"), Flex::Outcome::kInputEnded);
    EXPECT_EQ(call("WARMS"), Flex::Outcome::kWarmStart);
    EXPECT_EQ(call("GETFIL"), Flex::Outcome::kMissing);
}

}  // namespace
}  // namespace orvex::run::test
