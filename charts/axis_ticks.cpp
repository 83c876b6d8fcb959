#include "charts/axis_ticks.h"

#include <cmath>

namespace charts {

std::vector<double> Ticks(double lo, double hi, int intervals) {
  const double raw = (hi - lo) / intervals;
  const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
  const double norm = raw / magnitude;
  const double step = (norm < 1.5 ? 1 : norm < 3 ? 2 : norm < 7 ? 5 : 10) * magnitude;
  std::vector<double> ticks;
  if (!std::isfinite(step) || step <= 0) {
    return ticks;
  }
  for (double t = std::ceil(lo / step) * step; t <= hi + step * 1e-9 && ticks.size() < 20;
       t += step) {
    ticks.push_back(std::fabs(t) < step * 1e-9 ? 0 : t);  // no "1e-19" for zero
  }
  // Two ticks at least, so that even a narrow axis shows its scale.
  if (ticks.size() < 2 && intervals < 20) {
    return Ticks(lo, hi, intervals + 1);
  }
  return ticks;
}

std::vector<double> LogTicks(double lo, double hi) {
  std::vector<double> ticks;
  if (!(lo > 0 && hi > lo && std::isfinite(hi))) {
    return ticks;
  }
  const int first = static_cast<int>(std::floor(std::log10(lo)));
  const int last = static_cast<int>(std::ceil(std::log10(hi)));
  const bool fewDecades = last - first <= 3;
  for (int decade = first; decade <= last; ++decade) {
    for (const double mantissa : {1.0, 2.0, 5.0}) {
      if (mantissa != 1.0 && !fewDecades) {
        continue;
      }
      // Through the decimal text, so that 0.2 is the double nearest 0.2 and reads as "0.2".
      const double t =
          std::stod(std::to_string(static_cast<int>(mantissa)) + "e" + std::to_string(decade));
      if (t >= lo * (1 - 1e-9) && t <= hi * (1 + 1e-9)) {
        ticks.push_back(t);
      }
    }
  }
  return ticks;
}

QString TickLabel(double value) {
  return QString::number(value, 'g', 8);
}

}  // namespace charts
