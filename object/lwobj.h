// The relocatable object file that 6809 linkers exchange ("LWOBJ16"):
// after the 8-byte magic, each section as its name, its flag bytes, its
// local and exported names, its relocations (postfix expressions) and its
// code, and a NUL where a next section's name would begin.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "object/object.h"

namespace orvex {

// A file that is not a well-formed object or archive: the message names
// the file (and the section where it went wrong).
class ObjectError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The operators of a relocation's expression, by their codes in the file.
enum class RelocOp : uint8_t {
    kAdd = 1,
    kSubtract,
    kMultiply,
    kDivide,
    kModulo,
    kIntDivide,
    kAnd,
    kOr,
    kXor,
    kLogicalAnd,
    kLogicalOr,
    kNegate,
    kComplement,
};
constexpr uint8_t kRelocOpLast = uint8_t(RelocOp::kComplement);

constexpr std::string_view kObjectMagic{"LWOBJ16\0", 8};

bool isObjectFile(std::string_view bytes);

// The file's bytes.  Only relocatable sections (empty pieces) are written;
// a constant or bss section carries no bytes.
std::string writeObjectFile(const Object& object);

// Reads an object file; `file` names it in errors.  A truncated file, an
// unknown section flag, relocation term or operator is an ObjectError.
Object readObjectFile(std::string_view bytes, const std::string& file);

}  // namespace orvex
