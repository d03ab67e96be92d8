#include "frontend/printjob.h"

#include <dlfcn.h>

#include "platform/textfile.h"

namespace orvex::gui {

// libcups is loaded when a job is printed, as Qt's printing loads it, so
// that orvex builds without its headers.
void submitPrintJob(const std::string& queue, const std::string& file, const std::string& title) {
    void* lib = dlopen("libcups.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!lib) throw IoError(queue, "the printer system (CUPS, libcups2) is not installed");
    using PrintFile = int (*)(const char*, const char*, const char*, int, void*);
    using LastError = const char* (*)();
    auto printFile = reinterpret_cast<PrintFile>(dlsym(lib, "cupsPrintFile"));
    auto lastError = reinterpret_cast<LastError>(dlsym(lib, "cupsLastErrorString"));
    std::string reason;
    if (!printFile || !lastError) {
        reason = "the printer system's library lacks cupsPrintFile";
    } else if (printFile(queue.c_str(), file.c_str(), title.c_str(), 0, nullptr) == 0) {
        const char* why = lastError();
        reason = "the printer system refused the job: ";
        reason += why && *why ? why : "no reason given";
    }
    // libcups stays loaded: it keeps per-thread state of its connection.
    if (!reason.empty()) throw IoError(queue, reason);
}

}  // namespace orvex::gui
