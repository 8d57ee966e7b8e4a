#!/usr/bin/env python3
"""Sunrise and sunset of every day of a year at places from 66 S to 66 N, by python3-ephem, for the
engine's test to compare with: the upper limb at a horizon of -0:34 with no further refraction,
the almanac convention. Prints, per place, a line "place NAME LAT LON RULE" with the zone's POSIX
rule, then one line per day "yyyy-mm-dd RISE SET", each local minutes after the date's midnight,
or "-" where the sun does not rise or set. Exits 3 when ephem is missing."""

import datetime
import sys
import zoneinfo

try:
    import ephem
except ImportError:
    sys.exit(3)

YEAR = int(sys.argv[1]) if len(sys.argv) > 1 else 2027

PLACES = [
    ("Dumont_d_Urville", -66.0, 140.0, "Antarctica/DumontDUrville"),
    ("Ushuaia", -54.8, -68.3, "America/Argentina/Ushuaia"),
    ("Stanley", -51.7, -57.85, "Atlantic/Stanley"),
    ("Dunedin", -45.87, 170.5, "Pacific/Auckland"),
    ("Hobart", -42.88, 147.33, "Australia/Hobart"),
    ("Wellington", -41.29, 174.78, "Pacific/Auckland"),
    ("Melbourne", -37.81, 144.96, "Australia/Melbourne"),
    ("Buenos_Aires", -34.6, -58.38, "America/Argentina/Buenos_Aires"),
    ("Cape_Town", -33.92, 18.42, "Africa/Johannesburg"),
    ("Santiago", -33.45, -70.67, "America/Santiago"),
    ("Perth", -31.95, 115.86, "Australia/Perth"),
    ("Easter", -27.15, -109.43, "Pacific/Easter"),
    ("Sao_Paulo", -23.55, -46.63, "America/Sao_Paulo"),
    ("Fiji", -18.13, 178.42, "Pacific/Fiji"),
    ("Apia", -13.83, -171.76, "Pacific/Apia"),
    ("Lima", -12.05, -77.04, "America/Lima"),
    ("Jakarta", -6.2, 106.82, "Asia/Jakarta"),
    ("Nairobi", -1.29, 36.82, "Africa/Nairobi"),
    ("Quito", -0.18, -78.47, "America/Guayaquil"),
    ("Singapore", 1.35, 103.82, "Asia/Singapore"),
    ("Lagos", 6.45, 3.4, "Africa/Lagos"),
    ("Bangkok", 13.75, 100.5, "Asia/Bangkok"),
    ("Manila", 14.6, 120.98, "Asia/Manila"),
    ("Mexico_City", 19.43, -99.13, "America/Mexico_City"),
    ("Honolulu", 21.31, -157.86, "Pacific/Honolulu"),
    ("Dubai", 25.2, 55.27, "Asia/Dubai"),
    ("Delhi", 28.61, 77.21, "Asia/Kolkata"),
    ("Cairo", 30.04, 31.24, "Africa/Cairo"),
    ("Tokyo", 35.68, 139.69, "Asia/Tokyo"),
    ("San_Francisco", 37.77, -122.42, "America/Los_Angeles"),
    ("New_York", 40.71, -74.01, "America/New_York"),
    ("Urumqi", 43.83, 87.62, "Asia/Shanghai"),
    ("Paris", 48.86, 2.35, "Europe/Paris"),
    ("London", 51.51, -0.13, "Europe/London"),
    ("Berlin", 52.52, 13.4, "Europe/Berlin"),
    ("Moscow", 55.76, 37.62, "Europe/Moscow"),
    ("Oslo", 59.91, 10.75, "Europe/Oslo"),
    ("Anchorage", 61.22, -149.9, "America/Anchorage"),
    ("Reykjavik", 64.15, -21.94, "Atlantic/Reykjavik"),
    ("Rovaniemi", 66.0, 25.73, "Europe/Helsinki"),
]


def posix_rule(zone):
    with open("/usr/share/zoneinfo/" + zone, "rb") as tzfile:
        return tzfile.read().rstrip(b"\n").rsplit(b"\n", 1)[-1].decode()


def local_minutes(moment, zone, midnight):
    local = ephem.Date(moment).datetime().replace(tzinfo=datetime.timezone.utc).astimezone(zone)
    return (local.replace(tzinfo=None) - midnight).total_seconds() / 60


def main():
    for name, lat, lon, zone_name in PLACES:
        zone = zoneinfo.ZoneInfo(zone_name)
        print("place", name, lat, lon, posix_rule(zone_name))
        observer = ephem.Observer()
        observer.lat, observer.lon = str(lat), str(lon)
        observer.pressure = 0
        observer.horizon = "-0:34"
        sun = ephem.Sun()
        day = datetime.date(YEAR, 1, 1)
        while day.year == YEAR:
            midnight = datetime.datetime(day.year, day.month, day.day)
            start = midnight.replace(tzinfo=zone).astimezone(datetime.timezone.utc)
            noon = observer.next_transit(sun, start=ephem.Date(start.replace(tzinfo=None)))
            times = []
            for search in (observer.previous_rising, observer.next_setting):
                try:
                    times.append("%.3f" % local_minutes(search(sun, start=noon), zone, midnight))
                except (ephem.AlwaysUpError, ephem.NeverUpError):
                    times.append("-")
            print(day.isoformat(), *times)
            day += datetime.timedelta(days=1)


main()
