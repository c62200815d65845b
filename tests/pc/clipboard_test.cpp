#include "pc/clipboard.h"

#include <gtest/gtest.h>

#include <string>

#include "pc/machine.h"

namespace {

class Quiet : public pc::Frontend {
 public:
  bool RealTime() const override { return false; }
  void Pump(pc::Machine&) override {}
  void Present(pc::Machine&) override {}
  void Wait(pc::Machine&, double) override {}
};

TEST(Clipboard, TextComesInAsCodePage437AndGoesOutAsUtf8) {
  struct Case {
    const char* utf8;
    std::string cp437;
  };
  const Case cases[] = {
      {"plain", "plain"},
      {"a\r\nb\nc\rd", "a\rb\rc\rd"},
      {"caf\xc3\xa9 \xe2\x96\x88", "caf\x82 \xDB"},  // é and a full block
      {"tab\there", "tab\there"},
      {"bell\x07 and \xe2\x82\xac gone", "bell and  gone"},  // a control and a euro sign
      {"\xff not UTF-8", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(pc::PastedText(c.utf8), c.cp437) << c.utf8;
  EXPECT_EQ(pc::CopiedText("a\rcaf\x82\r"), "a\ncaf\xc3\xa9\n");
}

// A program that takes pastes gets the text whole behind one announcement,
// even when the key queue is full; any other gets it typed key by key, as far
// as the queue holds them.
TEST(Clipboard, APasteIsWholeOnlyForAProgramThatTakesIt) {
  pc::Machine typed(std::make_unique<Quiet>());
  typed.Paste("a line far longer than fifteen keys\nand another");
  EXPECT_EQ(typed.keyboard.Pending(), pc::Keyboard::kQueueSize);
  EXPECT_EQ(typed.keyboard.Read()->ascii, 'a');
  EXPECT_TRUE(typed.clipboard.pasted.empty());

  pc::Machine whole(std::make_unique<Quiet>());
  whole.clipboard.takesPastes = true;
  for (size_t i = 0; i < pc::Keyboard::kQueueSize; ++i) whole.keyboard.Push({'k', 0});
  whole.Paste("a line far longer than fifteen keys\nand another");
  whole.Paste(" and more");
  EXPECT_EQ(whole.clipboard.pasted, "a line far longer than fifteen keys\rand another and more");
  ASSERT_EQ(whole.keyboard.Pending(), pc::Keyboard::kQueueSize + 1) << "announced once";
  EXPECT_EQ(whole.keyboard.Last()->scan, pc::scan::Paste);
}

}  // namespace
