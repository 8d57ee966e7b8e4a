/*
 * Lets the user choose a place by city or by coordinates and a motion for each range, and shows
 * what the model makes of them. The two coordinate fields hold the place; the city list is a view
 * of them, matched by CityIndex. Choosing a city writes its coordinates into the fields, and that,
 * like typing or changing a range, ends in TakeFields, which hands the lot to the model, matches
 * the list again and calls ShowDays. Lists are set with their signals blocked, or these steps
 * would set each other off.
 */
#include "SunGroup.h"

#include <QCompleter>
#include <QGridLayout>
#include <QLocale>
#include <QSignalBlocker>
#include <algorithm>
#include <cmath>
#include <vector>

#include "CalendarFields.h"
#include "EventKind.h"
#include "IniFile.h"
#include "Places.h"
#include "UserError.h"

namespace norvane {
namespace {

// A range's combo index is an index into this array, and MotionCaptions runs in the same order, so
// the two change together.
constexpr std::array<RangeMotion, 3> Motions = {RangeMotion::Clock, RangeMotion::Sunset,
                                                RangeMotion::Sunrise};
constexpr std::array<const char*, 3> MotionCaptions = {"Clock times", "Moves with the sunset",
                                                       "Moves with the sunrise"};
constexpr std::array<const char*, 2> RangeCaptions = {"&First range", "S&econd range"};
// By range first, then start and finish, as DayLine reads them.
constexpr std::array<std::array<EventKind, 2>, 2> RangeKinds = {
    {{EventKind::FirstStart, EventKind::FirstFinish},
     {EventKind::SecondStart, EventKind::SecondFinish}}};
// Where a city's entry keeps its index in ZoneCities().
constexpr int CityRole = Qt::UserRole;

// A coordinate as read: the shortest text that reads back the same, so that showing it changes
// nothing at the next Save.
std::string DegreesText(double degrees) {
  return QString::number(degrees, 'g', QLocale::FloatingPointShortest).toStdString();
}

// A city's coordinate, to the ten metres that the sun's times do not tell apart.
QString CityDegrees(double degrees) {
  // Four fixed decimals guarantee a point, so only zeros after it are cut: 52.5 passes from
  // "52.5000" to "52.5", and 10 from "10.0000" over "10." to "10".
  QString text = QString::number(degrees, 'f', 4);
  while (text.endsWith(u'0')) text.chop(1);
  if (text.endsWith(u'.')) text.chop(1);
  return text;
}

// A typed coordinate that stands for the city's.
bool SameDegrees(const std::string& typed, double city) {
  bool read = false;
  const double degrees = QString::fromStdString(typed).toDouble(&read);
  // Half of the last decimal that CityDegrees writes, so a city's rounded text still finds it:
  // 52.51667 is shown as 52.5167, 0.00003 away. Text that is no number, an empty one included,
  // matches no city.
  return read && std::abs(degrees - city) < 0.00005;
}

QString TimeText(DateTimeValue moment) {
  return QLocale().toString(MomentOf(moment).time(), QLocale::ShortFormat);
}

QString SignedMinutes(std::int64_t minutes) {
  // The sign is written apart from the hours, since -5 / 60 is 0 and would lose it: -5 gives
  // "-00:05" and -65 gives "-01:05".
  return QStringLiteral("%1%2:%3")
      .arg(QChar(minutes < 0 ? u'-' : u'+'))
      .arg(std::abs(minutes) / 60, 2, 10, QChar(u'0'))
      .arg(std::abs(minutes) % 60, 2, 10, QChar(u'0'));
}

}  // namespace

SunFields FieldsOf(const SunSettings& sun) {
  SunFields fields;
  if (sun.Where) {
    fields.Latitude = DegreesText(sun.Where->Latitude);
    fields.Longitude = DegreesText(sun.Where->Longitude);
  }
  fields.Ranges = sun.Ranges;
  return fields;
}

SunSettings SunOfFields(const SunFields& fields, std::optional<DateTimeValue> referenceDay) {
  // The coordinates are read as the settings file's are, so that the box names the key and the
  // value as a bad file would; a file that is not there is one without keys.
  IniFile typed{std::string()};
  typed.WriteString(SunSection, "Latitude", fields.Latitude);
  typed.WriteString(SunSection, "Longitude", fields.Longitude);
  SunSettings sun = ReadSunSettings(typed);
  // Only the place is taken from the reading; the ranges and the reference day are set over
  // whatever it gave for them.
  sun.Ranges = fields.Ranges;
  sun.ReferenceDay = referenceDay;
  return sun;
}

SunGroup::SunGroup(SunModel& model, const Clock& clock, QWidget* parent)
    : QGroupBox(QStringLiteral("Sun"), parent), model_(model), clock_(clock) {
  auto* grid = new QGridLayout(this);
  // Made in the order Tab walks them.
  places_ = new QComboBox(this);
  places_->setAccessibleName(QStringLiteral("Place"));
  places_->setEditable(true);
  // Otherwise Enter would add the typed text as a new entry, one without a city's index behind it.
  places_->setInsertPolicy(QComboBox::NoInsert);
  const std::optional<ZoneCity> home = CityOfZone(clock_.ZoneName());
  // Has to stay entry 0: CityIndex returns 0 for empty coordinates and searches the cities from 1.
  // The -1 tells ChooseCity that no city stands behind it.
  places_->addItem(
      home ? QStringLiteral("The computer's zone: %1").arg(QString::fromStdString(home->City))
           : QStringLiteral("The computer's zone"),
      -1);
  // Sorts indexes and leaves the cities where they are, because each entry keeps its city's place
  // in ZoneCities() as data.
  std::vector<int> byName(ZoneCities().size());
  for (size_t city = 0; city < byName.size(); ++city) byName[city] = static_cast<int>(city);
  std::sort(byName.begin(), byName.end(), [](int a, int b) {
    return ZoneCities()[static_cast<size_t>(a)].City < ZoneCities()[static_cast<size_t>(b)].City;
  });
  for (const int city : byName) {
    const ZoneCity& zone = ZoneCities()[static_cast<size_t>(city)];
    places_->addItem(QString::fromStdString(zone.City), city);
    places_->setItemData(places_->count() - 1, QString::fromStdString(zone.Zone), Qt::ToolTipRole);
  }
  // A part of the name finds the city.
  places_->completer()->setFilterMode(Qt::MatchContains);
  // Inline completion can only carry on from the beginning typed, so a match inside a name needs
  // the popup.
  places_->completer()->setCompletionMode(QCompleter::PopupCompletion);
  auto* placeLabel = new QLabel(QStringLiteral("&Place"), this);
  placeLabel->setBuddy(places_);
  grid->addWidget(placeLabel, 0, 0);
  grid->addWidget(places_, 0, 1, 1, 3);

  const auto coordinate = [&](const QString& caption, const QString& name, int column) {
    auto* field = new QLineEdit(this);
    field->setAccessibleName(name);
    auto* label = new QLabel(caption, this);
    label->setBuddy(field);
    grid->addWidget(label, 1, column);
    grid->addWidget(field, 1, column + 1);
    // textEdited comes from the user's typing alone; setText in ShowFields and ChooseCity does not
    // reach TakeFields through it.
    connect(field, &QLineEdit::textEdited, this, &SunGroup::TakeFields);
    return field;
  };
  latitude_ = coordinate(QStringLiteral("&Latitude"), QStringLiteral("Latitude"), 0);
  longitude_ = coordinate(QStringLiteral("L&ongitude"), QStringLiteral("Longitude"), 2);
  placeText_ = new QLabel(this);
  placeText_->setWordWrap(true);
  grid->addWidget(placeText_, 2, 0, 1, 4);

  for (size_t range = 0; range < ranges_.size(); ++range) {
    auto* choice = new QComboBox(this);
    for (size_t motion = 0; motion < Motions.size(); ++motion) {
      choice->addItem(QString::fromLatin1(MotionCaptions.at(motion)));
    }
    auto* label = new QLabel(QString::fromLatin1(RangeCaptions.at(range)), this);
    label->setBuddy(choice);
    // DayLine uses this name as the range's caption, so the mnemonic's ampersand has to go.
    choice->setAccessibleName(label->text().remove(u'&'));
    grid->addWidget(label, 3, static_cast<int>(range) * 2);
    grid->addWidget(choice, 3, static_cast<int>(range) * 2 + 1);
    // Connected after the entries are in: the first addItem makes entry 0 current and emits this
    // signal, and TakeFields would then meet ranges_ still unfilled.
    connect(choice, &QComboBox::currentIndexChanged, this, &SunGroup::TakeFields);
    ranges_.at(range) = choice;
  }
  sunText_ = new QLabel(this);
  sunText_->setWordWrap(true);
  grid->addWidget(sunText_, 4, 0, 1, 4);
  for (size_t line = 0; line < windows_.size(); ++line) {
    windows_.at(line) = new QLabel(this);
    windows_.at(line)->setWordWrap(true);
    grid->addWidget(windows_.at(line), 5 + static_cast<int>(line), 0, 1, 4);
  }
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 1);
  // Left until every control exists, for the same reason: filling the list would run ChooseCity,
  // which writes to the coordinate fields.
  connect(places_, &QComboBox::currentIndexChanged, this, &SunGroup::ChooseCity);
  ShowFields();
}

