// orvex-ar: makes, changes and reads libraries of objects, with the options
// lwar takes: -c create, -a add, -r replace, -x extract, -l list.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "object/archive.h"
#include "object/lwobj.h"
#include "platform/readfile.h"
#include "platform/replacefile.h"
#include "platform/samefile.h"
#include "platform/textfile.h"

namespace orvex {
namespace {

// An object or archive larger than this is not one a 6809 program links.
constexpr std::size_t kFileLimit = std::size_t(64) << 20;

// kNone stands for "no action option met yet": parse() starts from it and refuses to return while
// it is still set.
enum class Action { kNone, kCreate, kAdd, kReplace, kExtract, kList };

struct Options {
    Action action = Action::kNone;
    bool merge = false;  // an archive named as a file adds its members
    std::string archive;
    // Paths to read for -c, -a and -r, but member names to pick for -x; -l does not look at them.
    std::vector<std::string> files;
};

constexpr const char* kUsage =
    "usage: orvex-ar -c|-a|-r|-x|-l [--merge] ARCHIVE [FILE...]\n"
    "  -c, --create   a new archive of the files\n"
    "  -a, --add      the files added at the end (the archive made if missing)\n"
    "  -r, --replace  members of the files' names replaced, the others added\n"
    "  -x, --extract  the members (all, or those named) written here\n"
    "  -l, --list     the members' names, one a line\n"
    "  -m, --merge    an archive among the files adds its members\n";

// Ends the process with status 1, so parse() needs no error path after calling it.
[[noreturn]] void usageError(const std::string& what) {
    std::fprintf(stderr, "orvex-ar: %s\n%s", what.c_str(), kUsage);
    std::exit(1);
}

// Reads the command line in one pass. The first argument that is not an option is the archive and
// the later ones are files, so options may stand before, between or after them. Whether an action,
// an archive and files were given is checked after the loop, once the order no longer matters.
Options parse(int argc, char** argv) {
    Options o;
    // Repeating one action is accepted, as in "-a --add"; a second, different one ends the run.
    // The spelling is passed along so that the message shows the option as it was typed.
    auto set = [&](Action a, const char* spelled) {
        if (o.action != Action::kNone && o.action != a)
            usageError(std::string("only one of -c, -a, -r, -x and -l may be given (") + spelled +
                       ")");
        o.action = a;
    };
    // Turned off by "--", after which an argument starting with a dash is taken as a name.
    bool options = true;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (options && arg == "--") {
            options = false;
        } else if (options && (arg == "-h" || arg == "--help")) {
            // Asked-for help goes to stdout with status 0, while usageError() prints the same text
            // to stderr with status 1. Arguments after this one are not looked at.
            std::fputs(kUsage, stdout);
            std::exit(0);
        } else if (options && arg == "--version") {
            std::printf("orvex-ar %s\n", ORVEX_VERSION);
            std::exit(0);
        } else if (options && (arg == "--create")) {
            set(Action::kCreate, "--create");
        } else if (options && arg == "--add") {
            set(Action::kAdd, "--add");
        } else if (options && arg == "--replace") {
            set(Action::kReplace, "--replace");
        } else if (options && arg == "--extract") {
            set(Action::kExtract, "--extract");
        } else if (options && arg == "--list") {
            set(Action::kList, "--list");
        } else if (options && arg == "--merge") {
            o.merge = true;
        } else if (options && arg.size() > 1 && arg[0] == '-' && arg[1] != '-') {
            // Short options may be bundled: "-rm" sets kReplace at k = 1 and merge at k = 2.
            for (std::size_t k = 1; k < arg.size(); ++k) {
                switch (arg[k]) {
                case 'c': set(Action::kCreate, "-c"); break;
                case 'a': set(Action::kAdd, "-a"); break;
                case 'r': set(Action::kReplace, "-r"); break;
                case 'x': set(Action::kExtract, "-x"); break;
                case 'l': set(Action::kList, "-l"); break;
                case 'm': o.merge = true; break;
                default: usageError("unknown option -" + std::string(1, arg[k]));
                }
            }
        } else if (options && arg.size() > 2 && arg[0] == '-') {
            // Only unknown options with two dashes get here, as the branch above takes the
            // single-dash ones. A lone "-" fails both size tests and counts as a name.
            usageError("unknown option " + arg);
        } else if (o.archive.empty()) {
            o.archive = arg;
        } else {
            o.files.push_back(arg);
        }
    }
    if (o.action == Action::kNone) usageError("no action given");
    if (o.archive.empty()) usageError("no archive given");
    // -c is left out of this test, so without files it writes an archive with no members.
    if ((o.action == Action::kAdd || o.action == Action::kReplace) && o.files.empty())
        usageError("no files to put in the archive");
    return o;
}

// "build/main.o" gives "main.o". Members are stored under this name, so -r matches files whatever
// folder they come from.
std::string baseName(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The members a file given to -c, -a or -r adds: an object as itself, an
// archive (with --merge) as its members.  Anything else is refused, as is
// an object that does not read back.
std::vector<ArchiveMember> membersOf(const std::string& path, bool merge) {
    std::string bytes = readWholeFile(path, kFileLimit);
    if (merge && isArchive(bytes)) {
        std::vector<ArchiveMember> members = readArchive(bytes, path);
        for (const ArchiveMember& m : members) readObjectFile(m.bytes, path + "(" + m.name + ")");
        return members;
    }
    // Without --merge an archive ends up here too, hence the hint in the message.
    if (!isObjectFile(bytes))
        throw ObjectError(path + ": not an object file" +
                          (isArchive(bytes) ? " (an archive: --merge adds its members)" : ""));
    // Called only for the ObjectError it throws on a malformed object; the result is dropped and
    // the original bytes are stored.
    readObjectFile(bytes, path);
    return {
        ArchiveMember{baseName(path), std::move(bytes)}
    };
}

// An existing archive's members; none where it does not exist yet.
std::vector<ArchiveMember> existing(const std::string& archive, bool mustExist) {
    // Opened only to learn why it cannot be: a missing file may count as an empty archive, but any
    // other failure goes on to readWholeFile() rather than passing for one.
    std::FILE* f = std::fopen(archive.c_str(), "rb");
    if (!f && errno == ENOENT && !mustExist) return {};
    if (f) std::fclose(f);
    return readArchive(readWholeFile(archive, kFileLimit), archive);
}

// A member's name as a file written by -x: a plain name in this folder.
bool safeName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

int run(const Options& o) {
    // -x and -l are exempt because their extra arguments are not files to be put in the archive.
    for (const std::string& f : o.files)
        if (o.action != Action::kExtract && o.action != Action::kList && sameFile(f, o.archive))
            throw IoError(o.archive, "the archive is also one of the files to put in it");
    switch (o.action) {
    case Action::kList:
        for (const ArchiveMember& m : existing(o.archive, true))
            std::printf("%s\n", m.name.c_str());
        return 0;
    case Action::kExtract: {
        const std::vector<ArchiveMember> members = existing(o.archive, true);
        // Every wanted name is looked up before the first write, so a misspelled one leaves the
        // folder untouched.
        for (const std::string& want : o.files)
            if (std::none_of(members.begin(), members.end(),
                             [&](const ArchiveMember& m) { return m.name == want; }))
                throw ObjectError(o.archive + ": no member " + want);
        for (const ArchiveMember& m : members) {
            if (!o.files.empty() &&
                std::find(o.files.begin(), o.files.end(), m.name) == o.files.end())
                continue;
            if (!safeName(m.name))
                throw ObjectError(o.archive + ": member name \"" + m.name +
                                  "\" is not a plain file name; not extracted");
            replaceFile(m.name, m.bytes);
        }
        return 0;
    }
    case Action::kCreate:
    case Action::kAdd:
    case Action::kReplace: {
        std::vector<ArchiveMember> members;
        // -c starts from nothing, so an archive already there loses its old members.
        if (o.action != Action::kCreate) members = existing(o.archive, false);
        for (const std::string& f : o.files) {
            for (ArchiveMember& m : membersOf(f, o.merge)) {
                // The search also covers members placed earlier in this run. With -r, an archive
                // of a.o and b.o given b.o and c.o becomes a.o, the new b.o in its old position,
                // then c.o. With -a a repeated name is simply appended, so duplicates can exist;
                // -r then replaces the first.
                auto same = std::find_if(members.begin(), members.end(),
                                         [&](const ArchiveMember& e) { return e.name == m.name; });
                if (o.action == Action::kReplace && same != members.end())
                    *same = std::move(m);
                else
                    members.push_back(std::move(m));
            }
        }
        // Reached only after every file has been read and accepted, so a refused file leaves the
        // archive as it was.
        replaceFile(o.archive, writeArchive(members));
        return 0;
    }
    case Action::kNone: break;
    }
    return 1;
}

}  // namespace
}  // namespace orvex

int main(int argc, char** argv) {
    // Outside the try block because parse() reports its own errors and exits.
    const orvex::Options o = orvex::parse(argc, argv);
    try {
        return orvex::run(o);
    } catch (const orvex::IoError& e) {
        std::fprintf(stderr, "orvex-ar: %s: %s\n", e.file().c_str(), e.reason().c_str());
    } catch (const orvex::ObjectError& e) {
        std::fprintf(stderr, "orvex-ar: %s\n", e.what());
    }
    return 1;
}
