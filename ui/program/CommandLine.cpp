/*
 * Turns the program's arguments into a start, a command or a usage line, and carries a command
 * over the channel as one line of text. ParseArguments first drops Qt's own options, then has
 * QCommandLineParser read the rest. The sending side writes the command with RequestOf; the
 * receiving side reads it with CommandOf and hands it to Perform, which calls the matching
 * ScheduleCommands method. Both directions share the CommandNames table and MomentFormat, so a
 * change to either alters the command line and the channel together.
 */
#include "CommandLine.h"

#include <QCommandLineParser>
#include <algorithm>
#include <array>

#include "DateTime.h"
#include "ScheduleCommands.h"

namespace norvane {
namespace {

// The space in it is why CommandOf takes everything after the first space as the moment.
const QString MomentFormat = QStringLiteral("yyyy-MM-dd HH:mm");

// Each command's option, which is also its name on the channel.
struct CommandName {
  CommandKind Kind;
  const char* Option;
};
constexpr std::array CommandNames{
    CommandName{CommandKind::Front, "front"},
    CommandName{CommandKind::SkipNext, "skip-next"},
    CommandName{CommandKind::PauseUntil, "pause-until"},
    CommandName{CommandKind::GoOn, "go-on"},
    CommandName{CommandKind::Status, "status"},
};

QString NameOf(CommandKind kind) {
  for (const CommandName& name : CommandNames) {
    if (name.Kind == kind) return QString::fromLatin1(name.Option);
  }
  return {};
}

std::optional<CommandKind> KindNamed(const QString& option) {
  for (const CommandName& name : CommandNames) {
    if (option == QLatin1String(name.Option)) return name.Kind;
  }
  return std::nullopt;
}

// Bringing the window forward is what a start without arguments asks: it has no option.
void AddCommands(QCommandLineParser& parser) {
  // Reads "-status" as "--status", not as a run of one-letter options.
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  for (const CommandName& name : CommandNames) {
    if (name.Kind == CommandKind::Front) continue;
    QCommandLineOption option(QString::fromLatin1(name.Option));
    // A value name is what makes the option take a value; without it the moment would be left over
    // as a positional argument.
    if (name.Kind == CommandKind::PauseUntil) option.setValueName(MomentFormat);
    parser.addOption(option);
  }
}

// Qt's own options, which the application takes before anything of the program's sees them: a
// session manager restores the program with "-session <id>", and a user may pick "-style".
constexpr std::array QtOptionsWithValue{
    "platform",    "platformpluginpath", "platformtheme", "plugin",  "qwindowgeometry",
    "qwindowicon", "qwindowtitle",       "session",       "display", "geometry",
    "style",       "stylesheet",         "name",          "title",   "visual"};
constexpr std::array QtOptionsAlone{"reverse", "widgetcount", "nograb", "dograb", "sync"};

bool IsOneOf(const QString& name, const auto& names) {
  return std::any_of(names.begin(), names.end(),
                     [&](const char* known) { return name == QLatin1String(known); });
}

QStringList WithoutQtOptions(const QStringList& arguments) {
  QStringList own;
  for (qsizetype i = 0; i < arguments.size(); ++i) {
    const QString& argument = arguments[i];
    QString name = argument;
    while (name.startsWith(u'-')) name.remove(0, 1);
    const bool dashed = name.size() < argument.size();
    const qsizetype equals = name.indexOf(u'=');
    // "--style=fusion" gives "style" before the sign and is one argument; "-style fusion" is two,
    // so the branch below skips the next as well.
    if (dashed && equals > 0 && IsOneOf(name.left(equals), QtOptionsWithValue)) continue;
    if (dashed && IsOneOf(name, QtOptionsWithValue)) {
      ++i;  // its value
      continue;
    }
    if (dashed && IsOneOf(name, QtOptionsAlone)) continue;
    own << argument;
  }
  return own;
}

Usage UsageSaying(const QString& program, const QString& problem) {
  // The arg call binds to the usage text alone, so a "%1" inside the problem, which may quote what
  // the user typed, stays as it is.
  return {problem + QStringLiteral(" Usage: %1 [--skip-next | --pause-until \"%2\" | --go-on | "
                                   "--status]")
                        .arg(program, MomentFormat)};
}

}  // namespace

Arguments ParseArguments(const QString& program, const QStringList& allArguments) {
  const QStringList arguments = WithoutQtOptions(allArguments);
  if (arguments.isEmpty()) return Start{};
  QCommandLineParser parser;
  AddCommands(parser);
  // parse takes the first entry for the program's name, so one is put in front.
  if (!parser.parse(QStringList{program} + arguments)) {
    return UsageSaying(program, parser.errorText());
  }
  if (!parser.positionalArguments().isEmpty()) {
    return UsageSaying(
        program,
        QStringLiteral("Unknown argument '%1'.").arg(parser.positionalArguments().constFirst()));
  }
  // A repeated option is listed twice, so "--status --status" is refused; a lone "--" leaves none
  // and is refused here too, before constFirst needs an entry.
  if (parser.optionNames().size() != 1) {
    return UsageSaying(program, QStringLiteral("One command at a time."));
  }
  // The parser knows only options from CommandNames, so KindNamed finds a kind.
  Command command{*KindNamed(parser.optionNames().constFirst()), {}};
  if (command.Kind == CommandKind::PauseUntil) {
    const QString value = parser.value(NameOf(CommandKind::PauseUntil));
    const std::optional<QDateTime> until = ReadMoment(value);
    if (!until)
      return UsageSaying(program, QStringLiteral("Not a date and time: '%1'.").arg(value));
    command.Until = *until;
  }
  return command;
}

std::optional<QDateTime> ReadMoment(const QString& text) {
  const QDateTime read = QDateTime::fromString(text, MomentFormat);
  if (!read.isValid()) return std::nullopt;
  // A moment in the hour the clock skips in spring reads as a valid one an hour off.
  const QDateTime local(read.date(), read.time());
  // Where the clock jumps from 02:00 to 03:00, 02:30 is either invalid or written back as another
  // time; both are refused.
  if (!local.isValid() || local.toString(MomentFormat) != text) return std::nullopt;
  return local;
}

QByteArray RequestOf(const Command& command) {
  QString line = NameOf(command.Kind);
  if (command.Kind == CommandKind::PauseUntil) line += u' ' + command.Until.toString(MomentFormat);
  return line.toUtf8() + '\n';
}

std::optional<Command> CommandOf(const QByteArray& request) {
  // RequestOf ends its line with a newline, so a line cut short on its way is not acted on.
  if (!request.endsWith('\n')) return std::nullopt;
  const QString line = QString::fromUtf8(request.chopped(1));
  const QString name = line.section(u' ', 0, 0);
  const std::optional<CommandKind> kind = KindNamed(name);
  if (!kind) return std::nullopt;
  // After "pause-until" this starts at 12, past the space; for a bare name it lies past the end
  // and gives an empty text, which ReadMoment refuses.
  const QString rest = line.mid(name.size() + 1);
  if (*kind != CommandKind::PauseUntil) {
    // Nothing may follow the name: even "status" with a trailing space is refused.
    if (line != name) return std::nullopt;
    return Command{*kind, {}};
  }
  const std::optional<QDateTime> until = ReadMoment(rest);
  if (!until) return std::nullopt;
  return Command{*kind, *until};
}

std::string Perform(const Command& command, ScheduleCommands& commands) {
  switch (command.Kind) {
    case CommandKind::Front:
      commands.BringToFront();
      break;
    case CommandKind::SkipNext:
      commands.SkipNextRun();
      break;
    case CommandKind::PauseUntil: {
      const QDate date = command.Until.date();
      const QTime time = command.Until.time();
      commands.PauseUntil(EncodeDate({date.year(), date.month(), date.day()}) +
                          EncodeTime({time.hour(), time.minute()}));
      break;
    }
    case CommandKind::GoOn:
      commands.GoOnNow();
      break;
    case CommandKind::Status:
      return commands.Status();
  }
  // Only Status has text to give; the other commands end here with an empty string.
  return {};
}

}  // namespace norvane
