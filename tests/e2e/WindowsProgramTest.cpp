// The real norvane.exe on Windows, driven from outside as the system and a user would: its windows
// found by their process, clicked through the window system's own mouse messages, closed, and told
// that the session ends.

#include <windows.h>

#include <shellapi.h>

#include <QtTest>
#include <filesystem>
#include <string>

#include "Files.h"
#include "FirstRangeSettings.h"
#include "StartedProgram.h"

namespace norvane {

using testing::CopyInto;
using testing::StartedProgram;
using testing::TemporaryFolder;

namespace {

const QString MainCaption = QStringLiteral("Norvane v 0.3");
const QString BoxCaption = QStringLiteral("Norvane");
const QString Rule = QString(49, u'_') + "\r\n";

struct TopWindow {
  HWND handle;
  QString title;
  HWND owner;
};

// The process's visible top-level windows, topmost first: the order in which Windows lists them.
QList<TopWindow> VisibleWindowsOf(qint64 processId) {
  struct Search {
    DWORD process;
    QList<TopWindow> found;
  } search{static_cast<DWORD>(processId), {}};
  EnumWindows(
      [](HWND window, LPARAM context) -> BOOL {
        auto& s = *reinterpret_cast<Search*>(context);
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        if (process == s.process && IsWindowVisible(window)) {
          wchar_t title[256] = {};
          const int length = GetWindowTextW(window, title, 256);
          s.found.append(
              {window, QString::fromWCharArray(title, length), GetWindow(window, GW_OWNER)});
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// Any of the process's top-level windows with that title, shown or hidden.
HWND AnyWindowTitled(qint64 processId, const QString& title) {
  struct Search {
    DWORD process;
    std::wstring title;
    HWND found;
  } search{static_cast<DWORD>(processId), title.toStdWString(), nullptr};
  EnumWindows(
      [](HWND window, LPARAM context) -> BOOL {
        auto& s = *reinterpret_cast<Search*>(context);
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        wchar_t text[256] = {};
        GetWindowTextW(window, text, 256);
        if (process != s.process || s.title != text) return TRUE;
        s.found = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// Whether the notification area holds the icon that the window put there as icon `id`: the shell
// takes a change that changes nothing for an icon it holds, and refuses it for any other.
bool InNotificationArea(HWND owner, UINT id) {
  NOTIFYICONDATAW icon{};
  icon.cbSize = sizeof icon;
  icon.hWnd = owner;
  icon.uID = id;
  return Shell_NotifyIconW(NIM_MODIFY, &icon) == TRUE;
}

// Qt's own hidden window that owns the program's icon, by the title Qt gives it; Qt numbers its
// one icon 0.
HWND TrayIconOwner(qint64 processId) {
  return AnyWindowTitled(processId, QStringLiteral("QTrayIconMessageWindow"));
}

HWND WindowTitled(qint64 processId, const QString& title) {
  for (const TopWindow& window : VisibleWindowsOf(processId)) {
    if (window.title == title) return window.handle;
  }
  return nullptr;
}

qsizetype PlaceOf(const QList<TopWindow>& windows, HWND handle) {
  for (qsizetype i = 0; i < windows.size(); ++i) {
    if (windows[i].handle == handle) return i;
  }
  return -1;
}

// A left click at a point of the window's client area, as the mouse would send it.
void ClickAt(HWND window, QPoint point) {
  const LPARAM where = MAKELPARAM(point.x(), point.y());
  PostMessageW(window, WM_MOUSEMOVE, 0, where);
  PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, where);
  PostMessageW(window, WM_LBUTTONUP, 0, where);
}

// What Windows sends each top-level window at a logoff; it ends the process afterwards.
bool EndSession(HWND window) {
  DWORD_PTR answer = 0;
  return SendMessageTimeoutW(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_BLOCK, 5000,
                             &answer) != 0 &&
         answer == TRUE &&
         SendMessageTimeoutW(window, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_BLOCK, 5000,
                             &answer) != 0;
}

// The centre of a button of the window, by its designed place.
QPoint SaveButton() { return {176 + 37, 427 + 12}; }
QPoint RunButton() { return {272 + 37, 427 + 12}; }

// A file the program is replacing at that moment cannot be opened on Windows: it reads as empty.
QString Read(const std::string& path) {
  const std::optional<std::string> bytes = ReadWholeFile(FilePath(path));
  return bytes ? QString::fromStdString(*bytes) : QString();
}

bool Exists(const std::string& path) { return QFile::exists(QString::fromStdString(path)); }

// A settings file whose first range ends at a time that is none.
void WriteBrokenSettings(const TemporaryFolder& folder) {
  std::string settings =
      testing::FirstRangeSettings(QTime(0, 30), QTime(6, 0), "x", "x", folder.File("LogFile.log"));
  settings.replace(settings.find("StartFromUp=00:30:00"), 20, "StartFromUp=25:99");
  testing::WriteFile(folder.File("norvane.ini"), settings);
}

// The time of day the log gives for a moment, from its line "<name>= <date> hh:mm:ss".
QTime LoggedMoment(const QString& log, const QString& name) {
  for (const QString& line : log.split(QStringLiteral("\r\n"))) {
    if (line.startsWith(name + "= "))
      return QTime::fromString(line.right(8), QStringLiteral("HH:mm:ss"));
  }
  return {};
}

// The time of day the plan gives for a moment, from its line "<name>=yyyy-MM-dd HH:mm:ss.zzz".
QTime PlannedMoment(const QString& plan, const QString& name) {
  for (const QString& line : plan.split(QStringLiteral("\r\n"))) {
    if (line.startsWith(name + "="))
      return QTime::fromString(line.right(12), QStringLiteral("HH:mm:ss.zzz"));
  }
  return {};
}

// The start window: the next whole minute at least 15 s away, or an invalid time when that or
// the five minutes of the windows after it would fall on the next day, where the checks' clock
// times would wrap round.
QTime NextStartWindow() {
  const QTime now = QTime::currentTime();
  const QTime start = QTime(now.hour(), now.minute()).addSecs(now.second() < 45 ? 60 : 120);
  return start < now || start.addSecs(300) < start ? QTime() : start;
}

// The moment the recorder ran, from its record; invalid before it has.
QTime RanAt(const QString& recorder) {
  const std::string record = recorder.toStdString() + ".ran";
  if (!Exists(record)) return {};
  return QDateTime::fromMSecsSinceEpoch(Read(record).trimmed().toLongLong()).time();
}

// A folder with norvane.exe, whose settings open the recorder at a moment of the start window.
struct RecordingFolder {
  explicit RecordingFolder(const QTime& start)
      : recorder(CopyInto(folder, NORVANE_RECORD_RUN_EXECUTABLE)),
        log(folder.File("LogFile.log")),
        exe(CopyInto(folder, NORVANE_EXECUTABLE)) {
    testing::WriteFile(
        folder.File("norvane.ini"),
        testing::FirstRangeSettings(start, start.addSecs(300), recorder, recorder, log));
  }

  TemporaryFolder folder;
  QString recorder;
  std::string log;
  QString exe;
};

// Waits for the program's window and presses Run as a user would; gives the window, or none when
// it did not come up.
HWND StartAndRun(const StartedProgram& program) {
  HWND window = nullptr;
  if (!QTest::qWaitFor([&] { return (window = WindowTitled(program.ProcessId(), MainCaption)); },
                       20000)) {
    return nullptr;
  }
  // Stored times with seconds keep Run disabled until a Save, as in the window's design.
  ClickAt(window, SaveButton());
  ClickAt(window, RunButton());
  return window;
}

}  // namespace

class WindowsProgramTest : public QObject {
  Q_OBJECT

 private slots:
  void runOpensTheStartFileAtTheDrawnMoment() {
    const QTime start = NextStartWindow();
    if (!start.isValid()) QSKIP("the start window would fall on the next day");
    const RecordingFolder folder(start);
    const QString& recorder = folder.recorder;
    const std::string& log = folder.log;
    StartedProgram program(folder.exe);
    QVERIFY(program.Started());
    QVERIFY(StartAndRun(program));

    QTRY_VERIFY_WITH_TIMEOUT(RanAt(recorder).isValid(), 150000);
    const QTime ran = RanAt(recorder);
    QTRY_VERIFY_WITH_TIMEOUT(Read(log).contains("Executing Start File"), 10000);
    const QTime drawn = LoggedMoment(Read(log), QStringLiteral("RndGenTimeFStart"));
    QVERIFY2(drawn.isValid(), qPrintable(Read(log)));
    QVERIFY2(drawn >= start && drawn < start.addSecs(60), qPrintable(drawn.toString()));
    const int late = drawn.msecsTo(ran);
    const QString when =
        QStringLiteral("drawn %1, ran %2").arg(drawn.toString(), ran.toString("HH:mm:ss.zzz"));
    qInfo("%s", qPrintable(when));
    QVERIFY2(late > -1000 && late < 1000, qPrintable(when));
  }

  void aBrokenSettingsFileShowsTheErrorBoxOverTheWindow() {
    TemporaryFolder folder;
    WriteBrokenSettings(folder);

    StartedProgram program(CopyInto(folder, NORVANE_EXECUTABLE));
    QVERIFY(program.Started());
    HWND box = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((box = WindowTitled(program.ProcessId(), BoxCaption)), 20000);
    const HWND window = WindowTitled(program.ProcessId(), MainCaption);
    QVERIFY2(window, "the window is up when the box comes");
    const QList<TopWindow> windows = VisibleWindowsOf(program.ProcessId());
    QVERIFY2(PlaceOf(windows, box) < PlaceOf(windows, window), "the box stands over the window");
    QCOMPARE(GetWindow(box, GW_OWNER), window);
    QVERIFY(!Exists(folder.File("LogFile.log")));

    PostMessageW(box, WM_CLOSE, 0, 0);
    QTRY_VERIFY_WITH_TIMEOUT(!WindowTitled(program.ProcessId(), BoxCaption), 10000);
    PostMessageW(window, WM_CLOSE, 0, 0);
    QCOMPARE(program.WaitForEnd(), testing::Ending::OfItself);
    // Saved at the end, as after any start-up: this run's log, which holds no line.
    QVERIFY2(Exists(folder.File("LogFile.log")), "a start-up that failed saves its log too");
    QCOMPARE(Read(folder.File("LogFile.log")), QString());
  }

  // No one may be there to answer the box: the program ends, and saves the log of the start-up
  // that failed as the end of any other does.
  void theSessionEndingWhileTheStartupBoxIsOpenEndsTheProgram() {
    TemporaryFolder folder;
    WriteBrokenSettings(folder);
    StartedProgram program(CopyInto(folder, NORVANE_EXECUTABLE));
    QVERIFY(program.Started());
    QTRY_VERIFY_WITH_TIMEOUT(WindowTitled(program.ProcessId(), BoxCaption), 20000);

    QVERIFY(EndSession(WindowTitled(program.ProcessId(), MainCaption)));
    QTRY_VERIFY_WITH_TIMEOUT(!program.Running(), 5000);
    QCOMPARE(program.ExitCode(), 0);
    QVERIFY(Exists(folder.File("LogFile.log")));
    QCOMPARE(Read(folder.File("LogFile.log")), QString());
  }

  // The second copy opens no box and no window: it ends at once, and the first copy's window,
  // minimised into the notification area, comes back to the front.
  void aSecondCopyGivesWayAndTouchesNothing() {
    TemporaryFolder folder;
    const QString exe = CopyInto(folder, NORVANE_EXECUTABLE);
    StartedProgram first(exe);
    QVERIFY(first.Started());
    HWND window = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((window = WindowTitled(first.ProcessId(), MainCaption)), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(
        Exists(folder.File("norvane.ini")) && Exists(folder.File("LogFile.log")), 20000);
    const QString settings = Read(folder.File("norvane.ini"));
    const QString log = Read(folder.File("LogFile.log"));
    PostMessageW(window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    QTRY_VERIFY2_WITH_TIMEOUT(!IsWindowVisible(window), "no taskbar button", 5000);

    StartedProgram second(exe);
    QVERIFY(second.Started());
    QCOMPARE(second.WaitForEnd(), testing::Ending::OfItself);
    QCOMPARE(second.ExitCode(), 1);
    QVERIFY(second.StandardError().contains("Norvane is already running."));
    QTRY_VERIFY_WITH_TIMEOUT(IsWindowVisible(window) && !IsIconic(window), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(GetForegroundWindow(), window, 5000);
    QCOMPARE(Read(folder.File("norvane.ini")), settings);
    QCOMPARE(Read(folder.File("LogFile.log")), log);
  }

  // The icon is there while the program runs, and goes with it.
  void theIconIsInTheNotificationArea() {
    TemporaryFolder folder;
    StartedProgram program(CopyInto(folder, NORVANE_EXECUTABLE));
    QVERIFY(program.Started());
    HWND window = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((window = WindowTitled(program.ProcessId(), MainCaption)), 20000);
    HWND owner = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((owner = TrayIconOwner(program.ProcessId())), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(InNotificationArea(owner, 0), 10000);
    QVERIFY2(!InNotificationArea(owner, 1), "the shell tells one icon from another");

    PostMessageW(window, WM_CLOSE, 0, 0);
    QCOMPARE(program.WaitForEnd(), testing::Ending::OfItself);
    QVERIFY(!InNotificationArea(owner, 0));
  }

  // Closed from outside while in the notification area, with a log that cannot be saved: the
  // error box keeps the program running, and once the box is closed it still answers a second
  // copy.
  void aBoxShownFromTheNotificationAreaLeavesTheProgramRunning() {
    TemporaryFolder folder;
    const QString exe = CopyInto(folder, NORVANE_EXECUTABLE);
    StartedProgram program(exe);
    QVERIFY(program.Started());
    HWND window = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((window = WindowTitled(program.ProcessId(), MainCaption)), 20000);
    const std::string log = folder.File("LogFile.log");
    QTRY_VERIFY_WITH_TIMEOUT(Exists(log), 20000);
    PostMessageW(window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    QTRY_VERIFY_WITH_TIMEOUT(!IsWindowVisible(window), 5000);
    QVERIFY(QFile::remove(QString::fromStdString(log)));
    QVERIFY(QDir().mkdir(QString::fromStdString(log)));

    PostMessageW(window, WM_CLOSE, 0, 0);
    HWND box = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((box = WindowTitled(program.ProcessId(), BoxCaption)), 10000);
    PostMessageW(box, WM_CLOSE, 0, 0);
    QTRY_VERIFY_WITH_TIMEOUT(!WindowTitled(program.ProcessId(), BoxCaption), 10000);

    StartedProgram second(exe);
    QVERIFY(second.Started());
    QCOMPARE(second.WaitForEnd(), testing::Ending::OfItself);
    QTRY_VERIFY_WITH_TIMEOUT(IsWindowVisible(window), 5000);
    QVERIFY(program.Running());
  }

  // The system lets a killed copy's lock go: the next start runs, though the lock file stays.
  void aCopyStartedAfterAKillRuns() {
    TemporaryFolder folder;
    const QString exe = CopyInto(folder, NORVANE_EXECUTABLE);
    {
      StartedProgram killed(exe);
      QVERIFY(killed.Started());
      QTRY_VERIFY_WITH_TIMEOUT(WindowTitled(killed.ProcessId(), MainCaption), 20000);
    }
    QVERIFY(Exists(folder.File("norvane.lock")));
    StartedProgram next(exe);
    QVERIFY(next.Started());
    HWND window = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((window = WindowTitled(next.ProcessId(), MainCaption)), 20000);
    PostMessageW(window, WM_CLOSE, 0, 0);
    QCOMPARE(next.WaitForEnd(), testing::Ending::OfItself);
    QCOMPARE(next.ExitCode(), 0);
  }

  // A thin border with no sizing edges, and a maximise button that maximises.
  void theMaximiseButtonMaximisesAndRestores() {
    TemporaryFolder folder;
    StartedProgram program(CopyInto(folder, NORVANE_EXECUTABLE));
    QVERIFY(program.Started());
    HWND window = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((window = WindowTitled(program.ProcessId(), MainCaption)), 20000);
    const LONG style = GetWindowLongW(window, GWL_STYLE);
    QVERIFY2(!(style & WS_THICKFRAME), "no sizing edges");
    QVERIFY(style & WS_MAXIMIZEBOX);
    const auto clientSize = [window] {
      RECT client{};
      GetClientRect(window, &client);
      return QSize(client.right - client.left, client.bottom - client.top);
    };
    QCOMPARE(clientSize(), QSize(824, 457));

    // What the title bar's button sends.
    PostMessageW(window, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    QTRY_VERIFY_WITH_TIMEOUT(IsZoomed(window), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(clientSize().width() > 824 && clientSize().height() > 457, 5000);
    PostMessageW(window, WM_SYSCOMMAND, SC_RESTORE, 0);
    QTRY_VERIFY_WITH_TIMEOUT(!IsZoomed(window), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(clientSize(), QSize(824, 457), 5000);
  }

  // Windows ends the session between Run and the drawn moment; the next start takes up the plan,
  // in the notification area, and opens the start file at that moment all the same.
  void theSessionsEndKeepsThePlanForTheNextStart() {
    const QTime start = NextStartWindow();
    if (!start.isValid()) QSKIP("the start window would fall on the next day");
    const RecordingFolder folder(start);
    const QString& recorder = folder.recorder;
    const std::string plan = folder.folder.File("norvane.plan");
    {
      StartedProgram first(folder.exe);
      QVERIFY(first.Started());
      const HWND window = StartAndRun(first);
      QVERIFY(window);
      QTRY_VERIFY_WITH_TIMEOUT(Exists(plan), 10000);
      QVERIFY(EndSession(window));
      QCOMPARE(first.WaitForEnd(), testing::Ending::OfItself);
    }
    QVERIFY2(Exists(plan), "the session's end keeps the plan");

    StartedProgram next(folder.exe);
    QVERIFY(next.Started());
    QTRY_VERIFY_WITH_TIMEOUT(RanAt(recorder).isValid(), 150000);
    const QTime drawn = PlannedMoment(Read(plan), QStringLiteral("FirstStart"));
    const QTime ran = RanAt(recorder);
    const QString when =
        QStringLiteral("drawn %1, ran %2").arg(drawn.toString(), ran.toString("HH:mm:ss.zzz"));
    qInfo("%s", qPrintable(when));
    QVERIFY2(drawn >= start && drawn < start.addSecs(60), qPrintable(when));
    QVERIFY2(drawn.msecsTo(ran) > -1000 && drawn.msecsTo(ran) < 1000, qPrintable(when));
    // It went on in the notification area, as the schedule did before the session ended.
    QVERIFY(!WindowTitled(next.ProcessId(), MainCaption));
    const HWND hidden = AnyWindowTitled(next.ProcessId(), MainCaption);
    QVERIFY(hidden);
    PostMessageW(hidden, WM_CLOSE, 0, 0);
    QCOMPARE(next.WaitForEnd(), testing::Ending::OfItself);
    QVERIFY2(!Exists(plan), "closing by hand ends it");
  }

  void eachEndSavesTheLog_data() {
    QTest::addColumn<bool>("sessionEnds");
    QTest::newRow("closed by its close button") << false;
    QTest::newRow("the session ends") << true;
  }
  void eachEndSavesTheLog() {
    QFETCH(bool, sessionEnds);
    TemporaryFolder folder;
    StartedProgram program(CopyInto(folder, NORVANE_EXECUTABLE));
    QVERIFY(program.Started());
    HWND window = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((window = WindowTitled(program.ProcessId(), MainCaption)), 20000);
    const std::string log = folder.File("LogFile.log");
    QTRY_VERIFY_WITH_TIMEOUT(Exists(log), 20000);
    QVERIFY(!Read(log).endsWith(Rule));

    if (sessionEnds) {
      QVERIFY(EndSession(window));
      QVERIFY2(Read(log).endsWith(Rule), "saved before the session's end returns");
    } else {
      PostMessageW(window, WM_CLOSE, 0, 0);
    }
    QCOMPARE(program.WaitForEnd(), testing::Ending::OfItself);
    QCOMPARE(program.ExitCode(), 0);
    const QString saved = Read(log);
    QVERIFY(saved.contains("\r\nTest is OFF\r\n"));
    QVERIFY(saved.endsWith(Rule));
  }

  // A portable copy's folder renamed, or copied beside the original, and the copy started again
  // there: no box about the log, which is the new folder's, the original's left as it was.
  void aFolderMovedOrCopiedKeepsItsOwnLog_data() {
    QTest::addColumn<bool>("copied");
    QTest::newRow("renamed") << false;
    QTest::newRow("copied beside the original") << true;
  }
  void aFolderMovedOrCopiedKeepsItsOwnLog() {
    QFETCH(bool, copied);
    TemporaryFolder temporary;
    const std::string original = temporary.File("norvane");
    const std::string moved = temporary.File("norvane copy");
    const QString exe = QStringLiteral("\\norvane.exe");
    std::filesystem::create_directory(FilePath(original));
    QVERIFY(QFile::copy(NORVANE_EXECUTABLE, QString::fromStdString(original) + exe));
    {
      StartedProgram first(QString::fromStdString(original) + exe);
      QVERIFY(first.Started());
      HWND window = nullptr;
      QTRY_VERIFY_WITH_TIMEOUT((window = WindowTitled(first.ProcessId(), MainCaption)), 20000);
      QTRY_VERIFY_WITH_TIMEOUT(Exists(original + "\\norvane.ini"), 20000);
      PostMessageW(window, WM_CLOSE, 0, 0);
      QCOMPARE(first.WaitForEnd(), testing::Ending::OfItself);
    }
    const QString before = Read(original + "\\LogFile.log");
    QVERIFY(before.endsWith(Rule));
    if (copied) {
      std::filesystem::copy(FilePath(original), FilePath(moved),
                            std::filesystem::copy_options::recursive);
    } else {
      std::filesystem::rename(FilePath(original), FilePath(moved));
    }
    // The program removes the leftover beside its log once its start-up is over: then a box
    // about the log would be up.
    const std::string log = moved + "\\LogFile.log";
    const std::string leftover = log + ".norvane-tmp-a8Xk2Q";
    testing::WriteFile(leftover, "");

    StartedProgram next(QString::fromStdString(moved) + exe);
    QVERIFY(next.Started());
    HWND window = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((window = WindowTitled(next.ProcessId(), MainCaption)), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(!Exists(leftover), 20000);
    QVERIFY2(!WindowTitled(next.ProcessId(), BoxCaption), "no box");
    PostMessageW(window, WM_CLOSE, 0, 0);
    QCOMPARE(next.WaitForEnd(), testing::Ending::OfItself);
    const QStringList lines = Read(log).split(QStringLiteral("\r\n"));
    QVERIFY2(lines.contains(QString::fromStdString("The settings were written in " + original +
                                                   "; the log is saved to " + log)),
             qPrintable(lines.join(u'|')));
    QVERIFY(lines.contains(QStringLiteral("Test is OFF")));
    if (copied) QCOMPARE(Read(original + "\\LogFile.log"), before);
  }
};

}  // namespace norvane

QTEST_GUILESS_MAIN(norvane::WindowsProgramTest)
#include "WindowsProgramTest.moc"
