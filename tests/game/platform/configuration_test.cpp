// The controller, calibration and video questions of the configuration screen.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>

#include "game/game.h"
#include "game/platform/console.h"
#include "game/platform/input.h"
#include "game/platform/video.h"
#include "tests/support/test_machine.h"

namespace game {
namespace {

using testing_support::OutOfKeys;
using testing_support::ScreenText;

class QuestionTest : public ::testing::Test {
 protected:
  QuestionTest() { ConsoleWindow(g, 1, 8, 80, 23); }
  bool Shows(const std::string& text) {
    return ScreenText(tm->screen).find(text) != std::string::npos;
  }

  testing_support::TestMachine tm;
  Game g{*tm};
};

// Escape gives false, and either letter case of an answer is accepted.
TEST_F(QuestionTest, VideoQuestionTakesColourMonochromeOrEscape) {
  struct Case {
    std::string keys;
    bool result, monochrome;
  };
  const Case cases[] = {
      {"c", true, false},
      {"xM", true, true},  // other keys are ignored
      {"\x1b", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    // The second case ends with monochrome on and the Escape case expects it off, so each case
    // starts from a fresh InitVideo.
    InitVideo(g);
    tm.Type(c.keys);
    EXPECT_EQ(ChooseVideoMode(g), c.result);
    EXPECT_EQ(g.video.monochrome, c.monochrome);
  }
  EXPECT_TRUE(Shows("  Video Mode:  C)olor,  M)onochrome?  "));
}

// --video answers the question before it is asked: nothing is shown and no key is read.
TEST_F(QuestionTest, VideoQuestionAnsweredBeforehandIsNotShown) {
  for (const uint8_t answer : {'C', 'M'}) {
    SCOPED_TRACE(answer);
    InitVideo(g);
    g.video.presetAnswer = answer;
    EXPECT_TRUE(ChooseVideoMode(g));
    EXPECT_EQ(g.video.monochrome, answer == 'M');
  }
  EXPECT_FALSE(Shows("Video Mode"));
}

TEST_F(QuestionTest, MonochromeAdapterIsNotAsked) {
  tm->screen.monochrome = true;
  InitVideo(g);
  // No key is queued. The answer is settled by the adapter, and true means that the configuration
  // may go on.
  EXPECT_TRUE(ChooseVideoMode(g));
  EXPECT_TRUE(g.video.monochrome);
  EXPECT_EQ(g.video.writer, Writer::Monochrome80);
  EXPECT_FALSE(Shows("Video Mode"));
}

TEST_F(QuestionTest, ControllerQuestionOffersOnlyWhatIsPresent) {
  tm->mouse.present = true;
  DetectControllers(g);
  tm.Type("jm");  // no joystick: J is ignored
  EXPECT_TRUE(ChooseController(g));
  EXPECT_TRUE(Shows("  Game Controller:  K)eyboard,  M)ouse?  "));
  EXPECT_TRUE(g.input.mouseEnabled);
  EXPECT_FALSE(g.input.joystickEnabled);

  DetectControllers(g);
  tm.Type("\x1b");
  EXPECT_FALSE(ChooseController(g));
  EXPECT_FALSE(g.input.mouseEnabled);

  // Escape has switched the mouse off, so it is detected again to show that K switches it off by
  // itself.
  DetectControllers(g);
  tm.Type("k");
  EXPECT_TRUE(ChooseController(g));
  EXPECT_FALSE(g.input.mouseEnabled);
}

TEST_F(QuestionTest, KeyboardOnlyMachineIsNotAsked) {
  DetectControllers(g);
  EXPECT_TRUE(ChooseController(g));  // no key scripted: it must not wait
  EXPECT_FALSE(Shows("Game Controller"));
}

// A frontend that walks the joystick (and the keyboard) through a script, one step per wait.
class StickFrontend : public pc::Frontend {
 public:
  // One state of the stick, held for the given number of waits, with an optional key pressed at
  // its start.
  struct Step {
    int x, y;
    bool button;
    int waits;
    uint8_t key = 0;
  };
  bool RealTime() const override { return false; }
  // Like a window frontend, it reports its mouse when the program first looks.
  void Pump(pc::Machine& m) override {
    if (mouseOnContact) m.mouse.present = true;
  }
  void Present(pc::Machine&) override {}
  void Wait(pc::Machine& m, double) override {
    while (!steps.empty() && steps.front().waits == 0) steps.pop_front();
    // With the script used up the program is waiting for input that will not come, so a quit is
    // requested; the fixture's onQuit turns that into an exception.
    if (steps.empty()) {
      m.RequestQuit();
      return;
    }
    Step& s = steps.front();
    m.joystick.x = s.x;
    m.joystick.y = s.y;
    m.joystick.button1 = s.button;
    if (s.key != 0) {
      m.keyboard.Push({s.key, 0});
      // Cleared so that the key is pushed on the step's first wait only, not on each of them.
      s.key = 0;
    }
    --s.waits;
  }
  std::deque<Step> steps;
  bool mouseOnContact = false;
};

class CalibrationTest : public ::testing::Test {
 protected:
  CalibrationTest() {
    auto fe = std::make_unique<StickFrontend>();
    stick = fe.get();
    machine = std::make_unique<pc::Machine>(std::move(fe));
    machine->onQuit = [](int) { throw OutOfKeys{}; };
    machine->joystick.present = true;
    g = std::make_unique<Game>(*machine);
    ConsoleWindow(*g, 1, 8, 80, 23);
  }
  // Moves the stick to (x, y), presses the button and lets it go.
  void Point(int x, int y) {
    stick->steps.push_back({x, y, false, 3});
    stick->steps.push_back({x, y, true, 3});
    stick->steps.push_back({x, y, false, 3});
  }
  void Key(uint8_t k) { stick->steps.push_back({50, 50, false, 2, k}); }
  bool Shows(const std::string& text) {
    return ScreenText(machine->screen).find(text) != std::string::npos;
  }

  StickFrontend* stick;
  std::unique_ptr<pc::Machine> machine;
  std::unique_ptr<Game> g;
};

TEST_F(CalibrationTest, DetectionAsksTheFrontendFirst) {
  // The mouse becomes present only when the frontend is pumped, so finding it enabled proves that
  // detection pumps before it looks.
  stick->mouseOnContact = true;
  machine->mouse.dx = 500;
  DetectControllers(*g);
  EXPECT_TRUE(g->input.mouseEnabled);
  EXPECT_TRUE(g->input.joystickEnabled);
  EXPECT_EQ(machine->mouse.dx, 0);  // motion from before the reset does not count
}

// The readings are the centre, the upper left and the lower right corner, and the reaches are kept
// relative to the centre: left is 10 - 50 = -40, right 95 - 50 = 45, up 5 - 48 = -43 and down 90 -
// 48 = 42.
TEST_F(CalibrationTest, ThreeReadingsGiveCentreAndReach) {
  DetectControllers(*g);
  Key('J');
  Point(50, 48);
  Point(10, 5);
  Point(95, 90);
  EXPECT_TRUE(ChooseController(*g));
  EXPECT_TRUE(g->input.joystickEnabled);
  const JoystickCalibration& c = g->input.calibration;
  EXPECT_EQ(c.centreX, 50);
  EXPECT_EQ(c.centreY, 48);
  EXPECT_EQ(c.left, -40);
  EXPECT_EQ(c.right, 45);
  EXPECT_EQ(c.up, -43);
  EXPECT_EQ(c.down, 42);
  EXPECT_TRUE(Shows("  Joystick calibration:  Press ESCAPE to abort."));
  EXPECT_TRUE(Shows("  Move joystick to LOWER RIGHT corner and press button: "));
}

// A calibration needs reach on both sides of the centre. The retry has it, with -30 and 30 on both
// axes, and succeeds. In the second run the left reach would be 60 - 50 = 10, which is on the
// wrong side, and declining the retry turns off the joystick that the first run had enabled.
TEST_F(CalibrationTest, FailedCalibrationRetriesOnYesAndGivesUpOtherwise) {
  Point(50, 50);
  Point(50, 50);  // the corners did not move: no reach
  Point(50, 50);
  Key('y');
  Point(50, 50);
  Point(20, 20);
  Point(80, 80);
  CalibrateJoystick(*g);
  EXPECT_TRUE(Shows("  Calibration failed - try again (y/N)? "));
  EXPECT_TRUE(g->input.joystickEnabled);

  Point(50, 50);
  Point(60, 20);  // right of centre for the upper left corner
  Point(80, 80);
  Key('n');
  CalibrateJoystick(*g);
  EXPECT_FALSE(g->input.joystickEnabled);
}

TEST_F(CalibrationTest, EscapeAtAnyReadingLeavesTheJoystickOff) {
  Point(50, 50);
  // Comes in place of the second reading, so the prompt for the third must not appear.
  Key(27);
  CalibrateJoystick(*g);
  EXPECT_FALSE(g->input.joystickEnabled);
  EXPECT_FALSE(Shows("LOWER RIGHT"));
}

}  // namespace
}  // namespace game
