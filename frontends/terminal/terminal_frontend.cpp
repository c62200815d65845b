// The screen in a terminal through ncursesw: code page 437 as Unicode, the 16 text colours as
// far as the terminal has them, and keys as the BIOS would give them.
#include "frontends/terminal/terminal_frontend.h"

#ifndef _XOPEN_SOURCE_EXTENDED
#define _XOPEN_SOURCE_EXTENDED 1
#endif
#include <curses.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "pc/base64.h"
#include "pc/bios_keys.h"
#include "pc/clipboard.h"
#include "pc/cp437.h"
#include "pc/exit_cleanup.h"

namespace frontends {

namespace {

constexpr int kCols = pc::TextScreen::kColumns;
constexpr int kRows = pc::TextScreen::kRows;

// PC colour number -> curses colour number.
constexpr short kCursesColour[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                    COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

std::atomic<bool> gActive{false};

// What a signal handler puts back, gathered at start because it may not ask ncurses then: the
// modes the terminal had before, and terminfo's sequences that leave the full screen.
struct SavedTerminal {
  int inFd = -1, outFd = -1;
  bool haveModes = false;
  termios modes{};
  char leave[512] = {};
  size_t leaveLength = 0;
};
SavedTerminal gSaved;
std::atomic<bool> gPointerDrags{false};
// Where the terminal's output goes (the mode sequences curses does not send itself).
FILE* gOut = stdout;

// Motion while a button is held (button-event tracking), which the pointer's drags need; the
// mouse modes are left again however the program ends.
constexpr char kDragReportsOn[] = "\033[?1002h", kDragReportsOff[] = "\033[?1002l";
constexpr char kMouseModesOff[] = "\033[?1002l\033[?1006l\033[?1000l";
// Bracketed paste: a paste comes between two marks, so that it reaches a program that takes
// pastes whole; the mode is left again however the program ends.
std::atomic<bool> gBracketedPaste{false};
constexpr char kBracketedPasteOn[] = "\033[?2004h", kBracketedPasteOff[] = "\033[?2004l";
constexpr int kPasteStartCode = KEY_MAX + 1, kPasteEndCode = KEY_MAX + 2;

void RestoreTerminal() {
  if (!gActive.exchange(false)) return;
  if (gPointerDrags.exchange(false)) std::fputs(kDragReportsOff, gOut);
  if (gBracketedPaste.exchange(false)) std::fputs(kBracketedPasteOff, gOut);
  std::fflush(gOut);
  endwin();
}

// Appended to what a signal handler sends to leave the terminal.
void LeaveAlsoWith(const char* sequence) {
  for (const char* p = sequence; *p && gSaved.leaveLength + 1 < sizeof gSaved.leave; ++p)
    gSaved.leave[gSaved.leaveLength++] = *p;
}

// Async-signal-safe: only write() and tcsetattr().
void RestoreFromSignal() {
  if (!gActive.exchange(false)) return;
  for (size_t done = 0; done < gSaved.leaveLength;) {
    const ssize_t n = ::write(gSaved.outFd, gSaved.leave + done, gSaved.leaveLength - done);
    if (n <= 0 && errno != EINTR) break;
    if (n > 0) done += static_cast<size_t>(n);
  }
  if (gSaved.haveModes) ::tcsetattr(gSaved.inFd, TCSADRAIN, &gSaved.modes);
}

// A terminfo string without its padding ("$<5>"), which only a slow terminal needs.
void AppendCapability(const char* name) {
  const char* cap = tigetstr(const_cast<char*>(name));
  if (cap == nullptr || cap == reinterpret_cast<const char*>(-1)) return;
  for (const char* p = cap; *p; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      const char* end = std::strchr(p, '>');
      if (end) {
        p = end;
        continue;
      }
    }
    if (gSaved.leaveLength + 1 >= sizeof gSaved.leave) return;
    gSaved.leave[gSaved.leaveLength++] = *p;
  }
}

// Before ncurses changes anything.
void SaveModes(int inFd, int outFd) {
  gSaved.inFd = inFd;
  gSaved.outFd = outFd;
  gSaved.haveModes = ::tcgetattr(inFd, &gSaved.modes) == 0;
}

// Once ncurses knows the terminal: attributes off, cursor shown, keypad and full screen left.
void SaveLeaveSequence() {
  gSaved.leaveLength = 0;
  for (const char* cap : {"sgr0", "cnorm", "rmkx", "rmcup"}) AppendCapability(cap);
}

// Ctrl+\ is a key to the program, not the terminal's quit: the game must not die of a keystroke.
// Ctrl+C still stops it (as a request to quit) and Ctrl+Z suspends it, unless they are keys of
// the program's own (the world editor's replace-all and undo).
void TakeControlCharactersAsKeys(int fd, bool controlKeysAreKeys) {
  termios t{};
  if (::tcgetattr(fd, &t) != 0) return;
  t.c_cc[VQUIT] = _POSIX_VDISABLE;
  if (controlKeysAreKeys) {
    t.c_cc[VINTR] = _POSIX_VDISABLE;
    t.c_cc[VSUSP] = _POSIX_VDISABLE;
  }
  ::tcsetattr(fd, TCSANOW, &t);
  def_prog_mode();  // what ncurses puts back after a suspend or a shell escape
}

void InstallHandlers() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  std::atexit(RestoreTerminal);
  // Ctrl+C, kills and crashes: the handlers in pc/ remove temporary files, then restore us.
  pc::InstallExitHandlers(pc::StopSignals::AskToQuit);
  pc::SetSignalRestore(RestoreFromSignal);
}

using Modded = TerminalKey;

// xterm-style names of modified keys ("kRIT5" is Ctrl+Right) as terminfo reports them.
}  // namespace

