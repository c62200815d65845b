// What the elements tell scripted objects and scrolls: shot, bombed, energize, and reading.
#include "tests/game/elements/elements_fixture.h"

namespace elements_test {
namespace {

constexpr const char* kProgram = "@thing\r#end\r:shot\r#end\r:bombed\r#end\r:energize\r#end\r";

class Messages : public ElementsTest {
 protected:
  BoardBuilder Board() {
    BoardBuilder b = ElementsTest::Board();
    b.Legend('O', kObject, 0x0F, StatInit().Program(kProgram));
    return b;
  }
  // Where the object's program now stands, -1 when it was not sent anywhere.
  int16_t Jumped(int16_t id) { return stat(id).programPos; }
  // Where a jump to the label puts it: at the line break before the label.
  int16_t LabelAt(const std::string& label) {
    return static_cast<int16_t>(std::string(kProgram).find("\r:" + label));
  }
  void Halt(int16_t id) { stat(id).programPos = -1; }
};

TEST_F(Messages, ABulletTellsTheObjectItWasShot) {
  Board().Legend('B', kBullet, 0x0F, StatInit().Step(1, 0)).Picture({"BO"}, 10, 10).Build();
  Halt(2);
  Tick(1);
  ASSERT_EQ(board().statCount, 1);  // the bullet is gone, the object stays
  EXPECT_EQ(tile(11, 10).element, kObject);
  EXPECT_EQ(Jumped(1), LabelAt("shot"));
}

TEST_F(Messages, ABlastTellsTheObjectItWasBombed) {
  Board().Legend('b', kBomb, 0x0E, StatInit().P1(2)).Picture({"b  O"}, 20, 10).Build();
  Halt(2);
  Tick(1);
  EXPECT_EQ(Jumped(2), LabelAt("bombed"));
  EXPECT_EQ(tile(23, 10).element, kObject);  // objects are not destructible
}

TEST_F(Messages, AnEnergizerTellsEveryObject) {
  Board().Legend('E', kEnergizer, 0x05).Picture({"@E", "O ", "O "}, 10, 10).Build();
  Halt(1);
  Halt(2);
  stat(2).p2 = 1;  // a locked object ignores it
  Touch(11, 10, 0, 1, 0);
  EXPECT_EQ(Jumped(1), LabelAt("energize"));
  EXPECT_EQ(Jumped(2), -1);
}

TEST_F(Messages, AScrollIsReadThenGone) {
  Board()
      .Legend('S', kScroll, 0x0F, StatInit().Program("Hello there\r"))
      .Picture({"@S"}, 10, 10)
      .Build();
  Touch(11, 10, 0, 1, 0);
  EXPECT_EQ(Message(), "Hello there");
  EXPECT_EQ(tile(11, 10).element, kEmpty);
  EXPECT_EQ(StatIndexAt(g, 11, 10), -1);
}

}  // namespace
}  // namespace elements_test
