/*
 * Starts the application: makes the clock, the random source and the dialogs on the stack, hands
 * them to the main window and runs the event loop.
 */
#include <QApplication>
#include <QDir>

#include "Dialogs.h"
#include "GroupCaptionStyle.h"
#include "QtClock.h"
#include "StandardRandom.h"
#include "TForm1.h"
#include "platform/SystemFolder.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  const QString title = QStringLiteral("Norvane");
  QApplication::setApplicationName(title);
  QApplication::setStyle(new norvane::GroupCaptionStyle);  // the application owns it

  norvane::QtClock clock;
  norvane::StandardRandom random;
  norvane::StartupPlaces places{
      QApplication::applicationFilePath().toStdString(),
      QDir::toNativeSeparators(QString::fromStdString(norvane::System32()) + "/calc.exe")
          .toStdString()};

  norvane::TForm1* form = nullptr;
  norvane::QtDialogs dialogs(nullptr, title);
  // Declared after the clock, the random source and the dialogs, so that it is destroyed before
  // them.
  norvane::TForm1 window({clock, random, dialogs}, places);
  form = &window;
  form->setWindowTitle(QStringLiteral("Norvane v 0.3"));
  form->show();
  return app.exec();
}
