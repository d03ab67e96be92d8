// The reading of relocatable objects and libraries on arbitrary bytes: no
// crash, no read outside the input, and whatever reads as an object or a
// library writes back to bytes that read as the same thing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "object/archive.h"
#include "object/lwobj.h"

namespace {

void require(bool ok) {
    if (!ok) std::abort();
}

void checkObject(std::string_view bytes) {
    orvex::Object object;
    try {
        object = orvex::readObjectFile(bytes, "fuzz.o");
    } catch (const orvex::ObjectError& e) {
        require(std::string_view(e.what()).substr(0, 6) == "fuzz.o");
        return;
    }
    const std::string again = orvex::writeObjectFile(object);
    const orvex::Object back = orvex::readObjectFile(again, "again.o");
    require(back.sections.size() == object.sections.size());
    for (std::size_t i = 0; i < back.sections.size(); ++i) {
        const orvex::Section& a = object.sections[i];
        const orvex::Section& b = back.sections[i];
        require(a.name == b.name && a.flags == b.flags && a.locals == b.locals &&
                a.exports == b.exports && a.relocations == b.relocations);
        // A constant section carries no code when written.
        if (!(a.flags & orvex::Section::kConstant)) require(a.bytes == b.bytes && a.size == b.size);
    }
    require(orvex::writeObjectFile(back) == again);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // The same bytes as an object, and behind each magic (so that the
    // fuzzer need not find it first) as an object and as a library.
    checkObject(bytes);
    const std::string asObject = std::string(orvex::kObjectMagic) + std::string(bytes);
    checkObject(asObject);
    const std::string asArchive = std::string(orvex::kArchiveMagic) + std::string(bytes);
    try {
        const auto members = orvex::readArchive(asArchive, "fuzz.a");
        const auto back = orvex::readArchive(orvex::writeArchive(members), "again.a");
        require(back.size() == members.size());
        for (std::size_t i = 0; i < back.size(); ++i)
            require(back[i].name == members[i].name && back[i].bytes == members[i].bytes);
        for (const auto& m : members) checkObject(m.bytes);
    } catch (const orvex::ObjectError& e) {
        require(std::string_view(e.what()).substr(0, 6) == "fuzz.a");
    }
    return 0;
}
