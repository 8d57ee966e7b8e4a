#pragma once
// The warning sign a path field shows when its file is missing or cannot be written: a yellow
// triangle with an exclamation mark, drawn at whatever size and scale it is shown.

#include <QIcon>

namespace norvane {

// Drawn, not looked up: the style's standard warning icon searches the desktop's icon theme,
// which costs a third of a start-up on Linux.
QIcon WarningSign();

}  // namespace norvane
