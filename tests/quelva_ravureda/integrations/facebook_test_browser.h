#pragma once
// The system browser of the ad account tests: it follows the double's
// consent page to the call-back address and hands that to the program, as
// the desktop does through the app's scheme; told so, it keeps the page
// open so that a test hands in a call-back of its own, with the state the
// program sent.

#include "quelva/core/http_client.h"
#include "quelva/core/http_error.h"
#include "quelva_ravureda/services/app_links_service.h"
#include "quelva_ravureda/src/auth/web_auth_session.h"
#include "quelva_ravureda/src/integrations/facebook_marketing_connection.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QUrl>
#include <QUrlQuery>

#include <memory>
#include <optional>

namespace ravureda::integrations_testing {

class FacebookTestBrowser {
 public:
  explicit FacebookTestBrowser(const QString& apiBaseUrl)
      : session(links, [this](const QUrl& url) { return open(url); }),
        connection(session, plain, apiBaseUrl) {}

  // Off: the page stays open; answer() hands in a call-back.
  bool follows = true;
  QList<QUrl> opened;

  // A call-back with `query` and the state of the last page opened.
  void answer(const QString& query) {
    QUrl callback(QStringLiteral("quelva://oauth-callback?") + query);
    QUrlQuery items(callback);
    items.addQueryItem(QStringLiteral("state"), QUrlQuery(opened.last()).queryItemValue(QStringLiteral("state")));
    callback.setQuery(items);
    links.deliver(callback);
  }

  AppLinksService links;
  quelva::HttpClient plain;
  BrowserWebAuthSession session;
  FacebookMarketingConnection connection;

 private:
  bool open(const QUrl& url) {
    opened.append(url);
    if (!follows) return true;
    [](FacebookTestBrowser* browser, QUrl url) -> QCoro::Task<void> {
      quelva::HttpRequest request;
      request.path = url.toString();
      request.followRedirects = false;
      std::optional<QUrl> location;
      try {
        co_await browser->plain.send(request);
      } catch (const quelva::HttpError& redirect) {
        if (redirect.response()) location = QUrl(QString::fromUtf8(redirect.response()->header("Location")));
      }
      if (location) browser->links.deliver(*location);
    }(this, url);
    return true;
  }
};

}  // namespace ravureda::integrations_testing
