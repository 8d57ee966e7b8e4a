// The end of the desktop session: the log is saved as closing saves it, and the window goes on
// as before, since the session manager may still cancel the logout.

#include <QSessionManager>
#include <QtTest>

#include "EndingProgram.h"

namespace norvane {

class WindowEndTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { QLocale::setDefault(QLocale::c()); }

  void theEndOfTheSessionSavesTheLogAndTheWindowGoesOn() {
    testing::TemporaryFolder folder;
    testing::EndingProgram program(folder);
    testing::TestWindow& window = program.window;
    window.Start();
    window.form.engine().Log.AddLine("before the logout");
    auto* session = qApp->findChild<QSessionManager*>();
    QVERIFY(session);
    emit qApp->commitDataRequest(*session);
    const std::string log = folder.File("LogFile.log");
    QCOMPARE(testing::SavedLines(log), window.Memo());
    QCOMPARE(testing::SavedLines(log).last(), QStringLiteral("before the logout"));
    QVERIFY(window.form.isVisible());

    // The close button then asks as it always does.
    std::filesystem::remove(log);
    std::filesystem::create_directory(log);
    QVERIFY(!window.Close());
    QCOMPARE(window.dialogs.errors.size(), 1);
  }
};

}  // namespace norvane

QTEST_MAIN(norvane::WindowEndTest)
#include "WindowEndTest.moc"
