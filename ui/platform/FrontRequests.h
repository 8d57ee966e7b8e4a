#pragma once
// The request a later copy sends the running one to bring its window to the front, on a channel
// named after the folder's key: a local socket on Linux, a named event on Windows. Plain system
// objects, so the program carries no network library for one message that has no content: Qt's
// QLocalServer and QLocalSocket would add 3.6 million instructions to start-up on Linux (loading
// Qt Network), and Qt Network to the static Windows programs.

#include <QObject>
#include <QString>
#include <memory>

namespace norvane {

class FrontRequests final : public QObject {
  Q_OBJECT

 public:
  // Listens under `name` from here on; without a channel the program runs on, unreachable.
  explicit FrontRequests(const QString& name, QObject* parent = nullptr);
  ~FrontRequests() override;
  FrontRequests(const FrontRequests&) = delete;
  FrontRequests& operator=(const FrontRequests&) = delete;

 signals:
  void requested();

 private:
  // The platform's listening end.
  struct Channel;
  std::unique_ptr<Channel> channel_;
};

// Sends the request to the copy listening under `name`; false when none took it.
bool RequestFront(const QString& name);

}  // namespace norvane
