// The window through start-up and close: what the log box shows, what reaches the files, and the
// error box when a step fails.

#include <QtTest>

#include "PlatformFacts.h"
#include "Settings.h"
#include "TestWindow.h"
#include "TimeText.h"

namespace norvane {

using testing::ReadFile;
using testing::WriteFile;

class StartupWindowTest : public QObject {
  Q_OBJECT

  using Window = testing::TestWindow;

 private slots:
  // Shows, hides and shows the window again. The 16 lines counted below belong to one start-up;
  // one that ran at each show would add to them.
  void firstShowRunsTheStartupOnce() {
    testing::TemporaryFolder folder;
    Window window(folder);
    window.form.show();
    QVERIFY2(window.form.engine().Log.Lines().empty(), "the start-up waits for the window");
    QCoreApplication::processEvents();
    window.form.hide();
    window.form.show();
    QCoreApplication::processEvents();
    const QStringList memo = window.Memo();
    QCOMPARE(memo.size(), 16);
    QCOMPARE(memo.first(),
             QString::fromStdString("Default Settings save to " + folder.File("norvane.ini")));
    QCOMPARE(memo.last(), QString(49, u'_'));
    QVERIFY(window.dialogs.errors.isEmpty());
    QVERIFY(QFile::exists(QString::fromStdString(folder.File("norvane.ini"))));
  }

  // After a start-up that stopped at its settings, as after one that finished, closing saves the
  // log with what the user did since: the Save that kept the unread file says so there.
  void closingSavesTheLogAfterEveryStartup() {
    testing::TemporaryFolder folder;
    const std::string log = folder.File("LogFile.log");
    const std::string ini = folder.File("norvane.ini");
    WriteFile(ini, "[Settings]\nDebugLevel=3\n");
    WriteFile(log, "earlier run\r\n");
    {
      Window broken(folder);
      broken.Start();
      QCOMPARE(broken.dialogs.errors, QStringList{"'' is not a valid time"});
      QCOMPARE(broken.form.Edit2->text(), QString::fromStdString(log));
      Window::Click(broken.form.Button2);
      QVERIFY(broken.Close());
    }
    QCOMPARE(ReadFile(log), "The settings file could not be read; kept as " + ini + ".bak\r\n");

    std::filesystem::remove(ini);
    Window window(folder);
    window.Start();
    QVERIFY(window.Close());
    // The first start's lines and the one that says where the log before it was kept.
    QCOMPARE(QString::fromStdString(ReadFile(log)).split("\r\n").size(), 18);
  }

  void textTypedIntoTheLogBoxIsSaved() {
    testing::TemporaryFolder folder;
    Window window(folder);
    window.Start();
    // Called for its turn of the event loop: lines still waiting must reach the box before the
    // caret goes to its end.
    window.Memo();
    Window::Click(window.form.Memo1->viewport());
    QTest::keyClick(window.form.Memo1, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(window.form.Memo1, Qt::Key_Return);
    QTest::keyClicks(window.form.Memo1, QStringLiteral("my note"));
    // A line logged just before a key reaches the box is not lost to the typing.
    window.form.engine().Log.AddLine("on its way");
    QTest::keyClicks(window.form.Memo1, QStringLiteral("!"));
    window.form.engine().Log.AddLine("after the note");
    QVERIFY(window.Close());
    const std::string saved = ReadFile(folder.File("LogFile.log"));
    // The `!` joins the note although `on its way` was logged before it: the waiting line goes
    // below the typed text and does not split it.
    QVERIFY2(saved.ends_with("_\r\nmy note!\r\non its way\r\nafter the note\r\n"), saved.c_str());
    QCOMPARE(window.Memo().last(), QStringLiteral("after the note"));
  }

  // Lines come in bursts faster than the screen can show them; after the last burst the box is
  // painted with it, and stays open to repaints.
  void theLogBoxIsPaintedAfterTheLastLines() {
    testing::TemporaryFolder folder;
    Window window(folder);
    window.Start();
    QVERIFY(QTest::qWaitForWindowExposed(&window.form, testing::WindowSystemPatienceMs));
    QWidget* box = window.form.Memo1->viewport();
    struct PaintCounter : QObject {
      int paints = 0;
      bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
      }
    } counter;
    box->installEventFilter(&counter);
    for (int burst = 0; burst < 5; ++burst) {
      for (int line = 0; line < 20; ++line) window.form.engine().Log.AddLine("burst line");
      QCoreApplication::processEvents();
    }
    counter.paints = 0;
    window.form.engine().Log.AddLine("the last line");
    QTRY_VERIFY(counter.paints > 0);
    QCOMPARE(window.Memo().last(), QStringLiteral("the last line"));
    counter.paints = 0;
    box->update();
    QTRY_VERIFY(counter.paints > 0);
  }

