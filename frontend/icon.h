// The program's icon for its window: the chip of the desktop icon
// (orvex.svg), drawn for each size so that it stays legible at 16, 24 and
// 32 pixels, where the large design's pins and "6809" would blur.
#pragma once

#include <QIcon>

namespace orvex::gui {

// Drawn at 16, 24, 32, 48 and 64 pixels.
QIcon programIcon();

}  // namespace orvex::gui
