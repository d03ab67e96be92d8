// The build's clock: SOURCE_DATE_EPOCH fixes it when it is a whole number
// of seconds; an empty or malformed value is ignored (the time is now),
// never read as 0, the first of January 1970.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <tuple>

#include "platform/clock.h"

namespace orvex::test {
namespace {

auto key(const Stamp& s) {
    return std::make_tuple(s.year, s.month, s.day, s.hour, s.minute, s.second);
}

// Sets an environment variable for one scope, putting the old value back.
class Env {
  public:
    Env(const char* name, const std::optional<std::string>& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        set(value);
    }
    ~Env() { set(old_); }
    void set(const std::optional<std::string>& value) {
        if (value)
            ::setenv(name_, value->c_str(), 1);
        else
            ::unsetenv(name_);
        ::tzset();
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(Clock, SourceDateEpoch) {
    Env zone("TZ", "UTC");
    struct Fixed {
        const char* value;
        Stamp stamp;
    } fixed[] = {
        {"951782400", {2000, 2, 29, 0, 0, 0, 2}  },
        {"0",         {1970, 1, 1, 0, 0, 0, 4}   },
        {"86399",     {1970, 1, 1, 23, 59, 59, 4}},
    };
    for (const Fixed& f : fixed) {
        Env epoch("SOURCE_DATE_EPOCH", f.value);
        const Stamp s = buildStamp();
        EXPECT_EQ(key(s), key(f.stamp)) << f.value;
        EXPECT_EQ(s.weekday, f.stamp.weekday) << f.value;
    }
    // Ignored: the stamp lies between two taken without the variable.
    for (const char* value :
         {"", "abc", "12abc", "1.5", "1e9", "99999999999999999999", "99999999999999999"}) {
        Env epoch("SOURCE_DATE_EPOCH", std::nullopt);
        const Stamp before = buildStamp();
        epoch.set(std::string(value));
        const Stamp s = buildStamp();
        epoch.set(std::nullopt);
        const Stamp after = buildStamp();
        EXPECT_LE(key(before), key(s)) << "'" << value << "'";
        EXPECT_LE(key(s), key(after)) << "'" << value << "'";
    }
}

}  // namespace
}  // namespace orvex::test
