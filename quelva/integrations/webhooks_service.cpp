#include "quelva/integrations/webhooks_service.h"

#include "quelva/core/format_error.h"
#include "quelva/core/http_client.h"
#include "quelva/core/http_error.h"
#include "quelva/core/quelva.h"
#include "quelva/integrations/webhooks_integration.h"

#include <QtDebug>

#include <exception>

namespace quelva {
namespace {

// The reply's members, each of the type the platform promises; another type
// is a format error that names the member.
WebhookTestResult webhookTestResultFromReply(const Json& reply) {
  if (!reply.isObject()) throw FormatException(QStringLiteral("The webhook test reply is not an object"));
  WebhookTestResult result;
  const auto member = [](const Json& object, const char* key) {
    return object.contains(QString::fromLatin1(key)) ? object.value(QString::fromLatin1(key)) : Json();
  };
  const Json success = member(reply, "success");
  if (!success.isNull() && !success.isBool())
    throw FormatException(QStringLiteral("\"success\" is not a boolean"));
  result.success = success.isBool() && success.toBool();
  const Json message = member(reply, "message");
  if (!message.isNull() && !message.isString())
    throw FormatException(QStringLiteral("\"message\" is not a text"));
  if (message.isString()) result.message = message.toString();
  const Json details = member(reply, "result");
  if (details.isNull()) return result;
  if (!details.isObject()) throw FormatException(QStringLiteral("\"result\" is not an object"));
  const Json status = member(details, "status");
  if (!status.isNull() && !status.isInteger())
    throw FormatException(QStringLiteral("\"result.status\" is not a whole number"));
  if (status.isInteger()) result.statusCode = static_cast<int>(status.toInt());
  const Json time = member(details, "response_time");
  if (!time.isNull() && !time.isNumber())
    throw FormatException(QStringLiteral("\"result.response_time\" is not a number"));
  if (time.isNumber()) result.responseTime = time.isInteger() ? time.toInt() : static_cast<qint64>(time.toDouble());
  return result;
}

WebhookTestResult failedWebhookTest(WebhookTestResult::Failure failure, QString message = {}) {
  WebhookTestResult result;
  result.failure = failure;
  result.message = std::move(message);
  return result;
}

const char* failureName(WebhookTestResult::Failure failure) {
  switch (failure) {
    case WebhookTestResult::Failure::none: return "refused by the platform";
    case WebhookTestResult::Failure::timeout: return "timed out";
    case WebhookTestResult::Failure::connection: return "no connection";
    case WebhookTestResult::Failure::network: return "error status";
    case WebhookTestResult::Failure::other: return "unreadable report";
  }
  return "";
}

}  // namespace

QCoro::Task<WebhookTestResult> WebhooksService::testWebhook(HttpClient& client, QString storeId,
                                                            WebhookConfig webhook,
                                                            std::chrono::milliseconds timeout,
                                                            FailureText failureText) {
  Json events = Json::array();
  for (WebhookEvent event : webhook.events) events.append(Json(enumText(event)));
  Json body = Json::object();
  body.set(QStringLiteral("webhookId"), webhook.id);
  body.set(QStringLiteral("url"), webhook.url);
  body.set(QStringLiteral("secret"), webhook.secret ? Json(*webhook.secret) : Json());
  body.set(QStringLiteral("events"), std::move(events));
  HttpRequest request;
  request.method = "POST";
  request.path = QStringLiteral("/stores/") + pathSegment(storeId) + QStringLiteral("/integrations/webhooks/test");
  request.body = std::move(body);
  request.timeout = timeout;
  WebhookTestResult result;
  try {
    HttpResponse reply = co_await client.send(std::move(request));
    result = webhookTestResultFromReply(reply.data());
  } catch (const HttpError& error) {
    switch (error.kind()) {
      case HttpError::Kind::timeout:
        result = failedWebhookTest(WebhookTestResult::Failure::timeout);
        break;
      case HttpError::Kind::connectionError:
        result = failedWebhookTest(WebhookTestResult::Failure::connection);
        break;
      default: {
        QString text;
        const Json reply = error.body();
        const Json replyMessage = reply.isObject() ? reply.value(QStringLiteral("message")) : Json();
        if (failureText) {
          text = failureText(std::current_exception());
        } else if (replyMessage.isString() && !replyMessage.toString().isEmpty()) {
          text = replyMessage.toString();
        } else if (error.message() && !error.message()->isEmpty()) {
          text = *error.message();
        } else if (error.statusCode() != 0) {
          text = QString::number(error.statusCode());
        }
        result = failedWebhookTest(WebhookTestResult::Failure::network, text);
        break;
      }
    }
  } catch (const FormatException& error) {
    result = failedWebhookTest(WebhookTestResult::Failure::other, error.message());
  } catch (const std::exception& error) {
    result = failedWebhookTest(WebhookTestResult::Failure::other, QString::fromUtf8(error.what()));
  }
  // The outcome only: the request body holds the secret and is never logged.
  if (!result.success)
    qInfo().noquote() << "[WebhooksService] test of" << webhook.id << "failed:" << failureName(result.failure)
                      << result.message;
  co_return result;
}

QCoro::Task<WebhookTestResult> WebhooksService::testWebhook(QString storeId, WebhookConfig webhook,
                                                            FailureText failureText) {
  auto test = testWebhook(qv().client(), std::move(storeId), std::move(webhook), kTestTimeout, std::move(failureText));
  co_return co_await std::move(test);
}

}  // namespace quelva
