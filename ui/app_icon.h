// The application's icon, drawn at run time: two ring magnets in section, south poles facing.
#pragma once

#include <QIcon>
#include <QImage>

// 32 x 32 device-independent pixels, opaque; at a device pixel ratio above 1 the image has that
// many more pixels and carries the ratio.
QImage DrawAppIcon(qreal devicePixelRatio = 1);

// The icon with its drawings for screens of 1 to 4 times the usual density, so that the window
// system never enlarges (and blurs) the 32-pixel one.
QIcon AppIcon();