bool ExtendedName(const char* name, Modded& out) {
  if (!name || name[0] != 'k') return false;
  static const struct {
    const char* prefix;
    pc::NamedKey key;
  } kPrefixes[] = {{"kUP", pc::NamedKey::Up},    {"kDN", pc::NamedKey::Down},
                   {"kLFT", pc::NamedKey::Left}, {"kRIT", pc::NamedKey::Right},
                   {"kHOM", pc::NamedKey::Home}, {"kEND", pc::NamedKey::End},
                   {"kPRV", pc::NamedKey::PgUp}, {"kNXT", pc::NamedKey::PgDn},
                   {"kIC", pc::NamedKey::Ins},   {"kDC", pc::NamedKey::Del}};
  for (const auto& p : kPrefixes) {
    const size_t n = std::strlen(p.prefix);
    if (std::strncmp(name, p.prefix, n) != 0) continue;
    const char* digit = name + n;
    if (digit[0] < '2' || digit[0] > '8' || digit[1] != 0) return false;
    const int m = digit[0] - '1';  // xterm: 1 + (shift 1, alt 2, ctrl 4)
    out.key = p.key;
    out.modifiers =
        static_cast<uint8_t>(((m & 1) ? pc::mods::Shift : 0) | ((m & 2) ? pc::mods::Alt : 0) |
                             ((m & 4) ? pc::mods::Ctrl : 0));
    return true;
  }
  return false;
}

