// The window's commands as a user drives them, with the mouse and the keyboard: Save, the file
// pickers, the second-range switch, the level list, and when Run is enabled; checked in what the
// window shows and what reaches the files.

#include <QStyleOptionButton>
#include <QtTest>
#include <map>

#include "Files.h"
#include "IniFile.h"
#include "TestWindow.h"

namespace norvane {

using testing::ReadFile;

namespace {

// The darkest colour a check box draws in its caption's place: the colour of its text.
int CaptionInk(QCheckBox& box) {
  // The widget is rendered as it would be painted, so the measure follows the drawn pixels and not
  // what the palette claims. Lightness runs from 0 for black to 255 for white, and an empty
  // caption area would give 255.
  const QImage drawn = box.grab().toImage();
  QStyleOptionButton option;
  option.initFrom(&box);
  // The contents area leaves out the tick box, whose dark outline or tick could otherwise win the
  // minimum over the caption's own colour. QRect's bottom() and right() are the last row and
  // column inside it, hence the <= in both loops.
  const QRect caption = box.style()->subElementRect(QStyle::SE_CheckBoxContents, &option, &box);
  int darkest = 255;
  for (int y = caption.top(); y <= caption.bottom(); ++y) {
    for (int x = caption.left(); x <= caption.right(); ++x) {
      darkest = std::min(darkest, QColor(drawn.pixel(x, y)).lightness());
    }
  }
  return darkest;
}

// What the style draws for the caption of a plain check box with the same text and font, greyed
// or not.
int PlainCaptionInk(const QCheckBox& like, bool enabled) {
  // The box has no parent, so neither the window's colours nor a disabled group reaches it. Text,
  // font and size are copied so that the same letters are drawn in the same area, which leaves the
  // greying as the difference to compare.
  QCheckBox plain(like.text());
  plain.setFont(like.font());
  plain.resize(like.size());
  plain.setEnabled(enabled);
  return CaptionInk(plain);
}

}  // namespace

// Each test drives a window over the folder that init made. Where a test opens a second window,
// the settings file in that folder is what carries the state from the first to the second.
class WindowCommandsTest : public QObject {
  Q_OBJECT

  // A window after its start-up, in its own folder.
  struct Window : testing::TestWindow {
    explicit Window(const testing::TemporaryFolder& folder) : TestWindow(folder) { Start(); }
    // Fields are counted from 1, as the controls are named: Field(2) is MaskEdits[1]. A number of
    // 0 would turn into a huge index.
    TimeField* Field(int number) { return form.MaskEdits[static_cast<size_t>(number - 1)]; }
    // A field left empty, which the field itself refuses to be left as: the state is set as the
    // program could set it, to see what Save does with it.
    void Empty(int number) { Field(number)->SetText(QStringLiteral("  :  ")); }
    void Save() { Click(form.Button2); }
    IniFile Ini(const testing::TemporaryFolder& folder) {
      // Opened anew for each call, so a test compares the file's contents and not the settings the
      // engine holds in memory.
      return IniFile(folder.File("norvane.ini"));
    }
  };

  // The windows are locals of the tests, so they are gone before the next init replaces the folder
  // they work in.
  std::unique_ptr<testing::TemporaryFolder> folder_;

 private slots:
  // QtTest calls this before each test and before each row of a data-driven one, so no row sees
  // the settings file another row left.
  void init() {
    QLocale::setDefault(QLocale::c());
    folder_ = std::make_unique<testing::TemporaryFolder>();
  }

