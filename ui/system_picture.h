// The explanatory picture of the magnet system in axial section, drawn at run time.
#pragma once

#include <QImage>

enum class Magnet1Orientation { kNorthPoleUp, kNorthPoleDown };

// 225 x 150 pixels. The two orientations differ in the poles of magnet 1 and in the direction
// of the field arrow at the field point.
QImage DrawSystemPicture(Magnet1Orientation orientation);
