// Seeded random boards played with random input: every element id 0..255 on the tiles, random
// stats and parameters, programs of real commands mixed with garbage. Each board goes through a
// world file first, so the reader's checks apply as they do to a stranger's world. Nothing may
// crash, hang or touch memory outside what it owns (the sanitizer build runs this too).
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "game/engine/board_ops.h"
#include "game/engine/boards.h"
#include "game/engine/game_loop.h"
#include "game/engine/world_file.h"
#include "game/game.h"
#include "game/platform/sound.h"
#include "game/platform/text_window.h"
#include "game/world/file_format.h"
#include "pc/machine.h"

namespace {

// Carries nothing; thrown from onQuit to unwind out of the game's loops, however deep the wait
// was, and caught by the test.
struct SoakOver {};

// Random keys at random moments; after its budget of waits, the run is over.
class RandomInput : public pc::Frontend {
 public:
  // The test passes the board's seed here too, but the generators are separate, so the number of
  // keys drawn does not alter the boards.
  explicit RandomInput(uint32_t seed) : rng_(seed) {}
  bool RealTime() const override { return false; }
  void Pump(pc::Machine&) override {}
  void Present(pc::Machine&) override {}
  void Wait(pc::Machine& m, double) override {
    // With a budget of 3000, the first 3000 waits leave it at 0 or more and the next one asks to
    // quit. The request is acted on at a later wait point, not inside this call.
    if (--budget < 0) m.RequestQuit();
    // While a key is still unread nothing is drawn or pushed; with none waiting, one wait in three
    // brings a key.
    if (m.keyboard.Available() || rng_() % 3 != 0) return;
    static const uint8_t extended[] = {0x48, 0x50, 0x4B, 0x4D, 0x47, 0x4F, 0x49, 0x51, 0x3B, 0x1C};
    // The w after \x1b ends the escape; a hex digit there, such as a, would be taken as part of
    // it. The closing NUL is left out of the draw by the - 1 below.
    static const char plain[] = "tTpPbByYnNqQ 0123456789\r\x1bwWaAsSeErR\t";
    m.keyboard.shiftFlags = (rng_() % 4 == 0) ? pc::shift::Left : 0;
    if (rng_() % 2)
      m.keyboard.Push({0, extended[rng_() % sizeof extended]});
    else
      m.keyboard.Push({static_cast<uint8_t>(plain[rng_() % (sizeof plain - 1)]), 0});
  }
  // At 0 the very first wait asks to quit, so the test must set this before play begins.
  long budget = 0;

