// The regional formats read from real Qt locales, and what they make of one date and time.

#include <QtTest>

#include "LocaleFormats.h"
#include "TimeText.h"

namespace norvane {

// Each row names a locale, and the test turns it into format settings, checks both separators,
// then writes one fixed moment with them and reads its time back. The rows between them cover day,
// month and year order, two- and four-digit years, and 12- and 24-hour clocks.
class LocaleFormatsTest : public QObject {
  Q_OBJECT

 private slots:
  void readsTheLocale_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("timeSeparator");
    QTest::addColumn<QString>("dateTime");  // 2026-12-22 07:05:09 written by DateTimeToText
    QTest::addColumn<QString>("decimal");
    QTest::newRow("C") << "C"
                       << ":"
                       << "22 12 2026 07:05:09"
                       << ".";
    QTest::newRow("en_US") << "en_US"
                           << ":"
                           << "12/22/26 7:05:09 AM"
                           << ".";
    QTest::newRow("en_GB") << "en_GB"
                           << ":"
                           << "22/12/2026 07:05:09"
                           << ".";
    QTest::newRow("de_DE") << "de_DE"
                           << ":"
                           << "22.12.26 07:05:09"
                           << ",";
    // The one row whose time separator is not a colon: 7:05:09 becomes 7.05.09, the hour unpadded,
    // so code with a fixed colon fails here.
    QTest::newRow("fi_FI") << "fi_FI"
                           << "."
                           << "22.12.2026 7.05.09"
                           << ",";
    QTest::newRow("sv_SE") << "sv_SE"
                           << ":"
                           << "2026-12-22 07:05:09"
                           << ",";
    // The escapes are bytes of UTF-8, which Qt Test decodes when it fills a QString column.
    QTest::newRow("ko_KR") << "ko_KR"
                           << ":"
                           << "26. 12. 22. 7:05:09 \354\230\244\354\240\204"
                           << ".";
  }
  void readsTheLocale() {
    QFETCH(QString, locale);
    QFETCH(QString, timeSeparator);
    QFETCH(QString, dateTime);
    QFETCH(QString, decimal);
    const FormatSettings formats = FormatsFromLocale(QLocale(locale));
    QCOMPARE(QString::fromStdString(formats.TimeSeparator), timeSeparator);
    QCOMPARE(QString::fromStdString(formats.DecimalSeparator), decimal);
    // Day 22 cannot pass for a month, and the one-digit 7, 5 and 9 show which parts get a leading
    // zero.
    const DateTimeValue value = EncodeDate({2026, 12, 22}) + EncodeTime({7, 5, 9, 0});
    QCOMPARE(QString::fromStdString(DateTimeToText(value, formats)), dateTime);
    // Reading back must accept whatever the locale wrote, an AM marker included.
    QCOMPARE(ParseTime(TimeToText(value, formats), formats), EncodeTime({7, 5, 9, 0}));
  }
};

}  // namespace norvane

// No application object is created, so tests added here cannot use widgets or an event loop.
QTEST_APPLESS_MAIN(norvane::LocaleFormatsTest)
#include "LocaleFormatsTest.moc"
