#pragma once
// The event stream's view of the network: one long-lived GET whose body
// arrives piece by piece. The realtime client opens its streams through a
// connector it is given, so that the process keeps one HTTP stack, the
// platform client's, below every request it makes.

#include "transmit_client/transmit_http_client.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

namespace transmit {

class StreamConnection : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

  // Stops the request; nothing is emitted after it.
  virtual void abort() = 0;

 signals:
  // The status line of the reply (after any redirect) and its Content-Type
  // header as sent (empty when there is none), before its body.
  void responseStarted(int statusCode, const QString& contentType);
  // A piece of the body of a 2xx reply.
  void dataReceived(const QByteArray& bytes);
  // The end: `error` is empty when the body ended, else what went wrong.
  void finished(const QString& error);
};

// Starts a GET of `url` with `headers` and no time-out at once.
using StreamConnector = std::function<std::unique_ptr<StreamConnection>(const QUrl& url, const Headers& headers)>;

}  // namespace transmit
