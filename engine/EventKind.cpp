#include "EventKind.h"

#include "EventTimes.h"
#include "Settings.h"

namespace norvane {
namespace {

// In the order of AllKinds.
const std::array<EventKindFacts, 4> Facts{{
    {.Moment = &EventTimes::RndGenTimeFStart,
     .Dwn = &ScheduleSettings::StartFromDwn,
     .Up = &ScheduleSettings::StartFromUp,
     .File = &ScheduleSettings::PathStartFile,
     .Announcement = "First Start at ",
     .MomentName = "RndGenTimeFStart= ",
     .Execution = "Executing Start File",
     .DwnName = "StartFromDwn=",
     .UpName = "StartFromUp=",
     .PlanKey = "FirstStart",
     .HistoryName = "First Start",
     .Name = "First start",
     .WindowName = "First time range, start"},
    {.Moment = &EventTimes::RndGenTimeFFinish,
     .Dwn = &ScheduleSettings::FinishFromDwn,
     .Up = &ScheduleSettings::FinishFromUp,
     .File = &ScheduleSettings::PathFinishFile,
     .Announcement = "First Finish at ",
     .MomentName = "RndGenTimeFFinish= ",
     .Execution = "Executing Finish File",
     .DwnName = "FinishFromDwn=",
     .UpName = "FinishFromUp=",
     .PlanKey = "FirstFinish",
     .HistoryName = "First Finish",
     .Name = "First finish",
     .WindowName = "First time range, finish"},
    {.Moment = &EventTimes::RndGenTimeSStart,
     .Dwn = &ScheduleSettings::SecondStartFromDwn,
     .Up = &ScheduleSettings::SecondStartFromUp,
     .File = &ScheduleSettings::PathStartFile,
     .Announcement = "Second Start at ",
     .MomentName = "RndGenTimeSStart= ",
     .Execution = "Executing Start File",
     .DwnName = "SecondStartFromDwn=",
     .UpName = "SecondStartFromUp=",
     .PlanKey = "SecondStart",
     .HistoryName = "Second Start",
     .Name = "Second start",
     .WindowName = "Second time range, start"},
    {.Moment = &EventTimes::RndGenTimeSFinish,
     .Dwn = &ScheduleSettings::SecondFinishFromDwn,
     .Up = &ScheduleSettings::SecondFinishFromUp,
     .File = &ScheduleSettings::PathFinishFile,
     .Announcement = "Second Finish at ",
     .MomentName = "RndGenTimeSFinish= ",
     .Execution = "Executing Finish File",
     .DwnName = "SecondFinishFromDwn=",
     .UpName = "SecondFinishFromUp=",
     .PlanKey = "SecondFinish",
     .HistoryName = "Second Finish",
     .Name = "Second finish",
     .WindowName = "Second time range, finish"},
}};

}  // namespace

const EventKindFacts& FactsOf(EventKind kind) { return Facts.at(KindIndex(kind)); }

}  // namespace norvane
