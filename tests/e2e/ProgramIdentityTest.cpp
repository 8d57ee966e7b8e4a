// How each program names and shows itself: the window caption of its edition, the title taken
// from the executable's file name where the edition sets none, and the window icon.

#include <QIcon>
#include <QtTest>

#include "Program.h"
#include "ProgramIcon.h"
#include "TestWindow.h"

// Qt Test runs each test slot once for every row that its namesake ending in _data adds, and the
// slot fetches the row's columns by name and type. The caption test shows a whole window in a
// fresh folder, while the title and icon tests call TitleFromExecutable and ProgramIcon directly.
// Edition is declared as a metatype so that it can be a column's type, and the macro has to stand
// outside any namespace.
Q_DECLARE_METATYPE(norvane::Edition)

namespace norvane {

class ProgramIdentityTest : public QObject {
  Q_OBJECT

 private slots:
  void captionOfEachEdition_data() {
    QTest::addColumn<Edition>("edition");
    QTest::addColumn<QString>("executable");
    QTest::addColumn<QString>("caption");
    QTest::newRow("norvane") << FullEdition("/usr/bin") << "norvane"
                             << "Norvane v 0.3";
    QTest::newRow("norvane-lite") << LiteEdition() << "norvane-lite"
                                  << "Norvane";
    // TitleFromExecutable leaves this name as "norvane-pilot", so the row fails if the caption is
    // taken from the file name.
    QTest::newRow("norvane-pilot") << PilotEdition() << "norvane-pilot"
                                   << "Norvane";
  }
  void captionOfEachEdition() {
    QFETCH(Edition, edition);
    QFETCH(QString, executable);
    QFETCH(QString, caption);
    testing::TemporaryFolder folder;
    testing::TestWindow window(folder, edition, executable.toStdString());
    window.form.show();
    QCOMPARE(window.form.windowTitle(), caption);
  }

  void titleFromExecutable_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    // The cut is at the first full stop: one at the last would leave "norvane.lite".
    QTest::newRow("two full stops") << "norvane.lite.exe"
                                    << "norvane";
    QTest::newRow("upper case") << "NORVANE-LITE"
                                << "Norvane-lite";
    QTest::newRow("no full stop") << "norvane-pilot"
                                  << "norvane-pilot";
    // The first letter keeps its case and the rest go to lower case: "n" stays, "ORVANE" becomes
    // "orvane".
    QTest::newRow("first letter as it stands") << "nORVANE.exe"
                                               << "norvane";
    // The folder has to go before the cut, or the full stop in "x.y" would end the title at
    // "/opt/x".
    QTest::newRow("full stop in the folder") << "/opt/x.y/Norvane.Exe"
                                             << "Norvane";
  }
  void titleFromExecutable() {
    QFETCH(QString, path);
    QFETCH(QString, title);
    QCOMPARE(TitleFromExecutable(path), title);
  }

  void windowIconIsDrawnInEverySize_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("rendered");
    QTest::addColumn<int>("drawn");
    for (const int size : {16, 32}) {
      QTest::addRow("%d, rendered", size) << size << true << size;
    }
    // With no 24 of its own, the icon has to be scaled down from 32, so the image still measures
    // 24.
    QTest::newRow("24, from the next larger") << 24 << false << 24;
    // Larger ones are the window system's to scale: the largest, not blown up.
    QTest::newRow("48, the largest as it is") << 48 << false << 32;
  }
  void windowIconIsDrawnInEverySize() {
    QFETCH(int, size);
    QFETCH(bool, rendered);
    QFETCH(int, drawn);
    const QIcon icon = ProgramIcon();
    QCOMPARE(icon.availableSizes().contains(QSize(size, size)), rendered);
    const QImage image = icon.pixmap(QSize(size, size)).toImage();
    QCOMPARE(image.size(), QSize(drawn, drawn));
    // A round face on a transparent ground, not an empty square.
    QCOMPARE(image.pixelColor(0, 0).alpha(), 0);
    QCOMPARE(image.pixelColor(drawn / 2, drawn / 2).alpha(), 255);
  }
};

}  // namespace norvane

// The form and the pixmaps need an application object with window support, which
// QTEST_GUILESS_MAIN would not make.
QTEST_MAIN(norvane::ProgramIdentityTest)
#include "ProgramIdentityTest.moc"
