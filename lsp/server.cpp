/*
 * Two threads share the work: the one in run() parses messages, replies to protocol errors and
 * records edits, while the worker in work() assembles programs and answers questions. They meet in
 * the maps and queues under mutex_, and wake_ tells the worker that something was added. An edit
 * passes through notification() and changed() into dirty_ with a fresh stamp; runProgram() then
 * stores the analysis in results_ and publishes its diagnostics. A question is checked in
 * request(), queued, and answered from results_. The flags initialized_ and shutdown_ are used
 * only by the thread in run(), so they need no lock.
 */
#include "lsp/server.h"

#include <algorithm>

#include "lsp/features.h"
#include "lsp/project.h"
#include "lsp/textedit.h"
#include "lsp/uri.h"

namespace orvex::lsp {

namespace {

// JSON-RPC's and the protocol's error codes.
constexpr int kParseError = -32700, kInvalidRequest = -32600, kMethodNotFound = -32601,
              kInvalidParams = -32602, kServerNotInitialized = -32002, kRequestCancelled = -32800;

// JSON text of any value, with bytes that are not UTF-8 (a binary source's
// text quoted in a message) replaced rather than failing.
std::string text(const json& j) { return j.dump(-1, ' ', false, json::error_handler_t::replace); }

// Throws a json exception when a member is missing or has the wrong type; dispatch() turns that
// into an "Invalid params" reply.
std::string pathOf(const json& params) {
    return uriToPath(params.at("textDocument").at("uri").get<std::string>());
}

uint32_t lineOf(const json& params) { return params.at("position").at("line").get<uint32_t>(); }

// Columns are kept in 16 bits, so a larger one is clamped rather than wrapped: 70000 becomes
// 65535, not 4464.
uint16_t columnOf(const json& params) {
    uint32_t c = params.at("position").at("character").get<uint32_t>();
    return uint16_t(std::min<uint32_t>(c, 0xFFFF));
}

}  // namespace

// worker_ is the last member declared, so the mutex, maps and queues that work() uses exist before
// its thread starts.
Server::Server(int in, int out) : reader_(in), writer_(out), worker_([this] { work(); }) {}

Server::~Server() { finish(std::chrono::milliseconds(2000)); }

// The order matters: once the worker is joined nothing more can be queued from it, so the flush
// covers its last reply. A run under way is completed first, and that wait is not part of `limit`;
// questions still queued are left unanswered. The joinable() test lets the destructor call this
// again after an explicit call.
bool Server::finish(std::chrono::milliseconds limit) {
    {
        // Set under the lock, so the worker cannot test stop_, miss the change and then sleep
        // through the notification.
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
    return writer_.flush(limit);
}

int Server::run() {
    std::string body;
    for (;;) {
        MessageReader::Status status = reader_.next(body);
        if (status == MessageReader::kEnd) return shutdown_ ? 0 : 1;
        if (status == MessageReader::kBadHeader) continue;
        json message = json::parse(body, nullptr, false);
        if (message.is_discarded()) {
            replyError(nullptr, kParseError, "Parse error: the message is not JSON");
            continue;
        }
        if (message.is_object()) {
            auto method = message.find("method");
            // Handled ahead of dispatch(), so that exit works even before initialize, when other
            // notifications are dropped.
            if (method != message.end() && *method == "exit") return shutdown_ ? 0 : 1;
        }
        dispatch(message);
    }
}

// Called from both threads, with or without mutex_ held: the writer has its own lock and only
// queues the text, so this does not wait for the client.
void Server::send(const json& message) { writer_.send(text(message)); }

void Server::reply(const json& id, json result) {
    send(json{
        {"jsonrpc", "2.0"            },
        {"id",      id               },
        {"result",  std::move(result)}
    });
}

void Server::replyError(const json& id, int code, const std::string& message) {
    send(json{
        {"jsonrpc", "2.0"                                 },
        {"id",      id                                    },
        {"error",   {{"code", code}, {"message", message}}}
    });
}

void Server::dispatch(const json& message) {
    if (!message.is_object()) {
        replyError(nullptr, kInvalidRequest, "Invalid request: not an object");
        return;
    }
    const bool hasId = message.contains("id");
    json id = hasId ? message["id"] : json(nullptr);
    // An id of another type is answered as null, but hasId stays true, so the message is still
    // treated as a request and gets a reply.
    if (hasId && !(id.is_number_integer() || id.is_string())) id = nullptr;
    auto method = message.find("method");
    if (method == message.end() || !method->is_string()) {
        // A response to a request of ours (none is made) needs no answer.
        if (hasId && (message.contains("result") || message.contains("error"))) return;
        replyError(id, kInvalidRequest, "Invalid request: no method");
        return;
    }
    const std::string name = method->get<std::string>();
    json params = message.value("params", json::object());
    try {
        if (hasId)
            request(id, name, params);
        else
            notification(name, params);
    } catch (const json::exception& e) {
        // A notification has no id to answer to, so one with bad parameters is dropped in silence.
        if (hasId) replyError(id, kInvalidParams, std::string("Invalid params: ") + e.what());
    }
}

void Server::request(const json& id, const std::string& method, const json& params) {
    if (method == "initialize") {
        initialized_ = true;
        // The value 2 for "change" asks for incremental edits, which notification() applies one by
        // one; an edit without a range is accepted as well.
        json capabilities{
            {"textDocumentSync",
             {{"openClose", true}, {"change", 2}, {"save", {{"includeText", false}}}}},
            {"hoverProvider",          true                                          },
            {"definitionProvider",     true                                          },
            {"referencesProvider",     true                                          },
            {"documentSymbolProvider", true                                          },
            {"completionProvider",     {{"triggerCharacters", json::array()}}        },
        };
        reply(id, json{
                      {"capabilities", capabilities                                       },
                      {"serverInfo",   {{"name", "orvex-lsp"}, {"version", ORVEX_VERSION}}}
        });
        return;
    }
    if (!initialized_) {
        replyError(id, kServerNotInitialized, "the server is not initialized");
        return;
    }
    if (shutdown_) {
        replyError(id, kInvalidRequest, "the server is shutting down");
        return;
    }
    if (method == "shutdown") {
        shutdown_ = true;
        reply(id, nullptr);
        return;
    }
    static const std::set<std::string> questions = {
        "textDocument/hover", "textDocument/definition", "textDocument/references",
        "textDocument/documentSymbol", "textDocument/completion"};
    if (!questions.count(method)) {
        replyError(id, kMethodNotFound, "Method not found: " + method);
        return;
    }
    // Checked here, so that a malformed question gets its error at once.
    pathOf(params);
    // A request for document symbols carries no position. For the others these calls run only for
    // their exceptions: answer() repeats them on the worker thread, where no handler would catch a
    // failure.
    if (method != "textDocument/documentSymbol") {
        lineOf(params);
        columnOf(params);
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        questions_.push_back(Question{id, method, params});
    }
    wake_.notify_one();
}

void Server::notification(const std::string& method, const json& params) {
    if (!initialized_) return;
    if (method == "$/cancelRequest") {
        json id = params.at("id");
        std::lock_guard<std::mutex> lock(mutex_);
        // Stored as JSON text, which keeps the number 1 and the string "1" apart. The set is
        // looked up when the question reaches the front of the queue, so a question already being
        // answered is not interrupted.
        cancelled_.insert(text(id));
        return;
    }
    if (method == "workspace/didChangeWatchedFiles") {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const json& change : params.at("changes"))
            changed(uriToPath(change.at("uri").get<std::string>()));
        wake_.notify_one();
        return;
    }
    if (method.rfind("textDocument/did", 0) != 0) return;  // initialized, $/..., and the rest
    const std::string path = pathOf(params);
    if (path.empty()) return;  // not a file: nothing to assemble
    const json& document = params.at("textDocument");
    std::unique_lock<std::mutex> lock(mutex_);
    if (method == "textDocument/didOpen" || method == "textDocument/didChange") {
        std::string newText;
        if (method == "textDocument/didOpen") {
            newText = document.at("text").get<std::string>();
        } else {
            // Edits in order, each on the text the one before left; an edit
            // without a range is the whole text.
            auto known = documents_.find(path);
            // The edits work on a copy. If a later edit in the list is malformed, the exception
            // leaves the stored document as it was, without half of the changes.
            if (known != documents_.end()) newText = *known->second.text;
            for (const json& change : params.at("contentChanges")) {
                const std::string& replacement = change.at("text").get_ref<const std::string&>();
                auto range = change.find("range");
                if (range == change.end()) {
                    newText = replacement;
                    continue;
                }
                const json& from = range->at("start");
                const json& to = range->at("end");
                applyEdit(newText, from.at("line").get<uint32_t>(),
                          from.at("character").get<uint32_t>(), to.at("line").get<uint32_t>(),
                          to.at("character").get<uint32_t>(), replacement);
            }
        }
        Document& d = documents_[path];
        d.uri = document.at("uri").get<std::string>();
        d.version = document.value("version", int64_t(0));
        // A new string replaces the old one instead of changing it in place, because answer() goes
        // on reading the text through its own pointer after releasing the lock. documents_ and
        // buffers_ must be updated together.
        d.text = std::make_shared<const std::string>(std::move(newText));
        buffers_[path] = d.text;
        changed(path);
    } else if (method == "textDocument/didSave") {
        if (params.contains("text") && documents_.count(path)) {
            Document& d = documents_[path];
            d.text = std::make_shared<const std::string>(params["text"].get<std::string>());
            buffers_[path] = d.text;
        }
        changed(path);
    } else if (method == "textDocument/didClose") {
        documents_.erase(path);
        buffers_.erase(path);
        // Only a program whose root is the closed file can be dropped here, and only if none of
        // its files is still open; the file itself was removed above and does not count. In the
        // other cases changed() marks the programs that hold it, to run again without its buffer.
        auto own = results_.find(path);
        bool stillOpen = false;
        if (own != results_.end())
            for (const std::string& f : own->second->files)
                stillOpen = stillOpen || documents_.count(f);
        if (own != results_.end() && !stillOpen) {
            // Its program is no longer in the editor: its diagnostics go.
            for (const std::string& f : published_[path]) publishEmpty(f);
            published_.erase(path);
            results_.erase(own);
            latest_[path] = ++stamp_;  // a run under way publishes nothing
            dirty_.erase(path);
        } else {
            changed(path);
        }
    } else {
        return;
    }
    lock.unlock();
    wake_.notify_one();
}

// The program a file belongs to when no run has placed it yet: the joined
// sources of its project, or the file itself.
std::string Server::rootFor(const std::string& path) const {
    // Every joined source maps to the first one, so the joined program has a single entry in
    // results_. With sources a.asm and b.asm, opening b.asm marks a.asm.
    Project p = projectFor(path);
    if (p.joins(path)) return p.sources.front();
    return path;
}

// Marks every program whose last run held the file, since an include can belong to several. The
// stamps tell a current run from an overtaken one: if a root runs with stamp 5 and a change gives
// it 6, runProgram() finds 6 in latest_, discards its result, and the entry in dirty_ makes the
// worker run it again.
void Server::changed(const std::string& path) {
    std::set<std::string> roots;
    for (const auto& [root, a] : results_)
        if (a->fileIndex(path) >= 0) roots.insert(root);
    if (roots.empty()) {
        if (!documents_.count(path)) return;  // a closed file no program holds
        roots.insert(rootFor(path));
    }
    for (const std::string& root : roots) {
        uint64_t stamp = ++stamp_;
        latest_[root] = stamp;
        dirty_[root] = stamp;
    }
}

// Holds the lock except while it assembles or answers, so the other thread can record edits
// meanwhile. Runs come before questions: a question is taken only when dirty_ is empty, even if
// the change arrived after it.
void Server::work() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !dirty_.empty() || !questions_.empty(); });
        if (stop_) return;
        if (!dirty_.empty()) {
            auto next = dirty_.begin();
            std::string root = next->first;
            uint64_t stamp = next->second;
            // Removed before the run, so that a change made during the run can mark the same root
            // again.
            dirty_.erase(next);
            lock.unlock();
            runProgram(root, stamp);
            lock.lock();
            continue;
        }
        Question q = std::move(questions_.front());
        questions_.pop_front();
        bool cancelled = cancelled_.erase(text(q.id)) > 0;
        lock.unlock();
        if (cancelled)
            replyError(q.id, kRequestCancelled, "cancelled");
        else
            answer(q);
        lock.lock();
        // A cancellation is read after the question it names, so with the queue empty no remaining
        // id can match one still waiting. Clearing keeps late cancellations from piling up.
        if (questions_.empty()) cancelled_.clear();  // ids of questions already answered
    }
}

