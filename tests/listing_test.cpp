// Whole listings and S-record files compared with golden files.
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "harness.h"

namespace orvex::test {
namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << "cannot read " << path;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string data(const std::string& name) { return readFile(std::string(ORVEX_TEST_DATA) + "/" + name); }

TEST(Golden, DemoListingAndObject) {
    Result r = assembleText(data("demo.asm"));
    EXPECT_EQ(r.listing, data("demo.lst"));
    EXPECT_EQ(r.object, data("demo.s19"));
    EXPECT_EQ(r.messages, std::vector<std::string>{"Total errors=0"});
}

}  // namespace
}  // namespace orvex::test
