// `ovvworld render`: the board as the game first shows it in play, and its pixels as the window
// draws them, compared with the game's own screen and with the window's own pixels.
#include "tools/author/board_picture.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <memory>
#include <optional>

#include "frontends/common/cell_render.h"
#include "frontends/sdl/sdl_frontend.h"
#include "game/engine/boards.h"
#include "game/engine/world_font.h"
#include "pc/cp437.h"
#include "pc/machine.h"
#include "pc/screen_dump.h"
#include "tests/tools/tool_fixture.h"
#include "tools/author/quiet_game.h"

namespace tool_test {
namespace {

struct Image {
  int width = 0, height = 0;
  std::vector<uint32_t> rgb;  // 0xRRGGBB, row by row
};

std::optional<Image> ReadPng(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return std::nullopt;
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> bytes(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) return std::nullopt;
  Image out{static_cast<int>(image.width), static_cast<int>(image.height), {}};
  for (size_t i = 0; i + 2 < bytes.size(); i += 3)
    out.rgb.push_back(static_cast<uint32_t>(bytes[i]) << 16 | bytes[i + 1] << 8 | bytes[i + 2]);
  return out;
}

std::vector<uint8_t> Bundled() {
  std::ifstream in(OVV_BINARY_DIR "/share/ovvek/BELLMOOR.OVV", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Boards with much to draw: text, walls, items, an object showing its own character, a
// passage, a creature, a scroll; the third board is dark.
std::vector<uint8_t> ManyThings() {
  TestBoard title{"Title", "", {"o"}, Object(1, 1, {"@monitor"})};
  TestBoard square{"Square", "", {"o #b L s *", "", "TEXT ON CYAN", "##  ####  ##"}, ""};
  square.rows.resize(12);
  square.rows[11] = std::string(29, ' ') + "@";
  square.stats = Object(1, 1, {"@sign", "#end"}) + Passage(4, 1, 2) + "stat 6 1\n  cycle 2\n" +
                 Object(8, 1, {"A scroll."});
  square.legend = "  \"*\" Gem 0x0D\n  text TextCyan\n";
  TestBoard dark{"Dark", "dark 1\n", {"#### o ####"}, Object(6, 1, {"@lamp"})};
  return Compiled(WorldSource({title, square, dark}));
}

// A font program whose every glyph is the standard one turned upside down.
std::vector<uint8_t> UpsideDownFont() {
  std::vector<uint8_t> program(pc::Font::kProgramBytes - pc::Font::kBytes - 1, 0x90);
  for (int ch = 0; ch < 256; ++ch)
    for (int row = pc::Font::kHeight - 1; row >= 0; --row)
      program.push_back(pc::kStandardFont[ch * pc::Font::kHeight + row]);
  program.push_back(0);
  return program;
}

// The world with the world editor's mark of its font in the header.
std::vector<uint8_t> WithFont(std::vector<uint8_t> world, const std::string& name) {
  std::copy(name.begin(), name.end(), world.begin() + 267);
  world[267 + name.size()] = 0;
  return world;
}

class BoardPicture : public ToolTest {};

TEST_F(BoardPicture, TheBoardIsDrawnAsTheGameFirstShowsItInPlay) {
  struct Case {
    const char* name;  // the world's own name: the game reloads it by that name to play
    std::vector<uint8_t> world;
  };
  const Case cases[] = {{"BELLMOOR", Bundled()}, {"TEST", ManyThings()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The game: colour, past the about window, P to play; the board shows, paused.
    Write(std::string(c.name) + ".OVV", c.world);
    const std::string script = "key c\nwait 9\nkey Esc\nwait 9\nkey p\nwait 9\nscreen play.txt\n";
    Write("s.txt", std::vector<uint8_t>(script.begin(), script.end()));
    const std::string run = "cd '" + dir +
                            "' && '" OVV_GAME_EXE "' --display=none --seed 1 --script s.txt " +
                            c.name + " >game.txt 2>&1";
    ASSERT_EQ(std::system(run.c_str()), 0) << Read("game.txt");

    author::QuietGame quiet;
    std::string why;
    ASSERT_TRUE(author::InstallWorld(*quiet.game, c.world, why)) << why;
    const game::Stat& player = quiet.game->world.board.stats[0];
    const int px = player.x - 1, py = player.y - 1;
    author::DrawFirstSight(*quiet.game, quiet.game->world.info.currentBoard, true);

    // Cell by cell, all but the paused player's blinking cell and the sidebar's "Pausing...".
    const auto cells = [](const std::string& dump) {
      std::vector<std::u32string> rows;
      size_t at = 0;
      for (int r = 0; r < 51 && at < dump.size(); ++r) {
        const size_t end = dump.find('\n', at);
        rows.push_back(pc::DecodeUtf8(dump.substr(at, end - at)).value_or(U""));
        at = end == std::string::npos ? dump.size() : end + 1;
      }
      rows.resize(51);
      return rows;
    };
    const std::string shown = Read("play.txt"), drawn = pc::DumpScreen(quiet.machine.screen);
    const auto want = cells(shown), got = cells(drawn);
    int wrong = 0;
    for (size_t row = 0; row < 25; ++row)
      for (size_t col = 0; col < 80; ++col) {
        if ((static_cast<int>(col) == px && static_cast<int>(row) == py) || (row == 5 && col >= 60))
          continue;
        wrong += want[row].substr(col, 1) != got[row].substr(col, 1) ||
                 want[26 + row].substr(2 * col, 2) != got[26 + row].substr(2 * col, 2);
      }
    EXPECT_EQ(wrong, 0) << "the game shows:\n" << shown << "\ndrawn:\n" << drawn;
  }
}

TEST_F(BoardPicture, ADarkBoardIsShownLit) {
  author::QuietGame quiet;
  std::string why;
  ASSERT_TRUE(author::InstallWorld(*quiet.game, ManyThings(), why)) << why;
  author::DrawFirstSight(*quiet.game, 2, false);
  const pc::TextScreen& s = quiet.machine.screen;
  EXPECT_EQ(s.Char(0, 0), 178);  // the wall, not the dark's shade
  EXPECT_EQ(s.Attr(0, 0), 0x0E);
  EXPECT_EQ(s.Char(5, 0), 1);  // the object, in its own character
}

// The window, in SDL's offscreen driver, showing the same board on a machine of its own.
class Window {
 public:
  explicit Window(std::string& error) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto frontend = frontends::CreateSdlFrontend(error);
    if (!frontend) return;
    frontend_ = frontend.get();
    machine_ = std::make_unique<pc::Machine>(std::move(frontend));
    game_ = std::make_unique<game::Game>(*machine_);
    game::NewWorld(*game_);
    for (Uint32 id = 1; id < 64 && !window_; ++id) window_ = SDL_GetWindowFromID(id);
  }
  ~Window() {
    if (frontend_) frontend_->Shutdown();
    ::unsetenv("SDL_VIDEODRIVER");
    ::unsetenv("SDL_AUDIODRIVER");
  }
  bool open() const { return window_ != nullptr; }
  game::Game& game() { return *game_; }
  pc::Machine& machine() { return *machine_; }
  // The window at the size of the screen times scale, showing what is drawn now.
  Image Shown(int scale) {
    SDL_SetWindowSize(window_, frontends::kPixelWidth * scale, frontends::kPixelHeight * scale);
    frontend_->Pump(*machine_);
    frontend_->Present(*machine_);
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    Image image{surface->w, surface->h, {}};
    for (int y = 0; y < surface->h; ++y) {
      const auto* line = reinterpret_cast<const uint32_t*>(
          static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch);
      for (int x = 0; x < surface->w; ++x) {
        Uint8 r, g, b;
        SDL_GetRGB(line[x], surface->format, &r, &g, &b);
        image.rgb.push_back(static_cast<uint32_t>(r) << 16 | g << 8 | b);
      }
    }
    return image;
  }

 private:
  pc::Frontend* frontend_ = nullptr;
  std::unique_ptr<pc::Machine> machine_;
  std::unique_ptr<game::Game> game_;
  SDL_Window* window_ = nullptr;
};

// Pixels of the picture that differ from the window's top left corner.
int Differing(const Image& picture, const Image& window) {
  if (window.width < picture.width || window.height < picture.height) return -1;
  int wrong = 0;
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x)
      wrong += picture.rgb[static_cast<size_t>(y) * picture.width + x] !=
               window.rgb[static_cast<size_t>(y) * window.width + x];
  return wrong;
}

TEST_F(BoardPicture, ItsPixelsAreTheWindowsOwn) {
  struct Case {
    const char* what;
    std::vector<uint8_t> world;
    int board;
    bool sidebar;
    int scale;
    bool font;  // the world names a font program beside it
  };
  const Case cases[] = {
      {"the bundled world's square, with its water", Bundled(), 1, false, 1, false},
      {"the bundled world's title screen with the sidebar", Bundled(), 0, true, 2, false},
      {"text and things", ManyThings(), 1, false, 2, false},
      {"a dark board, lit", ManyThings(), 2, true, 1, false},
      {"in the world's own font", WithFont(ManyThings(), "TURNED.COM"), 1, true, 1, true},
  };
  std::string error;
  Window window(error);
  if (!window.open()) GTEST_SKIP() << error;
  Write("TURNED.COM", UpsideDownFont());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Write("W.OVV", c.world);
    const std::string args = "render W.OVV --board " + std::to_string(c.board) + " --scale " +
                             std::to_string(c.scale) + (c.sidebar ? " --sidebar" : "") +
                             " -o pic.png";
    ASSERT_EQ(Run(args), 0) << err;
    const std::optional<Image> picture = ReadPng(Path("pic.png"));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, (c.sidebar ? 640 : 480) * c.scale);
    EXPECT_EQ(picture->height, 350 * c.scale);

    std::string why;
    ASSERT_TRUE(author::InstallWorld(window.game(), c.world, why)) << why;
    game::UseWorldFont(window.game(), Path("W.OVV"), c.world);
    author::DrawFirstSight(window.game(), static_cast<int16_t>(c.board), c.sidebar);
    // The window blinks in its own time: the picture shows the blinking characters, as the
    // window does in half of every blink.
    int wrong = 0;
    for (int look = 0; look < 12; ++look) {
      wrong = Differing(*picture, window.Shown(c.scale));
      if (wrong == 0) break;
      SDL_Delay(50);
    }
    EXPECT_EQ(wrong, 0);
  }
}

TEST_F(BoardPicture, TheRenderCommandWritesTheBoardsAsked) {
  Write("W.OVV", ManyThings());
  ASSERT_EQ(Run("render W.OVV --all --scale 3 -o board.png"), 0) << err;
  for (int b = 0; b <= 2; ++b) {
    const std::optional<Image> p = ReadPng(Path("board-" + std::to_string(b) + ".png"));
    ASSERT_TRUE(p) << b;
    EXPECT_EQ(p->width, 1440);
    EXPECT_EQ(p->height, 1050);
  }
  // The starting board unless one is named: its picture is board 1's.
  ASSERT_EQ(Run("render W.OVV -o start.png"), 0) << err;
  ASSERT_EQ(Run("render W.OVV --board 1 -o one.png"), 0) << err;
  EXPECT_EQ(Read("start.png"), Read("one.png"));

  struct Refused {
    const char* args;
    int status;
    const char* says;
  };
  const Refused refused[] = {
      {"render W.OVV --board 3 -o x.png", 1, "W.OVV has no board 3 (its last is 2)"},
      {"render W.OVV --scale 9 -o x.png", 2, "usage:"},
      {"render W.OVV --all --board 1 -o x.png", 2, "usage:"},
      {"render W.OVV", 2, "usage:"},
      {"render NONE.OVV -o x.png", 2, "NONE.OVV: error: cannot be read"},
  };
  for (const Refused& r : refused) {
    SCOPED_TRACE(r.args);
    EXPECT_EQ(Run(r.args), r.status);
    EXPECT_NE(err.find(r.says), std::string::npos) << err;
  }
  EXPECT_FALSE(std::filesystem::exists(Path("x.png")));

  // The font the world names, when it lies beside it; one its folder lacks is said, and the
  // standard font drawn.
  Write("TURNED.COM", UpsideDownFont());
  Write("F.OVV", WithFont(ManyThings(), "TURNED.COM"));
  ASSERT_EQ(Run("render F.OVV --board 1 -o font.png"), 0) << err;
  EXPECT_EQ(err, "");
  EXPECT_NE(Read("font.png"), Read("one.png"));
  Write("G.OVV", WithFont(ManyThings(), "GONE.COM"));
  ASSERT_EQ(Run("render G.OVV --board 1 -o gone.png"), 0);
  // Told by the tool that was run, not by the game it reads the world with.
  EXPECT_EQ(err.rfind("ovvworld: GONE.COM, the font of G.OVV, is not in its folder; the standard "
                      "font is used",
                      0),
            0u)
      << err;
  EXPECT_EQ(Read("gone.png"), Read("one.png"));
}

}  // namespace
}  // namespace tool_test
