// orvex-asm: the command-line assembler for shells and Makefiles.
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "engine/engine.h"
#include "output/formats.h"
#include "output/objectfile.h"
#include "platform/samefile.h"
#include "platform/textfile.h"

using namespace orvex;

namespace {

constexpr const char* kVersion = "orvex-asm 1.42";

constexpr const char* kUsage =
    "usage: orvex-asm [options] SOURCE...\n"
    "Assembles each 6809 SOURCE into a listing (.lst) and an object file (Motorola\n"
    "S-records, .s19, unless -f says otherwise) written beside it.\n"
    "\n"
    "  -l FILE        listing file name (one SOURCE only)\n"
    "  -o FILE        object file name (one SOURCE only)\n"
    "  -f, --format=FORMAT\n"
    "                 object file format:\n"
    "                   srec  Motorola S-records, .s19 (the default)\n"
    "                   bin   memory image from the lowest to the highest address\n"
    "                         written, gaps filled with the --fill byte, .bin\n"
    "                   ihex  Intel HEX, .hex\n"
    "                   decb  Color Computer disk BASIC binary (LOADM), .bin\n"
    "  --fill=BYTE    gap byte of -f bin: $HH, 0xHH or decimal (default $FF)\n"
    "  --no-listing   write no listing\n"
    "  --no-object    write no object file\n"
    "  -e FILE        write the error list (the message area's lines, CR LF) to FILE\n"
    "  -q             quiet: print nothing but diagnostics\n"
    "  -h, --help     show this help\n"
    "  --version      show the version\n"
    "\n"
    "Exit status: 0 no errors, 1 errors in a source, 2 usage error or abandoned run.\n";

struct Options {
    std::string listing, object, errorList;
    bool noListing = false, noObject = false, quiet = false;
    ObjectFormat format = ObjectFormat::Srec;
    uint8_t fill = 0xFF;
    bool fillGiven = false;
    std::vector<std::string> sources;
};

// The engine's host: the switches of the command line, the error list kept
// for -e, and each report echoed to standard error as SOURCE:LINE.
class CliHost : public Host {
  public:
    CliHost(const Options& opt, std::string& errorList) : opt_(opt), errorList_(errorList) {}
    void attach(const Engine* engine, const std::string* source) {
        engine_ = engine;
        source_ = source;
    }
    void appendLine(std::string_view text) override {
        if (!opt_.errorList.empty()) {
            errorList_.append(text);
            errorList_.append("\r\n");
        }
        static constexpr std::string_view kMark = ":error ";
        if (text.substr(0, 5) != "Line ") return;
        std::size_t at = text.find(kMark);
        if (at == std::string_view::npos) return;
        std::string_view message = text.substr(at + kMark.size());
        std::fprintf(stderr, "%s:%u: error: %.*s\n%s\n", source_->c_str(), engine_->lineno,
                     int(message.size()), message.data(), engine_->linebuf);
    }
    bool listingOn() override { return !opt_.noListing; }
    bool objectOn() override { return !opt_.noObject; }

  private:
    const Options& opt_;
    std::string& errorList_;
    const Engine* engine_ = nullptr;
    const std::string* source_ = nullptr;
};

[[noreturn]] void usageError(const std::string& text) {
    std::fprintf(stderr, "orvex-asm: %s\n", text.c_str());
    std::fprintf(stderr, "Try 'orvex-asm --help'.\n");
    std::exit(2);
}

// --fill's byte: $HH, 0xHH or decimal, 0 to 255.
bool parseByte(const std::string& text, uint8_t& byte) {
    std::string digits = text;
    int base = 10;
    if (digits.size() > 1 && digits[0] == '$') {
        digits.erase(0, 1);
        base = 16;
    } else if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        digits.erase(0, 2);
        base = 16;
    }
    if (digits.empty() || digits.size() > 3) return false;
    unsigned long v = 0;
    for (char c : digits) {
        int d = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                : std::isxdigit(static_cast<unsigned char>(c))
                    ? std::tolower(static_cast<unsigned char>(c)) - 'a' + 10
                    : 99;
        if (d >= base) return false;
        v = v * unsigned(base) + unsigned(d);
    }
    if (v > 255) return false;
    byte = uint8_t(v);
    return true;
}

// -f/--format and --fill, as "-f X", "--format=X", "--format X", "--fill=B"
// or "--fill B".  Returns false when `a` is none of them.
bool parseObjectOption(const std::string& a, int& i, int argc, char** argv, Options& opt) {
    std::string name = a, value;
    bool inline_ = false;
    if (std::size_t eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
        name = a.substr(0, eq);
        value = a.substr(eq + 1);
        inline_ = true;
    }
    if (name != "-f" && name != "--format" && name != "--fill") return false;
    if (!inline_) {
        if (i + 1 >= argc) usageError(name + " needs a value");
        value = argv[++i];
    }
    if (name == "--fill") {
        if (!parseByte(value, opt.fill))
            usageError("--fill needs a byte ($00 to $FF, 0x00 to 0xFF or 0 to 255), not '" + value +
                       "'");
        opt.fillGiven = true;
    } else if (auto format = objectFormatNamed(value)) {
        opt.format = *format;
    } else {
        usageError("unknown object format '" + value + "' (srec, bin, ihex or decb)");
    }
    return true;
}

