#include <windows.h>

#include <QGuiApplication>
#include <QWidget>

#include "WindowBorder.h"

namespace norvane {

// Qt gives a window with a maximise button a sizing frame; the caption's own thin frame is the
// single border, and maximising does not need sizing edges.
void UseSingleBorder(QWidget& window) {
  // Only the Windows platform's windows are the system's own.
  if (QGuiApplication::platformName() != QLatin1String("windows")) return;
  const HWND handle = reinterpret_cast<HWND>(window.winId());
  const LONG_PTR style = GetWindowLongPtrW(handle, GWL_STYLE);
  SetWindowLongPtrW(handle, GWL_STYLE, style & ~LONG_PTR{WS_THICKFRAME});
  SetWindowPos(handle, nullptr, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

}  // namespace norvane