int SunGroup::CityIndex(const SunFields& fields) const {
  // Needs both empty. With just one filled in, the empty one matches no city and the result is -1.
  if (fields.Latitude.empty() && fields.Longitude.empty()) return 0;
  for (int item = 1; item < places_->count(); ++item) {
    const ZoneCity& city = ZoneCities()[places_->itemData(item, CityRole).toUInt()];
    if (SameDegrees(fields.Latitude, city.Where.Latitude) &&
        SameDegrees(fields.Longitude, city.Where.Longitude)) {
      return item;
    }
  }
  return -1;
}

void SunGroup::ShowFields() {
  const SunFields fields = model_.ShownSun();
  {
    // Unblocked, this would run ChooseCity, which would put the city's rounded coordinates over
    // the saved ones and report a change to the model.
    const QSignalBlocker quietPlaces(places_);
    places_->setCurrentIndex(CityIndex(fields));
  }
  latitude_->setText(QString::fromStdString(fields.Latitude));
  longitude_->setText(QString::fromStdString(fields.Longitude));
  for (size_t range = 0; range < ranges_.size(); ++range) {
    const QSignalBlocker quiet(ranges_.at(range));
    ranges_.at(range)->setCurrentIndex(static_cast<int>(
        std::find(Motions.begin(), Motions.end(), fields.Ranges.at(range)) - Motions.begin()));
  }
  ShowDays();
}

