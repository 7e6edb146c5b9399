#pragma once
#include <QString>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

namespace quelva {

// The session storage the client is given: text values by key. The app's
// implementation keeps them in the platform's credential store, since they
// hold the bearer token.
class QuelvaStorage {
 public:
  virtual ~QuelvaStorage() = default;
  // The stored text, or nothing when the key holds nothing.
  virtual QCoro::Task<std::optional<QString>> get(QString key) = 0;
  virtual QCoro::Task<void> set(QString key, QString value) = 0;
  virtual QCoro::Task<void> remove(QString key) = 0;
};

// Gives the device's push messaging token, when there is one; init hands it
// to the session.
using PushTokenGetter = std::function<QCoro::Task<std::optional<QString>>()>;

// The app's client configuration; the client reads nothing of it.
class QuelvaConfig {
 public:
  virtual ~QuelvaConfig() = default;
};

}  // namespace quelva