  void runIsEnabledOnlyAfterASaveThatFollowsAChange() {
    {
      // The inner block closes this window before the second one starts on the same folder.
      Window first(*folder_);
      QVERIFY2(first.form.Button3->isEnabled(), "defaults match the design texts");
      first.TypeTime(2, QStringLiteral("0415"));
      QVERIFY(!first.form.Button3->isEnabled());
      first.Save();
      QVERIFY(first.form.Button3->isEnabled());
      // Paths and the log level are not among the changes that turn Run off; the time typed above
      // was.
      Window::TypePath(first.form.Edit1, QStringLiteral("/bin/true"));
      first.PickLevel(1);
      QVERIFY(first.form.Button3->isEnabled());
      first.TypeTime(2, QStringLiteral("0415"));
      QVERIFY2(first.form.Button3->isEnabled(), "the same text is no change");
    }
    // Nothing is typed here, yet Run starts disabled: the stored 04:15 differs from the text the
    // field is designed with, and loading it counts as a change until a Save.
    Window later(*folder_);
    QVERIFY2(!later.form.Button3->isEnabled(), "stored times differ from the design texts");
    QCOMPARE(later.Field(2)->Text(), QStringLiteral("04:15"));
    later.Save();
    QVERIFY(later.form.Button3->isEnabled());
  }

  void saveTakesEveryControlIntoTheFile() {
    Window window(*folder_);
    window.TypeTime(1, QStringLiteral("0105"));
    window.TypeTime(6, QStringLiteral("1745"));
    window.TypeTime(9, QStringLiteral("0930"));
    Window::Click(window.form.CheckBox1);
    Window::TypePath(window.form.Edit1, QStringLiteral("/opt/start.sh"));
    window.PickLevel(2);
    window.Save();
    const IniFile ini = window.Ini(*folder_);
    // Times are typed as hours and minutes and stored with seconds, so 0105 becomes 01:05:00. The
    // empty default makes a missing key fail the comparison.
    QCOMPARE(ini.ReadString("First time range", "StartFromDwn", ""), std::string("01:05:00"));
    QCOMPARE(ini.ReadString("Second time range", "SecondStartFromUp", ""), std::string("17:45:00"));
    QCOMPARE(ini.ReadString("Total estimate time", "NotLess", ""), std::string("09:30:00"));
    QCOMPARE(ini.ReadString("Total estimate time", "AddRandom", ""), std::string("0"));
    QCOMPARE(ini.ReadString("Files", "PathStartFile", ""), std::string("/opt/start.sh"));
    QCOMPARE(ini.ReadString("Settings", "DebugLevel", ""), std::string("2"));
    QVERIFY(window.dialogs.errors.isEmpty());
  }

  void saveWithTheSecondRangeOffKeepsItsStoredTimes() {
    Window window(*folder_);
    // Typed while the second range is still on, since the switch below disables its group. The
    // 23:00 must then be left out of the file, where 15:00:00 stays, while the first range's 02:00
    // is stored.
    window.TypeTime(5, QStringLiteral("2300"));
    Window::Click(window.form.CheckBox2);
    window.TypeTime(2, QStringLiteral("0200"));
    window.Save();
    const IniFile ini = window.Ini(*folder_);
    QCOMPARE(ini.ReadString("Second time range", "SecondTime", ""), std::string("0"));
    QCOMPARE(ini.ReadString("Second time range", "SecondStartFromDwn", ""),
             std::string("15:00:00"));
    QCOMPARE(ini.ReadString("First time range", "StartFromUp", ""), std::string("02:00:00"));
    QVERIFY(window.form.Button3->isEnabled());
  }

  void saveWithAnEmptySecondRangeFieldWarnsAndStoresTheRest() {
    Window window(*folder_);
    window.Empty(7);
    window.TypeTime(10, QStringLiteral("1300"));
    window.Save();
    // This is a message and not an error, and the Save goes on after it: field 7 keeps its stored
    // 20:30:00, field 10 is stored as 13:00:00, and Run is enabled.
    QCOMPARE(window.dialogs.messages,
             QStringList{"Do not set the time ranges!\nUnchecking CheckBox or enter ranges."});
    const IniFile ini = window.Ini(*folder_);
    QCOMPARE(ini.ReadString("Second time range", "SecondFinishFromDwn", ""),
             std::string("20:30:00"));
    QCOMPARE(ini.ReadString("Total estimate time", "NotMore", ""), std::string("13:00:00"));
    QVERIFY(window.form.Button3->isEnabled());
  }