bool CursesKey(int code, Modded& out) {
  switch (code) {
    case KEY_UP: out = {pc::NamedKey::Up, 0}; return true;
    case KEY_DOWN: out = {pc::NamedKey::Down, 0}; return true;
    case KEY_LEFT: out = {pc::NamedKey::Left, 0}; return true;
    case KEY_RIGHT: out = {pc::NamedKey::Right, 0}; return true;
    case KEY_HOME: out = {pc::NamedKey::Home, 0}; return true;
    case KEY_END: out = {pc::NamedKey::End, 0}; return true;
    case KEY_PPAGE: out = {pc::NamedKey::PgUp, 0}; return true;
    case KEY_NPAGE: out = {pc::NamedKey::PgDn, 0}; return true;
    case KEY_IC: out = {pc::NamedKey::Ins, 0}; return true;
    case KEY_DC: out = {pc::NamedKey::Del, 0}; return true;
    case KEY_SR: out = {pc::NamedKey::Up, pc::mods::Shift}; return true;
    case KEY_SF: out = {pc::NamedKey::Down, pc::mods::Shift}; return true;
    case KEY_SLEFT: out = {pc::NamedKey::Left, pc::mods::Shift}; return true;
    case KEY_SRIGHT: out = {pc::NamedKey::Right, pc::mods::Shift}; return true;
    case KEY_SHOME: out = {pc::NamedKey::Home, pc::mods::Shift}; return true;
    case KEY_SEND: out = {pc::NamedKey::End, pc::mods::Shift}; return true;
    case KEY_SPREVIOUS: out = {pc::NamedKey::PgUp, pc::mods::Shift}; return true;
    case KEY_SNEXT: out = {pc::NamedKey::PgDn, pc::mods::Shift}; return true;
    case KEY_SIC: out = {pc::NamedKey::Ins, pc::mods::Shift}; return true;
    case KEY_SDC: out = {pc::NamedKey::Del, pc::mods::Shift}; return true;
    case KEY_BTAB: out = {pc::NamedKey::Tab, pc::mods::Shift}; return true;
    case KEY_BACKSPACE: out = {pc::NamedKey::Backspace, 0}; return true;
    case KEY_ENTER: out = {pc::NamedKey::Enter, 0}; return true;
    default: break;
  }
  // Function keys: xterm numbers Shift+F1 as F13, Ctrl+F1 as F25 and Alt+F1 as F49.
  static const struct {
    int first;
    uint8_t modifiers;
  } kBanks[] = {{1, 0}, {13, pc::mods::Shift}, {25, pc::mods::Ctrl}, {49, pc::mods::Alt}};
  for (const auto& bank : kBanks) {
    for (int i = 0; i < 10; ++i) {
      if (code == KEY_F(bank.first + i)) {
        out = {static_cast<pc::NamedKey>(static_cast<int>(pc::NamedKey::F1) + i), bank.modifiers};
        return true;
      }
    }
  }
  return ExtendedName(keyname(code), out);
}

namespace {

class TerminalFrontend : public pc::Frontend {
 public:
  explicit TerminalFrontend(bool controlKeysAreKeys) : controlKeysAreKeys_(controlKeysAreKeys) {}
  bool Start(std::string& error);
  // On other streams than the process's terminal (benchmarks): TERM names the terminal type.
  bool StartOn(FILE* out, FILE* in, std::string& error);
  bool RealTime() const override { return true; }
  bool ShowsFont() const override { return false; }
  void Pump(pc::Machine& m) override;
  void Present(pc::Machine& m) override;
  void Wait(pc::Machine& m, double seconds) override;
  void Shutdown() override { RestoreTerminal(); }

 private:
  struct Cell {
    uint8_t ch = 0, attr = 0;
    bool valid = false;
  };
  void PushKey(pc::Machine& m, pc::Key key, uint8_t modifiers);
  void PushNamed(pc::Machine& m, Modded k);
  void PushChar(pc::Machine& m, wint_t c, uint8_t modifiers);
  void ReleaseHeld(pc::Machine& m);
  // The terminal reports the pointer once the program follows it.
  void FollowPointer(pc::Machine& m);
  // Copies go to the terminal, and pastes come whole once the program takes them.
  void FollowClipboard(pc::Machine& m);
  // True when the key read belongs to a paste (its marks included).
  bool Pasting(pc::Machine& m, int kind, wint_t c);
  void OnPointer(pc::Machine& m);
  void OnPointerReport(pc::Machine& m, const MEVENT& me);
  bool FitsScreen() const { return COLS >= kCols && LINES >= kRows; }
  void ShowTooSmall();
  short PairFor(int fg, int bg);
  void DrawCell(int x, int y, uint8_t ch, uint8_t attr, bool blinkEnabled);
  void Invalidate() {
    for (Cell& c : shown_) c.valid = false;
  }

