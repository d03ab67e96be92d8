// The folder the last source was chosen from, kept between runs of the
// program (QSettings: ~/.config/orvex/orvex.conf), so that the open dialog
// starts where the user works.  Folders are kept as the system names them:
// as text where that is UTF-8, else as bytes.
#pragma once

#include <string>

namespace orvex::gui {

// Empty when none was kept or the folder is gone.
std::string lastSourceFolder();
void rememberSourceFolder(const std::string& sourcePath);
void forgetSourceFolder();

}  // namespace orvex::gui
