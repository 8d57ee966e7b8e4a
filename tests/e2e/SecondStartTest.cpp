// One schedule per folder, with the real programs: a second copy from the same folder, of any of
// them and whatever temporary folder it is given, says so and goes without touching the settings
// or the log; a copy in another folder runs, and so does one started after the first was killed;
// on a full disk one copy runs at most.

#include <QtTest>
#include <csignal>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include <unistd.h>

#include "SmallDisk.h"
#include "StartedProgram.h"

namespace norvane {

using testing::ReadFile;
using testing::StartedProgram;

namespace {

const QString AlreadyRunning = QStringLiteral("Norvane is already running.\n");

bool Exists(const testing::TemporaryFolder& folder, const std::string& name) {
  return QFile::exists(QString::fromStdString(folder.File(name)));
}

bool StartupLogSaved(const std::string& path) {
  return QString::fromStdString(ReadFile(path)).endsWith(QString(49, u'_') + "\r\n");
}

// The environment variable has `value` for the programs started while this lives.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const std::string& value)
      : name_(name),
        saved_(qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt) {
    qputenv(name, QByteArray::fromStdString(value));
  }
  ~ScopedVariable() {
    if (saved_) {
      qputenv(name_, *saved_);
    } else {
      qunsetenv(name_);
    }
  }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  const char* name_;
  std::optional<QByteArray> saved_;
};

}  // namespace

class SecondStartTest : public QObject {
  Q_OBJECT

 private slots:
  void aSecondCopyOfTheFolderGivesWay_data() {
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("otherTemporaryFolder");
    QTest::newRow("norvane twice") << NORVANE_EXECUTABLE << NORVANE_EXECUTABLE << false;
    QTest::newRow("norvane, then norvane-lite")
        << NORVANE_EXECUTABLE << NORVANE_LITE_EXECUTABLE << false;
    QTest::newRow("norvane-pilot, then norvane")
        << NORVANE_PILOT_EXECUTABLE << NORVANE_EXECUTABLE << false;
    QTest::newRow("norvane twice, the second with a TMPDIR of its own")
        << NORVANE_EXECUTABLE << NORVANE_EXECUTABLE << true;
  }
  // The second copy ends at once, of itself, with no box to wait on: one would never be answered
  // here. Had the copy gone on to a window of its own, it would still be running.
  void aSecondCopyOfTheFolderGivesWay() {
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(bool, otherTemporaryFolder);
    testing::TemporaryFolder folder;
    const testing::TemporaryFolder temporary;
    const std::string settings = QFileInfo(first).baseName().toStdString() + ".ini";
    StartedProgram running(CopyInto(folder, first));
    QVERIFY(running.Started());
    QTRY_VERIFY_WITH_TIMEOUT(Exists(folder, "LogFile.log") && Exists(folder, settings), 10000);
    const std::string log = ReadFile(folder.File("LogFile.log"));
    const std::string ini = ReadFile(folder.File(settings));

    const QString secondCopy = CopyInto(folder, second);
    std::optional<ScopedVariable> named;
    if (otherTemporaryFolder) named.emplace("TMPDIR", temporary.Path().string());
    StartedProgram later(secondCopy);
    named.reset();
    QVERIFY(later.Started());
    QCOMPARE(later.WaitForEnd(), testing::Ending::OfItself);
    QCOMPARE(later.ExitCode(), 1);
    QVERIFY(later.StandardError().contains(AlreadyRunning));
    QVERIFY(running.Running());
    QCOMPARE(ReadFile(folder.File("LogFile.log")), log);
    QCOMPARE(ReadFile(folder.File(settings)), ini);
    const std::string secondSettings = QFileInfo(second).baseName().toStdString() + ".ini";
    QCOMPARE(Exists(folder, secondSettings), secondSettings == settings);
    QVERIFY(!running.StandardError().contains(AlreadyRunning));
  }

  void copiesInOtherFoldersRun() {
    testing::TemporaryFolder one;
    testing::TemporaryFolder other;
    StartedProgram first(CopyInto(one, NORVANE_EXECUTABLE));
    StartedProgram second(CopyInto(other, NORVANE_EXECUTABLE));
    QVERIFY(first.Started());
    QVERIFY(second.Started());
    QTRY_VERIFY_WITH_TIMEOUT(Exists(one, "LogFile.log") && Exists(other, "LogFile.log") &&
                                 Exists(one, "norvane.ini") && Exists(other, "norvane.ini"),
                             10000);
    first.Send(SIGTERM);
    second.Send(SIGTERM);
    QCOMPARE(first.WaitForEnd(), testing::Ending::OfItself);
    QCOMPARE(second.WaitForEnd(), testing::Ending::OfItself);
    QVERIFY(StartupLogSaved(one.File("LogFile.log")));
    QVERIFY(StartupLogSaved(other.File("LogFile.log")));
  }

