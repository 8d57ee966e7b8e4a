#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QStandardPaths>

#include "MakeFolder.h"
#include "SessionStart.h"
#include "UserError.h"

namespace norvane {
namespace {

// The string escapes every value of a desktop entry has: a backslash and the letter of
// EscapeLetters stand for the character of EscapeMeanings in its place. The last, a space, needs
// it only at a value's start, so it is read but not written.
constexpr QStringView EscapeLetters = u"\\ntrs";
constexpr QStringView EscapeMeanings = u"\\\n\t\r ";

QString Escaped(const QString& text) {
  QString escaped;
  for (const QChar c : text) {
    const qsizetype escape = EscapeMeanings.first(EscapeMeanings.size() - 1).indexOf(c);
    if (escape >= 0) escaped += u'\\';
    escaped += escape >= 0 ? EscapeLetters[escape] : c;
  }
  return escaped;
}

QString Unescaped(const QString& value) {
  QString text;
  for (qsizetype i = 0; i < value.size(); ++i) {
    const qsizetype escape =
        value[i] == u'\\' && i + 1 < value.size() ? EscapeLetters.indexOf(value[i + 1]) : -1;
    if (escape >= 0) ++i;
    text += escape >= 0 ? EscapeMeanings[escape] : value[i];
  }
  return text;
}

// The characters that take a backslash inside an Exec value's double quotes.
constexpr QStringView QuotedEscapes = u"\"`$\\";

// An Exec value starting `program` with no arguments: the path as one argument in double quotes,
// with its QuotedEscapes escaped and a literal `%` doubled. The string escapes are read before the
// quoting, so they go on top: a backslash in the path is four in the file.
QString ExecValue(const QString& program) {
  QString quoted = QStringLiteral("\"");
  for (const QChar c : program) {
    if (QuotedEscapes.contains(c)) quoted += u'\\';
    if (c == u'%') quoted += u'%';
    quoted += c;
  }
  return Escaped(quoted + u'"');
}

// The program an Exec value starts: its first argument, as the session reads it.
QString ExecProgram(const QString& value) {
  const QString exec = Unescaped(value);
  QString program;
  if (exec.startsWith(u'"')) {
    for (qsizetype i = 1; i < exec.size() && exec[i] != u'"'; ++i) {
      if (exec[i] == u'\\' && i + 1 < exec.size() && QuotedEscapes.contains(exec[i + 1])) ++i;
      program += exec[i];
    }
  } else {
    program = exec.section(u' ', 0, 0);
  }
  return program.replace(QStringLiteral("%%"), QStringLiteral("%"));
}

// The keys of the file's "Desktop Entry" group, the first of duplicates; none when it cannot be
// read.
QHash<QString, QString> DesktopEntryKeys(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  QHash<QString, QString> keys;
  bool inGroup = false;
  while (!file.atEnd()) {
    const QString line = QString::fromUtf8(file.readLine()).trimmed();
    if (line.startsWith(u'[')) {
      inGroup = line == QStringLiteral("[Desktop Entry]");
    } else if (inGroup && !line.startsWith(u'#') && line.contains(u'=')) {
      const QString key = line.section(u'=', 0, 0).trimmed();
      if (!keys.contains(key)) keys.insert(key, line.section(u'=', 1).trimmed());
    }
  }
  return keys;
}

// A link to this executable starts it too: the launcher that the installed desktop entries name,
// which the desktop's own tools copy into an autostart entry.
bool SameProgram(const QString& entry, const QString& executable) {
  if (entry == executable) return true;
  const QString canonical = QFileInfo(entry).canonicalFilePath();
  return !canonical.isEmpty() && canonical == QFileInfo(executable).canonicalFilePath();
}

// The booleans of desktop entries, in the forms GLib's readers take too.
bool IsTrue(const QString& value) { return value == u"true" || value == u"1"; }
bool IsFalse(const QString& value) { return value == u"false" || value == u"0"; }

QString EntryPath(const QString& programName) {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         QStringLiteral("/autostart/") + programName + QStringLiteral(".desktop");
}

}  // namespace

// Switched off in the desktop's own tools, the entry stays with Hidden or, in GNOME's, with its
// enabled key false.
bool SessionStart::IsOn() const {
  const QHash<QString, QString> keys = DesktopEntryKeys(EntryPath(programName_));
  return keys.contains(QStringLiteral("Exec")) && !IsTrue(keys.value(QStringLiteral("Hidden"))) &&
         !IsFalse(keys.value(QStringLiteral("X-GNOME-Autostart-enabled"))) &&
         SameProgram(ExecProgram(keys.value(QStringLiteral("Exec"))), executablePath_);
}

void SessionStart::SetOn(bool on) {
  const QString path = EntryPath(programName_);
  if (!on) {
    QFile entry(path);
    if (entry.exists() && !entry.remove()) {
      throw UserError("Cannot remove file \"" + path.toStdString() + "\". " +
                      entry.errorString().toStdString());
    }
    return;
  }
  MakeFolder(QFileInfo(path).absolutePath());
  // The icon the installed desktop entries name.
  const QString text = QStringLiteral("[Desktop Entry]\nType=Application\nName=") +
                       Escaped(Title()) + QStringLiteral("\nExec=") + ExecValue(executablePath_) +
                       QStringLiteral("\nIcon=norvane\nX-GNOME-Autostart-enabled=true\n");
  QSaveFile entry(path);
  if (!entry.open(QIODevice::WriteOnly) || entry.write(text.toUtf8()) < 0 || !entry.commit()) {
    throw UserError("Cannot write file \"" + path.toStdString() + "\". " +
                    entry.errorString().toStdString());
  }
}

}  // namespace norvane
