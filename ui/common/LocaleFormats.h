#pragma once
// The user's regional formats, read from a Qt locale.

#include <QLocale>

#include "FormatSettings.h"

namespace norvane {

FormatSettings FormatsFromLocale(const QLocale& locale);

}  // namespace norvane
