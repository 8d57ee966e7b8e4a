// The start at sign-in: the entry each program keeps where the user's session looks for it (the
// Run value the installer writes on Windows, an XDG autostart entry elsewhere), on only while it
// starts this very executable. Under Wine the entries go to the test prefix's own registry.

#include <QDir>
#include <QProcess>
#include <QSettings>
#include <QtTest>
#include <filesystem>
#include <optional>

#include "PlatformFacts.h"
#include "RunKeyRights.h"
#include "TemporaryFolder.h"
#include "UserError.h"
#include "platform/SessionStart.h"

namespace norvane {
namespace {

const QString RunKey =
    QStringLiteral(R"(HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Run)");
// The programs the tests switch on, by name and by the Run value the installer's pattern gives.
const QStringList Programs = {QStringLiteral("norvane"), QStringLiteral("norvane-lite")};
const QStringList RunValues = {QStringLiteral("Norvane"), QStringLiteral("Norvane-lite")};

// On Windows, a program as Qt names it and another copy's.
const QString WindowsExecutable = QStringLiteral("C:/Program Files/Norvane/norvane/norvane.exe");
const QString WindowsElsewhere = QStringLiteral(R"(C:\elsewhere\norvane.exe)");

QString Quoted(const QString& path) { return u'"' + path + u'"'; }

}  // namespace

class SessionStartTest : public QObject {
  Q_OBJECT

  std::optional<testing::TemporaryFolder> temporary_;
  // The Run values the user had before the tests, given back after them.
  QMap<QString, QVariant> usersRunValues_;

  QString Path(const QString& name) const {
    return QString::fromStdString(temporary_->File(name.toStdString()));
  }
  // A program's path as Qt gives it, in a folder of the temporary one.
  QString Executable(const QString& folder, const QString& program) const {
    return QDir::fromNativeSeparators(
        Path(folder + u'/' + program + (testing::OnWindows ? ".exe" : "")));
  }
  QString EntryFile(const QString& program) const {
    return Path(QStringLiteral("config/autostart/") + program + QStringLiteral(".desktop"));
  }
  QString RunValue(const QString& program) const { return RunValues.at(Programs.indexOf(program)); }

  // What the session finds for the program: the Run value's data, or the autostart file's text.
  std::optional<QString> Entry(const QString& program) const {
    if (testing::OnWindows) {
      const QSettings run(RunKey, QSettings::NativeFormat);
      if (!run.contains(RunValue(program))) return std::nullopt;
      return run.value(RunValue(program)).toString();
    }
    if (!QFileInfo::exists(EntryFile(program))) return std::nullopt;
    return QString::fromStdString(testing::ReadFile(EntryFile(program).toStdString()));
  }
  // An entry as the user, another copy or the desktop's own tools left it.
  void WriteEntry(const QString& program, const QString& entry) const {
    if (testing::OnWindows) {
      QSettings(RunKey, QSettings::NativeFormat).setValue(RunValue(program), entry);
      return;
    }
    QDir().mkpath(QFileInfo(EntryFile(program)).absolutePath());
    testing::WriteFile(EntryFile(program).toStdString(), entry.toStdString());
  }
  // The Run values are the user's own, not the temporary folder's: they go before and after each
  // case, and what was there before the tests comes back after them.
  static void RemoveRunValues() {
    if (!testing::OnWindows) return;
    QSettings run(RunKey, QSettings::NativeFormat);
    for (const QString& value : RunValues) run.remove(value);
  }
  void KeepTheUsersRunValues() {
    if (!testing::OnWindows) return;
    const QSettings run(RunKey, QSettings::NativeFormat);
    for (const QString& value : RunValues) {
      if (run.contains(value)) usersRunValues_[value] = run.value(value);
    }
  }
  void GiveBackTheUsersRunValues() const {
    if (!testing::OnWindows) return;
    QSettings run(RunKey, QSettings::NativeFormat);
    for (const auto& [value, data] : usersRunValues_.asKeyValueRange()) run.setValue(value, data);
  }

