// The real executable, copied into an empty folder and started there as a user would.

#include <QProcess>
#include <QtTest>

#include "TemporaryFolder.h"

namespace norvane {

class FirstStartTest : public QObject {
  Q_OBJECT

 private slots:
  void createsSettingsAndLogBesideTheExecutable() {
    testing::TemporaryFolder folder;
    const QString exe = QString::fromStdString(folder.File("norvane"));
    QVERIFY(QFile::copy(QStringLiteral(NORVANE_EXECUTABLE), exe));

    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(QDir::tempPath());
    program.start(exe, {});
    QVERIFY(program.waitForStarted());

    const QString ini = QString::fromStdString(folder.File("norvane.ini"));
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
    QCOMPARE(settings.value("Files/PathStartFile").toString(), QStringLiteral("/usr/bin/calc.exe"));
  }
};

}  // namespace norvane

QTEST_GUILESS_MAIN(norvane::FirstStartTest)
#include "FirstStartTest.moc"
