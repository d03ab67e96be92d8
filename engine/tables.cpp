#include "tables.h"

namespace orvex {

// clang-format off

const char* const regname[kRegisters + 1] = {"a", "b", "cc", "dp", "x", "y", "u", "s", "d", "pc", nullptr};
const uint8_t regcode[kRegisters]         = {0x8, 0x9, 0xA,  0xB,  0x1, 0x2, 0x3, 0x4, 0x0, 0x5};
const uint8_t regbit[kRegisters]          = {0x02, 0x04, 0x01, 0x08, 0x10, 0x20, 0x40, 0x40, 0x06, 0x80};

const char* const idxname[9] = {"a", "b", "d", "x", "y", "u", "s", "pcr", nullptr};
//                        ,R    ,R+   ,R++  ,-R   ,--R  A,R   B,R   D,R
const uint8_t postbase[8] = {0x84, 0x80, 0x81, 0x82, 0x83, 0x86, 0x85, 0x8B};

//                         -    direct  -     -     indexed extended
const AdjustTable adjdata   = {0x00, 0x10, 0x00, 0x00, 0x20, 0x30};
const AdjustTable adjmodify = {0x00, 0x00, 0x40, 0x50, 0x60, 0x70};
const AdjustTable adjstore  = {0x00, 0x10, 0x00, 0x00, 0x20, 0x30};
const AdjustTable adjlea    = {0x00, 0x00, 0x00, 0x00, 0x00, 0x00};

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
};
// clang-format on

}  // namespace orvex
