#include "ProgramIcon.h"

#include <QDir>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <algorithm>

namespace norvane {
namespace {

// Each picture is a resource named norvane-<size>.png.
struct Picture {
  QSize size;
  QString path;
};

QList<Picture> RenderedPictures() {
  QList<Picture> pictures;
  const QDir folder(QStringLiteral(":/icons"));
  for (const QString& name : folder.entryList(QDir::Files)) {
    const int side = name.section(u'-', 1).section(u'.', 0, 0).toInt();
    if (side > 0) pictures.append({QSize(side, side), folder.filePath(name)});
  }
  std::sort(pictures.begin(), pictures.end(),
            [](const Picture& a, const Picture& b) { return a.size.width() < b.size.width(); });
  return pictures;
}

class ProgramIconEngine final : public QIconEngine {
 public:
  explicit ProgramIconEngine(QList<Picture> pictures) : pictures_(std::move(pictures)) {}

  QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
    QList<QSize> sizes;
    for (const Picture& picture : pictures_) sizes.append(picture.size);
    return sizes;
  }

  // The smallest picture that covers the size, or the largest there is, scaled down to fit.
  QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override {
    if (pictures_.isEmpty() || size.isEmpty()) return {};
    const auto covering = std::find_if(pictures_.begin(), pictures_.end(), [&](const Picture& p) {
      return p.size.width() >= size.width() && p.size.height() >= size.height();
    });
    const Picture& picture = covering != pictures_.end() ? *covering : pictures_.last();
    // Named as PNG, so that reading it asks no image plugin what it is.
    QImage image(picture.path, "PNG");
    if (image.size() != size && !image.isNull()) {
      image = image.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    return QPixmap::fromImage(std::move(image));
  }

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
  }

  QIconEngine* clone() const override { return new ProgramIconEngine(pictures_); }

 private:
  QList<Picture> pictures_;
};

}  // namespace

QIcon ProgramIcon() { return QIcon(new ProgramIconEngine(RenderedPictures())); }

}  // namespace norvane
