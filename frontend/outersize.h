// A window placed by its outer rectangle, frame included.  The window
// manager adds its frame after the window is shown, and Qt learns its size
// only then: the client area is shrunk once the frame is known.
#pragma once

#include <QRect>

class QWidget;

namespace orvex::gui {

// Call from the first showEvent of `window`.  Moves it to outer.topLeft()
// and watches for the frame for up to two seconds; without a window
// manager (no frame) the client area keeps outer's size.
void placeByOuterRect(QWidget* window, const QRect& outer);

}  // namespace orvex::gui
