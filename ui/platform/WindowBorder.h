#pragma once
// The window's designed border: a single one without sizing edges, whose title bar still carries a
// maximise button that maximises.

class QWidget;

namespace norvane {

// Makes the window's native border so; where the window system decides the border itself, the
// window keeps its designed size by its own rule instead.
void UseSingleBorder(QWidget& window);

}  // namespace norvane
