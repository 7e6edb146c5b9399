#pragma once
#include "quelva/configs/app_config.h"

#include <QCoro/QCoroTask>

#include <optional>

namespace quelva {

class HttpClient;

// The remote configuration: fetched with GET "/configs" once and kept for the
// rest of the run; later readers get the kept record without a request.
class ConfigRepository {
 public:
  explicit ConfigRepository(HttpClient& client) : client_(&client) {}

  // The kept configuration, or the fetched one on the first successful call.
  // A failed fetch throws and keeps nothing, unless a fetch running at the
  // same time stored one meanwhile, which is then returned.
  QCoro::Task<AppConfig> fetch();
  // Start-up's fetch; fails as fetch does.
  QCoro::Task<void> init();

  // The kept configuration; nothing before the first successful fetch.
  [[nodiscard]] const std::optional<AppConfig>& config() const noexcept { return config_; }

  // Whether the named feature is on for this program: listed, active, and
  // its platform rule true for "macos" (a blank rule is true). False before
  // the configuration is kept. Sends nothing, never throws.
  [[nodiscard]] bool isFeatureActive(const QString& name) const;

 private:
  HttpClient* client_;
  std::optional<AppConfig> config_;
};

}  // namespace quelva
