// Where an axis gets its ticks, and how their values are written.
#pragma once

#include <vector>

#include <QString>

namespace charts {

// Ticks at 1, 2 or 5 times a power of ten from lo to hi, about `intervals` to twice as many
// steps apart, and at least two where the range is not empty.
std::vector<double> Ticks(double lo, double hi, int intervals = 6);

// Ticks for a logarithmic axis from lo to hi (both positive): 1, 2 and 5 times each power of ten
// where they are few, the powers alone where not.
std::vector<double> LogTicks(double lo, double hi);

QString TickLabel(double value);

}  // namespace charts
