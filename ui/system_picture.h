// The explanatory picture of the magnet system in axial section, drawn at run time.
#pragma once

#include <QImage>

enum class Magnet1Orientation { kNorthPoleUp, kNorthPoleDown };

// 225 x 150 device-independent pixels. The two orientations differ in the poles of magnet 1 and
// in the direction of the field arrow at the field point. At a device pixel ratio above 1 the
// image has that many more pixels and carries the ratio: lines, letters and arrowheads are drawn
// at the screen's own resolution, without anti-aliasing, so nothing is blurred by scaling up.
QImage DrawSystemPicture(Magnet1Orientation orientation, qreal devicePixelRatio = 1);
