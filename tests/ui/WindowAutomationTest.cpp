// The window on Windows' own platform integration, as UI Automation sees it: a client reads the
// window through Qt's bridge and finds each control by its name, the bridge's elements carry
// those names, and once a client has asked, the bridge hears the next action when it changes and
// the countdown once a minute.

#include <QAccessible>
#include <QtTest>
#include <chrono>
#include <future>
#include <memory>
#include <thread>

#include "BridgeElements.h"
#include "UiAutomationClient.h"
#include "WindowTest.h"

namespace norvane {

using namespace std::chrono_literals;
using testing::AutomationAnswer;

namespace {

// The names Qt's bridge gives UI Automation for the controls the Tab key reaches.
void CollectFocusableNames(QAccessibleInterface* node, QStringList& names) {
  for (int i = 0; i < node->childCount(); ++i) {
    QAccessibleInterface* child = node->child(i);
    if (child->state().invisible) continue;
    if (child->state().focusable) names << child->text(QAccessible::Name);
    CollectFocusableNames(child, names);
  }
}

// Qt's accessibility events while it lives; the bridge does not see them meanwhile.
class EventRecorder {
 public:
  EventRecorder() {
    recording = this;
    QAccessible::installUpdateHandler(&Record);
  }
  ~EventRecorder() {
    QAccessible::installUpdateHandler(nullptr);
    recording = nullptr;
  }
  EventRecorder(const EventRecorder&) = delete;
  EventRecorder& operator=(const EventRecorder&) = delete;

  // The events raised for `object` since the last call, in their order.
  QList<QAccessible::Event> TakeFor(const QObject* object) {
    QList<QAccessible::Event> taken;
    for (const auto& [source, type] : std::exchange(events_, {})) {
      if (source == object) taken << type;
    }
    return taken;
  }

 private:
  static void Record(QAccessibleEvent* event) {
    recording->events_.append({event->object(), event->type()});
  }
  static inline EventRecorder* recording = nullptr;
  QList<std::pair<QObject*, QAccessible::Event>> events_;
};

}  // namespace

class WindowAutomationTest : public testing::WindowTest {
  Q_OBJECT

  // The names Qt's accessibility tree gives the controls the Tab key reaches.
  QStringList FocusableNames() {
    QStringList names;
    CollectFocusableNames(QAccessible::queryAccessibleInterface(&Form()), names);
    [&] { QCOMPARE(names.size(), 22); }();
    return names;
  }

  HWND Window() { return reinterpret_cast<HWND>(Form().winId()); }

  // What a UI Automation client learns of the window, asked from a thread of its own while this
  // one turns the event loop, through which the window answers. A client that hangs fails the
  // test; its thread is left to the end of the program.
  AutomationAnswer Ask(const QStringList& names) {
    auto answer = std::make_shared<std::promise<AutomationAnswer>>();
    std::future<AutomationAnswer> asked = answer->get_future();
    const HWND window = Window();
    std::thread([answer, window, names] {
      answer->set_value(testing::AskAutomation(window, names));
    }).detach();
    [&] { QTRY_VERIFY_WITH_TIMEOUT(asked.wait_for(0s) == std::future_status::ready, 60'000); }();
    if (asked.wait_for(0s) != std::future_status::ready) return {};
    return asked.get();
  }

 public:
  // QtTest calls this before it makes the QApplication.
  static void initMain() { testing::CatchBridgeAnswers(); }

 private slots:
  void initTestCase() { QCOMPARE(QGuiApplication::platformName(), QStringLiteral("windows")); }

  void uiAutomationReadsTheWindowThroughQtsBridge() {
    const AutomationAnswer answer = Ask({});
    QCOMPARE(answer.windowFramework, QStringLiteral("Qt"));
    QCOMPARE(answer.windowName, Form().windowTitle());
    QVERIFY2(QAccessible::isActive(), "the bridge answers UI Automation from now on");
  }

  void theBridgesElementsCarryEachControlsName() {
    QCOMPARE(testing::FocusableElementNames(Window()), FocusableNames());
  }

  void uiAutomationFindsEachControlByName() {
    const QStringList names = FocusableNames();
    const AutomationAnswer answer = Ask(names);
    // Wine 8.0 has UI Automation's client functions but not its client object; there the bridge
    // is known to answer UI Automation and its elements to carry the names (above), but not that
    // a client finds them.
    if (answer.clientMissing) {
      QSKIP(qPrintable(QStringLiteral("no UI Automation client object: ") + *answer.clientMissing));
    }
    QCOMPARE(answer.found, names);
  }

  void theBridgeHearsTheNextActionAndTheCountdownOnceAMinute() {
    Ask({});
    QVERIFY(QAccessible::isActive());
    const QList<QAccessible::Event> announcement{QAccessible::NameChanged,
                                                 QAccessible::ValueChanged};
    testing::TestWindow& w = W();
    {
      EventRecorder recorder;
      testing::TestWindow::Click(Form().Button3);
      QCOMPARE(recorder.TakeFor(Form().Label15), announcement);
      QList<int> announcedAt;
      for (int second = 1; second <= 150; ++second) {
        w.clock.Advance(1s);
        w.countdownTimer.Fire();
        const QList<QAccessible::Event> events = recorder.TakeFor(Form().Label17);
        if (events.isEmpty()) continue;
        QCOMPARE(events, announcement);
        announcedAt << second;
      }
      QCOMPARE(announcedAt, (QList<int>{1, 61, 121}));
    }
    // And the bridge itself takes the next announcement.
    w.clock.Advance(60s);
    w.countdownTimer.Fire();
    QCOMPARE(QAccessible::queryAccessibleInterface(Form().Label17)->text(QAccessible::Name),
             Form().Label17->text());
  }
};

}  // namespace norvane

QTEST_MAIN(norvane::WindowAutomationTest)
#include "WindowAutomationTest.moc"
