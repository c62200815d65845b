// `ovvworld map`: the boards as nodes, exits and passages as labelled arrows, the start marked;
// laid out by Graphviz for SVG, and written for Graphviz without it.
#include "tools/author/world_map.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "tests/tools/tool_fixture.h"

namespace tool_test {
namespace {

// Title, square and mill, the mill both ways by exit and passage; a green passage on the square
// to a board the world lacks; a cellar no way leads to.
std::vector<uint8_t> MappedWorld() {
  TestBoard title("Title & \"Intro\"");
  TestBoard square("Square", "exits 0 0 0 2\n", {"b g b"},
                   Passage(1, 1, 2) + Passage(3, 1, 9) + Passage(5, 1, 2));
  TestBoard mill("Mill", "exits 0 0 1 0\n", {"b"}, Passage(1, 1, 1));
  TestBoard cellar("Cellar");
  return Compiled(WorldSource({title, square, mill, cellar}));
}

class WorldMapTest : public ToolTest {
 protected:
  std::set<std::string> Matches(const std::string& text, const std::string& pattern) {
    std::set<std::string> found;
    const std::regex re(pattern);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator();
         ++it)
      found.insert(it->str(1));
    return found;
  }
};

TEST_F(WorldMapTest, TheBoardsAreNodesAndTheirWaysLabelledArrows) {
  Write("W.OVV", MappedWorld());
  // Without Graphviz at all: a .dot map needs none.
  ASSERT_EQ(Run("map W.OVV -o w.dot", "PATH=/nonexistent"), 0) << err;
  const std::string dot = Read("w.dot");
  EXPECT_EQ(dot.rfind("digraph world {", 0), 0u);
  EXPECT_EQ(Matches(dot, R"(\n  ((?!graph|node|edge)\w+ \[[^\]]*\]);)"),
            (std::set<std::string>{
                "start [shape=plaintext, label=\"start\"]",
                "b0 [label=\"0: Title & \\\"Intro\\\"\"]",
                "b1 [label=\"1: Square\", penwidth=2]",
                "b2 [label=\"2: Mill\"]",
                "b3 [label=\"3: Cellar\"]",
                "missing9 [label=\"board 9 (not in the world)\", style=\"rounded,dashed\", "
                "color=red, fontcolor=red]",
            }));
  // One arrow for each way, the same way twice (two blue passages to the mill) once.
  EXPECT_EQ(Matches(dot, R"(\n  (\w+ -> \w+ \[[^\]]*\]);)"),
            (std::set<std::string>{
                "start -> b1 [style=bold]",
                "b1 -> b2 [label=\"east\"]",
                "b1 -> b2 [label=\"blue passage\"]",
                "b1 -> missing9 [label=\"green passage\"]",
                "b2 -> b1 [label=\"west\"]",
                "b2 -> b1 [label=\"blue passage\"]",
            }));
}

TEST_F(WorldMapTest, AnSvgMapStandsAloneWithAPictureOfEachBoard) {
  if (std::system("command -v dot >/dev/null 2>&1") != 0) GTEST_SKIP() << "Graphviz is missing";
  Write("W.OVV", MappedWorld());
  ASSERT_EQ(Run("map W.OVV -o w.svg"), 0) << err;
  const std::string svg = Read("w.svg");
  EXPECT_NE(svg.find("<svg"), std::string::npos);
  EXPECT_EQ(Matches(svg, R"(<image xlink:href="(data:image/png;base64,)[A-Za-z0-9+/=]+")"),
            std::set<std::string>{"data:image/png;base64,"});
  size_t images = 0;
  for (size_t at = svg.find("<image"); at != std::string::npos; at = svg.find("<image", at + 1))
    ++images;
  EXPECT_EQ(images, 4u);
  for (const char* text : {"0: Title &amp; &quot;Intro&quot;", "1: Square", "2: Mill", "3: Cellar",
                           "board 9 (not in the world)", "green passage", "east"})
    EXPECT_NE(svg.find(text), std::string::npos) << text;
  EXPECT_EQ(svg.find("/ovvworld-"), std::string::npos) << "a path to Graphviz's files is left";
}

TEST_F(WorldMapTest, WithoutGraphvizAnSvgMapSaysWhatToDo) {
  Write("W.OVV", MappedWorld());
  EXPECT_EQ(Run("map W.OVV -o w.svg", "PATH=/nonexistent"), 1);
  EXPECT_NE(err.find("laid out by Graphviz's dot, which is not installed (on Debian: apt-get "
                     "install graphviz); a .dot map needs no Graphviz"),
            std::string::npos)
      << err;
  EXPECT_FALSE(std::filesystem::exists(Path("w.svg")));
  EXPECT_EQ(Run("map W.OVV -o w.png"), 2);
  EXPECT_NE(err.find("usage:"), std::string::npos);
}

}  // namespace
}  // namespace tool_test
