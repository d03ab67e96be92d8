#include "lsp/analysis.h"

#include <algorithm>
#include <unordered_map>

#include "lsp/uri.h"

namespace orvex::lsp {

namespace {

// The editor shows reports from Engine::reports; the message area's text
// is not needed, nor a listing or an object file.
class QuietHost : public Host {
  public:
    void appendLine(std::string_view) override {}
    bool listingOn() override { return false; }
    bool objectOn() override { return false; }
};

bool before(const Place& a, const Place& b) {
    if (a.file != b.file) return a.file < b.file;
    if (a.line != b.line) return a.line < b.line;
    return a.column < b.column;
}

// The name a local label is written with: "1$" of the symbol "1$.3".
std::string shownName(const char* name) {
    std::string s = name;
    std::size_t dollar = s.find('$');
    if (dollar != std::string::npos && dollar + 1 < s.size() && s[dollar + 1] == '.')
        s.resize(dollar + 1);
    return s;
}

}  // namespace

int Analysis::fileIndex(const std::string& path) const {
    for (std::size_t i = 0; i < files.size(); ++i)
        if (files[i] == path) return int(i);
    return -1;
}

const NameRef* Analysis::refAt(int file, uint32_t line, uint16_t column) const {
    Place key{file, line, 0, 0};
    auto it = std::lower_bound(refs.begin(), refs.end(), key,
                               [](const NameRef& r, const Place& k) { return before(r.place, k); });
    for (; it != refs.end() && it->place.file == file && it->place.line == line; ++it) {
        // The cursor just behind a name is on it too, as editors place it after typing.
        if (column >= it->place.column && column <= it->place.column + it->place.length)
            return &*it;
    }
    return nullptr;
}

std::vector<const LineInfo*> Analysis::linesAt(int file, uint32_t line) const {
    Place key{file, line, 0, 0};
    auto it =
        std::lower_bound(lines.begin(), lines.end(), key, [](const LineInfo& l, const Place& k) {
            return l.place.file != k.file ? l.place.file < k.file : l.place.line < k.line;
        });
    std::vector<const LineInfo*> out;
    for (; it != lines.end() && it->place.file == file && it->place.line == line; ++it)
        out.push_back(&*it);
    return out;
}

std::shared_ptr<const Analysis> analyse(const std::string& root, const Project& project,
                                        const Buffers& buffers) {
    auto a = std::make_shared<Analysis>();
    a->root = root;
    a->dialect = project.dialect;

    QuietHost host;
    Engine engine(host);
    engine.checkSizes = false;
    engine.startDialect = a->dialect;
    EditorFiles files(buffers, project.includeDirs);
    engine.files = &files;
    engine.predefined = project.defines;
    engine.clock = buildStamp;  // the bytes of DTS and DTB as orvex-asm writes them
    Facts facts;
    engine.facts = &facts;

    // Joined sources follow the first one as one program, each read by
    // the engine through the editor's files and reported under its own name.
    const bool join = project.joins(root);
    const std::string& first = join ? project.sources.front() : root;
    if (join) engine.joined.assign(project.sources.begin() + 1, project.sources.end());
    std::string text;
    if (!files.text(first, text)) a->abandoned = "cannot read " + first;

    TextReader src;
    src.openMemory(text);
    engine.srcfile = &src;
    engine.srcname = first;
    try {
        engine.assemble();
    } catch (const ZeroDivisor&) {
        a->abandoned = "zero divisor; assembly abandoned";
    } catch (const IoError& e) {
        a->abandoned = e.file() + ": " + e.reason() + "; assembly abandoned";
    } catch (const std::exception& e) {
        a->abandoned = std::string(e.what()) + "; assembly abandoned";
    }

    // The run's files by the engine's index, then joined sources an
    // abandoned run did not reach, so that their diagnostics are cleared.
    a->files = engine.source.files();
    if (join)
        for (const std::string& path : project.sources)
            if (a->fileIndex(path) < 0) a->files.push_back(path);
    auto placeOf = [&](int file, uint32_t line) {
        Place p;
        if (file >= 0 && std::size_t(file) < engine.source.files().size()) {
            p.file = file;
            p.line = line;
        }
        return p;
    };

    for (const Report& r : engine.reports) {
        Diagnostic d;
        d.severity = r.severity == Severity::kError ? 1 : r.severity == Severity::kWarning ? 2 : 3;
        d.code = std::string(reportCodeName(r));
        d.message = r.message;
        d.place = placeOf(r.origin.file, r.origin.line);
        if (r.origin.macro >= 0) {
            // The fault's columns are in the expanded body line: the call
            // line is marked whole, the body line where the fault is.
            d.body = placeOf(r.origin.bodyFile, r.origin.bodyLine);
            d.body.column = r.first;
            d.body.length = uint16_t(r.last - r.first);
            d.message +=
                " (in macro " + r.macro + ", line " + std::to_string(r.origin.bodyLine) + ")";
        } else {
            d.place.column = r.first;
            d.place.length = uint16_t(r.last - r.first);
        }
        a->diagnostics.push_back(std::move(d));
    }
    // The run's first hint: a switch that would take a line this dialect
    // rejects, told on the line (the calling line of an expansion).
    if (engine.hint.kind != HintKind::kNone) {
        Diagnostic d;
        d.place = placeOf(engine.hint.origin.file, engine.hint.origin.line);
        d.severity = 3;
        d.code = "hint";
        d.message = hintText(engine.hint);
        a->diagnostics.push_back(std::move(d));
    }
    if (!a->abandoned.empty()) {
        Diagnostic d;
        d.place = placeOf(engine.where().file, engine.where().line);
        if (d.place.line == 0) d.place = Place{0, 1, 0, 0};
        d.code = "abandoned";
        d.message = a->abandoned;
        a->diagnostics.push_back(std::move(d));
    }

    // What the project file holds that cannot be used: said on the first
    // line of the program, since it may be why the program fails.
    for (const std::string& problem : project.problems) {
        Diagnostic d;
        d.place = Place{0, 1, 0, 0};
        d.severity = 2;
        d.code = "project-file";
        d.message = project.file + ": " + problem;
        a->diagnostics.push_back(std::move(d));
    }

    // Names: each symbol and macro met becomes a target.
    std::unordered_map<int, int> ofSymbol;
    auto symbolTarget = [&](int slot) {
        auto [it, added] = ofSymbol.emplace(slot, int(a->targets.size()));
        if (added) {
            Target t;
            t.name = shownName(engine.symbols[slot].name);
            t.value = engine.symbols[slot].val;
            a->targets.push_back(std::move(t));
        }
        return it->second;
    };
    const int macros = engine.source.macros.size();
    std::vector<int> ofMacro(std::size_t(macros), -1);
    for (int m = 0; m < macros; ++m) {
        const Macro& macro = engine.source.macros[m];
        a->macroNames.push_back(macro.name);
        Target t;
        t.name = macro.name;
        t.macro = true;
        t.kind = UseKind::kLabel;
        t.definedAt = placeOf(macro.file, macro.line);
        t.definedAt.length = uint16_t(macro.name.size());
        ofMacro[std::size_t(m)] = int(a->targets.size());
        a->refs.push_back(NameRef{t.definedAt, UseKind::kLabel, int(a->targets.size())});
        a->targets.push_back(std::move(t));
    }
    for (const NameUse& u : facts.uses) {
        if (u.kind == UseKind::kMacroCall) {
            if (u.symbol < 0 || u.symbol >= macros) continue;
            Place p = placeOf(u.origin.file, u.origin.line);
            p.column = u.column;
            p.length = u.length;
            a->refs.push_back(NameRef{p, u.kind, ofMacro[std::size_t(u.symbol)]});
            continue;
        }
        int t = symbolTarget(u.symbol);
        Target& target = a->targets[std::size_t(t)];
        if (u.kind == UseKind::kDefine) {
            target.kind = UseKind::kDefine;
            continue;
        }
        Place p = placeOf(u.origin.file, u.origin.line);
        p.column = u.column;
        p.length = u.length;
        if (u.kind != UseKind::kReference && target.kind == UseKind::kReference) {
            target.kind = u.kind;
            target.definedAt = p;
        }
        a->refs.push_back(NameRef{p, u.kind, t});
    }
    std::stable_sort(a->refs.begin(), a->refs.end(),
                     [](const NameRef& x, const NameRef& y) { return before(x.place, y.place); });
    // A macro's body line is read once for each call: one use each.
    a->refs.erase(std::unique(a->refs.begin(), a->refs.end(),
                              [](const NameRef& x, const NameRef& y) {
                                  return x.target == y.target && x.place.file == y.place.file &&
                                         x.place.line == y.place.line &&
                                         x.place.column == y.place.column;
                              }),
                  a->refs.end());

    a->lines.reserve(facts.lines.size());
    for (const LineFact& f : facts.lines) {
        LineInfo l;
        l.place = placeOf(f.origin.file, f.origin.line);
        l.place.column = f.opcColumn;
        l.place.length = f.opcLength;
        l.expansion = f.origin.macro >= 0;
        l.macro = f.origin.macro;
        l.address = f.address;
        l.value = f.value;
        l.length = f.length;
        l.code = f.code;
        l.kept = f.kept;
        l.cls = f.cls;
        l.pstype = f.pstype;
        a->lines.push_back(l);
    }
    std::stable_sort(a->lines.begin(), a->lines.end(), [](const LineInfo& x, const LineInfo& y) {
        return x.place.file != y.place.file ? x.place.file < y.place.file
                                            : x.place.line < y.place.line;
    });
    a->bytes = std::move(facts.bytes);
    a->usedExtended = engine.usedExtended;
    return a;
}

}  // namespace orvex::lsp
