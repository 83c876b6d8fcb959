// What a field map's picture says, read from its SVG: the ticks of its axes, the colour bar's
// labels and whether the fixed rules' unreliable zones are drawn.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli_harness.h"

namespace cli_test {
namespace {

struct Text {
  double x, y;
  std::string words;
};

// Every text of an SVG that Qt wrote, with where it starts.
std::vector<Text> Texts(const std::string& file) {
  std::ifstream in(file);
  const std::string svg{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::vector<Text> texts;
  for (std::size_t at = svg.find("<text "); at != std::string::npos;
       at = svg.find("<text ", at + 1)) {
    const std::size_t x = svg.find(" x=\"", at), y = svg.find(" y=\"", at);
    const std::size_t open = svg.find('>', at), close = svg.find("</text>", at);
    if (x > open || y > open || close == std::string::npos) {
      continue;
    }
    std::string words = svg.substr(open + 1, close - open - 1);
    words.erase(0, words.find_first_not_of(" \n"));
    texts.push_back({std::stod(svg.substr(x + 4)), std::stod(svg.substr(y + 4)), words});
  }
  return texts;
}

bool Numeric(const std::string& words) {
  return !words.empty() && words.find_first_not_of("-0123456789.e+") == std::string::npos;
}

// The numbers that share a line: the x axis's tick labels (one height), or the colour bar's
// (the one column right of the plot, whose labels start at one x); the largest such group.
std::vector<double> Group(const std::vector<Text>& texts, bool sameHeight) {
  std::map<long, std::vector<double>> groups;
  for (const Text& t : texts) {
    if (Numeric(t.words)) {
      groups[std::lround((sameHeight ? t.y : t.x) * 10)].push_back(std::stod(t.words));
    }
  }
  std::vector<double> largest;
  for (const auto& [at, values] : groups) {
    if (values.size() > largest.size() || (values.size() == largest.size() && !sameHeight)) {
      largest = values;
    }
  }
  std::sort(largest.begin(), largest.end());
  return largest;
}

const std::vector<std::string> kTallMap = {"map", "0",   "30mm", "31",      "-35mm", "35mm",
                                           "71",  "--s", "5mm",  "--units", "mm"};

std::vector<Text> Drawn(const std::vector<std::string>& args, const std::string& name,
                        const std::vector<std::string>& extra = {}) {
  const std::string file = ScratchDir() + "/" + name + ".svg";
  std::vector<std::string> line = args;
  line.insert(line.end(), extra.begin(), extra.end());
  line.insert(line.end(), {"--plot", file, "--quiet"});
  const Outcome o = RunInProcess(line);
  EXPECT_EQ(o.status, 0) << o.err;
  return Texts(file);
}

// A narrow plot 30 mm wide once had the ticks 0 and 20 alone; at every size it has at least
// three, evenly spaced.
TEST(MapPicture, XAxisHasEnoughTicksAtEverySize) {
  for (const char* size : {"", "480x360", "1200x900", "4000x4000"}) {
    const std::vector<std::string> extra =
        *size == '\0' ? std::vector<std::string>{} : std::vector<std::string>{"--size", size};
    const std::vector<double> ticks = Group(Drawn(kTallMap, "ticks", extra), true);
    ASSERT_GE(ticks.size(), 3u) << size;
    EXPECT_EQ(ticks.front(), 0) << size;
    EXPECT_EQ(ticks.back(), 30) << size;
  }
}

// |B| from below 1 mT (the grid comes near the field's zero beside the gap) to several hundred:
// the bar's labels, powers of ten over the decades, go on into the top decade where the
// strongest fields are.
TEST(MapPicture, ColourBarLabelsItsTopDecade) {
  const std::vector<double> bar =
      Group(Drawn({"map", "0", "30mm", "61", "-35mm", "35mm", "141", "--s", "5mm", "--units", "mm"},
                  "bar"),
            false);
  ASSERT_TRUE(std::find(bar.begin(), bar.end(), 1.0) != bar.end()) << "not four decades";
  ASSERT_GE(bar.size(), 3u);
  const double top = bar.back();
  EXPECT_NE(std::log10(top), std::round(std::log10(top))) << "top label " << top;
  EXPECT_GT(top, 100);
}

// The hatching marks where the fixed rules' field is off; an exact map draws the exact field,
// and has none.
TEST(MapPicture, UnreliableZonesOnlyOnFixedRuleMaps) {
  const auto hatched = [](const std::vector<Text>& texts) {
    return std::any_of(texts.begin(), texts.end(),
                       [](const Text& t) { return t.words == "fixed rules off by more than 1 %"; });
  };
  EXPECT_TRUE(hatched(Drawn(kTallMap, "fixed")));
  EXPECT_FALSE(hatched(Drawn(kTallMap, "exact", {"--exact"})));
}

// A picture asked for wider than the plane's proportions has the legend beside the plot, where
// it lets the plot grow taller, rather than in rows under it.
TEST(MapPicture, WidePictureHasTheLegendBesideThePlot) {
  for (const auto& [size, beside] : {std::pair{"1200x900", true}, std::pair{"480x1200", false}}) {
    const std::vector<Text> texts = Drawn(kTallMap, "legend", {"--size", size});
    const auto find = [&](const std::string& words) {
      return *std::find_if(texts.begin(), texts.end(),
                           [&](const Text& t) { return t.words == words; });
    };
    const Text legend = find("north pole (N1 of magnet 1)"), xLabel = find("x, mm");
    EXPECT_EQ(legend.y < xLabel.y, beside) << size;
    EXPECT_EQ(legend.x > xLabel.x, beside) << size;
  }
}

}  // namespace
}  // namespace cli_test
