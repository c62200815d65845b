# Fails when a source file includes a header from a floor above its own (or from the other
# program). Run as: cmake -DROOT=<source tree> -P check_includes.cmake
#
# Each rule: a folder, then the include prefixes (comma-separated) its files must not name. game/world holds the
# game's world in memory, so it may lean only on the shared layers below it. format/ is the world format and the
# static element data that the game, the editor and the tools all read worlds through: it sits on common/ alone.
set(RULES
  "game/world|game/engine/,game/elements/,game/editor/,game/oop/,game/platform/,game/game.h"
  "editor|game/"
  "game|editor/"
  "tools|editor/"
  "format|game/,editor/,tools/,pc/,frontends/,apps/"
  "common|game/,editor/,format/"
  "pc|game/,editor/,format/")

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