  void saveStopsAtAFieldThatIsNoTime_data() {
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("digits");  // empty: the field is left empty
    QTest::addColumn<QString>("error");
    QTest::newRow("hour 24") << 3 << "2400"
                             << "'24:00' is not a valid time";
    // The hour is valid here, so the minutes alone make the field fail.
    QTest::newRow("minute 75") << 4 << "0775"
                               << "'07:75' is not a valid time";
    QTest::newRow("empty not less") << 9 << ""
                                    << "'  :  ' is not a valid time";
    QTest::newRow("empty not more") << 10 << ""
                                    << "'  :  ' is not a valid time";
  }
  void saveStopsAtAFieldThatIsNoTime() {
    QFETCH(int, field);
    QFETCH(QString, digits);
    QFETCH(QString, error);
    Window window(*folder_);
    // Read after the window has started, because the first start in a new folder writes the
    // settings file.
    const std::string before = ReadFile(folder_->File("norvane.ini"));
    // A valid change in a field that Save takes before the bad one, to show how far the Save gets.
    window.TypeTime(1, QStringLiteral("0100"));
    if (digits.isEmpty()) {
      window.Empty(field);
    } else {
      window.TypeTime(field, digits);
    }
    window.Save();
    QCOMPARE(window.dialogs.errors, QStringList{error});
    // Save takes the fields in turn, so the engine already has 01:00 when the later field stops
    // it. The file is written after all fields are taken, so it stays byte for byte as it was.
    QCOMPARE(window.form.engine().Settings.StartFromDwn, EncodeTime({1, 0, 0, 0}));
    QCOMPARE(ReadFile(folder_->File("norvane.ini")), before);
    QVERIFY2(!window.form.Button3->isEnabled(), "Run stays as it was");
  }

  void saveDoesNothingWhileAFirstRangeFieldIsEmpty() {
    Window window(*folder_);
    const std::string before = ReadFile(folder_->File("norvane.ini"));
    window.Empty(4);
    window.TypeTime(1, QStringLiteral("0200"));
    window.Save();
    QCOMPARE(ReadFile(folder_->File("norvane.ini")), before);
    // Still the 00:30 of the start: with an empty first-range field Save gives up before taking
    // any field, unlike the case above, where field 1 had reached the engine.
    QCOMPARE(window.form.engine().Settings.StartFromDwn, EncodeTime({0, 30, 0, 0}));
    QVERIFY(window.dialogs.errors.isEmpty());
  }

  void aSettingsFileThatCannotBeWrittenStopsTheSave_data() {
    QTest::addColumn<bool>("readOnly");  // or else a folder stands in the file's place
    QTest::newRow("a folder in its place") << false;
    QTest::newRow("read-only") << true;
  }
  void aSettingsFileThatCannotBeWrittenStopsTheSave() {
    QFETCH(bool, readOnly);
    Window window(*folder_);
    window.TypeTime(1, QStringLiteral("0100"));
    const std::filesystem::path settings = FilePath(folder_->File("norvane.ini"));
    if (!readOnly) {
      // The window has started and written the file by now, so the failure can come from the Save
      // alone. The file has to go first, as a folder cannot be created under a name in use.
      std::filesystem::remove(settings);
      std::filesystem::create_directory(settings);
    } else if (!testing::MakeReadOnly(settings)) {
      QSKIP(qPrintable(QStringLiteral("cannot be made read-only here: ") + testing::ReadOnlyLimit));
    }
    window.Save();
    QCOMPARE(
        window.dialogs.errors,
        QStringList{QString::fromStdString("Unable to write to " + folder_->File("norvane.ini"))});
    // Typing the time disabled Run, and a Save that could not write must not enable it again.
    QVERIFY(!window.form.Button3->isEnabled());
    // Windows refuses to delete a read-only file, so the mark is taken off before the folder is
    // cleared away.
    testing::MakeWritable(settings);
  }

