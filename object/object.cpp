/*
 * Collects generated bytes in a section and records where they load. Bytes are stored in the order
 * they arrive, and pieces map ranges of them to addresses, so a jump in address starts a new piece
 * but leaves no hole in the bytes.
 */
#include "object/object.h"

namespace orvex {

void Section::place(uint32_t address, const uint8_t* data, std::size_t n) {
    if (n == 0) return;
    // Taken before the bytes are appended, since a new piece starts there. Three bytes at 0x100
    // followed by two at 0x103 make one piece of length 5; two at 0x200 instead would start a
    // second piece with offset 3.
    const uint32_t offset = uint32_t(bytes.size());
    // A line gives a few bytes: one at a time costs less than a range insert.
    for (std::size_t i = 0; i < n; ++i) bytes.push_back(data[i]);
    if (!pieces.empty() && pieces.back().address + pieces.back().length == address)
        pieces.back().length += uint32_t(n);
    else
        pieces.push_back(Piece{address, offset, uint32_t(n)});
}

void Section::placeRun(uint32_t address, uint8_t fill, std::size_t n) {
    if (n == 0) return;
    const uint32_t offset = uint32_t(bytes.size());
    bytes.insert(bytes.end(), n, fill);
    if (!pieces.empty() && pieces.back().address + pieces.back().length == address)
        pieces.back().length += uint32_t(n);
    else
        pieces.push_back(Piece{address, offset, uint32_t(n)});
}

Section& Object::absolute() {
    if (sections.empty()) sections.emplace_back();
    return sections.front();
}

std::vector<uint8_t> Object::bytesInOrder() const {
    std::vector<uint8_t> out;
    for (const Section& s : sections) out.insert(out.end(), s.bytes.begin(), s.bytes.end());
    return out;
}

}  // namespace orvex