  void Configure();
  std::array<Cell, kCols * kRows> shown_{};
  std::array<short, 256> pairs_{};
  short nextPair_ = 1;
  int colours_ = 8;
  int bgColours_ = 8;
  int shownColumns_ = 80;
  bool tooSmall_ = false;
  bool controlKeysAreKeys_ = false;
  uint8_t held_ = 0;
  bool pointerOn_ = false;
  bool pasteOn_ = false, pasting_ = false;
  std::string pasted_;  // UTF-8
  int pointerButtons_ = 0;
  int pointerCol_ = -1, pointerRow_ = -1;
};

bool TerminalFrontend::Start(std::string& error) {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    error = "--display=terminal needs a terminal";
    return false;
  }
  if (!TerminalCanShowTheScreen(STDOUT_FILENO, error)) return false;
  std::setlocale(LC_ALL, "");
  InstallHandlers();
  SaveModes(STDIN_FILENO, STDOUT_FILENO);
  gOut = stdout;
  if (!initscr()) {
    error = "cannot set up the terminal";
    return false;
  }
  SaveLeaveSequence();
  gActive = true;
  Configure();
  TakeControlCharactersAsKeys(STDIN_FILENO, controlKeysAreKeys_);
  return true;
}

bool TerminalFrontend::StartOn(FILE* out, FILE* in, std::string& error) {
  if (!TerminalCanShowTheScreen(fileno(out), error)) return false;
  std::setlocale(LC_ALL, "");
  InstallHandlers();
  SaveModes(fileno(in), fileno(out));
  SCREEN* screen = newterm(nullptr, out, in);
  if (!screen) {
    error = "cannot set up a terminal of type TERM";
    return false;
  }
  set_term(screen);
  gOut = out;
  SaveLeaveSequence();
  gActive = true;
  Configure();
  TakeControlCharactersAsKeys(fileno(in), controlKeysAreKeys_);
  return true;
}

void TerminalFrontend::Configure() {
  cbreak();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  nodelay(stdscr, TRUE);
  set_escdelay(25);
  define_key("\033[200~", kPasteStartCode);
  define_key("\033[201~", kPasteEndCode);
  curs_set(0);
  if (has_colors()) {
    start_color();
    colours_ = COLORS >= 16 ? 16 : 8;
    bgColours_ = (colours_ == 16 && COLOR_PAIRS > 256) ? 16 : 8;
  }
  Invalidate();
}

short TerminalFrontend::PairFor(int fg, int bg) {
  const int index = bg * 16 + fg;
  if (pairs_[index]) return pairs_[index];
  if (nextPair_ >= COLOR_PAIRS) return 0;
  auto colour = [&](int c) -> short {
    const short base = kCursesColour[c & 7];
    return (c & 8) && colours_ == 16 ? static_cast<short>(base + 8) : base;
  };
  init_pair(nextPair_, colour(fg), colour(bg));
  pairs_[index] = nextPair_;
  return nextPair_++;
}

void TerminalFrontend::DrawCell(int x, int y, uint8_t ch, uint8_t attr, bool blinkEnabled) {
  int fg = attr & 15;
  int bg = (attr >> 4) & 7;
  attr_t extra = A_NORMAL;
  if (attr & 0x80) {
    if (blinkEnabled) {
      extra |= A_BLINK;
    } else if (bgColours_ == 16) {
      bg |= 8;
    }
  }
  if (colours_ < 16 && (fg & 8)) extra |= A_BOLD;
  if (colours_ < 16) fg &= 7;
  const short pair = has_colors() ? PairFor(fg, bg) : 0;
  if (!has_colors() && (attr & 0x70)) extra |= A_REVERSE;
  wchar_t text[2] = {static_cast<wchar_t>(pc::kCp437[ch]), 0};
  cchar_t cell;
  setcchar(&cell, text, extra, pair, nullptr);
  mvadd_wch(y, x, &cell);
}

