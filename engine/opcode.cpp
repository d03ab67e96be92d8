// Looking a mnemonic up in the instruction table.
#include <algorithm>
#include <array>
#include <cstring>

#include "engine/engine.h"

namespace orvex {

namespace {

// The table sorted by packed name, built at compile time: a lookup is a
// binary search over integers and finds exactly the row that a scan in row
// order finds, since no mnemonic occurs twice.
struct KeyRow {
    uint64_t key;
    int row;
};

constexpr uint64_t packName(const char* s) {
    uint64_t key = 0;
    for (int i = 0; i < 8 && s[i]; ++i) key |= uint64_t(uint8_t(s[i])) << (8 * i);
    return key;
}

constexpr std::array<KeyRow, kOpcodeRows> buildIndex() {
    std::array<KeyRow, kOpcodeRows> index{};
    for (int row = 0; row < kOpcodeRows; ++row) index[row] = {packName(opctable[row].name), row};
    std::sort(index.begin(), index.end(), [](const KeyRow& a, const KeyRow& b) { return a.key < b.key; });
    return index;
}

}  // namespace

constexpr auto opcodeIndex = buildIndex();

int Engine::srchopc() {
    pstype = 0;
    codelen = 0;
    // No mnemonic is longer than 5 characters.
    if (std::strlen(opcbuf) > 5) return kUnknown;
    uint64_t key = packName(opcbuf);
    auto it = std::lower_bound(opcodeIndex.begin(), opcodeIndex.end(), key,
                               [](const KeyRow& r, uint64_t k) { return r.key < k; });
    if (it == opcodeIndex.end() || it->key != key) return kUnknown;
    const Opcode& op = opctable[it->row];
    code[0] = op.byte1;
    code[1] = op.byte2;
    codelen = op.count;
    if (op.cls == kPseudo) pstype = op.byte1;
    return op.cls;
}

}  // namespace orvex
