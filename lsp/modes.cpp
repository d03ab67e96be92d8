/*
 * Names the addressing mode of an instruction for the hover text. The operand class settles it
 * alone where the class has a single mode; for the others the opcode's high nibble picks one of
 * four groups, and the indexed group reads the postbyte as well. An empty string means there is no
 * mode to name.
 */
#include "lsp/modes.h"

#include "engine/tables.h"

namespace orvex::lsp {

namespace {

// The indexed forms by the low five bits of a postbyte with bit 7 set.
std::string indexedForm(uint8_t post) {
    // With bit 7 clear the postbyte holds the offset itself, so its low bits must not be read as a
    // form.
    if ((post & 0x80) == 0) return "indexed, 5-bit offset";
    // Tested before the switch, where its low nibble would give only "indexed, indirect".
    if (post == 0x9F) return "extended indirect";
    // Bit 4 adds a level of indirection: 0x94 gives "indexed, no offset, indirect".
    const bool indirect = post & 0x10;
    std::string form;
    switch (post & 0x0F) {
    case 0x0: form = "indexed, auto-increment by 1"; break;
    case 0x1: form = "indexed, auto-increment by 2"; break;
    case 0x2: form = "indexed, auto-decrement by 1"; break;
    case 0x3: form = "indexed, auto-decrement by 2"; break;
    case 0x4: form = "indexed, no offset"; break;
    case 0x5: form = "indexed, B offset"; break;
    case 0x6: form = "indexed, A offset"; break;
    case 0x8: form = "indexed, 8-bit offset"; break;
    case 0x9: form = "indexed, 16-bit offset"; break;
    case 0xB: form = "indexed, D offset"; break;
    case 0xC: form = "program counter relative, 8-bit offset"; break;
    case 0xD: form = "program counter relative, 16-bit offset"; break;
    default: form = "indexed"; break;
    }
    return indirect ? form + ", indirect" : form;
}

}  // namespace

std::string addressingMode(int cls, const uint8_t* bytes, int count) {
    switch (cls) {
    case kInherent: return "inherent";
    case kBranch: return "relative, 8-bit offset";
    case kLongBranch: return "relative, 16-bit offset";
    case kStack: return "register list";
    case kRegPair: return "register pair";
    case kCcImm: return "immediate";
    case kData8:
    case kData16:
    case kModify:
    case kStore:
    case kLea: break;
    default: return {};
    }
    int at = 0;
    // For 0x10 0x8E the opcode is then 0x8E, which falls into group 0, immediate.
    if (count > 1 && (bytes[0] == 0x10 || bytes[0] == 0x11)) at = 1;  // page 2 and 3 prefixes
    if (at >= count) return {};
    const uint8_t op = bytes[at];
    // From 0x80 up, bits 4 and 5 are the group: 0xA6 gives 0xA & 3 = 2, indexed. Below that the
    // opcodes follow no such pattern and are matched by range.
    int group;  // 0 immediate, 1 direct, 2 indexed, 3 extended
    if (op >= 0x80)
        group = (op >> 4) & 3;
    else if ((op >> 4) == 0x0)
        group = 1;
    else if ((op >> 4) == 0x6 || (op >= 0x30 && op <= 0x33))
        group = 2;
    else if ((op >> 4) == 0x7)
        group = 3;
    else
        return {};
    switch (group) {
    case 0: return "immediate";
    case 1: return "direct";
    case 3: return "extended";
    default: return at + 1 < count ? indexedForm(bytes[at + 1]) : "indexed";
    }
}

}  // namespace orvex::lsp
