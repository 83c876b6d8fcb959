// The main window: every input field, result field, picture, note and command of the program
// in one fixed 700 x 610 layout. Controls and handlers carry the names the rest of the program
// uses for them.
#pragma once

#include <QWidget>

#include "core/calculation.h"

class ClickableLabel;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TfTovirel10 : public QWidget {
  Q_OBJECT

 public:
  explicit TfTovirel10(QWidget* parent = nullptr);

  // Window (direct children).
  QLabel* Image1;  // magnet 1 north pole up
  QLabel* Image2;  // magnet 1 north pole down; hidden at start
  QGroupBox* gbProgram;
  QGroupBox* gbInform;
  QGroupBox* gbContact;
  QGroupBox* GroupBox1;
  QGroupBox* GroupBox2;
  QGroupBox* gbMagnet2;
  QGroupBox* gbSpace;
  QGroupBox* gbCalc;
  QGroupBox* gbMagnet1;
  QLineEdit* eReady;  // status line
  QPushButton* bCalc;
  QPushButton* bClear;
  QPushButton* BitBtn1;  // Exit

  // gbMagnet2
  QLabel* Label10;
  QLineEdit* eD21;
  QLabel* lD21;
  QLineEdit* eD22;
  QLabel* lD22;
  QLineEdit* eh2;
  QLabel* lh2;
  QLineEdit* eBr2;
  QLabel* lBr2;
  QLabel* Label1;

  // gbMagnet1
  QLabel* Label11;
  QLineEdit* eD11;
  QLabel* lD11;
  QLineEdit* eD12;
  QLabel* lD12;
  QLineEdit* eh1;
  QLabel* lh1;
  QLineEdit* eBr1;
  QLabel* lBr1;
  QRadioButton* rbOrient11;
  QRadioButton* rbOrient12;

  // gbSpace
  QLineEdit* es;
  QRadioButton* rbs;
  QRadioButton* rbdZ;
  QLineEdit* ex0;
  QLabel* lx0;
  QLineEdit* ez0;
  QLabel* lz0;

  // gbCalc
  QLineEdit* edZ;
  QLabel* ldZ;
  QLineEdit* eB12x;
  QLabel* lBx;
  QLineEdit* eB12z;
  QLabel* lBz;
  QLineEdit* eB12;
  QLabel* lB;
  QLineEdit* eFi12;
  QLabel* lFi1;
  QLabel* lFi2;
  QLabel* lFi3;
  QLineEdit* eF;
  QLabel* lF;
  QLabel* Label2;

  // GroupBox1
  QLabel* Label3;
  QLabel* Label6;
  QLabel* Label7;
  QLabel* Label12;

  // GroupBox2
  QLabel* Label8;
  QLabel* Label9;
  QLabel* Label4;

  // gbProgram
  QLabel* lProgram1;
  QLabel* lProgram2;
  QLabel* lProgram3;

  // gbInform
  QLabel* lInform1;
  QLabel* lInform2;
  QLabel* lInform3;

  // gbContact
  QLabel* lContact1;
  QLabel* lContact2;
  ClickableLabel* lContact3;  // e-mail
  ClickableLabel* lContact4;  // web site
  QLabel* lContact5;
  QLabel* lContact6;

 public slots:
  void bCalcClick();
  void bClearClick();
  void lContact3Click();
  void lContact4Click();
  void rbOrient11Click();
  void rbOrient12Click();
  void rbsClick();
  void rbdZClick();

 protected:
  void changeEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void CreateControls();
  void BindCommands();
  void SetTabOrder();
  // Writes the initial numbers of the input fields with the current decimal separator.
  void LocaliseInitialNumbers();
  // Empties edZ, eB12x, eB12z, eB12, eFi12 and eF, in this order.
  void ClearResults();
  QLineEdit* ResultField(core::calculation::Result result) const;
  // Every command handler runs through here, so that one place decides what happens when a
  // command ends with an error.
  void Dispatch(void (TfTovirel10::*handler)());

  bool centred_ = false;
};
