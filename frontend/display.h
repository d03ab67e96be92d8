// Whether a window could be seen.  Decided before QApplication is built,
// since Qt aborts the program when its platform cannot reach a display or
// its platform plugin is missing.
#pragma once

#include <string>

namespace orvex::gui {

enum class DisplayState {
    None,       // no display that can be opened (unset, gone, or no plugin for it)
    Invisible,  // a platform that shows nothing: offscreen, minimal
    Usable,     // an X server or Wayland compositor answered and Qt has its plugin
};

struct DisplayCheck {
    DisplayState state = DisplayState::None;
    // The platform Qt is to use ("wayland", "xcb") when QT_QPA_PLATFORM
    // leaves the choice open; empty: Qt's own reading of QT_QPA_PLATFORM.
    std::string platform;
    std::string why;  // None, Invisible: why no window can be seen, for the user
};

// Reads QT_QPA_PLATFORM, DISPLAY, WAYLAND_DISPLAY, XDG_RUNTIME_DIR and
// XDG_SESSION_TYPE, looks for Qt's platform plugin, and tries to connect to
// the display that Qt would use.
DisplayCheck findDisplay();

}  // namespace orvex::gui
