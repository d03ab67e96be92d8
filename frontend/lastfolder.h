// The folder the last source was chosen from, kept between runs of the
// program (QSettings: ~/.config/orvex/orvex.conf), so that the open dialog
// starts where the user works.
#pragma once

#include <QString>

namespace orvex::gui {

// Empty when none was kept or the folder is gone.
QString lastSourceFolder();
void rememberSourceFolder(const QString& sourcePath);
void forgetSourceFolder();

}  // namespace orvex::gui
