// The real program ended in the middle of a schedule, by a signal or a kill, and started again:
// the next start takes up the plan the first left, and its drawn moments open their files at the
// same seconds as if nothing had happened; a plan that cannot be taken up is set aside and the
// start goes on as a first one, with no box in the way.

#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <QtTest>
#include <csignal>

#include "FirstRangeSettings.h"
#include "StartedProgram.h"

namespace norvane {

using testing::CopyInto;
using testing::ReadFile;
using testing::StartedProgram;
using testing::TemporaryFolder;

namespace {

bool Exists(const std::string& path) { return QFile::exists(QString::fromStdString(path)); }

// What the test puts where the plan should be.
enum class Made { File, NamedPipe, LinkToZero, Folder };

// When the recorder copy at `path` ran, in milliseconds since 1970, or -1 before it has.
qint64 RanAt(const QString& path) {
  // This is the name RecordRun.cpp gives its record, the program's own path with ".ran" added, so
  // each recorder copy has a record of its own.
  const std::string record = path.toStdString() + ".ran";
  if (!Exists(record)) return -1;
  const QString text = QString::fromStdString(ReadFile(record)).trimmed();
  // Each run appends one line, so "1000\n" trims to 1000, while "1000\n2000\n" keeps a line break
  // inside and gives -2.
  return text.contains(u'\n') ? -2 : text.toLongLong();  // -2: it ran more than once
}

}  // namespace

class ResumeTest : public QObject {
  Q_OBJECT

 private slots:
  void theNextStartOpensTheFilesAtTheDrawnSeconds_data() {
    QTest::addColumn<int>("signal");
    QTest::newRow("ended by SIGTERM") << SIGTERM;
    QTest::newRow("ended by a terminal's hangup") << SIGHUP;
    QTest::newRow("killed") << SIGKILL;
  }
  void theNextStartOpensTheFilesAtTheDrawnSeconds() {
    QFETCH(int, signal);
    const QDateTime now = QDateTime::currentDateTime();
    // The settings hold whole seconds, so the milliseconds are taken off: at 12:00:00.400 the
    // start is 12:00:06.000. That leaves between five and six seconds for the first program to
    // press Run and end, and for the next to take over.
    const QDateTime start = now.addSecs(6).addMSecs(-now.time().msec());
    const QDateTime finish = start.addSecs(3);
    // The settings carry times of day without a date, so a finish past midnight would read as
    // earlier than the start.
    if (finish.date() != now.date()) QSKIP("the schedule would cross midnight");
    TemporaryFolder folder;
    const QString exe = CopyInto(folder, NORVANE_RUN_PRESSED_EXECUTABLE);
    const QString startFile = folder.File("start-run").c_str();
    const QString finishFile = folder.File("finish-run").c_str();
    // Two copies under different names keep the start's record apart from the finish's.
    QFile::copy(NORVANE_RECORD_RUN_EXECUTABLE, startFile);
    QFile::copy(NORVANE_RECORD_RUN_EXECUTABLE, finishFile);
    const std::string log = folder.File("LogFile.log");
    testing::WriteFile(
        folder.File("norvane-run-pressed.ini"),
        testing::FirstRangeSettings(start.time(), finish.time(), startFile, finishFile, log));
    const std::string plan = folder.File("norvane-run-pressed.plan");

    {
      StartedProgram first(exe);
      QVERIFY(first.Started());
      QTRY_VERIFY_WITH_TIMEOUT(first.StandardOutput().contains("Run pressed\n"), 10000);
      // The signal must not come before the plan is on disk: SIGKILL leaves the program no chance
      // to write it afterwards.
      QTRY_VERIFY_WITH_TIMEOUT(Exists(plan), 5000);
      first.Send(signal);
      // SIGTERM and SIGHUP let the program end by its own exit, while SIGKILL cannot be handled.
      QCOMPARE(first.WaitForEnd(),
               signal == SIGKILL ? testing::Ending::Killed : testing::Ending::OfItself);
    }
    QVERIFY2(Exists(plan), "a program ended by anything but its user keeps its plan");
    const QString due = start.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    // The line break before the key ties the match to the beginning of a line, and the
    // milliseconds are "000" because the start was cut to a whole second.
    QVERIFY2(QString::fromStdString(ReadFile(plan)).contains("\nFirstStart=" + due),
             ReadFile(plan).c_str());
    // If the start file had already run, the second program would have no start moment left to
    // prove itself on.
    QCOMPARE(RanAt(startFile), -1);

    StartedProgram next(exe);
    QVERIFY(next.Started());
    QTRY_VERIFY_WITH_TIMEOUT(next.StandardOutput().contains("Resumed\n"), 10000);
    // A value of -2 ends this wait too, and then fails the range check below.
    QTRY_VERIFY_WITH_TIMEOUT(RanAt(finishFile) != -1, 20000);
    // A record of -1 or -2 gives a hugely negative difference, so a start file that never ran, or
    // ran twice, fails the same check as one opened early.
    const qint64 startLate = RanAt(startFile) - start.toMSecsSinceEpoch();
    const qint64 finishLate = RanAt(finishFile) - finish.toMSecsSinceEpoch();
    const QString lateness =
        QStringLiteral("start %1 ms, finish %2 ms").arg(startLate).arg(finishLate);
    qInfo("late by %s", qPrintable(lateness));
    QVERIFY2(startLate >= 0 && startLate < 1000, qPrintable(lateness));
    QVERIFY2(finishLate >= 0 && finishLate < 1000, qPrintable(lateness));

    next.Send(SIGTERM);
    QCOMPARE(next.WaitForEnd(), testing::Ending::OfItself);
    const QString saved = QString::fromStdString(ReadFile(log));
    QVERIFY(saved.contains("\r\nResuming the schedule drawn at "));
    // One entry for each file in the log shows that the resumed schedule did not open it a second
    // time.
    QCOMPARE(saved.count("Executing Start File"), 1);
    QCOMPARE(saved.count("Executing Finish File"), 1);
  }

