#include "source/files.h"

#include <climits>
#include <cstdlib>

#include <sys/stat.h>

namespace orvex {

std::string folderOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

namespace {

bool isFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

}  // namespace

// The first regular file of the name, beside the including file and then
// in the search folders; when there is none, the first thing of the name
// that exists (a folder, a FIFO, a device), so that opening it says what it
// is rather than "no such file".
std::string DiskFiles::find(const std::string& name, const std::string& from) {
    if (name.empty()) return {};
    const std::vector<std::string> places = includePlaces(name, from, searchDirs);
    for (const std::string& path : places)
        if (isFile(path)) return path;
    for (const std::string& path : places)
        if (exists(path)) return path;
    return {};
}

void DiskFiles::open(const std::string& path, TextReader& reader) { reader.open(path); }

std::string DiskFiles::identity(const std::string& path) { return canonicalName(path); }

std::vector<std::string> includePlaces(const std::string& name, const std::string& from,
                                       const std::vector<std::string>& searchDirs) {
    if (!name.empty() && name[0] == '/') return {name};
    std::vector<std::string> places{folderOf(from) + name};
    for (const std::string& dir : searchDirs)
        places.push_back(dir.empty() || dir.back() == '/' ? dir + name : dir + "/" + name);
    return places;
}

std::string canonicalName(const std::string& path) {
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
