#pragma once
// Pictures named by address (stored files, popup pictures of the remote
// configuration), fetched once per run and kept in memory; their bytes are
// read by the one picture decoder (picture_decoder.h), on a worker of the
// thread pool, never on the window's thread. They come from a content host, so
// they go through a plain client that carries none of the platform's headers
// or credentials.

#include <QCoro/QCoroTask>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QUrl>

#include <functional>

namespace quelva {
class HttpClient;
}

namespace ravureda {

class NetworkImageCache final : public QObject {
  Q_OBJECT

 public:
  // Bigger replies are dropped unread beyond this size.
  static constexpr qint64 kMaxBytes = 20 * 1024 * 1024;

  explicit NetworkImageCache(QObject* parent = nullptr);
  ~NetworkImageCache() override;

  // The process-wide cache.
  [[nodiscard]] static NetworkImageCache& instance();

  // The decoded image, or a null image when the address is not http(s), the
  // host does not answer 200, or the bytes are not a picture that can be
  // read. Failures are not kept, so a later call tries again.
  QCoro::Task<QImage> load(QUrl url);
  // Loads `url` and hands a picture that came to `shown`, unless `receiver`
  // has gone by then; a failure calls nothing.
  void loadFor(QObject* receiver, QUrl url, std::function<void(const QImage&)> shown);
  // Whether a load of `url` has already kept its picture.
  [[nodiscard]] bool holds(const QUrl& url) const { return images_.contains(url); }
  // Whether the last load of `url` received bytes that are not a picture
  // that can be read (rather than no bytes at all).
  [[nodiscard]] bool unreadable(const QUrl& url) const { return unreadable_.contains(url); }
  // The kept picture of `url`; null when none is kept.
  [[nodiscard]] QImage held(const QUrl& url) const { return images_.value(url); }
  // Starts loads of the addresses neither kept nor already being fetched
  // ahead, for a list that shows many pictures: its painting only reads
  // what is kept. Each such load ends with `prefetched`.
  void prefetch(const QList<QUrl>& urls);
  // Whether `url` is being fetched ahead.
  [[nodiscard]] bool prefetching(const QUrl& url) const { return prefetching_.contains(url); }
  // The client the pictures come through.
  [[nodiscard]] quelva::HttpClient& client() const { return *client_; }

 signals:
  // A load started by prefetch ended; `kept` is false when no picture came.
  void prefetched(const QUrl& url, bool kept);

 private:
  quelva::HttpClient* client_;
  QHash<QUrl, QImage> images_;
  QSet<QUrl> prefetching_;
  QSet<QUrl> unreadable_;
};

}  // namespace ravureda
