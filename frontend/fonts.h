// The window's typefaces.  The designed Japanese faces are not on Linux;
// Debian's fonts-ipafont-gothic stands in: IPAPGothic (proportional) for
// the window, IPAGothic (fixed pitch) for the message area, else the
// system's default and fixed fonts.
#pragma once

#include <QFont>

namespace orvex::gui {

QFont proportionalFont(int pixels);
QFont fixedFont(int pixels);

}  // namespace orvex::gui
