// A portable copy's folder moved, or copied beside the original, and the copy started again there
// as a user starts it: the start-up goes on without a box about the log, and the log is the new
// folder's, the original's left as it was.

#include <QtTest>
#include <csignal>
#include <filesystem>
#include <regex>

#include "StartedProgram.h"

namespace norvane {

using testing::ReadFile;
using testing::StartedProgram;

namespace {

namespace fs = std::filesystem;

const QString Program = QStringLiteral("norvane-run-pressed");

QString ProgramIn(const fs::path& folder) {
  return QString::fromStdString((folder / Program.toStdString()).string());
}

// Started in the folder, it says what it did, or that a box stood in the way, and then ends by a
// signal, as a logout ends it; gives what it said.
QString StartAndEnd(const fs::path& folder) {
  StartedProgram program(ProgramIn(folder));
  if (!program.Started()) return QStringLiteral("not started");
  const auto said = [&] {
    const QString output = program.StandardOutput();
    return output.contains("Run pressed\n") || output.contains("Resumed\n") ||
           output.contains("Box shown\n");
  };
  if (!QTest::qWaitFor(said, 20000)) return QStringLiteral("nothing said");
  program.Send(SIGTERM);
  if (program.WaitForEnd() != testing::Ending::OfItself) return QStringLiteral("not ended");
  return program.StandardOutput();
}

}  // namespace

class MovedFolderTest : public QObject {
  Q_OBJECT

 private slots:
  void theCopyKeepsTheLogOfItsNewFolder_data() {
    QTest::addColumn<bool>("copied");
    // False: the settings file as earlier versions wrote it, which notes no folder; the log it
    // names is told in a box as one that cannot be made, and the start-up goes on.
    QTest::addColumn<bool>("noted");
    QTest::newRow("moved") << false << true;
    QTest::newRow("copied beside the original") << true << true;
    QTest::newRow("moved, with the settings of an earlier version") << false << false;
  }
  void theCopyKeepsTheLogOfItsNewFolder() {
    QFETCH(bool, copied);
    QFETCH(bool, noted);
    testing::TemporaryFolder temporary;
    const fs::path original = temporary.Path() / "norvane";
    fs::create_directory(original);
    QVERIFY(QFile::copy(NORVANE_RUN_PRESSED_EXECUTABLE, ProgramIn(original)));
    QVERIFY(StartAndEnd(original).contains("Run pressed\n"));
    const std::string ini = (original / (Program.toStdString() + ".ini")).string();
    const std::string originalLog = (original / "LogFile.log").string();
    QVERIFY(ReadFile(ini).find("WrittenInFolder=" + original.string()) != std::string::npos);
    if (!noted) {
      testing::WriteFile(ini,
                         std::regex_replace(ReadFile(ini), std::regex("WrittenInFolder=.*"), ""));
    }
    const std::string before = ReadFile(originalLog);

    // A folder name with a blank, as the folders users make have.
    const fs::path moved = temporary.Path() / "norvane copy";
    if (copied) {
      fs::copy(original, moved, fs::copy_options::recursive);
    } else {
      fs::rename(original, moved);
    }
    const QString said = StartAndEnd(moved);
    const std::string log = (moved / "LogFile.log").string();
    const QString logged = QString::fromStdString(ReadFile(log));
    QVERIFY2(said.contains("Resumed\n") == noted, qPrintable(said));
    QVERIFY2(said.contains("Box shown\n") != noted, qPrintable(said));
    const QString why =
        noted ? QString::fromStdString("The settings were written in " + original.string() +
                                       "; the log is saved to " + log)
              : QString::fromStdString(originalLog + " cannot be created; the log is saved to " +
                                       log);
    QVERIFY2(logged.split("\r\n").contains(why), qPrintable(logged));
    QVERIFY2(logged.contains("\r\nTest is OFF\r\n"), "the start-up went on");
    if (copied) QCOMPARE(ReadFile(originalLog), before);
  }
};

}  // namespace norvane

QTEST_GUILESS_MAIN(norvane::MovedFolderTest)
#include "MovedFolderTest.moc"
