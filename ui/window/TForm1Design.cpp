#include "TForm1Design.h"

#include <QApplication>
#include <QLocale>
#include <string_view>
#include <utility>

#include "DesignFonts.h"
#include "EventKind.h"
#include "LocaleFormats.h"
#include "platform/HighContrast.h"
#include "platform/WindowBorder.h"

namespace norvane {
namespace {

template <class Widget>
Widget* Named(Widget* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

// Labels take the font given or their parent's, and size themselves to their text.
QLabel* AddLabel(QWidget* parent, const char* name, QPoint place, const QString& text,
                 bool ownFont = true) {
  auto* label = Named(new QLabel(text, parent), name);
  if (ownFont) label->setFont(CaptionFont());
  label->move(place);
  label->adjustSize();
  return label;
}

QPushButton* AddButton(QWidget* parent, const char* name, QRect geometry, const QString& text) {
  auto* button = Named(new QPushButton(text, parent), name);
  button->setGeometry(geometry);
  return button;
}

QGroupBox* AddGroup(QWidget* parent, const char* name, QRect geometry, const QString& title) {
  auto* group = Named(new QGroupBox(title, parent), name);
  group->setFont(CaptionFont());
  group->setGeometry(geometry);
  return group;
}

// A line edit lays its text out in the application's font before it takes its own. While the
// window's controls are made the application's font is the window's, so that no font is loaded
// only to be dropped (4.7 million instructions of start-up); dialogs and tooltips keep the
// application's own.
class ApplicationFontWhileCreating {
 public:
  explicit ApplicationFontWhileCreating(const QFont& font) : saved_(QApplication::font()) {
    QApplication::setFont(font);
  }
  ~ApplicationFontWhileCreating() { QApplication::setFont(saved_); }
  ApplicationFontWhileCreating(const ApplicationFontWhileCreating&) = delete;
  ApplicationFontWhileCreating& operator=(const ApplicationFontWhileCreating&) = delete;

 private:
  QFont saved_;
};

struct FieldPlace {
  const char* name;
  QRect geometry;
  const char* hour;
  const char* minute;
};

// MaskEdit1 to MaskEdit8: the window of the clock of each kind of event, its lower end and its
// upper one, in the range's group.
struct WindowFieldPlaces {
  EventKind kind;
  FieldPlace from;
  FieldPlace to;
};

constexpr std::array<WindowFieldPlaces, 4> WindowFields{{
    {EventKind::FirstStart,
     {"MaskEdit1", {121, 29, 69, 32}, "00", "30"},
     {"MaskEdit2", {241, 29, 70, 32}, "03", "00"}},
    {EventKind::FirstFinish,
     {"MaskEdit3", {120, 65, 70, 32}, "06", "00"},
     {"MaskEdit4", {241, 65, 70, 32}, "07", "30"}},
    {EventKind::SecondStart,
     {"MaskEdit5", {121, 29, 68, 32}, "15", "00"},
     {"MaskEdit6", {241, 29, 70, 32}, "16", "30"}},
    {EventKind::SecondFinish,
     {"MaskEdit7", {121, 65, 70, 32}, "20", "30"},
     {"MaskEdit8", {240, 65, 71, 32}, "21", "00"}},
}};

// MaskEdit9 and MaskEdit10, the total's band, with what a screen reader says for each.
constexpr std::array<std::pair<FieldPlace, const char*>, 2> BandFields{{
    {{"MaskEdit9", {107, 28, 70, 32}, "10", "00"}, "Not less"},
    {{"MaskEdit10", {107, 66, 71, 32}, "12", "00"}, "Not more"},
}};

// A text colour of the widget's own, which the controls that take their group's font take too. In a
// high-contrast theme the widget has none: it takes the theme's text colours, enabled and
// disabled, as every other text of the window does.
// With `onlyWhileEnabled`, the widget is drawn in the theme's greyed text while it is disabled.
void SetTextColour(QWidget& widget, const QColor& colour, bool highContrast,
                   bool onlyWhileEnabled = false) {
  if (highContrast) {
    widget.setPalette(QPalette());
    return;
  }
  QPalette palette = widget.palette();
  palette.setColor(QPalette::WindowText, colour);
  if (onlyWhileEnabled) {
    palette.setColor(
        QPalette::Disabled, QPalette::WindowText,
        QApplication::palette(&widget).color(QPalette::Disabled, QPalette::WindowText));
  }
  widget.setPalette(palette);
}

}  // namespace

void TForm1Design::ShowFace(QWidget& form) {
  QPalette face = form.palette();
  face.setColor(QPalette::Window, QApplication::palette(&form).color(QPalette::Button));
  form.setPalette(face);
}

void TForm1Design::ShowCaptionColours() const {
  const bool highContrast = HighContrastTheme(QApplication::palette());
  const QColor groups = CheckBox2->isChecked() ? QColor(Qt::black) : QColor(Qt::gray);
  SetTextColour(*GroupBox2, groups, highContrast);
  SetTextColour(*GroupBox3, groups, highContrast);
  // Greyed with its group, as Windows draws a check box that cannot be ticked.
  SetTextColour(*CheckBox1, Qt::black, highContrast, true);
}

void TForm1Design::SetupUi(QWidget& form, const QString& caption) {
  form.setObjectName(QStringLiteral("Form1"));
  form.setWindowTitle(caption);
  form.setFont(DesignFont(11, false));
  ShowFace(form);
  // No largest size, or window managers would offer no maximise; on Windows the border has no
  // sizing edges, and elsewhere the window's placement undoes a drag of the edges.
  form.setMinimumSize(ClientSize);
  form.resize(ClientSize);
  UseSingleBorder(form);

  {
    const ApplicationFontWhileCreating windowFont(form.font());
    CreateFileControls(form);
    CreateRangeGroups(form);
    CreateTotalGroup(form);
    CreateTimeFields();
    CreateTimersAndLog(form);
  }
  ShowCaptionColours();
  SetTabOrder();
  NameForScreenReaders();
  MaskEdits[0]->setFocus();
}

void TForm1Design::CreateFileControls(QWidget& form) {
  Label1 = AddLabel(&form, "Label1", {13, 9}, QStringLiteral("Execute this file at Start"));
  Edit1 = Named(new QLineEdit(&form), "Edit1");
  Edit1->setGeometry(216, 8, 121, 21);
  Button1 = AddButton(&form, "Button1", {336, 8, 17, 21}, QStringLiteral("..."));
  Label13 = AddLabel(&form, "Label13", {8, 33}, QStringLiteral("Execute this file at Finish"));
  Edit3 = Named(new QLineEdit(&form), "Edit3");
  Edit3->setGeometry(216, 32, 121, 21);
  Button5 = AddButton(&form, "Button5", {336, 32, 17, 21}, QStringLiteral("..."));
}

void TForm1Design::CreateRangeGroups(QWidget& form) {
  GroupBox1 = AddGroup(&form, "GroupBox1", {16, 64, 337, 113}, QStringLiteral("First time range"));
  Label2 = AddLabel(GroupBox1, "Label2", {16, 33}, QStringLiteral("Start From"));
  Label4 = AddLabel(GroupBox1, "Label4", {208, 32}, QStringLiteral("To"));
  Label3 = AddLabel(GroupBox1, "Label3", {16, 72}, QStringLiteral("Finish From"));
  Label5 = AddLabel(GroupBox1, "Label5", {208, 72}, QStringLiteral("To"));

  GroupBox2 =
      AddGroup(&form, "GroupBox2", {16, 184, 337, 113}, QStringLiteral("Second time range"));
  Label6 = AddLabel(GroupBox2, "Label6", {16, 33}, QStringLiteral("Start From"));
  Label7 = AddLabel(GroupBox2, "Label7", {208, 32}, QStringLiteral("To"));
  Label9 = AddLabel(GroupBox2, "Label9", {16, 72}, QStringLiteral("Finish From"));
  Label8 = AddLabel(GroupBox2, "Label8", {208, 72}, QStringLiteral("To"));

  // Created after its group so that it sits on the group's caption.
  CheckBox2 = Named(new QCheckBox(&form), "CheckBox2");
  CheckBox2->setFont(CaptionFont());
  CheckBox2->setGeometry(8, 186, 17, 17);
  CheckBox2->setChecked(true);
}

void TForm1Design::CreateTotalGroup(QWidget& form) {
  GroupBox3 =
      AddGroup(&form, "GroupBox3", {32, 304, 321, 105}, QStringLiteral("Total estimate time"));
  Label10 = AddLabel(GroupBox3, "Label10", {24, 32}, QStringLiteral("Not less"), false);
  Label11 = AddLabel(GroupBox3, "Label11", {24, 72}, QStringLiteral("Not more"), false);
  CheckBox1 =
      Named(new WordWrapCheckBox(QStringLiteral("Add random. To avoid extreme values"), GroupBox3),
            "CheckBox1");
  CheckBox1->setGeometry(192, 16, 121, 81);
  CheckBox1->setFont(DesignFont(13, true));
  CheckBox1->setToolTip(QStringLiteral("To avoid extreme values"));
  CheckBox1->setChecked(true);

  Button2 = AddButton(&form, "Button2", {176, 427, 75, 25}, QStringLiteral("Save"));
  Button2->setFont(CaptionFont());
  Button3 = AddButton(&form, "Button3", {272, 427, 75, 25}, QStringLiteral("Run"));
  Button3->setFont(CaptionFont());
}

// The fields show the user's time separator between the designed hour and minutes. A screen
// reader says for each field its group and the labels of its row and column.
void TForm1Design::CreateTimeFields() {
  const QString separator = QString::fromStdString(FormatsFromLocale(QLocale()).TimeSeparator);
  size_t made = 0;
  const auto add = [&](const FieldPlace& place, QGroupBox* group, const QString& spoken) {
    auto* field = Named(new TimeField(separator, group), place.name);
    field->setFont(DesignFont(19, true));
    field->setGeometry(place.geometry);
    field->SetText(QLatin1String(place.hour) + separator + QLatin1String(place.minute));
    field->setAccessibleName(spoken);
    field->setAccessibleDescription(QStringLiteral("Hours and minutes"));
    MaskEdits.at(made++) = field;
  };
  QGroupBox* const rangeGroups[] = {GroupBox1, GroupBox2};
  for (const WindowFieldPlaces& window : WindowFields) {
    const std::string_view name = FactsOf(window.kind).WindowName;
    const QString spoken = QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
    QGroupBox* const group = rangeGroups[RunOf(window.kind)];
    add(window.from, group, spoken + QStringLiteral(" from"));
    add(window.to, group, spoken + QStringLiteral(" to"));
  }
  for (const auto& [place, spoken] : BandFields) {
    add(place, GroupBox3, QString::fromLatin1(spoken));
  }
}

void TForm1Design::CreateTimersAndLog(QWidget& form) {
  GroupBox5 = AddGroup(&form, "GroupBox5", {368, 8, 449, 105}, QStringLiteral("Timers"));
  Label14 = AddLabel(GroupBox5, "Label14", {32, 32}, QStringLiteral("Next action: "), false);
  Label15 = AddLabel(GroupBox5, "Label15", {136, 32}, QStringLiteral("Nothing"), false);
  Label16 = AddLabel(GroupBox5, "Label16", {32, 64}, QStringLiteral("Left time:"), false);
  Label17 = AddLabel(GroupBox5, "Label17", {112, 64}, QStringLiteral("0"), false);
  // The two labels that change paint their own background, the group's colour, so that a change
  // repaints the label alone and not the group and window behind it.
  for (QLabel* changing : {Label15, Label17}) changing->setAutoFillBackground(true);

  GroupBox4 = AddGroup(&form, "GroupBox4", {360, 120, 457, 329}, QStringLiteral("Log"));
  Label12 = AddLabel(GroupBox4, "Label12", {14, 26}, QStringLiteral("Log file"));
  Edit2 = Named(new QLineEdit(GroupBox4), "Edit2");
  Edit2->setGeometry(80, 24, 161, 28);
  Button4 = AddButton(GroupBox4, "Button4", {240, 24, 17, 25}, QStringLiteral("..."));
  Label18 = AddLabel(GroupBox4, "Label18", {280, 27}, QStringLiteral("Log Level:"), false);
  ComboBox1 = Named(new QComboBox(GroupBox4), "ComboBox1");
  ComboBox1->setGeometry(368, 24, 81, 28);
  ComboBox1->addItems({QStringLiteral("Disable"), QStringLiteral("Short"), QStringLiteral("Middle"),
                       QStringLiteral("Detail")});
  ComboBox1->setCurrentIndex(3);

  Memo1 = Named(new LogBox(GroupBox4), "Memo1");
  Memo1->setGeometry(8, 56, 449, 265);
  Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
  Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Tab and Shift+Tab move on along the tab order; every other key still types into the log.
  Memo1->setTabChangesFocus(true);
}

// The controls whose caption does not say what they are for: "..." reads as "dot dot dot", and an
// edit as "edit". The buttons with a caption, the log level's items and CheckBox1 are named by it.
// Each label is the buddy of the field beside it, so that a screen reader relates the two.
void TForm1Design::NameForScreenReaders() const {
  const std::pair<QWidget*, const char*> names[] = {
      {Edit1, "Start file"},
      {Button1, "Choose the start file"},
      {Edit3, "Finish file"},
      {Button5, "Choose the finish file"},
      {Edit2, "Log file"},
      {Button4, "Choose the log file"},
      {ComboBox1, "Log level"},
      {Memo1, "Log"},
      {CheckBox2, "Second time range"},
  };
  for (const auto& [control, name] : names) control->setAccessibleName(QString::fromLatin1(name));
  CheckBox2->setAccessibleDescription(
      QStringLiteral("Switches the second time range and the total estimate time on or off"));

  const std::pair<QLabel*, QWidget*> buddies[] = {
      {Label1, Edit1},         {Label13, Edit3},        {Label12, Edit2},
      {Label18, ComboBox1},    {Label2, MaskEdits[0]},  {Label4, MaskEdits[1]},
      {Label3, MaskEdits[2]},  {Label5, MaskEdits[3]},  {Label6, MaskEdits[4]},
      {Label7, MaskEdits[5]},  {Label9, MaskEdits[6]},  {Label8, MaskEdits[7]},
      {Label10, MaskEdits[8]}, {Label11, MaskEdits[9]},
  };
  for (const auto& [label, field] : buddies) label->setBuddy(field);
}

void TForm1Design::SetTabOrder() const {
  QList<QWidget*> order(MaskEdits.begin(), MaskEdits.end());
  order << CheckBox1 << Edit1 << Edit3 << Button2 << Button3 << Button1 << CheckBox2 << Memo1
        << Edit2 << Button4 << ComboBox1 << Button5;
  for (qsizetype i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

}  // namespace norvane
