#include "frontend/display.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include <dlfcn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace orvex::gui {

namespace {

std::string env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// libxcb is what Qt's X11 platform connects with; it is loaded here only to
// ask whether the server answers, so that orvex needs no X library to build.
bool xServerAnswers() {
    if (env("DISPLAY").empty()) return false;
    void* lib = dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!lib) return false;  // then Qt's X11 platform cannot load either
    using Connect = void* (*)(const char*, int*);
    using HasError = int (*)(void*);
    using Disconnect = void (*)(void*);
    auto connect = reinterpret_cast<Connect>(dlsym(lib, "xcb_connect"));
    auto hasError = reinterpret_cast<HasError>(dlsym(lib, "xcb_connection_has_error"));
    auto disconnect = reinterpret_cast<Disconnect>(dlsym(lib, "xcb_disconnect"));
    bool ok = false;
    if (connect && hasError && disconnect) {
        void* c = connect(nullptr, nullptr);
        ok = c && hasError(c) == 0;
        if (c) disconnect(c);  // also frees a connection in error
    }
    dlclose(lib);
    return ok;
}

bool waylandAnswers() {
    std::string path = env("WAYLAND_DISPLAY");
    if (path.empty()) return false;
    if (path[0] != '/') {
        const std::string runtime = env("XDG_RUNTIME_DIR");
        if (runtime.empty()) return false;
        path = runtime + "/" + path;
    }
    sockaddr_un addr{};
    if (path.size() >= sizeof addr.sun_path) return false;
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    close(fd);
    return ok;
}

DisplayState platformState(std::string_view name) {
    if (name == "offscreen" || name == "minimal") return DisplayState::Invisible;
    if (name == "xcb") return xServerAnswers() ? DisplayState::Usable : DisplayState::None;
    if (name.substr(0, 7) == "wayland")
        return waylandAnswers() ? DisplayState::Usable : DisplayState::None;
    return DisplayState::Usable;  // eglfs, linuxfb, vnc: Qt's own affair
}

}  // namespace

DisplayState displayState() {
    // QT_QPA_PLATFORM: "name[:options]", or several names separated by ";"
    // that Qt tries in turn.
    const std::string platforms = env("QT_QPA_PLATFORM");
    if (platforms.empty())
        return waylandAnswers() || xServerAnswers() ? DisplayState::Usable : DisplayState::None;
    std::size_t from = 0;
    while (from <= platforms.size()) {
        std::size_t end = platforms.find(';', from);
        if (end == std::string::npos) end = platforms.size();
        std::string_view entry(platforms.data() + from, end - from);
        entry = entry.substr(0, entry.find(':'));
        if (!entry.empty()) {
            const DisplayState s = platformState(entry);  // the first that works is Qt's
            if (s != DisplayState::None) return s;
        }
        from = end + 1;
    }
    return DisplayState::None;
}

}  // namespace orvex::gui
