#pragma once
// A web authentication session: opens a provider's page in the system
// browser and completes with the call-back address that comes back through
// the app's own URL scheme (registered for the desktop through the
// program's .desktop file, and handed to the running program over the local
// socket of the app links). A call-back is taken only while a session that
// this program started waits, and only with the state value it sent; a
// cancel ends the wait with WebAuthCancelled.

#include <QCoro/QCoroTask>
#include <QObject>
#include <QUrl>

#include <exception>
#include <functional>
#include <optional>

namespace ravureda {

class AppLinksService;

class WebAuthCancelled : public std::exception {
 public:
  [[nodiscard]] const char* what() const noexcept override { return "The sign-in was cancelled"; }
};

class WebAuthSession {
 public:
  virtual ~WebAuthSession() = default;
  // The call-back address; throws WebAuthCancelled when cancelled.
  virtual QCoro::Task<QUrl> authenticate(QUrl url, QString callbackScheme) = 0;
};

// The host part of our call-back addresses; not a location of the app.
inline constexpr auto kWebAuthCallbackHost = "oauth-callback";

class BrowserWebAuthSession final : public QObject, public WebAuthSession {
  Q_OBJECT

 public:
  // `openUrl` opens an address in the system browser; false when it cannot.
  BrowserWebAuthSession(AppLinksService& links, std::function<bool(const QUrl&)> openUrl, QObject* parent = nullptr);

  // One at a time: a new one cancels the one waiting.
  QCoro::Task<QUrl> authenticate(QUrl url, QString callbackScheme) override;
  void cancel();
  [[nodiscard]] bool isWaiting() const { return waiting_.has_value(); }

 signals:
  void finished();

 private:
  void take(const QUrl& link);

  std::function<bool(const QUrl&)> openUrl_;
  struct Waiting {
    QString scheme;
    QString state;
  };
  std::optional<Waiting> waiting_;
  std::optional<QUrl> result_;
};

}  // namespace ravureda
