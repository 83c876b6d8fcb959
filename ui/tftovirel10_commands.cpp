// The window's command handlers. They never catch the errors of reading a field or of a
// floating-point fault: Dispatch shows those, and what a command wrote before stays.
#include <string>

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "core/calculation.h"
#include "numeric/number_text.h"
#include "ui/contact_info.h"
#include "ui/decimal_separator.h"
#include "ui/magnet_system_record.h"
#include "ui/tftovirel10.h"
#include "ui/window_texts.h"

namespace {

long double ReadField(const QLineEdit* field) {
  return numeric::ParseFieldNumber(field->text().toStdString(), DecimalSeparatorText());
}

QString Text(const std::string& utf8) {
  return QString::fromStdString(utf8);
}

}  // namespace

void TfTovirel10::bCalcClick() {
  using core::calculation::DistanceMode;
  model::MagnetSystem& m = ProgramMagnetSystem();

  // Each member is stored as soon as its field is read: a field that is not a number ends the
  // command with the members before it new and those after it old.
  m.D11 = ReadField(eD11);
  m.D12 = ReadField(eD12);
  m.h1 = ReadField(eh1);
  m.Br1 = ReadField(eBr1);
  if (rbOrient11->isChecked()) {
    rbOrient11Click();
  }  // north pole down keeps the -1 that rbOrient12Click stored
  m.D21 = ReadField(eD21);
  m.D22 = ReadField(eD22);
  m.h2 = ReadField(eh2);
  m.Br2 = ReadField(eBr2);
  const DistanceMode mode = rbs->isChecked() ? DistanceMode::kGap : DistanceMode::kCentreDistance;
  core::calculation::StoreDistance(m, mode, ReadField(es));
  m.x0 = ReadField(ex0);
  m.z0 = ReadField(ez0);

  if (const auto failure = core::calculation::FirstFailedCheck(m, mode, DecimalSeparatorText())) {
    eReady->setText(Text(*failure));
    ClearResults();
    return;
  }

  eReady->setText(Text(kWaitMessage));
  edZ->setText(Text(numeric::ResultNumberFormat(core::calculation::OtherDistance(m, mode),
                                                DecimalSeparatorText())));
  ldZ->setText(Text(OtherDistanceCaption(mode)));
  const long double force = core::calculation::ComputeResults(
      m,
      [this](core::calculation::Result result, long double, const std::string& text) {
        ResultField(result)->setText(Text(text));
      },
      DecimalSeparatorText());
  eReady->setText(Text(core::calculation::Verdict(force, m.dZ)));
}

void TfTovirel10::bClearClick() {
  ClearResults();
  eReady->setText(Text(kReadyMessage));
}

void TfTovirel10::lContact3Click() {
  eReady->setText(QString::fromUtf8(kContactInfo.email));
}

void TfTovirel10::lContact4Click() {
  eReady->setText(QString::fromUtf8(kContactInfo.website));
}

void TfTovirel10::rbOrient11Click() {
  ProgramMagnetSystem().Orient1 = 1;
  Image1->show();
  Image2->hide();
}

void TfTovirel10::rbOrient12Click() {
  ProgramMagnetSystem().Orient1 = -1;
  Image1->hide();
  Image2->show();
}

void TfTovirel10::rbsClick() {
  ldZ->setText(Text(OtherDistanceCaption(core::calculation::DistanceMode::kGap)));
}

void TfTovirel10::rbdZClick() {
  ldZ->setText(Text(OtherDistanceCaption(core::calculation::DistanceMode::kCentreDistance)));
}

void TfTovirel10::ClearResults() {
  for (QLineEdit* field : {edZ, eB12x, eB12z, eB12, eFi12, eF}) {
    field->clear();
  }
}

QLineEdit* TfTovirel10::ResultField(core::calculation::Result result) const {
  switch (result) {
    case core::calculation::Result::kB12x:
      return eB12x;
    case core::calculation::Result::kB12z:
      return eB12z;
    case core::calculation::Result::kB12:
      return eB12;
    case core::calculation::Result::kFi12:
      return eFi12;
    case core::calculation::Result::kF12:
      break;
  }
  return eF;
}
