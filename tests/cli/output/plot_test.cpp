// sweep --plot writes a real SVG or PNG chart, without a display.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QImage>

#include "tests/cli/cli_harness.h"

namespace cli_test {
namespace {

// The height at which the SVG writes a text, or -1 where it does not.
double TextHeight(const std::string& svg, const std::string& text) {
  const std::size_t at = svg.find(">" + text + "</text>");
  const std::size_t y = at == std::string::npos ? at : svg.rfind(" y=\"", at);
  return y == std::string::npos ? -1 : std::stod(svg.substr(y + 4));
}

// A force sweep's chart: the force and below it the stiffness, titled with what was calculated
// and the magnets, in the chosen units, with the legend under the axes where it covers no curve.
TEST(Plot, ForceSweepMakesAnSvgWithForceStiffnessTitleAndLegend) {
  const std::string file = ScratchDir() + "/force.svg";
  const Outcome o = RunProgram({"sweep", "s", "0", "20mm", "21", "--exact", "--units", "mm",
                                "--Br1", "N42", "--plot", file});
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(ParseCsv(o.out).rows.size(), 21u);
  const std::string svg = ReadWhole(file);
  EXPECT_TRUE(svg.starts_with("<?xml")) << svg.substr(0, 80);
  EXPECT_NE(svg.find("</svg>"), std::string::npos);
  for (const char* text : {"F12 on magnet 2 and its stiffness k against s",
                           "magnet 1: D11 10, D12 30, h1 20 mm, Br1 N42 1300 mT, north pole up",
                           "magnet 2: D21 10, D22 30, h2 20 mm, Br2 900 mT, north pole up", "s, mm",
                           "F12, N", "k, N/mm", "10"}) {
    EXPECT_NE(svg.find(text), std::string::npos) << text;
  }
  const double axisLabel = TextHeight(svg, "s, mm");
  ASSERT_GT(axisLabel, 0);
  for (const char* entry : {"F12", "F12 exact", "grid k", "k exact"}) {
    EXPECT_GT(TextHeight(svg, entry), axisLabel) << entry;
  }
}

TEST(Plot, AxesInTheChosenUnits) {
  const std::string file = ScratchDir() + "/field-mm.svg";
  const Outcome o =
      RunInProcess({"sweep", "x", "0", "20mm", "11", "--units", "mm", "--plot", file});
  ASSERT_EQ(o.status, 0) << o.err;
  const std::string svg = ReadWhole(file);
  for (const char* text : {"x, mm", "B, mT", ">20<", ">600<"}) {
    EXPECT_NE(svg.find(text), std::string::npos) << text;
  }
}

// A sweep over a field coordinate shades where the magnets lie along it and names them; one
// that moves magnet 2 has no such place.
TEST(Plot, FieldSweepsShowTheMagnetsExtent) {
  struct Case {
    const char* variable;
    const char* from;
    bool named;
  };
  for (const Case c : {Case{"z", "-0.05", true}, Case{"x", "-0.05", true}, Case{"s", "0", false}}) {
    const std::string file = ScratchDir() + "/extent-" + c.variable + ".svg";
    const Outcome o =
        RunInProcess({"sweep", c.variable, c.from, "0.05", "21", "--units", "mm", "--plot", file});
    ASSERT_EQ(o.status, 0) << o.err;
    const std::string svg = ReadWhole(file);
    for (const char* name : {">magnet 1<", ">magnet 2<"}) {
      EXPECT_EQ(svg.find(name) != std::string::npos, c.named) << c.variable << " " << name;
    }
  }
}

TEST(Plot, FieldSweepMakesAPngThatQtReads) {
  const std::string file = ScratchDir() + "/field.PNG";
  const Outcome o =
      RunProgram({"sweep", "z", "-0.05", "0.05", "41", "--x", "0.005", "--plot", file});
  ASSERT_EQ(o.status, 0) << o.err;
  const std::string png = ReadWhole(file);
  ASSERT_GE(png.size(), 8u);
  EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  const QImage image(QString::fromStdString(file), "PNG");
  ASSERT_FALSE(image.isNull());
  // Curves in colour on white: far more than two colours.
  std::set<QRgb> colours;
  for (int y = 0; y < image.height(); y += 3) {
    for (int x = 0; x < image.width(); x += 3) {
      colours.insert(image.pixel(x, y));
    }
  }
  EXPECT_GT(colours.size(), 10u);
}

// --size sets the picture's pixels, from the narrowest to the largest, for charts and maps;
// a size out of range or without --plot is refused before anything is calculated.
TEST(Plot, SizeSetsThePicturesPixels) {
  for (const auto& [width, height] : {std::pair{480, 360}, std::pair{4000, 2500}}) {
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"sweep", "s", "0", "0.02", "11"},
          std::vector<std::string>{"map", "0", "0.03", "11", "-0.03", "0.03", "21"}}) {
      const std::string file = ScratchDir() + "/sized-" + args[0] + size + ".png";
      std::vector<std::string> line = args;
      line.insert(line.end(), {"--plot", file, "--size", size});
      const Outcome o = RunInProcess(line);
      ASSERT_EQ(o.status, 0) << o.err;
      const QImage image(QString::fromStdString(file), "PNG");
      EXPECT_EQ(image.size(), QSize(width, height)) << args[0] << " " << size;
    }
  }
  const std::string svg = ScratchDir() + "/sized.svg";
  ASSERT_EQ(RunInProcess({"sweep", "z", "-0.05", "0.05", "11", "--plot", svg, "--size", "800x600"})
                .status,
            0);
  EXPECT_NE(ReadWhole(svg).find("viewBox=\"0 0 800 600\""), std::string::npos)
      << ReadWhole(svg).substr(0, 400);
  for (const char* size : {"479x600", "800x359", "4001x600", "800", "800x", "x600", "8e2x600"}) {
    const Outcome o =
        RunInProcess({"sweep", "s", "0", "0.02", "11", "--plot", svg, "--size", size});
    EXPECT_EQ(o.status, 2) << size;
    EXPECT_NE(o.err.find("tovirel-cli: option --size: '"), std::string::npos) << o.err;
  }
  const Outcome alone = RunInProcess({"sweep", "s", "0", "0.02", "11", "--size", "800x600"});
  EXPECT_EQ(alone.status, 2);
  EXPECT_NE(alone.err.find("--size"), std::string::npos) << alone.err;
}