 private:
  std::mt19937 rng_;
};

// Whole commands, labels for #send, #zap and #restore to find, plain text, and commands cut short
// or unknown, such as #put with no arguments and #zzz. Labels may repeat within a program.
const char* const kLines[] = {
    "#go n",
    "#go seek",
    "/rnd",
    "?rndp cw n",
    "#walk flow",
    "#walk opp seek",
    "#try e #shoot seek",
    "#shoot rndne",
    "#throwstar seek",
    "#put n lion",
    "#put s red key",
    "#put e object",
    "#change boulder gem",
    "#change object empty",
    "#become bear",
    "#become blue door",
    "#die",
    "#send all:touch",
    "#send others:x",
    "#send self:restart",
    "#zap touch",
    "#restore touch",
    "#copy self",
    "#copy all",
    "#lock",
    "#unlock",
    "#set a",
    "#clear a",
    "#if a #end",
    "#if not aligned #shoot seek",
    "#if blocked n #go s",
    "#if any gem #take gems 1 #die",
    "#give health 5",
    "#take ammo 1 #end",
    "#give time 10",
    "#cycle 1",
    "#char 64",
    "#play cdefgab+c-c",
    "#play 0123456789",
    "#wait",
    "#restart",
    "#end",
    "#endgame",
    ":touch",
    ":shot",
    ":thud",
    ":bombed",
    ":energize",
    ":x",
    "'x",
    "@named",
    "Hello there",
    "!x;Go to x",
    "!-game;Help",
    "$Centred",
    "#",
    "#12",
    "#zzz",
    "#if",
    "#put",
    "#change",
    "/",
    "?",
};

// Gives 0 to 29 lines. About one in ten is up to 11 raw bytes, which may themselves include a
// carriage return or a NUL; the others come from kLines.
std::string RandomProgram(std::mt19937& rng) {
  std::string p;
  const int lines = static_cast<int>(rng() % 30);
  for (int i = 0; i < lines; ++i) {
    if (rng() % 10 == 0) {
      for (int k = static_cast<int>(rng() % 12); k > 0; --k) p += static_cast<char>(rng() % 256);
    } else {
      p += kLines[rng() % (sizeof kLines / sizeof kLines[0])];
    }
    // One line in twenty lacks its carriage return, so it runs into the next, or the program ends
    // without one.
    if (rng() % 20 != 0) p += '\r';
  }
  return p;
}

// One draw in eight may be any byte, so ids past the usual range turn up as well; the others stay
// within 0 to 53.
uint8_t RandomElement(std::mt19937& rng) {
  if (rng() % 8 == 0) return static_cast<uint8_t>(rng() % 256);
  return static_cast<uint8_t>(rng() % 54);
}

// Mostly elements that act, so that the stats have something to do.
uint8_t StatElement(std::mt19937& rng) {
  // The entries are single bytes, so sizeof is also their count. kObject stands three times among
  // the 24, to be drawn more often than the rest.
  static const uint8_t acting[] = {game::kScroll,  game::kDuplicator,  game::kBomb,
                                   game::kStar,    game::kClockwise,   game::kCounterClockwise,
                                   game::kBullet,  game::kBlinkWall,   game::kTransporter,
                                   game::kBear,    game::kRuffian,     game::kObject,
                                   game::kObject,  game::kObject,      game::kSlime,
                                   game::kShark,   game::kSpinningGun, game::kPusher,
                                   game::kLion,    game::kTiger,       game::kHead,
                                   game::kSegment, game::kPassage,     game::kMessenger};
  if (rng() % 5 == 0) return RandomElement(rng);
  return acting[rng() % sizeof acting];
}

void FillRandomBoard(game::Game& g, std::mt19937& rng) {
  game::Board& b = g.world.board;
  b.info.isDark = rng() % 4 == 0;
  b.info.maxShots = static_cast<uint8_t>(rng() % 4 == 0 ? 0 : rng() % 256);
  b.info.timeLimit = static_cast<int16_t>(rng() % 3 == 0 ? rng() % 20 : 0);
  b.info.reenterWhenZapped = rng() % 2;
  // Exits of 0 to 2 stay within the three boards the test builds.
  for (int k = 0; k < 4; ++k) b.info.exits[k] = static_cast<uint8_t>(rng() % 3);
  // Tiles count from 1. About a third are random and the rest are default tiles. The braces fix
  // the order of the two draws, so a seed gives the same board with any compiler.
  for (int x = 1; x <= game::kBoardWidth; ++x)
    for (int y = 1; y <= game::kBoardHeight; ++y)
      b.tiles[x][y] = rng() % 3 == 0 ? game::Tile{RandomElement(rng), static_cast<uint8_t>(rng())}
                                     : game::Tile{};
  // 0 to 150 stats besides the player, who is stat 0, so up to 151 entries are in use.
  const int stats = static_cast<int>(rng() % 151);
  game::Stat& player = b.stats[0];
  player.x = static_cast<uint8_t>(1 + rng() % 60);
  player.y = static_cast<uint8_t>(1 + rng() % 25);
  b.tiles[player.x][player.y] = {game::kPlayer, 0x1F};
  b.statCount = static_cast<int16_t>(stats);
  for (int i = 1; i <= stats; ++i) {
    game::Stat s;
    // Now and then a position off the playfield, as a stranger's file may hold.
    s.x = static_cast<uint8_t>(rng() % 20 == 0 ? rng() % 256 : 1 + rng() % 60);
    s.y = static_cast<uint8_t>(rng() % 20 == 0 ? rng() % 256 : 1 + rng() % 25);
    // The draw is unsigned, so it is made an int before 2 is taken off; otherwise 0 - 2 would
    // wrap. Steps run from -2 to 2, beyond a single square.
    s.stepX = static_cast<int16_t>(static_cast<int>(rng() % 5) - 2);
    s.stepY = static_cast<int16_t>(static_cast<int>(rng() % 5) - 2);
    s.cycle = static_cast<int16_t>(rng() % 8 == 0 ? 0 : 1 + rng() % 4);
    s.p1 = static_cast<uint8_t>(rng());
    s.p2 = static_cast<uint8_t>(rng());
    s.p3 = static_cast<uint8_t>(rng() % 4);
    // Links run from -10 to 159, so some point below the first stat or past the last one.
    s.follower = static_cast<int16_t>(static_cast<int>(rng() % 170) - 10);
    s.leader = static_cast<int16_t>(static_cast<int>(rng() % 170) - 10);
    s.underElement = RandomElement(rng);
    s.underColour = static_cast<uint8_t>(rng());
    if (rng() % 2) {
      const std::string text = RandomProgram(rng);
      // An empty text leaves the stat with no program at all. A full one is at most 29 short
      // lines, well within the 16-bit length.
      if (!text.empty()) {
        s.program = std::make_shared<std::vector<uint8_t>>(text.begin(), text.end());
        s.programLength = static_cast<int16_t>(text.size());
      }
    }
    // A stat off the field must not touch the tiles, as an x of 200 would index outside them.
    // Stats may share a square, even the player's; the last one sets the element, and the colour
    // stays.
    if (s.x >= 1 && s.x <= 60 && s.y >= 1 && s.y <= 25)
      b.tiles[s.x][s.y].element = StatElement(rng);
    b.stats[static_cast<size_t>(i)] = s;
  }
}

// Unset and empty both give the fallback. Text that is no number reads as 0, which for the board
// count means no boards are played.
int EnvOr(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::atoi(v) : fallback;
}

TEST(Soak, RandomBoardsPlayWithoutFaults) {
  const std::string dir =
      std::filesystem::temp_directory_path() / ("ovvsoak-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // Raise these (OVV_SOAK_BOARDS, OVV_SOAK_WAITS) for a longer soak; CI runs the defaults.
  // OVV_SOAK_FIRST starts at another seed, so that one long soak need not replay another's.
  const int kBoards = EnvOr("OVV_SOAK_BOARDS", 60);
  const long kWaitsPerBoard = EnvOr("OVV_SOAK_WAITS", 3000);
  const auto first = static_cast<uint32_t>(std::max(1, EnvOr("OVV_SOAK_FIRST", 1)));
  for (uint32_t seed = first; seed < first + static_cast<uint32_t>(kBoards); ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    auto input = std::make_unique<RandomInput>(seed);
    // The machine takes ownership of the input, so this pointer is kept to set the budget later;
    // it is good until the machine goes at the end of the pass.
    RandomInput* in = input.get();
    pc::Machine machine(std::move(input));
    machine.dos.root = dir;
    machine.random.Seed(seed);
    // Throwing is what stops the play: a handler that returned would let the loops run on.
    machine.onQuit = [](int) { throw SoakOver{}; };
    auto g = std::make_unique<game::Game>(machine);
    game::InstallSound(*g);
    game::SetWindowArea(*g, 5, 3, 50, 18);
    game::NewWorld(*g);
    // Three boards joined by their exits, each random; written and read back as a world file.
    for (int b = 0; b < 3; ++b) {
      // The board just filled is packed before the index moves on and the board is cleared for the
      // next. After three boards, boardCount is 2, the index of the last.
      if (b > 0) {
        game::PackBoard(*g);
        g->world.boardCount = static_cast<int16_t>(b);
        g->world.info.currentBoard = static_cast<int16_t>(b);
        game::ClearBoard(*g);
      }
      FillRandomBoard(*g, rng);
    }
    game::SaveWorld(*g, "SOAK", ".OVV");
    // One budget covers all the rounds below, not each of them.
    in->budget = kWaitsPerBoard;
    try {
      ASSERT_TRUE(game::LoadWorld(*g, "SOAK", ".OVV", false));
      // Plays boards 0, 1, 2 and 0 again, so the last round meets a board already played on. The
      // budget may run out in any round and skip the rest.
      for (int round = 0; round < 4; ++round) {
        g->state.firstEntry = false;
        g->state.playElement = game::kPlayer;
        g->state.paused = false;
        game::ChangeBoard(*g, static_cast<int16_t>(round % 3));
        game::EnterBoard(*g);
        game::GameLoop(*g, false);
        // The game may have ended because the player died, so health is filled up again for the
        // next round.
        g->world.info.health = 100;
      }
    } catch (const SoakOver&) {
    }
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
