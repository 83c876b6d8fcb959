// What every picture shares: ticks that lie on the axis, keep their labels apart and are never
// too few, titles broken after a comma where the picture is narrow, legend rows that wrap.
#include "charts/chart_frame.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>

#include "charts/axis_ticks.h"
#include "charts/offscreen_gui.h"

namespace {

class ChartFrame : public ::testing::Test {
 protected:
  charts::OffscreenGui gui_;
};

TEST_F(ChartFrame, XTicksLieOnTheAxisWithRoomForTheirLabels) {
  const QFontMetricsF metrics(charts::ChartFont(13));
  const struct {
    double lo, hi, pixels;
  } axes[] = {{0, 0.03, 150}, {0, 0.03, 300}, {0, 30, 180},       {-0.03, 0.04, 600},
              {20, 200, 800}, {0, 1e6, 400},  {-1e-6, 1e-6, 250}, {0.5, 0.5000001, 300}};
  for (const auto& a : axes) {
    SCOPED_TRACE(std::to_string(a.lo) + " .. " + std::to_string(a.hi) + " on " +
                 std::to_string(a.pixels) + " px");
    const std::vector<double> ticks = charts::XTicks(a.lo, a.hi, a.pixels, metrics);
    ASSERT_GE(ticks.size(), 2u);
    double labels = 0;
    for (std::size_t i = 0; i < ticks.size(); ++i) {
      const double slack = (a.hi - a.lo) * 1e-9;
      EXPECT_GE(ticks[i], a.lo - slack);
      EXPECT_LE(ticks[i], a.hi + slack);
      if (i > 0) {
        EXPECT_GT(ticks[i], ticks[i - 1]);
      }
      labels += metrics.horizontalAdvance(charts::TickLabel(ticks[i]));
    }
    EXPECT_LE(labels, a.pixels);  // the labels, side by side, fit along the axis
  }
  // A narrow axis whose coarse steps would leave two ticks gets a third where it fits.
  EXPECT_GE(charts::XTicks(0, 0.03, 150, metrics).size(), 3u);
}

TEST_F(ChartFrame, YTicksAboutOnePerFortyPixelsWithinSixIntervals) {
  for (const double pixels : {60.0, 200.0, 2000.0}) {
    const std::vector<double> ticks = charts::YTicks(-244, -140, pixels);
    EXPECT_GE(ticks.size(), 2u) << pixels;
    EXPECT_LE(ticks.size(), 7u) << pixels;
  }
}

TEST_F(ChartFrame, ANarrowTitleIsBrokenAfterACommaIntoMoreLines) {
  const QString title = "Tolerance of F12: 20000 samples, exact physics, uniform, s = 0.001 m";
  const double wide = charts::TitleBottom(title, 0, 2000);
  const double narrow = charts::TitleBottom(title, 0, 300);
  EXPECT_GT(narrow, wide);
  // A second line adds about a line's height however wide the picture.
  EXPECT_GT(charts::TitleBottom(title + "\nmagnet 1: N42", 0, 2000), wide);
}

TEST(LegendRows, EntriesFillARowThenStartTheNext) {
  charts::LegendRows rows(10, 210, 100, 20);
  EXPECT_EQ(rows.Place(80), QPointF(10, 100));
  const QPointF second = rows.Place(80);
  EXPECT_EQ(second.y(), 100);  // 80 + gap + 80 fits in 200
  EXPECT_GT(second.x(), 90);
  EXPECT_EQ(rows.Place(80), QPointF(10, 120));  // no room left: the next row
  EXPECT_EQ(rows.Bottom(), 140);
}

}  // namespace
