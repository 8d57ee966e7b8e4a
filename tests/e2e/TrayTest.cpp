// The real program beside a real notification area: trayer, an XEmbed tray as Linux panels have,
// on a virtual X display with a window manager. The icon is embedded there; minimising takes the
// window off the screen and out of the window list; a click on the icon or a second copy brings
// it back; Quit, chosen in the icon's menu with the keyboard, saves the log and ends the program,
// from the notification area too.

#include <QApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QSystemTrayIcon>
#include <QtTest>
#include <csignal>
#include <cstdio>
#include <string>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "FirstRangeSettings.h"
#include "StartedProgram.h"

namespace norvane {

using testing::CopyInto;
using testing::StartedProgram;
using testing::TemporaryFolder;

namespace {

const QString Rule = QString(49, u'_') + "\r\n";

// Xvfb names the display it took on a pipe, so no number is guessed beside other servers.
class VirtualDisplay {
 public:
  VirtualDisplay() {
    int ends[2];
    if (::pipe(ends) != 0) return;
    server_ = ::fork();
    if (server_ == 0) {
      ::close(ends[0]);
      const int quiet = ::open("/dev/null", O_WRONLY);
      ::dup2(quiet, STDOUT_FILENO);
      ::dup2(quiet, STDERR_FILENO);
      const std::string fd = std::to_string(ends[1]);
      ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0",
               "1280x900x24", nullptr);
      ::_exit(127);
    }
    ::close(ends[1]);
    std::string number;
    for (char c = 0; ::read(ends[0], &c, 1) == 1 && c != '\n';) number += c;
    ::close(ends[0]);
    if (!number.empty()) name_ = ":" + number;
  }
  ~VirtualDisplay() {
    if (server_ <= 0) return;
    ::kill(server_, SIGTERM);
    ::waitpid(server_, nullptr, 0);
  }
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  // ":<number>", or empty when the server did not start.
  const std::string& Name() const { return name_; }

 private:
  pid_t server_ = -1;
  std::string name_;
};

QString Output(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  process.waitForFinished();
  return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

QStringList Lines(const QString& text) { return text.split(u'\n', Qt::SkipEmptyParts); }

// The program's main window, by its process and caption, mapped or not; empty before it exists.
QString MainWindowOf(const StartedProgram& program) {
  return Lines(Output("xdotool", {"search", "--pid", QString::number(program.ProcessId()), "--name",
                                  "^Norvane v"}))
      .value(0);
}

// The menu among them once it is up.
QStringList ShownWindowsOf(const StartedProgram& program) {
  return Lines(Output("xdotool", {"search", "--onlyvisible", "--pid",
                                  QString::number(program.ProcessId()), "--name", ""}));
}

bool Viewable(const QString& window) {
  return Output("xwininfo", {"-id", window}).contains("Map State: IsViewable");
}

// On the window manager's list of the windows it manages, which its taskbar and Alt+Tab show.
bool Listed(const QString& window) {
  const QString hex = QStringLiteral("0x") + QString::number(window.toULongLong(), 16);
  const QRegularExpression entry(QStringLiteral("[ ,]%1(,|$)").arg(hex));
  return entry.match(Output("xprop", {"-root", "_NET_CLIENT_LIST"})).hasMatch();
}

bool Active(const QString& window) { return Output("xdotool", {"getactivewindow"}) == window; }

bool OnScreen(const QString& window) { return Viewable(window) && Listed(window); }

// The program's window that the tray embeds, or empty.
QString EmbeddedIcon() {
  const QRegularExpression icon(QStringLiteral(R"((0x[0-9a-f]+) [^\n]*\("norvane" )"));
  for (const QString& tray : Lines(Output("xdotool", {"search", "--class", "^trayer$"}))) {
    const QRegularExpressionMatch found = icon.match(Output("xwininfo", {"-tree", "-id", tray}));
    if (found.hasMatch()) return found.captured(1);
  }
  return {};
}

void ClickIcon(const QString& icon, const char* button) {
  Output("xdotool", {"mousemove", "--window", icon, "11", "11", "click", button});
}

QProcessEnvironment OnX11() {
  QProcessEnvironment environment;
  environment.insert("QT_QPA_PLATFORM", "xcb");
  return environment;
}

// Started in a folder of its own; the test finds its window and its icon in the tray.
struct TrayProgram {
  TemporaryFolder folder;
  QString executable = CopyInto(folder, NORVANE_EXECUTABLE);
  StartedProgram program{executable, {}, OnX11()};
  QString window;
  QString icon;
};

}  // namespace

class TrayTest : public QObject {
  Q_OBJECT

  QProcess windowManager_;
  QProcess tray_;

  // Fails the calling test when the program does not come up so.
  static void Start(TrayProgram& started) {
    QVERIFY(started.program.Started());
    QTRY_VERIFY_WITH_TIMEOUT(
        !(started.window = MainWindowOf(started.program)).isEmpty() && OnScreen(started.window),
        20000);
    QTRY_VERIFY_WITH_TIMEOUT(!(started.icon = EmbeddedIcon()).isEmpty(), 10000);
  }

  static void Minimise(const TrayProgram& started) {
    Output("xdotool", {"windowminimize", started.window});
    QTRY_VERIFY_WITH_TIMEOUT(!Viewable(started.window) && !Listed(started.window), 10000);
  }

