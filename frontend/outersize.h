// A window placed by its outer rectangle, frame included.  The window
// manager adds its frame after the window is shown, and Qt learns its size
// only then: the client area is shrunk once the frame is known.
#pragma once

#include <QRect>
#include <QSize>

class QWidget;

namespace orvex::gui {

// Where `outer` goes on a screen whose free area is `available`: where it
// is when it fits; else made smaller, down to `minimum`, where it is larger
// than the area, and moved as little as it takes to fit, to the top left
// corner of the area where even its minimum is larger.  An empty
// `available` (no screen known) leaves it as it is.
QRect fitOnScreen(const QRect& outer, const QRect& available, const QSize& minimum = {});

// Call from the first showEvent of `window`.  Moves and sizes it to
// `outer` fitted on `available`, and watches for the frame for up to two
// seconds; once it is known the window is fitted again, frame included,
// never below its minimum size.  Without a window manager (no frame) the
// client area is the fitted outer rectangle.
void placeByOuterRect(QWidget* window, const QRect& outer, const QRect& available = {});

}  // namespace orvex::gui
