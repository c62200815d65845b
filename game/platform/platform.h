#pragma once
// The part of the game that its platform services work on: the machine, and the state of the
// screen writer, the console, the input devices, the speaker's tunes, the text windows and the
// resource file. Every operation of game/platform takes this record and nothing of the game above
// it; the game is built on it (struct Game : Platform), so a Game passes wherever it is asked for.
#include "game/platform/console.h"
#include "game/platform/input.h"
#include "game/platform/resource_file.h"
#include "game/platform/sound.h"
#include "game/platform/text_window.h"
#include "game/platform/video.h"
#include "pc/machine.h"

namespace game {

struct Platform {
  explicit Platform(pc::Machine& machine) : pc(machine) {}
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;

  pc::Machine& pc;

  VideoState video;
  ConsoleState console;
  InputState input;
  SoundState sound;
  WindowState windows;
  ResourceFile resources;
};

}  // namespace game
