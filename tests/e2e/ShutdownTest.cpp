// The real programs ended by a signal, as a logout or a terminal ends them: the log file then
// holds the log up to that moment, and a burst of signals ends the program once; ended by SIGKILL
// after an event, it holds the lines up to that event; killed in the middle of a save, it leaves a
// temporary file that the next start removes.

#include <QTime>
#include <QtTest>
#include <csignal>
#include <regex>
#include <vector>

#include "FirstRangeSettings.h"
#include "StartedProgram.h"

namespace norvane {

using testing::ReadFile;
using testing::StartedProgram;

namespace {

const QString Rule(49, u'_');

QStringList LinesOf(const std::string& path) {
  QStringList lines = QString::fromStdString(ReadFile(path)).split(QStringLiteral("\r\n"));
  lines.removeLast();  // after the last line's end
  return lines;
}

bool Exists(const testing::TemporaryFolder& folder, const char* name) {
  return QFile::exists(QString::fromStdString(folder.File(name)));
}

// The names of the temporary files of a killed save of the settings or the log in the folder.
QStringList LeftoversIn(const std::filesystem::path& folder) {
  const QRegularExpression temporary(
      "^(norvane\\.ini|norvane\\.plan|LogFile\\.log)\\.norvane-tmp-[A-Za-z0-9]{6}$");
  QStringList found;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const QString name = QString::fromStdString(entry.path().filename().string());
    if (temporary.match(name).hasMatch()) found << name;
  }
  return found;
}

}  // namespace

class ShutdownTest : public QObject {
  Q_OBJECT

 private slots:
  void aSignalSavesTheStartupLog_data() {
    QTest::addColumn<QString>("built");
    QTest::addColumn<int>("signal");
    QTest::addColumn<QString>("settingsName");
    QTest::newRow("norvane, SIGTERM") << NORVANE_EXECUTABLE << SIGTERM << "norvane.ini";
    QTest::newRow("norvane, SIGINT") << NORVANE_EXECUTABLE << SIGINT << "norvane.ini";
    QTest::newRow("norvane, SIGHUP") << NORVANE_EXECUTABLE << SIGHUP << "norvane.ini";
    QTest::newRow("norvane-lite, SIGTERM")
        << NORVANE_LITE_EXECUTABLE << SIGTERM << "norvane-lite.ini";
    QTest::newRow("norvane-pilot, SIGHUP")
        << NORVANE_PILOT_EXECUTABLE << SIGHUP << "norvane-pilot.ini";
  }
  // At first start the file gets the one line logged before the defaults are written; the rest
  // of the start-up reaches it only through the save on the way out.
  void aSignalSavesTheStartupLog() {
    QFETCH(QString, built);
    QFETCH(int, signal);
    QFETCH(QString, settingsName);
    testing::TemporaryFolder folder;
    StartedProgram program(CopyInto(folder, built));
    QVERIFY(program.Started());
    QTRY_VERIFY_WITH_TIMEOUT(
        Exists(folder, "LogFile.log") && Exists(folder, settingsName.toUtf8().constData()), 10000);
    program.Send(signal);
    QCOMPARE(program.WaitForEnd(), testing::Ending::OfItself);
    QCOMPARE(program.ExitCode(), 0);

    const QStringList log = LinesOf(folder.File("LogFile.log"));
    QCOMPARE(log.first(), QString::fromStdString("Default Settings save to " +
                                                 folder.File(settingsName.toStdString())));
    QVERIFY(log.contains(QStringLiteral("Test is OFF")));
    QCOMPARE(log.last(), Rule);
  }

  // Signals in a row, spaced as a shell's loop sends them: the first ends the program, and those
  // that come while it ends, after the log is saved, are absorbed rather than ending it by their
  // default action.
  void aBurstOfSignalsEndsTheProgramOnce() {
    testing::TemporaryFolder folder;
    const QString copy = CopyInto(folder, NORVANE_EXECUTABLE);
    StartedProgram program(copy);
    QVERIFY(program.Started());
    QTRY_VERIFY_WITH_TIMEOUT(Exists(folder, "LogFile.log") && Exists(folder, "norvane.ini"), 10000);
    const int burst[] = {SIGTERM, SIGINT, SIGHUP};
    for (int sent = 0; sent < 200; ++sent) {
      program.Send(burst[sent % 3]);
      QTest::qSleep(1);
    }
    QCOMPARE(program.WaitForEnd(), testing::Ending::OfItself);
    QCOMPARE(program.ExitCode(), 0);
    QCOMPARE(LinesOf(folder.File("LogFile.log")).last(), Rule);

    // The folder's lock went with it: the next copy runs, and does not give way.
    StartedProgram next(copy);
    QVERIFY(next.Started());
    QTest::qWait(1500);
    QVERIFY2(next.Running(), qPrintable(next.StandardError()));
    QVERIFY(!next.StandardError().contains(QStringLiteral("already running")));
    next.Send(SIGTERM);
    QCOMPARE(next.WaitForEnd(), testing::Ending::OfItself);
  }