  // Closes twice in a row, because one refused close must not let the next one pass with the log
  // unsaved. Each attempt shows its own box, hence two errors.
  void aFailedSaveOnCloseKeepsTheWindowOpen() {
    testing::TemporaryFolder folder;
    Window window(folder);
    window.Start();
    // A folder where the log file was refuses the save on every platform, whoever the user is.
    const std::string log = folder.File("LogFile.log");
    std::filesystem::remove(log);
    std::filesystem::create_directory(log);
    QVERIFY(!window.Close());
    QVERIFY(!window.Close());
    QVERIFY(window.form.isVisible());
    QCOMPARE(window.dialogs.errors.size(), 2);
    QVERIFY(window.dialogs.errors.first().startsWith(
        QString::fromStdString("Cannot create file \"" + log + "\". ")));
  }

  // A settings file with one bad time: the box stands over the window, which keeps its design,
  // and Run and Save work from what it shows; the user's file survives the first Save as a copy,
  // and the keys the read never came to keep the file's values unless the user changed them.
  void aSettingsFileThatCannotBeReadLeavesTheWindowAsDesigned_data() {
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("namedExactly");  // bytes that are no text are shown as the box can
    QTest::newRow("letters") << QByteArray("abc") << true;
    QTest::newRow("empty") << QByteArray() << true;
    QTest::newRow("hour 25") << QByteArray("25:99") << true;
    QTest::newRow("binary") << QByteArray("\x01\xff\x80", 3) << false;
  }
  void aSettingsFileThatCannotBeReadLeavesTheWindowAsDesigned() {
    QFETCH(QByteArray, value);
    QFETCH(bool, namedExactly);
    testing::TemporaryFolder folder;
    const std::string ini = folder.File("norvane.ini");
    const std::string theirs =
        "[Settings]\nDebugLevel=1\n[First time range]\nStartFromDwn=01:00:00\nStartFromUp=" +
        value.toStdString() +
        "\nFinishFromDwn=05:00:00\nFinishFromUp=06:00:00\n[Second time range]\nSecondTime=0\n"
        "[Files]\nPathStartFile=/home/me/start.sh\nPathFinishFile=/home/me/finish.sh\n";
    WriteFile(ini, theirs);
    Window window(folder);
    window.Start();

    QCOMPARE(window.dialogs.errors.size(), 1);
    const QString error = window.dialogs.errors.first();
    QVERIFY(error.endsWith(QStringLiteral("' is not a valid time")));
    if (namedExactly) QCOMPARE(error, "'" + QString::fromLatin1(value) + "' is not a valid time");
    QCOMPARE(window.dialogs.windowUnderBox, QList<bool>{true});
    QCOMPARE(window.form.MaskEdits[0]->Text(), QStringLiteral("00:30"));
    QVERIFY(window.form.CheckBox2->isChecked());
    QCOMPARE(window.form.Edit1->text(), QString());
    const std::string log = folder.File("LogFile.log");
    QCOMPARE(window.form.Edit2->text(), QString::fromStdString(log));

    window.DrawDefaults();
    Window::Click(window.form.Button3);
    const ScheduleSettings& used = window.form.engine().Settings;
    QCOMPARE(window.form.Label15->text(),
             QString::fromStdString(
                 "Second Start at " +
                 DateTimeToText(testing::At(2026, 12, 22, 15, 30), window.form.engine().Formats)));
    QCOMPARE(used, DefaultSettings(log, ""));

    Window::TypePath(window.form.Edit3, QStringLiteral("/home/me/other.sh"));
    Window::Click(window.form.Button2);
    QCOMPARE(ReadFile(ini + ".bak"), theirs);
    QVERIFY(window.MemoText().endsWith(
        QString::fromStdString("The settings file could not be read; kept as " + ini + ".bak")));
    QVERIFY(window.dialogs.errors.size() == 1);
    ScheduleSettings saved;
    ActivityLog ignored(saved.DebugLevel);
    ReadSettings(ini, saved, window.form.engine().Formats, ignored, {});
    ScheduleSettings expected = DefaultSettings(log, "");
    expected.FinishFromDwn = testing::T(5, 0);
    expected.FinishFromUp = testing::T(6, 0);
    expected.SecondTime = false;
    expected.PathStartFile = "/home/me/start.sh";
    expected.PathFinishFile = "/home/me/other.sh";
    QCOMPARE(saved, expected);
  }

