# Fails when a source file includes a header from a floor above its own (or from the other
# program). Run as: cmake -DROOT=<source tree> -P check_includes.cmake
#
# Each rule: a folder, then the include prefixes (comma-separated) its files must not name. game/world holds the
# records, the bytes and the file format, so it may lean only on the shared layer below it.
set(RULES
  "game/world|game/engine/,game/elements/,game/editor/,game/oop/,game/platform/,game/game.h"
  "editor|game/"
  "game|editor/"
  "common|game/,editor/"
  "pc|game/,editor/")

if(NOT DEFINED ROOT)
  message(FATAL_ERROR "ROOT is not set")
endif()

set(violations "")
foreach(rule IN LISTS RULES)
  string(REPLACE "|" ";" parts "${rule}")
  list(GET parts 0 folder)
  list(GET parts 1 forbidden)
  string(REPLACE "," ";" forbidden "${forbidden}")
  file(GLOB_RECURSE sources "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.cpp")
  foreach(source IN LISTS sources)
    file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]*)[\">].*$" "\\1" header "${line}")
      foreach(prefix IN LISTS forbidden)
        string(FIND "${header}" "${prefix}" at)
        if(at EQUAL 0)
          file(RELATIVE_PATH shown "${ROOT}" "${source}")
          string(APPEND violations "  ${shown} includes ${header} (${folder}/ must not include ${prefix})\n")
        endif()
      endforeach()
    endforeach()
  endforeach()
endforeach()

if(violations)
  message(FATAL_ERROR "Includes pointing upward:\n${violations}")
endif()
message(STATUS "Include layering holds under ${ROOT}")
