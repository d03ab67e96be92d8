// The language server: reads the editor's messages, keeps its open
// documents, assembles the programs they belong to on a worker thread and
// answers from the latest run.
//
// A change marks the programs that hold the changed file; the worker runs
// each marked program once with the buffers as they are when it starts, so
// that a burst of changes costs one run, and a run overtaken by a newer
// change publishes nothing.  Questions (hover, definition ...) wait behind
// the runs that were due when they came, and are answered from them.
#pragma once

#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "lsp/analysis.h"
#include "lsp/editorfiles.h"
#include "lsp/transport.h"

namespace orvex::lsp {

using json = nlohmann::json;

class Server {
  public:
    Server(int in, int out);
    ~Server();
    // Serves until the exit notification or the end of the input; the
    // process's exit status (0 after a shutdown request, else 1).
    int run();
    // Stops the worker and gives the client `limit` to take the replies
    // still queued; false when it has not.  A server that returns from
    // run() ends its process after this without destroying itself, since a
    // client that reads nothing more would hold the writer forever.
    bool finish(std::chrono::milliseconds limit);

  private:
    struct Document {
        std::string uri;
        int64_t version = 0;
        std::shared_ptr<const std::string> text;
    };
    struct Question {
        json id;
        std::string method;
        json params;
    };

    void dispatch(const json& message);
    void notification(const std::string& method, const json& params);
    void request(const json& id, const std::string& method, const json& params);
    void reply(const json& id, json result);
    void replyError(const json& id, int code, const std::string& message);
    void send(const json& message);

    // Document changes (the caller holds mutex_).
    void changed(const std::string& path);
    std::string rootFor(const std::string& path) const;

    void work();
    void runProgram(const std::string& root, uint64_t stamp);
    void publish(const Analysis& a);
    void publishDiagnostics(const std::string& path, nlohmann::json diagnostics);
    void publishEmpty(const std::string& path);
    void answer(const Question& q);
    std::shared_ptr<const Analysis> analysisOf(const std::string& path) const;

    MessageReader reader_;
    MessageWriter writer_;
    bool initialized_ = false;
    bool shutdown_ = false;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::map<std::string, Document> documents_;  // by normal path
    Buffers buffers_;
    std::map<std::string, uint64_t> dirty_;  // programs to run: root -> change stamp
    uint64_t stamp_ = 0;
    std::map<std::string, uint64_t> latest_;  // root -> stamp of its newest change
    std::map<std::string, std::shared_ptr<const Analysis>> results_;  // by root
    std::map<std::string, std::set<std::string>> published_;  // root -> files given diagnostics
    std::deque<Question> questions_;
    std::set<std::string> cancelled_;  // ids (as JSON text) of questions not yet answered
    bool stop_ = false;
    std::thread worker_;
};

}  // namespace orvex::lsp
