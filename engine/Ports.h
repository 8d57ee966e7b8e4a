#pragma once
// The engine's only contact with the world. The window implements these on Qt; tests and the
// simulation implement them as fakes driven by a clock moved by hand.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "DateTime.h"

namespace norvane {

class Clock {
 public:
  virtual ~Clock() = default;
  // Local date and time, with milliseconds.
  virtual DateTimeValue Now() const = 0;
  // Time that only moves forward, also while the wall clock is set or changes its zone offset:
  // for seeding, and what the platform's timers count.
  virtual std::chrono::milliseconds Counter() const = 0;
  // The real time until the local wall clock shows `moment`, negative when it already has:
  // across a daylight-saving change this differs from the plain difference of the two values.
  virtual std::chrono::milliseconds MillisecondsUntil(DateTimeValue moment) const;
  // How far the local wall clock runs ahead of UTC when it shows `moment`: none for a clock that
  // knows no zone.
  virtual std::chrono::seconds UtcOffsetAt(DateTimeValue moment) const;
  // The IANA name of the wall clock's zone, "Europe/Berlin": empty where it is not known.
  virtual std::string ZoneName() const;
};

class Random {
 public:
  virtual ~Random() = default;
  virtual void Seed(std::uint64_t seed) = 0;
  // A uniformly drawn whole number in [0, n); 0 for n <= 0.
  virtual std::int64_t RandomBelow(std::int64_t n) = 0;
};

// A periodic timer of the event loop, disabled and at 1000 ms until told otherwise. The interval
// rules live here so that every platform keeps them alike: a different interval restarts the
// count from zero, the same interval keeps the running count's phase, and enabling an enabled
// timer changes nothing. An interval of 0 ticks on the next turn of the event loop.
class Timer {
 public:
  using TickHandler = std::function<void()>;

  virtual ~Timer() = default;

  void SetInterval(std::chrono::milliseconds interval);
  std::chrono::milliseconds Interval() const { return interval_; }
  void SetEnabled(bool enabled);
  bool Enabled() const { return enabled_; }
  void SetTickHandler(TickHandler handler) { handler_ = std::move(handler); }

 protected:
  // Count from zero now and tick every `interval` until Stop.
  virtual void Start(std::chrono::milliseconds interval) = 0;
  virtual void Stop() = 0;
  // The platform calls this at each tick.
  void Tick() const;

 private:
  std::chrono::milliseconds interval_{1000};
  bool enabled_ = false;
  TickHandler handler_;
};

class FileOpener {
 public:
  virtual ~FileOpener() = default;
  // Hands the file to the system to be opened with its default action and does not wait for it.
  // Returns the reason when it is known that the file could not be started or opened.
  virtual std::optional<std::string> Open(const std::string& path) = 0;
  // Whether the file is there, as Open would look for it.
  virtual bool Exists(const std::string& path) const = 0;
};

enum class ScheduledFile { Start, Finish };

struct ScheduleSettings;

// The window, as the engine sees it: where the start-up shows the settings it read, and the cycle
// what comes next and how long until then, that the log could not be saved after an event, that
// a file Run scheduled is not there, and that an event's file could not be opened.
class ScheduleView {
 public:
  virtual ~ScheduleView() = default;
  // Each setting in its control. Showing is no edit of the user's: it changes no setting.
  virtual void ShowSettings(const ScheduleSettings& settings) = 0;
  virtual void ShowNextAction(const std::string& text) = 0;
  virtual void ShowCountdown(const std::string& text) = 0;
  // The reason the last save after an event failed, or nothing once a save has worked again.
  virtual void ShowLogSaveFailure(const std::optional<std::string>& failure) = 0;
  // Why the file would open nothing, or nothing when it is there.
  virtual void ShowScheduledFileMissing(ScheduledFile file,
                                        const std::optional<std::string>& reason) = 0;
  // An event's file could not be opened, for the reason given: said once for the event.
  virtual void ShowOpenFailure(const std::string& path, const std::string& reason) = 0;
};

}  // namespace norvane
