# Installs the build into a scratch prefix and checks what lands there:
#   cmake -DBUILD=... -DPREFIX=... -P install_check.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX}
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${rc}")
endif()
foreach(f bin/orvex bin/orvex-asm share/man/man1/orvex-asm.1
          share/applications/orvex.desktop share/icons/hicolor/scalable/apps/orvex.svg)
  if(NOT EXISTS ${PREFIX}/${f})
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()
file(READ ${PREFIX}/share/applications/orvex.desktop desktop)
foreach(key "Exec=orvex %F" "Icon=orvex" "Type=Application")
  string(FIND "${desktop}" "${key}" at)
  if(at LESS 0)
    message(FATAL_ERROR "orvex.desktop lacks ${key}")
  endif()
endforeach()
message(STATUS "installed: orvex, orvex-asm, man page, desktop entry, icon")
