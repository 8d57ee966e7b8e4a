#pragma once
// A role for assistive technology that Qt cannot know for a widget class of ours. Qt gives every
// class it does not know the role of a plain QWidget, "client" ("filler" to AT-SPI, a pane to UI
// Automation), the windows and the charts among them; a class named here takes its own instead.

#include <QAccessible>
#include <QAccessibleWidget>
#include <QString>

namespace norvane {

// Call from each constructor of Widget: the first call installs the role, later ones do nothing.
template <class Widget, QAccessible::Role Role>
void GiveAccessibleRole() {
  QAccessible::installFactory(
      [](const QString& className, QObject* object) -> QAccessibleInterface* {
        if (className != QLatin1String(Widget::staticMetaObject.className())) return nullptr;
        return new QAccessibleWidget(static_cast<QWidget*>(object), Role);
      });
}

}  // namespace norvane
