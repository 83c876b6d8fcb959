// The application's icon, drawn at run time: two ring magnets in section, south poles facing.
#pragma once

#include <QImage>

// 32 x 32 pixels, opaque.
QImage DrawAppIcon();
