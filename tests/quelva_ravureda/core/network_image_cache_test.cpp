/*
 * Loads pictures through NetworkImageCache and checks both the returned image and what reached the
 * server. One test needs no server, because its URL is not HTTP; the other serves a PNG from a
 * fake platform and counts the requests recorded there, which tells a kept image from a fresh
 * fetch.
 */
#include "quelva_ravureda/src/core/network_image_cache.h"

#include "tests/support/async_helpers.h"
#include "tests/support/fake_platform_fixture.h"
#include "tests/support/png_bytes.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace ravureda {
namespace {

using test_support::runTask;

TEST(NetworkImageCacheAddress, OtherThanHttpGivesANullImage) {
  NetworkImageCache cache;
  EXPECT_TRUE(runTask(cache.load(QUrl(QStringLiteral("file:///usr/share/pixmaps/debian-logo.png")))).isNull());
}

class NetworkImageCacheTest : public test_support::FakePlatformTest {};

TEST_F(NetworkImageCacheTest, FetchesOnceWithoutPlatformHeadersAndRetriesFailures) {
  server().addRoute("GET", QStringLiteral("/media/popup.png"),
                    [](const fake_platform::Request&) {
                      fake_platform::Reply reply;
                      reply.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("image/png")));
                      reply.body = test_support::pngBytes(Qt::red);
                      return reply;
                    },
                    fake_platform::Access::Public);
  NetworkImageCache cache;
  const QUrl url(hostUrl() + QStringLiteral("/media/popup.png"));
  const QImage image = runTask(cache.load(url));
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::red));
  // This second load must be answered without a new request, which the count below proves.
  EXPECT_FALSE(runTask(cache.load(url)).isNull());
  const auto fetches = server().requests("GET", QStringLiteral("/media/popup.png"));
  // A wrong count ends the test here, since fetches[0] is read next.
  ASSERT_EQ(fetches.size(), 1);
  EXPECT_FALSE(fetches[0].hasHeader("Authorization"));
  EXPECT_FALSE(fetches[0].hasHeader("X-Requested-With"));

  // No route is added for this path, so both loads fail; two recorded requests show that a failure
  // is not remembered.
  const QUrl missing(hostUrl() + QStringLiteral("/media/none.png"));
  EXPECT_TRUE(runTask(cache.load(missing)).isNull());
  EXPECT_TRUE(runTask(cache.load(missing)).isNull());
  EXPECT_EQ(server().requests("GET", QStringLiteral("/media/none.png")).size(), 2);
}

}  // namespace
}  // namespace ravureda
