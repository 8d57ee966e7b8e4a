#pragma once
// The elements Qt's bridge gives UI Automation for a window, walked with the bridge's own
// provider interfaces on the window's thread, as UI Automation's core walks them. Where the core
// cannot walk below a window's element (Wine 8.0's deadlocks the window's thread there), this
// still shows what a screen reader would be handed.

#include <windows.h>

#include <QStringList>

namespace norvane::testing {

// Lets the bridge's answers be caught. Call it before the QApplication is made: the bridge looks
// up UI Automation's functions once, at its first answer.
void CatchBridgeAnswers();

// The names of the elements below `window`'s root that take the keyboard's focus, in the
// tree's order; empty when the bridge gives no root for `window`. Asked on `window`'s thread.
QStringList FocusableElementNames(HWND window);

}  // namespace norvane::testing
