#pragma once
// The current user's entry that starts a program when they sign in: on Windows the HKCU Run value
// the installer writes, elsewhere an XDG autostart entry. Each program has its own.

#include <QString>

namespace norvane {

class SessionStart {
 public:
  // `programName` names the executable without its extension ("norvane", "norvane-lite", ...);
  // `executablePath` is what the entry starts.
  SessionStart(QString programName, QString executablePath);

  // Whether the user's entry starts this executable.
  bool IsOn() const;
  // Writes or removes the entry; throws UserError naming the reason when it cannot.
  void SetOn(bool on);

 private:
  // The name the session lists the entry by: the program's name with a capital, as the installer
  // names norvane's ("Norvane", "Norvane-lite").
  QString Title() const;

  QString programName_;
  QString executablePath_;
};

}  // namespace norvane
