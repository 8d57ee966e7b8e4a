// One schedule per folder, with the real programs: a second copy from the same folder, of any of
// them and whatever temporary folder it is given, says so and goes without touching the settings
// or the log; a copy in another folder runs, and so does one started after the first was killed.

#include <QtTest>
#include <csignal>
#include <optional>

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

// TMPDIR names `folder` for the programs started while this lives.
class ScopedTmpdir {
 public:
  explicit ScopedTmpdir(const std::filesystem::path& folder)
      : saved_(qEnvironmentVariableIsSet("TMPDIR") ? std::optional(qgetenv("TMPDIR"))
                                                   : std::nullopt) {
    qputenv("TMPDIR", QByteArray::fromStdString(folder.string()));
  }
  ~ScopedTmpdir() {
    if (saved_) {
      qputenv("TMPDIR", *saved_);
    } else {
      qunsetenv("TMPDIR");
    }
  }
  ScopedTmpdir(const ScopedTmpdir&) = delete;
  ScopedTmpdir& operator=(const ScopedTmpdir&) = delete;

 private:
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
    std::optional<ScopedTmpdir> named;
    if (otherTemporaryFolder) named.emplace(temporary.Path());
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
