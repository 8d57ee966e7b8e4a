#pragma once
// The program's arguments: none starts the program; each of the others is a command for the copy
// already running in the same folder. A command travels to it as one line of text, read back here.

#include <QByteArray>
#include <QDateTime>
#include <QStringList>
#include <optional>
#include <string>
#include <variant>

namespace norvane {

class ScheduleCommands;

enum class CommandKind { Front, SkipNext, PauseUntil, GoOn, Status };

struct Command {
  CommandKind Kind = CommandKind::Front;
  // The pause's end, local time, to the minute; only for PauseUntil.
  QDateTime Until;

  friend bool operator==(const Command&, const Command&) = default;
};

// What the arguments ask for: to start (no command), a command, or neither.
struct Start {};
struct Usage {
  // The one line that says what went wrong and how the program is called.
  QString Line;
};
using Arguments = std::variant<Start, Command, Usage>;

// `program` is the name the usage line gives; `arguments` are those after it. Qt's own options
// ("-session <id>", "-style fusion") are the application's, neither a command nor a fault.
Arguments ParseArguments(const QString& program, const QStringList& arguments);

// A pause's end as the command line writes it, "yyyy-MM-dd HH:mm" in local time; none when the
// text does not read as such or names a moment the local clock skips.
std::optional<QDateTime> ReadMoment(const QString& text);

// A command as the channel carries it, and back; none for a line that is no command.
QByteArray RequestOf(const Command& command);
std::optional<Command> CommandOf(const QByteArray& request);

// Has the running copy carry out the command; gives the text the command line prints.
std::string Perform(const Command& command, ScheduleCommands& commands);

}  // namespace norvane
