#pragma once
// What must happen however the program ends: the temporary files of saves in progress are removed
// and the frontend puts back what it changed (the terminal's modes). Kept to what a signal
// handler may safely do.

namespace pc {

// How the stop signals (SIGTERM, SIGINT, SIGHUP) are taken.
enum class StopSignals {
  EndAtOnce,  // headless: clean up and end with the signal
  AskToQuit,  // interactive: the first one ends the program as closing its window does
};

// Handlers for the stop signals, SIGQUIT and the crash signals: they remove the live temporary
// files, run the restore hook and end the program with the action the signal had before (the
// default, or a sanitizer's). A signal the program was started with ignored (nohup) stays
// ignored. A later call sets the mode and takes back any of the signals handled elsewhere since.
void InstallExitHandlers(StopSignals mode);

// A write past the process's file-size limit (ulimit -f) fails with EFBIG, as a full disk does,
// instead of ending the program with SIGXFSZ: the save says so and the old file stays. Leaves a
// handler the program set alone. Done by InstallExitHandlers and by every save.
void IgnoreFileSizeSignal();

// True once a stop signal has asked the program to quit (AskToQuit only).
bool StopRequested();

// Run from the handler before the program ends; must be async-signal-safe. Null removes it.
void SetSignalRestore(void (*restore)());

// A temporary file that the handlers remove should the program end while it exists. The name is
// recorded before the file is created, so there is no moment at which it could be left behind.
class TrackedTemporary {
 public:
  explicit TrackedTemporary(const char* path);
  ~TrackedTemporary();
  TrackedTemporary(const TrackedTemporary&) = delete;
  TrackedTemporary& operator=(const TrackedTemporary&) = delete;

 private:
  int slot_;
};

// Removes every live temporary file now (what the handlers do); async-signal-safe.
void RemoveTrackedTemporaries();

}  // namespace pc