void Server::runProgram(const std::string& root, uint64_t stamp) {
    Buffers buffers;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        buffers = buffers_;
    }
    // Assembles from the snapshot without the lock, so edits are not held up by a long run.
    std::shared_ptr<const Analysis> a = analyse(root, projectFor(root), buffers);
    std::lock_guard<std::mutex> lock(mutex_);
    if (latest_[root] != stamp) return;  // overtaken by a newer change: it runs again
    results_[root] = a;
    publish(*a);
    // A file assembled on its own until now turns out to be included by
    // this program: it belongs to it, and its own run goes, together with
    // what that run published beyond this program's files.
    for (std::size_t i = 1; i < a->files.size(); ++i) {
        auto alone = results_.find(a->files[i]);
        if (alone == results_.end() || alone->first == root) continue;
        // Copied because erasing the entry below destroys the key. For example, inc.asm ran alone
        // and published for itself and x.asm; when this program includes inc.asm but not x.asm,
        // only x.asm is cleared, since publish() has just replaced the diagnostics of inc.asm.
        const std::string path = alone->first;
        for (const std::string& f : published_[path])
            if (a->fileIndex(f) < 0) publishEmpty(f);
        published_.erase(path);
        results_.erase(alone);
        latest_[path] = ++stamp_;
        // A run still queued for the file would put it back into results_ as a program of its own.
        dirty_.erase(path);
    }
}

