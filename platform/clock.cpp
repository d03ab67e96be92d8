#include "platform/clock.h"

#include <cerrno>
#include <cstdlib>
#include <ctime>

namespace orvex {

Stamp buildStamp() {
    const std::time_t now = std::time(nullptr);
    std::time_t t = now;
    // Only a whole number of seconds fixes the time: an empty or malformed
    // value is ignored rather than read as 0, which would date the build 1970.
    if (const char* e = std::getenv("SOURCE_DATE_EPOCH")) {
        char* end = nullptr;
        errno = 0;
        const long long v = std::strtoll(e, &end, 10);
        if (*e != '\0' && *end == '\0' && errno == 0) t = std::time_t(v);
    }
    std::tm tm{};
    if (!localtime_r(&t, &tm)) localtime_r(&now, &tm);  // a year beyond the calendar's
    return Stamp{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
                 tm.tm_min,         tm.tm_sec,     tm.tm_wday};
}

}  // namespace orvex
