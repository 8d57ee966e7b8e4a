// The program's arguments: which start a copy, which are commands and what each carries, which
// are refused with the usage line; a command's way to the running copy and back, and what the
// running copy does for each.

#include <QtTest>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <vector>

#include "CommandLine.h"
#include "DateTime.h"
#include "RecordingCommands.h"

namespace norvane {
namespace {

using testing::RecordingCommands;

// The text as whatIsNoCommandGetsTheUsageLine expects it, word for word. It holds the name
// "norvane" that the tests pass to ParseArguments, so a new option or another placeholder in the
// program's line has to be entered here too.
const QString UsageLine = QStringLiteral(
    "Usage: norvane [--skip-next | --pause-until \"yyyy-MM-dd HH:mm\" | --go-on | --status]");

// The local time zone is `zone` while this lives.
class ScopedZone {
 public:
  // Both members are read before the body overwrites TZ. qgetenv gives an empty array for an unset
  // variable as well as for an empty one, so had_ has to be asked separately.
  explicit ScopedZone(const char* zone)
      : saved_(qgetenv("TZ")), had_(qEnvironmentVariableIsSet("TZ")) {
    qputenv("TZ", zone);
    // The C library keeps the zone it last read; tzset makes it read TZ again.
    tzset();
  }
  // Runs also when a failed check or QSKIP leaves the test early, so the tests after it get the
  // zone they started with. A variable that was unset is removed again, not left empty.
  ~ScopedZone() {
    if (had_) {
      qputenv("TZ", saved_);
    } else {
      qunsetenv("TZ");
    }
    tzset();
  }
  // A copy would put the old zone back at its own end, while the first object still lives.
  ScopedZone(const ScopedZone&) = delete;
  ScopedZone& operator=(const ScopedZone&) = delete;

 private:
  QByteArray saved_;
  bool had_;
};

// A moment in local time: what it means in UTC depends on the zone in force, so a test with a
// ScopedZone makes that first.
QDateTime At(int year, int month, int day, int hour, int minute) {
  return {QDate(year, month, day), QTime(hour, minute)};
}

}  // namespace

// Follows a command along its way: arguments to Command or Usage through ParseArguments, Command
// to request line and back through RequestOf and CommandOf, and at last Perform on a recorder.
// Each slot with a _data partner runs once for each row of it. CommandKind goes through the tables
// as an int and is cast back or compared as one.
class CommandLineTest : public QObject {
  Q_OBJECT

 private slots:
  void commandsAreRead_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QDateTime>("until");
    // Rows that name no moment expect a default QDateTime, so a command that takes none must leave
    // Until invalid.
    const auto row = [](const char* name, const QStringList& arguments, CommandKind kind,
                        const QDateTime& until = {}) {
      QTest::newRow(name) << arguments << static_cast<int>(kind) << until;
    };
    row("skip", {"--skip-next"}, CommandKind::SkipNext);
    row("go on", {"--go-on"}, CommandKind::GoOn);
    row("status", {"--status"}, CommandKind::Status);
    row("pause, the moment apart", {"--pause-until", "2027-01-10 18:00"}, CommandKind::PauseUntil,
        At(2027, 1, 10, 18, 0));
    row("pause, the moment after =", {"--pause-until=2027-01-10 18:00"}, CommandKind::PauseUntil,
        At(2027, 1, 10, 18, 0));
    // 2028 is a leap year, and 00:00 is a time of day like others, not a sign that the time is
    // missing.
    row("pause to a leap day at midnight", {"--pause-until", "2028-02-29 00:00"},
        CommandKind::PauseUntil, At(2028, 2, 29, 0, 0));
  }
  void commandsAreRead() {
    QFETCH(QStringList, arguments);
    QFETCH(int, kind);
    QFETCH(QDateTime, until);
    const Arguments read = ParseArguments("norvane", arguments);
    // Null when the arguments were read as a start or as a usage error; the check below then ends
    // the test before the pointer is used.
    const auto* command = std::get_if<Command>(&read);
    QVERIFY(command);
    QCOMPARE(static_cast<int>(command->Kind), kind);
    QCOMPARE(command->Until, until);
  }

