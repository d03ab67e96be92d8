// The object model's files: relocatable objects and archives, written and
// read back, and every malformed file refused with its name.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "object/archive.h"
#include "object/lwobj.h"

namespace orvex::test {
namespace {

using std::string;

// A section "code" that calls an imported routine and exports its start:
//     start  JSR  puts      BD 00 00  (a 16-bit field at offset 1)
//            LDA  #msg&$FF  86 00     (an 8-bit field at 4: a local name, masked)
//            RTS            39
Object smallObject() {
    Section code;
    code.name = "code";
    code.bytes = {0xBD, 0x00, 0x00, 0x86, 0x00, 0x39};
    code.size = 6;
    code.locals = {
        {"msg", 0x0005}
    };
    code.exports = {
        {"start", 0x0000}
    };
    code.relocations.push_back({1, false, false, {{Term::Kind::kImport, 0, "puts"}}});
    code.relocations.push_back({
        4,
        true,
        false,
        {{Term::Kind::kLocal, 0, "msg"},
          {Term::Kind::kInteger, 0x00FF, ""},
          {Term::Kind::kOperator, uint8_t(RelocOp::kAnd), ""}}
    });
    Section bss;
    bss.name = "bss";
    bss.flags = Section::kBss;
    bss.size = 0x0100;
    bss.exports = {
        {"buffer", 0x0000}
    };
    Object o;
    o.sections = {code, bss};
    return o;
}

// The same object as its bytes, written out field by field.
string smallObjectBytes() {
    using namespace std::string_literals;
    return "LWOBJ16\0"s  // magic
           "code\0"s
           "\0"s  // name, no flags
           "msg\0\x00\x05"s
           "\0"s  // locals
           "start\0\x00\x00"s
           "\0"s  // exports
           "\x02puts\0"s
           "\0"s
           "\x00\x01"s  // import puts at 1
           "\xFF\x01\x03msg\0\x01\x00\xFF\x04\x07"s
           "\0"s
           "\x00\x04"s                          // 8 bits: msg $FF and
           "\0"s                                // end of relocations
           "\x00\x06\xBD\x00\x00\x86\x00\x39"s  // size and code
           "bss\0"s
           "\x01\0"s
           "\0"s
           "buffer\0\x00\x00"s
           "\0"s
           "\0"s
           "\x01\x00"s  // bss: size only
           "\0"s;       // end of sections
}

TEST(ObjectFile, WritesEachFieldAsTheFormatLaysItOut) {
    EXPECT_EQ(writeObjectFile(smallObject()), smallObjectBytes());
}

TEST(ObjectFile, ReadsBackWhatItWrites) {
    const Object read = readObjectFile(smallObjectBytes(), "small.o");
    EXPECT_EQ(read.sections, smallObject().sections);
    // A constant section keeps its names and carries no code.
    Section names;
    names.name = "names";
    names.flags = Section::kConstant;
    names.exports = {
        {"SIZE", 0x1234}
    };
    Object o;
    o.sections = {names};
    const Object back = readObjectFile(writeObjectFile(o), "c.o");
    ASSERT_EQ(back.sections.size(), 1u);
    EXPECT_EQ(back.sections[0].flags, Section::kConstant);
    EXPECT_EQ(back.sections[0].exports, names.exports);
    EXPECT_TRUE(back.sections[0].bytes.empty());
}

// Every cut of a well-formed object is an error naming the file, even one
// between two sections (the NUL that ends the file is missing); so is every
// field the format does not know.
TEST(ObjectFile, RefusesTruncatedAndCorruptFiles) {
    const string whole = smallObjectBytes();
    for (std::size_t n = 0; n < whole.size(); ++n) {
        try {
            readObjectFile(whole.substr(0, n), "cut.o");
            ADD_FAILURE() << "a cut after " << n << " bytes was read";
        } catch (const ObjectError& e) {
            EXPECT_EQ(string(e.what()).rfind("cut.o", 0), 0u) << e.what();
        }
    }
    struct Case {
        std::size_t at;  // the byte replaced
        char with;
        const char* message;
    } cases[] = {
        {13, '\x04', "bad.o (section code): unknown section flag 04"                  },
        {30, '\x07', "bad.o (section code): unknown relocation term 07"               },
        {50, '\x0E', "bad.o (section code): unknown relocation operator 0E"           },
        {50, '\x00', "bad.o (section code): unknown relocation operator 00"           },
        {40, '\x04', "bad.o (section code): unknown relocation flag 04"               },
        {0,  'X',    "bad.o: not an object file"                                      },
 // The second relocation's first term gone: its flags alone, no terms.
        {41, '\0',   "bad.o (section code): a relocation without terms at offset 6D73"},
    };
    for (const Case& c : cases) {
        string bad = whole;
        ASSERT_LT(c.at, bad.size());
        bad[c.at] = c.with;
        try {
            readObjectFile(bad, "bad.o");
            ADD_FAILURE() << c.message;
        } catch (const ObjectError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

TEST(Archive, MembersInOrderAndBack) {
    const std::vector<ArchiveMember> members = {
        {"a.o", string("LWOBJ16\0\0", 9)  },
        {"b.o", string(300,           'x')}
    };
    const string bytes = writeArchive(members);
    EXPECT_EQ(bytes.substr(0, 6), "LWAR1V");
    EXPECT_EQ(bytes.substr(6, 4), string("a.o\0", 4));
    EXPECT_EQ(bytes.substr(10, 4), string("\0\0\0\x09", 4));
    EXPECT_EQ(bytes.back(), '\0');
    const std::vector<ArchiveMember> back = readArchive(bytes, "lib.a");
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].name, "a.o");
    EXPECT_EQ(back[0].bytes, members[0].bytes);
    EXPECT_EQ(back[1].bytes, members[1].bytes);
    // An archive that stops after its last member reads the same.
    EXPECT_EQ(readArchive(bytes.substr(0, bytes.size() - 1), "lib.a").size(), 2u);
    // Every cut inside a member is refused.
    for (std::size_t n = 6; n + 1 < bytes.size(); ++n) {
        const bool boundary = n == 6 || n == 10 + 4 + 9;  // before a member's name
        if (boundary) continue;
        EXPECT_THROW(readArchive(bytes.substr(0, n), "lib.a"), ObjectError) << n;
    }
    EXPECT_THROW(readArchive("LWOBJ16", "x.a"), ObjectError);
}

}  // namespace
}  // namespace orvex::test
