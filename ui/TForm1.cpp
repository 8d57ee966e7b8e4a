#include "TForm1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <QWindow>
#include <cstdio>

#include "DesignFonts.h"
#include "LocaleFormats.h"
#include "Settings.h"
#include "TimeText.h"
#include "UserError.h"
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

// A path given to a field shows from its start, as a single-line edit shows a text it was given;
// Qt's edit would put the cursor after the text and show its end.
void ShowFromStart(QLineEdit* edit, const QString& text) {
  edit->setText(text);
  edit->setCursorPosition(0);
}

void SetTextColour(QWidget* widget, const QColor& colour) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::WindowText, colour);
  widget->setPalette(palette);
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

// The settings each time field shows, MaskEdit1 to MaskEdit10.
constexpr std::array<DateTimeValue ScheduleSettings::*, 10> FieldTimes{
    &ScheduleSettings::StartFromDwn,
    &ScheduleSettings::StartFromUp,
    &ScheduleSettings::FinishFromDwn,
    &ScheduleSettings::FinishFromUp,
    &ScheduleSettings::SecondStartFromDwn,
    &ScheduleSettings::SecondStartFromUp,
    &ScheduleSettings::SecondFinishFromDwn,
    &ScheduleSettings::SecondFinishFromUp,
    &ScheduleSettings::NotLess,
    &ScheduleSettings::NotMore};

struct FieldPlace {
  const char* name;
  int group;  // 0 first range, 1 second range, 2 total
  QRect geometry;
  const char* hour;
  const char* minute;
};

constexpr std::array<FieldPlace, 10> FieldPlaces{{
    {"MaskEdit1", 0, {121, 29, 69, 32}, "00", "30"},
    {"MaskEdit2", 0, {241, 29, 70, 32}, "03", "00"},
    {"MaskEdit3", 0, {120, 65, 70, 32}, "06", "00"},
    {"MaskEdit4", 0, {241, 65, 70, 32}, "07", "30"},
    {"MaskEdit5", 1, {121, 29, 68, 32}, "15", "00"},
    {"MaskEdit6", 1, {241, 29, 70, 32}, "16", "30"},
    {"MaskEdit7", 1, {121, 65, 70, 32}, "20", "30"},
    {"MaskEdit8", 1, {240, 65, 71, 32}, "21", "00"},
    {"MaskEdit9", 2, {107, 28, 70, 32}, "10", "00"},
    {"MaskEdit10", 2, {107, 66, 71, 32}, "12", "00"},
}};

// The window's client area as designed; only maximising changes it.
constexpr QSize DesignSize(824, 457);

// A display frame at sixty frames a second.
constexpr int LogBoxFrameMilliseconds = 16;

}  // namespace

TForm1::TForm1(WindowServices services, const Edition& edition, std::string executablePath,
               QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                          Qt::WindowCloseButtonHint),
      services_(services),
      places_{std::move(executablePath), edition.DefaultScheduledFile},
      engine_(EnginePorts{services.clock, services.random}),
      cycle_(engine_, services.eventTimer, services.countdownTimer, services.opener, *this) {
  setObjectName(QStringLiteral("Form1"));
  engine_.Edition = edition;
  setWindowTitle(QString::fromStdString(edition.Caption));
  setFont(DesignFont(11, false));
  QPalette face = palette();
  face.setColor(QPalette::Window, face.color(QPalette::Button));
  setPalette(face);
  // No largest size, or window managers would offer no maximise; on Windows the border has no
  // sizing edges, and elsewhere resizeEvent undoes a drag of the edges.
  setMinimumSize(DesignSize);
  resize(DesignSize);
  UseSingleBorder(*this);

  {
    const ApplicationFontWhileCreating windowFont(font());
    CreateFileControls();
    CreateRangeGroups();
    CreateTotalGroup();
    CreateTimersAndLog();
  }
  SetTabOrder();
  MaskEdits[0]->setFocus();

  // The client area in the middle until the frame is known; CentreFrame then centres the frame.
  if (const QScreen* screen = this->screen()) {
    placed_ = screen->availableGeometry().center() - rect().center();
    move(placed_);
  }

  engine_.ShowSettings = [this](const ScheduleSettings& settings) { ShowSettings(settings); };
  services_.eventTimer.SetTickHandler([this] { Timer2Timer(); });
  services_.countdownTimer.SetTickHandler([this] { Timer3Timer(); });
  engine_.Log.SetAppendObserver(
      [this](std::span<const std::string> lines) { ShowAppendedLines(lines); });
}