void SunGroup::ChooseCity(int index) {
  // No entry is current, so the coordinates stay as they are.
  if (index < 0) return;
  const int city = places_->itemData(index, CityRole).toInt();
  const ZoneCity* chosen = city < 0 ? nullptr : &ZoneCities()[static_cast<size_t>(city)];
  // The entry for the computer's zone empties both fields, which is how that choice is stored.
  latitude_->setText(chosen ? CityDegrees(chosen->Where.Latitude) : QString());
  longitude_->setText(chosen ? CityDegrees(chosen->Where.Longitude) : QString());
  // Called by hand, since setText emits no textEdited.
  TakeFields();
}

void SunGroup::TakeFields() {
  SunFields fields;
  fields.Latitude = latitude_->text().trimmed().toStdString();
  fields.Longitude = longitude_->text().trimmed().toStdString();
  for (size_t range = 0; range < ranges_.size(); ++range) {
    fields.Ranges.at(range) = Motions.at(static_cast<size_t>(ranges_.at(range)->currentIndex()));
  }
  // The coordinates go over as trimmed text, not yet read as numbers, so half-typed ones reach the
  // model too.
  model_.ChangeSun(fields);
  const int city = CityIndex(fields);
  if (city != places_->currentIndex()) {
    // Typing may hit or leave a city's coordinates. The list follows quietly, or ChooseCity would
    // rewrite the field under the user's hands.
    const QSignalBlocker quiet(places_);
    places_->setCurrentIndex(city);
  }
  ShowDays();
}