void TerminalFrontend::ShowTooSmall() {
  erase();
  const std::string msg = "Please make this terminal at least 80x25 (it is " +
                          std::to_string(COLS) + "x" + std::to_string(LINES) + ").";
  mvaddnstr(0, 0, msg.c_str(), COLS);
  curs_set(0);
  refresh();
}

// A terminal has two visible cursors at most: the normal one for a line or two at the bottom of
// the cell, the very visible one (a block where the terminal has it) for anything taller.
void ShowCursorShape(const pc::TextScreen& s) {
  constexpr int kHalfCell = pc::Font::kHeight / 2;
  const bool tall = s.cursorEnd - s.cursorStart + 1 > kHalfCell;
  if (tall && curs_set(2) != ERR) return;
  curs_set(1);
}

void TerminalFrontend::Present(pc::Machine& m) {
  if (!FitsScreen()) {
    if (!tooSmall_) ShowTooSmall();
    tooSmall_ = true;
    return;
  }
  if (tooSmall_) {
    tooSmall_ = false;
    erase();
    Invalidate();
  }
  const pc::TextScreen& s = m.screen;
  const bool narrow = s.columns == 40;
  if (shownColumns_ != s.columns) {
    shownColumns_ = s.columns;
    Invalidate();
  }
  const int offX = (COLS - kCols) / 2, offY = (LINES - kRows) / 2;
  const int width = narrow ? 40 : kCols;
  for (int row = 0; row < kRows; ++row) {
    for (int col = 0; col < width; ++col) {
      const uint8_t ch = s.Char(col, row, s.visiblePage), attr = s.Attr(col, row, s.visiblePage);
      Cell& shown = shown_[row * kCols + col];
      if (shown.valid && shown.ch == ch && shown.attr == attr) continue;
      shown = {ch, attr, true};
      if (narrow) {
        DrawCell(offX + col * 2, offY + row, ch, attr, s.blinkEnabled);
        DrawCell(offX + col * 2 + 1, offY + row, ' ', attr, s.blinkEnabled);
      } else {
        DrawCell(offX + col, offY + row, ch, attr, s.blinkEnabled);
      }
    }
  }
  if (s.cursorVisible) {
    ShowCursorShape(s);
    move(offY + s.cursorRow, offX + s.cursorCol * (narrow ? 2 : 1));
  } else {
    curs_set(0);
  }
  refresh();
}

void TerminalFrontend::PushKey(pc::Machine& m, pc::Key key, uint8_t modifiers) {
  // Modifiers the terminal reports with a key are held until the program has read it.
  ReleaseHeld(m);
  if (modifiers & pc::mods::Shift) m.keyboard.ShiftEvent(true, true);
  if (modifiers & pc::mods::Ctrl) m.keyboard.shiftFlags |= pc::shift::Ctrl;
  if (modifiers & pc::mods::Alt) m.keyboard.shiftFlags |= pc::shift::Alt;
  held_ = modifiers;
  m.keyboard.Push(key);
}

void TerminalFrontend::ReleaseHeld(pc::Machine& m) {
  if (held_ & pc::mods::Shift) m.keyboard.ShiftEvent(true, false);
  if (held_ & pc::mods::Ctrl) m.keyboard.shiftFlags &= static_cast<uint8_t>(~pc::shift::Ctrl);
  if (held_ & pc::mods::Alt) m.keyboard.shiftFlags &= static_cast<uint8_t>(~pc::shift::Alt);
  held_ = 0;
}

void TerminalFrontend::PushNamed(pc::Machine& m, Modded k) {
  if (auto key = pc::BiosKey(k.key, k.modifiers)) PushKey(m, *key, k.modifiers);
}

