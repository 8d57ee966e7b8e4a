// The desktop opener on this platform: what it finds, what it reports, and how it starts an
// executable.

#include <QtTest>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "TemporaryFolder.h"
#include "platform/FileOpener.h"

namespace norvane {

class FileOpenerTest : public QObject {
  Q_OBJECT

  static std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

 private slots:
  // As the shell looks for the file: on Windows through the environment variables in its path.
  void existsFindsWhatTheOpenerWouldOpen() {
    testing::TemporaryFolder folder;
    const std::string there = folder.File("there.txt");
    testing::WriteFile(there, "x");
    const SystemFileOpener opener;
    QVERIFY(opener.Exists(there));
    QVERIFY(!opener.Exists(folder.File("absent.txt")));
    QVERIFY(!opener.Exists(""));
#ifdef _WIN32
    QVERIFY(opener.Exists("%windir%\\system32\\kernel32.dll"));
    QVERIFY(!opener.Exists("%windir%\\system32\\absent.exe"));
#endif
  }

  // Opening is tried here only where it shows no box of the system's own.
#ifndef _WIN32
  void aMissingFileIsReported() {
    testing::TemporaryFolder folder;
    SystemFileOpener opener;
    const auto failure = opener.Open(folder.File("absent.sh"));
    QVERIFY(failure.has_value());
    QCOMPARE(*failure, std::string("the file does not exist"));
  }

  void anExecutableIsStartedWithoutAShellOrArguments() {
    testing::TemporaryFolder folder;
    // A shell would split this name at the blank and the semicolon.
    const std::string script = folder.File("run me; twice.sh");
    const std::string marker = folder.File("started");
    testing::WriteFile(script, "#!/bin/sh\necho $# > '" + marker + "'\n");
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);

    SystemFileOpener opener;
    QVERIFY(!opener.Open(script).has_value());
    QTRY_COMPARE(Contents(marker), std::string("0\n"));
  }
#endif
};

}  // namespace norvane

QTEST_MAIN(norvane::FileOpenerTest)
#include "FileOpenerTest.moc"
