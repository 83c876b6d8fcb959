// How a picture asked for at a size of its own is drawn: the whole drawing scaled by one factor,
// fonts and lines with it, laid out on a canvas of the asked size divided by that factor, so that
// the layout (ticks, legend rows, panel heights) adapts to the proportions instead of stretching.
#pragma once

#include <algorithm>

#include <QSizeF>

namespace charts {

struct PictureScale {
  double factor = 1;  // pixels per layout unit
  QSizeF canvas;      // in layout units
};

// The factor follows the smaller side's ratio to the natural size, but never goes below 0.8, so
// that a picture 480 px wide keeps its 13 px labels above 10 px.
inline PictureScale ScaleFor(int width, int height, QSizeF natural) {
  const double factor = std::max(0.8, std::min(width / natural.width(), height / natural.height()));
  return {factor, QSizeF(width / factor, height / factor)};
}

}  // namespace charts