void TerminalFrontend::PushChar(pc::Machine& m, wint_t c, uint8_t modifiers) {
  switch (c) {
    case '\r':
    case '\n': return PushNamed(m, {pc::NamedKey::Enter, modifiers});
    case '\t': return PushNamed(m, {pc::NamedKey::Tab, modifiers});
    case 8:
    case 127: return PushNamed(m, {pc::NamedKey::Backspace, modifiers});
    case 27: return PushNamed(m, {pc::NamedKey::Esc, modifiers});
    default: break;
  }
  if (c >= 1 && c <= 31) {
    // Ctrl with a letter, or with \ ] ^ _ (28 to 31).
    static constexpr char kPastZ[] = "\\]^_";
    const auto base = static_cast<uint8_t>(c <= 26 ? 'a' + c - 1 : kPastZ[c - 28]);
    if (auto key = pc::BiosCharKey(base, modifiers | pc::mods::Ctrl))
      PushKey(m, *key, modifiers | pc::mods::Ctrl);
    return;
  }
  if (c < 0x20) return;
  auto ch = pc::FromUnicode(static_cast<char32_t>(c));
  if (!ch) return;
  if (auto key = pc::BiosCharKey(*ch, modifiers)) PushKey(m, *key, modifiers);
}

void TerminalFrontend::FollowPointer(pc::Machine& m) {
  if (pointerOn_ || !m.mouse.reportEvents) return;
  pointerOn_ = true;
  mmask_t mask = BUTTON1_PRESSED | BUTTON1_RELEASED | BUTTON3_PRESSED | BUTTON3_RELEASED |
                 BUTTON4_PRESSED | REPORT_MOUSE_POSITION;
#ifdef BUTTON5_PRESSED
  mask |= BUTTON5_PRESSED;
#endif
  if (mousemask(mask, nullptr) == 0) return;
  mouseinterval(0);
  LeaveAlsoWith(kMouseModesOff);
  std::fputs(kDragReportsOn, gOut);
  std::fflush(gOut);
  gPointerDrags = true;
}

void TerminalFrontend::FollowClipboard(pc::Machine& m) {
  if (m.clipboard.copyWaiting) {
    m.clipboard.copyWaiting = false;
    std::fputs(("\033]52;c;" + pc::Base64(pc::CopiedText(m.clipboard.copied)) + "\a").c_str(),
               gOut);
    std::fflush(gOut);
  }
  if (pasteOn_ || !m.clipboard.takesPastes) return;
  pasteOn_ = true;
  LeaveAlsoWith(kBracketedPasteOff);
  std::fputs(kBracketedPasteOn, gOut);
  std::fflush(gOut);
  gBracketedPaste = true;
}

// Inside the paste's marks every character is text, line ends and tabs included.
bool TerminalFrontend::Pasting(pc::Machine& m, int kind, wint_t c) {
  if (kind == KEY_CODE_YES && c == kPasteStartCode) {
    pasting_ = true;
    pasted_.clear();
    return true;
  }
  if (!pasting_) return false;
  if (kind == KEY_CODE_YES && c == kPasteEndCode) {
    pasting_ = false;
    m.Paste(pasted_);
    pasted_.clear();
  } else if (kind == KEY_CODE_YES && c == KEY_ENTER) {
    pasted_ += '\r';
  } else if (kind == OK && c != 27) {
    pc::AppendUtf8(pasted_, static_cast<char32_t>(c));
  }
  return true;
}

void TerminalFrontend::OnPointer(pc::Machine& m) {
  // Curses hands out its queued reports newest first, and may announce several with one key:
  // all are taken, then carried oldest first, so a press read with its release is not lost.
  std::vector<MEVENT> reports;
  for (MEVENT me{}; reports.size() < 64 && getmouse(&me) == OK; me = MEVENT{})
    reports.push_back(me);
  for (auto it = reports.rbegin(); it != reports.rend(); ++it) OnPointerReport(m, *it);
}

