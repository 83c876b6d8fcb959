#include "cli/output/demagnetisation_columns.h"

#include "cli/output/full_number.h"

namespace cli {

void AppendDemagnetisationHeader(std::vector<std::string>& header) {
  for (const char* magnet : {"magnet1", "magnet2"}) {
    header.push_back(std::string(magnet) + " worst H [A/m]");
    header.push_back(std::string(magnet) + " margin [A/m]");
    header.push_back(std::string(magnet) + " share past Hcj");
  }
}

void AppendDemagnetisationValues(CsvRowBuffer& row, const PointResult& r) {
  for (int magnet = 1; magnet <= 2; ++magnet) {
    const studies::MagnetDemagnetisation* d = nullptr;
    if (r.demagnetisation) {
      d = magnet == 1 ? &r.demagnetisation->magnet1 : &r.demagnetisation->magnet2;
    }
    const bool checked = d != nullptr && d->check;
    const bool withHcj = checked && d->Hcj;
    row.AddPlain(checked ? FullNumber(d->check->worstH) : "");
    row.AddPlain(withHcj ? FullNumber(d->check->margin) : "");
    row.AddPlain(withHcj ? FullNumber(d->check->sharePastHcj) : "");
  }
}

}  // namespace cli