  void filePickersSetThePathsAtOnce() {
    Window window(*folder_);
    window.dialogs.fileToPick = QStringLiteral("/opt/start.sh");
    Window::Click(window.form.Button1);
    window.dialogs.fileToPick = QStringLiteral("/opt/finish.sh");
    Window::Click(window.form.Button5);
    QCOMPARE(window.form.Edit1->text(), QStringLiteral("/opt/start.sh"));
    QCOMPARE(window.form.Edit3->text(), QStringLiteral("/opt/finish.sh"));
    QCOMPARE(window.form.engine().Settings.PathStartFile, std::string("/opt/start.sh"));
    QCOMPARE(window.form.engine().Settings.PathFinishFile, std::string("/opt/finish.sh"));
    // Both pickers were asked to open in the program's folder: the expected list is two equal
    // entries, one for each click so far.
    QCOMPARE(window.dialogs.foldersAsked,
             QStringList(2, QString::fromStdString(folder_->Path().string())));

    // With no file picked, the start path has to stay and not be emptied.
    window.dialogs.fileToPick.clear();
    Window::Click(window.form.Button1);
    QCOMPARE(window.form.engine().Settings.PathStartFile, std::string("/opt/start.sh"));

    Window::Click(window.form.Edit3);
    // End puts the cursor behind the text, so the x is appended and gives finish.shx. The engine
    // has it at once, without Enter or a change of focus.
    QTest::keyClick(window.form.Edit3, Qt::Key_End);
    QTest::keyClicks(window.form.Edit3, QStringLiteral("x"));
    QCOMPARE(window.form.engine().Settings.PathFinishFile, std::string("/opt/finish.shx"));
    QVERIFY2(IniFile(folder_->File("norvane.ini")).ReadString("Files", "PathFinishFile", "") ==
                 FullEdition("/usr/bin").DefaultScheduledFile,
             "paths reach the file only on Save");
  }

  void pickingALogFileWritesTheWholeLogThere() {
    Window window(*folder_);
    const std::string chosen = folder_->File("chosen.log");
    window.dialogs.fileToPick = QString::fromStdString(chosen);
    Window::Click(window.form.Button4);
    QCOMPARE(window.form.Edit2->text(), QString::fromStdString(chosen));
    QCOMPARE(window.form.engine().Settings.PathLogFile, chosen);
    // The memo parts its lines with a bare line feed, the file ends each with a carriage return
    // and line feed, the last one too: "a\nb" in the memo is "a\r\nb\r\n" in the file.
    QString expected = window.MemoText();
    expected.replace(u'\n', QStringLiteral("\r\n"));
    QCOMPARE(QString::fromStdString(ReadFile(chosen)), expected + "\r\n");

    // The folder "missing" does not exist, so the log cannot be created there. One error is shown,
    // and both the field and the engine keep the earlier file.
    window.dialogs.fileToPick = QString::fromStdString(folder_->File("missing/other.log"));
    Window::Click(window.form.Button4);
    QCOMPARE(window.dialogs.errors.size(), 1);
    QCOMPARE(window.form.Edit2->text(), QString::fromStdString(chosen));
    QCOMPARE(window.form.engine().Settings.PathLogFile, chosen);

    // Unlike the finish path, which reaches the engine as it is typed, a typed log path leaves the
    // engine on the picked file.
    Window::TypePath(window.form.Edit2, QStringLiteral("/typed.log"));
    QCOMPARE(window.form.engine().Settings.PathLogFile, chosen);
  }

