#pragma once
// The request a later copy sends the running one to bring its window to the front: a connection
// to a local socket named after the folder's key. Plain system sockets, so the program carries no
// network library for one message that has no content.

#include <QObject>
#include <QString>

class QSocketNotifier;

namespace norvane {

class FrontRequests final : public QObject {
  Q_OBJECT

 public:
  // Listens under `name` from here on; without a socket the program runs on, unreachable.
  explicit FrontRequests(const QString& name, QObject* parent = nullptr);
  ~FrontRequests() override;
  FrontRequests(const FrontRequests&) = delete;
  FrontRequests& operator=(const FrontRequests&) = delete;

 signals:
  void requested();

 private:
  void Accept();

  int socket_ = -1;
  QSocketNotifier* notifier_ = nullptr;
};

// Sends the request to the copy listening under `name`; false when none took it.
bool RequestFront(const QString& name);

}  // namespace norvane
