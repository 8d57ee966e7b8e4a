/*
 * Shows the history as a note, a timeline and two tables, and saves a copy of the history file on
 * request. SetHistory and SetForecast may come in either order: each stores what it is given, and
 * ShowShares builds the shares table from whatever both have stored so far. The note serves two
 * ends, describing what is shown and reporting how the last save went.
 */
#include "HistoryPart.h"

#include <QFileDialog>
#include <QVBoxLayout>

#include "HistoryFile.h"
#include "PlanWords.h"
#include "ReadOnlyTable.h"
#include "TimeText.h"
#include "UserError.h"

namespace norvane {

HistoryPart::HistoryPart(QWidget* parent)
    : QGroupBox(QStringLiteral("History"), parent),
      note_(new QLabel(this)),
      timeline_(new PlanTimeline(this)),
      notAsDrawn_(NewReadOnlyTable({QStringLiteral("Event"), QStringLiteral("Drawn"),
                                    QStringLiteral("Opened"), QStringLiteral("What became of it")},
                                   this)),
      shares_(NewReadOnlyTable({QStringLiteral("Days"), QStringLiteral("Below the band"),
                                QStringLiteral("Inside it"), QStringLiteral("Above it")},
                               this)),
      saveAs_(new QPushButton(QStringLiteral("Save as..."), this)),
      ask_([this] {
        return QFileDialog::getSaveFileName(this, QStringLiteral("Save the history as"),
                                            QStringLiteral("history.csv"),
                                            QStringLiteral("CSV files (*.csv)"));
      }) {
  note_->setWordWrap(true);
  note_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  timeline_->setAccessibleName(QStringLiteral("Timeline of the last 14 days as they ran"));
  notAsDrawn_->setAccessibleName(QStringLiteral("Events that did not open as drawn"));
  shares_->setAccessibleName(QStringLiteral("Days whose total met the band, and the forecast"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(note_);
  layout->addWidget(timeline_);
  layout->addWidget(notAsDrawn_);
  layout->addWidget(shares_);
  layout->addWidget(saveAs_, 0, Qt::AlignLeft);
  connect(saveAs_, &QPushButton::clicked, this, &HistoryPart::Save);
}

// Stores the content and path before anything else, so Save and ShowShares work from the latest
// call even when the history is empty. The note is rewritten each time, which also removes an
// earlier message about saving.
void HistoryPart::SetHistory(const HistoryContent& content, const std::string& path,
                             const FormatSettings& formats) {
  content_ = content;
  path_ = path;
  const bool empty = content.Empty;
  timeline_->setVisible(!empty);
  // This table is hidden on its own when every event opened as drawn, while the timeline and the
  // shares stay.
  notAsDrawn_->setVisible(!empty && !content.NotAsDrawn.empty());
  shares_->setVisible(!empty);
  saveAs_->setEnabled(!empty);
  // The early return leaves old rows in the tables and old content in the timeline; they are
  // hidden by now and are filled afresh before they show again.
  if (empty) {
    note_->setText(QStringLiteral("The history is empty: nothing has run yet."));
    return;
  }
  note_->setText(QStringLiteral("The last %1 days as they ran; each run from its start's opening "
                                "to its finish's.")
                     .arg(HistoryShownDays));
  timeline_->SetContent(content.Timeline, formats);
  // Drops the rows of the previous call, which would otherwise stay above the new ones.
  notAsDrawn_->setRowCount(0);
  // A record may lack either moment; its cell is then left blank.
  const auto moment = [&](const std::optional<ZonedMoment>& at) {
    return at ? QString::fromStdString(DateTimeToText(at->Local, formats)) : QString();
  };
  for (const HistoryRecord& record : content.NotAsDrawn) {
    AddRow(notAsDrawn_, {EventName(record.Kind), moment(record.Drawn), moment(record.Opened),
                         QString::fromStdString(OutcomeWords(record.Outcome, record.Reason))});
  }
  ShowShares();
}

void HistoryPart::SetForecast(const Forecast& forecast) {
  forecast_ = forecast;
  ShowShares();
}

// Rebuilds all three rows, as each setter changes only some of them. Until a setter has run, its
// rows come from a default-made value.
void HistoryPart::ShowShares() {
  shares_->setRowCount(0);
  // The number of days is used twice: written into the row's name at %1, and as the whole that
  // each of the three shares is taken of.
  const auto row = [&](const QString& name, int days, int below, int inside, int above) {
    AddRow(shares_, {name.arg(days), Share(below, days), Share(inside, days), Share(above, days)});
  };
  row(QStringLiteral("Last 30 days: %1 ran"), content_.Last30.Days, content_.Last30.Below,
      content_.Last30.Inside, content_.Last30.Above);
  row(QStringLiteral("Last 90 days: %1 ran"), content_.Last90.Days, content_.Last90.Below,
      content_.Last90.Inside, content_.Last90.Above);
  row(QStringLiteral("Forecast of %1 days"), forecast_.Draws, forecast_.Below, forecast_.Inside,
      forecast_.Above);
}

void HistoryPart::Save() {
  const QString target = ask_();
  // An empty answer means the dialog was cancelled, so the note stays as it was.
  if (target.isEmpty()) return;
  try {
    SaveHistoryAs(path_, target.toStdString());
    note_->setText(QStringLiteral("The history is saved as %1.").arg(target));
  } catch (const UserError& error) {
    // The error's text takes the place of the note, so a failed save is reported where a
    // successful one would be.
    note_->setText(QString::fromUtf8(error.what()));
  }
}

}  // namespace norvane
