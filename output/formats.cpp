/*
 * Maps format names to formats and formats to file extensions through one table, searched linearly
 * in both directions.
 */
#include "output/formats.h"

namespace orvex {

namespace {

struct FormatRow {
    std::string_view name;
    ObjectFormat format;
    const char* extension;
};

// Names must be unique, as the first match wins. Extensions need not be: "bin" and "decb" share
// ".bin", so an extension does not identify a format.
constexpr FormatRow kFormats[] = {
    {"srec", ObjectFormat::Srec,     ".s19"},
    {"bin",  ObjectFormat::Binary,   ".bin"},
    {"ihex", ObjectFormat::IntelHex, ".hex"},
    {"decb", ObjectFormat::Decb,     ".bin"},
    {"os9",  ObjectFormat::Os9,      ""    }, // a module file is named as its module, without extension
};

}  // namespace

std::optional<ObjectFormat> objectFormatNamed(std::string_view name) {
    for (const FormatRow& row : kFormats)
        if (row.name == name) return row.format;
    return std::nullopt;
}

const char* objectExtension(ObjectFormat format) {
    for (const FormatRow& row : kFormats)
        if (row.format == format) return row.extension;
    return ".s19";
}

}  // namespace orvex
