// file: URIs of the protocol and the paths of the file system.
#pragma once

#include <string>

namespace orvex::lsp {

// The path of a file: URI (percent escapes decoded, the path made
// lexically normal); empty for any other scheme.
std::string uriToPath(const std::string& uri);
// The file: URI of an absolute path.
std::string pathToUri(const std::string& path);
// `path` without "." and ".." parts and doubled slashes.
std::string normalPath(const std::string& path);

}  // namespace orvex::lsp
