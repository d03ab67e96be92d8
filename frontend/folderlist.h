// A folder's entries as the system names them (bytes), for the window's own
// file chooser: Qt's directory listing leaves out every name that is not
// valid UTF-8, such as the Shift-JIS names of old archives.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orvex::gui {

struct FolderEntry {
    std::string name;           // bytes, without the folder
    bool folder = false;        // a folder, or a link to one
    std::int64_t size = -1;     // in bytes; -1 for folders and where unknown (a dangling link)
    std::int64_t modified = 0;  // seconds since 1970; 0 where unknown
};

// Every entry but "." and "..", in no particular order; nothing, with the
// system's reason in `error`, when the folder cannot be read.
std::optional<std::vector<FolderEntry>> readFolder(const std::string& folder, std::string& error);

// An absolute name without "." or ".." parts, doubled or trailing slashes;
// a relative one is taken from the current folder.
std::string absoluteName(const std::string& path);

// The folder a name lies in ("/" for "/" itself).
std::string parentFolder(const std::string& path);

// The last part of a name.
std::string lastPart(const std::string& path);

// A folder and a name in it.
std::string joinName(const std::string& folder, const std::string& name);

bool isFolder(const std::string& path);

}  // namespace orvex::gui
