/*
 * Turns an assembled object into an output format by one of two routes. S-records and OS-9 modules
 * come straight from the sections; the other formats first load every piece into a MemoryImage and
 * are written from that. ObjectFile does this for a named file: open() comes first, then write(),
 * which also closes it.
 */
#include "output/objectfile.h"

#include "output/srecord.h"

namespace orvex {

void loadImage(const Object& object, MemoryImage& image) {
    // The cast keeps the low 16 bits of an address, so a piece at $10002 would load at $0002.
    for (const Section& s : object.sections)
        for (const Piece& p : s.pieces)
            image.put(uint16_t(p.address), s.bytes.data() + p.offset, p.length);
}

namespace {

void writeFromImage(const Object& object, ObjectFormat format, uint8_t fill,
                    const MemoryImage& image, TextWriter& out) {
    switch (format) {
    case ObjectFormat::Binary: writeBinary(image, fill, out); break;
    case ObjectFormat::IntelHex: writeIntelHex(image, object.entry, out); break;
    case ObjectFormat::Decb: writeDecb(image, object.entry, out); break;
    // Both callers deal with these two formats before coming here.
    case ObjectFormat::Srec:
    case ObjectFormat::Os9: break;
    }
}

}  // namespace

void writeObject(const Object& object, ObjectFormat format, uint8_t fill, TextWriter& out) {
    if (format == ObjectFormat::Srec) return writeSrecords(object, out);
    if (format == ObjectFormat::Os9) {
        // A module file holds the bytes as the modules were written, one after another.
        for (const Section& s : object.sections)
            out.write(
                std::string_view(reinterpret_cast<const char*>(s.bytes.data()), s.bytes.size()));
        return;
    }
    MemoryImage image;
    loadImage(object, image);
    writeFromImage(object, format, fill, image, out);
}

ObjectFile::ObjectFile(ObjectFormat format, uint8_t fill) : format_(format), fill_(fill) {}

void ObjectFile::open(const std::string& path) { file_.open(path); }

void ObjectFile::write(const Object& object) {
    if (format_ == ObjectFormat::Srec || format_ == ObjectFormat::Os9) {
        writeObject(object, format_, fill_, file_);
    } else {
        // Held in the member, not in a local as in writeObject(), so that image() still works
        // after the file is closed; another write() frees the earlier image.
        image_ = std::make_unique<MemoryImage>();
        loadImage(object, *image_);
        writeFromImage(object, format_, fill_, *image_, file_);
    }
    // The writer buffers its output, so a write error may surface only in this close.
    file_.close();
}

void ObjectFile::abandon() noexcept {
    // close() can throw, and an exception leaving a noexcept function would end the program.
    try {
        file_.close();
    } catch (...) {
    }
}

}  // namespace orvex
