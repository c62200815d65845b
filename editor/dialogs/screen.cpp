#include "editor/dialogs/screen.h"

#include <algorithm>
#include <cstring>

namespace editor {

void PutText(Editor &e, int row, int col, std::string_view text, uint8_t attr) {
  for (char c : text) PutChar(e, row, col++, static_cast<uint8_t>(c), attr);
}

void CopyPage(Editor &e, int from, int to) {
  pc::TextScreen &s = e.machine.screen;
  if (from == to) return;
  // An unchanged page is not copied, so the frontend has nothing new to show
  // while idle.
  if (std::memcmp(s.Page(from), s.Page(to), pc::TextScreen::kPageBytes) == 0) return;
  s.CopyPage(from, to);
}

void ShowWorkPage(Editor &e) {
  e.machine.screen.visiblePage = kVisiblePage;
  CopyPage(e, kWorkPage, kVisiblePage);
  e.machine.Poll();
}

void ShowWorkPageNow(Editor &e) {
  ShowWorkPage(e);
  e.machine.PresentNow();
}

namespace {

// A key read: the pointer's key takes the events it stands for with it, the
// paste's key its text; any other key drops those of an earlier one that
// nobody used.
std::optional<pc::Key> Noted(Editor &e, std::optional<pc::Key> k) {
  if (!k) return k;
  e.input.pointerEvents.clear();
  e.input.pastedText.clear();
  if (k->ascii == 0 && k->scan == pc::scan::Mouse) {
    auto &events = e.machine.mouse.events;
    e.input.pointerEvents.assign(events.begin(), events.end());
    events.clear();
  }
  if (k->ascii == 0 && k->scan == pc::scan::Paste)
    e.input.pastedText.swap(e.machine.clipboard.pasted);
  return k;
}

}  // namespace

std::optional<pc::Key> ReadKeyNoWait(Editor &e) {
  e.machine.Poll();
  return Noted(e, e.machine.keyboard.Read());
}

namespace {

pc::Key WaitFor(Editor &e, bool wheel) {
  ShowWorkPage(e);
  for (;;) {
    // What waits for a key takes a click for one; the pointer's moves, its
    // releases and the wheel are no keys (the release of the click that
    // opened a box must not close it).
    if (auto k = Noted(e, e.machine.keyboard.Read())) {
      const bool pointer = k->ascii == 0 && k->scan == pc::scan::Mouse;
      const auto &events = e.input.pointerEvents;
      if (!pointer || std::any_of(events.begin(), events.end(), [wheel](auto &ev) {
            return ev.kind == pc::MouseEvent::Kind::Press ||
                   (wheel && ev.kind == pc::MouseEvent::Kind::Wheel);
          }))
        return *k;
    }
    e.machine.Idle();
  }
}

}  // namespace

pc::Key WaitForKey(Editor &e) { return WaitFor(e, false); }

pc::Key WaitForKeyOrWheel(Editor &e) { return WaitFor(e, true); }

double SecondsOfDay(const Editor &e) {
  const pc::Clock::TimeOfDay t = e.machine.clock.Now();
  return t.hour * 3600.0 + t.minute * 60.0 + t.second + t.hundredths / 100.0;
}

std::string NumberText(long value) { return (value >= 0 ? " " : "") + std::to_string(value); }

std::optional<Click> TakeClick(Editor &e, pc::Key k) {
  int wheel = 0;
  return TakeClick(e, k, wheel);
}

std::optional<Click> TakeClick(Editor &e, pc::Key k, int &wheel) {
  if (!IsPointerKey(k)) return std::nullopt;
  std::optional<Click> click;
  for (const pc::MouseEvent &ev : e.input.pointerEvents)
    if (ev.kind == pc::MouseEvent::Kind::Press)
      click = Click{ev.col + 1, ev.row + 1, ev.button};
    else if (ev.kind == pc::MouseEvent::Kind::Wheel)
      wheel += ev.wheel;
  e.input.pointerEvents.clear();
  return click;
}

}  // namespace editor
