#pragma once
// The platform's test delivery of one webhook: the platform calls the
// endpoint and reports how it answered. The call never fails: every failure
// comes back as an unsuccessful result whose message says what went wrong.

#include <QCoro/QCoroTask>
#include <QString>

#include <chrono>
#include <exception>
#include <functional>
#include <optional>

namespace quelva {

class HttpClient;
struct WebhookConfig;

struct WebhookTestResult {
  bool success = false;            // the platform reports that the endpoint took the test
  std::optional<int> statusCode;   // what the endpoint answered
  QString message;                 // the platform's message, or what failed here
  qint64 responseTime = 0;         // the endpoint's answer time, in milliseconds

  friend bool operator==(const WebhookTestResult&, const WebhookTestResult&) = default;
};

class WebhooksService final {
 public:
  // The reader's text of a failed request, put after "Network error: ";
  // without one, the platform's message of the reply, else its status.
  // Never the request's address or the error's class.
  using FailureText = std::function<QString(std::exception_ptr failure)>;

  // The client sets no time-out of its own: a test that the platform does
  // not answer within this time counts as timed out.
  static constexpr std::chrono::milliseconds kTestTimeout{30000};

  // POST "/stores/{storeId}/integrations/webhooks/test" with "webhookId",
  // "url", "secret" (null when none) and "events", in that order. The secret
  // goes into that body only: nothing of it is logged.
  static QCoro::Task<WebhookTestResult> testWebhook(HttpClient& client, QString storeId, WebhookConfig webhook,
                                                    std::chrono::milliseconds timeout = kTestTimeout,
                                                    FailureText failureText = {});
  // The same through the platform client.
  static QCoro::Task<WebhookTestResult> testWebhook(QString storeId, WebhookConfig webhook,
                                                    FailureText failureText = {});
};

}  // namespace quelva
