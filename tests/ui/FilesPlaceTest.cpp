// The choice of where a program keeps its files: the probe of the executable's folder, and the
// user's folders as the platform names them.

#include <QDir>
#include <QtTest>
#include <filesystem>

#include "FilesPlace.h"
#include "PlatformFacts.h"
#include "TemporaryFolder.h"
#include "platform/UserFolders.h"

namespace norvane {

class FilesPlaceTest : public QObject {
  Q_OBJECT

 private slots:
  // Folders that stop the probe for any process, root too: one missing, a file in a folder's
  // place. The probe leaves nothing behind where it could write.
  void theProbeTellsAFolderThatCanBeWritten_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("writable");
    QTest::newRow("an empty folder") << "folder" << true;
    QTest::newRow("a missing folder") << "missing" << false;
    QTest::newRow("a file in the folder's place") << "file" << false;
  }
  void theProbeTellsAFolderThatCanBeWritten() {
    QFETCH(QString, folder);
    QFETCH(bool, writable);
    const testing::TemporaryFolder temporary;
    std::filesystem::create_directory(temporary.Path() / "folder");
    testing::WriteFile(temporary.File("file"), "");
    const QString path = QString::fromStdString(temporary.File(folder.toStdString()));
    QCOMPARE(CanWriteFolder(path), writable);
    QCOMPARE(QDir(QString::fromStdString(temporary.File("folder"))).isEmpty(), true);
  }

  // A portable copy keeps every file beside its executable and its lock in its own folder.
  void aWritableFolderKeepsTheFilesBesideTheExecutable() {
    const testing::TemporaryFolder temporary;
    const QString executable = QString::fromStdString(temporary.File("norvane-lite"));
    const StartupPlaces places = FilesPlaceOf(executable, "calc.exe");
    QCOMPARE(places.SettingsPath, temporary.File("norvane-lite.ini"));
    QCOMPARE(places.DefaultLogPath, temporary.File("LogFile.log"));
    QCOMPARE(places.PlanPath, temporary.File("norvane-lite.plan"));
    QVERIFY(places.PlacedSettingsPath.empty());
    QCOMPARE(QDir::toNativeSeparators(LockFolderOf(places)),
             QDir::toNativeSeparators(QString::fromStdString(temporary.Path().string())));
  }

  // Each program a folder of its own, under the folders the platform names for the user.
  void theUserFoldersAreThePlatformsOwn() {
    const testing::TemporaryFolder temporary;
    QString settings;
    QString state;
    if (testing::OnWindows) {
      settings = qEnvironmentVariable("APPDATA");
      state = qEnvironmentVariable("LOCALAPPDATA");
    } else {
      settings = QString::fromStdString(temporary.File("config"));
      state = QString::fromStdString(temporary.File("state"));
      qputenv("XDG_CONFIG_HOME", settings.toUtf8());
      qputenv("XDG_STATE_HOME", state.toUtf8());
    }
    const UserFolders folders = UserFoldersOf(QStringLiteral("norvane-pilot"));
    QCOMPARE(folders.Settings, QDir::toNativeSeparators(settings + "/norvane-pilot"));
    QCOMPARE(folders.State, QDir::toNativeSeparators(state + "/norvane-pilot"));
    if (testing::OnWindows) return;
    // A relative XDG_STATE_HOME is to be ignored, as the XDG rules say.
    qputenv("XDG_STATE_HOME", "relative/state");
    QCOMPARE(UserFoldersOf(QStringLiteral("norvane")).State,
             QDir::homePath() + "/.local/state/norvane");
    qunsetenv("XDG_STATE_HOME");
    QCOMPARE(UserFoldersOf(QStringLiteral("norvane")).State,
             QDir::homePath() + "/.local/state/norvane");
  }
};

}  // namespace norvane

QTEST_GUILESS_MAIN(norvane::FilesPlaceTest)
#include "FilesPlaceTest.moc"
