#include "LocaleFormats.h"

#include <QString>

namespace norvane {
namespace {

// The first run of characters that are neither pattern letters nor blanks, after the first token.
QString SeparatorIn(const QString& pattern, const QString& fallback) {
  qsizetype i = 0;
  while (i < pattern.size() && pattern[i].isLetter()) ++i;
  qsizetype end = i;
  while (end < pattern.size() && !pattern[end].isLetter() && pattern[end] != u' ') ++end;
  return end > i ? pattern.mid(i, end - i) : fallback;
}

// Qt's short date pattern in our tokens: M becomes m, a month name its number, the separator "/".
std::string ShortDatePattern(const QString& qtPattern, const QString& separator) {
  QString pattern = qtPattern;
  pattern.replace(separator, QStringLiteral("/"));
  pattern.replace(QStringLiteral("MMMM"), QStringLiteral("MM"));
  pattern.replace(QStringLiteral("MMM"), QStringLiteral("MM"));
  pattern.replace(u'M', u'm');
  return pattern.toStdString();
}

}  // namespace

FormatSettings FormatsFromLocale(const QLocale& locale) {
  FormatSettings formats;
  const QString longTime = locale.timeFormat(QLocale::LongFormat);
  const QString shortDate = locale.dateFormat(QLocale::ShortFormat);
  // The short time form holds the plain separator; the long one may add a zone or unit letters.
  formats.TimeSeparator =
      SeparatorIn(locale.timeFormat(QLocale::ShortFormat).remove(QStringLiteral("AP ")),
                  QStringLiteral(":"))
          .toStdString();
  const QString dateSeparator = SeparatorIn(shortDate, QStringLiteral("/"));
  formats.DateSeparator = dateSeparator.toStdString();
  formats.ShortDateFormat = ShortDatePattern(shortDate, dateSeparator);
  formats.LongTimeLeadingZero = longTime.contains(QStringLiteral("hh"), Qt::CaseInsensitive);
  formats.LongTimeAmPm = longTime.contains(QStringLiteral("ap"), Qt::CaseInsensitive);
  formats.TimeAMString = locale.amText().toStdString();
  formats.TimePMString = locale.pmText().toStdString();
  formats.DecimalSeparator = locale.decimalPoint().toStdString();
  return formats;
}

}  // namespace norvane
