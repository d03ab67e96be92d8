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
    count_ = 0;
    resize(256);
}

void SymbolTable::resize(std::size_t capacity) {
    index_.assign(capacity, Entry{0, 0, 0});
    mask_ = capacity - 1;
    shift_ = 64 - std::countr_zero(capacity);
}

int SymbolTable::findKey(uint64_t key) const {
    for (std::size_t i = mix(key, shift_);; i = (i + 1) & mask_) {
        const Entry& e = index_[i];
        if (e.slot == 0) return -1;
        if (e.key == key && !e.hashed) return e.slot - 1;
    }
}

int SymbolTable::findLong(const char* name) const {
    uint64_t key = longKey(name);
    for (std::size_t i = mix(key, shift_);; i = (i + 1) & mask_) {
        const Entry& e = index_[i];
        if (e.slot == 0) return -1;
        if (e.key == key && e.hashed && std::strcmp(slots_[e.slot - 1].name, name) == 0)
            return e.slot - 1;
    }
}

void SymbolTable::insert(const char* name, int slot) {
    bool hashed = isLongName(name);
    uint64_t key = hashed ? longKey(name) : nameKey(name);
    std::size_t i = mix(key, shift_);
    while (index_[i].slot != 0) i = (i + 1) & mask_;
    index_[i] = Entry{key, slot + 1, hashed};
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
    int slot = isLongName(lblbuf) ? symbols.findLong(lblbuf) : symbols.findKey(bufferKey(lblbuf));
    if (slot >= 0) {
        symidx = slot;
        return true;
    }
    symidx = symbols.freeSlot();
    symbols[symidx] = Symbol{};
    return false;
}

}  // namespace orvex
