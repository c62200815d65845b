#pragma once
// The music test player: the notation of an object program's "#play" lines is
// sounded through the music-macro service while the right of the program
// editor's screen shows the octave, the note length and a level display of
// sixteen channels (the notes A..G and nine drums) in one of six styles.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/music/music_macro.h"
#include "editor/state/editor.h"

namespace editor {

// Plays one notation string. `offset` is the number of characters of the
// program line before its "#play", so that the notation is shown over the line
// on row 13. V changes the display style; afterwards e.music.vuMode is negative when
// the user stopped the tune with Escape.
void PlayTune(Editor &e, MusicMacro &music, std::string_view notation, int offset);

// What a program line plays: the notation after "#play " (at most 42
// characters) and the number of characters of movement before it. Nothing
// when the line plays nothing (no "#play ", or a movement that is not one).
struct PlayLine {
  std::string notation;
  int offset = 0;
};
std::optional<PlayLine> PlayedBy(std::string_view line);

// The walk over `lines` in order, playing each line's notation, until the
// lines run out or the user presses Escape. drawFrame, when given, draws the
// program editor's frame as if lines[k] were the current line.
void TestMusic(Editor &e, const std::vector<std::string> &lines,
               const std::function<void(size_t k)> &drawFrame = nullptr);

}  // namespace editor
