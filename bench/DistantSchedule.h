#pragma once
// Settings whose every event is hours away whatever the time of day, so that norvane can be
// measured waiting after Run without an event coming due: both ranges of the day one after the
// other, the first start at least three hours from `now`.

#include <QTime>
#include <string>

#include "Settings.h"

namespace norvane::bench {

ScheduleSettings DistantSchedule(QTime now, const std::string& logFile,
                                 const std::string& scheduledFile);

// Saves them as the settings file of the program at `executable`, in the user's formats.
void WriteDistantSchedule(const std::string& executable);
// The same settings, and the plan a Run of them leaves for the next start to take up.
void WriteDistantPlan(const std::string& executable);
// As WriteDistantPlan, with start and finish files that do not exist, as on Linux by default.
void WriteDistantPlanOfMissingFiles(const std::string& executable);

}  // namespace norvane::bench
