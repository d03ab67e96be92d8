// Writing a whole file at once, so that no reader (make, the next stage of
// a build) ever sees half of it.
#pragma once

#include <string>
#include <string_view>

namespace orvex {

// Writes `text` to a temporary file beside `path` and renames it over
// `path` once complete; after a failure (an IoError) the old file is left
// as it was.  A path that names a device, a FIFO or a link is written
// directly, so that the device or the link stays.
void replaceFile(const std::string& path, std::string_view text);

}  // namespace orvex
