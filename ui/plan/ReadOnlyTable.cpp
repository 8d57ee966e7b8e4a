/*
 * Makes tables that show all their rows at full size, and fills them with plain text cells.
 */
#include "ReadOnlyTable.h"

#include <QHeaderView>

namespace norvane {

QTableWidget* NewReadOnlyTable(const QStringList& headers, QWidget* parent) {
  auto* table = new QTableWidget(0, static_cast<int>(headers.size()), parent);
  table->setHorizontalHeaderLabels(headers);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->setTabKeyNavigation(false);
  table->verticalHeader()->hide();
  table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  table->horizontalHeader()->setStretchLastSection(true);
  // With both scroll bars off, the table must ask for the size of its contents, or rows beyond its
  // edge could not be reached.
  table->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
  table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  return table;
}

void SetRow(QTableWidget* table, int row, const QStringList& cells) {
  for (int column = 0; column < cells.size(); ++column) {
    // The table owns the item and deletes the one it replaces; the row must already exist.
    table->setItem(row, column, new QTableWidgetItem(cells[column]));
  }
}

void AddRow(QTableWidget* table, const QStringList& cells) {
  // Inserted first, so that SetRow has a row to fill.
  table->insertRow(table->rowCount());
  SetRow(table, table->rowCount() - 1, cells);
}

}  // namespace norvane
