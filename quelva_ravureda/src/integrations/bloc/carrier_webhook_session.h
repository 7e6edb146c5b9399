#pragma once
// The webhook of a carrier connected through the platform: the address the
// platform gives the carrier for its status updates, and the request that
// has the platform register it with the carrier. One session per dialog.

#include "quelva/core/json.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

#include <exception>
#include <optional>

namespace ravureda {

class CarrierWebhookSession final : public QObject {
  Q_OBJECT

 public:
  enum class Phase { loading, shown, failed };

  // The end of one registration: the reply's body, or the failure.
  struct SetUp {
    quelva::Json reply;
    std::exception_ptr failure;
  };

  CarrierWebhookSession(QString storeId, QString service, QObject* parent = nullptr);
  ~CarrierWebhookSession() override;

  [[nodiscard]] Phase phase() const { return phase_; }
  // Empty when the platform has none (an empty reply included).
  [[nodiscard]] const QString& address() const { return address_; }
  [[nodiscard]] std::exception_ptr failure() const { return failure_; }
  [[nodiscard]] bool settingUp() const { return settingUp_; }

  // Asks the platform for the address; changed() once it is known or failed.
  void load();
  // One registration at a time: while one runs a second ends at once with
  // no value, so the carrier is never asked twice for the same address.
  QCoro::Task<std::optional<SetUp>> setUp();

 signals:
  void changed();

 private:
  static QCoro::Task<void> fetch(QPointer<CarrierWebhookSession> self, QString path);

  QString storeId_;
  QString service_;
  Phase phase_ = Phase::loading;
  QString address_;
  std::exception_ptr failure_;
  bool settingUp_ = false;
};

}  // namespace ravureda
