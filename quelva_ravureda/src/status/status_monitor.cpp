#include "quelva_ravureda/src/status/status_monitor.h"

#include "quelva/core/http_client.h"
#include "quelva/core/quelva.h"
#include "quelva_ravureda/src/core/error_text.h"

#include <QMetaObject>
#include <QPointer>

#include <exception>

namespace ravureda {

QString systemNotificationTypeName(SystemNotificationType) { return QStringLiteral("error"); }
QString toString(SystemNotificationType type) {
  return QStringLiteral("SystemNotificationType.") + systemNotificationTypeName(type);
}

QString operationTypeName(OperationType type) {
  switch (type) {
    case OperationType::order: return QStringLiteral("order");
    case OperationType::store: return QStringLiteral("store");
    case OperationType::product: return QStringLiteral("product");
    case OperationType::user: return QStringLiteral("user");
    case OperationType::system: return QStringLiteral("system");
  }
  return QStringLiteral("system");
}
QString toString(OperationType type) { return QStringLiteral("OperationType.") + operationTypeName(type); }

int OperationCounts::value(const QString& kind) const {
  for (const auto& [name, count] : entries_)
    if (name == kind) return count;
  return 0;
}

bool OperationCounts::contains(const QString& kind) const {
  return std::any_of(entries_.begin(), entries_.end(), [&kind](const auto& e) { return e.first == kind; });
}

int OperationCounts::total() const {
  int sum = 0;
  for (const auto& entry : entries_) sum += entry.second;
  return sum;
}

void OperationCounts::increment(const QString& kind) {
  for (auto& entry : entries_) {
    if (entry.first == kind) {
      ++entry.second;
      return;
    }
  }
  entries_.append({kind, 1});
}

OperationType operationTypeFromPath(const QString& path) {
  if (path.contains(QLatin1String("orders"))) return OperationType::order;
  if (path.contains(QLatin1String("stores"))) return OperationType::store;
  if (path.contains(QLatin1String("products"))) return OperationType::product;
  if (path.contains(QLatin1String("users"))) return OperationType::user;
  return OperationType::system;
}

// The merchant's text, in the interface language: the platform's own message
// when it sent one, else the tables' text for the failure.
QString SystemNotification::message() const {
  return failureText(reason, LocaleSettings::instance().currentTranslations());
}

// Only observes; what it is handed goes on unchanged.
class StatusMonitor::Interceptor final : public quelva::HttpInterceptor {
 public:
  explicit Interceptor(StatusMonitor* monitor) : monitor_(monitor) {}

  void onResponse(const quelva::HttpResponse& response) override {
    if (!monitor_) return;
    monitor_->counts_.increment(operationTypeName(operationTypeFromPath(response.url().path())));
  }

  void onError(const quelva::HttpError& error) override {
    if (!monitor_) return;
    // A request this program stopped itself (signing out, leaving a screen,
    // a newer search) did not fail: nothing to report.
    if (error.kind() == quelva::HttpError::Kind::cancel) return;
    const std::exception_ptr failure = std::make_exception_ptr(error);
    const quelva::DateTime time = quelva::DateTime::now();
    // Listeners run later, so that none of them can reach into the request.
    // The failure goes as its reason, worded where it is shown.
    QMetaObject::invokeMethod(
        monitor_.data(), [monitor = monitor_, failure, time] {
          if (!monitor) return;
          emit monitor->notifications(SystemNotification{SystemNotificationType::error, failureReason(failure), time});
        },
        Qt::QueuedConnection);
  }

 private:
  QPointer<StatusMonitor> monitor_;
};

StatusMonitor::StatusMonitor(quelva::HttpClient& client, QObject* parent)
    : QObject(parent), client_(client), interceptor_(std::make_shared<Interceptor>(this)) {
  client_.addInterceptor(interceptor_);
}

StatusMonitor::~StatusMonitor() { client_.removeInterceptor(interceptor_); }

StatusMonitor& StatusMonitor::instance() {
  static auto* monitor = new StatusMonitor(quelva::qv().client());  // lives until the process ends
  return *monitor;
}

}  // namespace ravureda

#include "moc_status_monitor.cpp"
