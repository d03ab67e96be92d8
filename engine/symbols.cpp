#include "engine/engine.h"
#include "engine/symbols.h"

namespace orvex {

namespace {

uint64_t mix(uint64_t key) {
    key ^= key >> 33;
    key *= 0xff51afd7ed558ccdULL;
    key ^= key >> 33;
    return key;
}

}  // namespace

void SymbolTable::clear() {
    slots_.assign(1, Symbol{});
    count_ = 0;
    keys_.assign(256, 0);
    index_.assign(256, 0);
}

int SymbolTable::find(const char* name) const {
    uint64_t key = nameKey(name);
    std::size_t mask = keys_.size() - 1;
    for (std::size_t i = mix(key) & mask;; i = (i + 1) & mask) {
        if (index_[i] == 0) return -1;
        if (keys_[i] == key) return index_[i] - 1;
    }
}

void SymbolTable::grow() {
    std::size_t cap = keys_.size() * 2;
    keys_.assign(cap, 0);
    index_.assign(cap, 0);
    for (int slot = 0; slot < count_; ++slot) {
        uint64_t key = nameKey(slots_[slot].name);
        std::size_t i = mix(key) & (cap - 1);
        while (index_[i] != 0) i = (i + 1) & (cap - 1);
        keys_[i] = key;
        index_[i] = slot + 1;
    }
}

void SymbolTable::namecpy(int slot, const char* name) {
    Symbol& s = slots_[slot];
    std::size_t n = std::strlen(name);
    if (n > 8) n = 8;
    std::memcpy(s.name, name, n);
    s.name[n] = '\0';
    if (slot != count_) return;  // a named slot keeps its place and index entry
    ++count_;
    slots_.push_back(Symbol{});
    if (std::size_t(count_) * 2 > keys_.size()) {
        grow();
        return;
    }
    uint64_t key = nameKey(slots_[slot].name);
    std::size_t mask = keys_.size() - 1;
    std::size_t i = mix(key) & mask;
    while (index_[i] != 0) i = (i + 1) & mask;
    keys_[i] = key;
    index_[i] = slot + 1;
}

// Looks up the name in lblbuf.  Found: symidx is its slot.  Missing: symidx
// is the free slot, emptied so that nothing of an earlier use shows through.
bool Engine::srchlabel() {
    int slot = symbols.find(lblbuf);
    if (slot >= 0) {
        symidx = slot;
        return true;
    }
    symidx = symbols.freeSlot();
    symbols[symidx] = Symbol{};
    return false;
}

}  // namespace orvex
