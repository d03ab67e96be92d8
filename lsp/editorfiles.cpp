/*
 * Finds the files a program names and hands over their text, looking in the editor's buffers
 * before the disk. A path from find() is already in the form that keys buffers_, so open() and
 * text() can look it up unchanged.
 */
#include "lsp/editorfiles.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <sys/stat.h>

#include "lsp/uri.h"

namespace orvex::lsp {

bool EditorFiles::exists(const std::string& path) const {
    if (buffers_.count(path)) return true;
    struct stat st;
    // On the disk anything but a directory counts, so a pipe or device can be found here, while
    // text() takes regular files only.
    return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

// The first existing place in the order of includePlaces() wins; an empty result means none.
std::string EditorFiles::find(const std::string& name, const std::string& from) {
    if (name.empty()) return {};
    // Normal names, as the editor's buffers are kept under.
    for (const std::string& place : includePlaces(name, from, searchDirs_))
        if (std::string path = normalPath(place); exists(path)) return path;
    return {};
}

void EditorFiles::open(const std::string& path, TextReader& reader) {
    auto it = buffers_.find(path);
    if (it != buffers_.end())
        reader.openMemory(*it->second);
    else
        reader.open(path);
}

std::string EditorFiles::identity(const std::string& path) { return canonicalName(path); }

bool EditorFiles::text(const std::string& path, std::string& out) const {
    auto it = buffers_.find(path);
    if (it != buffers_.end()) {
        out = *it->second;
        return true;
    }
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

}  // namespace orvex::lsp
