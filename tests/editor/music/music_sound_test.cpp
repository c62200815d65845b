// The music test as the window plays it: SDL's file-writing audio driver
// records what reaches the sound card, and each note's pitch, counted from the
// wave's edges, is the game's.
#ifdef OVV_HAVE_FRONTENDS
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "common/note_table.h"
#include "editor/music/music_player.h"
#include "editor/state/editor.h"
#include "frontends/sdl/sdl_frontend.h"
#include "tests/support/square_tones.h"

namespace {

constexpr int kSampleRate = 44100;  // as the window opens the sound card

// The pitch the game gives a note letter in its first octave of a tune.
double GamePitch(char letter) {
  static const auto table = common::BuildNoteTable();
  return table[static_cast<size_t>(3 * 16 +
                                   common::kNoteOffsets[static_cast<size_t>(letter - 'A')])];
}

TEST(MusicInTheWindow, TestMusicSoundsEachPlayLineAtTheGamesPitch) {
  const std::string file =
      std::string(OVV_BINARY_DIR) + "/music_sound_test_" + std::to_string(::getpid()) + ".raw";
  std::remove(file.c_str());
  ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
  ::setenv("SDL_AUDIODRIVER", "disk", 1);
  ::setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  {
    std::string error;
    std::unique_ptr<pc::Frontend> frontend = frontends::CreateSdlFrontend(error);
    if (!frontend) GTEST_SKIP() << "SDL cannot open a window here: " << error;
    pc::Frontend *fe = frontend.get();
    pc::Machine m(std::move(frontend));
    editor::Editor e(m);
    m.Poll();  // the window's first look at the machine starts the sound
    editor::TestMusic(e, {"#play qc", "@a line that plays nothing", "/n#play qg"});
    fe->Shutdown();
  }
  ::unsetenv("SDL_DISKAUDIOFILE");
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  const std::vector<int16_t> samples = testing_support::ReadSamples(file);
  std::remove(file.c_str());
  if (samples.empty()) GTEST_SKIP() << "SDL's disk audio driver wrote nothing here";

  const auto tones = testing_support::MeasureTones(samples, kSampleRate);
  std::string heard;
  for (const auto &t : tones)
    heard += std::to_string(t.hz) + " Hz for " + std::to_string(t.seconds) + " s; ";
  ASSERT_EQ(tones.size(), 2u) << heard;
  EXPECT_NEAR(tones[0].hz, GamePitch('C'), 1.0) << heard;
  EXPECT_NEAR(tones[1].hz, GamePitch('G'), 1.0) << heard;
  EXPECT_LT(tones[0].startSeconds, tones[1].startSeconds);
}

}  // namespace
#endif
