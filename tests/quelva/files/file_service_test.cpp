/*
 * Runs FileService over a real HttpClient against the fake platform server and checks both the
 * decoded result and the request that reached the server. The fixture starts the server, then
 * builds the client with a merchant bearer header, then the service on top of that client. Tests
 * finish a coroutine with runTask and then read the last logged request for a method and path, so
 * that request has to be inspected before the next call to the same route takes its place.
 * Failures are checked by kind: refused before sending, answered with an error status, or answered
 * with a body of the wrong shape.
 */
#include "quelva/core/format_error.h"
#include "quelva/core/http_client.h"
#include "quelva/core/http_error.h"
#include "quelva/files/file_service.h"

#include "tests/support/async_helpers.h"
#include "tests/support/fake_platform_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace quelva;
using test_support::runTask;

class FileServiceTest : public test_support::FakePlatformTest {
 protected:
  void SetUp() override {
    // The base fixture goes first because the client below needs the server's address.
    FakePlatformTest::SetUp();
    http_ = std::make_unique<HttpClient>(QUrl(apiBaseUrl()));
    http_->setHeader("Authorization", sampleMerchantBearer());
    files_ = std::make_unique<FileService>(*http_);
  }
  // Gives the query exactly as it was sent, still percent-encoded, so comparisons also pin the
  // encoding and the order of the parameters. The log entry is dereferenced directly, so a GET to
  // the path must have been made before.
  [[nodiscard]] QByteArray lastQuery(const char* path) { return server().lastRequest("GET", path)->rawQuery; }

  // Declared before files_ so that it is destroyed after it: the service is built on a reference
  // to this client.
  std::unique_ptr<HttpClient> http_;
  std::unique_ptr<FileService> files_;
};

TEST_F(FileServiceTest, ListsFoldersPageByPage) {
  const FileListResponse root = runTask(files_->list(QStringLiteral("sto_atlas01")));
  // The folder was given without a trailing slash and the service added one: "sto_atlas01" becomes
  // "sto_atlas01/", then "sto_atlas01%2F". The page size is 50 when the caller gives none.
  EXPECT_EQ(lastQuery("/v1/services/files"), QByteArray("path=sto_atlas01%2F&limit=50"));
  ASSERT_EQ(root.objects.size(), 2);
  EXPECT_EQ(root.objects[0].fileType(), FileType::directory);
  EXPECT_EQ(root.objects[0].niceName(), QStringLiteral("products"));
  EXPECT_TRUE(root.objects[1].isImage());

  // A path taken from a listing can be passed straight back in; the query still ends in exactly
  // one encoded slash.
  const FileListResponse products = runTask(files_->list(root.objects[0].path));
  EXPECT_EQ(lastQuery("/v1/services/files"), QByteArray("path=sto_atlas01%2Fproducts%2F&limit=50"));
  EXPECT_GT(products.objects.size(), 0);
  EXPECT_FALSE(products.paginationToken.has_value());

  (void)runTask(files_->list(std::nullopt, QStringLiteral("50")));
  // Without a folder the path parameter is left out, not sent empty, and the token stands before
  // the limit.
  EXPECT_EQ(lastQuery("/v1/services/files"), QByteArray("paginationToken=50&limit=50"));

  const FileListResponse flat = runTask(files_->objects(QStringLiteral("sto_atlas01/")));
  // The slash already present is not doubled. This listing descends into folders, so it holds more
  // entries than "products" alone, and names are relative to the requested folder, as in
  // "products/...".
  EXPECT_EQ(lastQuery("/v1/services/files/objects"), QByteArray("path=sto_atlas01%2F&limit=50"));
  ASSERT_GT(flat.objects.size(), products.objects.size());
  EXPECT_TRUE(flat.objects[0].name.startsWith(QStringLiteral("products/")));
}

