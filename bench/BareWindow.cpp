// The floor: a Qt Widgets program showing one empty window of norvane's size. Built for the idle
// figure, it shows a number in a label anew every second, as a countdown does. Built as the text
// reference (NORVANE_BENCH_ONE_LABEL), the window shows from the start one of norvane's labels in
// norvane's caption font: what the first line of text costs any window.

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QWidget>

#include "MeasuredEnd.h"
#ifdef NORVANE_BENCH_ONE_LABEL
#include "DesignFonts.h"
#endif

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QWidget window;
  window.setFixedSize(824, 457);
#ifdef NORVANE_BENCH_ONE_LABEL
  auto* caption = new QLabel(QStringLiteral("Execute this file at Start"), &window);
  caption->setFont(norvane::CaptionFont());
  caption->move(13, 9);
  caption->adjustSize();
#endif
  new norvane::bench::MeasuredEnd(window, [&window] {
    auto* label = new QLabel(QStringLiteral("0"), &window);
    label->show();
    auto* second = new QTimer(label);
    QObject::connect(second, &QTimer::timeout, label, [label, count = 0]() mutable {
      label->setText(QString::number(++count));
      label->adjustSize();
    });
    second->start(1000);
  });  // the window owns it
  window.show();
  return QApplication::exec();
}
