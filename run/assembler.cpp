/*
 * Assembles a source in memory and fills a Program from the result. The engine works through
 * pointers to the local host, file finder, reader and writer, so these must stay alive while it
 * runs. Diagnostics are printed first; the image and names are loaded only when there were no
 * errors, so a failed assembly leaves the program untouched.
 */
#include "run/assembler.h"

#include <cstdio>

#include "output/diagnostics.h"
#include "output/objectfile.h"
#include "output/symbolfile.h"
#include "platform/textfile.h"
#include "source/files.h"

namespace orvex::run {

namespace {

// The engine's host: no listing; the object is loaded into the image.
class RunHost : public Host {
  public:
    void appendLine(std::string_view) override {}
    bool listingOn() override { return false; }
    bool objectOn() override { return true; }
};

// FILE:LINE of an origin, as orvex-asm writes it.
std::string location(const Engine& engine, const std::string& source, const Origin& o) {
    // File 0 is the main source, whose path the caller supplies; other numbers are looked up in
    // the engine.
    std::string text =
        (o.file == 0 ? source : engine.fileName(o.file)) + ":" + std::to_string(o.line);
    // A negative index means that the line came from no macro.
    if (o.macro >= 0) {
        const std::string body = o.bodyFile == 0 ? source : engine.fileName(o.bodyFile);
        text += ": in macro " + engine.source.macros[std::size_t(o.macro)].name + " (" + body +
                ":" + std::to_string(o.bodyLine) + ")";
    }
    return text;
}

}  // namespace

bool assembleSource(const std::string& path, const AssemblyOptions& options, Program& program) {
    RunHost host;
    Engine engine(host);
    engine.startDialect = options.dialect;
    DiskFiles files;
    files.searchDirs = options.includeDirs;
    engine.files = &files;
    engine.srcname = path;
    engine.predefined = options.defines;
    TextReader source;
    // Stays closed: the host turns the listing off, and the engine just gets the pointer.
    TextWriter lst;
    try {
        source.open(path);
        engine.srcfile = &source;
        engine.lstfile = &lst;
        engine.assemble();
        source.close();
    } catch (const ZeroDivisor&) {
        // What was reported before the abandoned point is printed here, because the throw skips
        // the printing below.
        for (const Report* r : printOrder(engine.reports, !options.noWarnings))
            std::fputs(textDiagnostic(*r).c_str(), stderr);
        throw LoadError(location(engine, path, engine.where()) +
                        ": fatal: zero divisor; assembly abandoned");
    } catch (const IoError& e) {
        throw LoadError(e.file() + ": " + e.reason());
    }
    for (const Report* r : printOrder(engine.reports, !options.noWarnings))
        std::fputs(textDiagnostic(*r).c_str(), stderr);
    if (engine.errcnt != 0)
        std::fprintf(stderr, "%s: Total errors=%d\n", path.c_str(), engine.errcnt);
    // Hints appear for failed assemblies too, so this comes before the return.
    for (const Hint* h : {&engine.hint, &engine.hint6309})
        if (h->kind != HintKind::kNone)
            std::fprintf(stderr, "%s: note: %s\n", location(engine, path, h->origin).c_str(),
                         hintText(*h).c_str());
    if (engine.errcnt != 0) return false;
    loadImage(engine.object, program.image);
    program.start = engine.object.entry;
    // Set before names are added, so that they follow the source's own case rule.
    program.names.caseSensitive = options.dialect.caseSensitive;
    for (int i = 0; i < engine.symbols.size(); ++i) {
        const Symbol& s = engine.symbols[i];
        if (!s.variable && isPlainName(s.name)) program.names.add(s.name, s.val);
    }
    return true;
}

}  // namespace orvex::run
