// The object files orvex-run loads, each read into a Program; a file that
// is malformed or does not fit into 64 KiB is a LoadError naming the file
// (and the line, for the text formats).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "run/program.h"

namespace orvex::run {

enum class InputFormat { kSrec, kIntelHex, kBinary, kDecb, kSource };

// "srec", "ihex", "bin", "decb" or "asm"; nullopt for any other name.
std::optional<InputFormat> inputFormatNamed(std::string_view name);

// The format that a file's extension names (.s19 .hex .asm ...), if any.
std::optional<InputFormat> formatByName(const std::string& name);
// The format of a file by its extension, else by its first bytes: S-records
// begin with S0..S9, Intel HEX with ':', a DECB file with a 00 block whose
// blocks end exactly at an FF 00 00 record; any other .bin is a raw image.
InputFormat guessFormat(const std::string& name, std::string_view bytes);

// Motorola S-records: S0 (ignored), S1 data, S5 (ignored), S9 start (a
// start of 0 counts as none, as orvex-asm writes it without END START).
void loadSrecords(std::string_view text, const std::string& name, Program& program);
// Intel HEX: data (00), end (01), and a start address (03, 05); extended
// addresses (02, 04) only when they add nothing.
void loadIntelHex(std::string_view text, const std::string& name, Program& program);
// Disk BASIC's LOADM binary: 00 LEN ADDR DATA blocks, then FF 00 00 EXEC.
void loadDecb(std::string_view bytes, const std::string& name, Program& program);
// A raw image placed at `address`.
void loadBinary(std::string_view bytes, uint16_t address, const std::string& name,
                Program& program);
// A symbols file as orvex-asm --symbols writes it: NAME EQU $VVVV lines,
// comment lines starting with '*'.
void loadSymbols(std::string_view text, const std::string& name, Names& names);

// The largest image that 64 KiB can hold, and the largest text file read
// before its format is known: enough for 64 KiB in one-byte records, while
// a device without an end (/dev/zero) is refused before memory runs out.
constexpr std::size_t kImageLimit = 0x10000;
constexpr std::size_t kTextLimit = 16u << 20;

// The whole of a file, "-" for standard input; a LoadError when it cannot
// be read, is a folder or a device, or holds more than `limit` bytes.  A
// pipe is read only as far as the limit.
std::string readFile(const std::string& name, std::size_t limit);

// True when `bytes` holds characters no source has (NUL and other
// control characters besides tab, form feed, CR, LF and the Ctrl-Z that
// ends some old sources).
bool looksBinary(std::string_view bytes);

}  // namespace orvex::run
