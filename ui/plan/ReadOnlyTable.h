#pragma once
// The Plan window's tables: read, never edited, each as tall and wide as its rows so that the
// window scrolls and not the table.

#include <QStringList>
#include <QTableWidget>

namespace norvane {

// The arrow keys walk its cells, and Tab goes on to the next part of the window.
QTableWidget* NewReadOnlyTable(const QStringList& headers, QWidget* parent);

// The row's cells from the first column on.
void SetRow(QTableWidget* table, int row, const QStringList& cells);
// A new last row of these cells.
void AddRow(QTableWidget* table, const QStringList& cells);

}  // namespace norvane