void TForm1::CreateFileControls() {
  Label1 = AddLabel(this, "Label1", {13, 9}, QStringLiteral("Execute this file at Start"));
  Edit1 = Named(new QLineEdit(this), "Edit1");
  Edit1->setGeometry(216, 8, 121, 21);
  Button1 = AddButton(this, "Button1", {336, 8, 17, 21}, QStringLiteral("..."));
  Label13 = AddLabel(this, "Label13", {8, 33}, QStringLiteral("Execute this file at Finish"));
  Edit3 = Named(new QLineEdit(this), "Edit3");
  Edit3->setGeometry(216, 32, 121, 21);
  Button5 = AddButton(this, "Button5", {336, 32, 17, 21}, QStringLiteral("..."));

  connect(Edit1, &QLineEdit::textChanged, this, [this] { Edit1Change(); });
  connect(Edit3, &QLineEdit::textChanged, this, [this] { Edit3Change(); });
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(Button5, &QPushButton::clicked, this, [this] { Button5Click(); });
}

void TForm1::CreateRangeGroups() {
  GroupBox1 = AddGroup(this, "GroupBox1", {16, 64, 337, 113}, QStringLiteral("First time range"));
  Label2 = AddLabel(GroupBox1, "Label2", {16, 33}, QStringLiteral("Start From"));
  Label4 = AddLabel(GroupBox1, "Label4", {208, 32}, QStringLiteral("To"));
  Label3 = AddLabel(GroupBox1, "Label3", {16, 72}, QStringLiteral("Finish From"));
  Label5 = AddLabel(GroupBox1, "Label5", {208, 72}, QStringLiteral("To"));

  GroupBox2 = AddGroup(this, "GroupBox2", {16, 184, 337, 113}, QStringLiteral("Second time range"));
  SetTextColour(GroupBox2, Qt::black);
  Label6 = AddLabel(GroupBox2, "Label6", {16, 33}, QStringLiteral("Start From"));
  Label7 = AddLabel(GroupBox2, "Label7", {208, 32}, QStringLiteral("To"));
  Label9 = AddLabel(GroupBox2, "Label9", {16, 72}, QStringLiteral("Finish From"));
  Label8 = AddLabel(GroupBox2, "Label8", {208, 72}, QStringLiteral("To"));

  // Created after its group so that it sits on the group's caption.
  CheckBox2 = Named(new QCheckBox(this), "CheckBox2");
  CheckBox2->setFont(CaptionFont());
  CheckBox2->setGeometry(8, 186, 17, 17);
  CheckBox2->setChecked(true);
  connect(CheckBox2, &QCheckBox::toggled, this, [this] { CheckBox2Click(); });
}

void TForm1::CreateTotalGroup() {
  GroupBox3 =
      AddGroup(this, "GroupBox3", {32, 304, 321, 105}, QStringLiteral("Total estimate time"));
  SetTextColour(GroupBox3, Qt::black);
  Label10 = AddLabel(GroupBox3, "Label10", {24, 32}, QStringLiteral("Not less"), false);
  Label11 = AddLabel(GroupBox3, "Label11", {24, 72}, QStringLiteral("Not more"), false);
  CheckBox1 =
      Named(new WordWrapCheckBox(QStringLiteral("Add random. To avoid extreme values"), GroupBox3),
            "CheckBox1");
  CheckBox1->setGeometry(192, 16, 121, 81);
  CheckBox1->setFont(DesignFont(13, true));
  SetTextColour(CheckBox1, Qt::black);
  CheckBox1->setToolTip(QStringLiteral("To avoid extreme values"));
  CheckBox1->setChecked(true);

  const QString separator = QString::fromStdString(FormatsFromLocale(QLocale()).TimeSeparator);
  QGroupBox* const groups[] = {GroupBox1, GroupBox2, GroupBox3};
  for (size_t i = 0; i < FieldPlaces.size(); ++i) {
    const FieldPlace& place = FieldPlaces[i];
    auto* field = Named(new TimeField(separator, groups[place.group]), place.name);
    field->setFont(DesignFont(19, true));
    field->setGeometry(place.geometry);
    field->SetText(QLatin1String(place.hour) + separator + QLatin1String(place.minute));
    connect(field, &TimeField::changed, this, [this] { MaskEditChange(); });
    connect(field, &TimeField::refused, this,
            [this](const QString& message) { services_.dialogs.ShowError(message); });
    MaskEdits[i] = field;
  }

  Button2 = AddButton(this, "Button2", {176, 427, 75, 25}, QStringLiteral("Save"));
  Button2->setFont(CaptionFont());
  Button3 = AddButton(this, "Button3", {272, 427, 75, 25}, QStringLiteral("Run"));
  Button3->setFont(CaptionFont());
  connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
  connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
}

