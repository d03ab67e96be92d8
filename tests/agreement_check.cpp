// agreement_check FILE...: compares every line of each source that the
// default dialect reads cleanly with each extended mode (tests/agreement.h)
// and lists the lines that differ; and checks that replaying the lines that
// settled passes cannot change gives the run that reads them.  Exits 1 when
// any line differs, 2 when a file cannot be read.
#include <cstdio>
#include <fstream>
#include <sstream>

#include "agreement.h"

int main(int argc, char** argv) {
    using namespace orvex::agreement;
    int status = 0;
    for (int i = 1; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "%s: cannot read\n", argv[i]);
            return 2;
        }
        std::stringstream text;
        text << in.rdbuf();
        if (std::string what = replayDifference(text.str(), {}); !what.empty()) {
            std::printf("%s: %s\n", argv[i], what.c_str());
            status = 1;
        }
        Comparison comparison(text.str(), {});
        for (const Mode& mode : modes()) {
            Outcome o = comparison.against(mode);
            for (const Difference& d : o.differences) {
                std::printf("%s:%u: %s\n  %s\n", argv[i], d.line, d.what.c_str(), d.source.c_str());
                status = 1;
            }
            std::printf("%s: %s: %d lines compared%s\n", argv[i], mode.name, o.lines,
                        o.compared ? "" : " (not compared: the default run was abandoned)");
        }
    }
    return status;
}
