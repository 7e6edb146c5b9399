/*
 * Runs one ad account connection from the browser step to a typed result. connect() opens the
 * address startUrl() makes, waits for the browser to come back, takes the nonce from the callback
 * and trades it for a reply, which readResult() checks and turns into a grant and a pixel list.
 * The checking helpers throw on a wrong shape, and connect() turns such exceptions into an outcome
 * instead of passing them on. facebookOutcomeText() words a failed outcome for display, and a
 * process-wide pointer hands the connection to its users.
 */
#include "quelva_ravureda/src/integrations/facebook_marketing_connection.h"

#include "quelva/core/format_error.h"
#include "quelva/core/http_client.h"
#include "quelva/core/http_error.h"
#include "quelva/core/json.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_integrations.h"
#include "quelva_ravureda/i18n/strings_app_integrations.h"
#include "quelva_ravureda/src/auth/web_auth_session.h"
#include "quelva_ravureda/src/core/error_text.h"

#include <QUrlQuery>
#include <QtDebug>

#include <exception>

namespace ravureda {
namespace {

// Not owned: nothing here deletes it, so whoever sets it must keep the object alive while it can
// still be used.
FacebookMarketingConnection* gFacebookMarketingConnection = nullptr;

const auto& facebookOAuthTexts() {
  return LocaleSettings::instance().currentTranslations().app().integrations().metaPixel().oauth();
}

// Never returns, so callers use it as a guard: past a kind check, the code below may take the
// value as that kind.
[[noreturn]] void facebookReplyRefused(const QString& what) {
  throw quelva::FormatException(QStringLiteral("Facebook marketing result: ") + what);
}

// An optional text member: absent and null give none, another kind fails.
std::optional<QString> facebookOptionalText(const quelva::Json& object, const QString& key) {
  const quelva::Json value = object.value(key);
  if (value.isNull()) return std::nullopt;
  if (!value.isString()) facebookReplyRefused(key + QStringLiteral(" is not a text"));
  return value.toString();
}

// A value shown as text: a text as it is, anything else in its JSON form.
QString facebookShownText(const quelva::Json& value) {
  // The text "denied" is shown as denied, while an object such as {"code":4} is shown as its JSON,
  // so an error member of another kind still has words.
  return value.isString() ? value.toString() : value.dumpString();
}

// A grant must have a token that is not empty; type and lifetime may be missing.
// {"accessToken":"t"} gives the token t, the type bearer and an expiresIn left as the struct
// starts it.
quelva::FacebookMarketingOAuth facebookGrantOf(const quelva::Json& object) {
  if (!object.isObject()) facebookReplyRefused(QStringLiteral("oauth2 is not an object"));
  const quelva::Json token = object.value(QStringLiteral("accessToken"));
  if (!token.isString() || token.toString().isEmpty())
    facebookReplyRefused(QStringLiteral("oauth2.accessToken is not a text"));
  quelva::FacebookMarketingOAuth grant;
  grant.accessToken = token.toString();
  grant.tokenType = facebookOptionalText(object, QStringLiteral("tokenType")).value_or(QStringLiteral("bearer"));
  const quelva::Json expires = object.value(QStringLiteral("expiresIn"));
  if (!expires.isNull()) {
    if (!expires.isNumber()) facebookReplyRefused(QStringLiteral("oauth2.expiresIn is not a number"));
    // A fraction is cut off, not rounded: 3600.9 becomes 3600.
    grant.expiresIn = expires.isInteger() ? expires.toInt() : static_cast<qint64>(expires.toDouble());
  }
  return grant;
}

}  // namespace

FacebookMarketingConnection* facebookMarketingConnection() { return gFacebookMarketingConnection; }
void setFacebookMarketingConnection(FacebookMarketingConnection* connection) {
  gFacebookMarketingConnection = connection;
}

FacebookMarketingConnection::FacebookMarketingConnection(WebAuthSession& session, quelva::HttpClient& plain,
                                                         QString apiBaseUrl)
    : session_(session), plain_(plain), apiBaseUrl_(std::move(apiBaseUrl)) {}

// Trailing slashes go first, so a base ending in "/api//" does not put a double slash before the
// path. The encoding keeps an id inside its own parameter: "a b&c" becomes "a%20b%26c". StrictMode
// leaves a malformed address invalid instead of repairing it.
QUrl FacebookMarketingConnection::startUrl(const QString& apiBaseUrl, const QString& storeId) {
  QString base = apiBaseUrl;
  while (base.endsWith(QLatin1Char('/'))) base.chop(1);
  const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(storeId));
  return QUrl(base + QStringLiteral("/social/facebook/marketing/redirect?storeId=") + encoded +
                  QStringLiteral("&callbackScheme=quelva"),
              QUrl::StrictMode);
}

