/*
 * Builds the result columns of a CSV, names and values apart. Each header function and its value
 * function walk kResultInfo in the same order under the same conditions, and a value that is
 * missing still adds an empty field; otherwise every later value in the row would stand under the
 * wrong name. A caller must therefore pass the same units, `columns` and `exact` to both. The
 * exact columns come in three blocks, each a pass of its own: values, relative differences,
 * absolute differences.
 */
#include "cli/output/result_columns.h"

#include <cmath>

#include "cli/output/full_number.h"

namespace cli {
namespace {

bool Included(const ResultInfo& info, Columns columns) {
  return columns == Columns::kAll || info.which != Result::kF12;
}

std::string ExactColumn(const ResultInfo& info, const OutputUnits& units) {
  return units.Column(std::string("exact ") + info.name, info.quantity);
}

}  // namespace

// The number is formatted in a stack buffer, so a long table does not build a string for each
// field.
void AddFull(CsvRowBuffer& row, const OutputUnits& units, Quantity q, long double si) {
  char text[kFullNumberSize];
  row.AddPlain(std::string_view(text, units.WriteFull(text, q, si)));
}

void AppendFixedHeader(std::vector<std::string>& header, const OutputUnits& units,
                       Columns columns) {
  for (const ResultInfo& info : kResultInfo) {
    if (Included(info, columns)) {
      header.push_back(units.Column(info.name, info.quantity));
    }
  }
}

void AppendFixedValues(CsvRowBuffer& row, const PointResult& r, const OutputUnits& units,
                       Columns columns) {
  for (const ResultInfo& info : kResultInfo) {
    if (Included(info, columns)) {
      // Empty where the result is lost (the error column says why), and for the angle of a
      // field of 0, which has no direction.
      const long double value = r.Value(info.which);
      if (r.failure || std::isnan(value)) {
        row.Add("");
      } else {
        AddFull(row, units, info.quantity, value);
      }
    }
  }
}

void AppendExactHeader(std::vector<std::string>& header, const OutputUnits& units,
                       Columns columns) {
  for (const ResultInfo& info : kResultInfo) {
    if (info.hasExact && Included(info, columns)) {
      header.push_back(ExactColumn(info, units));
    }
  }
  // A ratio has no unit, so the name carries none. The angle is left out because a ratio of angles
  // would depend on the direction chosen as zero.
  for (const ResultInfo& info : kResultInfo) {
    if (info.hasExact && info.quantity != Quantity::kAngle && Included(info, columns)) {
      header.push_back(std::string(info.name) + " relative difference");
    }
  }
  for (const ResultInfo& info : kResultInfo) {
    if (info.hasExact && Included(info, columns)) {
      header.push_back(units.Column(std::string(info.name) + " difference", info.quantity));
    }
  }
}

void AppendExactValues(CsvRowBuffer& row, const PointResult& r, const OutputUnits& units,
                       Columns columns) {
  for (const ResultInfo& info : kResultInfo) {
    if (info.hasExact && Included(info, columns)) {
      const std::optional<long double> exact = r.Exact(info.which);
      // A field of 0 has no direction, so its angle stays empty. r.Lost is not asked here: a row
      // whose fixed result is lost still shows the exact value, while both its differences are
      // empty.
      if (exact && !(info.which == Result::kFi12 && r.exact->B12 == 0)) {
        AddFull(row, units, info.quantity, *exact);
      } else {
        row.Add("");
      }
    }
  }
  // The relative difference is left empty where the exact value is 0: the absolute one says it.
  for (const ResultInfo& info : kResultInfo) {
    if (info.hasExact && info.quantity != Quantity::kAngle && Included(info, columns)) {
      const std::optional<long double> exact = r.Exact(info.which);
      // `exact` is tested before it is read, and a lost fixed result leaves nothing to compare.
      if (exact && *exact != 0 && !r.Lost(info.which)) {
        char text[kFullNumberSize];
        // Goes past `units`, since a relative difference is the same number in any of them.
        row.AddPlain(std::string_view(
            text, WriteFullNumber(text, RelativeDifference(r.Value(info.which), *exact))));
      } else {
        row.Add("");
      }
    }
  }
  for (const ResultInfo& info : kResultInfo) {
    if (info.hasExact && Included(info, columns)) {
      const std::optional<long double> exact = r.Exact(info.which);
      if (!exact || r.Lost(info.which)) {
        row.Add("");
        continue;
      }
      const long double fixed = r.Value(info.which);
      // Angles wrap round: plain subtraction would put 179 and -179 degrees 358 apart, where they
      // are 2 apart.
      const long double difference = info.quantity == Quantity::kAngle
                                         ? FixedRulesDifference(info.which, fixed, *exact).value
                                         : fixed - *exact;
      if (std::isnan(difference)) {
        row.Add("");  // a direction beside none: no difference
        continue;
      }
      // A difference converts as a value does because these units differ from SI by a factor
      // alone, with no offset: 0.001 T is 1 mT.
      AddFull(row, units, info.quantity, difference);
    }
  }
}

void AppendExactFieldHeader(std::vector<std::string>& header, const OutputUnits& units) {
  for (const ResultInfo& info : kResultInfo) {
    if (info.hasExact && Included(info, Columns::kField)) {
      header.push_back(ExactColumn(info, units));
    }
  }
}

void AppendExactFieldValues(CsvRowBuffer& row, const studies::ExactField& field,
                            const OutputUnits& units) {
  // Packed into ExactValues so that Of can pick a value by its Result, as the loop needs. The
  // members are filled by position, so the order here must follow the struct's.
  const studies::ExactValues values{field.B12x, field.B12z, field.B12, field.Fi12, 0, {}};
  for (const ResultInfo& info : kResultInfo) {
    if (info.hasExact && Included(info, Columns::kField)) {
      // Both components must be 0: with B12x alone at 0 the field still points along z.
      if (info.which == Result::kFi12 && field.B12x == 0 && field.B12z == 0) {
        row.Add("");
      } else {
        AddFull(row, units, info.quantity, *values.Of(info.which));
      }
    }
  }
}

void AppendResultHeader(std::vector<std::string>& header, bool exact, const OutputUnits& units) {
  AppendFixedHeader(header, units);
  if (exact) {
    AppendExactHeader(header, units);
  }
}

// `exact` must be what AppendResultHeader was given, or the row and the header differ in length.
void AppendResultValues(CsvRowBuffer& row, const PointResult& r, bool exact,
                        const OutputUnits& units) {
  AppendFixedValues(row, r, units);
  if (exact) {
    AppendExactValues(row, r, units);
  }
}

}  // namespace cli
