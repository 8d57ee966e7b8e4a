#include "TForm1.h"

#include <QCloseEvent>
#include <QShowEvent>

#include "LocaleFormats.h"
#include "UserError.h"

namespace norvane {

TForm1::TForm1(WindowServices services, StartupPlaces places, QWidget* parent)
    : QWidget(parent),
      services_(services),
      places_(std::move(places)),
      engine_(EnginePorts{services.clock, services.random}) {
  setFixedSize(824, 457);

  GroupBox4 = new QGroupBox(QStringLiteral("Log"), this);
  GroupBox4->setObjectName(QStringLiteral("GroupBox4"));
  GroupBox4->setGeometry(360, 120, 457, 329);

  Memo1 = new QPlainTextEdit(GroupBox4);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo1->setGeometry(8, 56, 449, 265);
  Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
  Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

  engine_.Log.SetAppendObserver(
      [this](std::span<const std::string> lines) { ShowAppendedLines(lines); });
  connect(Memo1, &QPlainTextEdit::textChanged, this, [this] {
    if (!appendingLog_) TakeEditedLog();
  });
}

template <class Handler>
bool TForm1::Guarded(Handler&& handler) {
  try {
    handler();
    return true;
  } catch (const UserError& error) {
    services_.dialogs.ShowError(QString::fromStdString(error.what()));
    return false;
  }
}

void TForm1::FormShow() {
  Guarded([this] { RunStartupSequence(engine_, FormatsFromLocale(QLocale()), places_); });
}

bool TForm1::FormClose() {
  return Guarded([this] { SaveLogOnClose(engine_); });
}

void TForm1::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (shown_) return;
  shown_ = true;
  FormShow();
}

void TForm1::closeEvent(QCloseEvent* event) {
  if (FormClose()) {
    event->accept();
  } else {
    event->ignore();
  }
}

void TForm1::ShowAppendedLines(std::span<const std::string> lines) {
  QString text;
  for (const auto& line : lines) {
    if (!text.isEmpty() || &line != &lines.front()) text += u'\n';
    text += QString::fromStdString(line);
  }
  appendingLog_ = true;
  Memo1->appendPlainText(text);
  appendingLog_ = false;
}

// Text typed into the log box is part of the log and of the saved file.
void TForm1::TakeEditedLog() {
  const QString text = Memo1->toPlainText();
  std::vector<std::string> lines;
  if (!text.isEmpty()) {
    for (const auto& line : text.split(u'\n')) lines.push_back(line.toStdString());
  }
  engine_.Log.ReplaceLines(std::move(lines));
}

}  // namespace norvane
