// Handing a finished print file to the system's printer queue.  Qt's own
// printing drops the printer system's answer, so that a job it refused
// looked printed; here the answer is read.
#pragma once

#include <string>

namespace orvex::gui {

// Queues the PDF `file` on `queue` as a job titled `title` (what queue
// views show).  Throws IoError(queue, the printer system's reason) when the
// job is refused or the printer system cannot be reached.
void submitPrintJob(const std::string& queue, const std::string& file, const std::string& title);

}  // namespace orvex::gui