void TerminalFrontend::OnPointerReport(pc::Machine& m, const MEVENT& me) {
  pc::MouseEvent ev;
  ev.col = shownColumns_ == 40 ? me.x / 2 : me.x;
  ev.row = me.y;
  if (ev.col < 0 || ev.row < 0 || ev.col >= shownColumns_ || ev.row >= kRows) return;
  using Kind = pc::MouseEvent::Kind;
  const struct {
    mmask_t bit;
    Kind kind;
    int button, wheel;
  } kinds[] = {
      {BUTTON1_PRESSED, Kind::Press, 1, 0},  {BUTTON1_RELEASED, Kind::Release, 1, 0},
      {BUTTON3_PRESSED, Kind::Press, 2, 0},  {BUTTON3_RELEASED, Kind::Release, 2, 0},
      {BUTTON4_PRESSED, Kind::Wheel, 0, -1},
#ifdef BUTTON5_PRESSED
      {BUTTON5_PRESSED, Kind::Wheel, 0, 1},
#endif
  };
  for (const auto& k : kinds) {
    if (!(me.bstate & k.bit)) continue;
    ev.kind = k.kind;
    ev.button = k.button;
    ev.wheel = k.wheel;
    if (k.kind == Kind::Press) pointerButtons_ |= k.button;
    if (k.kind == Kind::Release) pointerButtons_ &= ~k.button;
    pointerCol_ = ev.col;
    pointerRow_ = ev.row;
    m.PointerEvent(ev);
    return;
  }
  // A move: only those with a button held, and only to another cell.
  if (!(me.bstate & REPORT_MOUSE_POSITION) || pointerButtons_ == 0) return;
  if (ev.col == pointerCol_ && ev.row == pointerRow_) return;
  pointerCol_ = ev.col;
  pointerRow_ = ev.row;
  ev.kind = Kind::Move;
  ev.button = pointerButtons_ & 1 ? 1 : 2;
  m.PointerEvent(ev);
}

void TerminalFrontend::Pump(pc::Machine& m) {
  FollowPointer(m);
  FollowClipboard(m);
  if (held_ && !m.keyboard.Available()) ReleaseHeld(m);
  for (;;) {
    wint_t c = 0;
    const int kind = get_wch(&c);
    if (kind == ERR) break;
    if (Pasting(m, kind, c)) continue;
    if (kind == KEY_CODE_YES) {
      if (c == KEY_RESIZE) {
        erase();
        Invalidate();
        tooSmall_ = false;
        Present(m);
        continue;
      }
      if (c == KEY_MOUSE) {
        OnPointer(m);
        continue;
      }
      Modded k{};
      if (CursesKey(static_cast<int>(c), k)) PushNamed(m, k);
      continue;
    }
    if (c == 27) {
      // Escape followed at once by another key is how terminals send Alt with it.
      wint_t next = 0;
      const int nextKind = get_wch(&next);
      if (nextKind == OK && next != 27) {
        PushChar(m, next, pc::mods::Alt);
        continue;
      }
      if (nextKind == KEY_CODE_YES) {
        PushChar(m, 27, 0);
        Modded k{};
        if (CursesKey(static_cast<int>(next), k))
          PushNamed(m, {k.key, static_cast<uint8_t>(k.modifiers | pc::mods::Alt)});
        continue;
      }
      PushChar(m, 27, 0);
      if (nextKind == OK) PushChar(m, 27, 0);
      continue;
    }
    PushChar(m, c, 0);
  }
}

void TerminalFrontend::Wait(pc::Machine&, double seconds) {
  const int ms = seconds <= 0 ? 0 : static_cast<int>(std::ceil(seconds * 1000.0));
  pollfd p{STDIN_FILENO, POLLIN, 0};
  ::poll(&p, 1, ms);  // a signal (a resize) ends the wait early, which is what we want
}

}  // namespace

std::unique_ptr<pc::Frontend> CreateTerminalFrontendOn(FILE* out, FILE* in, std::string& error) {
  auto fe = std::make_unique<TerminalFrontend>(false);
  if (!fe->StartOn(out, in, error)) return nullptr;
  return fe;
}

std::unique_ptr<pc::Frontend> CreateTerminalFrontend(std::string& error, bool controlKeysAreKeys) {
  auto fe = std::make_unique<TerminalFrontend>(controlKeysAreKeys);
  if (!fe->Start(error)) return nullptr;
  return fe;
}

}  // namespace frontends
