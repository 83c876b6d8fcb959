// map: its CSV read back, each point equal to a single run, its picture, and the zones the
// picture hatches measured against the exact field.
#include <cmath>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QImage>

#include "core/accuracy.h"
#include "exact/exact.h"
#include "model/model.h"
#include "numeric/fp_environment.h"
#include "tests/cli/cli_harness.h"

namespace cli_test {
namespace {

const std::vector<std::string> kMagnets = {"--orient1", "down", "--D11", "0", "--s", "0.004"};

TEST(Map, OneRowPerPointXFastestEachASingleRun) {
  const Outcome o =
      RunInProcess(With({"map", "0", "0.01", "3", "-0.01", "0.02", "4", "--exact"}, kMagnets));
  ASSERT_EQ(o.status, 0) << o.err;
  const Table t = ParseCsv(o.out);
  EXPECT_EQ(t.header,
            (std::vector<std::string>{
                "x [m]", "z [m]", "B12x [T]", "B12z [T]", "B12 [T]", "Fi12 [deg]", "exact B12x [T]",
                "exact B12z [T]", "exact B12 [T]", "exact Fi12 [deg]", "B12x relative difference",
                "B12z relative difference", "B12 relative difference", "B12x difference [T]",
                "B12z difference [T]", "B12 difference [T]", "Fi12 difference [deg]", "error"}));
  ASSERT_EQ(t.rows.size(), 12u);
  for (std::size_t i = 0; i < t.rows.size(); ++i) {
    const auto& row = t.rows[i];
    SCOPED_TRACE(i);
    EXPECT_NEAR(Full(row.at("x [m]")), (std::vector<long double>{0, 0.005L, 0.01L})[i % 3], 1e-20L);
    EXPECT_NEAR(Full(row.at("z [m]")), (std::vector<long double>{-0.01L, 0, 0.01L, 0.02L})[i / 3],
                1e-20L);
    EXPECT_EQ(row.at("error"), "");
    const Outcome point = RunInProcess(With(
        {"point", "--format", "csv", "--exact", "--x", row.at("x [m]"), "--z", row.at("z [m]")},
        kMagnets));
    const Table single = ParseCsv(point.out);
    for (const char* column :
         {"B12x [T]", "B12z [T]", "B12 [T]", "Fi12 [deg]", "exact B12z [T]", "exact Fi12 [deg]",
          "B12 relative difference", "Fi12 difference [deg]"}) {
      EXPECT_EQ(row.at(column), single.rows.at(0).at(column)) << column;
    }
  }
}

TEST(Map, WritesTheChosenUnits) {
  const Outcome o = RunInProcess({"map", "0", "0.01", "2", "0", "0.01", "2", "--units", "mm"});
  ASSERT_EQ(o.status, 0) << o.err;
  const Table t = ParseCsv(o.out);
  EXPECT_EQ(t.header, (std::vector<std::string>{"x [mm]", "z [mm]", "B12x [mT]", "B12z [mT]",
                                                "B12 [mT]", "Fi12 [deg]", "error"}));
  const Outcome point =
      RunInProcess({"point", "--x", "0.01", "--z", "0.01", "--units", "mm", "--format", "csv"});
  EXPECT_EQ(t.rows.back().at("B12 [mT]"), ParseCsv(point.out).rows.at(0).at("B12 [mT]"));
}

// A look at the picture: the magnets in their pole colours where they are, viridis around them,
// and the title, the colour bar's unit and the legend in the SVG's text.
TEST(Map, PictureShowsTheMagnetsAndTheField) {
  const std::string png = ScratchDir() + "/map.png", svg = ScratchDir() + "/map.svg";
  for (const std::string& file : {png, svg}) {
    const Outcome o = RunProgram(
        With({"map", "0", "0.03", "61", "-0.03", "0.03", "121", "--units", "mm", "--plot", file},
             kMagnets));
    ASSERT_EQ(o.status, 0) << o.err;
  }
  const QImage image(QString::fromStdString(png), "PNG");
  ASSERT_FALSE(image.isNull());
  std::set<QRgb> colours;
  int north = 0, south = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QRgb c = image.pixel(x, y);
      colours.insert(c);
      north += c == qRgb(0xd6, 0x27, 0x28);
      south += c == qRgb(0x1f, 0x5f, 0xb4);
    }
  }
  EXPECT_GT(colours.size(), 200u);  // a colour map, not a few flat fills
  // Both magnets are 30 mm wide, magnet 1 10 mm (cylinder) and magnet 2 20 mm high, each half
  // north and half south.
  EXPECT_GT(north, 3000);
  EXPECT_GT(south, 3000);

  std::ifstream in(svg);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  for (const char* words : {"|B12| by the fixed rules, s = 4 mm", "north pole down", "|B12|, mT",
                            "x, mm", "z, mm", "fixed rules off by more than 1 %"}) {
    EXPECT_NE(text.find(words), std::string::npos) << words;
  }
}

