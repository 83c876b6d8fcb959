// What the charts say, read from their SVG texts: a field map's ticks, colour bar labels, legend
// and unreliable zones; a sweep's marks, panels and title.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/cli/cli_harness.h"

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

std::string AllWords(const std::vector<Text>& texts) {
  std::string words;
  for (const Text& t : texts) {
    words += t.words + " ";
  }
  return words;
}

bool Has(const std::vector<Text>& texts, const std::string& words) {
  return std::any_of(texts.begin(), texts.end(), [&](const Text& t) { return t.words == words; });
}

// Each heated magnet's maximum working temperature is marked, one mark for two that share it;
// the title says how far apart the magnets are.
TEST(SweepPicture, TemperatureSweepMarksWorkingTemperaturesAndTheGap) {
  const struct {
    const char* variable;
    const char* grade2;
    std::vector<std::string> marks, unmarked;
  } cases[] = {
      {"T", "N42SH", {"magnet 1: Tmax 80 C (N42)", "magnet 2: Tmax 150 C (N42SH)"}, {}},
      {"T1", "N42SH", {"magnet 1: Tmax 80 C (N42)"}, {"magnet 2: Tmax 150 C (N42SH)"}},
      {"T2", "N42SH", {"magnet 2: Tmax 150 C (N42SH)"}, {"magnet 1: Tmax 80 C (N42)"}},
      {"T", "N42", {"magnets 1 and 2: Tmax 80 C (N42)"}, {"magnet 1: Tmax 80 C (N42)"}},
  };
  for (const auto& c : cases) {
    const std::vector<Text> texts = Drawn({"sweep", c.variable, "20C", "180C", "17", "--Br1", "N42",
                                           "--Br2", c.grade2, "--s", "1mm", "--units", "mm"},
                                          "tmax");
    for (const std::string& mark : c.marks) {
      EXPECT_TRUE(Has(texts, mark)) << c.variable << " " << c.grade2 << ": " << mark;
    }
    for (const std::string& mark : c.unmarked) {
      EXPECT_FALSE(Has(texts, mark)) << c.variable << " " << c.grade2 << ": " << mark;
    }
    EXPECT_NE(AllWords(texts).find("s = 1 mm, dZ = 21 mm"), std::string::npos) << c.variable;
  }
}

// At the narrowest size the long title is broken after a comma rather than cut at the edges.
TEST(SweepPicture, NarrowTitleStaysInsideThePicture) {
  const std::vector<Text> texts =
      Drawn({"sweep", "T", "20C", "180C", "17", "--Br1", "N42", "--Br2", "N42SH", "--s", "1mm"},
            "narrow", {"--size", "480x360"});
  ASSERT_FALSE(texts.empty());
  for (const Text& t : texts) {
    EXPECT_GE(t.x, 0) << t.words;
  }
  EXPECT_NE(AllWords(texts).find("dZ = 0.021 m"), std::string::npos);
}

// The margin panel reaches its zero line; magnet 2's curves are dashed, so that both show where
// a symmetric pair's coincide; the title gives the temperature of the remanences used; volume
// past Hcj gets a panel of its own where there is any.
TEST(SweepPicture, DemagnetisationPanels) {
  const std::vector<std::string> sweep = {"sweep", "s",     "0",   "10mm",    "11", "--Br1",
                                          "N42",   "--Br2", "N42", "--units", "mm", "--demag"};
  const auto file = [](const std::string& name) { return ScratchDir() + "/" + name + ".svg"; };
  const std::vector<Text> kept = Drawn(sweep, "kept", {"--T", "80C"});
  EXPECT_TRUE(Has(kept, "margin, magnet 2"));
  EXPECT_FALSE(Has(kept, "past Hcj, magnet 1"));
  EXPECT_GE(std::count_if(kept.begin(), kept.end(), [](const Text& t) { return t.words == "0"; }),
            2)
      << "the margin axis has no 0";
  const std::string words = AllWords(kept);
  EXPECT_NE(words.find("Br1 N42 1206 mT at 80 C"), std::string::npos) << words;
  EXPECT_NE(words.find("Br2 N42 1206 mT at 80 C"), std::string::npos) << words;
  std::ifstream in(file("kept"));
  const std::string svg{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_NE(svg.find("stroke-dasharray"), std::string::npos);

  const std::vector<Text> lost = Drawn(sweep, "lost", {"--T", "140C", "--orient1", "down"});
  EXPECT_TRUE(Has(lost, "share past Hcj, %"));
  EXPECT_TRUE(Has(lost, "past Hcj, magnet 1"));
  EXPECT_TRUE(Has(lost, "past Hcj, magnet 2"));
}

}  // namespace
}  // namespace cli_test
