// A compiled tune reaches the sound card: the window frontend with SDL's file-writing audio
// driver records what the speaker played.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "common/note_table.h"
#include "frontends/sdl/sdl_frontend.h"
#include "game/elements/element_table.h"
#include "game/game.h"
#include "game/oop/oop.h"
#include "game/platform/sound.h"
#include "game/world/shared.h"
#include "tests/support/board_builder.h"
#include "tests/support/square_tones.h"

namespace game {
namespace {

std::vector<char> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(SdlAudio, CompiledTuneIsAudibleThroughTheDiskDriver) {
  const std::string file =
      std::string(OVV_BINARY_DIR) + "/sdl_audio_test_" + std::to_string(getpid()) + ".raw";
  std::remove(file.c_str());
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  {
    std::string error;
    std::unique_ptr<pc::Frontend> frontend = frontends::CreateSdlFrontend(error);
    if (!frontend) GTEST_SKIP() << "no SDL window here: " << error;
    pc::Machine machine(std::move(frontend));
    Platform g(machine);
    InstallSound(g);
    PlaySound(g, 1, CompileTune("IC+C-G"));
    for (int i = 0; i < 400 && (g.sound.isPlaying || i < 20); ++i) machine.Idle();
    EXPECT_FALSE(g.sound.isPlaying);
    RemoveSound(g);
  }
  const std::vector<char> bytes = ReadAll(file);
  std::remove(file.c_str());
  ASSERT_GT(bytes.size(), 1000u);
  // Signed 16-bit mono samples: a square wave swings between two levels; silence stays put.
  std::vector<int16_t> samples(bytes.size() / 2);
  std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
  size_t edges = 0, loud = 0;
  for (size_t i = 1; i < samples.size(); ++i) {
    if ((samples[i] > 0) != (samples[i - 1] > 0)) ++edges;
    if (samples[i] != 0) ++loud;
  }
  EXPECT_GT(loud, samples.size() / 10);
  // Three eighth notes (4 ticks each) at 256, 512 and 384 Hz swing about 500 times.
  EXPECT_GT(edges, 350u);
  EXPECT_LT(edges, 700u);
}

// What an object's #play lines sound in the window: each note at the pitch of the note table, the
// same the world editor's music test plays (its own test records it the same way).
TEST(SdlAudio, AnObjectsPlayLinesSoundAtTheirNotesPitches) {
  const std::string file =
      std::string(OVV_BINARY_DIR) + "/sdl_audio_object_" + std::to_string(getpid()) + ".raw";
  std::remove(file.c_str());
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  {
    std::string error;
    std::unique_ptr<pc::Frontend> frontend = frontends::CreateSdlFrontend(error);
    if (!frontend) GTEST_SKIP() << "no SDL window here: " << error;
    pc::Machine machine(std::move(frontend));
    Game g(machine);
    BuildElementTable(g, false);
    InstallSound(g);
    testing_support::BoardBuilder(g)
        .Legend('O', kObject, 0x0F,
                testing_support::StatInit().Program("#play qc\r/i#play qg\r").P1(2))
        .Picture({"O"}, 10, 10)
        .PlayerAt(30, 20)
        .Build();
    machine.Poll();  // the window's first look at the machine starts the sound
    for (int run = 0; run < 3; ++run)
      RunObjectTracked(g, 1, g.world.board.stats[1].programPos, "Test");
    for (int i = 0; i < 400 && (g.sound.isPlaying || i < 20); ++i) machine.Idle();
    EXPECT_FALSE(g.sound.isPlaying);
    RemoveSound(g);
  }
  const std::vector<int16_t> samples = testing_support::ReadSamples(file);
  std::remove(file.c_str());
  ASSERT_GT(samples.size(), 1000u);
  const auto table = common::BuildNoteTable();
  const auto tones = testing_support::MeasureTones(samples, 44100);
  std::string heard;
  for (const auto& t : tones)
    heard += std::to_string(t.hz) + " Hz for " + std::to_string(t.seconds) + " s; ";
  ASSERT_EQ(tones.size(), 2u) << heard;
  EXPECT_NEAR(tones[0].hz, table[3 * 16 + 0], 1.0) << heard;  // C
  EXPECT_NEAR(tones[1].hz, table[3 * 16 + 7], 1.0) << heard;  // G
}

}  // namespace
}  // namespace game
