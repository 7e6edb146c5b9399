#pragma once
// Watches the platform client's HTTP traffic for the whole run: counts the
// answered requests by the kind of resource their path names and publishes a
// notification for every request that failed. The status strip shows both.

#include "quelva_ravureda/src/core/error_text.h"
#include "quelva/core/date_time.h"

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QPair>
#include <QString>

#include <memory>

namespace quelva {
class HttpClient;
}

namespace ravureda {

enum class SystemNotificationType { error };
enum class OperationType { order, store, product, user, system };

// "error"; the text form is "SystemNotificationType.error".
[[nodiscard]] QString systemNotificationTypeName(SystemNotificationType type);
[[nodiscard]] QString toString(SystemNotificationType type);
// "order", "store", ... (the keys of the counts); "OperationType.order".
[[nodiscard]] QString operationTypeName(OperationType type);
[[nodiscard]] QString toString(OperationType type);

struct SystemNotification {
  SystemNotificationType type = SystemNotificationType::error;
  // Why the request failed: kept as such, worded when shown.
  FailureReason reason;
  quelva::DateTime time;  // local
  // The failure's text in the interface language of the moment.
  [[nodiscard]] QString message() const;
  friend bool operator==(const SystemNotification&, const SystemNotification&) = default;
};

// Request counts by kind name, kinds in the order of their first answered
// request.
class OperationCounts {
 public:
  [[nodiscard]] const QList<QPair<QString, int>>& entries() const { return entries_; }
  [[nodiscard]] bool isEmpty() const { return entries_.isEmpty(); }
  // 0 for a kind not counted yet.
  [[nodiscard]] int value(const QString& kind) const;
  [[nodiscard]] bool contains(const QString& kind) const;
  [[nodiscard]] int total() const;
  void increment(const QString& kind);
  friend bool operator==(const OperationCounts&, const OperationCounts&) = default;

 private:
  QList<QPair<QString, int>> entries_;
};

// The kind of a request by its URL path: the first of "orders", "stores",
// "products", "users" that the path contains (case-sensitive), else system.
[[nodiscard]] OperationType operationTypeFromPath(const QString& path);

class StatusMonitor final : public QObject {
  Q_OBJECT

 public:
  // Appends its interceptor to `client`, after those already there; it stays
  // for as long as the client has it (the monitor removes it when destroyed).
  explicit StatusMonitor(quelva::HttpClient& client, QObject* parent = nullptr);
  ~StatusMonitor() override;

  // The one monitor of the process, on the platform client's HTTP client;
  // the first call creates it. Requests made before are not seen.
  [[nodiscard]] static StatusMonitor& instance();

  // A copy: later requests do not change it.
  [[nodiscard]] OperationCounts operationCounts() const { return counts_; }

 signals:
  // One per failed request, delivered in a later turn of the event loop, in
  // the order the errors came. No replay for late listeners.
  void notifications(const ravureda::SystemNotification& notification);

 private:
  class Interceptor;
  friend class Interceptor;

  quelva::HttpClient& client_;
  std::shared_ptr<Interceptor> interceptor_;
  OperationCounts counts_;
};

}  // namespace ravureda

Q_DECLARE_METATYPE(ravureda::SystemNotification)