  // What once stopped every start: a named pipe hung it, a link to a device that never ends
  // filled its memory.
  void aPlanThatCannotBeTakenUpIsSetAside_data() {
    QTest::addColumn<int>("made");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("reason");
    QTest::newRow("empty") << int(Made::File) << QByteArray() << "the file is empty";
    // The length is given because the bytes include zeros: without it the array would stop at the
    // first one and hold 7 bytes instead of 10.
    QTest::newRow("garbage") << int(Made::File)
                             << QByteArray("\x7f\x45\x4c\x46\x02\x01\x01\0\0\0", 10)
                             << "its first line is not \"Norvane plan 1\"";
    QTest::newRow("another edition")
        << int(Made::File) << QByteArray("Norvane plan 1\nEdition=norvane-pilot\n")
        << "it is the plan of norvane-pilot";
    QTest::newRow("a named pipe") << int(Made::NamedPipe) << QByteArray() << "it is a named pipe";
    QTest::newRow("a link to a device") << int(Made::LinkToZero) << QByteArray() << "it is a link";
    QTest::newRow("a folder") << int(Made::Folder) << QByteArray() << "it is a folder";
  }
  void aPlanThatCannotBeTakenUpIsSetAside() {
    QFETCH(int, made);
    QFETCH(QByteArray, content);
    QFETCH(QString, reason);
    TemporaryFolder folder;
    const QString exe = CopyInto(folder, NORVANE_RUN_PRESSED_EXECUTABLE);
    const std::string plan = folder.File("norvane-run-pressed.plan");
    switch (static_cast<Made>(made)) {
      case Made::File:
        testing::WriteFile(plan, content.toStdString());
        break;
      case Made::NamedPipe:
        // Opening a pipe for reading blocks until something opens it for writing, and nothing here
        // does.
        QCOMPARE(::mkfifo(plan.c_str(), 0600), 0);
        break;
      case Made::LinkToZero:
        QCOMPARE(::symlink("/dev/zero", plan.c_str()), 0);
        break;
      case Made::Folder:
        QVERIFY(QDir().mkdir(QString::fromStdString(plan)));
        break;
    }

    StartedProgram program(exe);
    QVERIFY(program.Started());
    // The helper says this only when it resumed no schedule and no modal box was open, so it also
    // shows that the plan was not taken up.
    QTRY_VERIFY_WITH_TIMEOUT(program.StandardOutput().contains("Run pressed\n"), 10000);
    QVERIFY2(!program.StandardOutput().contains("Box shown"), "nothing stands in the way");
    // Only a regular file is compared by content: reading the pipe would block, and the link leads
    // to a device without an end.
    if (static_cast<Made>(made) == Made::File) {
      QCOMPARE(ReadFile(plan + ".bad"), content.toStdString());
    } else {
      // The link is recognised as a link, without following it to the device; the pipe and the
      // folder are found by existence alone.
      QVERIFY(QFileInfo(QString::fromStdString(plan + ".bad")).isSymLink() ||
              Exists(plan + ".bad"));
    }
    program.Send(SIGTERM);
    QCOMPARE(program.WaitForEnd(), testing::Ending::OfItself);
    const QString saved = QString::fromStdString(ReadFile(folder.File("LogFile.log")));
    const QString line = QString::fromStdString("The plan \"" + plan + "\" was set aside as \"" +
                                                plan + ".bad\": ") +
                         reason + "\r\n";
    QVERIFY2(saved.contains(line), qPrintable(saved));
    // A link to a regular file also counts as a file for isFile, so links are ruled out
    // separately.
    QVERIFY2(QFileInfo(QString::fromStdString(plan)).isFile() &&
                 !QFileInfo(QString::fromStdString(plan)).isSymLink(),
             "the Run after it keeps a plan of its own");
  }
};

}  // namespace norvane

QTEST_GUILESS_MAIN(norvane::ResumeTest)
#include "ResumeTest.moc"
