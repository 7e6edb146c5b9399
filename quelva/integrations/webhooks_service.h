#pragma once
// The platform's test delivery of one webhook: the platform calls the
// endpoint and reports how it answered. The call never fails: every failure
// comes back as an unsuccessful result that says what kind of failure it was;
// the screen words it in the merchant's language.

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
  // What failed here, before the platform's report was read.
  enum class Failure {
    none,        // the platform's report was read
    timeout,     // the platform did not answer in time
    connection,  // the platform could not be reached
    network,     // the platform refused the test (an error status); `message` tells why
    other,       // the report could not be read; `message` tells why
  };

  bool success = false;            // the platform reports that the endpoint took the test
  std::optional<int> statusCode;   // what the endpoint answered
  QString message;                 // the platform's message (none when it gave none), or why it failed here
  qint64 responseTime = 0;         // the endpoint's answer time, in milliseconds
  Failure failure = Failure::none;

  friend bool operator==(const WebhookTestResult&, const WebhookTestResult&) = default;
};

class WebhooksService final {
 public:
  // The reader's text of a refused request (the `message` of a `network`
  // failure); without one, the platform's message of the reply, else its
  // status.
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
