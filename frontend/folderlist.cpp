/*
 * Lists folders and takes names apart as bytes, with no conversion to QString. Failures come back
 * as values: readFolder gives nothing plus a reason, the others a fallback. parentFolder, lastPart
 * and joinName work on the text alone, while absoluteName may need the current folder and isFolder
 * asks the file system.
 */
#include "frontend/folderlist.h"

#include <chrono>
#include <filesystem>
#include <system_error>

namespace orvex::gui {

namespace fs = std::filesystem;

std::optional<std::vector<FolderEntry>> readFolder(const std::string& folder, std::string& error) {
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) {
        error = ec.message();
        return std::nullopt;
    }
    std::vector<FolderEntry> entries;
    // An increment that fails sets `ec` and turns the iterator into the end one, so the loop stops
    // and the check after it tells a failure from a full listing.
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        FolderEntry e;
        e.name = it->path().filename().string();
        // Links count as what they lead to, as in any file dialog.
        std::error_code sc;
        // `sc` is kept apart from `ec`: an entry that cannot be examined keeps its defaults and
        // the listing goes on.
        const fs::file_status st = it->status(sc);
        e.folder = !sc && fs::is_directory(st);
        if (!sc && fs::is_regular_file(st)) {
            const auto size = it->file_size(sc);
            if (!sc) e.size = std::int64_t(size);
        }
        const auto when = it->last_write_time(sc);
        if (!sc)
            e.modified = std::chrono::duration_cast<std::chrono::seconds>(
                             std::chrono::file_clock::to_sys(when).time_since_epoch())
                             .count();
        entries.push_back(std::move(e));
    }
    if (ec) {  // a folder that went away while it was read
        error = ec.message();
        return std::nullopt;
    }
    return entries;
}

std::string absoluteName(const std::string& path) {
    std::error_code ec;
    fs::path p = fs::absolute(fs::path(path.empty() ? "." : path), ec);
    if (ec) p = fs::path(path);
    // "/a/b/../c/" normalizes to "/a/c/", and the loop below drops the last slash but leaves "/"
    // whole.
    std::string out = p.lexically_normal().string();
    while (out.size() > 1 && out.back() == '/') out.pop_back();
    return out;
}

std::string parentFolder(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string lastPart(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string joinName(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

bool isFolder(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(fs::path(path), ec);
}

}  // namespace orvex::gui
