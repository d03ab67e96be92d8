/*
 * Converts between file URIs and file system paths. uriToPath strips the scheme and host, decodes
 * the rest and passes it to normalPath, so "/a/./b" and "/a/b" come out as one string; pathToUri
 * escapes byte by byte and normalizes nothing. An empty path means the URI names no local file.
 */
#include "lsp/uri.h"

#include <filesystem>

namespace orvex::lsp {

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string normalPath(const std::string& path) {
    if (path.empty()) return path;
    std::string out = std::filesystem::path(path).lexically_normal().string();
    // lexically_normal keeps a trailing slash, so "/a/b/" is cut to "/a/b"; the size test leaves
    // the root "/" alone.
    if (out.size() > 1 && out.back() == '/') out.pop_back();
    return out;
}

std::string uriToPath(const std::string& uri) {
    static const std::string kScheme = "file://";
    if (uri.compare(0, kScheme.size(), kScheme) != 0) return {};
    std::string rest = uri.substr(kScheme.size());
    // file://host/path: only the local host is a file here.
    std::size_t slash = rest.find('/');
    if (slash == std::string::npos) return {};
    std::string host = rest.substr(0, slash);
    if (!host.empty() && host != "localhost") return {};
    rest.erase(0, slash);
    std::string path;
    // Decoding and the search for the path's end share one pass, so an escaped '?' is kept and a
    // bare one stops the copy: "/a%20b%3F?x" gives "/a b?". A '%' without two hex digits after it
    // is copied as it stands.
    for (std::size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] == '%' && i + 2 < rest.size() && hexValue(rest[i + 1]) >= 0 &&
            hexValue(rest[i + 2]) >= 0) {
            path += char(hexValue(rest[i + 1]) * 16 + hexValue(rest[i + 2]));
            i += 2;
        } else if (rest[i] == '?' || rest[i] == '#') {
            break;
        } else {
            path += rest[i];
        }
    }
    if (path.find('\0') != std::string::npos) return {};
    return normalPath(path);
}

std::string pathToUri(const std::string& path) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out = "file://";
    for (unsigned char c : path) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                     c == '/' || c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) {
            out += char(c);
        } else {
            out += '%';
            out += digits[c >> 4];
            out += digits[c & 15];
        }
    }
    return out;
}

}  // namespace orvex::lsp
