// Where the real programs keep their files, run as accounts made for the test in an install that
// root owns, as a distribution's package leaves it: beside the executable where the account can
// write its folder, otherwise in the account's own XDG folders. Making accounts needs root.

#include <QtTest>
#include <csignal>
#include <filesystem>
#include <memory>
#include <optional>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "SmallDisk.h"
#include "StartedProgram.h"

namespace norvane {

using testing::ReadFile;
using testing::StartedProgram;

namespace {

namespace fs = std::filesystem;

// An account of its own while this lives, with `home` as its home, which is made for it unless
// the test means it to be root's.
class TestAccount {
 public:
  TestAccount(const fs::path& home, bool ownsHome) : home_(home) {
    static int made = 0;
    name_ = "nvt" + std::to_string(::getpid()) + "x" + std::to_string(++made);
    fs::create_directories(home);
    fs::permissions(home, fs::perms(0755));
    if (QProcess::execute(QStringLiteral("useradd"),
                          {"-M", "-N", "-d", QString::fromStdString(home.string()), "-s",
                           "/usr/sbin/nologin", QString::fromStdString(name_)}) != 0) {
      name_.clear();
      return;
    }
    const passwd* entry = ::getpwnam(name_.c_str());
    uid_ = entry->pw_uid;
    gid_ = entry->pw_gid;
    if (ownsHome) Give(home);
  }
  ~TestAccount() {
    if (!name_.empty())
      QProcess::execute(QStringLiteral("userdel"), {QString::fromStdString(name_)});
  }
  TestAccount(const TestAccount&) = delete;
  TestAccount& operator=(const TestAccount&) = delete;

  bool Made() const { return !name_.empty(); }
  uid_t Uid() const { return uid_; }
  void Give(const fs::path& path) const { ::chown(path.c_str(), uid_, gid_); }
  std::string Home(const std::string& name) const { return (home_ / name).string(); }

  // The program started as this account, as it would start it: its own home, no XDG folders named.
  std::unique_ptr<StartedProgram> Start(const std::string& executable) const {
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("HOME"), QString::fromStdString(home_.string()));
    environment.insert(QStringLiteral("USER"), QString::fromStdString(name_));
    return std::make_unique<StartedProgram>(
        QStringLiteral("setpriv"),
        QStringList{"--reuid=" + QString::number(uid_), "--regid=" + QString::number(gid_),
                    "--clear-groups", "--", QString::fromStdString(executable)},
        environment);
  }

 private:
  fs::path home_;
  std::string name_;
  uid_t uid_ = 0;
  gid_t gid_ = 0;
};

bool Exists(const std::string& path) { return fs::exists(path); }

bool StartupLogSaved(const std::string& path) {
  return Exists(path) &&
         QString::fromStdString(ReadFile(path)).endsWith(QString(49, u'_') + "\r\n");
}

// The files each program may make, by the folder they would be in.
QStringList FilesIn(const std::string& folder) {
  QStringList names;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    names << QString::fromStdString(entry.path().filename().string());
  }
  names.sort();
  return names;
}

// The program alone in an install folder of root's, open to every account; its path.
std::string InstallInto(const testing::TemporaryFolder& root, const QString& built) {
  fs::permissions(root.Path(), fs::perms(0755));
  const fs::path install = root.Path() / "install";
  fs::create_directory(install);
  fs::permissions(install, fs::perms(0755));
  const fs::path exe = install / QFileInfo(built).fileName().toStdString();
  QFile::copy(built, QString::fromStdString(exe.string()));
  return exe.string();
}

const QString AlreadyRunning = QStringLiteral("Norvane is already running.\n");

}  // namespace

class UserFoldersTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    if (::geteuid() != 0) QSKIP("making accounts needs root");
    // The accounts' own defaults, not the folders this test's environment may name.
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_RUNTIME_DIR"}) {
      qunsetenv(name);
    }
  }

  void filesGoWhereTheAccountCanKeepThem_data() {
    QTest::addColumn<QString>("built");
    QTest::addColumn<QString>("folder");    // the install folder, as the account finds it
    QTest::addColumn<bool>("foldersMade");  // ~/.config and ~/.local/state there before the start
    QTest::newRow("writable") << NORVANE_EXECUTABLE << "writable" << true;
    QTest::newRow("read-only") << NORVANE_EXECUTABLE << "read-only" << true;
    QTest::newRow("read-only, norvane-lite") << NORVANE_LITE_EXECUTABLE << "read-only" << true;
    QTest::newRow("read-only, settings placed beside the program")
        << NORVANE_EXECUTABLE << "placed" << true;
    QTest::newRow("read-only, the user's folders not there yet")
        << NORVANE_PILOT_EXECUTABLE << "read-only" << false;
  }
  void filesGoWhereTheAccountCanKeepThem() {
    QFETCH(QString, built);
    QFETCH(QString, folder);
    QFETCH(bool, foldersMade);
    const testing::TemporaryFolder root;
    const std::string exe = InstallInto(root, built);
    const fs::path install = fs::path(exe).parent_path();
    const std::string name = fs::path(exe).filename().string();
    const TestAccount account(root.Path() / "home", true);
    if (!account.Made()) QSKIP("useradd could not make an account");
    if (folder == "writable") account.Give(install);
    if (foldersMade) {
      for (const char* sub : {".config", ".local", ".local/state"}) {
        fs::create_directory(account.Home(sub));
        account.Give(account.Home(sub));
      }
    }
    const std::string placedStart = "/opt/placed/start";  // an administrator's choice
    std::string placed;
    if (folder == "placed") {
      // An administrator's start of the program there, then the chosen start file.
      {
        StartedProgram admin(QString::fromStdString(exe));
        QVERIFY(admin.Started());
        QTRY_VERIFY_WITH_TIMEOUT(Exists((install / "norvane.ini").string()), 10000);
        admin.Send(SIGTERM);
        QCOMPARE(admin.WaitForEnd(), testing::Ending::OfItself);
      }
      fs::remove(install / "LogFile.log");
      fs::remove(install / "norvane.lock");
      QString text = QString::fromStdString(ReadFile((install / "norvane.ini").string()));
      QVERIFY(text.contains("PathLogFile=" +
                            QString::fromStdString((install / "LogFile.log").string())));
      text.replace("PathStartFile=/usr/bin/calc.exe",
                   QString::fromStdString("PathStartFile=" + placedStart));
      placed = text.toStdString();
      testing::WriteFile((install / "norvane.ini").string(), placed);
    }

    const std::string program = QFileInfo(built).fileName().toStdString();
    const std::string settingsName = program + ".ini";
    const bool beside = folder == "writable";
    const std::string settingsFolder =
        beside ? install.string() : account.Home(".config/" + program);
    const std::string stateFolder =
        beside ? install.string() : account.Home(".local/state/" + program);
    const std::string log = stateFolder + "/LogFile.log";
    const std::string ini = settingsFolder + "/" + settingsName;

    const std::unique_ptr<StartedProgram> started = account.Start(exe);
    QVERIFY(started->Started());
    QTRY_VERIFY_WITH_TIMEOUT(Exists(log) && Exists(ini), 10000);
    started->Send(SIGTERM);
    QCOMPARE(started->WaitForEnd(), testing::Ending::OfItself);
    QVERIFY(StartupLogSaved(log));

    const QStringList lines = QString::fromStdString(ReadFile(log)).split(QStringLiteral("\r\n"));
    const QString where =
        QString::fromStdString("The settings are kept in " + settingsFolder + " and the log in " +
                               stateFolder + ", since " + install.string() + " cannot be written");
    QCOMPARE(lines.front() == where, !beside);
    QCOMPARE(lines.count(where), beside ? 0 : 1);
    // A placed file is the user's first copy as it is; the log it names beside the program, which
    // the user cannot write, is taken to mean the user's own.
    if (folder == "placed") {
      QCOMPARE(ReadFile(ini), placed);
      QVERIFY(lines.contains(QString::fromStdString("Read Value: PathStartFile = " + placedStart)));
      QVERIFY(lines.contains(QString::fromStdString("The log is saved to " + log +
                                                    " in place of the program's folder")));
    } else {
      QVERIFY(QString::fromStdString(ReadFile(ini))
                  .contains("PathLogFile=" + QString::fromStdString(log)));
    }
    QCOMPARE(FilesIn(stateFolder).contains("norvane.lock"), true);
    if (beside) {
      QVERIFY(!Exists(account.Home(".config/" + program)));
      QVERIFY(!Exists(account.Home(".local/state/" + program)));
    } else {
      QStringList left{QString::fromStdString(name)};
      if (folder == "placed") left << QString::fromStdString(settingsName);
      QCOMPARE(FilesIn(install.string()), left);
      QCOMPARE(FilesIn(settingsFolder), QStringList{QString::fromStdString(settingsName)});
      QCOMPARE(FilesIn(stateFolder), (QStringList{"LogFile.log", "norvane.lock"}));
    }
    if (folder == "placed") QCOMPARE(ReadFile((install / settingsName).string()), placed);
  }

  // Two accounts of one machine in one read-only install, both running at once: each keeps its
  // own files under its own lock, and neither gives way to the other.
  void twoAccountsRunAtOnceEachWithItsOwnFiles() {
    const testing::TemporaryFolder root;
    const std::string exe = InstallInto(root, NORVANE_EXECUTABLE);
    const TestAccount one(root.Path() / "one", true);
    const TestAccount other(root.Path() / "other", true);
    if (!one.Made() || !other.Made()) QSKIP("useradd could not make the accounts");
    const std::unique_ptr<StartedProgram> first = one.Start(exe);
    const std::unique_ptr<StartedProgram> second = other.Start(exe);
    QVERIFY(first->Started());
    QVERIFY(second->Started());
    for (const TestAccount* account : {&one, &other}) {
      QTRY_VERIFY_WITH_TIMEOUT(Exists(account->Home(".local/state/norvane/LogFile.log")) &&
                                   Exists(account->Home(".config/norvane/norvane.ini")),
                               10000);
      QVERIFY(Exists(account->Home(".local/state/norvane/norvane.lock")));
    }
    QVERIFY(first->Running());
    QVERIFY(second->Running());
    QVERIFY(!first->StandardError().contains(AlreadyRunning));
    QVERIFY(!second->StandardError().contains(AlreadyRunning));
    QCOMPARE(FilesIn(fs::path(exe).parent_path().string()), QStringList{"norvane"});
    struct stat owner {};
    QCOMPARE(::stat(one.Home(".config/norvane/norvane.ini").c_str(), &owner), 0);
    QCOMPARE(owner.st_uid, one.Uid());
    QCOMPARE(::stat(other.Home(".config/norvane/norvane.ini").c_str(), &owner), 0);
    QCOMPARE(owner.st_uid, other.Uid());
    first->Send(SIGTERM);
    second->Send(SIGTERM);
    QCOMPARE(first->WaitForEnd(), testing::Ending::OfItself);
    QCOMPARE(second->WaitForEnd(), testing::Ending::OfItself);
    QVERIFY(StartupLogSaved(one.Home(".local/state/norvane/LogFile.log")));
    QVERIFY(StartupLogSaved(other.Home(".local/state/norvane/LogFile.log")));
  }

  // An account whose home it cannot write in, because it is not the account's or because its disk
  // is full, has no folder for its files: the box names the folder and the reason, and the
  // program goes on as in any read-only folder, which keeps it from running without a lock.
  // Nothing is written anywhere.
  void aHomeThatCannotBeWrittenIsNamedWithTheReason_data() {
    QTest::addColumn<bool>("fullDisk");
    QTest::addColumn<QString>("reason");
    QTest::newRow("not the account's") << false << QStringLiteral("Permission denied");
    QTest::newRow("on a full disk") << true << QStringLiteral("No space left on device");
  }
  void aHomeThatCannotBeWrittenIsNamedWithTheReason() {
    QFETCH(bool, fullDisk);
    QFETCH(QString, reason);
    const testing::TemporaryFolder root;
    const std::string exe = InstallInto(root, NORVANE_EXECUTABLE);
    std::optional<testing::SmallDisk> disk;
    if (fullDisk) {
      disk.emplace(root.Path() / "home", "size=1m,nr_inodes=64,mode=0755");
      if (!disk->Error().empty())
        QSKIP(qPrintable("no disk of its own: " + QString::fromStdString(disk->Error())));
    }
    const TestAccount account(root.Path() / "home", fullDisk);
    if (!account.Made()) QSKIP("useradd could not make an account");
    if (disk) disk->FillFiles();
    const QStringList before = FilesIn(account.Home(""));
    const std::unique_ptr<StartedProgram> started = account.Start(exe);
    QVERIFY(started->Started());
    const QString said =
        QStringLiteral(
            "Cannot create folder \"%1\". %2\nCannot open the lock file \"%3\". "
            "Permission denied. Norvane does not run without it.\n")
            .arg(QString::fromStdString(account.Home(".config/norvane")), reason,
                 QString::fromStdString((fs::path(exe).parent_path() / "norvane.lock").string()));
    QTRY_VERIFY_WITH_TIMEOUT(started->StandardError().contains(said), 10000);
    QCOMPARE(FilesIn(fs::path(exe).parent_path().string()), QStringList{"norvane"});
    QCOMPARE(FilesIn(account.Home("")), before);
  }
};

}  // namespace norvane

QTEST_GUILESS_MAIN(norvane::UserFoldersTest)
#include "UserFoldersTest.moc"
