// The history's lines: each record written as one CSV line and read back as it was, and every
// line cut short or of another kind left out without the lines around it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CsvText.h"
#include "FakeClock.h"
#include "History.h"

namespace norvane {
namespace {

using testing::At;

// Offset in seconds east of UTC: 3600 is written as +01:00.
constexpr std::int64_t Cet = 3600;

// Pairs a local time with its offset in seconds; a negative offset lies west of UTC, so -9000 is
// written as -02:30.
ZonedMoment Zoned(DateTimeValue local, std::int64_t offset = Cet) { return {local, offset}; }

// The base that Finished and Failed copy and change, so an edit here alters their expected lines
// too. Outcome is left at its default, which is written as "opened", and the unset run length,
// total and band become empty columns.
HistoryRecord Opened() {
  return {.Entry = HistoryEntry::Event,
          .Kind = EventKind::FirstStart,
          .Day = At(2027, 1, 9),
          .Drawn = Zoned(At(2027, 1, 9, 7, 5, 9)),
          .Opened = Zoned(At(2027, 1, 9, 7, 5, 9)),
          .File = "C:\\Tools\\start.cmd"};
}

// An event whose drawn and opened moments lie on two dates: it opens four seconds after 23:59:59,
// yet Day stays the 9th, the date it was drawn for.
HistoryRecord Finished() {
  HistoryRecord record = Opened();
  record.Kind = EventKind::SecondFinish;
  record.Drawn = Zoned(At(2027, 1, 9, 23, 59, 59), -9000);
  record.Opened = Zoned(At(2027, 1, 10, 0, 0, 3), -9000);
  record.Outcome = HistoryOutcome::CameLate;
  record.File = "/home/ana/Mes \"fichiers\", été/finish.sh";
  // 360059 seconds, written as 100:00:59: the hours may grow past two digits, while minutes and
  // seconds keep two.
  record.RunSeconds = 100 * 3600 + 59;
  return record;
}

// Never opened, so the fourth column is empty. The comma in the reason makes the writer quote the
// whole outcome column, "failed: " included.
HistoryRecord Failed() {
  HistoryRecord record = Opened();
  record.Opened.reset();
  record.Outcome = HistoryOutcome::Failed;
  record.Reason = "No such file, or folder";
  return record;
}

// Only the day, its total and its band are set, so the five columns between the date and the total
// are empty. 3 * 3600 + 7 seconds are written as 03:00:07.
HistoryRecord DayTotal() {
  return {.Entry = HistoryEntry::Day,
          .Day = At(2027, 1, 9),
          .TotalSeconds = 3 * 3600 + 7,
          .Band = BandPlace::Above};
}

// One second after Central European clocks go from 02:00 to 03:00, so the offset is 7200, written
// as +02:00, instead of Cet.
HistoryRecord Resumed() {
  return {.Entry = HistoryEntry::Resume,
          .Day = At(2027, 3, 28),
          .Opened = Zoned(At(2027, 3, 28, 3, 0, 1), 7200)};
}

// Compares field by field, so a failure names the field that differs. Moments are compared through
// Instant() alone; the local time and offset as written are checked by the expected lines.
void ExpectSame(const HistoryRecord& read, const HistoryRecord& written) {
  EXPECT_EQ(read.Entry, written.Entry);
  EXPECT_EQ(read.Kind, written.Kind);
  EXPECT_EQ(read.Day, written.Day);
  EXPECT_EQ(read.Drawn.has_value(), written.Drawn.has_value());
  // EXPECT_EQ lets the function go on after a failure, so the moments are read only where both
  // records have one.
  if (read.Drawn && written.Drawn) {
    EXPECT_EQ(read.Drawn->Instant(), written.Drawn->Instant());
  }
  EXPECT_EQ(read.Opened.has_value(), written.Opened.has_value());
  if (read.Opened && written.Opened) {
    EXPECT_EQ(read.Opened->Instant(), written.Opened->Instant());
  }
  EXPECT_EQ(read.Outcome, written.Outcome);
  EXPECT_EQ(read.Reason, written.Reason);
  EXPECT_EQ(read.File, written.File);
  EXPECT_EQ(read.RunSeconds, written.RunSeconds);
  EXPECT_EQ(read.TotalSeconds, written.TotalSeconds);
  EXPECT_EQ(read.Band, written.Band);
}

// Checks both directions: the exact text first, then the record read from it. Comparing only the
// record read back would miss a change of format that writer and parser share.
TEST(HistoryTest, EachRecordIsOneLineThatReadsBackAsItWas) {
  const struct {
    const char* name;
    HistoryRecord record;
    std::string line;
  } cases[] = {
      {"an event opened", Opened(),
       "First Start,2027-01-09,2027-01-09T07:05:09+01:00,2027-01-09T07:05:09+01:00,opened,"
       "C:\\Tools\\start.cmd,,,\r\n"},
      {"a finish that came late after midnight, west of UTC, quotes and a comma in its path",
       Finished(),
       "Second Finish,2027-01-09,2027-01-09T23:59:59-02:30,2027-01-10T00:00:03-02:30,came late,"
       "\"/home/ana/Mes \"\"fichiers\"\", été/finish.sh\",100:00:59,,\r\n"},
      {"a failed event with its reason", Failed(),
       "First Start,2027-01-09,2027-01-09T07:05:09+01:00,,\"failed: No such file, or folder\","
       "C:\\Tools\\start.cmd,,,\r\n"},
      {"a day's total", DayTotal(), "Day,2027-01-09,,,,,,03:00:07,above\r\n"},
      {"a resume in summer time", Resumed(),
       "Resume,2027-03-28,,2027-03-28T03:00:01+02:00,,,,,\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string line = HistoryLine(c.record);
    EXPECT_EQ(line, c.line);
    // ParseHistoryLine takes a line without its end, so the two characters "\r\n" are taken off
    // first.
    const auto read = ParseHistoryLine(std::string_view(line).substr(0, line.size() - 2));
    ASSERT_TRUE(read.has_value());
    ExpectSame(*read, c.record);
    // Cut anywhere short of its line end, as a crash or a full disk leaves it, it is no record.
    for (size_t length = 0; length + 2 < line.size(); ++length) {
      // The longest piece tried lacks just one character. For the opened event that is the last
      // comma, which leaves eight values instead of nine; for the day's total it leaves "abov",
      // which names no band.
      EXPECT_FALSE(ParseHistoryLine(line.substr(0, length))) << line.substr(0, length);
    }
  }
}

// The reason is set with each outcome, not just with Failed, and has to come back with all of
// them.
TEST(HistoryTest, EveryOutcomeReadsBackAndALineBreakInAReasonStaysInItsLine) {
  for (const HistoryOutcome outcome :
       {HistoryOutcome::Opened, HistoryOutcome::CameLate, HistoryOutcome::Skipped,
        HistoryOutcome::Failed, HistoryOutcome::LeftOut, HistoryOutcome::Paused,
        HistoryOutcome::SkippedByHand}) {
    HistoryRecord record = Opened();
    record.Outcome = outcome;
    record.Reason = "the system said:\r\nno";
    const std::string line = HistoryLine(record);
    SCOPED_TRACE(line);
    // The first '\n' being the last character shows that there is no other. The '\r' and the '\n'
    // of the reason each become a blank, hence the two blanks expected below.
    EXPECT_EQ(line.find('\n'), line.size() - 1);
    const std::vector<HistoryRecord> read = ParseHistory(line);
    ASSERT_EQ(read.size(), 1U);
    EXPECT_EQ(read[0].Outcome, outcome);
    EXPECT_EQ(read[0].Reason, "the system said:  no");
  }
  // Without a reason the words stand alone; with one, a colon and a blank come between, as in the
  // outcome column.
  EXPECT_EQ(OutcomeWords(HistoryOutcome::SkippedByHand), "skipped by hand");
  EXPECT_EQ(OutcomeWords(HistoryOutcome::LeftOut, "a date to skip"), "left out: a date to skip");
}

TEST(HistoryTest, LinesThatHoldNoRecordAreLeftOutAndTheRestIsRead) {
  const std::string good = HistoryLine(Opened()) + HistoryLine(DayTotal());
  // Among the faults are an unknown event, the 30th of February, a moment without 'T' and offset,
  // hour 25, an unknown outcome, ten values instead of nine, a run length with one hour digit, a
  // quote left open, text after a closing quote, a day without its band, minute 60 and a day with
  // a drawn moment.
  const char* const foreign[] = {
      "",
      "a note of the user's",
      "Event,Day,Drawn,Opened,Outcome,File,Run length,Day total,Band",
      "Third Start,2027-01-09,2027-01-09T07:05:09+01:00,,opened,x,,,",
      "First Start,2027-02-30,2027-01-09T07:05:09+01:00,,opened,x,,,",
      "First Start,2027-01-09,2027-01-09 07:05:09,,opened,x,,,",
      "First Start,2027-01-09,2027-01-09T25:05:09+01:00,,opened,x,,,",
      "First Start,2027-01-09,2027-01-09T07:05:09+01:00,,finished,x,,,",
      "First Start,2027-01-09,2027-01-09T07:05:09+01:00,,opened,x,,,,",
      "First Start,2027-01-09,2027-01-09T07:05:09+01:00,,opened,x,1:00:00,,",
      "First Start,2027-01-09,2027-01-09T07:05:09+01:00,,opened,\"x,,,",
      "First Start,2027-01-09,2027-01-09T07:05:09+01:00,,opened,\"x\"y,,,",
      "Day,2027-01-09,,,,,,03:00:07,",
      "Day,2027-01-09,,,,,,03:60:07,inside",
      "Day,2027-01-09,2027-01-09T07:05:09+01:00,,,,,03:00:07,inside",
      "Run,2027-01-09,,,,,,,",
      "\xEF\xBB\xBF",
  };
  for (const char* line : foreign) {
    SCOPED_TRACE(line);
    EXPECT_FALSE(ParseHistoryLine(line));
    // Between two good lines, in a file with a mark and a header, with either line end.
    for (const char* end : {"\r\n", "\n"}) {
      // Nothing is put between the header and the first record, so HistoryHeader has to bring its
      // own line end.
      const std::string text = "\xEF\xBB\xBF" + std::string(HistoryHeader) + HistoryLine(Opened()) +
                               line + end + HistoryLine(DayTotal());
      const std::vector<HistoryRecord> read = ParseHistory(text);
      // Two records mean that the foreign line gave none and took no neighbour with it. The open
      // quote is the case to watch: carried past its line end, it would swallow the day's total.
      ASSERT_EQ(read.size(), 2U);
      ExpectSame(read[0], Opened());
      ExpectSame(read[1], DayTotal());
    }
  }
  // A last line cut short, with no line end.
  const std::string cut = HistoryLine(Finished());
  // Half of the line ends inside its fourth value, the opened moment, so only the two records of
  // good remain.
  EXPECT_EQ(ParseHistory(good + cut.substr(0, cut.size() / 2)).size(), 2U);
}

// A comma, a quote or a line break makes a value quoted, and quotes inside it are doubled, so a
// lone quote becomes four. Blanks and empty values stay bare.
TEST(CsvTextTest, ValuesAreQuotedWhereTheyMustBeAndReadBack) {
  const struct {
    std::vector<std::string> values;
    std::string line;
  } cases[] = {
      {{"a", "b c", ""}, "a,b c,"},
      {{"", ""}, ","},
      {{"a,b"}, "\"a,b\""},
      {{"say \"hi\""}, "\"say \"\"hi\"\"\""},
      {{"two\r\nlines", "x"}, "\"two\r\nlines\",x"},
      {{"\"", ","}, "\"\"\"\",\",\""},
  };
  for (const auto& c : cases) {
    std::string line;
    // The parentheses matter: + binds tighter than ?:, so without them each value after the first
    // would add only its comma.
    for (size_t i = 0; i < c.values.size(); ++i) line += (i > 0 ? "," : "") + CsvValue(c.values[i]);
    EXPECT_EQ(line, c.line);
    EXPECT_EQ(CsvValues(c.line), c.values) << c.line;
  }
  // A quote never closed, a quote inside a bare value, text after a closing quote, and an open
  // quote in a later value: each makes the whole line unreadable, not just that value.
  for (const char* bad : {"\"open", "a\"b", "\"a\"b", "x,\"y"}) {
    EXPECT_FALSE(CsvValues(bad)) << bad;
  }
}

}  // namespace
}  // namespace norvane
