// Reads the S-record text that the engine writes, block by block as it is
// written, into a memory image: the one pass over the S-record stream from
// which every other object format is made.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "output/memoryimage.h"
#include "platform/textfile.h"

namespace orvex {

class SrecordReader : public TextSink {
  public:
    explicit SrecordReader(MemoryImage& image) : image_(image) {}

    // A block of the text; a record may continue in the next block.
    void put(std::string_view block) override;

    // The address of the S9 end record, once it has been read.
    std::optional<uint16_t> endAddress() const { return end_; }

  private:
    void record(std::string_view line);

    MemoryImage& image_;
    std::string partial_;  // the start of a record cut by the end of a block
    std::optional<uint16_t> end_;
};

}  // namespace orvex
