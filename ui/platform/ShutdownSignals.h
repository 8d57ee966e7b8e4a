#pragma once
// SIGTERM, SIGINT and SIGHUP as a Qt signal on the user-interface thread, through the classic
// self-pipe: the handler only writes a byte to a socket pair, which the event loop reads.

#include <QObject>

class QSocketNotifier;

namespace norvane {

// One at a time: a signal handler reaches nothing but one write end.
class ShutdownSignals final : public QObject {
  Q_OBJECT

 public:
  // The handlers are in place from here on; a signal that comes before Listen waits for it.
  explicit ShutdownSignals(QObject* parent = nullptr);
  // From here on the signals are ignored: the program is ending.
  ~ShutdownSignals() override;
  ShutdownSignals(const ShutdownSignals&) = delete;
  ShutdownSignals& operator=(const ShutdownSignals&) = delete;

  // From the next pass of the event loop on, every signal caught emits received().
  void Listen();

 signals:
  void received();

 private:
  void Drain();

  int readEnd_ = -1;
  QSocketNotifier* notifier_ = nullptr;
};

}  // namespace norvane
