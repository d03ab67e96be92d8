/*
 * Packs named byte strings into one archive and unpacks them again. The two directions must agree
 * on the layout byte for byte; member contents are opaque here and may contain NULs, because a
 * stored length delimits them, while a name ends at its first NUL.
 */
#include "object/archive.h"

#include "object/lwobj.h"

namespace orvex {

bool isArchive(std::string_view bytes) { return bytes.substr(0, 6) == kArchiveMagic; }

std::string writeArchive(const std::vector<ArchiveMember>& members) {
    std::string out(kArchiveMagic);
    for (const ArchiveMember& m : members) {
        out += m.name;
        out += '\0';
        const uint32_t n = uint32_t(m.bytes.size());
        // High byte first, whatever the host's byte order: 258 bytes give 00 00 01 02, which
        // readArchive folds back as 1 << 8 | 2.
        for (int shift : {24, 16, 8, 0}) out += char((n >> shift) & 0xFF);
        out += m.bytes;
    }
    out += '\0';
    return out;
}

std::vector<ArchiveMember> readArchive(std::string_view bytes, const std::string& file) {
    if (!isArchive(bytes)) throw ObjectError(file + ": not an archive");
    std::vector<ArchiveMember> members;
    std::size_t at = kArchiveMagic.size();
    while (at < bytes.size() && bytes[at] != '\0') {
        const std::size_t end = bytes.find('\0', at);
        if (end == std::string_view::npos)
            throw ObjectError(file + ": truncated archive (a member's name runs to the end)");
        ArchiveMember m;
        m.name = std::string(bytes.substr(at, end - at));
        at = end + 1;
        // `at` is at most bytes.size() here, so the subtraction cannot wrap. The length is checked
        // the same way below, before anything is copied.
        if (bytes.size() - at < 4)
            throw ObjectError(file + ": truncated archive (member " + m.name + ")");
        uint32_t n = 0;
        for (int i = 0; i < 4; ++i) n = n << 8 | uint8_t(bytes[at + std::size_t(i)]);
        at += 4;
        if (bytes.size() - at < n)
            throw ObjectError(file + ": truncated archive (member " + m.name + " wants " +
                              std::to_string(n) + " bytes, " + std::to_string(bytes.size() - at) +
                              " remain)");
        m.bytes = std::string(bytes.substr(at, n));
        at += n;
        members.push_back(std::move(m));
    }
    return members;
}

}  // namespace orvex