  // A log the settings name in a folder that is not there, as a moved copy's file of an earlier
  // version names it, is told in a box once the start-up is over; the run keeps the default log,
  // which the window shows and closing saves.
  void aLogThatCannotBeMadeIsToldAndTheRunKeepsTheDefault() {
    testing::TemporaryFolder folder;
    const std::string gone = folder.File("gone/LogFile.log");
    const std::string log = folder.File("LogFile.log");
    SaveSettings(folder.File("norvane.ini"), DefaultSettings(gone, "/usr/bin/calc.exe"),
                 FormatSettings{});
    Window window(folder);
    window.Start();
    const QString told = QString::fromStdString("Cannot create file \"" + gone + "\". " +
                                                testing::MissingFolderReason() +
                                                ".\nThe log is saved to " + log + " instead");
    QCOMPARE(window.dialogs.errors, QStringList{told});
    QCOMPARE(window.dialogs.windowUnderBox, QList<bool>{true});
    QCOMPARE(window.form.Edit2->text(), QString::fromStdString(log));
    const QString rule(49, u'_');
    QCOMPARE(window.Memo().last(), rule);
    QVERIFY(window.Close());
    QVERIFY(ReadFile(log).ends_with(rule.toStdString() + "\r\n"));
  }

  // A folder in the settings file's place cannot be opened at all, unlike a file with a bad value.
  // There is no text to keep a copy of, so Save fails with the same message, makes no .bak and
  // leaves the folder alone.
  void aSettingsFileThatCannotBeOpenedIsNamedInTheBox() {
    testing::TemporaryFolder folder;
    const std::string ini = folder.File("norvane.ini");
    std::filesystem::create_directory(ini);
    Window window(folder);
    window.Start();
    const QString cannotOpen = QString::fromStdString("Cannot open file \"" + ini + "\". ");
    QCOMPARE(window.dialogs.errors.size(), 1);
    QVERIFY2(window.dialogs.errors.first().startsWith(cannotOpen),
             qPrintable(window.dialogs.errors.first()));
    QVERIFY(window.dialogs.errors.first().size() > cannotOpen.size());

    Window::Click(window.form.Button2);
    QCOMPARE(window.dialogs.errors.size(), 2);
    QVERIFY(window.dialogs.errors.last().startsWith(cannotOpen));
    QVERIFY(std::filesystem::is_directory(ini));
    QVERIFY(!std::filesystem::exists(ini + ".bak"));
  }

  // The last character decides: a letter, a digit, a single quote or a slash gets a full stop,
  // while a double quote, a full stop or a closing bracket does not. An empty message stays empty.
  void errorBoxEndsTheMessageWithAFullStop_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("letter") << "Unable to write to x"
                            << "Unable to write to x.";
    QTest::newRow("digit") << "code 5"
                           << "code 5.";
    QTest::newRow("quote") << "'' is not a valid time"
                           << "'' is not a valid time.";
    QTest::newRow("double quote") << "name \"x\""
                                  << "name \"x\"";
    QTest::newRow("full stop") << "done."
                               << "done.";
    QTest::newRow("slash") << "path /"
                           << "path /.";
    QTest::newRow("closing bracket") << "(x)"
                                     << "(x)";
    QTest::newRow("empty") << ""
                           << "";
  }
  void errorBoxEndsTheMessageWithAFullStop() {
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(ErrorBoxText(message), shown);
  }
};

}  // namespace norvane

QTEST_MAIN(norvane::StartupWindowTest)
#include "StartupWindowTest.moc"
