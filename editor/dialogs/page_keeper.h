#pragma once
// Keeps the work page as it was when a dialog opened and puts it back however
// the dialog ends, so that dialogs nest without sharing a saved page.
#include <cstdint>
#include <cstring>
#include <vector>

#include "editor/dialogs/screen.h"
#include "editor/state/editor.h"

namespace editor {

class WorkPageKeeper {
 public:
  explicit WorkPageKeeper(Editor &e) : e_(e) {
    const uint8_t *page = e.machine.screen.Page(kWorkPage);
    saved_.assign(page, page + pc::TextScreen::kPageBytes);
  }
  ~WorkPageKeeper() { Restore(); }
  // The page as it was, now: a message of the dialog's end comes over it.
  void Restore() {
    std::memcpy(e_.machine.screen.Page(kWorkPage), saved_.data(), saved_.size());
    e_.machine.screen.Touch();
  }
  WorkPageKeeper(const WorkPageKeeper &) = delete;
  WorkPageKeeper &operator=(const WorkPageKeeper &) = delete;

 private:
  Editor &e_;
  std::vector<uint8_t> saved_;
};

}  // namespace editor
