#pragma once
// An editor fixture that keeps a copy of the visible page each time the editor
// waits for a key: what a person at the screen would see before pressing it.
#include <cstdint>
#include <string>
#include <vector>

#include "pc/keyboard.h"
#include "tests/editor/support/editor_fixture.h"

namespace editor_test {

inline pc::Key Ch(char c) { return {static_cast<uint8_t>(c), 0}; }
inline pc::Key Ext(uint8_t scan) { return {0, scan}; }
constexpr pc::Key kEnterKey{13, 0}, kEscKey{27, 0}, kSpaceKey{32, 0}, kBackspaceKey{8, 0};

class DialogTest : public EditorTest {
 protected:
  DialogTest() {
    m.frontend->beforeKey = [this](pc::Machine &mm) {
      const uint8_t *p = mm.screen.Page(editor::kVisiblePage);
      shots.emplace_back(p, p + pc::TextScreen::kPageBytes);
    };
  }

  void Keys(const std::vector<pc::Key> &keys) {
    for (pc::Key k : keys) m.frontend->keys.push_back(k);
  }
  void Text(const std::string &s) {
    for (char c : s) m.Key(c);
  }

  // Cells of a captured page (1-based row and column); shot -1 is the last.
  const std::vector<uint8_t> &Shot(int shot) const {
    return shots.at(shot < 0 ? shots.size() + shot : shot);
  }
  uint8_t ShotChar(int shot, int row, int col) const {
    return Shot(shot)[((row - 1) * 80 + (col - 1)) * 2];
  }
  uint8_t ShotAttr(int shot, int row, int col) const {
    return Shot(shot)[((row - 1) * 80 + (col - 1)) * 2 + 1];
  }
  std::string ShotText(int shot, int row, int col, int length) const {
    std::string s;
    for (int c = 0; c < length; ++c) s += static_cast<char>(ShotChar(shot, row, col + c));
    return s;
  }

  // Fills the work page with a pattern, so that a restore can be checked.
  void FillWorkPage() {
    for (int r = 0; r < 25; ++r)
      for (int c = 0; c < 80; ++c)
        m->screen.Put(c, r, static_cast<uint8_t>('A' + (r + c) % 26),
                      static_cast<uint8_t>(r * 80 + c), editor::kWorkPage);
    before.assign(m->screen.Page(editor::kWorkPage),
                  m->screen.Page(editor::kWorkPage) + pc::TextScreen::kPageBytes);
  }
  bool WorkPageUnchanged() const {
    const uint8_t *p = m.machine->screen.Page(editor::kWorkPage);
    return std::vector<uint8_t>(p, p + pc::TextScreen::kPageBytes) == before;
  }

  std::vector<std::vector<uint8_t>> shots;
  std::vector<uint8_t> before;
};

}  // namespace editor_test
