#include "engine/symbols.h"
#include "engine/engine.h"

#include <bit>

namespace orvex {

namespace {

// Fibonacci hashing: the high bits of the product depend on every
// character of the key; they pick the entry.
inline std::size_t mix(uint64_t key, int shift) {
    return std::size_t((key * 0x9E3779B97F4A7C15ULL) >> shift);
}

}  // namespace

void SymbolTable::clear() {
    slots_.assign(1, Symbol{});
    long_.clear();
    count_ = 0;
    resize(256);
}

void SymbolTable::resize(std::size_t capacity) {
    index_.assign(capacity, Entry{0, 0});
    mask_ = capacity - 1;
    shift_ = 64 - std::countr_zero(capacity);
}

int SymbolTable::findKey(uint64_t key) const {
    for (std::size_t i = mix(key, shift_);; i = (i + 1) & mask_) {
        const Entry& e = index_[i];
        if (e.slot == 0) return -1;
        if (e.key == key) return e.slot - 1;
    }
}

void SymbolTable::insert(const char* name, int slot) {
    if (isLongName(name)) {
        long_.emplace(name, slot);
        return;
    }
    uint64_t key = nameKey(name);
    std::size_t i = mix(key, shift_);
    while (index_[i].slot != 0) i = (i + 1) & mask_;
    index_[i] = Entry{key, slot + 1};
}

void SymbolTable::grow() {
    resize(index_.size() * 2);
    for (int slot = 0; slot < count_; ++slot) insert(slots_[slot].name, slot);
}

void SymbolTable::namecpy(int slot, const char* name) {
    Symbol& s = slots_[slot];
    std::size_t n = std::strlen(name);
    if (n > kNameMax) n = kNameMax;
    std::memcpy(s.name, name, n);
    s.name[n] = '\0';
    if (slot != count_) return;  // a named slot keeps its place and index entry
    ++count_;
    slots_.push_back(Symbol{});
    if (std::size_t(count_) * 2 > index_.size())
        grow();
    else
        insert(slots_[slot].name, slot);
}

// Looks up the name in lblbuf.  Found: symidx is its slot.  Missing: symidx
// is the free slot, emptied so that nothing of an earlier use shows through.
bool Engine::srchlabel() {
    static_assert(sizeof lblbuf >= 9);
    // A NUL in the first 9 bytes: a name of at most 8 characters, found by its key.
    uint64_t key = bufferKey(lblbuf);
    bool shortName = (key >> 56) == 0 || lblbuf[8] == '\0';
    int slot = shortName ? symbols.findKey(key) : symbols.findLong(lblbuf);
    if (slot >= 0) {
        symidx = slot;
        return true;
    }
    symidx = symbols.freeSlot();
    symbols[symidx] = Symbol{};
    return false;
}

}  // namespace orvex
