// The windows on Windows' own platform integration, in a Wine desktop of their own with its
// taskbar: a Plan window opened from the notification area's menu while the main window is hidden
// there has a button of its own on the taskbar, as every window that can be switched to has.

#include <windows.h>

#include <QMenu>
#include <QtTest>

#include "ProgramTray.h"
#include "TestWindow.h"
#include "platform/SessionStart.h"

namespace norvane {

namespace {

// The taskbar's buttons that show.
int TaskbarButtons() {
  const HWND taskbar = FindWindowW(L"Shell_TrayWnd", nullptr);
  int shown = 0;
  for (HWND button = FindWindowExW(taskbar, nullptr, L"Button", nullptr); button;
       button = FindWindowExW(taskbar, button, L"Button", nullptr)) {
    if (IsWindowVisible(button)) ++shown;
  }
  return shown;
}

// The shell's rule for a button on the taskbar: a visible window that asks for one, or that no
// other window owns and that is no tool window.
bool ShellGivesAButton(HWND window) {
  const auto extended = GetWindowLongPtrW(window, GWL_EXSTYLE);
  if (IsWindowVisible(window) == FALSE) return false;
  if ((extended & WS_EX_APPWINDOW) != 0) return true;
  return GetWindow(window, GW_OWNER) == nullptr && (extended & WS_EX_TOOLWINDOW) == 0;
}

}  // namespace

class TaskbarTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QVERIFY(FindWindowW(L"Shell_TrayWnd", nullptr)); }

  void aPlanOpenedFromTheNotificationAreaHasATaskbarButton() {
    testing::TemporaryFolder folder;
    testing::TestWindow window(folder);
    SessionStart sessionStart(QStringLiteral("norvane"), QStringLiteral("C:/norvane.exe"));
    ProgramTray tray(window.form, window.dialogs, sessionStart, QStringLiteral("Norvane"),
                     [] { return true; });
    // The main window stays hidden, as after a start that took up a plan.
    const int before = TaskbarButtons();
    QMenu* menu = tray.Icon().contextMenu();
    menu->popup(QPoint(400, 300));
    QVERIFY(QTest::qWaitForWindowExposed(menu, testing::WindowSystemPatienceMs));
    QAction* plan = nullptr;
    for (QAction* item : menu->actions()) {
      if (item->text().remove(u'&') == QStringLiteral("Plan...")) plan = item;
    }
    QVERIFY(plan);
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(plan).center());
    QTRY_VERIFY(window.form.Plan() && window.form.Plan()->isVisible());
    QVERIFY(!window.form.isVisible());
    auto* const handle = reinterpret_cast<HWND>(window.form.Plan()->winId());
    QVERIFY(ShellGivesAButton(handle));
    QTRY_COMPARE(TaskbarButtons(), before + 1);
  }
};

}  // namespace norvane

QTEST_MAIN(norvane::TaskbarTest)
#include "TaskbarTest.moc"
