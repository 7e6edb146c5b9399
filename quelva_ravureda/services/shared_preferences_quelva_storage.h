#pragma once
#include "quelva/core/in_memory_quelva_storage.h"
#include "quelva/core/quelva_storage.h"

#include <QString>

namespace quelva_ravureda {

// The session storage of the app: the system's credential store (Secret
// Service on the desktop). The entries hold the bearer token, so where no
// credential store answers the session is kept for this process only rather
// than in a plain file; that is said once in the developer log.
class SharedPreferencesQuelvaStorage final : public quelva::QuelvaStorage {
 public:
  explicit SharedPreferencesQuelvaStorage(QString service = QStringLiteral("quelva-ravureda"));

  QCoro::Task<std::optional<QString>> get(QString key) override;
  QCoro::Task<void> set(QString key, QString value) override;
  QCoro::Task<void> remove(QString key) override;

  // True once the credential store failed to answer and the process-only
  // copy took over.
  [[nodiscard]] bool isProcessOnly() const noexcept { return processOnly_; }

 private:
  void fallBack(const QString& reason);

  QString service_;
  bool processOnly_ = false;
  quelva::InMemoryQuelvaStorage fallback_;
};

}  // namespace quelva_ravureda
