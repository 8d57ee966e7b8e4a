#pragma once
// A complete settings file with the first range alone, its start and finish window each beginning
// and ending at the given time of day: the moments fall in that minute, and the lowest draws put
// them on its first second.

#include <QString>
#include <QTime>
#include <string>

namespace norvane::testing {

inline std::string FirstRangeSettings(const QTime& start, const QTime& finish,
                                      const QString& startFile, const QString& finishFile,
                                      const std::string& logFile) {
  const auto time = [](const QTime& t) {
    return t.toString(QStringLiteral("HH:mm:ss")).toStdString();
  };
  return "[Settings]\r\nDebugLevel=3\r\n[First time range]\r\nStartFromDwn=" + time(start) +
         "\r\nStartFromUp=" + time(start) + "\r\nFinishFromDwn=" + time(finish) +
         "\r\nFinishFromUp=" + time(finish) +
         "\r\n[Second time range]\r\nSecondTime=0\r\nSecondStartFromDwn=15:00:00\r\n"
         "SecondStartFromUp=16:30:00\r\nSecondFinishFromDwn=20:30:00\r\n"
         "SecondFinishFromUp=21:00:00\r\n[Total estimate time]\r\nNotLess=10:00:00\r\n"
         "NotMore=12:00:00\r\nAddRandom=1\r\n[Files]\r\nPathLogFile=" +
         logFile + "\r\nPathStartFile=" + startFile.toStdString() +
         "\r\nPathFinishFile=" + finishFile.toStdString() + "\r\n";
}

}  // namespace norvane::testing