// The caller holds mutex_, as documents_ is read. An open document is named by the exact URI the
// client sent, which may be spelled differently from the one built from the path.
void Server::publishDiagnostics(const std::string& path, json diagnostics) {
    json params{
        {"uri",         pathToUri(path)       },
        {"diagnostics", std::move(diagnostics)}
    };
    auto d = documents_.find(path);
    if (d != documents_.end()) {
        params["uri"] = d->second.uri;
        params["version"] = d->second.version;
    }
    send(json{
        {"jsonrpc", "2.0"                            },
        {"method",  "textDocument/publishDiagnostics"},
        {"params",  std::move(params)                }
    });
}

void Server::publishEmpty(const std::string& path) { publishDiagnostics(path, json::array()); }

// Each file gets a message even if its list is empty, which clears what the client showed before.
// Files of the previous run that are gone are cleared too: after {a, b, c}, a run with {a, b}
// sends an empty list for c.
void Server::publish(const Analysis& a) {
    std::set<std::string>& before = published_[a.root];
    std::set<std::string> now;
    for (std::size_t i = 0; i < a.files.size(); ++i) {
        const std::string& path = a.files[i];
        now.insert(path);
        publishDiagnostics(path, diagnosticsOf(a, int(i)));
    }
    for (const std::string& path : before)
        if (!now.count(path)) publishEmpty(path);
    before = std::move(now);
}

