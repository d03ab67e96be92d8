/*
 * Holds the data behind the tables that tables.h declares. Arrays describing the same registers
 * run in parallel, so an index found in a name list also selects the code or bit. Name lists end
 * with nullptr, which their extra element makes room for.
 */
#include "tables.h"

namespace orvex {

// clang-format off

const char* const regname[kRegisters + 1] = {"a", "b", "cc", "dp", "x", "y", "u", "s", "d", "pc", nullptr};
// Same order as regname: TFR A,CC has postbyte 0x8A, the source in the high nibble.
const uint8_t regcode[kRegisters]         = {0x8, 0x9, 0xA,  0xB,  0x1, 0x2, 0x3, 0x4, 0x0, 0x5};
// U and S share 0x40, as each stack instruction stores the other pointer; D is A and B together,
// 0x02 | 0x04 = 0x06.
const uint8_t regbit[kRegisters]          = {0x02, 0x04, 0x01, 0x08, 0x10, 0x20, 0x40, 0x40, 0x06, 0x80};

const char* const idxname[9] = {"a", "b", "d", "x", "y", "u", "s", "pcr", nullptr};
//                        ,R    ,R+   ,R++  ,-R   ,--R  A,R   B,R   D,R
const uint8_t postbase[8] = {0x84, 0x80, 0x81, 0x82, 0x83, 0x86, 0x85, 0x8B};

// The 6309's: D X Y U S PC W V, A B CC DP, E F.
const char* const pairname6309[k6309PairRegisters + 1] = {"d", "x", "y", "u", "s", "pc", "w", "v", "a", "b", "cc", "dp", "e", "f", nullptr};
// The codes skip 0xC, which is kZeroRegister.
const uint8_t paircode6309[k6309PairRegisters]         = {0x0, 0x1, 0x2, 0x3, 0x4, 0x5,  0x6, 0x7, 0x8, 0x9, 0xA,  0xB,  0xE, 0xF};
const char* const bitregname[4] = {"cc", "a", "b", nullptr};

// The first eight entries match idxname, so those indexes mean the same in both lists.
const char* const idxname6309[12] = {"a", "b", "d", "x", "y", "u", "s", "pcr", "e", "f", "w", nullptr};
//                                 plain indirect
const uint8_t postbase6309[7][2] = {{0x87, 0x97},   // E,R
                                    {0x8A, 0x9A},   // F,R
                                    {0x8E, 0x9E},   // W,R
                                    {0x8F, 0x90},   // ,W
                                    {0xAF, 0xB0},   // n,W (16-bit offset)
                                    {0xCF, 0xD0},   // ,W++
                                    {0xEF, 0xF0}};  // ,--W

//                         -    direct  -     -     indexed extended
const AdjustTable adjdata   = {0x00, 0x10, 0x00, 0x00, 0x20, 0x30};
// ASL, 0x08 direct, becomes 0x68 indexed and 0x78 extended.
const AdjustTable adjmodify = {0x00, 0x00, 0x40, 0x50, 0x60, 0x70};
// STA's row holds 0x87, giving 0x97 direct, 0xA7 indexed and 0xB7 extended.
const AdjustTable adjstore  = {0x00, 0x10, 0x00, 0x00, 0x20, 0x30};
// LEA rows already hold the final indexed opcode.
const AdjustTable adjlea    = {0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
const AdjustTable adjmemimm = {0x00, 0x00, 0x00, 0x00, 0x60, 0x70};

// Indexed by ErrorCode, so a message inserted midway shifts all later ones unless the enum changes
// too.
const char* const errmsg[kErrorCodes] = {
    "Syntax",
    "Redefined label",
    "No label for EQU or SET",
    "Undefined label",
    "Value out of range",
    "Forward reference label",
    "Unknown opcode",
    "Register size mismatch",
    "Cannot include file",
    "File includes itself",
    "Includes nested too deep",
    "Condition uses a forward reference",
    "ELSE without IF",
    "ENDIF without IF",
    "IF without ENDIF",
    "MACRO without ENDM",
    "ENDM without MACRO",
    "Macros nested too deep",
    "Name is both a macro and a label",
    "Bad macro name",
    "Macro expansions too long",
    "MOD needs six operands",
    "EMOD without MOD",
    "MOD without EMOD",
    "Code outside a module",
    "Unknown pragma",
    "STRUCT without ENDSTRUCT",
    "ENDSTRUCT without STRUCT",
    "Size does not settle",
};
// clang-format on

}  // namespace orvex
