// Whether a window could be seen.  Decided before QApplication is built,
// since Qt aborts the program when its platform cannot reach a display.
#pragma once

namespace orvex::gui {

enum class DisplayState {
    None,       // no display that can be opened (unset, or its server is gone)
    Invisible,  // a platform that shows nothing: offscreen, minimal
    Usable,     // an X server or Wayland compositor answered
};

// Reads QT_QPA_PLATFORM, DISPLAY, WAYLAND_DISPLAY and XDG_RUNTIME_DIR, and
// tries to connect to the display that Qt would use.
DisplayState displayState();

}  // namespace orvex::gui