FacebookMarketingResult FacebookMarketingConnection::readResult(const QByteArray& body) {
  const quelva::Json reply = quelva::Json::parse(body);
  if (!reply.isObject()) facebookReplyRefused(QStringLiteral("the reply is not an object"));
  // The two members are read independently of each other. {"pixels":[]} gives no grant and a list
  // of 0 pixels, which is not the same as no list.
  FacebookMarketingResult result;
  if (!reply.value(QStringLiteral("oauth2")).isNull()) result.oauth2 = facebookGrantOf(reply.value(QStringLiteral("oauth2")));
  const quelva::Json pixels = reply.value(QStringLiteral("pixels"));
  if (!pixels.isNull()) {
    if (!pixels.isArray()) facebookReplyRefused(QStringLiteral("pixels is not a list"));
    QList<FacebookMarketingPixel> read;
    for (qsizetype i = 0; i < pixels.size(); ++i) {
      const quelva::Json item = pixels.at(i);
      if (!item.isObject()) facebookReplyRefused(QStringLiteral("a pixel is not an object"));
      const quelva::Json id = item.value(QStringLiteral("id"));
      if (!id.isString()) facebookReplyRefused(QStringLiteral("a pixel has no id"));
      read.append({id.toString(), facebookOptionalText(item, QStringLiteral("name")),
                   facebookOptionalText(item, QStringLiteral("adAccountName")),
                   facebookOptionalText(item, QStringLiteral("pixelAccessToken"))});
    }
    result.pixels = std::move(read);
  }
  return result;
}