void SunGroup::ShowDays() {
  const SunFields fields = model_.ShownSun();
  const std::optional<ZoneCity> home = CityOfZone(clock_.ZoneName());
  const int city = CityIndex(fields);
  // Worded from the same CityIndex as the list, so the text and the chosen entry agree.
  if (city == 0) {
    placeText_->setText(
        home ? QStringLiteral("Reckoned at %1, the main city of the computer's zone %2.")
                   .arg(QString::fromStdString(home->City), QString::fromStdString(home->Zone))
             : QStringLiteral("The computer's zone has no city in the list: choose a place or "
                              "type its latitude and longitude."));
  } else if (city > 0) {
    placeText_->setText(
        QStringLiteral("Reckoned at %1 (%2).")
            .arg(places_->itemText(city), places_->itemData(city, Qt::ToolTipRole).toString()));
  } else {
    placeText_->setText(QStringLiteral("Reckoned at the latitude and longitude typed."));
  }

  const QDate today = DateOf(clock_.Now());
  // ShownSunWindows throws for settings that do not read, and may do so at a later day, after
  // earlier lines are written. The handler therefore clears all the lines, so that no times stand
  // beside the error.
  try {
    const SunWindows now = model_.ShownSunWindows(DayOf(today));
    if (now.Sun.Sunrise && now.Sun.Sunset) {
      sunText_->setText(QStringLiteral("Today the sun rises at %1 and sets at %2.")
                            .arg(TimeText(*now.Sun.Sunrise), TimeText(*now.Sun.Sunset)));
    } else {
      // Reached when the sunrise or the sunset is missing. The place is asked about first, since
      // without one there is no sun to tell of.
      sunText_->setText(!now.Where ? QStringLiteral("No place is known to reckon the sun at.")
                        : now.Sun.State == SunState::PolarDay
                            ? QStringLiteral("Today the sun does not set.")
                            : QStringLiteral("Today the sun does not rise."));
    }
    for (size_t line = 0; line < windows_.size(); ++line) {
      // A day the later month lacks becomes that month's last: 31 August plus six months is the
      // end of February.
      const DateTimeValue day = DayOf(today.addMonths(MonthsAhead.at(line)));
      // The first line reuses today's result, which holds while MonthsAhead begins with 0.
      windows_.at(line)->setText(DayLine(day, line == 0 ? now : model_.ShownSunWindows(day)));
    }
  } catch (const UserError& error) {
    sunText_->setText(QString::fromStdString(error.what()));
    for (QLabel* line : windows_) line->clear();
  }
}

QString SunGroup::DayLine(DateTimeValue day, const SunWindows& windows) const {
  QString text = QLocale().toString(DateOf(day), QLocale::LongFormat) + QStringLiteral(":");
  for (size_t range = 0; range < windows.Moves.size(); ++range) {
    const RangeMove& move = windows.Moves.at(range);
    text += QStringLiteral(" ") + ranges_.at(range)->accessibleName() + QStringLiteral(" ");
    const auto window = [&](EventKind kind) {
      // The facts name the two members of Moved that hold the window's ends, so one lambda serves
      // starts and finishes of both ranges.
      const EventKindFacts& facts = FactsOf(kind);
      return TimeText(windows.Moved.*facts.Dwn) + QStringLiteral(" to ") +
             TimeText(windows.Moved.*facts.Up);
    };
    text += QStringLiteral("starts %1, finishes %2")
                .arg(window(RangeKinds.at(range)[0]), window(RangeKinds.at(range)[1]));
    // Clock times come first, as they have no shift to show. A moving range with minutes shows
    // them signed, 25 as "+00:25"; one without them has no such sunset or sunrise that day and
    // says that its saved times stand.
    if (move.Motion == RangeMotion::Clock) {
      text += QStringLiteral(" (clock times).");
    } else if (move.Minutes) {
      text += QStringLiteral(" (%1 %2).")
                  .arg(QString::fromUtf8(MotionText(move.Motion)), SignedMinutes(*move.Minutes));
    } else {
      text += QStringLiteral(" (its saved times: no %1 that day).")
                  .arg(QString::fromUtf8(MotionText(move.Motion)));
    }
  }
  return text;
}

}  // namespace norvane