  // A file name with a line break, picked with each "..." button, would write lines of its own
  // into the settings file: it is refused in a box naming it, and nothing takes it.
  void aPickedPathWithALineBreakIsRefused_data() {
    QTest::addColumn<int>("button");
    QTest::newRow("start file") << 1;
    QTest::newRow("finish file") << 5;
    QTest::newRow("log file") << 4;
  }
  void aPickedPathWithALineBreakIsRefused() {
    QFETCH(int, button);
    Window window(*folder_);
    // The numbers of buttons and fields do not match, as Button5 serves Edit3, so the pairs are
    // spelled out.
    const std::map<int, std::pair<QPushButton*, QLineEdit*>> controls = {
        {1, {window.form.Button1, window.form.Edit1}},
        {5, {window.form.Button5, window.form.Edit3}},
        {4, {window.form.Button4, window.form.Edit2}}};
    const auto [picker, field] = controls.at(button);
    const QString shownBefore = field->text();
    // Written as it stands, this name would fill three lines: the path, a section heading, and a
    // key that sets the first start time to zz. The checks after the Save look for just that key
    // and value.
    const std::string evil = folder_->File("evil\n[First time range]\nStartFromDwn=zz");
    window.dialogs.fileToPick = QString::fromStdString(evil);
    Window::Click(picker);

    QCOMPARE(window.dialogs.errors.size(), 1);
    // The doubled backslash stands for a backslash and an n: the box shows each break as those two
    // characters, so the name stays on one line.
    QVERIFY2(window.dialogs.errors.first().contains(QStringLiteral(
                 "evil\\n[First time range]\\nStartFromDwn=zz\" holds a line break")),
             qPrintable(window.dialogs.errors.first()));
    QCOMPARE(field->text(), shownBefore);
    // Picking a log file writes the log there at once, so a refusal that came too late would leave
    // this file behind.
    QVERIFY(!std::filesystem::exists(FilePath(evil)));
    window.Save();
    QCOMPARE(window.dialogs.errors.size(), 1);
    const IniFile ini = window.Ini(*folder_);
    QCOMPARE(ini.ReadString("First time range", "StartFromDwn", ""), std::string("00:30:00"));
    QVERIFY(ReadFile(folder_->File("norvane.ini")).find("zz") == std::string::npos);
  }

  void theSecondRangeSwitchEnablesItsControls() {
    Window window(*folder_);
    Window::Click(window.form.CheckBox2);
    QVERIFY(!window.form.GroupBox2->isEnabled());
    QVERIFY(!window.form.GroupBox3->isEnabled());
    QVERIFY(!window.form.MaskEdits[9]->isEnabled());
    QVERIFY2(!window.form.CheckBox1->isEnabled(), "inside the disabled total group");
    QCOMPARE(window.form.GroupBox2->palette().color(QPalette::WindowText), QColor(Qt::gray));
    QCOMPARE(window.form.Label10->palette().color(QPalette::WindowText), QColor(Qt::gray));
    // Its caption greyed with it, as a check box that cannot be ticked is drawn.
    const int greyed = PlainCaptionInk(*window.form.CheckBox1, false);
    // A black caption would come near a plain box's ink if that were itself almost black. Above
    // 40, the tolerance of 16 below cannot let black through: a greyed ink of 120 accepts 104 to
    // 136, and not 0.
    QVERIFY2(greyed > 40, qPrintable(QString::number(greyed)));
    QVERIFY2(std::abs(CaptionInk(*window.form.CheckBox1) - greyed) <= 16,
             qPrintable(QStringLiteral("%1, a greyed box's %2")
                            .arg(CaptionInk(*window.form.CheckBox1))
                            .arg(greyed)));
    QVERIFY2(window.form.engine().Settings.SecondTime, "only Save changes the setting");

    Window::Click(window.form.CheckBox2);
    QVERIFY(window.form.GroupBox2->isEnabled());
    QVERIFY(window.form.CheckBox1->isEnabled());
    QCOMPARE(window.form.GroupBox3->palette().color(QPalette::WindowText), QColor(Qt::black));
    QVERIFY2(CaptionInk(*window.form.CheckBox1) < 40,
             qPrintable(QString::number(CaptionInk(*window.form.CheckBox1))));
  }

