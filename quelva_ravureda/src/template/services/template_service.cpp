/*
 * Fetches the template schema and then the default content, one GET after the other, and returns
 * them together. The base address sits in one process-wide value; a service built without its own
 * address copies it at that moment, so a later change reaches only services built afterwards.
 * Whatever is thrown while sending, checking or reading a reply is logged and leaves as one
 * TemplateFetchError with the cause inside.
 */
#include "quelva_ravureda/src/template/services/template_service.h"

#include "quelva/core/format_error.h"
#include "quelva/core/http_client.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_template_editor.h"
#include "quelva_ravureda/src/core/app_log.h"
#include "quelva_ravureda/src/template/models/template_data.h"

namespace ravureda {

namespace {

QUrl& templateServiceAddress() {
  static QUrl address(QStringLiteral("https://templates.quelva.dz"));
  return address;
}

// The path has to begin with a slash. A base path of "/shop/" is cut to "/shop", so adding
// "/api/template/schema" leaves a single slash at the joint.
QString templateServiceAddressOf(const QUrl& base, const QString& path) {
  QString text = base.toString(QUrl::StripTrailingSlash);
  return text + path;
}

// One GET on the service: a JSON object or a throw.
QCoro::Task<quelva::Json> templateServiceGetObject(quelva::HttpClient& client, QString address,
                                                   std::chrono::milliseconds timeout) {
  // The client is held by reference, so the caller keeps it alive until this task ends; the
  // address belongs to the coroutine's own frame.
  quelva::HttpRequest request;
  request.path = std::move(address);
  request.timeout = timeout;
  request.maxResponseBytes = TemplateService::kMaxResponseBytes;
  // The service's documents are templates, read within a template's own limit.
  request.maxResponseNesting = TemplateData::kMaxJsonNesting;
  quelva::HttpResponse response = co_await client.send(std::move(request));
  quelva::Json body = response.takeData();
  if (!body.isObject())
    throw quelva::TypeError(QStringLiteral("%1: expected an object, got %2")
                                .arg(response.url().path(), QString::fromLatin1(body.kindName())));
  co_return body;
}

}  // namespace

TemplateService::TemplateService(QUrl baseUrl, std::chrono::milliseconds timeout)
    : baseUrl_(std::move(baseUrl)), timeout_(timeout) {}

QUrl TemplateService::templateServiceUrl() { return templateServiceAddress(); }

void TemplateService::setTemplateServiceUrl(const QUrl& url) { templateServiceAddress() = url; }

QCoro::Task<TemplateFetchResult> TemplateService::fetchTemplateData() const {
  // Taken before the first wait: the service may be gone after it.
  const QUrl base = baseUrl_;
  const std::chrono::milliseconds timeout = timeout_;
  quelva::HttpClient client;
  std::exception_ptr failure;
  TemplateFetchResult result;
  try {
    quelva::Json schemaReply = co_await templateServiceGetObject(
        client, templateServiceAddressOf(base, QStringLiteral("/api/template/schema")), timeout);
    result.schema = TemplateSchema::fromMap(schemaReply);
    // Moved only after fromMap has read it, since the move gives up the reply's content.
    result.rawSchema = std::move(schemaReply);
    quelva::Json defaults = co_await templateServiceGetObject(
        client, templateServiceAddressOf(base, QStringLiteral("/api/template/defaults")), timeout);
    result.defaults = std::move(defaults);
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    QUELVA_CO_WARNING(lcApp).noquote() << "Template data fetch failed:" << errorLogText(failure);
    // The wording runs when the text is shown, perhaps long after this coroutine is gone, so it
    // captures the exception pointer by value.
    throw TemplateFetchError(
        [failure](const Translations& tables) { return tables.templateEditor().fetchFailed(errorText(failure, tables)); },
        failure);
  }
  co_return result;
}

}  // namespace ravureda
