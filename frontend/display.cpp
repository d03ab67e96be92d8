#include "frontend/display.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QStringList>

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

// Whether Qt can load the platform plugin `name`: it looks in
// QT_QPA_PLATFORM_PLUGIN_PATH, in the "platforms" folder of each entry of
// QT_PLUGIN_PATH, and in its own plugin folder.
bool hasPlugin(std::string_view name) {
    const std::string file =
        name == "wayland" ? "libqwayland-generic.so" : "libq" + std::string(name) + ".so";
    QStringList folders;
    if (const std::string dir = env("QT_QPA_PLATFORM_PLUGIN_PATH"); !dir.empty())
        folders << QString::fromLocal8Bit(dir);
    for (const QString& dir :
         QString::fromLocal8Bit(env("QT_PLUGIN_PATH")).split(u':', Qt::SkipEmptyParts))
        folders << dir + QStringLiteral("/platforms");
    folders << QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms");
    for (const QString& dir : folders)
        if (QFileInfo::exists(QDir(dir).filePath(QString::fromStdString(file)))) return true;
    return false;
}

// A display that answers, on a platform whose plugin is there.
bool usable(std::string_view name, std::string& why) {
    const bool wayland = name.substr(0, 7) == "wayland";
    const bool answers = wayland ? waylandAnswers() : xServerAnswers();
    const std::string what = wayland ? "Wayland display '" + env("WAYLAND_DISPLAY") + "'"
                                     : "X display '" + env("DISPLAY") + "'";
    if (!answers) {
        if (!env(wayland ? "WAYLAND_DISPLAY" : "DISPLAY").empty())
            why += "\n  the " + what + " does not answer";
        return false;
    }
    if (hasPlugin(name)) return true;
    why += "\n  the " + what + " answers, but Qt's " + std::string(name) +
           " platform plugin is not installed" +
           (wayland ? " (Debian package qt6-wayland)" : " (Debian package libqt6gui6)");
    return false;
}

DisplayCheck platformState(std::string_view name) {
    DisplayCheck d;
    if (name == "offscreen" || name == "minimal") {
        d.state = DisplayState::Invisible;
        d.why = "\n  QT_QPA_PLATFORM is " + std::string(name) + ", which shows no window";
    } else if (name == "xcb" || name.substr(0, 7) == "wayland") {
        d.state = usable(name, d.why) ? DisplayState::Usable : DisplayState::None;
    } else {
        d.state = DisplayState::Usable;  // eglfs, linuxfb, vnc: Qt's own affair
    }
    return d;
}

}  // namespace

DisplayCheck findDisplay() {
    // QT_QPA_PLATFORM: "name[:options]", or several names separated by ";"
    // that Qt tries in turn.
    const std::string platforms = env("QT_QPA_PLATFORM");
    DisplayCheck none;
    if (platforms.empty()) {
        // Qt is told which one answered, so that it does not try another
        // first and abort; a Wayland session prefers Wayland.
        const char* order[] = {"xcb", "wayland"};
        if (env("XDG_SESSION_TYPE") == "wayland") std::swap(order[0], order[1]);
        for (const char* name : order)
            if (usable(name, none.why)) return DisplayCheck{DisplayState::Usable, name, {}};
    } else {
        std::size_t from = 0;
        while (from <= platforms.size()) {
            std::size_t end = platforms.find(';', from);
            if (end == std::string::npos) end = platforms.size();
            std::string_view entry(platforms.data() + from, end - from);
            entry = entry.substr(0, entry.find(':'));
            if (!entry.empty()) {
                DisplayCheck d = platformState(entry);  // the first that works is Qt's
                if (d.state != DisplayState::None) return d;
                none.why += d.why;
            }
            from = end + 1;
        }
    }
    if (none.why.empty()) none.why = "\n  DISPLAY and WAYLAND_DISPLAY are unset";
    return none;
}

}  // namespace orvex::gui
