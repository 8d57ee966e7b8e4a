#include <QDir>
#include <QSettings>

#include "SessionStart.h"
#include "UserError.h"

namespace norvane {
namespace {

// The user's own Run key: a start at sign-in is each user's choice, never the machine's.
const QString RunKey =
    QStringLiteral(R"(HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Run)");

// The path quoted, as the installer writes it and as Windows needs it for a path with spaces.
QString Quoted(const QString& path) { return u'"' + path + u'"'; }

QString Unquoted(const QString& value) {
  if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"')) {
    return value.mid(1, value.size() - 2);
  }
  return value;
}

}  // namespace

// Windows' paths ignore case, and so does the installer's check of the value it wrote.
bool SessionStart::IsOn() const {
  const QString value = QSettings(RunKey, QSettings::NativeFormat).value(Title()).toString();
  return !value.isEmpty() &&
         QDir::toNativeSeparators(Unquoted(value))
                 .compare(QDir::toNativeSeparators(executablePath_), Qt::CaseInsensitive) == 0;
}

void SessionStart::SetOn(bool on) {
  const QString name = Title();
  QSettings run(RunKey, QSettings::NativeFormat);
  if (on) {
    run.setValue(name, Quoted(QDir::toNativeSeparators(executablePath_)));
  } else {
    run.remove(name);
  }
  run.sync();
  // Qt tells a refused write by its status, a refused removal only by the value still there.
  if (run.status() != QSettings::NoError || run.contains(name) != on) {
    throw UserError("Cannot " + std::string(on ? "write" : "remove") + " the value \"" +
                    name.toStdString() + "\" of " + RunKey.toStdString() +
                    ". The registry refused the change");
  }
}

}  // namespace norvane
