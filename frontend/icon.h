// The program's icon for its window: the chip of the desktop icon
// (orvex.svg), drawn for each size so that it stays legible at 16, 24 and
// 32 pixels, where the large design's pins and "6809" would blur: at 16
// and 24 pixels the label is a plain yellow plate instead of digits.
#pragma once

#include <QIcon>

namespace orvex::gui {

// The sizes the icon is drawn at, also those installed in the icon theme.
inline constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

// Drawn at each of kIconSizes.
QIcon programIcon();

}  // namespace orvex::gui