void TForm1::CreateTimersAndLog() {
  GroupBox5 = AddGroup(this, "GroupBox5", {368, 8, 449, 105}, QStringLiteral("Timers"));
  Label14 = AddLabel(GroupBox5, "Label14", {32, 32}, QStringLiteral("Next action: "), false);
  Label15 = AddLabel(GroupBox5, "Label15", {136, 32}, QStringLiteral("Nothing"), false);
  Label16 = AddLabel(GroupBox5, "Label16", {32, 64}, QStringLiteral("Left time:"), false);
  Label17 = AddLabel(GroupBox5, "Label17", {112, 64}, QStringLiteral("0"), false);
  // The two labels that change paint their own background, the group's colour, so that a change
  // repaints the label alone and not the group and window behind it.
  for (QLabel* changing : {Label15, Label17}) changing->setAutoFillBackground(true);

  GroupBox4 = AddGroup(this, "GroupBox4", {360, 120, 457, 329}, QStringLiteral("Log"));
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

  Memo1 = Named(new QPlainTextEdit(GroupBox4), "Memo1");
  Memo1->setGeometry(8, 56, 449, 265);
  Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
  Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Tab and Shift+Tab move on along the tab order; every other key still types into the log.
  Memo1->setTabChangesFocus(true);

  connect(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
  // Only a choice the user makes changes the level; the window's own selection does not.
  connect(ComboBox1, &QComboBox::activated, this, [this] { ComboBox1Change(); });
  connect(Memo1, &QPlainTextEdit::textChanged, this, [this] {
    if (!appendingLog_) TakeEditedLog();
  });
  logBoxFrame_.setSingleShot(true);
  logBoxFrame_.setInterval(LogBoxFrameMilliseconds);
  connect(&logBoxFrame_, &QTimer::timeout, Memo1, [this] { Memo1->setUpdatesEnabled(true); });
}

void TForm1::SetTabOrder() {
  QList<QWidget*> order(MaskEdits.begin(), MaskEdits.end());
  order << CheckBox1 << Edit1 << Edit3 << Button2 << Button3 << Button1 << CheckBox2 << Memo1
        << Edit2 << Button4 << ComboBox1 << Button5;
  for (qsizetype i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
}

template <class Handler>
bool TForm1::Guarded(Handler&& handler) {
  try {
    handler();
    return true;
  } catch (const UserError& error) {
    services_.dialogs.ShowError(QString::fromStdString(error.what()));
    return false;
  }
}

QString TForm1::ExecutableFolder() const {
  return QDir::toNativeSeparators(
      QFileInfo(QString::fromStdString(places_.ExecutablePath)).absolutePath());
}

std::string TForm1::SettingsPath() const { return SettingsPathFor(places_.ExecutablePath); }

void TForm1::FormShow() {
  settingsShown_ = false;
  if (Guarded([this] { RunStartupSequence(engine_, FormatsFromLocale(QLocale()), places_); })) {
    return;
  }
  // The start-up stopped before the settings reached the controls, which keep their design: Run
  // then works from what the window shows, not from a record read or written only in part.
  if (!settingsShown_) engine_.Settings = ShownSettings();
}

ScheduleSettings TForm1::ShownSettings() const {
  ScheduleSettings shown;
  for (size_t i = 0; i < MaskEdits.size(); ++i) {
    shown.*FieldTimes[i] = ParseTime(MaskEdits[i]->Text().toStdString(), engine_.Formats);
  }
  shown.SecondTime = CheckBox2->isChecked();
  shown.AddRandom = CheckBox1->isChecked();
  shown.DebugLevel = ComboBox1->currentIndex();
  shown.PathLogFile = Edit2->text().toStdString();
  shown.PathStartFile = Edit1->text().toStdString();
  shown.PathFinishFile = Edit3->text().toStdString();
  return shown;
}

bool TForm1::FormClose() {
  return Guarded([this] { SaveLogOnClose(engine_); });
}

void TForm1::FormEnd() {
  if (ended_) return;
  SaveLogUnattended();
  ended_ = true;
}

void TForm1::SaveLogUnattended() {
  try {
    SaveLogOnClose(engine_);
  } catch (const UserError& error) {
    std::fprintf(stderr, "%s\n", error.what());
    std::fflush(stderr);
  }
}

void TForm1::ShowSettings(const ScheduleSettings& settings) {
  settingsShown_ = true;
  for (size_t i = 0; i < MaskEdits.size(); ++i) {
    MaskEdits[i]->SetText(QString::fromStdString(
        FormatDateTime(PatternHourMinute, settings.*FieldTimes[i], engine_.Formats)));
  }
  ShowFromStart(Edit2, QString::fromStdString(settings.PathLogFile));
  ShowFromStart(Edit1, QString::fromStdString(settings.PathStartFile));
  ShowFromStart(Edit3, QString::fromStdString(settings.PathFinishFile));
  CheckBox2->setChecked(settings.SecondTime);
  CheckBox1->setChecked(settings.AddRandom);
  const int level = settings.DebugLevel;
  ComboBox1->setCurrentIndex(level >= 0 && level < ComboBox1->count() ? level : -1);
}

void TForm1::MaskEditChange() { Button3->setEnabled(false); }

void TForm1::Button2Click() {
  Guarded([this] {
    const QString empty = QStringLiteral("  ") + MaskEdits[0]->Separator() + QStringLiteral("  ");
    const auto isEmpty = [&](size_t i) { return MaskEdits[i]->Text() == empty; };
    const auto take = [&](size_t i) {
      engine_.Settings.*FieldTimes[i] =
          ParseTime(MaskEdits[i]->Text().toStdString(), engine_.Formats);
    };
    ScheduleSettings& settings = engine_.Settings;
    for (size_t i = 0; i < 4; ++i) {
      if (isEmpty(i)) return;
    }
    for (size_t i = 0; i < 4; ++i) take(i);
    settings.SecondTime = CheckBox2->isChecked();
    settings.AddRandom = CheckBox1->isChecked();
    if (CheckBox2->isChecked()) {
      if (isEmpty(4) || isEmpty(5) || isEmpty(6) || isEmpty(7)) {
        services_.dialogs.ShowMessage(
            QStringLiteral("Do not set the time ranges!\nUnchecking CheckBox or enter ranges."));
      } else {
        for (size_t i = 4; i < 8; ++i) take(i);
      }
    }
    take(8);
    take(9);
    if (SaveSettingsFile(engine_, SettingsPath())) Button3->setEnabled(true);
  });
}

void TForm1::Button1Click() {
  const QString file = services_.dialogs.PickFileToOpen(ExecutableFolder());
  if (file.isEmpty()) return;
  ShowFromStart(Edit1, file);
  engine_.Settings.PathStartFile = Edit1->text().toStdString();
}

void TForm1::Button5Click() {
  const QString file = services_.dialogs.PickFileToOpen(ExecutableFolder());
  if (file.isEmpty()) return;
  ShowFromStart(Edit3, file);
  engine_.Settings.PathFinishFile = Edit3->text().toStdString();
}

void TForm1::Button4Click() {
  const QString file = services_.dialogs.PickFileToSave(ExecutableFolder());
  if (file.isEmpty()) return;
  Guarded([&] {
    engine_.Log.SaveLog(file.toStdString());
    ShowFromStart(Edit2, file);
    engine_.Settings.PathLogFile = file.toStdString();
  });
}

void TForm1::Button3Click() {
  Guarded([this] { cycle_.Run(); });
}

void TForm1::Timer2Timer() {
  Guarded([this] { cycle_.EventTimerTick(); });
}

void TForm1::Timer3Timer() {
  Guarded([this] { cycle_.CountdownTick(); });
}

// The two labels grow and shrink with their texts.
void TForm1::ShowNextAction(const std::string& text) {
  Label15->setText(QString::fromStdString(text));
  Label15->adjustSize();
}

void TForm1::ShowCountdown(const std::string& text) {
  Label17->setText(QString::fromStdString(text));
  Label17->adjustSize();
}

void TForm1::Edit1Change() { engine_.Settings.PathStartFile = Edit1->text().toStdString(); }

void TForm1::Edit3Change() { engine_.Settings.PathFinishFile = Edit3->text().toStdString(); }

void TForm1::CheckBox2Click() {
  const bool on = CheckBox2->isChecked();
  const QList<QWidget*> controls{GroupBox2,    Label6,       Label7,       Label8,       Label9,
                                 MaskEdits[4], MaskEdits[5], MaskEdits[6], MaskEdits[7], GroupBox3,
                                 Label10,      Label11,      MaskEdits[8], MaskEdits[9]};
  for (QWidget* control : controls) {
    control->setEnabled(on);
  }
  const QColor colour = on ? QColor(Qt::black) : QColor(Qt::gray);
  SetTextColour(GroupBox2, colour);
  SetTextColour(GroupBox3, colour);
}

void TForm1::ComboBox1Change() { engine_.Settings.DebugLevel = ComboBox1->currentIndex(); }

// The start-up runs once the window is on the screen, in its place, so that a box it shows stands
// over the window: the show event comes before the window system has shown anything.
void TForm1::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (shown_) return;
  shown_ = true;
  QMetaObject::invokeMethod(this, &TForm1::CentreFrame, Qt::QueuedConnection);
  QMetaObject::invokeMethod(this, &TForm1::FormShow, Qt::QueuedConnection);
}

void TForm1::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The window manager tells a maximise by the window's state, which may come after its size.
  if (size() != DesignSize) {
    QMetaObject::invokeMethod(this, &TForm1::KeepDesignSize, Qt::QueuedConnection);
  }
}

