#include "source/files.h"

#include <climits>
#include <cstdlib>

#include <sys/stat.h>

namespace orvex {

namespace {

std::string folderOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool isFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

}  // namespace

std::string DiskFiles::find(const std::string& name, const std::string& from) {
    if (name.empty()) return {};
    if (name[0] == '/') return isFile(name) ? name : std::string();
    std::string beside = folderOf(from) + name;
    if (isFile(beside)) return beside;
    for (const std::string& dir : searchDirs) {
        std::string path = dir.empty() || dir.back() == '/' ? dir + name : dir + "/" + name;
        if (isFile(path)) return path;
    }
    return {};
}

void DiskFiles::open(const std::string& path, TextReader& reader) { reader.open(path); }

std::string DiskFiles::identity(const std::string& path) {
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved)) return resolved;
    return path;
}

std::string MemoryFiles::find(const std::string& name, const std::string& from) {
    std::string beside = folderOf(from) + name;
    if (files.count(beside)) return beside;
    return files.count(name) ? name : std::string();
}

void MemoryFiles::open(const std::string& path, TextReader& reader) {
    auto it = files.find(path);
    if (it == files.end()) throw IoError(path, "No such file or directory");
    reader.openMemory(it->second);
}

}  // namespace orvex
