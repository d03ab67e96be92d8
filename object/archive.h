// Libraries of objects ("LWAR1V"): the 6-byte magic, then each member as
// its name, a NUL, its length (32 bits, high byte first) and its bytes; a
// NUL where a next member's name would begin ends the archive.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orvex {

struct ArchiveMember {
    std::string name;
    std::string bytes;
};

constexpr std::string_view kArchiveMagic{"LWAR1V"};

bool isArchive(std::string_view bytes);

std::string writeArchive(const std::vector<ArchiveMember>& members);

// Reads an archive; `file` names it in errors (ObjectError): not an
// archive, a name or member cut short by the end of the file.
std::vector<ArchiveMember> readArchive(std::string_view bytes, const std::string& file);

}  // namespace orvex