// Takes mutex_ itself, so the caller must not hold it. A program rooted at the file is preferred
// to one that includes it, and the shared pointer keeps the analysis alive if a newer run replaces
// it.
std::shared_ptr<const Analysis> Server::analysisOf(const std::string& path) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto own = results_.find(path);
    if (own != results_.end()) return own->second;
    for (const auto& [root, a] : results_)
        if (a->fileIndex(path) >= 0) return a;
    return nullptr;
}

void Server::answer(const Question& q) {
    const std::string path = pathOf(q.params);
    std::shared_ptr<const Analysis> a = analysisOf(path);
    const int file = a ? a->fileIndex(path) : -1;
    // Dealt with before the test for a missing program, because completion can work from the
    // dialect alone.
    if (q.method == "textDocument/completion") {
        // Capitals unless the word being typed is in small letters.
        bool upper = true;
        std::shared_ptr<const std::string> buffer;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            auto d = documents_.find(path);
            if (d != documents_.end()) buffer = d->second.text;
        }
        if (buffer) {
            uint32_t line = lineOf(q.params);
            std::size_t at = 0;
            for (uint32_t l = 0; l < line && at != std::string::npos; ++l) {
                at = buffer->find('\n', at);
                if (at != std::string::npos) ++at;
            }
            if (at != std::string::npos) {
                std::size_t end = std::min(buffer->size(), at + columnOf(q.params));
                std::size_t start = end;
                // Goes back over letters and digits to the start of the word, not past the line
                // start. "ld" or "Ld" gives small letters; "LD" or no word at all keeps capitals.
                while (start > at && std::isalnum(static_cast<unsigned char>((*buffer)[start - 1])))
                    --start;
                for (std::size_t i = start; i < end; ++i)
                    if (std::islower(static_cast<unsigned char>((*buffer)[i]))) upper = false;
            }
        }
        // A program that used extended syntax under a dialect without it is offered the extended
        // set; with no analysis yet, the project's options decide.
        Dialect d =
            a ? (a->usedExtended && !a->dialect.extended() ? Dialect::extendedSyntax() : a->dialect)
              : projectFor(path).dialect;
        reply(q.id, completion(a.get(), d, upper));
        return;
    }
    // No program holds the file: the questions answered with a list get an empty one, the others
    // null.
    if (file < 0) {
        reply(q.id,
              q.method == "textDocument/references" || q.method == "textDocument/documentSymbol"
                  ? json::array()
                  : json(nullptr));
        return;
    }
    if (q.method == "textDocument/documentSymbol") {
        reply(q.id, documentSymbols(*a, file));
        return;
    }
    uint32_t line = lineOf(q.params);
    uint16_t column = columnOf(q.params);
    if (q.method == "textDocument/hover") {
        reply(q.id, hover(*a, file, line, column));
    } else if (q.method == "textDocument/definition") {
        reply(q.id, definition(*a, file, line, column));
    } else {
        bool declaration =
            q.params.value("context", json::object()).value("includeDeclaration", true);
        reply(q.id, references(*a, file, line, column, declaration));
    }
}

}  // namespace orvex::lsp
