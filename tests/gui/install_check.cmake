# Installs the build into a scratch prefix and checks what lands there:
#   cmake -DBUILD=... -DPREFIX=... -P install_check.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX}
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${rc}")
endif()
foreach(f bin/orvex bin/orvex-asm share/man/man1/orvex-asm.1 share/man/man1/orvex.1
          share/applications/orvex.desktop share/icons/hicolor/scalable/apps/orvex.svg
          share/mime/packages/orvex.xml share/doc/orvex/window.md share/doc/orvex/window.png
          share/doc/orvex/filechooser.png
          share/icons/hicolor/16x16/apps/orvex.png share/icons/hicolor/24x24/apps/orvex.png
          share/icons/hicolor/32x32/apps/orvex.png share/icons/hicolor/48x48/apps/orvex.png
          share/icons/hicolor/64x64/apps/orvex.png share/icons/hicolor/128x128/apps/orvex.png
          share/icons/hicolor/256x256/apps/orvex.png share/doc/orvex/window-2x.png
          share/doc/orvex/icons.png)
  if(NOT EXISTS ${PREFIX}/${f})
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()
# Each PNG of the icon theme is drawn at its folder's size: the width and
# height of its IHDR chunk, big-endian at byte 16.
foreach(size 16 24 32 48 64 128 256)
  file(READ ${PREFIX}/share/icons/hicolor/${size}x${size}/apps/orvex.png head HEX LIMIT 24)
  math(EXPR hex "${size}" OUTPUT_FORMAT HEXADECIMAL)
  string(SUBSTRING "${hex}" 2 -1 hex)
  string(LENGTH "${hex}" n)
  while(n LESS 8)
    string(PREPEND hex "0")
    string(LENGTH "${hex}" n)
  endwhile()
  string(SUBSTRING "${head}" 0 16 signature)
  string(SUBSTRING "${head}" 32 16 dimensions)
  if(NOT signature STREQUAL "89504e470d0a1a0a" OR NOT dimensions STREQUAL "${hex}${hex}")
    message(FATAL_ERROR "icon ${size}x${size}: not a ${size} x ${size} PNG (${head})")
  endif()
endforeach()
file(READ ${PREFIX}/share/applications/orvex.desktop desktop)
foreach(key "Exec=orvex --open %f" "Icon=orvex" "Type=Application" "MimeType=text/x-asm6809;")
  string(FIND "${desktop}" "${key}" at)
  if(at LESS 0)
    message(FATAL_ERROR "orvex.desktop lacks ${key}")
  endif()
endforeach()
file(READ ${PREFIX}/share/mime/packages/orvex.xml mime)
foreach(key "type=\"text/x-asm6809\"" "pattern=\"*.asm\"" "pattern=\"*.s09\"" "pattern=\"*.a09\"")
  string(FIND "${mime}" "${key}" at)
  if(at LESS 0)
    message(FATAL_ERROR "orvex.xml lacks ${key}")
  endif()
endforeach()
message(STATUS "installed: orvex, orvex-asm, man pages, desktop entry, MIME type, icon, docs")