 private slots:
  void initTestCase() {
    windowManager_.start("openbox", {});
    QVERIFY2(windowManager_.waitForStarted(), qPrintable(windowManager_.errorString()));
    QTRY_VERIFY_WITH_TIMEOUT(
        Output("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"}).contains("window id"), 10000);
    tray_.start("trayer", {"--edge", "bottom", "--align", "right", "--widthtype", "request",
                           "--height", "24"});
    if (!tray_.waitForStarted()) {
      QSKIP(qPrintable("trayer cannot run here: " + tray_.errorString()));
    }
    QDeadlineTimer deadline(10000);
    while (!QSystemTrayIcon::isSystemTrayAvailable()) {
      if (tray_.state() == QProcess::NotRunning) {
        QSKIP(qPrintable("trayer cannot run here: " + tray_.readAllStandardError()));
      }
      QVERIFY2(!deadline.hasExpired(), "trayer runs, yet Qt sees no notification area");
      QTest::qWait(50);
    }
  }

  void cleanupTestCase() {
    for (QProcess* process : {&tray_, &windowManager_}) {
      process->terminate();
      process->waitForFinished();
    }
  }

  void minimisingHidesTheWindowAndBringingItBackShowsIt_data() {
    QTest::addColumn<bool>("secondCopy");
    QTest::newRow("a click on the icon") << false;
    QTest::newRow("a second copy started") << true;
  }
  void minimisingHidesTheWindowAndBringingItBackShowsIt() {
    QFETCH(bool, secondCopy);
    TrayProgram started;
    Start(started);
    Minimise(started);
    if (QTest::currentTestFailed()) return;

    if (secondCopy) {
      StartedProgram second(started.executable, {}, OnX11());
      QVERIFY(second.Started());
      QCOMPARE(second.WaitForEnd(), testing::Ending::OfItself);
      QCOMPARE(second.ExitCode(), 1);
    } else {
      ClickIcon(started.icon, "1");
    }
    QTRY_VERIFY_WITH_TIMEOUT(OnScreen(started.window), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(Active(started.window), 10000);
  }

  // A start that takes up its plan goes on in the notification area, as the schedule went on
  // before; its window comes at a click on the icon.
  void aStartThatTakesUpAPlanStaysInTheNotificationArea() {
    TrayProgram started;
    const QTime start = QTime::currentTime().addSecs(3 * 3600);
    testing::WriteFile(
        started.folder.File("norvane.ini"),
        testing::FirstRangeSettings(start, start.addSecs(600), "/bin/true", "/bin/true",
                                    started.folder.File("LogFile.log")));
    Start(started);
    if (QTest::currentTestFailed()) return;
    // Stored times with seconds keep Run disabled until a Save, as in the window's design.
    for (const char* button : {"213", "309"}) {
      Output("xdotool", {"mousemove", "--window", started.window, button, "439", "click", "1"});
    }
    const std::string plan = started.folder.File("norvane.plan");
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(QString::fromStdString(plan)), 10000);
    started.program.Send(SIGTERM);
    QCOMPARE(started.program.WaitForEnd(), testing::Ending::OfItself);

    StartedProgram next(started.executable, {}, OnX11());
    QVERIFY(next.Started());
    QString icon;
    // The tray embeds the next start's icon when it gets to it: on a loaded machine that, and each
    // look at the tray's windows, takes a while.
    QTRY_VERIFY_WITH_TIMEOUT(!(icon = EmbeddedIcon()).isEmpty(), 60000);
    const std::string log = started.folder.File("LogFile.log");
    QTest::qWait(1000);
    const QString window = MainWindowOf(next);
    QVERIFY2(window.isEmpty() || !OnScreen(window), "the window stays out of the way");
    ClickIcon(icon, "1");
    QString shown;
    QTRY_VERIFY_WITH_TIMEOUT(!(shown = MainWindowOf(next)).isEmpty() && OnScreen(shown), 10000);
    next.Send(SIGTERM);
    QCOMPARE(next.WaitForEnd(), testing::Ending::OfItself);
    QVERIFY(QString::fromStdString(testing::ReadFile(log)).contains("\r\nResuming the schedule"));
  }

  void quitInTheMenuSavesTheLogAndEnds_data() {
    QTest::addColumn<bool>("minimised");
    QTest::newRow("the window on the screen") << false;
    QTest::newRow("the window in the notification area") << true;
  }
  // At first start the log file holds one line until the program's end saves the whole start-up.
  void quitInTheMenuSavesTheLogAndEnds() {
    QFETCH(bool, minimised);
    TrayProgram started;
    Start(started);
    if (QTest::currentTestFailed()) return;
    const std::string log = started.folder.File("LogFile.log");
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(QString::fromStdString(log)), 10000);
    QVERIFY(!QString::fromStdString(testing::ReadFile(log)).endsWith(Rule));
    if (minimised) Minimise(started);
    if (QTest::currentTestFailed()) return;

    const qsizetype shown = ShownWindowsOf(started.program).size();
    ClickIcon(started.icon, "3");
    QTRY_VERIFY_WITH_TIMEOUT(ShownWindowsOf(started.program).size() > shown, 10000);
    Output("xdotool", {"key", "q"});
    QCOMPARE(started.program.WaitForEnd(), testing::Ending::OfItself);
    QCOMPARE(started.program.ExitCode(), 0);
    QVERIFY(QString::fromStdString(testing::ReadFile(log)).endsWith(Rule));
  }
};

}  // namespace norvane

// The test's own application runs on the virtual display too, to ask Qt what the program asks.
int main(int argc, char* argv[]) {
  const norvane::VirtualDisplay display;
  if (display.Name().empty()) {
    std::fputs("Xvfb did not start\n", stderr);
    return 1;
  }
  qputenv("DISPLAY", QByteArray::fromStdString(display.Name()));
  qputenv("QT_QPA_PLATFORM", "xcb");
  // A D-Bus notification host of the user's session would take the icon in the tray's place.
  qunsetenv("DBUS_SESSION_BUS_ADDRESS");
  QApplication app(argc, argv);
  norvane::TrayTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "TrayTest.moc"
