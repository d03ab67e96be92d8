#include "lsp/editorfiles.h"

#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <sys/stat.h>

#include "lsp/uri.h"

namespace orvex::lsp {

bool EditorFiles::exists(const std::string& path) const {
    if (buffers_.count(path)) return true;
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

std::string EditorFiles::find(const std::string& name, const std::string& from) {
    if (name.empty()) return {};
    if (name[0] == '/') {
        std::string path = normalPath(name);
        return exists(path) ? path : std::string();
    }
    std::string beside = normalPath(folderOf(from) + name);
    if (exists(beside)) return beside;
    for (const std::string& dir : searchDirs_) {
        std::string path = normalPath(dir + "/" + name);
        if (exists(path)) return path;
    }
    return {};
}

void EditorFiles::open(const std::string& path, TextReader& reader) {
    auto it = buffers_.find(path);
    if (it != buffers_.end())
        reader.openMemory(*it->second);
    else
        reader.open(path);
}

std::string EditorFiles::identity(const std::string& path) {
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved)) return resolved;
    return path;
}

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
