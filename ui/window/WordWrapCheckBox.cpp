/*
 * Paints a check box in two passes, the style's indicator first and then the caption with word
 * wrap, and widens the clickable area to the whole widget.
 */
#include "WordWrapCheckBox.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace norvane {

void WordWrapCheckBox::paintEvent(QPaintEvent* /*event*/) {
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  const QString caption = option.text;
  // With the text left in, the style would also draw its own unwrapped caption.
  option.text.clear();
  painter.drawControl(QStyle::CE_CheckBox, option);
  option.text = caption;
  const QRect textArea = style()->subElementRect(QStyle::SE_CheckBoxContents, &option, this);
  painter.drawItemText(textArea, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, palette(),
                       isEnabled(), caption, QPalette::WindowText);
}

bool WordWrapCheckBox::hitButton(const QPoint& pos) const { return rect().contains(pos); }

}  // namespace norvane
