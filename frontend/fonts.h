// The window's typefaces.  The designed Japanese faces are not on Linux;
// Debian's fonts-ipafont-gothic stands in: IPAPGothic (proportional) for
// the window, IPAGothic (fixed pitch) for the message area.  Without them
// any installed font with Japanese (found through fontconfig) is taken, so
// that the captions are not drawn as boxes; without one of those, the
// system's default and fixed fonts.
#pragma once

#include <functional>

#include <QFont>
#include <QStringList>

namespace orvex::gui {

QFont proportionalFont(int pixels);
QFont fixedFont(int pixels);

// The family to use: `wanted` when it is among `installed`; else the first
// of `japanese` (the families that write Japanese) for which `fixedPitch`
// answers `fixed`; else, for a proportional face, the first of `japanese`;
// else empty (the system's default or fixed font).
QString chooseFamily(const QString& wanted, bool fixed, const QStringList& installed,
                     const QStringList& japanese,
                     const std::function<bool(const QString&)>& fixedPitch);

}  // namespace orvex::gui
