// The assembler's constant tables: instructions, registers, addressing
// postbytes, opcode adjustments and error messages.  Each is plain data in
// tables.cpp, one row a line.
#pragma once

#include <cstdint>

#include "engine/dialect.h"

namespace orvex {

// Operand classes of the instruction table.
enum OperandClass : int8_t {
    kUnknown = -1,
    kPseudo = 0,
    kInherent = 1,
    kData8 = 2,
    kData16 = 3,
    kModify = 4,
    kBranch = 5,
    kStore = 6,
    kLea = 7,
    kStack = 8,
    kRegPair = 9,
    kLongBranch = 10,
    kCcImm = 11,
    kMacroCall = 12,  // not in the table: a call of a macro the source defined
    // the 6309's
    kLdq = 13,          // LDQ: memory forms, and an immediate of 32 bits with its own opcode
    kTfm = 14,          // TFM r+,r+ and its three other forms
    kBitTransfer = 15,  // BAND A,1,2,addr: register, source bit, destination bit, direct address
    kMemImm = 16,       // OIM #v,addr: an immediate byte, then a memory operand
    kInstance = 17,     // not in the table: "v T", a variable of the record type T
};

// Pseudo-operation type codes, held as the first "opcode" byte of their rows.
// clang-format off
enum PseudoType : uint8_t {
    kOrg = 1, kFcc, kFdb, kFcb, kEqu, kRmb, kSet, kSetdp, kPag, kEnd, kTtl, kNam, kSpc, kOpt,
    // the extended syntax's
    kFcs, kFill, kZmb, kIgnored,
    kInclude, kIf, kIfeq, kIfgt, kIfge, kIflt, kIfle, kIfdef, kIfndef, kIfp1, kElse, kEndif, kMacro, kEndm,
    kFcn,
    // the 6309's
    kFqb,
    // OS-9 sources'
    kMod, kEmod, kOs9, kPragma, kStarPragma, kStruct, kEndstruct, kDts, kDtb,
};
// clang-format on

struct Opcode {
    const char* name;  // lower case
    uint8_t count;     // number of opcode bytes, 1 or 2
    uint8_t byte1;
    uint8_t byte2;
    OperandClass cls;
};

constexpr int kOpcodeRows = 155;

// clang-format off
// One row per mnemonic, grouped by operand class.  Rows of data8, data16 and
// store hold the direct-page opcode minus $10 (the immediate opcode, which a
// store does not have); rows of modify hold the direct-page opcode itself.
// A pseudo-operation's single byte is its type code.
inline constexpr Opcode opctable[kOpcodeRows] = {
//   name     n  byte1 byte2 class
    {"org",   1, 0x01, 0x00, kPseudo     },
    {"fcc",   1, 0x02, 0x00, kPseudo     },
    {"fdb",   1, 0x03, 0x00, kPseudo     },
    {"fcb",   1, 0x04, 0x00, kPseudo     },
    {"equ",   1, 0x05, 0x00, kPseudo     },
    {"rmb",   1, 0x06, 0x00, kPseudo     },
    {"set",   1, 0x07, 0x00, kPseudo     },
    {"setdp", 1, 0x08, 0x00, kPseudo     },
    {"pag",   1, 0x09, 0x00, kPseudo     },
    {"end",   1, 0x0A, 0x00, kPseudo     },
    {"ttl",   1, 0x0B, 0x00, kPseudo     },
    {"nam",   1, 0x0C, 0x00, kPseudo     },
    {"spc",   1, 0x0D, 0x00, kPseudo     },
    {"opt",   1, 0x0E, 0x00, kPseudo     },
    {"abx",   1, 0x3A, 0x00, kInherent   },
    {"asla",  1, 0x48, 0x00, kInherent   },
    {"aslb",  1, 0x58, 0x00, kInherent   },
    {"asra",  1, 0x47, 0x00, kInherent   },
    {"asrb",  1, 0x57, 0x00, kInherent   },
    {"clra",  1, 0x4F, 0x00, kInherent   },
    {"clrb",  1, 0x5F, 0x00, kInherent   },
    {"coma",  1, 0x43, 0x00, kInherent   },
    {"comb",  1, 0x53, 0x00, kInherent   },
    {"daa",   1, 0x19, 0x00, kInherent   },
    {"deca",  1, 0x4A, 0x00, kInherent   },
    {"decb",  1, 0x5A, 0x00, kInherent   },
    {"inca",  1, 0x4C, 0x00, kInherent   },
    {"incb",  1, 0x5C, 0x00, kInherent   },
    {"lsla",  1, 0x48, 0x00, kInherent   },
    {"lslb",  1, 0x58, 0x00, kInherent   },
    {"lsra",  1, 0x44, 0x00, kInherent   },
    {"lsrb",  1, 0x54, 0x00, kInherent   },
    {"mul",   1, 0x3D, 0x00, kInherent   },
    {"nega",  1, 0x40, 0x00, kInherent   },
    {"negb",  1, 0x50, 0x00, kInherent   },
    {"nop",   1, 0x12, 0x00, kInherent   },
    {"rola",  1, 0x49, 0x00, kInherent   },
    {"rolb",  1, 0x59, 0x00, kInherent   },
    {"rora",  1, 0x46, 0x00, kInherent   },
    {"rorb",  1, 0x56, 0x00, kInherent   },
    {"rti",   1, 0x3B, 0x00, kInherent   },
    {"rts",   1, 0x39, 0x00, kInherent   },
    {"sex",   1, 0x1D, 0x00, kInherent   },
    {"swi",   1, 0x3F, 0x00, kInherent   },
    {"swi2",  2, 0x10, 0x3F, kInherent   },
    {"swi3",  2, 0x11, 0x3F, kInherent   },
    {"sync",  1, 0x13, 0x00, kInherent   },
    {"tsta",  1, 0x4D, 0x00, kInherent   },
    {"tstb",  1, 0x5D, 0x00, kInherent   },
    {"psha",  2, 0x34, 0x02, kInherent   },
    {"pula",  2, 0x35, 0x02, kInherent   },
    {"adca",  1, 0x89, 0x00, kData8      },
    {"adcb",  1, 0xC9, 0x00, kData8      },
    {"adda",  1, 0x8B, 0x00, kData8      },
    {"addb",  1, 0xCB, 0x00, kData8      },
    {"anda",  1, 0x84, 0x00, kData8      },
    {"andb",  1, 0xC4, 0x00, kData8      },
    {"bita",  1, 0x85, 0x00, kData8      },
    {"bitb",  1, 0xC5, 0x00, kData8      },
    {"cmpa",  1, 0x81, 0x00, kData8      },
    {"cmpb",  1, 0xC1, 0x00, kData8      },
    {"eora",  1, 0x88, 0x00, kData8      },
    {"eorb",  1, 0xC8, 0x00, kData8      },
    {"lda",   1, 0x86, 0x00, kData8      },
    {"ldb",   1, 0xC6, 0x00, kData8      },
    {"ora",   1, 0x8A, 0x00, kData8      },
    {"orb",   1, 0xCA, 0x00, kData8      },
    {"sbca",  1, 0x82, 0x00, kData8      },
    {"sbcb",  1, 0xC2, 0x00, kData8      },
    {"suba",  1, 0x80, 0x00, kData8      },
    {"subb",  1, 0xC0, 0x00, kData8      },
    {"addd",  1, 0xC3, 0x00, kData16     },
    {"cmpd",  2, 0x10, 0x83, kData16     },
    {"cmps",  2, 0x11, 0x8C, kData16     },
    {"cmpu",  2, 0x11, 0x83, kData16     },
    {"cmpx",  1, 0x8C, 0x00, kData16     },
    {"cmpy",  2, 0x10, 0x8C, kData16     },
    {"ldd",   1, 0xCC, 0x00, kData16     },
    {"lds",   2, 0x10, 0xCE, kData16     },
    {"ldu",   1, 0xCE, 0x00, kData16     },
    {"ldx",   1, 0x8E, 0x00, kData16     },
    {"ldy",   2, 0x10, 0x8E, kData16     },
    {"subd",  1, 0x83, 0x00, kData16     },
    {"asl",   1, 0x08, 0x00, kModify     },
    {"asr",   1, 0x07, 0x00, kModify     },
    {"clr",   1, 0x0F, 0x00, kModify     },
    {"com",   1, 0x03, 0x00, kModify     },
    {"dec",   1, 0x0A, 0x00, kModify     },
    {"inc",   1, 0x0C, 0x00, kModify     },
    {"lsl",   1, 0x08, 0x00, kModify     },
    {"lsr",   1, 0x04, 0x00, kModify     },
    {"neg",   1, 0x00, 0x00, kModify     },
    {"rol",   1, 0x09, 0x00, kModify     },
    {"ror",   1, 0x06, 0x00, kModify     },
    {"tst",   1, 0x0D, 0x00, kModify     },
    {"jmp",   1, 0x0E, 0x00, kModify     },
    {"bcc",   1, 0x24, 0x00, kBranch     },
    {"bcs",   1, 0x25, 0x00, kBranch     },
    {"beq",   1, 0x27, 0x00, kBranch     },
    {"bge",   1, 0x2C, 0x00, kBranch     },
    {"bgt",   1, 0x2E, 0x00, kBranch     },
    {"bhi",   1, 0x22, 0x00, kBranch     },
    {"bhs",   1, 0x24, 0x00, kBranch     },
    {"ble",   1, 0x2F, 0x00, kBranch     },
    {"blo",   1, 0x25, 0x00, kBranch     },
    {"bls",   1, 0x23, 0x00, kBranch     },
    {"blt",   1, 0x2D, 0x00, kBranch     },
    {"bmi",   1, 0x2B, 0x00, kBranch     },
    {"bne",   1, 0x26, 0x00, kBranch     },
    {"bpl",   1, 0x2A, 0x00, kBranch     },
    {"bra",   1, 0x20, 0x00, kBranch     },
    {"brn",   1, 0x21, 0x00, kBranch     },
    {"bsr",   1, 0x8D, 0x00, kBranch     },
    {"bvc",   1, 0x28, 0x00, kBranch     },
    {"bvs",   1, 0x29, 0x00, kBranch     },
    {"sta",   1, 0x87, 0x00, kStore      },
    {"stb",   1, 0xC7, 0x00, kStore      },
    {"std",   1, 0xCD, 0x00, kStore      },
    {"sts",   2, 0x10, 0xCF, kStore      },
    {"stu",   1, 0xCF, 0x00, kStore      },
    {"stx",   1, 0x8F, 0x00, kStore      },
    {"sty",   2, 0x10, 0x8F, kStore      },
    {"jsr",   1, 0x8D, 0x00, kStore      },
    {"leas",  1, 0x32, 0x00, kLea        },
    {"leau",  1, 0x33, 0x00, kLea        },
    {"leax",  1, 0x30, 0x00, kLea        },
    {"leay",  1, 0x31, 0x00, kLea        },
    {"pshs",  1, 0x34, 0x00, kStack      },
    {"pshu",  1, 0x36, 0x00, kStack      },
    {"puls",  1, 0x35, 0x00, kStack      },
    {"pulu",  1, 0x37, 0x00, kStack      },
    {"tfr",   1, 0x1F, 0x00, kRegPair    },
    {"exg",   1, 0x1E, 0x00, kRegPair    },
    {"lbra",  1, 0x16, 0x00, kLongBranch },
    {"lbsr",  1, 0x17, 0x00, kLongBranch },
    {"lbcc",  2, 0x10, 0x24, kLongBranch },
    {"lbcs",  2, 0x10, 0x25, kLongBranch },
    {"lbeq",  2, 0x10, 0x27, kLongBranch },
    {"lbge",  2, 0x10, 0x2C, kLongBranch },
    {"lbgt",  2, 0x10, 0x2E, kLongBranch },
    {"lbhi",  2, 0x10, 0x22, kLongBranch },
    {"lbhs",  2, 0x10, 0x24, kLongBranch },
    {"lble",  2, 0x10, 0x2F, kLongBranch },
    {"lblo",  2, 0x10, 0x25, kLongBranch },
    {"lbls",  2, 0x10, 0x23, kLongBranch },
    {"lblt",  2, 0x10, 0x2D, kLongBranch },
    {"lbmi",  2, 0x10, 0x2B, kLongBranch },
    {"lbne",  2, 0x10, 0x26, kLongBranch },
    {"lbpl",  2, 0x10, 0x2A, kLongBranch },
    {"lbrn",  2, 0x10, 0x21, kLongBranch },
    {"lbvc",  2, 0x10, 0x28, kLongBranch },
    {"lbvs",  2, 0x10, 0x29, kLongBranch },
    {"andcc", 1, 0x1C, 0x00, kCcImm      },
    {"cwai",  1, 0x3C, 0x00, kCcImm      },
    {"orcc",  1, 0x1A, 0x00, kCcImm      },};
// clang-format on

// Mnemonics of the extended syntax, each row with the feature that brings
// it: looked up when the default table has no row for the mnemonic.  A 6800
// mnemonic is here only when one 6809 instruction does the same.
struct ExtendedOpcode {
    Opcode op;
    bool Dialect::*feature;
};

constexpr int kExtendedRows = 66;

// clang-format off
inline constexpr ExtendedOpcode extopctable[kExtendedRows] = {
//    name        n  byte1     byte2 class         feature                    the 6809 form
    {{"fcs",     1, kFcs,     0x00, kPseudo   }, &Dialect::dataDirectives  },
    {{"fill",    1, kFill,    0x00, kPseudo   }, &Dialect::dataDirectives  },
    {{"zmb",     1, kZmb,     0x00, kPseudo   }, &Dialect::dataDirectives  },
    {{"bsz",     1, kZmb,     0x00, kPseudo   }, &Dialect::dataDirectives  },
    {{"rzb",     1, kZmb,     0x00, kPseudo   }, &Dialect::dataDirectives  },
    {{"db",      1, kFcb,     0x00, kPseudo   }, &Dialect::dataDirectives  },
    {{"dw",      1, kFdb,     0x00, kPseudo   }, &Dialect::dataDirectives  },
    {{"fcn",     1, kFcn,     0x00, kPseudo   }, &Dialect::moreData        },
    {{"ds",      1, kRmb,     0x00, kPseudo   }, &Dialect::moreData        },
    {{"direct",  1, kSetdp,   0x00, kPseudo   }, &Dialect::moreDirectives  },
    {{"page",    1, kIgnored, 0x00, kPseudo   }, &Dialect::moreDirectives  },
    {{"subttl",  1, kIgnored, 0x00, kPseudo   }, &Dialect::moreDirectives  },
    {{"pragma",  1, kPragma,  0x00, kPseudo   }, &Dialect::pragmas         },
    {{"*pragma", 1, kStarPragma, 0x00, kPseudo}, &Dialect::pragmas         },
    {{"pragma",  1, kPragma,  0x00, kPseudo   }, &Dialect::moreDirectives  },  // its words read, none acted on
    {{"name",    1, kIgnored, 0x00, kPseudo   }, &Dialect::moreDirectives  },
    {{"llen",    1, kIgnored, 0x00, kPseudo   }, &Dialect::moreDirectives  },
    {{"include", 1, kInclude, 0x00, kPseudo   }, &Dialect::includes        },
    {{"use",     1, kInclude, 0x00, kPseudo   }, &Dialect::includes        },
    {{"if",      1, kIf,      0x00, kPseudo   }, &Dialect::conditionals    },
    {{"ifne",    1, kIf,      0x00, kPseudo   }, &Dialect::conditionals    },
    {{"ifeq",    1, kIfeq,    0x00, kPseudo   }, &Dialect::conditionals    },
    {{"ifgt",    1, kIfgt,    0x00, kPseudo   }, &Dialect::conditionals    },
    {{"ifge",    1, kIfge,    0x00, kPseudo   }, &Dialect::conditionals    },
    {{"iflt",    1, kIflt,    0x00, kPseudo   }, &Dialect::conditionals    },
    {{"ifle",    1, kIfle,    0x00, kPseudo   }, &Dialect::conditionals    },
    {{"ifdef",   1, kIfdef,   0x00, kPseudo   }, &Dialect::conditionals    },
    {{"ifd",     1, kIfdef,   0x00, kPseudo   }, &Dialect::conditionals    },
    {{"ifndef",  1, kIfndef,  0x00, kPseudo   }, &Dialect::conditionals    },
    {{"ifnd",    1, kIfndef,  0x00, kPseudo   }, &Dialect::conditionals    },
    {{"ifp1",    1, kIfp1,    0x00, kPseudo   }, &Dialect::ifp1            },
    {{"else",    1, kElse,    0x00, kPseudo   }, &Dialect::conditionals    },
    {{"endif",   1, kEndif,   0x00, kPseudo   }, &Dialect::conditionals    },
    {{"endc",    1, kEndif,   0x00, kPseudo   }, &Dialect::conditionals    },
    {{"=",       1, kEqu,     0x00, kPseudo   }, &Dialect::equalsEqu       },
    {{"os9",     1, kOs9,     0x00, kPseudo   }, &Dialect::os9Calls        },
    {{"mod",     1, kMod,     0x00, kPseudo   }, &Dialect::modules         },
    {{"emod",    1, kEmod,    0x00, kPseudo   }, &Dialect::modules         },
    {{"struct",  1, kStruct,  0x00, kPseudo   }, &Dialect::structs         },
    {{"endstruct", 1, kEndstruct, 0x00, kPseudo}, &Dialect::structs        },
    {{"dts",     1, kDts,     0x00, kPseudo   }, &Dialect::dateStamps      },
    {{"dtb",     1, kDtb,     0x00, kPseudo   }, &Dialect::dateStamps      },
    {{"macro",   1, kMacro,   0x00, kPseudo   }, &Dialect::macros          },
    {{"endm",    1, kEndm,    0x00, kPseudo   }, &Dialect::macros          },
    {{"cpx",     1, 0x8C,     0x00, kData16   }, &Dialect::mnemonics6800   },  // CMPX
    {{"ldaa",    1, 0x86,     0x00, kData8    }, &Dialect::mnemonics6800   },  // LDA
    {{"ldab",    1, 0xC6,     0x00, kData8    }, &Dialect::mnemonics6800   },  // LDB
    {{"staa",    1, 0x87,     0x00, kStore    }, &Dialect::mnemonics6800   },  // STA
    {{"stab",    1, 0xC7,     0x00, kStore    }, &Dialect::mnemonics6800   },  // STB
    {{"oraa",    1, 0x8A,     0x00, kData8    }, &Dialect::mnemonics6800   },  // ORA
    {{"orab",    1, 0xCA,     0x00, kData8    }, &Dialect::mnemonics6800   },  // ORB
    {{"inx",     2, 0x30,     0x01, kInherent }, &Dialect::mnemonics6800   },  // LEAX 1,X
    {{"dex",     2, 0x30,     0x1F, kInherent }, &Dialect::mnemonics6800   },  // LEAX -1,X
    {{"ins",     2, 0x32,     0x61, kInherent }, &Dialect::mnemonics6800   },  // LEAS 1,S
    {{"des",     2, 0x32,     0x7F, kInherent }, &Dialect::mnemonics6800   },  // LEAS -1,S
    {{"clc",     2, 0x1C,     0xFE, kInherent }, &Dialect::mnemonics6800   },  // ANDCC #$FE
    {{"sec",     2, 0x1A,     0x01, kInherent }, &Dialect::mnemonics6800   },  // ORCC #$01
    {{"cli",     2, 0x1C,     0xEF, kInherent }, &Dialect::mnemonics6800   },  // ANDCC #$EF
    {{"sei",     2, 0x1A,     0x10, kInherent }, &Dialect::mnemonics6800   },  // ORCC #$10
    {{"clv",     2, 0x1C,     0xFD, kInherent }, &Dialect::mnemonics6800   },  // ANDCC #$FD
    {{"sev",     2, 0x1A,     0x02, kInherent }, &Dialect::mnemonics6800   },  // ORCC #$02
    {{"tap",     2, 0x1F,     0x8A, kInherent }, &Dialect::mnemonics6800   },  // TFR A,CC
    {{"tpa",     2, 0x1F,     0xA8, kInherent }, &Dialect::mnemonics6800   },  // TFR CC,A
    {{"pshb",    2, 0x34,     0x04, kInherent }, &Dialect::mnemonics6800   },  // PSHS B
    {{"pulb",    2, 0x35,     0x04, kInherent }, &Dialect::mnemonics6800   },  // PULS B
    {{"wai",     2, 0x3C,     0xFF, kInherent }, &Dialect::mnemonics6800   },  // CWAI #$FF
};
// clang-format on

// The Hitachi 6309's mnemonics, looked up only where its switch is on.
// Rows of data8, data16, store and lea follow the layout of the table above
// (the immediate opcode, or the direct one minus $10 for a store); LDQ's row
// holds its memory opcode, the immediate CD being its own; a row of memimm
// holds the direct opcode, of tfm the first of its four opcodes.
constexpr int k6309Rows = 85;

// clang-format off
inline constexpr ExtendedOpcode hd6309table[k6309Rows] = {
//    name        n  byte1 byte2 class           feature
    {{"fqb",     1, kFqb, 0x00, kPseudo      }, &Dialect::cpu6309 },
    {{"sexw",    1, 0x14, 0x00, kInherent    }, &Dialect::cpu6309 },
    {{"pshsw",   2, 0x10, 0x38, kInherent    }, &Dialect::cpu6309 },
    {{"pulsw",   2, 0x10, 0x39, kInherent    }, &Dialect::cpu6309 },
    {{"pshuw",   2, 0x10, 0x3A, kInherent    }, &Dialect::cpu6309 },
    {{"puluw",   2, 0x10, 0x3B, kInherent    }, &Dialect::cpu6309 },
    {{"negd",    2, 0x10, 0x40, kInherent    }, &Dialect::cpu6309 },
    {{"comd",    2, 0x10, 0x43, kInherent    }, &Dialect::cpu6309 },
    {{"lsrd",    2, 0x10, 0x44, kInherent    }, &Dialect::cpu6309 },
    {{"rord",    2, 0x10, 0x46, kInherent    }, &Dialect::cpu6309 },
    {{"asrd",    2, 0x10, 0x47, kInherent    }, &Dialect::cpu6309 },
    {{"asld",    2, 0x10, 0x48, kInherent    }, &Dialect::cpu6309 },
    {{"lsld",    2, 0x10, 0x48, kInherent    }, &Dialect::cpu6309 },
    {{"rold",    2, 0x10, 0x49, kInherent    }, &Dialect::cpu6309 },
    {{"decd",    2, 0x10, 0x4A, kInherent    }, &Dialect::cpu6309 },
    {{"incd",    2, 0x10, 0x4C, kInherent    }, &Dialect::cpu6309 },
    {{"tstd",    2, 0x10, 0x4D, kInherent    }, &Dialect::cpu6309 },
    {{"clrd",    2, 0x10, 0x4F, kInherent    }, &Dialect::cpu6309 },
    {{"comw",    2, 0x10, 0x53, kInherent    }, &Dialect::cpu6309 },
    {{"lsrw",    2, 0x10, 0x54, kInherent    }, &Dialect::cpu6309 },
    {{"rorw",    2, 0x10, 0x56, kInherent    }, &Dialect::cpu6309 },
    {{"rolw",    2, 0x10, 0x59, kInherent    }, &Dialect::cpu6309 },
    {{"decw",    2, 0x10, 0x5A, kInherent    }, &Dialect::cpu6309 },
    {{"incw",    2, 0x10, 0x5C, kInherent    }, &Dialect::cpu6309 },
    {{"tstw",    2, 0x10, 0x5D, kInherent    }, &Dialect::cpu6309 },
    {{"clrw",    2, 0x10, 0x5F, kInherent    }, &Dialect::cpu6309 },
    {{"come",    2, 0x11, 0x43, kInherent    }, &Dialect::cpu6309 },
    {{"dece",    2, 0x11, 0x4A, kInherent    }, &Dialect::cpu6309 },
    {{"ince",    2, 0x11, 0x4C, kInherent    }, &Dialect::cpu6309 },
    {{"tste",    2, 0x11, 0x4D, kInherent    }, &Dialect::cpu6309 },
    {{"clre",    2, 0x11, 0x4F, kInherent    }, &Dialect::cpu6309 },
    {{"comf",    2, 0x11, 0x53, kInherent    }, &Dialect::cpu6309 },
    {{"decf",    2, 0x11, 0x5A, kInherent    }, &Dialect::cpu6309 },
    {{"incf",    2, 0x11, 0x5C, kInherent    }, &Dialect::cpu6309 },
    {{"tstf",    2, 0x11, 0x5D, kInherent    }, &Dialect::cpu6309 },
    {{"clrf",    2, 0x11, 0x5F, kInherent    }, &Dialect::cpu6309 },
    {{"addr",    2, 0x10, 0x30, kRegPair     }, &Dialect::cpu6309 },
    {{"adcr",    2, 0x10, 0x31, kRegPair     }, &Dialect::cpu6309 },
    {{"subr",    2, 0x10, 0x32, kRegPair     }, &Dialect::cpu6309 },
    {{"sbcr",    2, 0x10, 0x33, kRegPair     }, &Dialect::cpu6309 },
    {{"andr",    2, 0x10, 0x34, kRegPair     }, &Dialect::cpu6309 },
    {{"orr",     2, 0x10, 0x35, kRegPair     }, &Dialect::cpu6309 },
    {{"eorr",    2, 0x10, 0x36, kRegPair     }, &Dialect::cpu6309 },
    {{"cmpr",    2, 0x10, 0x37, kRegPair     }, &Dialect::cpu6309 },
    {{"tfm",     2, 0x11, 0x38, kTfm         }, &Dialect::cpu6309 },
    {{"band",    2, 0x11, 0x30, kBitTransfer }, &Dialect::cpu6309 },
    {{"biand",   2, 0x11, 0x31, kBitTransfer }, &Dialect::cpu6309 },
    {{"bor",     2, 0x11, 0x32, kBitTransfer }, &Dialect::cpu6309 },
    {{"bior",    2, 0x11, 0x33, kBitTransfer }, &Dialect::cpu6309 },
    {{"beor",    2, 0x11, 0x34, kBitTransfer }, &Dialect::cpu6309 },
    {{"bieor",   2, 0x11, 0x35, kBitTransfer }, &Dialect::cpu6309 },
    {{"ldbt",    2, 0x11, 0x36, kBitTransfer }, &Dialect::cpu6309 },
    {{"stbt",    2, 0x11, 0x37, kBitTransfer }, &Dialect::cpu6309 },
    {{"bitmd",   2, 0x11, 0x3C, kCcImm       }, &Dialect::cpu6309 },
    {{"ldmd",    2, 0x11, 0x3D, kCcImm       }, &Dialect::cpu6309 },
    {{"sube",    2, 0x11, 0x80, kData8       }, &Dialect::cpu6309 },
    {{"cmpe",    2, 0x11, 0x81, kData8       }, &Dialect::cpu6309 },
    {{"lde",     2, 0x11, 0x86, kData8       }, &Dialect::cpu6309 },
    {{"adde",    2, 0x11, 0x8B, kData8       }, &Dialect::cpu6309 },
    {{"divd",    2, 0x11, 0x8D, kData8       }, &Dialect::cpu6309 },
    {{"subf",    2, 0x11, 0xC0, kData8       }, &Dialect::cpu6309 },
    {{"cmpf",    2, 0x11, 0xC1, kData8       }, &Dialect::cpu6309 },
    {{"ldf",     2, 0x11, 0xC6, kData8       }, &Dialect::cpu6309 },
    {{"addf",    2, 0x11, 0xCB, kData8       }, &Dialect::cpu6309 },
    {{"subw",    2, 0x10, 0x80, kData16      }, &Dialect::cpu6309 },
    {{"cmpw",    2, 0x10, 0x81, kData16      }, &Dialect::cpu6309 },
    {{"sbcd",    2, 0x10, 0x82, kData16      }, &Dialect::cpu6309 },
    {{"andd",    2, 0x10, 0x84, kData16      }, &Dialect::cpu6309 },
    {{"bitd",    2, 0x10, 0x85, kData16      }, &Dialect::cpu6309 },
    {{"ldw",     2, 0x10, 0x86, kData16      }, &Dialect::cpu6309 },
    {{"eord",    2, 0x10, 0x88, kData16      }, &Dialect::cpu6309 },
    {{"adcd",    2, 0x10, 0x89, kData16      }, &Dialect::cpu6309 },
    {{"ord",     2, 0x10, 0x8A, kData16      }, &Dialect::cpu6309 },
    {{"addw",    2, 0x10, 0x8B, kData16      }, &Dialect::cpu6309 },
    {{"divq",    2, 0x11, 0x8E, kData16      }, &Dialect::cpu6309 },
    {{"muld",    2, 0x11, 0x8F, kData16      }, &Dialect::cpu6309 },
    {{"stw",     2, 0x10, 0x87, kStore       }, &Dialect::cpu6309 },
    {{"stq",     2, 0x10, 0xCD, kStore       }, &Dialect::cpu6309 },
    {{"ste",     2, 0x11, 0x87, kStore       }, &Dialect::cpu6309 },
    {{"stf",     2, 0x11, 0xC7, kStore       }, &Dialect::cpu6309 },
    {{"ldq",     2, 0x10, 0xCC, kLdq         }, &Dialect::cpu6309 },
    {{"oim",     1, 0x01, 0x00, kMemImm      }, &Dialect::cpu6309 },
    {{"aim",     1, 0x02, 0x00, kMemImm      }, &Dialect::cpu6309 },
    {{"eim",     1, 0x05, 0x00, kMemImm      }, &Dialect::cpu6309 },
    {{"tim",     1, 0x0B, 0x00, kMemImm      }, &Dialect::cpu6309 },
};
// clang-format on

// The opcode of LDQ's 32-bit immediate form.
constexpr uint8_t kLdqImmediate = 0xCD;

// Registers of TFR, EXG and the stack instructions; index 0..3 are 8-bit.
constexpr int kRegisters = 10;
extern const char* const regname[kRegisters + 1];  // ends with nullptr
extern const uint8_t regcode[kRegisters];
extern const uint8_t regbit[kRegisters];

// Registers of indexed operands: a, b, d (accumulator offsets), x, y, u, s, pcr.
extern const char* const idxname[9];  // ends with nullptr
extern const uint8_t postbase[8];     // postbyte of modes 0..7 for ,X

// The 6309's registers of TFR, EXG, the register-to-register instructions
// and TFM, with their codes; the zero register "0" is read apart.
constexpr int k6309PairRegisters = 14;
extern const char* const pairname6309[k6309PairRegisters + 1];  // ends with nullptr
extern const uint8_t paircode6309[k6309PairRegisters];
constexpr uint8_t kZeroRegister = 0xC;
// Registers of the bit transfers, by their code in the postbyte.
extern const char* const bitregname[4];  // cc, a, b; ends with nullptr

// Indexed registers where the 6309 is on: idxname, then e, f (accumulator
// offsets) and w (an accumulator offset, or the base of its own modes).
extern const char* const idxname6309[12];  // ends with nullptr
// Postbytes of the 6309's indexed modes, without and with indirection:
// E,R F,R W,R (R added) and ,W  n,W  ,W++  ,--W.
extern const uint8_t postbase6309[7][2];

// Opcode adjustments per class: byte 1 direct, byte 4 indexed, byte 5 extended.
using AdjustTable = uint8_t[6];
extern const AdjustTable adjdata;
extern const AdjustTable adjmodify;
extern const AdjustTable adjstore;
extern const AdjustTable adjlea;
extern const AdjustTable adjmemimm;  // the 6309's OIM, AIM, EIM, TIM from their direct opcode

// Error codes and their messages.
enum ErrorCode : unsigned {
    kErrSyntax = 0,
    kErrRedefined = 1,
    kErrNoLabel = 2,
    kErrUndefined = 3,
    kErrRange = 4,
    kErrForward = 5,
    kErrUnknownOpcode = 6,
    kErrRegSize = 7,
    // the extended syntax's
    kErrInclude = 8,
    kErrIncludeCycle = 9,
    kErrIncludeDepth = 10,
    kErrConditionForward = 11,
    kErrElse = 12,
    kErrEndif = 13,
    kErrIfOpen = 14,
    kErrMacroOpen = 15,
    kErrEndm = 16,
    kErrMacroDepth = 17,
    kErrMacroLabel = 18,
    kErrMacroName = 19,
    kErrMacroLines = 20,
    // OS-9 sources'
    kErrModOperands = 21,
    kErrEmod = 22,
    kErrModOpen = 23,
    kErrOutsideModule = 24,
    kErrPragma = 25,
    kErrStructOpen = 26,
    kErrEndstruct = 27,
    kErrUnsettled = 28,
};
constexpr unsigned kErrorCodes = 29;
extern const char* const errmsg[kErrorCodes];

}  // namespace orvex