  void aFailedSaveOnASignalStillEnds_data() {
    QTest::addColumn<bool>("readOnly");  // or else a folder takes the log file's place
    QTest::newRow("a folder in its place") << false;
    QTest::newRow("read-only") << true;
  }
  void aFailedSaveOnASignalStillEnds() {
    QFETCH(bool, readOnly);
    testing::TemporaryFolder folder;
    // The start-up writes the log, then the settings, then the log again if it is not there; the
    // leftover it removes once it is over tells when the log may be put out of reach.
    const std::string leftover = folder.File("LogFile.log.norvane-tmp-a8Xk2Q");
    testing::WriteFile(leftover, "");
    StartedProgram program(CopyInto(folder, NORVANE_EXECUTABLE));
    QVERIFY(program.Started());
    QTRY_VERIFY_WITH_TIMEOUT(!std::filesystem::exists(leftover), 10000);
    const std::string log = folder.File("LogFile.log");
    const std::string before = ReadFile(log);
    if (!readOnly) {
      std::filesystem::remove(log);
      std::filesystem::create_directory(log);
    } else if (!testing::MakeReadOnly(log)) {
      QSKIP(qPrintable(QStringLiteral("cannot be made read-only here: ") + testing::ReadOnlyLimit));
    }
    program.Send(SIGTERM);
    QCOMPARE(program.WaitForEnd(), testing::Ending::OfItself);
    QCOMPARE(program.ExitCode(), 0);
    const QStringList told = program.StandardError().split(u'\n');
    const QString cannot = QString::fromStdString("Cannot create file \"" + log + "\". ");
    QCOMPARE(told.filter(cannot).size(), 1);
    if (readOnly) {
      QCOMPARE(ReadFile(log), before);
    } else {
      QVERIFY(std::filesystem::is_empty(log));
    }
    testing::MakeWritable(log);
  }

  // The box of a start-up that could not read its settings waits for a hand; a signal ends the
  // program all the same, and saves the log as any other end does: this run's, which holds no
  // line yet, in place of the earlier run's.
  void aSignalWhileTheStartupsErrorBoxIsOpenEndsTheProgram() {
    testing::TemporaryFolder folder;
    const QString exe = CopyInto(folder, NORVANE_RUN_PRESSED_EXECUTABLE);
    testing::WriteFile(folder.File("norvane-run-pressed.ini"),
                       "[First time range]\nStartFromDwn=00:30:00\nStartFromUp=25:99\n");
    const std::string log = folder.File("LogFile.log");
    testing::WriteFile(log, "earlier run\r\n");
    StartedProgram program(exe);
    QVERIFY(program.Started());
    QTRY_VERIFY_WITH_TIMEOUT(program.StandardOutput().contains("Box shown\n"), 10000);
    program.Send(SIGTERM);
    QCOMPARE(program.WaitForEnd(), testing::Ending::OfItself);
    QCOMPARE(program.ExitCode(), 0);
    QVERIFY2(!program.StandardOutput().contains("Run pressed"), "the box stood in the way");
    QCOMPARE(ReadFile(log), std::string());
  }

  void aSignalAfterRunSavesRunsLines() {
    testing::TemporaryFolder folder;
    StartedProgram program(CopyInto(folder, NORVANE_RUN_PRESSED_EXECUTABLE));
    QVERIFY(program.Started());
    QTRY_VERIFY_WITH_TIMEOUT(program.StandardOutput().contains("Run pressed\n"), 10000);
    program.Send(SIGTERM);
    QCOMPARE(program.WaitForEnd(), testing::Ending::OfItself);
    QCOMPARE(program.ExitCode(), 0);

    const QStringList log = LinesOf(folder.File("LogFile.log"));
    const qsizetype rule = log.indexOf(Rule);
    QVERIFY(rule > 0);
    const QStringList run = log.mid(rule + 1);
    QVERIFY2(run.size() >= 4, qPrintable(run.join(u'|')));
    // The draws come first, then what Run armed, between two looks at the clock.
    QVERIFY(run.first().startsWith(QStringLiteral("TotalMin=")));
    QCOMPARE(run.filter(QRegularExpression("^Waiting \\d+ miliseconds$")).size(), 1);
    QCOMPARE(run.filter(QRegularExpression("^Date Time is now ")).size(), 2);
    // Then, after the second look, the default scheduled file that this system lacks.
    const QString lastLook = run.filter(QRegularExpression("^Date Time is now ")).last();
    const QStringList after = run.mid(run.lastIndexOf(lastLook) + 1);
    QCOMPARE(after.size(), 2);
    for (const QString& line : after) {
      QVERIFY2(line.endsWith(QStringLiteral("\" does not exist")), qPrintable(line));
    }
  }

