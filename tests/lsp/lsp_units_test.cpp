// The language server's own readers: the project file, file URIs, and the
// addressing mode told from an instruction's bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/tables.h"
#include "lsp/modes.h"
#include "lsp/project.h"
#include "lsp/textedit.h"
#include "lsp/uri.h"

namespace orvex::lsp {
namespace {

// One text covers the ways of writing a project file: a # line that is skipped, options spread
// over several lines, values attached to their option or set apart from it, and a quoted name. It
// also holds options about output, such as -o and --fill, which must pass without being reported
// as problems.
TEST(ProjectFile, OptionsAsOnTheCommandLine) {
    Project p = parseProject(
        "# the ROM build\n"
        "--precedence -I inc -I/opt/6809/include\n"
        "-D DEBUG -DLEVEL=$1F -D NEG=-2 -D BITS=%101\n"
        "--join syms.asm \"my main.asm\" ../lib/io.asm\n"
        "-o rom.bin -f bin --fill=$00 -w --symbols syms.out --diagnostics-format json\n"
        "--case --6309 --keep-zero-offset\n",
        "/home/u/rom");
    // The text has no -x, yet the dialect must come out extended, so the other options have to
    // bring that about.
    EXPECT_TRUE(p.dialect.extended());
    EXPECT_TRUE(p.dialect.precedence);
    EXPECT_TRUE(p.dialect.caseSensitive);
    EXPECT_TRUE(p.dialect.cpu6309);
    EXPECT_TRUE(p.dialect.keepZeroOffset);
    // A relative folder is resolved against the second argument of parseProject, so inc becomes
    // /home/u/rom/inc, while an absolute one stays as written.
    EXPECT_EQ(p.includeDirs, (std::vector<std::string>{"/home/u/rom/inc", "/opt/6809/include"}));
    // Must stop the test on failure, because the loop below indexes four entries.
    ASSERT_EQ(p.defines.size(), 4u);
    // A name without a value counts as 1. Values are kept in 16 bits, so -2 becomes 65536 - 2 =
    // 0xFFFE. The $ prefix reads hexadecimal and % binary, so %101 gives 5.
    const std::pair<const char*, uint16_t> defines[] = {
        {"DEBUG", 1     },
        {"LEVEL", 0x1F  },
        {"NEG",   0xFFFE},
        {"BITS",  5     }
    };
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(p.defines[i].name, defines[i].first);
        EXPECT_EQ(p.defines[i].value, defines[i].second) << defines[i].first;
    }
    EXPECT_TRUE(p.join);
    // The quotes keep the blank inside one name, and ../lib/io.asm is folded to
    // /home/u/lib/io.asm. The list ends at the next option, so rom.bin after -o is not taken as a
    // source.
    EXPECT_EQ(p.sources,
              (std::vector<std::string>{"/home/u/rom/syms.asm", "/home/u/rom/my main.asm",
                                        "/home/u/lib/io.asm"}));
    EXPECT_TRUE(p.joins("/home/u/lib/io.asm"));
    EXPECT_FALSE(p.joins("/home/u/rom/other.asm"));
    // The message is evaluated only when the check fails, that is when the list has an entry, so
    // front() is never called on an empty list.
    EXPECT_TRUE(p.problems.empty()) << p.problems.front();
}

// Each text puts a good -x before the bad option, so the check on extended() shows that a bad
// option does not discard what was read before it.
TEST(ProjectFile, WhatCannotBeUsedIsSaidAndTheRestKept) {
    struct Case {
        const char* text;
        const char* problem;  // a word the problem names
    };
    // 9LIVES starts with a digit, 70000 is above the 16-bit limit of 65535, G is no hexadecimal
    // digit, -I has nothing after it, and --case is given a value though it is a plain switch.
    const Case cases[] = {
        {"-x --bogus",                   "--bogus"                  },
        {"-x -D 9LIVES",                 "9LIVES"                   },
        {"-x -D BIG=70000",              "BIG"                      },
        {"-x -D X=$1G",                  "X=$1G"                    },
        {"-x -I",                        "-I"                       },
        {"-x --pragma=autobranchlength", "--pragma=autobranchlength"},
        {"-x --case=yes",                "--case=yes"               },
    };
    for (const Case& c : cases) {
        Project p = parseProject(c.text, "/p");
        EXPECT_TRUE(p.dialect.extended()) << c.text;
        // A rejected -D must leave no entry behind, not even one with a default value.
        EXPECT_TRUE(p.defines.empty()) << c.text;
        // Exactly one problem per bad option, so a single mistake does not set off further
        // reports. Stopping here also protects the index below.
        ASSERT_EQ(p.problems.size(), 1u) << c.text;
        EXPECT_NE(p.problems[0].find(c.problem), std::string::npos) << p.problems[0];
    }
    // Without any options: the default dialect, nothing joined.
    Project none = parseProject("", "/p");
    EXPECT_FALSE(none.dialect.extended());
    EXPECT_FALSE(none.dialect.caseSensitive || none.dialect.cpu6309);
    EXPECT_FALSE(none.joins("/p/a.asm"));
}

TEST(Uri, FileUrisAndPaths) {
    // An empty path means the URI names no local file: another scheme, a host other than
    // localhost, or an encoded NUL byte. Dot segments are folded, so a/../b/./c.asm becomes
    // b/c.asm, and %3A is decoded while the slash before the drive letter stays.
    const std::pair<const char*, const char*> cases[] = {
        {"file:///home/u/prog.asm",       "/home/u/prog.asm"   },
        {"file:///home/u/my%20prog.asm",  "/home/u/my prog.asm"},
        {"file:///home/u/a/../b/./c.asm", "/home/u/b/c.asm"    },
        {"file://localhost/x.asm",        "/x.asm"             },
        {"file:///C%3A/x.asm",            "/C:/x.asm"          },
        {"untitled:Untitled-1",           ""                   },
        {"file://server/share/x.asm",     ""                   },
        {"file:///nul%00byte.asm",        ""                   },
        {"http://example/x.asm",          ""                   },
    };
    for (const auto& [uri, path] : cases) EXPECT_EQ(uriToPath(uri), path) << uri;
    // Back and forth: every byte survives.
    for (const char* path : {"/a b/c#d.asm", "/x/%41.asm", "/\xc3\xa9t\xc3\xa9.asm", "/q?.asm"})
        EXPECT_EQ(uriToPath(pathToUri(path)), path) << path;
    // A round trip cannot show the written form, so one is fixed here: the blank is escaped and
    // the slashes are not.
    EXPECT_EQ(pathToUri("/a b.asm"), "file:///a%20b.asm");
}

// LF, CR LF and a lone CR each end a line, so the lines start at bytes 0, 3, 7, 11 and 18. The
// last one is the empty line after the final LF.
TEST(TextEdit, PositionsInUtf16UnitsAndAnyLineEnd) {
    // "é" is two bytes and one unit, "𝄞" four bytes and two units.
    const std::string text = "ab\ncd\r\n\xc3\xa9x\rZ\xf0\x9d\x84\x9ey\n";
    struct Case {
        // Both count from 0, and the character counts UTF-16 units, not bytes.
        uint32_t line, character;
        std::size_t offset;
    };
    // At 3:3 the line starts at byte 11, Z takes one unit and one byte, and the clef two units and
    // four bytes, which gives 11 + 1 + 4 = 16. A line past the last one gives the end of the text,
    // 18.
    const Case cases[] = {
        {0, 0, 0 },
        {0, 2, 2 },
        {0, 9, 2 }, // past the line's end: its end
        {1, 1, 4 },
        {1, 2, 5 },
        {2, 0, 7 }, // after CR LF
        {2, 1, 9 },
        {2, 2, 10},
        {3, 0, 11}, // after a lone CR
        {3, 1, 12},
        {3, 3, 16},
        {3, 4, 17},
        {4, 0, 18},
        {9, 0, 18},
    };
    for (const Case& c : cases)
        EXPECT_EQ(offsetOf(text, c.line, c.character), c.offset) << c.line << ":" << c.character;
}

TEST(TextEdit, EditsReplaceTheirRange) {
    struct Case {
        const char* before;
        // The range runs from the first position up to, but not including, the second: 0:0 to 0:1
        // replaces just the A.
        uint32_t l1, c1, l2, c2;
        const char* with;
        const char* after;
    };
    // In the joining case the range covers bytes 1 to 3, LF b LF, which leaves ac. When the end
    // lies before the start nothing is deleted and the new text goes in at the start, so ab
    // becomes abX.
    const Case cases[] = {
        {"A LDA #1\n", 0, 0, 0, 1, "START",  "START LDA #1\n"},
        {"a\nb\nc\n",  0, 1, 2, 0, "",       "ac\n"          }, // joins lines
        {"a\nb\n",     2, 0, 2, 0, " NOP\n", "a\nb\n NOP\n"  }, // at the end
        {"ab",         0, 2, 0, 0, "X",      "abX"           }, // end before start
        {"",           0, 0, 0, 0, "text",   "text"          },
    };
    for (const Case& c : cases) {
        // applyEdit changes the string in place, so each case works on its own copy.
        std::string text = c.before;
        applyEdit(text, c.l1, c.c1, c.l2, c.c2, c.with);
        EXPECT_EQ(text, c.after) << c.before;
    }
}

TEST(AddressingMode, ToldFromTheBytes) {
    struct Case {
        int cls;
        std::vector<uint8_t> bytes;  // from the 6809 opcode map
        const char* mode;
    };
    // The class alone does not settle the mode: LDA stays kData8 while its opcode moves from 0x86
    // to 0x96, 0xA6 and 0xB6. A 0x10 or 0x11 prefix shifts the opcode to the second byte. For
    // indexed modes the postbyte decides: 0x1F has its top bit clear, so its low five bits are the
    // offset, -1, while 0x93 is 0x83 with the indirect bit 0x10 added. kPseudo gives an empty mode
    // even though 0x12 is also an opcode.
    const Case cases[] = {
        {kData8,      {0x86, 0x12},             "immediate"                                        }, // LDA #$12
        {kData8,      {0x96, 0x40},             "direct"                                           }, // LDA $40
        {kData8,      {0xB6, 0x12, 0x34},       "extended"                                         }, // LDA $1234
        {kData8,      {0xA6, 0x1F},             "indexed, 5-bit offset"                            }, // LDA -1,X
        {kData8,      {0xA6, 0xE4},             "indexed, no offset"                               }, // LDA ,S
        {kData8,      {0xA6, 0xC8, 0x10},       "indexed, 8-bit offset"                            }, // LDA 16,U
        {kData8,      {0xA6, 0x85},             "indexed, B offset"                                }, // LDA B,X
        {kData8,      {0xA6, 0x86},             "indexed, A offset"                                }, // LDA A,X
        {kData8,      {0xA6, 0x81},             "indexed, auto-increment by 2"                     }, // LDA ,X++
        {kData8,      {0xA6, 0x82},             "indexed, auto-decrement by 1"                     }, // LDA ,-X
        {kData8,      {0xA6, 0x93},             "indexed, auto-decrement by 2, indirect"           }, // LDA [,--X]
        {kData8,      {0xA6, 0x8C, 0x05},       "program counter relative, 8-bit offset"           },
        {kData8,      {0xA6, 0x9D, 0x01, 0x00}, "program counter relative, 16-bit offset, indirect"},
        {kData16,     {0x10, 0xAE, 0xA4},       "indexed, no offset"                               }, // LDY ,Y
        {kData16,     {0x11, 0x83, 0x00, 0x01}, "immediate"                                        }, // CMPU #1
        {kStore,      {0x10, 0xDF, 0x20},       "direct"                                           }, // STS $20
        {kModify,     {0x0F, 0x10},             "direct"                                           }, // CLR $10
        {kModify,     {0x6F, 0x84},             "indexed, no offset"                               }, // CLR ,X
        {kModify,     {0x7E, 0x12, 0x34},       "extended"                                         }, // JMP $1234
        {kModify,     {0x6E, 0x9F, 0xFF, 0xFE}, "extended indirect"                                }, // JMP [$FFFE]
        {kLea,        {0x32, 0x7F},             "indexed, 5-bit offset"                            }, // LEAS -1,S
        {kStore,      {0xBD, 0x80, 0x00},       "extended"                                         }, // JSR $8000
        {kInherent,   {0x3D},                   "inherent"                                         }, // MUL
        {kBranch,     {0x26, 0xFE},             "relative, 8-bit offset"                           }, // BNE *
        {kLongBranch, {0x10, 0x27, 0x00, 0x00}, "relative, 16-bit offset"                          },
        {kStack,      {0x34, 0xFF},             "register list"                                    },
        {kRegPair,    {0x1E, 0x89},             "register pair"                                    },
        {kCcImm,      {0x1C, 0xFE},             "immediate"                                        },
        {kPseudo,     {0x12},                   ""                                                 },
        {kUnknown,    {},                       ""                                                 },
    };
    // The kUnknown case passes a length of 0, and data() of an empty vector may be null, so no
    // byte may be read there.
    for (const Case& c : cases)
        EXPECT_EQ(addressingMode(c.cls, c.bytes.data(), int(c.bytes.size())), c.mode) << c.mode;
}

}  // namespace
}  // namespace orvex::lsp
