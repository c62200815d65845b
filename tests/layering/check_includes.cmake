# Fails when a source file includes a header from a layer above its own (or from the other
# program, or a window or terminal library outside the frontends).
# Run as: cmake -DROOT=<source tree> -P check_includes.cmake
#
# Each rule: a folder, the include prefixes (comma-separated) its files must not name, and
# optionally the headers under those prefixes that they may name all the same.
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
#   editor: the editor's records and services in core/ (listed below) < dialogs < program,
#           music < font's editor < core's loops and tools. dialogs/screen.h and widgets.h are
#           the screen pages every folder draws on, core's own files among them.
#
# core/commands.h is the one exception: it declares, below every folder, the operations the
# main loop's keys reach, many of them defined in dialogs/, program/, font/ and music/, and
# those folders include it to reach core's own. It is to be split by owner.
set(EDITOR_RECORDS
  "editor/core/editor.h,editor/core/mouse.h,editor/core/messages.h,editor/core/text_lines.h,editor/core/world_store.h,editor/core/world_files.h,editor/core/board_limit.h,editor/core/commands.h")
set(WINDOW_LIBRARIES "SDL,curses,ncurses,term.h,emscripten")
set(RULES
  "game/world|game/engine/,game/elements/,game/editor/,game/oop/,game/platform/,game/game.h"
  "game/platform|game/engine/,game/elements/,game/editor/,game/oop/,game/game.h"
  "game/engine|game/editor/"
  "game/elements|game/editor/"
  "game/oop|game/editor/"
  "game|editor/,frontends/,${WINDOW_LIBRARIES}"
  "editor/dialogs|editor/core/,editor/program/,editor/music/,editor/font/|${EDITOR_RECORDS},editor/font/font_file.h"
  "editor/program|editor/core/,editor/music/,editor/font/|${EDITOR_RECORDS}"
  "editor/music|editor/core/,editor/program/,editor/font/|${EDITOR_RECORDS}"
  "editor/font|editor/core/,editor/music/|${EDITOR_RECORDS}"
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
  set(allowed "")
  list(LENGTH parts count)
  if(count GREATER 2)
    list(GET parts 2 allowed)
    string(REPLACE "," ";" allowed "${allowed}")
  endif()
  file(GLOB_RECURSE sources "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.cpp")
  foreach(source IN LISTS sources)
    file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]*)[\">].*$" "\\1" header "${line}")
      starts_with_any(refused "${header}" "${forbidden}")
      if(refused)
        starts_with_any(excepted "${header}" "${allowed}")
        if(NOT excepted)
          file(RELATIVE_PATH shown "${ROOT}" "${source}")
          string(APPEND violations "  ${shown} includes ${header} (${folder}/ must not include it)\n")
        endif()
      endif()
    endforeach()
  endforeach()
endforeach()

if(violations)
  message(FATAL_ERROR "Includes pointing upward:\n${violations}")
endif()
message(STATUS "Include layering holds under ${ROOT}")