// The program loads Qt only to draw a chart: a point starts without it, and a plot still draws.
// The dynamic loader's log on standard error names every library that the program loads.
TEST(Plot, QtIsLoadedOnlyForAChart) {
  setenv("LD_DEBUG", "libs", 1);
  const Outcome point = RunProgram({"point"});
  const std::string file = ScratchDir() + "/loaded.svg";
  const Outcome plot = RunProgram({"sweep", "x", "0", "0.01", "3", "--plot", file});
  unsetenv("LD_DEBUG");
  ASSERT_EQ(point.status, 0) << point.err;
  EXPECT_NE(point.err.find("libstdc++"), std::string::npos) << "no loader log";
  EXPECT_EQ(point.err.find("libQt"), std::string::npos) << point.err;
  ASSERT_EQ(plot.status, 0) << plot.err;
  EXPECT_NE(plot.err.find("libQt6Gui"), std::string::npos);
  EXPECT_NE(ReadWhole(file).find("<svg"), std::string::npos);
}

// The picture's file is tried before the run: a long map learns at once that it would be lost.
TEST(Plot, UnwritableFileIsRefusedBeforeComputing) {
  const std::string dir = ScratchDir() + "/folder.svg";
  std::filesystem::create_directory(dir);
  const struct {
    std::vector<std::string> args;
    std::string file, reason;
  } cases[] = {
      {{"sweep", "x", "0", "0.01", "3"}, "/nonexistent/dir/field.svg", "No such file or directory"},
      {{"map", "0", "0.03", "1000", "-0.04", "0.04", "1000"},
       "/nonexistent/m.png",
       "No such file or directory"},
      {{"map", "0", "0.03", "3", "-0.04", "0.04", "3"}, dir, "Is a directory"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--plot", c.file});
    const Outcome o = RunInProcess(args);
    EXPECT_EQ(o.status, 1) << c.file;
    EXPECT_TRUE(o.out.empty()) << c.file;
    EXPECT_EQ(o.err, "tovirel-cli: cannot write " + c.file + ": " + c.reason + "\n");
  }
}

// A full disk: the command fails with the system's reason, and leaves no file, not even a part
// of one, behind.
TEST(Plot, FullDiskLeavesNoFileAndSaysWhy) {
  const std::string disk = ScratchDir() + "/small-disk";
  std::filesystem::create_directory(disk);
  if (std::system(("mount -t tmpfs -o size=8k tmpfs " + disk + " 2>/dev/null").c_str()) != 0) {
    GTEST_SKIP() << "cannot mount a small tmpfs here (needs root)";
  }
  const struct {
    std::vector<std::string> args;
    std::string file;
  } cases[] = {
      {{"sweep", "s", "0", "0.02", "101"}, disk + "/s.svg"},
      {{"map", "0", "0.03", "21", "-0.04", "0.04", "21"}, disk + "/m.png"},
      {{"map", "0", "0.03", "21", "-0.04", "0.04", "21"}, disk + "/m.svg"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--plot", c.file});
    const Outcome o = RunProgram(args);
    EXPECT_EQ(o.status, 1) << c.file;
    EXPECT_NE(o.err.find("tovirel-cli: cannot write " + c.file + ": No space left on device\n"),
              std::string::npos)
        << o.err;
    EXPECT_TRUE(std::filesystem::is_empty(disk)) << c.file;
  }
  std::system(("umount " + disk).c_str());
}

}  // namespace
}  // namespace cli_test
