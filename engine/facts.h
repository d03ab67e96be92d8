// What an editor needs to know of a run besides its outputs: for every
// source line of pass 2 its address, bytes and operand class, and every
// place a name is defined or used.  Collected only when a front end hands
// the engine a Facts (the language server); a run without one pays a null
// test per line and per name.
#pragma once

#include <cstdint>
#include <vector>

#include "source/origin.h"

namespace orvex {

struct LineFact {
    Origin origin;
    uint16_t address;
    uint16_t value;     // the operand's value (EQU, SET, ORG, RMB, branches ...)
    uint32_t code;      // the line's first byte in Facts::bytes
    uint16_t length;    // bytes the line generates (a long FILL run: more than are kept)
    uint8_t kept;       // bytes of them kept in Facts::bytes
    int8_t cls;         // operand class (OperandClass), kUnknown without a mnemonic
    uint8_t pstype;     // the directive, for a pseudo-operation
    uint8_t opcColumn;  // where the mnemonic field starts
    uint8_t opcLength;
    bool error;  // the line reported an error
};

enum class UseKind : uint8_t {
    kReference,  // a name read in an operand
    kLabel,      // defined by standing in the label field
    kEqu,
    kSet,
    kDefine,     // defined before the first line (-D); no place in the source
    kMacroCall,  // `symbol` is the macro's number
};

struct NameUse {
    Origin origin;
    int32_t symbol;  // slot in the symbol table (macro number for a call)
    uint16_t column;
    uint16_t length;
    UseKind kind;
};

struct Facts {
    std::vector<LineFact> lines;
    std::vector<uint8_t> bytes;
    std::vector<NameUse> uses;
    void clear() {
        lines.clear();
        bytes.clear();
        uses.clear();
    }
};

}  // namespace orvex