// Short rings (3 mm high, 10 mm apart in radius) lie largely in the unreliable zones: the hatching
// stays off them, so that their pole colours and N/S labels read clearly; and the exact map says
// that it is exact.
TEST(Map, HatchingLeavesShortMagnetsReadable) {
  const std::string png = ScratchDir() + "/short.png", svg = ScratchDir() + "/short.svg";
  for (const std::string& file : {png, svg}) {
    const Outcome o = RunProgram({"map", "0", "0.03", "61", "-0.02", "0.025", "91", "--h1", "3mm",
                                  "--h2", "3mm", "--s", "3mm", "--exact", "--plot", file});
    ASSERT_EQ(o.status, 0) << o.err;
  }
  const QImage image(QString::fromStdString(png), "PNG");
  ASSERT_FALSE(image.isNull());
  // The magnets' sections: the box around their pole colours above the legend, filled with
  // nothing else but their labels.
  QRect box;
  for (int y = 0; y < image.height() * 4 / 5; ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QRgb c = image.pixel(x, y);
      if (c == qRgb(0xd6, 0x27, 0x28) || c == qRgb(0x1f, 0x5f, 0xb4)) {
        box |= QRect(x, y, 1, 1);
      }
    }
  }
  ASSERT_GT(box.width() * box.height(), 1000);
  int poles = 0, inMagnets = 0;  // in the rows that cross a magnet, between the gap's rows
  for (int y = box.top(); y <= box.bottom(); ++y) {
    int row = 0;
    for (int x = box.left(); x <= box.right(); ++x) {
      const QRgb c = image.pixel(x, y);
      row += c == qRgb(0xd6, 0x27, 0x28) || c == qRgb(0x1f, 0x5f, 0xb4);
    }
    poles += row;
    inMagnets += row > 0 ? box.width() : 0;
  }
  EXPECT_GT(poles, inMagnets * 4 / 5);
  std::ifstream in(svg);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  for (const char* words : {"exact |B12| of the ideal magnets", ">N1<", ">S2<"}) {
    EXPECT_NE(text.find(words), std::string::npos) << words;
  }
}

// The zones drawn as unreliable hold every point where the fixed rules' field is more than 1 %
// off the exact one: just outside them, on every side of every sheet, it is closer than that.
struct ZoneCase {
  const char* name;
  model::MagnetSystem m;
};

class UnreliableZones : public testing::TestWithParam<ZoneCase> {};

// The size of the difference between the fixed rules' induction and the exact one, relative to
// the exact magnitude.
long double FieldError(const model::MagnetSystem& m, long double x, long double z) {
  const long double bx = model::B12x(m, x, z), bz = model::B12z(m, x, z);
  const long double ex = exact::ExactB12x(m, x, z), ez = exact::ExactB12z(m, x, z);
  return std::hypot(bx - ex, bz - ez) / std::hypot(ex, ez);
}

TEST_P(UnreliableZones, HoldEveryPointOffByMoreThanOnePercent) {
  numeric::InitFloatingPointEnvironment();
  model::MagnetSystem m = GetParam().m;
  m.dZ = m.s + m.h1 / 2 + m.h2 / 2;
  const std::vector<core::Zone> zones = core::UnreliableZones(m);
  ASSERT_FALSE(zones.empty());
  for (const core::Zone& zone : zones) {
    const long double radius = (zone.xFrom + zone.xTo) / 2;
    const long double margin = (zone.xTo - zone.xFrom) / 50;
    long double worstInside = 0;
    for (int k = 0; k <= 20; ++k) {
      const long double z = zone.zFrom + (zone.zTo - zone.zFrom) * k / 20;
      for (const long double x : {zone.xFrom - margin, zone.xTo + margin}) {
        EXPECT_LT(FieldError(m, x, z), 0.01L) << "x " << x << ", z " << z;
      }
      worstInside = std::max(worstInside, FieldError(m, radius + margin, z));
      const long double x = zone.xFrom + (zone.xTo - zone.xFrom) * k / 20;
      if (x >= 0) {
        for (const long double zOut : {zone.zFrom - margin, zone.zTo + margin}) {
          EXPECT_LT(FieldError(m, x, zOut), 0.01L) << "x " << x << ", z " << zOut;
        }
      }
    }
    EXPECT_GT(worstInside, 0.01L) << "radius " << radius;  // the zone is not needlessly wide
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, UnreliableZones,
                         testing::Values(ZoneCase{"RingsApart",
                                                  {.D11 = 0.01L,
                                                   .D12 = 0.03L,
                                                   .h1 = 0.02L,
                                                   .Br1 = 0.9L,
                                                   .Orient1 = 1,
                                                   .D21 = 0.01L,
                                                   .D22 = 0.03L,
                                                   .h2 = 0.02L,
                                                   .Br2 = 0.9L,
                                                   .s = 0.01L}},
                                         ZoneCase{"FlatDiscAndSmallRing",
                                                  {.D11 = 0,
                                                   .D12 = 0.04L,
                                                   .h1 = 0.003L,
                                                   .Br1 = 1.2L,
                                                   .Orient1 = -1,
                                                   .D21 = 0.004L,
                                                   .D22 = 0.012L,
                                                   .h2 = 0.01L,
                                                   .Br2 = 1.3L,
                                                   .s = 0.006L}}),
                         [](const testing::TestParamInfo<ZoneCase>& info) {
                           return info.param.name;
                         });

}  // namespace
}  // namespace cli_test
