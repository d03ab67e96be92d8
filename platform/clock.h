// The date and time of a build, as DTS and DTB write it.
#pragma once

namespace orvex {

struct Stamp {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    int weekday = 4;  // 0 Sunday
};

// The local time now; SOURCE_DATE_EPOCH (seconds since 1970) instead where
// a build must repeat.  An empty or malformed SOURCE_DATE_EPOCH (not a
// whole number, or out of the calendar's range) is ignored.
Stamp buildStamp();

}  // namespace orvex
