/*
 * Runs one browser sign-in at a time. `authenticate` adds a random state value to the provider's
 * address, opens the page and suspends; a matching link from the app links service reaches `take`,
 * which stores it in `result_` and emits `finished` to wake the waiter. `cancel` emits the same
 * signal with `result_` empty, which the waiter turns into WebAuthCancelled.
 */
#include "quelva_ravureda/src/auth/web_auth_session.h"

#include "quelva_ravureda/services/app_links_service.h"

#include <QCoro/QCoroSignal>
#include <QPointer>
#include <QRandomGenerator>
#include <QUrlQuery>

#include <stdexcept>

namespace ravureda {

namespace {

// 24 random bytes encode to exactly 32 characters, from an alphabet that needs no escaping in a
// query.
QString newState() {
  QByteArray bytes(24, Qt::Uninitialized);
  QRandomGenerator::system()->generate(bytes.begin(), bytes.end());
  return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

}  // namespace

BrowserWebAuthSession::BrowserWebAuthSession(AppLinksService& links, std::function<bool(const QUrl&)> openUrl,
                                             QObject* parent)
    : QObject(parent), openUrl_(std::move(openUrl)) {
  connect(&links, &AppLinksService::linkReceived, this, &BrowserWebAuthSession::take);
}

void BrowserWebAuthSession::take(const QUrl& link) {
  // Only a call-back we wait for, carrying the state we sent: anything else
  // could be a forged link handed to the program.
  if (!waiting_ || link.scheme() != waiting_->scheme || link.host() != QLatin1String(kWebAuthCallbackHost)) return;
  if (QUrlQuery(link).queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded) != waiting_->state) return;
  // Ended before the signal, so the same link arriving twice is taken once.
  waiting_.reset();
  result_ = link;
  emit finished();
}

void BrowserWebAuthSession::cancel() {
  if (!waiting_) return;
  waiting_.reset();
  result_.reset();
  emit finished();
}

QCoro::Task<QUrl> BrowserWebAuthSession::authenticate(QUrl url, QString callbackScheme) {
  cancel();
  QPointer<BrowserWebAuthSession> self(this);
  const QString state = newState();
  QUrlQuery query(url);
  query.addQueryItem(QStringLiteral("state"), state);
  url.setQuery(query);
  // QUrl lowercases the scheme of a parsed link, so `callbackScheme` must be lower case to match
  // in `take`.
  waiting_ = Waiting{callbackScheme, state};
  result_.reset();
  if (!openUrl_ || !openUrl_(url)) {
    waiting_.reset();
    throw std::runtime_error("The browser could not be opened");
  }
  co_await qCoro(this, &BrowserWebAuthSession::finished);
  // The session may be destroyed during the wait, so `self` is tested before any member is read.
  if (!self || !result_) throw WebAuthCancelled();
  const QUrl callback = *result_;
  result_.reset();
  co_return callback;
}

}  // namespace ravureda

#include "moc_web_auth_session.cpp"
