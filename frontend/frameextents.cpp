/*
 * Asks the X server for a window's _NET_FRAME_EXTENTS and turns the answer into Qt margins. xcb()
 * looks up the libxcb functions once and keeps the outcome for later calls; frameExtents then
 * makes two round trips, one for the property's atom and one for its value. A step that yields
 * nothing leads to an empty result.
 */
#include "frontend/frameextents.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include <QGuiApplication>
#include <QWidget>

#include <dlfcn.h>

namespace orvex::gui {

namespace {

// The X protocol's replies, as libxcb lays them out.  libxcb is reached
// through dlopen, as in display.cpp: Qt's X11 platform has it loaded
// already, and orvex needs no X library to build.
struct Cookie {
    unsigned int sequence;
};
struct AtomReply {
    std::uint8_t responseType, pad;
    std::uint16_t sequence;
    std::uint32_t length;
    std::uint32_t atom;
};
struct PropertyReply {
    std::uint8_t responseType, format;
    std::uint16_t sequence;
    std::uint32_t length, type, bytesAfter, valueLength;
    std::uint8_t pad[12];
};
constexpr std::uint32_t kCardinal = 6;  // XCB_ATOM_CARDINAL

struct Xcb {
    Cookie (*internAtom)(xcb_connection_t*, std::uint8_t, std::uint16_t, const char*);
    AtomReply* (*internAtomReply)(xcb_connection_t*, Cookie, void**);
    Cookie (*getProperty)(xcb_connection_t*, std::uint8_t, std::uint32_t, std::uint32_t,
                          std::uint32_t, std::uint32_t, std::uint32_t);
    PropertyReply* (*getPropertyReply)(xcb_connection_t*, Cookie, void**);
    void* (*propertyValue)(const PropertyReply*);
};

template <class F> bool find(void* lib, const char* name, F& f) {
    f = reinterpret_cast<F>(dlsym(lib, name));
    return f != nullptr;
}

const Xcb* xcb() {
    static const Xcb* loaded = [] {
        static Xcb x;
        // RTLD_NOLOAD finds the library only if the process already has it. Qt's platform must
        // therefore be up before the first call, as a null result is kept for good.
        void* lib = dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
        if (!lib) return static_cast<const Xcb*>(nullptr);  // Qt is not on X11
        const bool all = find(lib, "xcb_intern_atom", x.internAtom) &&
                         find(lib, "xcb_intern_atom_reply", x.internAtomReply) &&
                         find(lib, "xcb_get_property", x.getProperty) &&
                         find(lib, "xcb_get_property_reply", x.getPropertyReply) &&
                         find(lib, "xcb_get_property_value", x.propertyValue);
        return all ? static_cast<const Xcb*>(&x) : nullptr;
    }();
    return loaded;
}

}  // namespace

std::optional<QMargins> frameExtents(const QWidget* window) {
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    const Xcb* x = xcb();
    // winId() below would create a native window where there is none, so a window not yet created
    // is turned away first.
    if (!x11 || !x || !window->testAttribute(Qt::WA_WState_Created)) return std::nullopt;
    xcb_connection_t* c = x11->connection();
    static const char kName[] = "_NET_FRAME_EXTENTS";
    // The 1 means only if it exists: the server answers atom 0 rather than making a new one.
    // sizeof counts the closing NUL, hence the - 1.
    AtomReply* atom = x->internAtomReply(c, x->internAtom(c, 1, sizeof kName - 1, kName), nullptr);
    if (!atom) return std::nullopt;
    const std::uint32_t property = atom->atom;
    std::free(atom);
    if (property == 0) return std::nullopt;  // no window manager ever named it
    PropertyReply* reply = x->getPropertyReply(
        c, x->getProperty(c, 0, std::uint32_t(window->winId()), property, kCardinal, 0, 4),
        nullptr);
    if (!reply) return std::nullopt;
    std::optional<QMargins> frame;
    // A window without the property gets a reply of type 0 and no values, which leaves `frame`
    // empty.
    if (reply->type == kCardinal && reply->format == 32 && reply->valueLength == 4) {
        // left, right, top, bottom, in the screen's pixels
        const auto* v = static_cast<const std::uint32_t*>(x->propertyValue(reply));
        const qreal ratio = window->devicePixelRatioF();
        auto up = [ratio](std::uint32_t n) { return int(std::ceil(n / ratio)); };
        // QMargins takes left, top, right, bottom, hence the indexes 0, 2, 1, 3. At a ratio of
        // 1.5, 37 screen pixels become ceil(24.67) = 25.
        frame = QMargins(up(v[0]), up(v[2]), up(v[1]), up(v[3]));
    }
    std::free(reply);
    return frame;
}

}  // namespace orvex::gui
