// orvex-lsp: the assembler as a language server for editors, speaking the
// Language Server Protocol on standard input and output.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

#include "lsp/server.h"

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("orvex-lsp %s\n", ORVEX_VERSION);
            return 0;
        }
        if (std::strcmp(argv[i], "-h") == 0 || std::strcmp(argv[i], "--help") == 0) {
            std::printf(
                "usage: orvex-lsp\n"
                "The ORVEX 6809 assembler as a language server: an editor starts it and\n"
                "speaks the Language Server Protocol with it on standard input and output.\n"
                "Options of a program go into a file .orvex beside its sources (see\n"
                "orvex-lsp(1)).\n");
            return 0;
        }
        if (std::strcmp(argv[i], "--stdio") == 0) continue;  // what some editors add
        std::fprintf(stderr, "orvex-lsp: unknown option '%s'\n", argv[i]);
        return 2;
    }
    // An editor that goes away closes the pipe: writes then fail instead of
    // killing the server mid-run.
    std::signal(SIGPIPE, SIG_IGN);
    // Never destroyed: the process ends once the replies are out, or after
    // two seconds when the client has stopped reading.
    auto* server = new orvex::lsp::Server(STDIN_FILENO, STDOUT_FILENO);
    int status = server->run();
    server->finish(std::chrono::milliseconds(2000));
    std::_Exit(status);
}