  void noArgumentStartsTheProgram() {
    QVERIFY(std::holds_alternative<Start>(ParseArguments("norvane", {})));
    // As a session manager restores the program, and as a user picks Qt's style or platform.
    for (const QStringList& qtOwn :
         {QStringList{"-session", "10d1e5f3c7000171229467100000012340000"},
          QStringList{"-style=fusion", "-reverse"}, QStringList{"-platform", "offscreen"}}) {
      QVERIFY2(std::holds_alternative<Start>(ParseArguments("norvane", qtOwn)),
               qPrintable(qtOwn.join(u' ')));
    }
    // Qt's option is passed over together with its value: "abc" is not reported as an unknown
    // argument, and --status behind it is still read.
    const Arguments withQt = ParseArguments("norvane", {"-session", "abc", "--status"});
    QVERIFY(std::holds_alternative<Command>(withQt));
    QCOMPARE(static_cast<int>(std::get<Command>(withQt).Kind),
             static_cast<int>(CommandKind::Status));
  }

  void whatIsNoCommandGetsTheUsageLine_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("problem");
    QTest::newRow("an unknown option") << QStringList{"--bogus"} << "Unknown option 'bogus'.";
    QTest::newRow("a word") << QStringList{"status"} << "Unknown argument 'status'.";
    QTest::newRow("two commands") << QStringList{"--skip-next", "--go-on"}
                                  << "One command at a time.";
    // Repeating the same command is refused just as two different ones are.
    QTest::newRow("a command twice")
        << QStringList{"--status", "--status"} << "One command at a time.";
    QTest::newRow("a pause without its moment")
        << QStringList{"--pause-until"} << "Missing value after '--pause-until'.";
    QTest::newRow("a day that is none") << QStringList{"--pause-until", "2027-02-30 10:00"}
                                        << "Not a date and time: '2027-02-30 10:00'.";
    // 2027 does not divide by 4, so its February ends on the 28th.
    QTest::newRow("the 29th of February in a common year")
        << QStringList{"--pause-until", "2027-02-29 10:00"}
        << "Not a date and time: '2027-02-29 10:00'.";
    QTest::newRow("an hour that is none") << QStringList{"--pause-until", "2027-01-10 24:00"}
                                          << "Not a date and time: '2027-01-10 24:00'.";
    QTest::newRow("a date alone") << QStringList{"--pause-until", "2027-01-10"}
                                  << "Not a date and time: '2027-01-10'.";
    QTest::newRow("seconds") << QStringList{"--pause-until", "2027-01-10 18:00:00"}
                             << "Not a date and time: '2027-01-10 18:00:00'.";
    QTest::newRow("the day first") << QStringList{"--pause-until", "10.01.2027 18:00"}
                                   << "Not a date and time: '10.01.2027 18:00'.";
    // --status takes no value, so the moment is left over as a loose word and gets the same
    // complaint as "status" above.
    QTest::newRow("a moment beside a command that takes none")
        << QStringList{"--status", "2027-01-10 18:00"} << "Unknown argument '2027-01-10 18:00'.";
  }
  void whatIsNoCommandGetsTheUsageLine() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, problem);
    const Arguments read = ParseArguments("norvane", arguments);
    const auto* usage = std::get_if<Usage>(&read);
    QVERIFY(usage);
    // Compared whole: the problem, one space, then the usage line.
    QCOMPARE(usage->Line, problem + ' ' + UsageLine);
  }

  void theUsageLineNamesTheProgram() {
    const Arguments read = ParseArguments("norvane-lite", {"--bogus"});
    // Only the start is compared, as UsageLine carries the other name. std::get throws if the
    // arguments were not refused.
    QVERIFY(std::get<Usage>(read).Line.contains("Usage: norvane-lite [--skip-next"));
  }

  // Where the clock goes from 02:00 to 03:00 on the last Sunday of March, 02:30 never shows.
  void aMomentTheClockSkipsIsNone() {
    const ScopedZone zone("Europe/Berlin");
    // Berlin is one hour ahead of UTC in January and two at noon on 28 March 2027, the day of the
    // change. Equal offsets mean that TZ was not taken up, and the checks below would then prove
    // nothing.
    if (At(2027, 3, 28, 12, 0).offsetFromUtc() == At(2027, 1, 10, 12, 0).offsetFromUtc()) {
      QSKIP("this platform's local time does not follow TZ");
    }
    QVERIFY(!ReadMoment("2027-03-28 02:30"));
    // The first minute after the gap. value_or turns a refused moment into an invalid one, so that
    // the comparison fails instead of reading an empty optional.
    QCOMPARE(ReadMoment("2027-03-28 03:00").value_or(QDateTime()), At(2027, 3, 28, 3, 0));
    // The hour shown twice in autumn is there.
    QCOMPARE(ReadMoment("2027-10-31 02:30").value_or(QDateTime()), At(2027, 10, 31, 2, 30));
  }

  void eachCommandCrossesTheChannelWhole() {
    // Front is here too, though the usage line has no option for it.
    const std::vector<Command> commands{{CommandKind::Front, {}},
                                        {CommandKind::SkipNext, {}},
                                        {CommandKind::PauseUntil, At(2027, 1, 10, 18, 0)},
                                        {CommandKind::GoOn, {}},
                                        {CommandKind::Status, {}}};
    for (const Command& command : commands) {
      const QByteArray request = RequestOf(command);
      // The line's end marks the end of the request, so there must be exactly one, and it must
      // come last.
      QVERIFY2(request.endsWith('\n') && request.count('\n') == 1, request.constData());
      QVERIFY2(CommandOf(request) == command, request.constData());
    }
    // The round trip above would still pass if both directions changed alike; this fixes the text
    // itself.
    QCOMPARE(RequestOf({CommandKind::PauseUntil, At(2027, 1, 10, 18, 0)}),
             QByteArray("pause-until 2027-01-10 18:00\n"));
  }

  void aRequestThatIsNoCommandIsNone_data() {
    QTest::addColumn<QByteArray>("request");
    QTest::newRow("nothing") << QByteArray();
    QTest::newRow("an empty line") << QByteArray("\n");
    // Without its line end a request may have been cut short, so it is refused even though the
    // word is a known one.
    QTest::newRow("a line not ended") << QByteArray("status");
    QTest::newRow("an unknown name") << QByteArray("bogus\n");
    QTest::newRow("a word after a command that takes none") << QByteArray("status now\n");
    QTest::newRow("a pause without its moment") << QByteArray("pause-until\n");
    QTest::newRow("a pause to a day that is none") << QByteArray("pause-until 2027-02-30 10:00\n");
    // Refused as a whole: the first line is not taken as a command by itself.
    QTest::newRow("two lines") << QByteArray("go-on\nstatus\n");
  }
  void aRequestThatIsNoCommandIsNone() {
    QFETCH(QByteArray, request);
    QVERIFY(!CommandOf(request));
  }

  void theRunningCopyDoesWhatEachCommandSays_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("reply");
    QTest::newRow("front") << static_cast<int>(CommandKind::Front) << "front"
                           << "";
    QTest::newRow("skip") << static_cast<int>(CommandKind::SkipNext) << "skip"
                          << "";
    QTest::newRow("pause") << static_cast<int>(CommandKind::PauseUntil) << "pause"
                           << "";
    QTest::newRow("go on") << static_cast<int>(CommandKind::GoOn) << "go on"
                           << "";
    QTest::newRow("status") << static_cast<int>(CommandKind::Status) << "status"
                            << "Next: start at 18:00";
  }
  void theRunningCopyDoesWhatEachCommandSays() {
    QFETCH(int, kind);
    QFETCH(QString, call);
    QFETCH(QString, reply);
    RecordingCommands commands;
    // Each kind is given the moment, though it is checked for the pause alone.
    const Command command{static_cast<CommandKind>(kind), At(2027, 1, 10, 18, 5)};
    QCOMPARE(QString::fromStdString(Perform(command, commands)), reply);
    // Exactly one call, so a command that also sets off another one fails here.
    QCOMPARE(commands.calls, QStringList{call});
    if (command.Kind == CommandKind::PauseUntil) {
      // The recorder holds a count of days with the time as a fraction: 18:05 is 1085 of 1440
      // minutes, added to the whole number for the date.
      QCOMPARE(commands.pausedUntil,
               EncodeDate({2027, 1, 10}) + EncodeTime({.Hour = 18, .Minute = 5}));
    }
  }
};

}  // namespace norvane

// Runs on a QCoreApplication, so no window system is needed; the -platform and -style rows reach
// ParseArguments as plain lists.
QTEST_GUILESS_MAIN(norvane::CommandLineTest)
#include "CommandLineTest.moc"
