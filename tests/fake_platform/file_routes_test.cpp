// The double's file storage as a real server keeps it: an upload is listed
// afterwards and served at its public address, only to whom it belongs, and
// a store's folder only to the store's people.

#include "quelva/core/http_client.h"
#include "tests/fake_platform/test_http.h"
#include "tests/support/fake_platform_fixture.h"

#include <gtest/gtest.h>

#include <QImage>

namespace {

using fake_platform::Json;

// Sets two users against each other: the sample merchant, and a stranger who owns a different
// store. Files are uploaded, listed and deleted as one or the other, and an empty bearer stands
// for someone not signed in.
class FileRoutesTest : public test_support::FakePlatformTest {
 protected:
  void SetUp() override {
    FakePlatformTest::SetUp();
    // Gives the stranger a store of their own, so that there is a store folder the sample merchant
    // has no right to.
    server().putRecord(fake_platform::FakePlatform::kStores,
                       Json{{"id", "sto_other09"}, {"name", "Autre"}, {"slug", "autre"}, {"userId", "usr_someone"}});
    stranger = "Bearer " + server().issueToken(QStringLiteral("usr_someone")).toUtf8();
  }
  fake_platform_test::HttpResult send(const QByteArray& method, const QString& pathAndQuery,
                                      const QByteArray& bearer, const QByteArray& body = {},
                                      const QByteArray& type = "application/json") {
    const QString path = pathAndQuery.section(u'?', 0, 0);
    auto request = fake_platform_test::httpRequest(method, hostUrl() + path, {}, {{"Authorization", bearer}});
    // The query goes as the client sends it, encoded.
    if (pathAndQuery.contains(u'?')) {
      // Handles a single pair: ?path=uploads/ becomes the key path with the value uploads/. A
      // query with a second pair would not be split at the ampersand.
      request.query = quelva::Json::object();
      const QStringList pair = pathAndQuery.section(u'?', 1).split(u'=');
      request.query.set(pair[0], quelva::Json(pair.value(1)));
    }
    // Without a body no content type is set either, so the default type has no effect on a GET or
    // DELETE.
    if (!body.isEmpty()) request.body = quelva::RawBody{body, type};
    return test_support::runTask(fake_platform_test::resultOf(client, std::move(request)));
  }
  fake_platform_test::HttpResult upload(const QString& folder, const QString& name, const QByteArray& bytes,
                                        const QByteArray& bearer, const QByteArray& partType = "image/png") {
    // Builds the multipart form by hand, with the file part first and the folder part after it.
    // The boundary b0 has to be the one named in the content type below, and the bytes must not
    // contain it as a delimiter line.
    const QByteArray body = "--b0\r\nContent-Disposition: form-data; name=\"file\"; filename=\"" + name.toUtf8() +
                            "\"\r\nContent-Type: " + partType + "\r\n\r\n" + bytes +
                            "\r\n--b0\r\nContent-Disposition: form-data; name=\"folder\"\r\n\r\n" + folder.toUtf8() +
                            "\r\n--b0--\r\n";
    return send("POST", QStringLiteral("/v1/services/files"), bearer, body, "multipart/form-data; boundary=b0");
  }
  // Asks the objects address, which lists files at any depth below the path; the address without
  // /objects lists folders one level down.
  [[nodiscard]] QStringList listed(const QString& query, const QByteArray& bearer) {
    QStringList paths;
    const auto reply = send("GET", QStringLiteral("/v1/services/files/objects") + query, bearer).json();
    for (const auto& object : reply["objects"])
      paths.append(QString::fromStdString(object["path"].get<std::string>()));
    return paths;
  }
  quelva::HttpClient client;
  QByteArray stranger;
};

TEST_F(FileRoutesTest, AnUploadIsListedAndServedToItsOwnerOnly) {
  // The bytes are no real PNG although they are uploaded as one, which shows that the content is
  // stored as it came. The length is given explicitly: one byte for \x89 and 14 for the rest.
  const QByteArray bytes("\x89PNG-not-really", 15);
  const auto stored = upload(QStringLiteral("uploads/deep/er"), QStringLiteral("a.png"), bytes, sampleMerchantBearer());
  ASSERT_EQ(stored.status, 201) << stored.body.toStdString();
  EXPECT_EQ(stored.json()["path"], "uploads/deep/er/a.png");
  EXPECT_TRUE(listed(QStringLiteral("?path=uploads/"), sampleMerchantBearer()).contains("uploads/deep/er/a.png"));
  // For a file in uploads/deep/er/ the folder listing shows just the next level, uploads/deep/.
  const auto folders = send("GET", QStringLiteral("/v1/services/files?path=uploads/"), sampleMerchantBearer()).json();
  EXPECT_EQ(folders["objects"][0]["path"], "uploads/deep/");

  // The public address answers without a sign-in and returns the exact bytes.
  const auto served = send("GET", QStringLiteral("/storage/uploads/deep/er/a.png"), {});
  EXPECT_EQ(served.status, 200);
  EXPECT_EQ(served.body, bytes);

  EXPECT_TRUE(listed(QStringLiteral("?path=uploads/"), stranger).isEmpty());
  // To the stranger the file looks as if it didn't exist, hence 404. Uploading over the same path
  // is refused with 403 instead, and the merchant's own delete below still finds the file.
  EXPECT_EQ(send("DELETE", QStringLiteral("/v1/services/files?path=uploads/deep/er/a.png"), stranger).status, 404);
  EXPECT_EQ(upload(QStringLiteral("uploads/deep/er"), QStringLiteral("a.png"), "x", stranger).status, 403);
  EXPECT_EQ(send("DELETE", QStringLiteral("/v1/services/files?path=uploads/deep/er/a.png"), sampleMerchantBearer()).status, 204);
  // Deleting also takes the file away from its public address.
  EXPECT_EQ(send("GET", QStringLiteral("/storage/uploads/deep/er/a.png"), {}).status, 404);
  EXPECT_EQ(send("GET", QStringLiteral("/v1/services/files/objects"), {}).status, 401);
}

TEST_F(FileRoutesTest, AStoreFolderIsItsPeoplesAndSamplePicturesAreDrawn) {
  // The merchant is signed in but doesn't belong to this store, so the answer is 403 and not 401.
  EXPECT_EQ(upload(QStringLiteral("sto_other09/products"), QStringLiteral("b.png"), "x", sampleMerchantBearer()).status, 403);
  const auto mine = upload(QStringLiteral("sto_atlas01/products"), QStringLiteral("b.bin"), "plain words",
                           sampleMerchantBearer(), "application/octet-stream");
  ASSERT_EQ(mine.status, 201);
  // The stranger's listing leaves the file out, while the merchant's, with the same path, has it.
  EXPECT_FALSE(listed(QStringLiteral("?path=sto_atlas01/"), stranger).contains("sto_atlas01/products/b.bin"));
  EXPECT_TRUE(listed(QStringLiteral("?path=sto_atlas01/"), sampleMerchantBearer()).contains("sto_atlas01/products/b.bin"));
  // A sample picture has no bytes: a drawn one stands in.
  const auto sample = send("GET", QStringLiteral("/storage/sto_atlas01/products/prd_001.webp"), {});
  ASSERT_EQ(sample.status, 200);
  // The drawn picture is a BMP whatever the name ends in: it starts with BM, then has 54 bytes of
  // headers and 96 x 96 pixels of 3 bytes, 27702 bytes in total. A row is 288 bytes, a multiple of
  // 4, so it needs no padding.
  EXPECT_TRUE(sample.body.startsWith("BM"));
  EXPECT_EQ(sample.body.size(), 54 + 96 * 96 * 3);
  // A name that climbs out of its folder is an invalid value, so it gets a 422 even in a folder
  // the merchant may write to.
  EXPECT_EQ(upload(QStringLiteral("uploads"), QStringLiteral("../x.png"), "x", sampleMerchantBearer()).status, 422);
}

TEST_F(FileRoutesTest, AiPicturesAndPlaceholderPhotosAreRealPngs) {
  // The address an AI image action answers with, and the photo service's.
  const auto ai = send("GET", QStringLiteral("/storage/ai/edit_01.png"), {});
  ASSERT_EQ(ai.status, 200);
  // Naming the format makes the decoding fail for anything but a PNG. A failed decode gives a null
  // image, whose size can't match.
  EXPECT_EQ(QImage::fromData(ai.body, "PNG").size(), QSize(256, 256));
  // The segments are the id, the width and the height.
  const auto photo = send("GET", QStringLiteral("/id/42/80/60"), {});
  ASSERT_EQ(photo.status, 200);
  const QImage picture = QImage::fromData(photo.body, "PNG");
  EXPECT_EQ(picture.size(), QSize(80, 60));
  // The same id draws the same picture.
  EXPECT_EQ(send("GET", QStringLiteral("/id/42/80/60"), {}).body, photo.body);
  // An id that is no number, a width of 0 and a width of 5000 are each answered as an unknown
  // address.
  for (const char* wrong : {"/id/x/80/60", "/id/1/0/60", "/id/1/5000/60"})
    EXPECT_EQ(send("GET", QString::fromLatin1(wrong), {}).status, 404) << wrong;

  // The landing-page cards' screenshots: a picture of the asked size for a web
  // address, nothing for anything else.
  const auto screenshot = [&](const QString& url, const QString& width) {
    // Built here because the fixture's send() takes one query pair and this address needs three.
    auto request = fake_platform_test::httpRequest("GET", hostUrl() + QStringLiteral("/v1/screenshot"), {}, {});
    request.query = quelva::Json::object();
    // An empty url is left out altogether, so the last case below tests a missing parameter and
    // not an empty one.
    if (!url.isEmpty()) request.query.set(QStringLiteral("url"), quelva::Json(url));
    request.query.set(QStringLiteral("width"), quelva::Json(width));
    // The height is sent with a decimal part, and the picture must still come out 512 pixels high.
    request.query.set(QStringLiteral("height"), quelva::Json(QStringLiteral("512.0")));
    return test_support::runTask(fake_platform_test::resultOf(client, std::move(request)));
  };
  const auto shot = screenshot(QStringLiteral("https://atlas.ravureda.store/plp/lpg_001?v=2025"), QStringLiteral("1024"));
  ASSERT_EQ(shot.status, 200) << shot.body.toStdString();
  EXPECT_EQ(QImage::fromData(shot.body, "PNG").size(), QSize(1024, 512));
  // One fault in each case: an address that is not a web address, a width of 0, and no address at
  // all.
  for (const auto& [url, width] : {std::pair{QStringLiteral("file:///etc/passwd"), QStringLiteral("10")},
                                   std::pair{QStringLiteral("https://a.store"), QStringLiteral("0")},
                                   std::pair{QString(), QStringLiteral("10")}})
    EXPECT_EQ(screenshot(url, width).status, 400) << url.toStdString();
}

}  // namespace