  void aStoredSecondRangeOffDisablesItOnStart() {
    {
      Window window(*folder_);
      Window::Click(window.form.CheckBox2);
      window.Save();
    }
    Window later(*folder_);
    QVERIFY(!later.form.CheckBox2->isChecked());
    QVERIFY(!later.form.GroupBox2->isEnabled());
  }

  void theLevelListSetsTheLevelForTheNextLine() {
    Window window(*folder_);
    window.PickLevel(0);
    QCOMPARE(window.form.ComboBox1->currentText(), QStringLiteral("Disable"));
    QCOMPARE(window.form.engine().Settings.DebugLevel, 0);
    window.form.engine().Log.Write(1, "hidden");
    window.form.engine().Log.Write(0, "shown");
    // The line before "shown" has to end in an underscore, which proves that "hidden" did not come
    // between them: level 1 is above the chosen 0.
    QVERIFY(window.MemoText().endsWith("_\nshown"));
  }

  void aLevelOutsideTheListSelectsNothing() {
    { Window first(*folder_); }
    // The first window has created the file and closed. The level is then changed behind the
    // program's back, and UpdateFile puts it on disk before the next start reads it.
    IniFile ini(folder_->File("norvane.ini"));
    ini.WriteInteger("Settings", "DebugLevel", 7);
    ini.UpdateFile();
    Window window(*folder_);
    QCOMPARE(window.form.ComboBox1->currentIndex(), -1);
  }

  // A Save rewrites the lines of the fields the user changed and leaves every other as the file
  // had it: a path longer than a read takes, a level that is no number, seconds that the time
  // fields do not show.
  void saveLeavesTheLinesOfUnchangedFieldsAsTheyWere() {
    { Window first(*folder_); }
    const std::string iniPath = folder_->File("norvane.ini");
    // The text with the whole line of `key` replaced; empty where the text has no such line.
    const auto withLine = [](std::string text, const std::string& key, const std::string& line) {
      // The leading line feed and the equals sign make the whole key match, so StartFromDwn is not
      // found inside SecondStartFromDwn. A key on the very first line would be missed.
      const size_t start = text.find("\n" + key + "=");
      if (start == std::string::npos) return std::string();
      const size_t end = text.find_first_of("\r\n", start + 1);
      // The line feed before the line and the break after it are kept. In "\nDebugLevel=3\r\n"
      // start is 0 and end is 13, so 12 characters from position 1 are replaced. For a last line
      // without a break, replace stops at the end of the text.
      return text.replace(start + 1, end - start - 1, line);
    };
    std::string before = ReadFile(iniPath);
    before = withLine(before, "DebugLevel", "DebugLevel=2abc");
    before = withLine(before, "StartFromDwn", "StartFromDwn=00:30:15");
    before = withLine(before, "PathFinishFile", "PathFinishFile=/opt/" + std::string(3000, 'f'));
    // A key that is not found gives an empty text, and the later replacements in it give empty
    // texts too, so this one check covers all three.
    QVERIFY(!before.empty());
    testing::WriteFile(iniPath, before);

    Window window(*folder_);
    // 2abc is not read as 2: the list shows 3, the level a first start has.
    QCOMPARE(window.form.ComboBox1->currentIndex(), 3);
    window.TypeTime(2, QStringLiteral("0415"));
    window.Save();
    QVERIFY(window.dialogs.errors.isEmpty());
    // The whole file is compared, so StartFromUp must be the one line that differs: 2abc, the 15
    // seconds and the long path have to come through the Save unchanged.
    QCOMPARE(ReadFile(iniPath), withLine(before, "StartFromUp", "StartFromUp=04:15:00"));
  }
};

}  // namespace norvane

QTEST_MAIN(norvane::WindowCommandsTest)
#include "WindowCommandsTest.moc"