  // A save killed in the middle, by the file-size limit, leaves its temporary file; the next
  // start removes it, and only it. At the first start the log's first line is written before the
  // settings, so a limit between their sizes stops the settings' save; with the settings in place
  // and naming a log elsewhere that is not there yet, the start-up's first write is the log.
  void aKilledSavesLeftoverGoesAtTheNextStart_data() {
    QTest::addColumn<QString>("logFolder");  // empty for the executable's
    QTest::addColumn<int>("fileSizeLimit");
    QTest::newRow("the settings, beside the executable") << QString() << 200;
    QTest::newRow("the log, in a folder of its own") << QString("logs") << 16;
  }
  void aKilledSavesLeftoverGoesAtTheNextStart() {
    QFETCH(QString, logFolder);
    QFETCH(int, fileSizeLimit);
    testing::TemporaryFolder folder;
    const QString exe = CopyInto(folder, NORVANE_EXECUTABLE);
    const std::string settings = folder.File("norvane.ini");
    std::filesystem::path leftFolder = folder.Path();
    if (!logFolder.isEmpty()) {
      {
        StartedProgram first(exe);
        QVERIFY(first.Started());
        QTRY_VERIFY_WITH_TIMEOUT(Exists(folder, "LogFile.log") && Exists(folder, "norvane.ini"),
                                 10000);
      }
      leftFolder /= logFolder.toStdString();
      std::filesystem::create_directory(leftFolder);
      const std::string log = (leftFolder / "LogFile.log").string();
      testing::WriteFile(settings,
                         std::regex_replace(ReadFile(settings), std::regex("PathLogFile=.*"),
                                            "PathLogFile=" + log));
    }
    // Files like the program's leftovers that are not: none of them may go.
    const std::vector<std::string> others = {"norvane.ini.norvane-tmp-a8Xk2",
                                             "notes.txt.norvane-tmp-a8Xk2Q", "LogFile.log.a8Xk2Q"};
    for (const std::string& name : others) testing::WriteFile((leftFolder / name).string(), "");

    {
      StartedProgram killed("prlimit",
                            {"--fsize=" + QString::number(fileSizeLimit), "--core=0", exe});
      QVERIFY(killed.Started());
      QCOMPARE(killed.WaitForEnd(), testing::Ending::Killed);
    }
    QCOMPARE(LeftoversIn(leftFolder).size(), 1);
    // A save of the plan killed the same way leaves its own, beside the executable.
    testing::WriteFile(folder.File("norvane.plan.norvane-tmp-Ab12Cd"), "Norvane plan 1\n");

    StartedProgram next(exe);
    QVERIFY(next.Started());
    QTRY_VERIFY_WITH_TIMEOUT(
        Exists(folder, "norvane.ini") && std::filesystem::exists(leftFolder / "LogFile.log"),
        10000);
    next.Send(SIGTERM);
    QCOMPARE(next.WaitForEnd(), testing::Ending::OfItself);
    QCOMPARE(LeftoversIn(leftFolder), QStringList());
    QCOMPARE(LeftoversIn(folder.Path()), QStringList());
    for (const std::string& name : others)
      QVERIFY2(std::filesystem::exists(leftFolder / name), name.c_str());
  }

  // The first start's window begins a few seconds ahead, where the program's lowest draws put
  // the event: time enough for the start-up and Run, and no more; the second range is off.
  void killedAfterAnEventTheLogHoldsItsLines() {
    testing::TemporaryFolder folder;
    const QString exe = CopyInto(folder, NORVANE_RUN_PRESSED_EXECUTABLE);
    const QTime start = QTime::currentTime().addSecs(3);
    const std::string log = folder.File("LogFile.log");
    testing::WriteFile(log, "");
    testing::WriteFile(
        folder.File("norvane-run-pressed.ini"),
        testing::FirstRangeSettings(start, start.addSecs(3600), "/bin/true", "/bin/true", log));

    StartedProgram program(exe);
    QVERIFY(program.Started());
    QTRY_VERIFY_WITH_TIMEOUT(program.StandardOutput().contains("Run pressed\n"), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(ReadFile(log).find("Executing Start File") != std::string::npos,
                             10000);
    program.Send(SIGKILL);
    QCOMPARE(program.WaitForEnd(), testing::Ending::Killed);

    const QStringList lines = LinesOf(log);
    const qsizetype rule = lines.indexOf(Rule);
    QVERIFY(rule > 0);
    QCOMPARE(lines.mid(rule).filter(QRegularExpression("^First Start at ")).size(), 1);
    // The event's own lines end the file: its execution, the next event and the wait for it.
    QVERIFY2(lines.size() >= 3, qPrintable(lines.join(u'|')));
    QVERIFY(lines[lines.size() - 3].endsWith(QStringLiteral(" Executing Start File")));
    QVERIFY(lines[lines.size() - 2].startsWith(QStringLiteral("First Finish at ")));
    QVERIFY(lines.last().startsWith(QStringLiteral("Waiting ")));
  }
};

}  // namespace norvane

QTEST_GUILESS_MAIN(norvane::ShutdownTest)
#include "ShutdownTest.moc"
