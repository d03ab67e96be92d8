// The object file of one run in the chosen format, written from the run's
// object once the assembly is over: S-records as they are, the OS-9 module
// file as the bytes in the order generated, the other formats from the
// memory image the object loads.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "object/object.h"
#include "output/formats.h"
#include "output/memoryimage.h"
#include "platform/textfile.h"

namespace orvex {

// Writes `object` to `out` in `format`; `fill` is the byte in the gaps of a
// binary image.  Failures of `out` are IoError.
void writeObject(const Object& object, ObjectFormat format, uint8_t fill, TextWriter& out);

// The memory an object's bytes load: a later byte at the same address wins.
void loadImage(const Object& object, MemoryImage& image);

class ObjectFile {
  public:
    explicit ObjectFile(ObjectFormat format, uint8_t fill = 0xFF);
    ObjectFile(const ObjectFile&) = delete;
    ObjectFile& operator=(const ObjectFile&) = delete;

    // Creates or empties the file; a failure is an IoError.
    void open(const std::string& path);
    // Writes the object in the file's format and closes the file; a
    // failure is an IoError.
    void write(const Object& object);
    // Closes without writing more, after a failure; throws nothing.
    void abandon() noexcept;

    ObjectFormat format() const { return format_; }
    // The image the binary formats were written from; null before write()
    // and in the formats written straight from the object.
    const MemoryImage* image() const { return image_.get(); }

  private:
    ObjectFormat format_;
    uint8_t fill_;
    TextWriter file_;
    std::unique_ptr<MemoryImage> image_;
};

}  // namespace orvex
