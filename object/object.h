// What an assembly produces and a link consumes: sections of bytes with
// the symbols they define and the relocations that a link fills in.  Every
// object format is a writer of this model (S-records, a binary image,
// Intel HEX, DECB, OS-9 modules) and none of its quirks live here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orvex {

// A run of a section's bytes that is loaded from one address on: the bytes
// [offset, offset + length) of Section::bytes.  An absolute program places
// its bytes where its location counter says, in the order it generates
// them; the addresses of a run count on past $FFFF without wrapping, so
// that a writer sees exactly where the program's counter wrapped.
struct Piece {
    uint32_t address;
    uint32_t offset;
    uint32_t length;
    bool operator==(const Piece&) const = default;
};

// A name and the value it has in its section (an offset in a relocatable
// section, an address in an absolute one).
struct NamedValue {
    std::string name;
    uint16_t value;
    bool operator==(const NamedValue&) const = default;
};

// One term of a relocation's expression, in postfix order.
struct Term {
    enum class Kind : uint8_t { kInteger, kImport, kLocal, kOperator, kSectionBase };
    Kind kind;
    uint16_t value = 0;  // the integer, or the operator's code
    std::string name;    // the import or local name
    bool operator==(const Term&) const = default;
};

// A field of a section that a link fills with the value of an expression.
struct Relocation {
    uint16_t offset = 0;     // where the field begins in the section
    bool byte = false;       // an 8-bit field (else 16 bits)
    bool zeroWidth = false;  // a value with no field (a reference only)
    std::vector<Term> expression;
    bool operator==(const Relocation&) const = default;
};

struct Section {
    enum Flag : uint8_t { kBss = 1, kConstant = 2 };
    std::string name;  // empty for the one section of an absolute program
    uint8_t flags = 0;
    std::vector<uint8_t> bytes;  // in the order the program generated them
    std::vector<Piece> pieces;   // where each run of `bytes` is loaded (absolute only)
    uint16_t size = 0;           // a bss section's length, which has no bytes
    std::vector<NamedValue> locals, exports;
    std::vector<Relocation> relocations;
    bool operator==(const Section&) const = default;

    // Appends `n` bytes loaded from `address` on, joining the last piece
    // where they follow it without a gap.
    void place(uint32_t address, const uint8_t* data, std::size_t n);
    // Appends `n` times the byte `fill` from `address` on.
    void placeRun(uint32_t address, uint8_t fill, std::size_t n);
};

struct Object {
    std::vector<Section> sections;
    std::optional<uint16_t> entry;  // the execution address, where the source gives one

    void clear() {
        sections.clear();
        entry.reset();
    }
    // The section of an absolute program, made on first use.
    Section& absolute();
    // Every byte of every section, in the order generated.
    std::vector<uint8_t> bytesInOrder() const;
};

}  // namespace orvex
