// The real executables, each copied into an empty folder and started there as a user would.

#include <QProcess>
#include <QtTest>

#include "TemporaryFolder.h"

namespace norvane {

class FirstStartTest : public QObject {
  Q_OBJECT

 private slots:
  void createsSettingsAndLogBesideTheExecutable_data() {
    QTest::addColumn<QString>("built");
    QTest::addColumn<QString>("settingsName");
    QTest::addColumn<QString>("scheduledFile");
    QTest::newRow("norvane") << NORVANE_EXECUTABLE << "norvane.ini"
                             << "/usr/bin/calc.exe";
    QTest::newRow("norvane-lite") << NORVANE_LITE_EXECUTABLE << "norvane-lite.ini"
                                  << R"(%windir%\system32\calc.exe)";
    QTest::newRow("norvane-pilot") << NORVANE_PILOT_EXECUTABLE << "norvane-pilot.ini"
                                   << R"(%windir%\system32\calc.exe)";
  }
  void createsSettingsAndLogBesideTheExecutable() {
    QFETCH(QString, built);
    QFETCH(QString, settingsName);
    QFETCH(QString, scheduledFile);
    testing::TemporaryFolder folder;
    const QString exe =
        QString::fromStdString(folder.File(QFileInfo(built).fileName().toStdString()));
    QVERIFY(QFile::copy(built, exe));

    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(QDir::tempPath());
    program.start(exe, {});
    QVERIFY(program.waitForStarted());

    const QString ini = QString::fromStdString(folder.File(settingsName.toStdString()));
    const QString log = QString::fromStdString(folder.File("LogFile.log"));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(ini) && QFile::exists(log), 10000);
    program.kill();
    program.waitForFinished();

    QCOMPARE(QString::fromStdString(testing::ReadFile(log.toStdString())),
             "Default Settings save to " + ini + "\r\n");
    QSettings settings(ini, QSettings::IniFormat);
    QCOMPARE(settings.childGroups().size(), 5);
    QCOMPARE(settings.value("Settings/DebugLevel").toString(), QStringLiteral("3"));
    QCOMPARE(settings.value("Files/PathLogFile").toString(), log);
    // The text as written: QSettings would read the backslashes of a Windows path as escapes.
    const QStringList lines =
        QString::fromStdString(testing::ReadFile(ini.toStdString())).split(u'\n');
    QVERIFY(lines.contains("PathStartFile=" + scheduledFile));
    QVERIFY(lines.contains("PathFinishFile=" + scheduledFile));
  }
};

}  // namespace norvane

QTEST_GUILESS_MAIN(norvane::FirstStartTest)
#include "FirstStartTest.moc"
