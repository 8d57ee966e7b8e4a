#include "Program.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <variant>

#include "ButtonTextStyle.h"
#include "CaretBlinkTimeout.h"
#include "CommandLine.h"
#include "Dialogs.h"
#include "DropDownListStyle.h"
#include "Files.h"
#include "FilesPlace.h"
#include "GroupCaptionStyle.h"
#include "ProgramEnd.h"
#include "ProgramIcon.h"
#include "ProgramTray.h"
#include "QtClock.h"
#include "QtTimer.h"
#include "ScheduleCommands.h"
#include "SingleInstance.h"
#include "StandardRandom.h"
#include "StartupPlaces.h"
#include "TForm1.h"
#include "UserError.h"
#include "platform/CaretTimeout.h"
#include "platform/Console.h"
#include "platform/FileOpener.h"
#include "platform/SessionStart.h"

namespace norvane {

namespace {

// The temporary files that a copy killed in the middle of a save left beside the files the program
// replaces whole: the settings, the plan and the log, which may live in another folder. (The copy
// of an unread settings file is made under its own new name, with no temporary file.) Only the
// copy that holds the folder may remove them.
void RemoveLeftovers(const Engine& engine, const std::string& settingsPath) {
  for (const std::string& path : {settingsPath, engine.PlanPath, engine.Settings.PathLogFile}) {
    if (!path.empty()) RemoveLeftoverTemporaries(FilePath(path));
  }
}

// Said on standard error too: a box may have no one to see it.
void Tell(Dialogs& dialogs, const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  std::fflush(stderr);
  dialogs.ShowError(QString::fromStdString(message));
}

// The places a start would keep its files in. A user's folder that cannot be made leaves them
// beside the executable, as a portable copy keeps them; `failure` then says why.
StartupPlaces PlacesOf(const QString& executable, const Edition& edition, std::string& failure) {
  try {
    return FilesPlaceOf(executable, edition.DefaultScheduledFile);
  } catch (const UserError& error) {
    failure = error.what();
  }
  return PlacesBeside(QDir::toNativeSeparators(executable).toStdString(),
                      edition.DefaultScheduledFile);
}

// A command goes to the copy running in the folder a start would lock; it never starts one, and
// needs neither a window nor the display.
int RunCommand(int argc, char* argv[], const Edition& edition, const Command& command) {
  const QCoreApplication app(argc, argv);
  std::string failure;
  return SendCommand(
      LockFolderOf(PlacesOf(QCoreApplication::applicationFilePath(), edition, failure)), command);
}

// What a later copy or a command line asks, done as the window's own menus do it.
class WindowCommands final : public ScheduleCommands {
 public:
  explicit WindowCommands(TForm1& window) : window_(window) {}

  void BringToFront() override { norvane::BringToFront(window_); }
  void SkipNextRun() override { window_.SkipNextRun(true); }
  void PauseUntil(DateTimeValue moment) override { window_.PauseUntil(moment); }
  void GoOnNow() override { window_.GoOnNow(); }
  std::string Status() override { return window_.StatusText(); }

 private:
  TForm1& window_;
};

// The program's arguments, read before anything is started or touched.
Arguments ArgumentsOf(int argc, char* argv[]) {
  QStringList arguments;
  for (int i = 1; i < argc; ++i) arguments.append(QString::fromLocal8Bit(argv[i]));
  const QString program =
      argc > 0 ? QFileInfo(QString::fromLocal8Bit(argv[0])).completeBaseName() : QString();
  return ParseArguments(program.isEmpty() ? QStringLiteral("norvane") : program, arguments);
}

}  // namespace

QStyle* NewProgramStyle() {
  return new ButtonTextStyle(new DropDownListStyle(new GroupCaptionStyle));
}

QString TitleFromExecutable(const QString& executablePath) {
  const QString name = QFileInfo(executablePath).fileName().section(u'.', 0, 0);
  return name.left(1) + name.mid(1).toLower();
}

int RunProgram(int argc, char* argv[], const Edition& edition,
               const std::function<void(TForm1&)>& shown, Random* draws) {
  const Arguments arguments = ArgumentsOf(argc, argv);
  if (!std::holds_alternative<Start>(arguments)) {
    UseParentConsole();
    if (const auto* usage = std::get_if<Usage>(&arguments)) {
      std::fprintf(stderr, "%s\n", usage->Line.toLocal8Bit().constData());
      std::fflush(stderr);
      return 2;
    }
    return RunCommand(argc, argv, edition, std::get<Command>(arguments));
  }
  QApplication app(argc, argv);
  const QString executable = QApplication::applicationFilePath();
  const QString title = edition.ApplicationTitle ? QString::fromStdString(*edition.ApplicationTitle)
                                                 : TitleFromExecutable(executable);
  QApplication::setApplicationName(title);
  QApplication::setWindowIcon(ProgramIcon());
  QApplication::setStyle(NewProgramStyle());
  const CaretBlinkTimeout caretBlink(CaretTimeout());

  QtClock clock;
  StandardRandom standardRandom;
  Random& random = draws ? *draws : standardRandom;
  QtDialogs dialogs(title);
  SystemFileOpener opener;
  QtTimer eventTimer;
  QtTimer countdownTimer;
  // A user's folder that cannot be made is told once the lock is decided, in one box with a lock
  // that cannot be made either, so that a box waiting for a click holds back neither.
  std::string folderFailure;
  StartupPlaces places = PlacesOf(executable, edition, folderFailure);
  // Decided before the window exists: a second copy from this folder touches neither file.
  std::optional<SingleInstance> instance;
  try {
    instance.emplace(LockFolderOf(places));
  } catch (const UserError& error) {
    Tell(dialogs, folderFailure.empty() ? error.what() : folderFailure + "\n" + error.what());
    return 1;
  }
  if (!instance->IsFirst()) return instance->GiveWay();
  if (!folderFailure.empty()) Tell(dialogs, folderFailure);
  const std::string settingsPath = places.SettingsPath;
  const bool planLeft = std::filesystem::exists(FilePath(places.PlanPath));
  TForm1 window({clock, random, dialogs, opener, eventTimer, countdownTimer}, edition,
                std::move(places));
  opener.SetParentWindow(&window);
  WindowCommands commands(window);
  instance->Answer(commands);
  QObject::connect(
      &*instance, &SingleInstance::requestRefused, &window, [&window](const QString& peer) {
        window.engine().Log.Write(0, "Refused a command from " + peer.toStdString() +
                                         ": Norvane takes commands from its own user only.");
      });
  ProgramEnd end(window);
  SessionStart sessionStart(QFileInfo(executable).completeBaseName(),
                            QDir::toNativeSeparators(executable));
  ProgramTray tray(window, dialogs, sessionStart, title);
  // A schedule to take up goes on where it went on before the restart: out of the way.
  if (planLeft && QSystemTrayIcon::isSystemTrayAvailable()) {
    tray.StartInTheArea();
  } else {
    window.show();
  }
  // Queued after the start-up, which the window queued as it was shown: by then the settings say
  // where the log goes.
  QMetaObject::invokeMethod(
      &window, [&window, settingsPath] { RemoveLeftovers(window.engine(), settingsPath); },
      Qt::QueuedConnection);
  if (shown) shown(window);
  end.Listen();
  return QApplication::exec();
}

}  // namespace norvane
