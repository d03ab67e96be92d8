/*
 * Runs one assembly from opening the files to closing them, with the engine borrowing the source
 * and listing through pointers in between. An exception on the way is held until the files are
 * closed, so success and failure share one closing path. The file objects are members used again
 * by the next run, so closing cannot be left to their destructors.
 */
#include "frontend/assembly.h"

#include <exception>
#include <memory>

#include "output/srecord.h"
#include "platform/samefile.h"
#include "source/files.h"

namespace orvex::gui {

int Assembly::run(Host& host, const FileNames& names, bool lstOn, bool objOn,
                  const std::function<void()>& allOpen) {
    std::exception_ptr failure;
    int errcnt = 0;
    try {
        openFiles(names, lstOn, objOn);
        if (allOpen) allOpen();
        auto engine = std::make_unique<Engine>(host);
        // INCLUDE files are looked up beside the source; a run in the
        // extended syntax shows its warnings in the message area.
        DiskFiles files;
        engine->files = &files;
        engine->srcname = names.src;
        engine->warningsInMessages = true;
        engine->clock = buildStamp;  // DTS and DTB write the date as orvex-asm does
        engine->srcfile = &srcfile_;
        engine->lstfile = &lstfile_;
        engine->assemble();
        // The records are written only once assemble() has returned; an exception before that
        // leaves the opened object file without any.
        if (objOn) writeSrecords(engine->object, objfile_);
        errcnt = engine->errcnt;
    } catch (...) {
        failure = std::current_exception();
    }
    // A failure to close is reported only when nothing failed earlier, so it cannot hide the first
    // cause.
    closeFiles(lstOn, objOn, failure == nullptr);
    if (failure) std::rethrow_exception(failure);
    return errcnt;
}

void Assembly::openFiles(const FileNames& names, bool lstOn, bool objOn) {
    srcfile_.open(names.src);
    checkDistinctFiles(names.src, names.lst, lstOn, names.obj, objOn);
    if (lstOn) lstfile_.open(names.lst);
    if (objOn) objfile_.open(names.obj);
}

void Assembly::closeFiles(bool lstOn, bool objOn, bool report) {
    std::exception_ptr first;
    // Each close has its own try, so one that throws does not keep the others from closing. The
    // isOpen() test covers an openFiles() that stopped halfway.
    auto attempt = [&first](auto& file) {
        if (!file.isOpen()) return;
        try {
            file.close();
        } catch (...) {
            if (!first) first = std::current_exception();
        }
    };
    attempt(srcfile_);
    if (lstOn) attempt(lstfile_);
    if (objOn) attempt(objfile_);
    if (report && first) std::rethrow_exception(first);
}

}  // namespace orvex::gui
