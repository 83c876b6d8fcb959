// sweep --plot writes a real SVG or PNG chart, without a display.
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <gtest/gtest.h>
#include <QImage>

#include "cli_harness.h"

namespace cli_test {
namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(Plot, ForceSweepMakesAnSvgWithAxesAndLegend) {
  const std::string file = ScratchDir() + "/force.svg";
  const Outcome o = RunProgram({"sweep", "s", "0", "0.02", "21", "--exact", "--plot", file});
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(ParseCsv(o.out).rows.size(), 21u);
  const std::string svg = ReadFile(file);
  EXPECT_TRUE(svg.starts_with("<?xml")) << svg.substr(0, 80);
  EXPECT_NE(svg.find("<svg"), std::string::npos);
  EXPECT_NE(svg.find("</svg>"), std::string::npos);
  for (const char* text : {"s, m", "F12, N", "F12 exact", "0.01"}) {
    EXPECT_NE(svg.find(text), std::string::npos) << text;
  }
}

TEST(Plot, AxesInTheChosenUnits) {
  const std::string file = ScratchDir() + "/field-mm.svg";
  const Outcome o =
      RunInProcess({"sweep", "x", "0", "20mm", "11", "--units", "mm", "--plot", file});
  ASSERT_EQ(o.status, 0) << o.err;
  const std::string svg = ReadFile(file);
  for (const char* text : {"x, mm", "B, mT", ">20<", ">600<"}) {
    EXPECT_NE(svg.find(text), std::string::npos) << text;
  }
}

TEST(Plot, FieldSweepMakesAPngThatQtReads) {
  const std::string file = ScratchDir() + "/field.PNG";
  const Outcome o =
      RunProgram({"sweep", "z", "-0.05", "0.05", "41", "--x", "0.005", "--plot", file});
  ASSERT_EQ(o.status, 0) << o.err;
  const std::string png = ReadFile(file);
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

TEST(Plot, UnwritableFileIsReportedAfterTheCsv) {
  const Outcome o =
      RunInProcess({"sweep", "x", "0", "0.01", "3", "--plot", "/nonexistent/dir/field.svg"});
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(ParseCsv(o.out).rows.size(), 3u);
  EXPECT_NE(o.err.find("\ntovirel-cli: cannot write /nonexistent/dir/field.svg"), std::string::npos)
      << o.err;
}

}  // namespace
}  // namespace cli_test
