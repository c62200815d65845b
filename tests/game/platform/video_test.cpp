/*
 * Checks the video layer through the cells, cursor, border and mode of the headless machine's
 * screen. InitVideo takes its settings from the adapter, SetVideoMode then picks the writer that
 * WriteAt uses, and RestoreVideo puts the plain text mode back. The tests therefore call them in
 * that order and read the result from the screen or from the state in g.video.
 */
#include "game/platform/video.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/platform/platform.h"
#include "tests/support/test_machine.h"

namespace game {
namespace {

class VideoTest : public ::testing::Test {
 protected:
  // InitVideo has to run first, since it sets the monochrome choice that SetVideoMode reads. The
  // last argument, 1, is the border colour.
  void StartColour(int16_t columns = 80) {
    InitVideo(g);
    SetVideoMode(g, columns, 1);
  }
  testing_support::TestMachine tm;
  // Members are initialised in the order they are declared, so tm must stay above these two, which
  // are built from it.
  Platform g{*tm};
  pc::TextScreen& screen = tm->screen;
};

TEST(MonochromeAttribute, MapsBrightToWhiteAndTheRestToGreyOrInverse) {
  struct Case {
    uint8_t in, out;
  };
  // A foreground of 8 or more gives bright white, 0x0F on a background of 0 and 0x7F on others. A
  // foreground of 0 gives inverse 0x70, whatever the background, and the rest give grey 0x07: 0x13
  // has foreground 3 and becomes 0x07.
  const Case cases[] = {
      {0x1F, 0x7F}, {0x0E, 0x0F}, {0x13, 0x07}, {0x10, 0x70}, {0x0F, 0x0F}, {0x8F, 0x7F},
      {0x00, 0x70}, {0x07, 0x07}, {0x70, 0x70}, {0x08, 0x0F}, {0xF9, 0x7F}, {0x44, 0x07},
  };
  for (const Case& c : cases) EXPECT_EQ(MonochromeAttribute(c.in), c.out) << std::hex << int(c.in);
}

TEST_F(VideoTest, LongTextRunsIntoTheNextRowAndIsCutAtEighty) {
  StartColour();
  // Of the 100 characters 80 are written: 60 fill row 3 from column 20 and 20 go on row 4, so
  // column 20 there stays blank.
  WriteAt(g, 20, 3, 0x1E, std::string(100, 'x'));
  EXPECT_EQ(screen.Char(19, 3), ' ');
  for (int c = 20; c < 80; ++c) EXPECT_EQ(screen.Char(c, 3), 'x') << c;
  for (int c = 0; c < 20; ++c) EXPECT_EQ(screen.Char(c, 4), 'x') << c;
  EXPECT_EQ(screen.Char(20, 4), ' ');
  EXPECT_EQ(screen.Attr(79, 3), 0x1E);
}

TEST_F(VideoTest, TextPastTheRowEndWrapsAndPastTheScreenIsDropped) {
  StartColour();
  WriteAt(g, 77, 0, 0x0F, "ABCDE");
  EXPECT_EQ(screen.Char(77, 0), 'A');
  EXPECT_EQ(screen.Char(79, 0), 'C');
  EXPECT_EQ(screen.Char(0, 1), 'D');
  EXPECT_EQ(screen.Char(1, 1), 'E');

  WriteAt(g, 78, 24, 0x0F, "YZ!!");  // the last two cells, then nothing
  EXPECT_EQ(screen.Char(78, 24), 'Y');
  EXPECT_EQ(screen.Char(79, 24), 'Z');
  // Three of the four characters fall before the first cell, so "d" lands on it. The two calls
  // after this have no check of their own and need only return.
  WriteAt(g, -3, 0, 0x0F, "abcd");  // what lies before the screen is dropped
  EXPECT_EQ(screen.Char(0, 0), 'd');
  WriteAt(g, 5, 400, 0x0F, "far away");
  WriteAt(g, -32000, -32000, 0x0F, "far away");
}

TEST_F(VideoTest, EmptyTextChangesNothing) {
  StartColour();
  const uint64_t before = screen.version;
  WriteAt(g, 10, 10, 0x4F, "");
  EXPECT_EQ(screen.version, before);
}

TEST_F(VideoTest, WriterFollowsTheChosenModeAndColumns) {
  InitVideo(g);
  // From program start until a mode is set the monochrome 80-column writer is in use.
  WriteAt(g, 0, 0, 0x1F, "a");
  EXPECT_EQ(screen.Attr(0, 0), 0x7F);

  SetVideoMode(g, 80, 1);
  WriteAt(g, 0, 0, 0x1F, "a");
  EXPECT_EQ(screen.Attr(0, 0), 0x1F);

  // Set after InitVideo, which would overwrite the choice, and before SetVideoMode, which acts on
  // it.
  g.video.monochrome = true;
  SetVideoMode(g, 80, 0);
  WriteAt(g, 0, 0, 0x0E, "a");
  EXPECT_EQ(screen.Attr(0, 0), 0x0F);
  EXPECT_TRUE(screen.monochrome);
}

TEST_F(VideoTest, FortyColumnWriterWrapsAtColumnForty) {
  StartColour(40);
  EXPECT_EQ(screen.columns, 40);
  EXPECT_EQ(g.video.writer, Writer::Colour40);
  WriteAt(g, 38, 2, 0x0F, "wxyz");
  EXPECT_EQ(screen.Char(39, 2), 'x');
  EXPECT_EQ(screen.Char(0, 3), 'y');
  EXPECT_EQ(screen.Char(1, 3), 'z');
  EXPECT_EQ(screen.Char(40, 2), ' ');  // the hidden half of the row stays untouched
}

TEST_F(VideoTest, ModeFollowsAdapterChoiceAndColumns) {
  struct Case {
    bool monochromeAdapter, monochromeChosen;
    int16_t columns;
    Writer writer;
    int16_t columnsInForce;
    uint16_t segment;
  };
  // The segment follows the adapter and not the choice: monochrome chosen on a colour adapter
  // still writes to 0xB800.
  const Case cases[] = {
      {false, false, 80, Writer::Colour80, 80, 0xB800},
      {false, false, 40, Writer::Colour40, 40, 0xB800},
      {false, true, 80, Writer::Monochrome80, 80, 0xB800},
      {false, true, 40, Writer::Monochrome40, 40, 0xB800},
      {true, true, 80, Writer::Monochrome80, 80, 0xB000},
      {true, true, 40, Writer::Monochrome80, 80, 0xB000},  // the adapter has no 40-column mode
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.monochromeAdapter << c.monochromeChosen << c.columns);
    // SetVideoMode changes this flag on the screen, so each case has to set it again before
    // InitVideo reads the adapter from it.
    screen.monochrome = c.monochromeAdapter;
    InitVideo(g);
    EXPECT_EQ(g.video.monochrome, c.monochromeAdapter);
    g.video.monochrome = c.monochromeChosen;
    SetVideoMode(g, c.columns, 0);
    EXPECT_EQ(g.video.writer, c.writer);
    EXPECT_EQ(g.video.columns, c.columnsInForce);
    EXPECT_EQ(screen.columns, c.columnsInForce);
    EXPECT_EQ(screen.monochrome, c.monochromeChosen);
    EXPECT_EQ(g.video.screenSegment, c.segment);
  }
}

TEST_F(VideoTest, ColourModeTakesTheBorderAsBackgroundAndKeepsTheCursorHidden) {
  InitVideo(g);
  HideCursor(g);
  WriteAt(g, 4, 4, 0x0F, "old");
  SetVideoMode(g, 80, 1);
  EXPECT_EQ(screen.Char(4, 4), ' ');
  // The background is bits 4 to 6 of the attribute, so border colour 1 shows up as 0x10.
  EXPECT_EQ(screen.Attr(4, 4) & 0x70, 0x10);
  EXPECT_EQ(screen.border, 1);
  EXPECT_EQ(g.video.border, 1);
  EXPECT_FALSE(screen.cursorVisible);
  ShowCursor(g);
  EXPECT_TRUE(screen.cursorVisible);
  EXPECT_TRUE(g.video.cursorVisible);

  RestoreVideo(g);
  EXPECT_EQ(screen.border, 0);
  EXPECT_EQ(screen.columns, 80);
  EXPECT_EQ(screen.Attr(0, 0), 0x07);
}

TEST_F(VideoTest, SavedCellsComeBackExactly) {
  StartColour();
  WriteAt(g, 70, 5, 0x1E, "0123456789AB");  // crosses into row 6
  // Each cell takes two bytes, the character and then its attribute. The twelfth cell, "B", is
  // therefore at index 22, and on the screen it is at column 1 of row 6.
  std::vector<uint8_t> saved(2 * 12);
  SaveScreenRow(g, 70, 5, 12, saved.data(), false);
  EXPECT_EQ(saved[0], '0');
  EXPECT_EQ(saved[1], 0x1E);
  EXPECT_EQ(saved[22], 'B');

  WriteAt(g, 70, 5, 0x4F, "############");
  // The last argument turns the copy round: false saves from the screen, true writes the saved
  // cells back.
  SaveScreenRow(g, 70, 5, 12, saved.data(), true);
  EXPECT_EQ(screen.Char(70, 5), '0');
  EXPECT_EQ(screen.Char(1, 6), 'B');
  EXPECT_EQ(screen.Attr(1, 6), 0x1E);

  // Cells outside the screen are skipped both ways.
  std::vector<uint8_t> edge(2 * 4, 0xAA);
  SaveScreenRow(g, 78, 24, 4, edge.data(), false);
  // Two of the four cells are on the screen and fill bytes 0 to 3. Byte 4 belongs to the first
  // cell outside and must keep its 0xAA.
  EXPECT_EQ(edge[4], 0xAA);
  SaveScreenRow(g, 78, 24, 4, edge.data(), true);
}

}  // namespace
}  // namespace game
