#include "output/objectfile.h"

namespace orvex {

ObjectFile::ObjectFile(ObjectFormat format, uint8_t fill) : format_(format), fill_(fill) {}

void ObjectFile::open(const std::string& path) {
    file_.open(path);
    if (format_ == ObjectFormat::Os9) {
        srecords_.openMemory(&discarded_);
    } else if (format_ != ObjectFormat::Srec) {
        image_ = std::make_unique<MemoryImage>();
        reader_ = std::make_unique<SrecordReader>(*image_);
        srecords_.openSink(reader_.get());
    }
}

void ObjectFile::close() {
    if (format_ == ObjectFormat::Os9) {
        srecords_.close();
        if (modules_)
            file_.write(std::string_view(reinterpret_cast<const char*>(modules_->data()),
                                         modules_->size()));
    } else if (format_ != ObjectFormat::Srec && srecords_.isOpen()) {
        srecords_.close();  // hands the last records to the reader
        std::optional<uint16_t> start = start_;
        if (!start && reader_->endAddress().value_or(0) != 0) start = reader_->endAddress();
        switch (format_) {
        case ObjectFormat::Binary: writeBinary(*image_, fill_, file_); break;
        case ObjectFormat::IntelHex: writeIntelHex(*image_, start, file_); break;
        case ObjectFormat::Decb: writeDecb(*image_, start, file_); break;
        case ObjectFormat::Srec:
        case ObjectFormat::Os9: break;
        }
    }
    file_.close();
}

void ObjectFile::abandon() noexcept {
    try {
        srecords_.close();
    } catch (...) {
    }
    try {
        file_.close();
    } catch (...) {
    }
}

}  // namespace orvex