void TForm1::KeepDesignSize() {
  if (!(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) && size() != DesignSize) {
    resize(DesignSize);
  }
}

void TForm1::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  CentreFrame();
}

// Where the window system adds a frame, its size is known only once the window is shown; until
// then the window stands where a window without one would be centred. The frame is then moved to
// the middle of the screen, as often as the window system's own placing moves it away, until the
// user moves the window.
void TForm1::CentreFrame() {
  const QScreen* screen = this->screen();
  const QRect frame = frameGeometry();
  if (userPlaced_ || !screen || !windowHandle() || frame == geometry()) return;
  if (frame.topLeft() != placed_ && geometry().topLeft() != placed_) {
    userPlaced_ = true;
    return;
  }
  QRect centred = frame;
  centred.moveCenter(screen->availableGeometry().center());
  if (centred.topLeft() == frame.topLeft()) return;
  placed_ = centred.topLeft();
  windowHandle()->setFramePosition(placed_);
}

void TForm1::closeEvent(QCloseEvent* event) {
  if (ended_ || FormClose()) {
    ended_ = true;
    services_.eventTimer.SetEnabled(false);
    services_.countdownTimer.SetEnabled(false);
    event->accept();
  } else {
    event->ignore();
  }
}

// The lines are in the log at once; the box takes them all in one append at the next turn of the
// event loop, before anyone can see it, since laying the box out again per line is what a long
// log's cost would be.
void TForm1::ShowAppendedLines(std::span<const std::string> lines) {
  for (const auto& line : lines) pendingLogLines_ << QString::fromStdString(line);
  if (pendingLogLines_.size() == static_cast<qsizetype>(lines.size())) {
    QTimer::singleShot(0, this, [this] { ShowPendingLogLines(); });
  }
}

void TForm1::ShowPendingLogLines() {
  if (pendingLogLines_.isEmpty()) return;
  appendingLog_ = true;
  // Lines after a quiet spell show at once. Lines that follow within the same display frame are
  // appended with the box's updates off, so that the box is laid out for the screen once when
  // the frame ends and not once a turn: a burst of lines then costs less than half the time (the
  // long-log benchmark).
  const bool withinFrame = logBoxFrame_.isActive();
  if (withinFrame) Memo1->setUpdatesEnabled(false);
  Memo1->appendPlainText(pendingLogLines_.join(u'\n'));
  if (!withinFrame) logBoxFrame_.start();
  appendingLog_ = false;
  pendingLogLines_.clear();
}

// Text typed into the log box is part of the log and of the saved file; lines still on their way
// to the box join it first, so none is lost.
void TForm1::TakeEditedLog() {
  ShowPendingLogLines();
  const QString text = Memo1->toPlainText();
  std::vector<std::string> lines;
  if (!text.isEmpty()) {
    for (const auto& line : text.split(u'\n')) lines.push_back(line.toStdString());
  }
  engine_.Log.ReplaceLines(std::move(lines));
}

}  // namespace norvane