TEST_F(FileServiceTest, UploadSendsTheFileAndItsOptionsAndReadsTheStoredObject) {
  // The total is 4 + 200 * 1024 = 204804 bytes, mostly zero bytes, so the size check below would
  // catch content cut off at a zero.
  const QByteArray bytes = QByteArray("\x89PNG", 4) + QByteArray(200 * 1024, '\0');
  QuelvaUploadFile file{QStringLiteral("Robe rouge.PNG"), bytes.size(), bytes};
  qint64 lastSent = 0;
  FileService::UploadOptions options;
  options.width = 800;
  options.quality = 80;
  int calls = 0;
  // Keeps the highest count reported; the number of calls serves only as the failure message.
  options.onProgress = [&](qint64 sent, qint64) { lastSent = std::max(lastSent, sent); ++calls; };
  const FileObject stored = runTask(files_->upload(file, QStringLiteral("sto_atlas01/products/"), options));
  EXPECT_EQ(stored.path, QStringLiteral("sto_atlas01/products/Robe rouge.PNG"));
  ASSERT_TRUE(stored.metadata.has_value());
  // The upper-case ".PNG" stays in the stored path, yet the type is still found.
  EXPECT_EQ(stored.metadata->contentType, QStringLiteral("image/png"));
  EXPECT_EQ(stored.metadata->size, bytes.size());
  EXPECT_GT(lastSent, 0) << calls;
  const QByteArray body = server().lastRequest("POST", "/v1/services/files")->body;
  EXPECT_TRUE(body.contains("name=\"width\"\r\n\r\n800\r\n"));
  EXPECT_TRUE(body.contains("name=\"quality\"\r\n\r\n80\r\n"));
  // An option that was never set produces no form field, not an empty one.
  EXPECT_FALSE(body.contains("name=\"height\""));
  // The file goes first, then the folder it goes into.
  const auto parts = fake_platform::parseMultipart(*server().lastRequest("POST", "/v1/services/files"));
  // Four parts are file, folder, width and quality. This must be an ASSERT, since the indexed
  // reads below need the parts to exist.
  ASSERT_TRUE(parts && parts->size() == 4);
  EXPECT_EQ(parts->at(0).name, u"file");
  EXPECT_EQ(parts->at(1).name, u"folder");

  const FileMetadata metadata = runTask(files_->metadata(stored.path));
  EXPECT_EQ(metadata, *stored.metadata);
  // A try block is used instead of EXPECT_THROW because the status code is checked too.
  try {
    (void)runTask(files_->metadata(QStringLiteral("sto_atlas01/none.png")));
    FAIL() << "metadata of a missing object";
  } catch (const HttpError& error) {
    EXPECT_EQ(error.statusCode(), 404);
  }
}

TEST_F(FileServiceTest, TheFilePartCarriesTheClientTableTypeOfItsExtension) {
  // The type follows the last extension, ignoring case: "Voice.WAV" is sound, while "take.wav.bin"
  // is typed by ".bin". A name with no extension gets the general binary type. Each row uploads
  // the same four bytes, so content plays no part in the choice.
  const struct {
    const char* name;
    const char* type;
  } cases[] = {
      {"recording_1.wav", "audio/x-wav"},
      {"Voice.WAV", "audio/x-wav"},
      {"photo.jpeg", "image/jpeg"},
      {"notes.docx", "application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
      {"take.wav.bin", "application/octet-stream"},
      {"README", "application/octet-stream"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QuelvaUploadFile file{QString::fromLatin1(c.name), 4, QByteArray("RIFF")};
    (void)runTask(files_->upload(file, QStringLiteral("sto_atlas01/ai")));
    const auto parts = fake_platform::parseMultipart(*server().lastRequest("POST", "/v1/services/files"));
    ASSERT_TRUE(parts && !parts->empty());
    EXPECT_EQ(parts->at(0).contentType, QByteArray(c.type));
  }
}

TEST_F(FileServiceTest, AFileWithoutBytesIsRefusedUnsent) {
  QuelvaUploadFile empty;
  empty.name = QStringLiteral("empty.png");
  // The refusal comes before any network traffic, which the empty request log below proves.
  EXPECT_THROW((void)runTask(files_->upload(empty, QStringLiteral("sto_atlas01"))), ArgumentError);
  EXPECT_TRUE(server().requests("POST", QStringLiteral("/v1/services/files")).isEmpty());
}

TEST_F(FileServiceTest, RemovesOneObjectOrMany) {
  const FileListResponse all = runTask(files_->objects(QStringLiteral("sto_atlas01/")));
  // Indexes 0 to 2 are used below.
  ASSERT_GE(all.objects.size(), 3);
  runTask(files_->remove(all.objects[0].path));
  EXPECT_EQ(server().lastRequest("DELETE", QStringLiteral("/v1/services/files"))->rawQuery,
            "path=" + QUrl::toPercentEncoding(all.objects[0].path));
  runTask(files_->deleteMany({all.objects[1].path, all.objects[2].path}));
  // Several paths travel as a repeated "paths" key, in the order given, each encoded separately.
  EXPECT_EQ(server().lastRequest("DELETE", QStringLiteral("/v1/services/files/many"))->rawQuery,
            "paths=" + QUrl::toPercentEncoding(all.objects[1].path) + "&paths=" +
                QUrl::toPercentEncoding(all.objects[2].path));
  // One object went through remove and two through deleteMany, hence three fewer.
  EXPECT_EQ(runTask(files_->objects(QStringLiteral("sto_atlas01/"))).objects.size(), all.objects.size() - 3);
  try {
    runTask(files_->remove(all.objects[0].path));
    FAIL() << "a removed object was removed again";
  } catch (const HttpError& error) {
    EXPECT_EQ(error.statusCode(), 404);
  }
}

TEST_F(FileServiceTest, MalformedListingFailsWithATypeError) {
  // The status is 200 but the list of objects is missing, so the error has to come from decoding
  // the body, not from the HTTP status.
  server().overrideRoute("GET", "/v1/services/files",
                         fake_platform::Override::reply(200, fake_platform::Json::parse(R"({"paginationToken": null})"), 1));
  EXPECT_THROW((void)runTask(files_->list(QStringLiteral("x"))), TypeError);
}

}  // namespace
