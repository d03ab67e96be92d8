/*
 * Finds the .orvex file that governs a source and reads its options into a Project. projectFor()
 * climbs from the source's folder to the nearest such file, words() splits its text, and
 * parseProject() sorts the words into dialect switches, include folders, defines and sources.
 * Relative paths are taken from the folder of the .orvex file. A bad option is added to problems
 * and reading goes on, so one mistake does not lose the rest.
 */
#include "lsp/project.h"

#include <fstream>
#include <sstream>
#include <sys/stat.h>

#include "lsp/uri.h"
#include "source/files.h"

namespace orvex::lsp {

namespace {

// Quotes may open and close anywhere in a word and are dropped: -I"my dir" becomes the single word
// -Imy dir. A newline ends a word even inside an open quote, so a forgotten quote spoils one line
// at most.
std::vector<std::string> words(std::string_view text) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        // A # starts a comment only as the first character of a line; elsewhere it belongs to the
        // word.
        if (c == '#' && (i == 0 || text[i - 1] == '\n')) {
            while (i < text.size() && text[i] != '\n') ++i;
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            ++i;
            continue;
        }
        std::string word;
        bool quoted = false;
        for (; i < text.size(); ++i) {
            c = text[i];
            if (c == '"') {
                quoted = !quoted;
                continue;
            }
            if (!quoted && (c == ' ' || c == '\t' || c == '\r' || c == '\n')) break;
            if (c == '\n') break;
            word += c;
        }
        out.push_back(word);
    }
    return out;
}

std::string absolute(const std::string& path, const std::string& folder) {
    if (!path.empty() && path[0] == '/') return normalPath(path);
    return normalPath(folder + "/" + path);
}

// A -D value as orvex-asm reads it: decimal (also negative), $hex, 0xhex or %binary.
bool parseValue(const std::string& v, uint16_t& out) {
    bool neg = !v.empty() && v[0] == '-';
    std::string d = neg ? v.substr(1) : v;
    int base = 10;
    std::size_t at = 0;
    if (d.size() > 1 && d[0] == '$')
        base = 16, at = 1;
    else if (d.size() > 1 && d[0] == '%')
        base = 2, at = 1;
    else if (d.size() > 2 && d[0] == '0' && (d[1] == 'x' || d[1] == 'X'))
        base = 16, at = 2;
    // Refuses an empty value, and a minus sign before hex or binary. A lone $ or % stays in base
    // 10 and fails at its first digit.
    if (at >= d.size() || (neg && base != 10)) return false;
    unsigned long n = 0;
    for (std::size_t i = at; i < d.size(); ++i) {
        char c = d[i];
        int digit = c >= '0' && c <= '9'   ? c - '0'
                    : c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                           : 99;
        // The 99 given to any other character fails in each base, as does a 2 in binary.
        if (digit >= base) return false;
        n = n * unsigned(base) + unsigned(digit);
        // Tested at each digit, so n is at most 0xFFFF before the next multiplication and cannot
        // overflow, however long the text.
        if (n > 0xFFFF) return false;
    }
    // Negative values become two's complement: -1 gives 0x10000 - 1 = 0xFFFF.
    out = uint16_t(neg ? 0x10000 - n : n);
    return true;
}

// NAME alone gets the value 1, while NAME= fails because its value is empty. On failure out may be
// partly filled, so the caller must drop it.
bool defineFrom(const std::string& text, Predefined& out) {
    std::size_t eq = text.find('=');
    std::string name = text.substr(0, eq);
    if (name.empty() || (name[0] >= '0' && name[0] <= '9')) return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '_' || c == '.'))
            return false;
    out.name = name;
    out.value = 1;
    return eq == std::string::npos || parseValue(text.substr(eq + 1), out.value);
}