  // An executable that tells, in the file NORVANE_STARTED names, the path it was started by.
  void WriteExecutable(const QString& path) const {
    QDir().mkpath(QFileInfo(path).absolutePath());
    testing::WriteFile(path.toStdString(), "#!/bin/sh\nprintf %s \"$0\" > \"$NORVANE_STARTED\"\n");
    QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
  }

  // The entry as the desktop reads it: valid, and starting `executable` when launched.
  void CheckTheDesktopStarts(const QString& entry, const QString& executable,
                             bool glibStarts) const {
    QProcess validate;
    validate.start(QStringLiteral("desktop-file-validate"), {entry});
    QVERIFY2(validate.waitForFinished(), "desktop-file-validate (desktop-file-utils) is missing");
    QVERIFY2(validate.exitCode() == 0, validate.readAllStandardOutput().constData());
    if (!glibStarts) return;
    const QString started = Path(QStringLiteral("started"));
    QProcess launch;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("NORVANE_STARTED"), started);
    launch.setProcessEnvironment(environment);
    launch.start(QStringLiteral("gio"), {QStringLiteral("launch"), entry});
    QVERIFY2(launch.waitForFinished(), "gio (libglib2.0-bin) is missing");
    QVERIFY2(launch.exitCode() == 0, launch.readAllStandardError().constData());
    // The launcher returns once the program is started, not once it has written.
    QTRY_VERIFY(QFileInfo(started).size() > 0);
    QCOMPARE(QString::fromStdString(testing::ReadFile(started.toStdString())), executable);
  }

  // A change the system refuses: a UserError naming the place, then the system's reason.
  static void CheckRefused(SessionStart& start, bool on, const QString& place) {
    try {
      start.SetOn(on);
      QFAIL("no UserError");
    } catch (const UserError& error) {
      const QString message = QString::fromUtf8(error.what());
      QVERIFY2(message.contains(place + ". ") && !message.endsWith(". "), error.what());
    }
  }

 private slots:
  void initTestCase() { KeepTheUsersRunValues(); }
  void cleanupTestCase() { GiveBackTheUsersRunValues(); }
  void init() {
    temporary_.emplace();
    qputenv("XDG_CONFIG_HOME", Path(QStringLiteral("config")).toUtf8());
    RemoveRunValues();
  }
  void cleanup() {
    testing::AllowRunKeyChanges();
    RemoveRunValues();
    temporary_.reset();
  }

