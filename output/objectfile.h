// The object file of one run in the chosen format.  The engine always
// writes S-records, to engineWriter(): in the S-record format they go
// straight to the file; for the other formats they are read back as they
// are written into a memory image, from which close() writes the file.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "output/formats.h"
#include "output/memoryimage.h"
#include "output/srecordreader.h"
#include "platform/textfile.h"

namespace orvex {

class ObjectFile {
  public:
    explicit ObjectFile(ObjectFormat format, uint8_t fill = 0xFF);
    ObjectFile(const ObjectFile&) = delete;
    ObjectFile& operator=(const ObjectFile&) = delete;

    // Creates or empties the file; a failure is an IoError.
    void open(const std::string& path);
    // Where the engine writes its S-records.
    TextWriter& engineWriter() { return format_ == ObjectFormat::Srec ? file_ : srecords_; }

    // The bytes of an OS-9 module file (the engine's moduleBytes), which
    // close() writes as they are; the S-records are not kept.
    void setModuleBytes(const std::vector<uint8_t>* bytes) { modules_ = bytes; }

    // The execution address for the formats that carry one.  Without it,
    // the address of a non-zero S9 end record is taken.
    void setStart(std::optional<uint16_t> start) { start_ = start; }

    // Writes the file in its format and closes it; a failure is an IoError.
    void close();
    // Closes without writing more, after a failure; throws nothing.
    void abandon() noexcept;

    ObjectFormat format() const { return format_; }
    // The image read from the S-records; null in the S-record format.
    const MemoryImage* image() const { return image_.get(); }

  private:
    ObjectFormat format_;
    uint8_t fill_;
    std::optional<uint16_t> start_;
    TextWriter file_;
    TextWriter srecords_;
    std::unique_ptr<MemoryImage> image_;  // only for the formats made from it
    std::unique_ptr<SrecordReader> reader_;
    std::string discarded_;  // the S-records of an OS-9 module file
    const std::vector<uint8_t>* modules_ = nullptr;
};

}  // namespace orvex
