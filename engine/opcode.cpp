// Looking a mnemonic up in the instruction table.
#include <array>
#include <cstdint>

#include "engine/engine.h"

namespace orvex {

namespace {

// An open-addressed hash index over the table, built at compile time: a
// lookup packs the mnemonic into one integer and usually settles with one
// probe.  It finds exactly the row that a scan in row order finds, since no
// mnemonic occurs twice.
constexpr int kIndexBits = 9;
constexpr std::size_t kIndexSize = std::size_t(1) << kIndexBits;
static_assert(kIndexSize >= 2 * kOpcodeRows, "the index stays at most half full");

struct IndexEntry {
    uint64_t key;
    int16_t row;  // -1 marks an empty entry
};

constexpr uint64_t packName(const char* s) {
    uint64_t key = 0;
    for (int i = 0; i < 8 && s[i]; ++i) key |= uint64_t(uint8_t(s[i])) << (8 * i);
    return key;
}

constexpr std::size_t slotOf(uint64_t key) {
    return std::size_t((key * 0x9E3779B97F4A7C15ULL) >> (64 - kIndexBits));
}

constexpr std::array<IndexEntry, kIndexSize> buildIndex() {
    std::array<IndexEntry, kIndexSize> index{};
    for (IndexEntry& e : index) e = {0, -1};
    for (int row = 0; row < kOpcodeRows; ++row) {
        uint64_t key = packName(opctable[row].name);
        std::size_t i = slotOf(key);
        while (index[i].row >= 0) i = (i + 1) & (kIndexSize - 1);
        index[i] = {key, int16_t(row)};
    }
    return index;
}

constexpr auto opcodeIndex = buildIndex();

}  // namespace

int Engine::srchopc() {
    pstype = 0;
    codelen = 0;
    static_assert(sizeof opcbuf >= 8);
    uint64_t key = bufferKey(opcbuf);
    // No mnemonic is longer than 5 characters: a longer field (also one of
    // more than 8, whose key has no NUL) has a character in bytes 5 to 7.
    if (key >> 40) return ext_ ? srchext() : kUnknown;
    std::size_t i = slotOf(key);
    while (opcodeIndex[i].row >= 0 && opcodeIndex[i].key != key) i = (i + 1) & (kIndexSize - 1);
    if (opcodeIndex[i].row < 0) return ext_ ? srchext() : kUnknown;
    return found(opctable[opcodeIndex[i].row]);
}

// The extended syntax's mnemonics, each where its feature is on.
int Engine::srchext() {
    if (!ext_) return kUnknown;
    for (const ExtendedOpcode& row : extopctable)
        if (dialect.*row.feature && namecmp(row.op.name, opcbuf)) return found(row.op);
    return dialect.cpu6309 ? srch6309() : kUnknown;
}

// The 6309's mnemonics, after the extended syntax's: the two share no name.
int Engine::srch6309() {
    for (const ExtendedOpcode& row : hd6309table)
        if (dialect.*row.feature && namecmp(row.op.name, opcbuf)) return found(row.op);
    return kUnknown;
}

int Engine::found(const Opcode& op) {
    code[0] = op.byte1;
    code[1] = op.byte2;
    codelen = op.count;
    if (op.cls == kPseudo) pstype = op.byte1;
    return op.cls;
}

}  // namespace orvex
