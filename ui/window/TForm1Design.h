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

  QLabel* Label1 = nullptr;               // "Execute this file at Start", Edit1's caption
  QLineEdit* Edit1 = nullptr;             // the start file's path
  QPushButton* Button1 = nullptr;         // "...": picks the start file
  QLabel* Label13 = nullptr;              // "Execute this file at Finish", Edit3's caption
  QLineEdit* Edit3 = nullptr;             // the finish file's path
  QPushButton* Button5 = nullptr;         // "...": picks the finish file
  QGroupBox* GroupBox1 = nullptr;         // "First time range": the first run's windows
  QLabel* Label2 = nullptr;               // "Start From", MaskEdit1's caption
  QLabel* Label4 = nullptr;               // "To", MaskEdit2's caption
  QLabel* Label3 = nullptr;               // "Finish From", MaskEdit3's caption
  QLabel* Label5 = nullptr;               // "To", MaskEdit4's caption
  QGroupBox* GroupBox2 = nullptr;         // "Second time range": the second run's windows
  QCheckBox* CheckBox2 = nullptr;         // the second run on or off, on GroupBox2's caption
  QLabel* Label6 = nullptr;               // "Start From", MaskEdit5's caption
  QLabel* Label7 = nullptr;               // "To", MaskEdit6's caption
  QLabel* Label9 = nullptr;               // "Finish From", MaskEdit7's caption
  QLabel* Label8 = nullptr;               // "To", MaskEdit8's caption
  QGroupBox* GroupBox3 = nullptr;         // "Total estimate time": the band of the two runs' total
  QLabel* Label10 = nullptr;              // "Not less", MaskEdit9's caption
  QLabel* Label11 = nullptr;              // "Not more", MaskEdit10's caption
  WordWrapCheckBox* CheckBox1 = nullptr;  // a random extra to every correction of the total
  QPushButton* Button2 = nullptr;         // "Save": the fields into the settings and their file
  QPushButton* Button3 = nullptr;         // "Run": draws a schedule and starts walking it
  QGroupBox* GroupBox5 = nullptr;         // "Timers"
  QLabel* Label14 = nullptr;              // "Next action: ", Label15's caption
  QLabel* Label15 = nullptr;              // the next event and its moment
  QLabel* Label16 = nullptr;              // "Left time:", Label17's caption
  QLabel* Label17 = nullptr;              // the time left to the next event, "h:min:sec"
  QGroupBox* GroupBox4 = nullptr;         // "Log"
  QLabel* Label12 = nullptr;              // "Log file", Edit2's caption
  QLineEdit* Edit2 = nullptr;             // the log file's path, chosen with Button4
  QPushButton* Button4 = nullptr;         // "...": chooses the log file and saves the log to it
  QLabel* Label18 = nullptr;              // "Log Level:", ComboBox1's caption
  QComboBox* ComboBox1 = nullptr;         // the log level, "Disable" to "Detail"
  LogBox* Memo1 = nullptr;                // the activity log as written
  // MaskEdit1 to MaskEdit10: the lower and upper end of the window of the first start, first
  // finish, second start and second finish, then Not less and Not more.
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
