// The frame an X11 window manager put around a window, as it announces it
// in the window's _NET_FRAME_EXTENTS.  Qt learns the frame by its own means
// and now and then not at all (it asks before the window manager has
// framed the window, and keeps that empty answer), which left the window
// sized as if it had no frame.
#pragma once

#include <optional>

#include <QMargins>

class QWidget;

namespace orvex::gui {

// The frame around the top-level `window` in Qt's (device-independent)
// pixels, rounded up; nothing where it is not known (not X11, not framed
// yet, or no window manager).
std::optional<QMargins> frameExtents(const QWidget* window);

}  // namespace orvex::gui
