/*
 * Fetches pictures over HTTP, decodes them off the calling thread and keeps the good ones by
 * address. Both loadFor and prefetch run through load, which answers from the kept pictures first
 * and otherwise sends a request, decodes the body and records the outcome. Each wait may outlast
 * the cache or the receiver, so a guarded pointer is tested before either is touched again.
 */
#include "quelva_ravureda/src/core/network_image_cache.h"

#include "quelva/core/http_client.h"
#include "quelva/core/worker_task.h"
#include "quelva_ravureda/src/core/picture_decoder.h"

#include <QCoreApplication>
#include <QPointer>

#include <functional>

namespace ravureda {

NetworkImageCache::NetworkImageCache(QObject* parent) : QObject(parent), client_(new quelva::HttpClient(this)) {}

NetworkImageCache::~NetworkImageCache() = default;

NetworkImageCache& NetworkImageCache::instance() {
  // The application owns the cache, so its connections close with the
  // application and never race the process's own clean-up at exit.
  static QPointer<NetworkImageCache> cache;
  // Null on the first call, and again once the application has destroyed the cache.
  if (!cache) cache = new NetworkImageCache(QCoreApplication::instance());
  return *cache;
}

QCoro::Task<QImage> NetworkImageCache::load(QUrl url) {
  if (const auto it = images_.constFind(url); it != images_.constEnd()) co_return it.value();
  const QString scheme = url.scheme().toLower();
  if (!url.isValid() || (scheme != u"http" && scheme != u"https")) co_return QImage();
  // Cleared before the request, so a load that then fails without a body does not leave the
  // address marked unreadable.
  unreadable_.remove(url);
  QPointer<NetworkImageCache> self(this);
  quelva::HttpRequest request;
  request.path = url.toString(QUrl::FullyEncoded);
  request.maxResponseBytes = kMaxBytes;
  auto fetch = client_->send(std::move(request));
  QByteArray bytes;
  try {
    const quelva::HttpResponse reply = co_await std::move(fetch);
    if (reply.statusCode() != 200) co_return QImage();
    bytes = reply.body();
  } catch (const quelva::HttpError&) {
    co_return QImage();
  }
  if (!self) co_return QImage();
  // Decoded on a worker: a large picture would hold the window for as long.
  const std::function<QImage()> decode = [bytes] { return decodePicture(bytes).image; };
  QImage image = co_await quelva::onWorker(decode);
  if (!self) co_return QImage();
  if (image.isNull()) {
    unreadable_.insert(url);
  } else {
    // An overlapping load of the same address may have marked it during the waits.
    unreadable_.remove(url);
    images_.insert(url, image);
  }
  co_return image;
}

void NetworkImageCache::loadFor(QObject* receiver, QUrl url, std::function<void(const QImage&)> shown) {
  [](NetworkImageCache& cache, QPointer<QObject> context, QUrl address,
     std::function<void(const QImage&)> done) -> QCoro::Task<void> {
    auto loading = cache.load(std::move(address));
    const QImage image = co_await std::move(loading);
    if (!context || image.isNull()) co_return;
    done(image);
  }(*this, QPointer<QObject>(receiver), std::move(url), std::move(shown));
}

void NetworkImageCache::prefetch(const QList<QUrl>& urls) {
  for (const QUrl& url : urls) {
    if (images_.contains(url) || prefetching_.contains(url)) continue;
    // Marked before the load starts, so an address listed twice is fetched ahead once.
    prefetching_.insert(url);
    [](QPointer<NetworkImageCache> cache, QUrl address) -> QCoro::Task<void> {
      auto loading = cache->load(address);
      const QImage image = co_await std::move(loading);
      if (!cache) co_return;
      // Unmarked before the signal, so a slot that asks finds the fetch over and may prefetch the
      // address again.
      cache->prefetching_.remove(address);
      emit cache->prefetched(address, !image.isNull());
    }(QPointer<NetworkImageCache>(this), url);
  }
}

}  // namespace ravureda

#include "moc_network_image_cache.cpp"
