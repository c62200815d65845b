#include "pc/exit_cleanup.h"

#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace pc {

namespace {

// More saves at once than any program here makes; a save beyond them goes untracked.
constexpr int kSlots = 32;
enum SlotState : int { kFree, kFilling, kLive };

struct Slot {
  std::atomic<int> state{kFree};
  char path[PATH_MAX];
};
Slot gSlots[kSlots];
static_assert(std::atomic<int>::is_always_lock_free, "the handlers read the slots");

constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP};
// Everything else whose default action ends the program, crashes included. (SIGXFSZ is not one
// of them: it is ignored, so that a write past a file-size limit is an error the save reports.)
constexpr int kEndSignals[] = {SIGQUIT, SIGPIPE, SIGALRM, SIGUSR1, SIGUSR2, SIGXCPU, SIGSEGV,
                               SIGABRT, SIGBUS,  SIGFPE,  SIGILL,  SIGTRAP, SIGSYS};
constexpr int kMaxSignal = 65;

std::atomic<int> gMode{static_cast<int>(StopSignals::EndAtOnce)};
std::atomic<int> gStopCount{0};
std::atomic<bool> gRestored{false};
std::atomic<void (*)()> gRestore{nullptr};
struct sigaction gPrevious[kMaxSignal];

bool IsStopSignal(int sig) {
  for (int s : kStopSignals)
    if (s == sig) return true;
  return false;
}

void EndWith(int sig, const siginfo_t* info) {
  RemoveTrackedTemporaries();
  if (!gRestored.exchange(true)) {
    if (void (*restore)() = gRestore.load()) restore();
  }
  // Whatever was there before (the default, or a sanitizer's report) takes the signal now.
  sigaction(sig, &gPrevious[sig], nullptr);
  // A fault repeats when the handler returns; a sent signal has to be sent again. (A handler put
  // back through signal() gets no info: it is looked at only for the fault signals.)
  const bool faultSignal =
      sig == SIGSEGV || sig == SIGBUS || sig == SIGFPE || sig == SIGILL || sig == SIGTRAP;
  const bool fault = faultSignal && info && info->si_code > 0;
  if (fault) return;
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, sig);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  raise(sig);
}

void OnSignal(int sig, siginfo_t* info, void*) {
  const int savedErrno = errno;
  if (IsStopSignal(sig) && gMode.load() == static_cast<int>(StopSignals::AskToQuit) &&
      gStopCount.fetch_add(1) == 0) {
    errno = savedErrno;
    return;
  }
  EndWith(sig, info);
  errno = savedErrno;
}

void Install(int sig, const sigset_t& mask) {
  struct sigaction now {};
  if (sigaction(sig, nullptr, &now) != 0) return;
  if ((now.sa_flags & SA_SIGINFO) && now.sa_sigaction == OnSignal) return;
  if (!(now.sa_flags & SA_SIGINFO) && now.sa_handler == SIG_IGN) return;
  gPrevious[sig] = now;
  struct sigaction act {};
  act.sa_sigaction = OnSignal;
  act.sa_mask = mask;
  act.sa_flags = SA_SIGINFO | SA_RESTART;
  sigaction(sig, &act, nullptr);
}

}  // namespace

void InstallExitHandlers(StopSignals mode) {
  gMode = static_cast<int>(mode);
  // While one handler runs, the others wait: the cleanup runs once, whole.
  sigset_t mask;
  sigemptyset(&mask);
  for (int sig : kStopSignals) sigaddset(&mask, sig);
  for (int sig : kEndSignals) sigaddset(&mask, sig);
  for (int sig : kStopSignals) Install(sig, mask);
  for (int sig : kEndSignals) Install(sig, mask);
  IgnoreFileSizeSignal();
  static const bool atExit = std::atexit(RemoveTrackedTemporaries) == 0;
  (void)atExit;
}

void IgnoreFileSizeSignal() {
  struct sigaction now {};
  if (sigaction(SIGXFSZ, nullptr, &now) != 0) return;
  // A handler of the program's own is left to do its work.
  if ((now.sa_flags & SA_SIGINFO) || now.sa_handler != SIG_DFL) return;
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGXFSZ, &ignore, nullptr);
}

bool StopRequested() { return gStopCount.load() > 0; }

void SetSignalRestore(void (*restore)()) {
  gRestore = restore;
  gRestored = false;
}

TrackedTemporary::TrackedTemporary(const char* path) : slot_(-1) {
  if (std::strlen(path) >= PATH_MAX) return;
  for (int i = 0; i < kSlots; ++i) {
    int expected = kFree;
    if (!gSlots[i].state.compare_exchange_strong(expected, kFilling)) continue;
    std::strcpy(gSlots[i].path, path);
    gSlots[i].state.store(kLive);
    slot_ = i;
    return;
  }
}

TrackedTemporary::~TrackedTemporary() {
  if (slot_ >= 0) gSlots[slot_].state.store(kFree);
}

void RemoveTrackedTemporaries() {
  for (Slot& s : gSlots)
    if (s.state.load() == kLive) unlink(s.path);
}

}  // namespace pc
