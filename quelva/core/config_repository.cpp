/*
 * Fetches the remote configuration and keeps the first JSON object received, which later calls
 * return without a request.
 */
#include "quelva/core/config_repository.h"

#include "quelva/core/format_error.h"

namespace quelva {

QCoro::Task<Json> ConfigRepository::fetch() {
  if (config_) co_return *config_;
  try {
    const HttpResponse reply = co_await client_->get(QStringLiteral("/configs"));
    const Json& data = reply.data();
    if (!data.isObject())
      throw FormatException(QStringLiteral("The remote configuration must be a JSON object, got %1").arg(data.kindName()));
    // Tested again after the await: another call may have stored its reply while this one was
    // suspended.
    if (!config_) config_ = data;
  } catch (...) {
    if (!config_) throw;
  }
  co_return *config_;
}

QCoro::Task<void> ConfigRepository::init() { co_await fetch(); }

}  // namespace quelva