  // `exec` is the Exec line the desktop entry carries: the path quoted, with the desktop entries'
  // escapes where the path needs them. The entry is then started by GLib's launcher, as GNOME's
  // session starts it; but GLib (2.74) looks for the program before it reads the doubled percent
  // sign, so it finds none whose path has one, whatever the entry says.
  void switchesOnAndOff_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("exec");
    QTest::addColumn<bool>("glibStarts");
    QTest::newRow("plain") << "norvane"
                           << "norvane" << true;
    QTest::newRow("spaces") << "Program Files/nor vane"
                            << "Program Files/nor vane" << true;
    if (testing::OnWindows) return;
    QTest::newRow("quote, dollar, backtick, backslash")
        << R"(a "b" $c `d` \e)"
        << R"(a \\"b\\" \\$c \\`d\\` \\\\e)" << true;
    QTest::newRow("the shell's other characters") << "~'&;|<>*?#()[]{}=!"
                                                  << "~'&;|<>*?#()[]{}=!" << true;
    QTest::newRow("tab and line break") << "tab\there, line\nbreak"
                                        << R"(tab\there, line\nbreak)" << true;
    QTest::newRow("letters beyond ASCII") << "Démarrage ✓"
                                          << "Démarrage ✓" << true;
    QTest::newRow("percent") << "100%"
                             << "100%%" << false;
  }
  void switchesOnAndOff() {
    QFETCH(QString, folder);
    QFETCH(QString, exec);
    QFETCH(bool, glibStarts);
    const QString executable = Executable(folder, QStringLiteral("norvane"));
    SessionStart start(QStringLiteral("norvane"), executable);
    QVERIFY(!start.IsOn());

    start.SetOn(true);
    QVERIFY(start.IsOn());
    const std::optional<QString> entry = Entry(QStringLiteral("norvane"));
    QVERIFY(entry);
    if (testing::OnWindows) {
      // What the installer writes for its own norvane.exe.
      QCOMPARE(*entry, Quoted(QDir::toNativeSeparators(executable)));
    } else {
      const QString line = QStringLiteral("Exec=\"") + Path(QString()) + exec + "/norvane\"";
      QVERIFY2(entry->split(u'\n').contains(line), qPrintable(*entry));
      WriteExecutable(executable);
      CheckTheDesktopStarts(EntryFile(QStringLiteral("norvane")), executable, glibStarts);
      if (QTest::currentTestFailed()) return;
    }

    start.SetOn(false);
    QVERIFY(!start.IsOn());
    QVERIFY(!Entry(QStringLiteral("norvane")));
    // Nothing to remove is no failure.
    start.SetOn(false);
  }

  // An entry this program did not write, read as on only when it starts this executable; switching
  // on makes it this executable's in any case. On Linux {folder} stands for the temporary folder,
  // where this executable and a link to it are; on Windows no file is needed.
  void readsAnEntryLeftByOthers_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("on");
    if (testing::OnWindows) {
      const QString here = QDir::toNativeSeparators(WindowsExecutable);
      QTest::newRow("another executable") << Quoted(WindowsElsewhere) << false;
      QTest::newRow("this one, unquoted") << here << true;
      QTest::newRow("this one, in capitals") << Quoted(here.toUpper()) << true;
      QTest::newRow("this one, with forward slashes") << Quoted(WindowsExecutable) << true;
      return;
    }
    const QString head = QStringLiteral("[Desktop Entry]\nType=Application\nName=Norvane\n");
    const QString here = QStringLiteral("{folder}norvane/norvane");
    QTest::newRow("another executable") << head + "Exec=\"{folder}other/norvane\"\n" << false;
    QTest::newRow("this one, unquoted") << head + "Exec=" + here + "\n" << true;
    QTest::newRow("this one, with an argument") << head + "Exec=\"" + here + "\" --tray\n" << true;
    QTest::newRow("a link to this one") << head + "Exec=\"{folder}bin/norvane\"\n" << true;
    QTest::newRow("this one, hidden") << head + "Exec=" + here + "\nHidden=true\n" << false;
    QTest::newRow("this one, switched off in GNOME")
        << head + "Exec=" + here + "\nX-GNOME-Autostart-enabled=false\n"
        << false;
    QTest::newRow("this one in another group only")
        << head + "\n[Desktop Action tray]\nExec=" + here + "\n"
        << false;
    QTest::newRow("no Exec") << head << false;
  }
  void readsAnEntryLeftByOthers() {
    QFETCH(QString, entry);
    QFETCH(bool, on);
    QString executable = WindowsExecutable;
    QString other = WindowsElsewhere;
    if (!testing::OnWindows) {
      executable = Executable(QStringLiteral("norvane"), QStringLiteral("norvane"));
      other = Executable(QStringLiteral("other"), QStringLiteral("norvane"));
      WriteExecutable(executable);
      QDir().mkpath(Path(QStringLiteral("bin")));
      std::filesystem::create_symlink(executable.toStdString(),
                                      Path(QStringLiteral("bin/norvane")).toStdString());
      entry.replace(QStringLiteral("{folder}"), Path(QString()));
    }
    WriteEntry(QStringLiteral("norvane"), entry);
    SessionStart start(QStringLiteral("norvane"), executable);
    QCOMPARE(start.IsOn(), on);

    start.SetOn(true);
    QVERIFY(start.IsOn());
    QVERIFY(!SessionStart(QStringLiteral("norvane"), other).IsOn());
  }

  // Each program has an entry of its own, where the session and the installer look for it.
  void eachProgramKeepsItsOwnEntry() {
    SessionStart full(QStringLiteral("norvane"),
                      Executable(QStringLiteral("norvane"), QStringLiteral("norvane")));
    SessionStart lite(QStringLiteral("norvane-lite"),
                      Executable(QStringLiteral("norvane-lite"), QStringLiteral("norvane-lite")));
    full.SetOn(true);
    lite.SetOn(true);
    QVERIFY(full.IsOn());
    QVERIFY(lite.IsOn());
    if (testing::OnWindows) {
      // By these very names: the registry keeps a value's name as it was first written.
      const QStringList values = QSettings(RunKey, QSettings::NativeFormat).childKeys();
      for (const QString& value : RunValues) QVERIFY2(values.contains(value), qPrintable(value));
    } else {
      QVERIFY(QFileInfo::exists(EntryFile(QStringLiteral("norvane"))));
      QVERIFY(QFileInfo::exists(EntryFile(QStringLiteral("norvane-lite"))));
    }

    full.SetOn(false);
    QVERIFY(!full.IsOn());
    QVERIFY(lite.IsOn());
  }

  // Places that refuse the entry for any process, root too: a file where the autostart folder
  // should be, a folder where the entry should be.
  void aRefusedEntryNamesItsPlace_data() {
    QTest::addColumn<bool>("on");
    QTest::addColumn<QString>("blocked");
    QTest::addColumn<bool>("isFile");
    QTest::newRow("on, a file for the autostart folder") << true << "config/autostart" << true;
    QTest::newRow("on, a folder for the entry")
        << true << "config/autostart/norvane.desktop" << false;
    QTest::newRow("off, a folder for the entry")
        << false << "config/autostart/norvane.desktop" << false;
  }
  void aRefusedEntryNamesItsPlace() {
    if (testing::OnWindows) QSKIP("Windows keeps the entry in the registry");
    QFETCH(bool, on);
    QFETCH(QString, blocked);
    QFETCH(bool, isFile);
    const QString place = Path(blocked);
    if (isFile) {
      QDir().mkpath(QFileInfo(place).absolutePath());
      testing::WriteFile(place.toStdString(), "");
    } else {
      QDir().mkpath(place);
    }
    SessionStart start(QStringLiteral("norvane"),
                       Executable(QStringLiteral("norvane"), QStringLiteral("norvane")));
    CheckRefused(start, on, Quoted(place));
    if (QTest::currentTestFailed()) return;
    QVERIFY(!start.IsOn());
    QVERIFY(QFileInfo::exists(place));
    QCOMPARE(QFileInfo(place).isFile(), isFile);
  }

  // The Run key refusing changes by its rights: another copy's value stays, and so does this one's.
  void aRefusedRunValueNamesTheKey_data() {
    QTest::addColumn<bool>("on");
    QTest::newRow("on, over another copy's") << true;
    QTest::newRow("off") << false;
  }
  void aRefusedRunValueNamesTheKey() {
    if (!testing::OnWindows) QSKIP("Only Windows keeps the entry in the registry");
    QFETCH(bool, on);
    SessionStart start(QStringLiteral("norvane"), WindowsExecutable);
    if (on) {
      WriteEntry(QStringLiteral("norvane"), Quoted(WindowsElsewhere));
    } else {
      start.SetOn(true);
    }
    const std::optional<QString> before = Entry(QStringLiteral("norvane"));
    QVERIFY(testing::RefuseRunKeyChanges());
    CheckRefused(start, on, Quoted(QStringLiteral("Norvane")) + " of " + RunKey);
    if (QTest::currentTestFailed()) return;
    QCOMPARE(Entry(QStringLiteral("norvane")), before);
  }
};

}  // namespace norvane

QTEST_GUILESS_MAIN(norvane::SessionStartTest)
#include "SessionStartTest.moc"
