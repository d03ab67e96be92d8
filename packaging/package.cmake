# The Debian package orvex_VERSION_ARCH.deb.  scripts/package.sh builds it
# in a build of its own (ORVEX_PACKAGE); the package test (tests/package)
# runs CPack in the build the tests ran from, so that the package is made
# from the binaries already there.  It holds the install components
# Unspecified (the window, the language server, desktop entry, icons, MIME
# type) and deb (below), not cli and docs (orvex-asm as linked for the
# command line, man pages and docs as cmake --install puts them).  Debian
# wants man pages and the changelog gzipped without a time stamp, and a
# copyright file and changelog in /usr/share/doc/orvex.
include(GNUInstallDirs)
set(ORVEX_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/orvex)
set(gzdir ${CMAKE_BINARY_DIR}/packaging)

set(gzipped)
foreach(pair "cli/orvex-asm.1;orvex-asm.1.gz" "frontend/orvex.1;orvex.1.gz" "lsp/orvex-lsp.1;orvex-lsp.1.gz"
        "run/orvex-run.1;orvex-run.1.gz" "link/orvex-ar.1;orvex-ar.1.gz"
        "packaging/changelog;changelog.gz")
  list(GET pair 0 from)
  list(GET pair 1 to)
  add_custom_command(OUTPUT ${gzdir}/${to}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${gzdir}
    COMMAND gzip -9nc ${CMAKE_SOURCE_DIR}/${from} > ${gzdir}/${to}
    DEPENDS ${CMAKE_SOURCE_DIR}/${from} VERBATIM)
  list(APPEND gzipped ${gzdir}/${to})
endforeach()
add_custom_target(package_files ALL DEPENDS ${gzipped})

# orvex-asm linked to the shared C and C++ libraries, whose packages become
# the package's dependencies.  Where it is linked statically for the command
# line (ORVEX_FAST_CLI), the package takes a second link of the same code.
get_target_property(asm_link orvex-asm LINK_OPTIONS)
if("-static" IN_LIST asm_link)
  add_executable(orvex-asm-deb cli/main.cpp)
  target_link_libraries(orvex-asm-deb PRIVATE orvexcore orvexdiagnostics)
  get_target_property(asm_ipo orvex-asm INTERPROCEDURAL_OPTIMIZATION)
  set_target_properties(orvex-asm-deb PROPERTIES OUTPUT_NAME orvex-asm
    RUNTIME_OUTPUT_DIRECTORY ${gzdir}/bin INTERPROCEDURAL_OPTIMIZATION "${asm_ipo}")
  set(deb_asm orvex-asm-deb)
else()
  set(deb_asm orvex-asm)
endif()
install(TARGETS ${deb_asm} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT deb EXCLUDE_FROM_ALL)

install(FILES ${gzdir}/orvex-asm.1.gz ${gzdir}/orvex.1.gz ${gzdir}/orvex-lsp.1.gz ${gzdir}/orvex-run.1.gz
        ${gzdir}/orvex-ar.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT deb EXCLUDE_FROM_ALL)
install(FILES ${gzdir}/changelog.gz packaging/copyright README.md docs/window.md docs/window.png docs/window-2x.png
        docs/filechooser.png docs/icons.png docs/extended.md
        docs/editors.md docs/6309.md docs/run.md docs/link.md
        DESTINATION ${ORVEX_DOC_DIR} COMPONENT deb EXCLUDE_FROM_ALL)

set(CPACK_GENERATOR DEB)
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};orvex;Unspecified;/;${CMAKE_BINARY_DIR};orvex;deb;/")
set(CPACK_PACKAGE_NAME orvex)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER
    "ORVEX maintainers <maintainers@users.noreply.c-seed-71a8ddfd.example>")
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "two-pass cross assembler for the Motorola 6809")
set(CPACK_PACKAGE_DESCRIPTION "ORVEX assembles Motorola 6809 sources into listings and object files.
orvex-asm is the command-line assembler for shells and Makefiles: it
writes Motorola S-records, binary images, Intel HEX or Color Computer
DECB files.  orvex is a small Qt window that assembles a chosen source
and shows, prints or saves its error list.  orvex-lsp is a language server
that gives editors (Neovim, Emacs, VS Code, Kate) the errors and warnings
as you type, hover, definitions, references and completion.  orvex-run
runs what was assembled on a cycle-exact 6809 with an ACIA and FLEX's
console calls, with a trace and checks of the end state for tests.")
# The shared libraries' packages, found by dpkg-shlibdeps, and the fonts the
# window's Japanese captions are drawn in.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic")
# Qt's Wayland platform: without it the window opens only where there is an
# X display (XWayland).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
