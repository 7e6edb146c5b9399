#pragma once
// The client of the template service: the host apart from the platform that
// serves the storefront template's schema and its default content. It speaks
// through a plain HTTP client, so none of the platform's headers or its
// sign-in token ever reach that host.

#include "quelva/core/json.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/template/models/template_schema.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QUrl>

#include <chrono>
#include <exception>

namespace ravureda {

struct TemplateFetchResult {
  TemplateSchema schema;
  quelva::Json defaults;   // a template document, unread
  quelva::Json rawSchema;  // the schema reply as it came: it holds keys the records do not read
};

// "Failed to fetch template data: " and the cause's own text, worded when
// shown; the cause stays reachable for the log.
class TemplateFetchError : public LocalizedFailure {
 public:
  TemplateFetchError(FailureWording wording, std::exception_ptr cause)
      : LocalizedFailure(std::move(wording)), cause_(std::move(cause)) {}
  [[nodiscard]] std::exception_ptr cause() const noexcept { return cause_; }

 private:
  std::exception_ptr cause_;
};

class TemplateService {
 public:
  // Per request, counted from the last bytes exchanged: the service either
  // answers within it or the fetch fails.
  static constexpr std::chrono::seconds kTimeout{10};
  // A schema is a few hundred kilobytes; a reply past this is abandoned unread.
  static constexpr qint64 kMaxResponseBytes = 8 * 1024 * 1024;

  explicit TemplateService(QUrl baseUrl = templateServiceUrl(), std::chrono::milliseconds timeout = kTimeout);

  // GET "/api/template/schema", then, once it has been read, GET
  // "/api/template/defaults". Any failure throws TemplateFetchError; nothing
  // is retried. The service object may go while the fetch runs.
  [[nodiscard]] QCoro::Task<TemplateFetchResult> fetchTemplateData() const;

  // The deployment's template service host (scheme and host).
  [[nodiscard]] static QUrl templateServiceUrl();
  static void setTemplateServiceUrl(const QUrl& url);

 private:
  QUrl baseUrl_;
  std::chrono::milliseconds timeout_;
};

}  // namespace ravureda
