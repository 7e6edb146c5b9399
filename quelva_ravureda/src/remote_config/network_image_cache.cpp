/*
 * Pictures are fetched over http or https and kept by address; every failure comes back as a null
 * image rather than an exception.
 */
#include "quelva_ravureda/src/remote_config/network_image_cache.h"

#include <QCoro/QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>

namespace ravureda {

NetworkImageCache::NetworkImageCache(QObject* parent)
    : QObject(parent), network_(new QNetworkAccessManager(this)) {}

NetworkImageCache::~NetworkImageCache() = default;

NetworkImageCache& NetworkImageCache::instance() {
  // Created on first use and never deleted, so no destructor runs during static teardown, after
  // the application object has gone.
  static auto* cache = new NetworkImageCache;
  return *cache;
}

QCoro::Task<QImage> NetworkImageCache::load(QUrl url) {
  if (const auto it = images_.constFind(url); it != images_.constEnd()) co_return it.value();
  const QString scheme = url.scheme().toLower();
  if (!url.isValid() || (scheme != u"http" && scheme != u"https")) co_return QImage();
  QPointer<NetworkImageCache> self(this);
  QNetworkRequest request(url);
  // Redirects are followed, except from https down to http.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
  // deleteLater: the reply may finish inside one of its own signals.
  std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> reply(network_->get(request),
                                                             [](QNetworkReply* r) { r->deleteLater(); });
  // The abort is queued because abort() emits finished at once, which would otherwise happen
  // inside this progress signal. An aborted reply carries an error, so the caller gets a null
  // image.
  connect(reply.get(), &QNetworkReply::downloadProgress, reply.get(), [raw = reply.get()](qint64 received, qint64) {
    if (received > kMaxBytes) QMetaObject::invokeMethod(raw, &QNetworkReply::abort, Qt::QueuedConnection);
  });
  co_await reply.get();
  if (!self) co_return QImage();
  if (reply->error() != QNetworkReply::NoError ||
      reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200)
    co_return QImage();
  QImage image = QImage::fromData(reply->readAll());
  // Bytes that do not decode are not stored, so a later load asks the network again.
  if (!image.isNull()) images_.insert(url, image);
  co_return image;
}

}  // namespace ravureda
