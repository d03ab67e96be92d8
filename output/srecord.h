// The S-record file of an object: its bytes as S1 records in the order the
// program generated them (one record may hold the bytes of several lines,
// a gap or 32 bytes ends it), then the S9 end record with the execution
// address (0000 when there is none).  Failures of `out` are IoError.
#pragma once

#include "object/object.h"
#include "platform/textfile.h"

namespace orvex {

void writeSrecords(const Object& object, TextWriter& out);

}  // namespace orvex
