#include "ProgramIcon.h"

#include <QDir>
#include <QImage>
#include <QPixmap>

namespace norvane {

QIcon ProgramIcon() {
  QIcon icon;
  const QDir folder(QStringLiteral(":/icons"));
  for (const QString& name : folder.entryList(QDir::Files)) {
    icon.addPixmap(QPixmap::fromImage(QImage(folder.filePath(name), "PNG")));
  }
  return icon;
}

}  // namespace norvane
