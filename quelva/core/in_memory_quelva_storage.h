#pragma once
#include "quelva/core/quelva_storage.h"

#include <QHash>

namespace quelva {

// A session storage that lives as long as the object: for tests, and for a
// machine whose credential store does not answer.
class InMemoryQuelvaStorage final : public QuelvaStorage {
 public:
  QCoro::Task<std::optional<QString>> get(QString key) override {
    const auto it = values_.constFind(key);
    co_return it == values_.constEnd() ? std::nullopt : std::optional<QString>(*it);
  }
  QCoro::Task<void> set(QString key, QString value) override {
    values_.insert(key, value);
    co_return;
  }
  QCoro::Task<void> remove(QString key) override {
    values_.remove(key);
    co_return;
  }
  [[nodiscard]] const QHash<QString, QString>& values() const noexcept { return values_; }

 private:
  QHash<QString, QString> values_;
};

}  // namespace quelva
