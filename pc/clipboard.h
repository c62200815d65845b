#pragma once
// Text passed whole between the program and the system's clipboard. A paste arrives as one piece,
// not as a key per character (the key queue holds 15 keys, a paste is often longer), and a copy
// leaves the same way. Inside the machine the text is code page 437 with lines ended by CR.
#include <string>
#include <string_view>

namespace pc {

struct Clipboard {
  // Set by a program that takes pastes whole (the world editor); without it a paste is typed
  // key by key, as a terminal types it.
  bool takesPastes = false;
  // Pasted text not taken yet. The key {0, scan::Paste} in the key queue announces it.
  std::string pasted;
  // Text the program copied, until the frontend has handed it to the system (copyWaiting).
  std::string copied;
  bool copyWaiting = false;
};

// Text from outside (UTF-8, lines ended by CR LF, LF or CR) as the machine keeps it: characters
// that code page 437 lacks are dropped, other control characters than line ends and tabs too.
std::string PastedText(std::string_view utf8);
// The machine's text for the outside: UTF-8 with lines ended by LF.
std::string CopiedText(std::string_view cp437);

}  // namespace pc