  // Four copies started one after another in a folder on a full disk, whose user's folders are on
  // it too. The lock needs no byte of the disk: where a file can still be made, the first copy
  // holds the folder, though its start-up cannot write, and the others give way; where none can be
  // made, neither can the user's folders, and each copy says why in a box and on standard error,
  // and none runs a schedule.
  void aFullDiskRunsOneCopyAtMost_data() {
    QTest::addColumn<QString>("full");
    QTest::addColumn<QString>("reason");  // why the lock cannot be made, if it cannot
    QTest::newRow("with no byte left") << "bytes"
                                       << "";
    QTest::newRow("with no file left") << "files"
                                       << "No space left on device";
    QTest::newRow("read-only") << "read-only"
                               << "Read-only file system";
  }
  void aFullDiskRunsOneCopyAtMost() {
    QFETCH(QString, full);
    QFETCH(QString, reason);
    const testing::TemporaryFolder folder;
    // Room for the program, whose size differs between builds (a sanitizer's is larger), and a
    // little more to fill.
    const auto programMiB = std::filesystem::file_size(NORVANE_RUN_PRESSED_EXECUTABLE) >> 20;
    const testing::SmallDisk disk(folder.Path() / "disk",
                                  "size=" + std::to_string(programMiB + 8) + "m,nr_inodes=64");
    if (!disk.Error().empty()) QSKIP(("no small disk of its own: " + disk.Error()).c_str());
    const QString exe = QString::fromStdString(disk.File("norvane-run-pressed"));
    QVERIFY(QFile::copy(NORVANE_RUN_PRESSED_EXECUTABLE, exe));
    if (full == "bytes") disk.FillBytes();
    if (full == "files") disk.FillFiles();
    const ScopedVariable config("XDG_CONFIG_HOME", disk.File("config"));
    const ScopedVariable state("XDG_STATE_HOME", disk.File("state"));
    if (full == "read-only") QVERIFY(disk.MakeReadOnly());
    const QString cannot =
        QStringLiteral(
            "Cannot create folder \"%1\". %3\nCannot open the lock file \"%2\". %3. Norvane "
            "does not run without it.\n")
            .arg(QString::fromStdString(disk.File("config/norvane-run-pressed")),
                 QString::fromStdString(disk.File("norvane.lock")), reason);

    std::vector<std::unique_ptr<StartedProgram>> copies;
    for (int n = 0; n < 4; ++n) {
      StartedProgram& copy = *copies.emplace_back(std::make_unique<StartedProgram>(exe));
      QVERIFY(copy.Started());
      if (reason.isEmpty() && n > 0) {
        QCOMPARE(copy.WaitForEnd(), testing::Ending::OfItself);
        QCOMPARE(copy.ExitCode(), 1);
        QVERIFY(copy.StandardError().contains(AlreadyRunning));
        continue;
      }
      // The first copy's start-up fails to write and says so in its box; the others' boxes say
      // why the lock cannot be made.
      QTRY_VERIFY_WITH_TIMEOUT(copy.StandardOutput().contains("Box shown\n"), 10000);
      QCOMPARE(copy.StandardError().contains(cannot), !reason.isEmpty());
    }
    QVERIFY(copies.front()->Running());
    QVERIFY(!std::filesystem::exists(disk.File("norvane-run-pressed.ini")));
    QVERIFY(!std::filesystem::exists(disk.File("LogFile.log")));
    QVERIFY(!std::filesystem::exists(disk.File("config")));
  }

  // A killed copy leaves its lock and its socket behind; neither keeps the folder.
  void aCopyStartedAfterACrashRuns() {
    testing::TemporaryFolder folder;
    const QString exe = CopyInto(folder, NORVANE_EXECUTABLE);
    const std::string log = folder.File("LogFile.log");
    {
      StartedProgram crashed(exe);
      QVERIFY(crashed.Started());
      QTRY_VERIFY_WITH_TIMEOUT(Exists(folder, "LogFile.log") && Exists(folder, "norvane.ini"),
                               10000);
      crashed.Send(SIGKILL);
      QCOMPARE(crashed.WaitForEnd(), testing::Ending::Killed);
      QVERIFY(Exists(folder, "norvane.lock"));
    }
    // Start-up makes the log file again when it is missing: the sign that this copy got past the
    // folder's lock.
    std::filesystem::remove(log);
    StartedProgram next(exe);
    QVERIFY(next.Started());
    QTRY_VERIFY_WITH_TIMEOUT(Exists(folder, "LogFile.log"), 10000);
    next.Send(SIGTERM);
    QCOMPARE(next.WaitForEnd(), testing::Ending::OfItself);
    QCOMPARE(next.ExitCode(), 0);
    QVERIFY(StartupLogSaved(log));
    QVERIFY(!next.StandardError().contains(AlreadyRunning));
  }
};

}  // namespace norvane

QTEST_GUILESS_MAIN(norvane::SecondStartTest)
#include "SecondStartTest.moc"
