// The object file formats of orvex-asm, and the writers of those made from
// a memory image.  Each writer writes the whole file through `out`, whose
// failures are IoError; `start` is the execution address when the source
// gives one.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "output/memoryimage.h"
#include "platform/textfile.h"

namespace orvex {

enum class ObjectFormat { Srec, Binary, IntelHex, Decb, Os9 };

// "srec", "bin", "ihex", "decb" or "os9"; nullopt for any other name.
std::optional<ObjectFormat> objectFormatNamed(std::string_view name);
// The extension of the default object file name, with its dot.
const char* objectExtension(ObjectFormat format);

// The bytes from the lowest to the highest address written, gaps filled
// with `fill`; nothing at all for an empty image.
void writeBinary(const MemoryImage& image, uint8_t fill, TextWriter& out);

// Intel HEX with CR LF line ends: data records of at most 32 bytes from the
// lowest address up, broken at every gap; a start linear address record
// (type 05) when `start` is given; the end-of-file record.
void writeIntelHex(const MemoryImage& image, std::optional<uint16_t> start, TextWriter& out);

// The Color Computer's disk BASIC binary: per run of contiguous bytes a
// block 00, length, address, data (a run longer than $FFFF bytes takes two
// blocks), then FF 00 00 and the execution address: `start`, else the
// address of the first byte the program generated, else 0.
void writeDecb(const MemoryImage& image, std::optional<uint16_t> start, TextWriter& out);

}  // namespace orvex
