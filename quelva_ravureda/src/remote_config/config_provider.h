#pragma once
// The remote configuration for every view. ConfigProviderWidget sits near the
// top of the view tree, asks the platform client's configuration repository
// for the configuration once, and hands it to its ConfigProvider; views below
// reach it with ConfigProvider::of and follow configChanged.

#include "quelva/configs/app_config.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QWidget>

#include <memory>

namespace quelva {
class ConfigRepository;
}

namespace ravureda {

class ConfigProvider final : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

  // Null until the configuration has been loaded.
  [[nodiscard]] const std::shared_ptr<const quelva::AppConfig>& config() const { return config_; }
  // Emits configChanged when `config` is another object than the one held:
  // views compare by identity, not by value.
  void setConfig(std::shared_ptr<const quelva::AppConfig> config);

  // The provider of the nearest ConfigProviderWidget at or above `view`, or
  // null when there is none.
  [[nodiscard]] static ConfigProvider* of(const QObject* view);

 signals:
  void configChanged();

 private:
  std::shared_ptr<const quelva::AppConfig> config_;
};

class ConfigProviderWidget final : public QWidget {
  Q_OBJECT

 public:
  // Starts loading at once (nobody waits for it); `repository` outlives the
  // widget. A failed load leaves the configuration null until a later fetch
  // hands one to the provider.
  explicit ConfigProviderWidget(quelva::ConfigRepository& repository, QWidget* child = nullptr,
                                QWidget* parent = nullptr);

  // Replaces the child shown (the old one is deleted).
  void setChild(QWidget* child);
  [[nodiscard]] ConfigProvider& provider() { return provider_; }

 private:
  QCoro::Task<void> loadConfig();

  quelva::ConfigRepository& repository_;
  ConfigProvider provider_;
};

}  // namespace ravureda
