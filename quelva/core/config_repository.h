#pragma once
#include "quelva/core/http_client.h"
#include "quelva/core/json.h"

#include <optional>

namespace quelva {

// The remote configuration: fetched with GET "/configs" once and kept; later
// readers get the kept value without a request.
class ConfigRepository {
 public:
  explicit ConfigRepository(HttpClient& client) : client_(&client) {}

  // The kept configuration, or the fetched one on the first successful call.
  // A failed fetch throws and keeps nothing, unless another call stored one
  // meanwhile, which is then returned.
  QCoro::Task<Json> fetch();
  // Start-up's fetch; fails as fetch does.
  QCoro::Task<void> init();

  // The kept configuration; nothing before the first successful fetch.
  [[nodiscard]] const std::optional<Json>& config() const noexcept { return config_; }

 private:
  HttpClient* client_;
  std::optional<Json> config_;
};

}  // namespace quelva
