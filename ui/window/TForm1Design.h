#pragma once
// The main window as designed: its controls, their places, fonts, captions and tab order, in the
// shape of Qt's generated Ui:: classes. It makes the controls and connects nothing; TForm1 gives
// them their behaviour.

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSize>
#include <array>

#include "LogBox.h"
#include "TimeField.h"
#include "WordWrapCheckBox.h"

namespace norvane {

class TForm1Design {
 public:
  // The window's client area as designed; only maximising changes it.
  static constexpr QSize ClientSize{824, 457};
  // A title bar with the system menu, minimise, maximise and close; given when the window is made.
  static constexpr Qt::WindowFlags WindowFlags{
      Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
      Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint};

  // Makes every control on `form` and gives the window its caption, font, face and border.
  void SetupUi(QWidget& form, const QString& caption);
  // The window's face: the theme's button colour.
  static void ShowFace(QWidget& form);
  // The captions' fixed colours: black, and grey for the second range's and the total's groups
  // while CheckBox2 is off. In a high-contrast theme they take the theme's text colours instead.
  void ShowCaptionColours() const;

  QLabel* Label1 = nullptr;
  QLineEdit* Edit1 = nullptr;
  QPushButton* Button1 = nullptr;
  QLabel* Label13 = nullptr;
  QLineEdit* Edit3 = nullptr;
  QPushButton* Button5 = nullptr;
  QGroupBox* GroupBox1 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Label4 = nullptr;
  QLabel* Label3 = nullptr;
  QLabel* Label5 = nullptr;
  QGroupBox* GroupBox2 = nullptr;
  QCheckBox* CheckBox2 = nullptr;
  QLabel* Label6 = nullptr;
  QLabel* Label7 = nullptr;
  QLabel* Label9 = nullptr;
  QLabel* Label8 = nullptr;
  QGroupBox* GroupBox3 = nullptr;
  QLabel* Label10 = nullptr;
  QLabel* Label11 = nullptr;
  WordWrapCheckBox* CheckBox1 = nullptr;
  QPushButton* Button2 = nullptr;
  QPushButton* Button3 = nullptr;
  QGroupBox* GroupBox5 = nullptr;
  QLabel* Label14 = nullptr;
  QLabel* Label15 = nullptr;
  QLabel* Label16 = nullptr;
  QLabel* Label17 = nullptr;
  QGroupBox* GroupBox4 = nullptr;
  QLabel* Label12 = nullptr;
  QLineEdit* Edit2 = nullptr;
  QPushButton* Button4 = nullptr;
  QLabel* Label18 = nullptr;
  QComboBox* ComboBox1 = nullptr;
  LogBox* Memo1 = nullptr;
  // MaskEdit1 to MaskEdit10.
  std::array<TimeField*, 10> MaskEdits{};

 private:
  void CreateFileControls(QWidget& form);
  void CreateRangeGroups(QWidget& form);
  void CreateTotalGroup(QWidget& form);
  void CreateTimeFields();
  void CreateTimersAndLog(QWidget& form);
  void SetTabOrder() const;
  void NameForScreenReaders() const;
};

}  // namespace norvane