bool isFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// An output's option written with its value (--format=X): orvex-asm's
// only options of that spelling, so that any other (--pragma=x) is said to
// be unknown rather than passed over.
bool outputOptionWithValue(const std::string& a) {
    for (const char* option :
         {"--format=", "--fill=", "--depend=", "--symbols=", "--diagnostics-format="})
        if (a.rfind(option, 0) == 0) return true;
    return false;
}

}  // namespace

// Compares the strings exactly, so path must be a normal path like those parseProject() stores in
// sources.
bool Project::joins(const std::string& path) const {
    if (!join) return false;
    for (const std::string& s : sources)
        if (s == path) return true;
    return false;
}

Project parseProject(std::string_view text, const std::string& folder) {
    Project p;
    std::vector<std::string> w = words(text);
    for (std::size_t i = 0; i < w.size(); ++i) {
        const std::string& a = w[i];
        // Takes the value joined to the option (-Idir) or else the next word, moving i on so that
        // the loop does not read that word again as a source. An option at the very end reports a
        // problem and gives an empty string, which the callers skip.
        auto value = [&](const std::string& option, std::size_t prefix) -> std::string {
            if (a.size() > prefix) return a.substr(prefix);
            if (i + 1 < w.size()) return w[++i];
            p.problems.push_back(option + " needs a value");
            return {};
        };
        if (const DialectSwitch* s = commandLineSwitch(a)) {
            s->apply(p.dialect);
        } else if (a == "--join") {
            p.join = true;
        } else if (a.rfind("-I", 0) == 0) {
            std::string dir = value("-I", 2);
            if (!dir.empty()) p.includeDirs.push_back(absolute(dir, folder));
        } else if (a.rfind("-D", 0) == 0) {
            std::string def = value("-D", 2);
            Predefined d;
            if (def.empty()) continue;
            if (defineFrom(def, d))
                p.defines.push_back(d);
            else
                p.problems.push_back("-D " + def + " is not NAME or NAME=VALUE of 16 bits");
        } else if (a == "-w" || a == "-q" || a == "--no-listing" || a == "--no-object") {
            // outputs and printing: nothing to an editor
        } else if (a == "-l" || a == "-o" || a == "-e" || a == "-M" || a == "--depend" ||
                   a == "-f" || a == "--format" || a == "--fill" || a == "--symbols" ||
                   a == "--diagnostics-format") {
            // If no word follows, i merely passes the end and the loop stops.
            ++i;  // an output's option and its value: nothing to an editor
        } else if (outputOptionWithValue(a)) {
            // --format=X, --fill=B, --depend=F: nothing to an editor
        } else if (!a.empty() && a[0] == '-' && a != "-") {
            p.problems.push_back("unknown option " + a);
        } else {
            p.sources.push_back(absolute(a, folder));
        }
    }
    return p;
}

// From folder /a/b it tries /a/b/.orvex, /a/.orvex and /.orvex; the first one found is used alone,
// without merging those above it. If there is none, the result is a default Project with an empty
// file list.
Project projectFor(const std::string& path) {
    std::string folder = normalPath(folderOf(path));
    for (;;) {
        // The root is the one folder that ends in a slash, so it is emptied here to avoid a
        // doubled one.
        std::string candidate = (folder == "/" ? "" : folder) + "/.orvex";
        if (isFile(candidate)) {
            std::ifstream in(candidate, std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            std::string content = text.str();
            // Caps the text to be parsed at 1 MiB (1048576 bytes); options beyond that are
            // ignored.
            if (content.size() > (1 << 20)) content.resize(1 << 20);
            Project p = parseProject(content, folder);
            p.file = candidate;
            return p;
        }
        if (folder.empty() || folder == "/") return {};
        std::size_t slash = folder.rfind('/');
        // A slash at index 0 means the parent is the root, which must stay "/" for one last round.
        // Without any slash the folder would not get shorter, so the next line ends the loop.
        folder = slash == 0 ? "/" : folder.substr(0, slash);
        if (slash == std::string::npos) return {};
    }
}

}  // namespace orvex::lsp
