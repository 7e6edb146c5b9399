#pragma once
// The connection of a Meta ad account to the store's pixel settings: the
// platform runs the account's consent page in the system browser, keeps the
// grant and the account's pixels under a one-time nonce and sends the
// browser back to the app's scheme with it; the app then fetches them once
// with a plain request (no platform headers, no sign-in token, at most 1 MB).
// The reply is outside input: a reply of another shape fails as a whole,
// never with half a grant. Tokens go to no log line.

#include "quelva/integrations/pixel_integrations.h"
#include "quelva_ravureda/src/core/error_text.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

namespace quelva {
class HttpClient;
}

namespace ravureda {

class WebAuthSession;

// One pixel of the connected ad account.
struct FacebookMarketingPixel {
  QString id;
  std::optional<QString> name;
  std::optional<QString> adAccountName;
  std::optional<QString> pixelAccessToken;
};

// What one connection gave.
struct FacebookMarketingResult {
  std::optional<quelva::FacebookMarketingOAuth> oauth2;  // none: the reply had no grant
  std::optional<QList<FacebookMarketingPixel>> pixels;   // none: the reply had no list
};

struct FacebookMarketingOutcome {
  enum class Kind { connected, failed, cancelled };
  Kind kind = Kind::cancelled;
  FacebookMarketingResult result;  // connected
  // Failed: Facebook's or the platform's own words, shown as they came; else
  // why the connection failed, worded when shown (none: nothing to add).
  std::optional<QString> ownWords;
  std::optional<FailureReason> reason;
};

// A failed outcome's text, in the interface language.
[[nodiscard]] QString facebookOutcomeText(const FacebookMarketingOutcome& outcome);

class FacebookMarketingConnection {
 public:
  // `plain` is a plain client (no base URL, no platform headers); both
  // outlive the connection.
  FacebookMarketingConnection(WebAuthSession& session, quelva::HttpClient& plain, QString apiBaseUrl);

  QCoro::Task<FacebookMarketingOutcome> connect(QString storeId);

  // The consent page's address for `storeId`, the id encoded.
  [[nodiscard]] static QUrl startUrl(const QString& apiBaseUrl, const QString& storeId);
  // The result reply read whole; throws quelva::FormatException when it is
  // not an object or a value has another type.
  [[nodiscard]] static FacebookMarketingResult readResult(const QByteArray& body);

 private:
  WebAuthSession& session_;
  quelva::HttpClient& plain_;
  QString apiBaseUrl_;
};

// The largest result reply that is read.
inline constexpr qint64 kFacebookMarketingReplyLimit = 1024 * 1024;

// The program's connection, set at start-up; null where no browser session
// exists (the connection card then offers no connection).
[[nodiscard]] FacebookMarketingConnection* facebookMarketingConnection();
void setFacebookMarketingConnection(FacebookMarketingConnection* connection);

}  // namespace ravureda
