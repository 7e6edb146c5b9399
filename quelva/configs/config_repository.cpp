/*
 * Fetches the configuration, keeps it in config_ and answers feature questions from that copy.
 * isFeatureActive never triggers a fetch, so init or fetch must have completed before a feature
 * can be on.
 */
#include "quelva/configs/config_repository.h"

#include "quelva/configs/feature_rules.h"
#include "quelva/core/http_client.h"
#include "quelva/core/http_error.h"
#include "quelva/core/format_error.h"

namespace quelva {

// QCoro's co_return moves from a non-const lvalue, so the kept record is
// handed out as an explicit copy.
QCoro::Task<AppConfig> ConfigRepository::fetch() {
  if (config_) co_return AppConfig(*config_);
  Json body;
  try {
    const HttpResponse reply = co_await client_->get(QStringLiteral("/configs"));
    body = reply.data();
  } catch (const HttpError&) {
    // Tested again because another fetch may have filled config_ while this one was suspended.
    if (config_) co_return AppConfig(*config_);
    throw;
  }
  if (!body.isObject()) throw FormatException(
        QStringLiteral("The remote configuration must be a JSON object, got %1").arg(body.kindName()));
  // Parsed before config_ is assigned, so a record that fails to read is not kept.
  AppConfig config = AppConfig::fromJson(body);
  config_ = config;
  co_return config;
}

QCoro::Task<void> ConfigRepository::init() { co_await fetch(); }

bool ConfigRepository::isFeatureActive(const QString& name) const {
  if (!config_) return false;
  const auto found = config_->features.constFind(name);
  if (found == config_->features.cend() || !found->active) return false;
  return evaluateFeatureRules(found->rules, PlatformRulesContext::current());
}

}  // namespace quelva
