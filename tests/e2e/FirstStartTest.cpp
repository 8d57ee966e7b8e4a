// The real executables, each copied into an empty folder and started there as a user would.

#include <QtTest>

#include "PlatformFacts.h"
#include "StartedProgram.h"

namespace norvane {

namespace {

// The system folder's calculator, as the full program defaults to it.
QString SystemCalculator() {
  return testing::OnWindows ? qEnvironmentVariable("SystemRoot") + R"(\system32\calc.exe)"
                            : QStringLiteral("/usr/bin/calc.exe");
}

}  // namespace

class FirstStartTest : public QObject {
  Q_OBJECT

 private slots:
  void createsSettingsAndLogBesideTheExecutable_data() {
    QTest::addColumn<QString>("built");
    QTest::addColumn<QString>("subfolder");
    QTest::addColumn<QString>("settingsName");
    QTest::addColumn<QString>("scheduledFile");
    const QString lite = QStringLiteral(R"(%windir%\system32\calc.exe)");
    QTest::newRow("norvane") << NORVANE_EXECUTABLE << ""
                             << "norvane.ini" << SystemCalculator();
    QTest::newRow("norvane-lite") << NORVANE_LITE_EXECUTABLE << ""
                                  << "norvane-lite.ini" << lite;
    QTest::newRow("norvane-pilot") << NORVANE_PILOT_EXECUTABLE << ""
                                   << "norvane-pilot.ini" << lite;
    // Letters of three scripts, none of them in every code page.
    QTest::newRow("norvane in a folder of many scripts")
        << NORVANE_EXECUTABLE
        << QString::fromUtf8("J\u00fcrgen \u042e\u0440\u0438\u0439 \u4e2d\u6587") << "norvane.ini"
        << SystemCalculator();
  }
  void createsSettingsAndLogBesideTheExecutable() {
    QFETCH(QString, built);
    QFETCH(QString, subfolder);
    QFETCH(QString, settingsName);
    QFETCH(QString, scheduledFile);
    testing::TemporaryFolder temporary;
    const QDir folder(QString::fromStdString(temporary.File(subfolder.toStdString())));
    QVERIFY(folder.mkpath(QStringLiteral(".")));
    const QString exe = folder.filePath(QFileInfo(built).fileName());
    QVERIFY(QFile::copy(built, exe));

    testing::StartedProgram program(exe);
    QVERIFY(program.Started());
    const QString ini = QDir::toNativeSeparators(folder.filePath(settingsName));
    const QString log = QDir::toNativeSeparators(folder.filePath(QStringLiteral("LogFile.log")));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(ini) && QFile::exists(log), 20000);

    const auto read = [](const QString& path) {
      return QString::fromStdString(testing::ReadFile(path.toStdString()));
    };
    // On Windows a file whose paths the code page cannot hold is written in UTF-16 with its mark,
    // as the profile API reads it; every other file is narrow text.
    const bool wide = testing::OnWindows && !subfolder.isEmpty();
    const auto readSettings = [&](const QString& path) {
      const std::string bytes = testing::ReadFile(path.toStdString());
      if (!wide) return QString::fromStdString(bytes);
      if (!bytes.starts_with("\xFF\xFE")) return QString();
      return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.data() + 2),
                                static_cast<qsizetype>((bytes.size() - 2) / 2));
    };
    QTRY_COMPARE_WITH_TIMEOUT(read(log), "Default Settings save to " + ini + "\r\n", 5000);
    QTRY_VERIFY_WITH_TIMEOUT(readSettings(ini).contains("[Files]"), 5000);
    // The text as written: QSettings would read the backslashes of a Windows path as escapes.
    const QStringList lines =
        readSettings(ini).split(QString::fromLatin1(testing::SettingsLineEnd));
    QCOMPARE(lines.filter(QStringLiteral("[")).size(), 5);
    QVERIFY(lines.contains("DebugLevel=3"));
    QVERIFY(lines.contains("PathLogFile=" + log));
    // The folder the log is the default one of, so that a copy of it moved elsewhere keeps its own.
    QVERIFY(lines.contains("WrittenInFolder=" + QDir::toNativeSeparators(folder.absolutePath())));
    QVERIFY(lines.contains("PathStartFile=" + scheduledFile));
    QVERIFY(lines.contains("PathFinishFile=" + scheduledFile));
  }
};

}  // namespace norvane

QTEST_GUILESS_MAIN(norvane::FirstStartTest)
#include "FirstStartTest.moc"