Options parse(int argc, char** argv) {
    Options opt;
    bool onlySources = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](const char* what) {
            if (i + 1 >= argc) usageError(std::string(what) + " needs a file name");
            return std::string(argv[++i]);
        };
        if (onlySources || a.empty() || a[0] != '-' || a == "-") {
            opt.sources.push_back(a);
        } else if (a == "--") {
            onlySources = true;
        } else if (a == "-h" || a == "--help") {
            std::fputs(kUsage, stdout);
            std::exit(0);
        } else if (a == "--version") {
            std::printf("%s\n", kVersion);
            std::exit(0);
        } else if (a == "-l") {
            opt.listing = value("-l");
        } else if (a == "-o") {
            opt.object = value("-o");
        } else if (a == "-e") {
            opt.errorList = value("-e");
        } else if (a == "--no-listing") {
            opt.noListing = true;
        } else if (a == "--no-object") {
            opt.noObject = true;
        } else if (a == "-q") {
            opt.quiet = true;
        } else if (parseObjectOption(a, i, argc, argv, opt)) {
        } else {
            usageError("unknown option '" + a + "'");
        }
    }
    if (opt.sources.empty()) usageError("no source file given");
    if (opt.fillGiven && opt.format != ObjectFormat::Binary)
        usageError("--fill applies to -f bin only");
    if (opt.sources.size() > 1 && (!opt.listing.empty() || !opt.object.empty()))
        usageError("-l and -o take one source only");
    for (const std::string& src : opt.sources)
        if (!opt.errorList.empty() && sameFile(src, opt.errorList))
            usageError("the error list would replace the source " + src);
    return opt;
}

enum Outcome { kClean = 0, kErrors = 1, kAbandoned = 2 };

// Removes an output that an abandoned run left half written, so that it
// cannot be taken for a good one.  Only a regular file is removed: a device
// named as the output (/dev/full, /dev/null, a terminal) or a FIFO is left
// alone, which matters when the run has root's rights; through a link the
// file it reaches is emptied and the link kept.
void discardOutput(const std::string& name) {
    struct stat st;
    if (::lstat(name.c_str(), &st) != 0) return;
    if (S_ISREG(st.st_mode)) {
        ::unlink(name.c_str());
    } else if (S_ISLNK(st.st_mode) && ::stat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        // Should emptying fail, nothing more can be done.
        [[maybe_unused]] int ignored = ::truncate(name.c_str(), 0);
    }
}

// A binary image runs from the lowest to the highest address written, so
// a few bytes far apart make a big file: say how big, and what it spans.
void printImageSize(const MemoryImage& image) {
    if (image.empty()) {
        std::printf(" (empty: no bytes written)");
        return;
    }
    std::printf(" (%zu bytes, $%04X-$%04X)", image.span(), unsigned(image.lowest()),
                unsigned(image.highest()));
}

Outcome assembleOne(const Options& opt, const std::string& src, CliHost& host) {
    const bool lstOn = !opt.noListing, objOn = !opt.noObject;
    const std::string lstname = opt.listing.empty() ? changeExt(src, ".lst") : opt.listing;
    const std::string objname =
        opt.object.empty() ? changeExt(src, objectExtension(opt.format)) : opt.object;

    TextReader srcfile;
    TextWriter lstfile;
    ObjectFile objfile(opt.format, opt.fill);
    Engine engine(host);
    host.attach(&engine, &src);
    bool lstMade = false, objMade = false;
    try {
        checkDistinctFiles(src, lstname, lstOn, objname, objOn);
        srcfile.open(src);
        if (lstOn) {
            lstfile.open(lstname);
            lstMade = true;
        }
        if (objOn) {
            objfile.open(objname);
            objMade = true;
        }
        engine.srcfile = &srcfile;
        engine.lstfile = &lstfile;
        engine.objfile = &objfile.engineWriter();
        engine.assemble();
        srcfile.close();
        lstfile.close();
        objfile.close();
    } catch (const std::exception& e) {
        // No half-written S-record file may be taken for a good one.
        try {
            srcfile.close();
        } catch (...) {
        }
        try {
            lstfile.close();
        } catch (...) {
        }
        objfile.abandon();
        if (lstMade) discardOutput(lstname);
        if (objMade) discardOutput(objname);
        if (const auto* zero = dynamic_cast<const ZeroDivisor*>(&e))
            std::fprintf(stderr, "%s:%u: fatal: zero divisor; assembly abandoned\n", src.c_str(),
                         zero->line());
        else if (const auto* io = dynamic_cast<const IoError*>(&e))
            std::fprintf(stderr, "orvex-asm: %s: %s; assembly of %s abandoned\n",
                         io->file().c_str(), io->reason().c_str(), src.c_str());
        else
            std::fprintf(stderr, "orvex-asm: %s: %s; assembly abandoned\n", src.c_str(), e.what());
        return kAbandoned;
    }

    if (engine.errcnt != 0)
        std::fprintf(stderr, "%s: Total errors=%d\n", src.c_str(), engine.errcnt);
    if (!opt.quiet) {
        std::printf("%s: %d error%s", src.c_str(), engine.errcnt, engine.errcnt == 1 ? "" : "s");
        if (lstOn) std::printf(", listing %s", lstname.c_str());
        if (objOn) std::printf(", object %s", objname.c_str());
        if (objOn && opt.format == ObjectFormat::Binary) printImageSize(*objfile.image());
        std::printf("\n");
    }
    return engine.errcnt ? kErrors : kClean;
}

}  // namespace

int main(int argc, char** argv) {
    Options opt = parse(argc, argv);
    std::string errorList;
    CliHost host(opt, errorList);
    int status = kClean;
    for (const std::string& src : opt.sources) {
        Outcome o = assembleOne(opt, src, host);
        if (o > status) status = o;
    }
    if (!opt.errorList.empty()) {
        try {
            TextWriter out;
            out.open(opt.errorList);
            out.write(errorList);
            out.close();
        } catch (const IoError& e) {
            std::fprintf(stderr, "orvex-asm: %s: %s\n", e.file().c_str(), e.reason().c_str());
            status = kAbandoned;
        }
    }
    std::fflush(stdout);
    if (std::ferror(stdout)) status = kAbandoned;
    return status;
}
