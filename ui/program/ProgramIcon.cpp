#include "ProgramIcon.h"

#include <QDir>
#include <QImageReader>
#include <QPixmap>

namespace norvane {

QIcon ProgramIcon() {
  QIcon icon;
  const QDir folder(QStringLiteral(":/icons"));
  for (const QString& name : folder.entryList(QDir::Files)) {
    // Told the format and not to guess it, the reader asks no image plugin whether it reads PNG:
    // that loads every plugin there is.
    QImageReader reader(folder.filePath(name), "png");
    reader.setAutoDetectImageFormat(false);
    icon.addPixmap(QPixmap::fromImage(reader.read()));
  }
  return icon;
}

}  // namespace norvane
