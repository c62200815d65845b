# Fails when a source file includes a header from a layer above its own (or from the other
# program, or a window or terminal library outside the frontends).
# Run as: cmake -DROOT=<source tree> -P check_includes.cmake
#
# Each rule: a folder, then the include prefixes (comma-separated) its files must not name.
#
# The layers, lowest first:
#   the frontends (frontends/*/, on pc/'s interface alone), pc/, common/; frontends/ itself, the
#   launcher and the player's folder, starts the programs and may use common/'s names;
#   format/, the world format and the static element data that the game, the editor and the
#   tools all read worlds through, on common/ alone;
#   game:   world < platform < engine, elements, oop (one layer: the element table's operations,
#           the board operations and the object language call each other) < editor < game.h
#           (the whole game; the engine reaches the built-in editor only through
#           GameState::runEditor, which the whole game sets);
#   editor: state/ (the editor's records) < dialogs/ (the screen pages, clicks, messages and
#           pickers every folder draws with) < music/ < program/ (the program editor plays
#           music lines); font/ beside music/ and program/, neither reaching it; core/ (the
#           main loop, its commands and the world and board dialogs) on top.
set(WINDOW_LIBRARIES "SDL,curses,ncurses,term.h,emscripten")
set(RULES
  "game/world|game/engine/,game/elements/,game/editor/,game/oop/,game/platform/,game/game.h"
  "game/platform|game/engine/,game/elements/,game/editor/,game/oop/,game/game.h"
  "game/engine|game/editor/"
  "game/elements|game/editor/"
  "game/oop|game/editor/"
  "game|editor/,frontends/,${WINDOW_LIBRARIES}"
  "editor/state|editor/dialogs/,editor/music/,editor/font/,editor/program/,editor/core/"
  "editor/dialogs|editor/music/,editor/font/,editor/program/,editor/core/"
  "editor/music|editor/font/,editor/program/,editor/core/"
  "editor/font|editor/music/,editor/program/,editor/core/"
  "editor/program|editor/font/,editor/core/"
  "editor|game/,frontends/,${WINDOW_LIBRARIES}"
  "tools|editor/"
  "format|game/,editor/,tools/,pc/,frontends/,apps/,${WINDOW_LIBRARIES}"
  "common|game/,editor/,format/,pc/,frontends/,${WINDOW_LIBRARIES}"
  "pc|game/,editor/,format/,frontends/,${WINDOW_LIBRARIES}"
  "frontends/common|common/,frontends/sdl/,frontends/terminal/,frontends/none/,frontends/web/,frontends/launch.h,frontends/home.h"
  "frontends/sdl|common/,frontends/terminal/,frontends/none/,frontends/web/,frontends/launch.h,frontends/home.h"
  "frontends/terminal|common/,frontends/sdl/,frontends/none/,frontends/web/,frontends/launch.h,frontends/home.h"
  "frontends/none|common/,frontends/sdl/,frontends/terminal/,frontends/web/,frontends/launch.h,frontends/home.h"
  "frontends/web|common/,frontends/sdl/,frontends/terminal/,frontends/none/,frontends/launch.h,frontends/home.h"
  "frontends|game/,editor/,format/,apps/,tools/"
  "apps/ovvek|editor/,${WINDOW_LIBRARIES}"
  "apps/vekto|game/,${WINDOW_LIBRARIES}")

if(NOT DEFINED ROOT)
  message(FATAL_ERROR "ROOT is not set")
endif()

# True (in the variable named by out) when header starts with one of the prefixes.
function(starts_with_any out header prefixes)
  foreach(prefix IN LISTS prefixes)
    string(FIND "${header}" "${prefix}" at)
    if(at EQUAL 0)
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} FALSE PARENT_SCOPE)
endfunction()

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
      starts_with_any(refused "${header}" "${forbidden}")
      if(refused)
        file(RELATIVE_PATH shown "${ROOT}" "${source}")
        string(APPEND violations "  ${shown} includes ${header} (${folder}/ must not include it)\n")
      endif()
    endforeach()
  endforeach()
endforeach()

if(violations)
  message(FATAL_ERROR "Includes pointing upward:\n${violations}")
endif()
message(STATUS "Include layering holds under ${ROOT}")
