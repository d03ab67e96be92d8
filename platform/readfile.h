// Reading a whole binary file (an object, an archive) into memory.
#pragma once

#include <cstddef>
#include <string>

namespace orvex {

// The file's bytes.  A missing file, a directory or anything else that is
// not a regular file, a file larger than `limit` bytes, or a failed read is
// an IoError naming the file; nothing is read from a device.
std::string readWholeFile(const std::string& path, std::size_t limit);

}  // namespace orvex
