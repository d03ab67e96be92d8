#include "platform/clock.h"

#include <cstdlib>
#include <ctime>

namespace orvex {

Stamp buildStamp() {
    std::time_t t = std::time(nullptr);
    if (const char* e = std::getenv("SOURCE_DATE_EPOCH")) {
        char* end = nullptr;
        const long long v = std::strtoll(e, &end, 10);
        if (*e != '\0' && *end == '\0') t = std::time_t(v);
    }
    std::tm tm{};
    localtime_r(&t, &tm);
    return Stamp{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
                 tm.tm_min,         tm.tm_sec,     tm.tm_wday};
}

}  // namespace orvex
