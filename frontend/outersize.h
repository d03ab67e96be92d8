// A window placed by its outer rectangle, frame included.  The window
// manager adds its frame after the window is shown, and Qt learns its size
// only then: the client area is shrunk once the frame is known.
#pragma once

#include <QRect>

class QWidget;

namespace orvex::gui {

// Where `outer` goes on a screen whose free area is `available`: where it
// is when it fits, else moved as little as it takes to fit, and to the
// top left corner of the area where it is larger than the area.  An empty
// `available` (no screen known) leaves it where it is.
QRect fitOnScreen(const QRect& outer, const QRect& available);

// Call from the first showEvent of `window`.  Moves it to the top left of
// `outer` fitted on `available` and watches for the frame for up to two
// seconds; without a window manager (no frame) the client area keeps
// outer's size.
void placeByOuterRect(QWidget* window, const QRect& outer, const QRect& available = {});

}  // namespace orvex::gui
