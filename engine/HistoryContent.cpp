#include "HistoryContent.h"

namespace norvane {
namespace {

EventOutcome AsPlanned(HistoryOutcome outcome) {
  switch (outcome) {
    case HistoryOutcome::Opened:
      return EventOutcome::Done;
    case HistoryOutcome::CameLate:
      return EventOutcome::Late;
    default:
      return EventOutcome::Skipped;
  }
}

void Count(BandShares& shares, BandPlace band) {
  ++shares.Days;
  ++(band == BandPlace::Below    ? shares.Below
     : band == BandPlace::Inside ? shares.Inside
                                 : shares.Above);
}

}  // namespace

HistoryContent HistoryOf(const std::vector<HistoryRecord>& records,
                         const std::array<ClockWindow, 4>& windows, DateTimeValue today) {
  HistoryContent content;
  content.Empty = records.empty();
  PlanContent& timeline = content.Timeline;
  timeline.Windows = windows;
  const DateTimeValue last = DatePart(today);
  const DateTimeValue first = last - (HistoryShownDays - 1);
  for (DateTimeValue day = first; day <= last; ++day) timeline.Days.push_back(day);
  const auto shown = [&](DateTimeValue moment) {
    return DatePart(moment) >= first && DatePart(moment) <= last;
  };

  for (const HistoryRecord& record : records) {
    if (record.Entry == HistoryEntry::Day) {
      if (record.Day > last - 30 && record.Day <= last) Count(content.Last30, record.Band);
      if (record.Day > last - 90 && record.Day <= last) Count(content.Last90, record.Band);
      continue;
    }
    if (record.Entry != HistoryEntry::Event) continue;
    const DateTimeValue moment = record.Opened ? record.Opened->Local : record.Drawn->Local;
    if (!shown(moment)) continue;
    timeline.Events.push_back({record.Kind, moment, record.Drawn->Local, AsPlanned(record.Outcome),
                               false, record.Outcome == HistoryOutcome::Failed});
    if (record.Outcome != HistoryOutcome::Opened) content.NotAsDrawn.push_back(record);
    if (record.RunSeconds) {
      const DateTimeValue start = AddSeconds(moment, -*record.RunSeconds);
      timeline.Runs.push_back({start, moment, *record.RunSeconds / 60, RunOf(record.Kind)});
    }
  }
  return content;
}

}  // namespace norvane
