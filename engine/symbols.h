// The symbol table: slots in the order in which pass 1 first defined the
// names, and beside them an index from name to slot so that a lookup costs
// the same however many symbols there are.  The table has no fixed limit.
//
// As in a table ended by an empty name, a miss yields the free slot behind
// the last name; the slot exists, so the driver may write its value and
// line before (or without) naming it, and nothing reads it until a name is
// copied in.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/dialect.h"

namespace orvex {

struct Symbol {
    char name[kNameMax + 1];  // the significant characters and a NUL; empty marks the free slot
    uint16_t val;
    uint8_t attr;
    bool variable;      // defined by SET: not a fixed value of the program
    uint8_t round;      // the pass whose EQU or SET gave the value (engine's count of passes)
    bool fixed;         // an EQU or SET of values that no pass moves (not an address)
    uint32_t line;      // definition line, or the forward mark
    uint32_t created;   // the line on which pass 1 first named the symbol
    uint64_t spelling;  // its first 8 characters as the line that created it wrote them
};

// A name of at most 8 characters packed into one integer: the index key of
// every name of the default dialect, exact and cheap.
inline uint64_t nameKey(const char* name) {
    uint64_t key = 0;
    for (int i = 0; i < 8 && name[i]; ++i) key |= uint64_t(uint8_t(name[i])) << (8 * i);
    return key;
}

// The same key read from a buffer of at least 8 readable bytes (a scanning
// buffer): one load, then the bytes from the first NUL on are cleared.
inline uint64_t bufferKey(const char* buffer) {
    uint64_t v;
    std::memcpy(&v, buffer, 8);
    if constexpr (std::endian::native != std::endian::little) return nameKey(buffer);
    // Lowest byte that is zero: exact for the first zero, whatever follows it.
    uint64_t zero = (v - 0x0101010101010101ULL) & ~v & 0x8080808080808080ULL;
    if (zero == 0) return v;
    int bits = std::countr_zero(zero) & ~7;
    return v & ((uint64_t(1) << bits) - 1);
}

// The first `length` (at most 8) characters at `text` as one integer, as
// nameKey packs them; `text` must have 8 readable bytes.
inline uint64_t rawKey(const char* text, int length) {
    uint64_t v;
    std::memcpy(&v, text, 8);
    if constexpr (std::endian::native != std::endian::little) {
        v = 0;
        for (int i = 0; i < 8 && i < length; ++i) v |= uint64_t(uint8_t(text[i])) << (8 * i);
        return v;
    }
    return length >= 8 ? v : v & ((uint64_t(1) << (8 * length)) - 1);
}

// True when the NUL-ended `name` is longer than 8 characters.
inline bool isLongName(const char* name) { return std::memchr(name, 0, 9) == nullptr; }

class SymbolTable {
  public:
    SymbolTable() { clear(); }

    // Empties the table at the start of a run.
    void clear();
    // Slot of `name`, or -1.
    int find(const char* name) const {
        return isLongName(name) ? findLong(name) : findKey(nameKey(name));
    }
    // Slot of the name of at most 8 characters packed into `key` (nameKey, bufferKey), or -1.
    int findKey(uint64_t key) const;
    // Slot of a name longer than 8 characters, or -1.
    int findLong(const char* name) const {
        auto it = long_.find(name);
        return it == long_.end() ? -1 : it->second;
    }
    // Slot that a new name would take.
    int freeSlot() const { return count_; }
    // Copies `name` (up to kNameMax characters) into `slot`; naming the free
    // slot adds it to the table.
    void namecpy(int slot, const char* name);
    // Number of named slots.
    int size() const { return count_; }

    Symbol& operator[](int slot) { return slots_[slot]; }
    const Symbol& operator[](int slot) const { return slots_[slot]; }

  private:
    void grow();

    std::vector<Symbol> slots_;  // count_ named slots and the free one
    int count_ = 0;
    // Open addressing, power-of-two capacity, at most half full.  Key and
    // slot sit side by side so that a probe touches one cache line.
    struct Entry {
        uint64_t key;
        int32_t slot;  // slot + 1; 0 marks an empty entry
    };
    void insert(const char* name, int slot);
    void resize(std::size_t capacity);
    std::vector<Entry> index_;
    // Names longer than 8 characters (the extended syntax's) have an index
    // of their own, so that the default dialect's lookups stay one probe.
    std::unordered_map<std::string, int> long_;
    std::size_t mask_ = 0;
    int shift_ = 64;
};

}  // namespace orvex
