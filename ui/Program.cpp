#include "Program.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <optional>

#include "Dialogs.h"
#include "DropDownListStyle.h"
#include "GroupCaptionStyle.h"
#include "ProgramEnd.h"
#include "ProgramIcon.h"
#include "QtClock.h"
#include "QtTimer.h"
#include "SingleInstance.h"
#include "StandardRandom.h"
#include "TForm1.h"
#include "UserError.h"
#include "platform/FileOpener.h"

namespace norvane {

QStyle* NewProgramStyle() { return new DropDownListStyle(new GroupCaptionStyle); }

QString TitleFromExecutable(const QString& executablePath) {
  const QString name = QFileInfo(executablePath).fileName().section(u'.', 0, 0);
  return name.left(1) + name.mid(1).toLower();
}

int RunProgram(int argc, char* argv[], const Edition& edition,
               const std::function<void(TForm1&)>& shown, Random* draws) {
  QApplication app(argc, argv);
  const QString executable = QApplication::applicationFilePath();
  const QString title = edition.ApplicationTitle ? QString::fromStdString(*edition.ApplicationTitle)
                                                 : TitleFromExecutable(executable);
  QApplication::setApplicationName(title);
  QApplication::setWindowIcon(ProgramIcon());
  QApplication::setStyle(NewProgramStyle());

  QtClock clock;
  StandardRandom standardRandom;
  Random& random = draws ? *draws : standardRandom;
  QtDialogs dialogs(title);
  SystemFileOpener opener;
  QtTimer eventTimer;
  QtTimer countdownTimer;
  // Decided before the window exists: a second copy from this folder touches neither file.
  std::optional<SingleInstance> instance;
  try {
    instance.emplace(QFileInfo(executable).absolutePath());
  } catch (const UserError& error) {
    // Said on standard error too: a box may have no one to see it.
    std::fprintf(stderr, "%s\n", error.what());
    std::fflush(stderr);
    dialogs.ShowError(QString::fromStdString(error.what()));
    return 1;
  }
  if (!instance->IsFirst()) return instance->GiveWay();
  TForm1 window({clock, random, dialogs, opener, eventTimer, countdownTimer}, edition,
                QDir::toNativeSeparators(executable).toStdString());
  opener.SetParentWindow(&window);
  QObject::connect(&*instance, &SingleInstance::anotherStarted, &window,
                   [&window] { BringToFront(window); });
  ProgramEnd end(window);
  window.show();
  if (shown) shown(window);
  end.Listen();
  return QApplication::exec();
}

}  // namespace norvane
