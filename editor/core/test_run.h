#pragma once
// The test run (Alt+T), and coming back from one at start-up. The launcher gives the editor a
// folder of its own (VEKTO_TEST_RUN_DIR, one no one else may enter); a test run
// leaves there what the editor knows besides the world: its history of undo,
// the cursor, the pattern slots and the colour. Only with that, and only when
// the hand-over files are still the ones it describes, does the editor come
// back without asking. Hand-over files found otherwise (planted, or left by a
// run that was cut short) are offered with a question, and a note that names
// anything but a file of this folder is refused.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "editor/state/editor.h"

namespace editor {

// The environment variable that names the launcher's folder, and the file a
// test run leaves in it.
constexpr const char *kTestRunFolderVariable = "VEKTO_TEST_RUN_DIR";
constexpr const char *kTestRunCarriedFile = "test-run";

// Alt+T: the world and what the editor knows besides it handed to the
// launcher, which runs the game on it; the main loop then ends.
void TestRun(Editor &e);
// With the test world loaded: takes back the real world's names from the note
// (only a file of this folder) and removes the hand-over files. False when the
// test world stays under its own name.
bool ResumeAfterTest(Editor &e);

// What coming back found, for the end of the start-up.
struct TestRunReturn {
  bool resumed = false;  // the real world's names were taken back
  bool carried = false;  // the launcher's folder held this test run's state
  std::vector<uint8_t> history;
  std::optional<uint64_t> savedVersion;  // the world as on disk, when it was known
};

// With the world named on the command line open and the screen ready: comes
// back from this launcher's test run, or offers hand-over files found here.
TestRunReturn TakeUpTestRun(Editor &e, const std::string &named);
// Once the recovery copies have been looked at: the history is taken back,
// and unsaved work gets its recovery copy at once.
void SettleAfterTest(Editor &e, const TestRunReturn &back);

}  // namespace editor