// The id is taken by value because the coroutine outlives the caller's expression. The object
// itself is not kept alive: plain_ and apiBaseUrl_ are read after the browser wait, so it must
// live until the task ends.
QCoro::Task<FacebookMarketingOutcome> FacebookMarketingConnection::connect(QString storeId) {
  FacebookMarketingOutcome outcome;
  std::exception_ptr failure;
  QString logged;
  try {
    auto browser = session_.authenticate(startUrl(apiBaseUrl_, storeId), QStringLiteral("quelva"));
    const QUrl callback = co_await std::move(browser);
    const QUrlQuery query(callback);
    // An error in the callback wins over a nonce, and nothing is fetched then. An empty error
    // counts as none.
    const QString error = query.queryItemValue(QStringLiteral("error"), QUrl::FullyDecoded);
    if (!error.isEmpty()) {
      outcome.kind = FacebookMarketingOutcome::Kind::failed;
      outcome.ownWords = error;
      co_return outcome;
    }
    const QString nonce = query.queryItemValue(QStringLiteral("nonce"), QUrl::FullyDecoded);
    // Without a nonce there is nothing to fetch. Neither ownWords nor reason is set, so
    // facebookOutcomeText() gives its general sentence alone.
    if (nonce.isEmpty()) {
      outcome.kind = FacebookMarketingOutcome::Kind::failed;
      co_return outcome;
    }
    QString base = apiBaseUrl_;
    while (base.endsWith(QLatin1Char('/'))) base.chop(1);
    quelva::HttpRequest request;
    request.path = base + QStringLiteral("/social/facebook/marketing/mobile-result");
    quelva::Json params = quelva::Json::object();
    params.set(QStringLiteral("nonce"), nonce);
    request.query = params;
    request.maxResponseBytes = kFacebookMarketingReplyLimit;
    quelva::HttpResponse response;
    try {
      auto sent = plain_.send(request);
      response = co_await std::move(sent);
    } catch (const quelva::HttpError& refused) {
      // Status 0 goes on to the outer handler as a failure without an HTTP answer. Any other
      // status is made a plain response again, so the one status check below covers both ways of
      // hearing it.
      if (refused.statusCode() == 0) throw;
      response = refused.response().value_or(quelva::HttpResponse());
    }
    // Another status is told with the status itself, to the merchant as to
    // the log.
    if (response.statusCode() != 200) {
      // Set before the throw, because the log line after the outer handlers puts it in front of
      // the exception's own text.
      logged = QStringLiteral("mobile-result HTTP %1").arg(response.statusCode());
      // The status line is the same in every language.
      throw LocalizedFailure([logged](const Translations&) { return logged; });
    }
    // Parsed here for the error member and again by readResult(). The error must be looked at
    // first: {"error":"denied"} has neither oauth2 nor pixels, so readResult() would accept it and
    // the outcome would be connected with nothing in it.
    const quelva::Json reply = quelva::Json::parse(response.body());
    if (!reply.isObject()) facebookReplyRefused(QStringLiteral("the reply is not an object"));
    if (!reply.value(QStringLiteral("error")).isNull()) {
      outcome.kind = FacebookMarketingOutcome::Kind::failed;
      outcome.ownWords = facebookShownText(reply.value(QStringLiteral("error")));
      co_return outcome;
    }
    outcome.result = readResult(response.body());
    // Only whether a token came, never the token.
    qDebug().noquote() << "📘 Facebook Marketing OAuth Success received";
    qDebug().noquote() << "📘 Message keys:" << reply.keys().join(QStringLiteral(", "));
    if (outcome.result.oauth2) qDebug().noquote() << "📘 OAuth2 data received, has accessToken: true";
    if (outcome.result.pixels) {
      qDebug().noquote() << "📘 Fetched" << outcome.result.pixels->size() << "pixels";
      for (const FacebookMarketingPixel& pixel : *outcome.result.pixels)
        qDebug().noquote() << "📘 Pixel:" << pixel.id << "-" << pixel.name.value_or(QString()) << "- hasToken:"
                           << (pixel.pixelAccessToken ? "true" : "false");
    }
    outcome.kind = FacebookMarketingOutcome::Kind::connected;
    co_return outcome;
  } catch (const WebAuthCancelled&) {
    outcome.kind = FacebookMarketingOutcome::Kind::cancelled;
    co_return outcome;
  } catch (...) {
    // Only stored here; the logging and the choice between cancelled and failed follow once the
    // handler is left.
    failure = std::current_exception();
  }
  const QString developerText = errorLogText(failure);
  qWarning().noquote() << "Facebook Marketing OAuth (native)"
                       << (logged.isEmpty() ? developerText : logged + QStringLiteral(": ") + developerText);
  // A cancelled wait or request says nothing; a lost connection is said.
  if (isCancellation(failure) || developerText.contains(QStringLiteral("cancel"), Qt::CaseInsensitive)) {
    // The text is compared without regard to case, so "Operation Canceled" ends here too. No
    // reason is set.
    outcome.kind = FacebookMarketingOutcome::Kind::cancelled;
    co_return outcome;
  }
  outcome.kind = FacebookMarketingOutcome::Kind::failed;
  outcome.reason = failureReason(failure);
  co_return outcome;
}

// The first that exists is used: ownWords alone, else the general sentence, followed by ": " and
// the reason if there is one. The kind is not looked at, so ask for this text only when the
// outcome failed.
QString facebookOutcomeText(const FacebookMarketingOutcome& outcome) {
  if (outcome.ownWords) return *outcome.ownWords;
  const QString failed = facebookOAuthTexts().couldNotConnectFacebook();
  if (!outcome.reason) return failed;
  return failed + QStringLiteral(": ") + failureText(*outcome.reason, LocaleSettings::instance().currentTranslations());
}

}  // namespace ravureda
