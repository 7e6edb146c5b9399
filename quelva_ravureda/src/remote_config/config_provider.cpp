/*
 * A coroutine started in the widget's constructor fetches the configuration and puts it into the
 * provider, which views below reach by climbing their QObject parents.
 */
#include "quelva_ravureda/src/remote_config/config_provider.h"

#include "quelva/configs/config_repository.h"
#include "quelva_ravureda/src/core/app_log.h"

#include <QDebug>
#include <QPointer>
#include <QVBoxLayout>

namespace ravureda {

void ConfigProvider::setConfig(std::shared_ptr<const quelva::AppConfig> config) {
  if (config == config_) return;
  config_ = std::move(config);
  // The member is replaced first, so a directly connected slot already reads the new configuration
  // from config().
  emit configChanged();
}

ConfigProvider* ConfigProvider::of(const QObject* view) {
  for (const QObject* o = view; o; o = o->parent()) {
    if (auto* widget = qobject_cast<const ConfigProviderWidget*>(o))
      return &const_cast<ConfigProviderWidget*>(widget)->provider();
  }
  return nullptr;
}

ConfigProviderWidget::ConfigProviderWidget(quelva::ConfigRepository& repository, QWidget* child, QWidget* parent)
    : QWidget(parent), repository_(repository), provider_(this) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  if (child) setChild(child);
  loadConfig();
}

void ConfigProviderWidget::setChild(QWidget* child) {
  // takeAt gives up the layout item but not its widget, so each is disposed of separately;
  // deleteLater lets an old child finish any handler it is still running.
  while (QLayoutItem* item = layout()->takeAt(0)) {
    if (item->widget()) item->widget()->deleteLater();
    delete item;
  }
  layout()->addWidget(child);
}

QCoro::Task<void> ConfigProviderWidget::loadConfig() {
  QPointer<ConfigProviderWidget> self(this);
  QUELVA_CO_DEBUG(lcApp).noquote() << "ConfigProvider: Starting to load config...";
  try {
    auto config = std::make_shared<const quelva::AppConfig>(co_await repository_.fetch());
    // The written form masks the payment credentials.
    QUELVA_CO_DEBUG(lcApp).noquote() << "ConfigProvider: Config loaded successfully:" << config->toJson().dumpString();
    // The widget may be destroyed while the fetch is suspended, and provider_ is its member, so
    // nothing of it may be touched before this check.
    if (!self) co_return;
    provider_.setConfig(std::move(config));
    QUELVA_CO_DEBUG(lcApp).noquote() << "ConfigProvider: State updated with config";
  } catch (const std::exception& error) {
    // An exception ends the load here, and the provider keeps what it held.
    QUELVA_CO_DEBUG(lcApp).noquote() << "ConfigProvider: Error loading config:" << error.what();
  }
}

}  // namespace ravureda

#include "moc_config_provider.cpp"
