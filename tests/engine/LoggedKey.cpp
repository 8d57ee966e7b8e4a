// Compiled, not run, by the tests, with LOGGED_FIELD naming a field of the settings: a key marked
// as logged compiles only where the field's type has a log form.
#include "SettingsKeys.h"

namespace norvane {

const SettingsKey MarkedKey{"Section", "Key", Logged{&ScheduleSettings::LOGGED_FIELD}};

}  // namespace norvane
