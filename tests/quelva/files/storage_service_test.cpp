/*
 * Exercises StorageService uploads against the fake platform: form fields, the address that is
 * returned, refusals, cancellation and stalled replies. Unlike an upload through FileService, the
 * result here is an address from which the stored bytes can be fetched. Most checks read the
 * multipart parts of the last logged upload, so they belong right after the call they describe.
 * The last test also drives FileService over the same client, with a controlled clock, to show
 * that the upload paths time out alike.
 */
#include "quelva/core/http_client.h"
#include "quelva/files/storage_service.h"

#include "quelva/core/format_error.h"
#include "quelva/core/http_error.h"
#include "quelva/files/file_service.h"
#include "tests/support/async_helpers.h"
#include "tests/support/fake_platform_fixture.h"
#include "timing/test_clock.h"

#include <functional>

#include <gtest/gtest.h>

namespace {

using quelva::HttpError;
using quelva::StorageService;
using test_support::runTask;

class StorageServiceTest : public test_support::FakePlatformTest {
 protected:
  void SetUp() override {
    FakePlatformTest::SetUp();
    // The client below carries no Authorization header, so the server must not ask for one.
    server().setAuthRequired(false);
    http_ = std::make_unique<quelva::HttpClient>(QUrl(apiBaseUrl()));
    storage_ = std::make_unique<StorageService>(*http_);
  }
  // Falls back to an empty list when nothing was uploaded or the body is not valid multipart, so
  // callers assert the size before they index.
  [[nodiscard]] QList<fake_platform::FormPart> lastParts() {
    const auto request = server().lastRequest("POST", QStringLiteral("/v1/services/storage/upload"));
    return request ? fake_platform::parseMultipart(*request).value_or(QList<fake_platform::FormPart>())
                   : QList<fake_platform::FormPart>();
  }

  // Must outlive storage_, which is built on a reference to it; members are destroyed in reverse
  // order of declaration.
  std::unique_ptr<quelva::HttpClient> http_;
  std::unique_ptr<StorageService> storage_;
};

TEST_F(StorageServiceTest, UploadsBytesUnderTheirNameAndGivesThePublicAddress) {
  const QByteArray picture = QByteArray("\x89PNG", 4) + QByteArray(64 * 1024, '\1');
  qint64 sent = 0;
  StorageService::UploadOptions options;
  // Overwrites on each report, so after the upload it holds the last count, not the highest.
  options.onProgress = [&](qint64 done, qint64) { sent = done; };
  const QString url = runTask(storage_->uploadBytes(picture, QStringLiteral("shot.png"),
                                                    QStringLiteral("feedback_screenshots"), options));
  // Only the start and the end of the address are pinned; what the server puts between the folder
  // and the file name is left open.
  EXPECT_TRUE(url.startsWith(hostUrl() + QStringLiteral("/storage/feedback_screenshots/"))) << url.toStdString();
  EXPECT_TRUE(url.endsWith(QStringLiteral("/shot.png")));
  // Progress counts the whole multipart body, with its boundaries and part headers, so it ends
  // above the picture's own 4 + 65536 = 65540 bytes.
  EXPECT_GT(sent, picture.size());
  auto parts = lastParts();
  ASSERT_EQ(parts.size(), 2);
  EXPECT_EQ(parts[0].name, u"file");
  EXPECT_EQ(parts[1].name, u"folder");
  EXPECT_EQ(parts[0].fileName, u"shot.png");
  EXPECT_EQ(parts[0].contentType, "image/png");
  // The stored file is served back with its bytes.
  EXPECT_EQ(runTask(quelva::HttpClient().get(url)).body(), picture);

  // Without a folder, no folder field at all.
  runTask(storage_->uploadBytes("bytes", QStringLiteral("note.bin")));
  parts = lastParts();
  ASSERT_EQ(parts.size(), 1);
  EXPECT_EQ(parts[0].name, u"file");
}

TEST_F(StorageServiceTest, FileUploadGoesToTheStoresFolderAndNamesWavSound) {
  // As in FileService, the last extension decides and case is ignored, so "take.wav.png" is an
  // image. The sound type differs, though: ".wav" gives "audio/wav" here and "audio/x-wav" there.
  struct Case {
    const char* name;
    QByteArray type;
  };
  for (const Case& c : {Case{"Voice.WAV", "audio/wav"}, Case{"take.wav.png", "image/png"}}) {
    quelva::QuelvaUploadFile file{QString::fromLatin1(c.name), 4, "RIFF"};
    const QString url = runTask(storage_->upload(file));
    EXPECT_TRUE(url.contains(QStringLiteral("/storage/stores/"))) << url.toStdString();
    const auto parts = lastParts();
    ASSERT_EQ(parts.size(), 2);
    EXPECT_EQ(parts[0].contentType, c.type) << c.name;
    // The caller names no folder; upload() fills in "stores" itself.
    EXPECT_EQ(parts[1].body, "stores");
  }
  // A file of zero bytes is refused with an ArgumentError, just as FileService does.
  EXPECT_THROW((void)runTask(storage_->upload(quelva::QuelvaUploadFile{QStringLiteral("a.wav"), 0, {}})),
               quelva::ArgumentError);
}

TEST_F(StorageServiceTest, ACancelledUploadAndAReplyWithoutAnAddressFail) {
  // The five-second delay leaves the upload waiting, so the cancel below arrives well before any
  // answer.
  server().overrideRoute("POST", QStringLiteral("/v1/services/storage/upload"),
                         fake_platform::Override::delayed(std::chrono::seconds(5), 1));
  quelva::CancelToken token;
  // Cancelling when the server logs the request guarantees that the upload is already under way.
  // The connection stays in place for the second upload, which is given no token and so is not
  // affected.
  QObject::connect(&server(), &fake_platform::FakePlatform::requestLogged, &server(),
                   [&](const fake_platform::Request&) { token.cancel(); });
  StorageService::UploadOptions options;
  // The options get a copy of the token, yet cancelling the original still stops the upload.
  options.cancelToken = token;
  try {
    runTask(storage_->uploadBytes("bytes", QStringLiteral("a.txt"), std::nullopt, options));
    FAIL() << "the upload went through";
  } catch (const HttpError& error) {
    EXPECT_EQ(error.kind(), HttpError::Kind::cancel);
  }

  // The reply reports success but has only a path and no address, so it must fail as a format
  // error instead of yielding an empty string.
  server().overrideRoute("POST", QStringLiteral("/v1/services/storage/upload"),
                         fake_platform::Override::reply(201, fake_platform::Json{{"path", "a.txt"}}));
  EXPECT_THROW(runTask(storage_->uploadBytes("bytes", QStringLiteral("a.txt"))), quelva::FormatException);
}

// Every upload path of the platform client, over a double that takes the
// whole body and never answers: each ends as a time-out once the stall
// time-out has passed on the process clock, and not before.
TEST_F(StorageServiceTest, EveryUploadPathEndsAsATimeOutWhenTheReplyStalls) {
  quelva::FileService files(*http_);
  // One way of uploading: a label for failures, the route to hold, and a coroutine that accepts
  // the loop's own token and progress callback.
  struct Path {
    const char* name;
    QString route;
    std::function<QCoro::Task<void>(quelva::CancelToken, std::function<void(qint64, qint64)>)> upload;
  };
  const QByteArray bytes(4096, 'x');
  // The lambdas are coroutines that capture by reference, and captures live in the closure object,
  // not in the coroutine frame. Keeping the closures in this vector keeps them alive while an
  // upload is suspended. Token and progress are taken by value, so they are copied into the frame.
  const std::vector<Path> paths{
      {"storage upload", QStringLiteral("/v1/services/storage/upload"),
       [&](quelva::CancelToken token, std::function<void(qint64, qint64)> progress) -> QCoro::Task<void> {
         StorageService::UploadOptions options;
         options.cancelToken = token;
         options.onProgress = std::move(progress);
         // A local of the coroutine lives in its frame, so the file stays valid until the awaited
         // upload ends.
         const quelva::QuelvaUploadFile file{QStringLiteral("a.png"), bytes.size(), bytes};
         co_await storage_->upload(file, options);
       }},
      {"storage bytes", QStringLiteral("/v1/services/storage/upload"),
       [&](quelva::CancelToken token, std::function<void(qint64, qint64)> progress) -> QCoro::Task<void> {
         StorageService::UploadOptions options;
         options.cancelToken = token;
         options.onProgress = std::move(progress);
         co_await storage_->uploadBytes(bytes, QStringLiteral("b.png"), QStringLiteral("uploads"), options);
       }},
      {"file service", QStringLiteral("/v1/services/files"),
       [&](quelva::CancelToken token, std::function<void(qint64, qint64)> progress) -> QCoro::Task<void> {
         quelva::FileService::UploadOptions options;
         options.cancelToken = token;
         options.onProgress = std::move(progress);
         const quelva::QuelvaUploadFile file{QStringLiteral("c.png"), bytes.size(), bytes};
         co_await files.upload(file, QStringLiteral("uploads"), options);
       }},
  };
  for (const Path& path : paths) {
    SCOPED_TRACE(path.name);
    server().overrideRoute("POST", path.route, fake_platform::Override::hold());
    // Created before the upload starts so that the stall time is measured on it, and new for each
    // path so no elapsed time carries over. Clock, token and flag are declared before the pending
    // task and so outlive it.
    timing::TestClock clock;
    quelva::CancelToken token;
    bool sentWhole = false;
    test_support::PendingTask<void> pending(
        path.upload(token, [&sentWhole](qint64 sent, qint64 total) { sentWhole = total > 0 && sent == total; }));
    // Both conditions are needed before the clock moves: the client has sent its last byte and the
    // server has the full request.
    ASSERT_TRUE(test_support::waitUntil(
        [&] { return sentWhole && server().lastRequest("POST", path.route).has_value(); }));
    // The count runs from the last bytes sent.
    clock.advance(quelva::kUploadStallTimeout - std::chrono::milliseconds(1));
    // Lets queued events run, so a time-out that fired too early would show up in the next check.
    test_support::drainEvents();
    EXPECT_FALSE(pending.done());
    // This last millisecond brings the elapsed time to exactly kUploadStallTimeout.
    clock.advance(std::chrono::milliseconds(1));
    ASSERT_TRUE(test_support::waitUntil([&] { return pending.done(); }));
    try {
      // Rethrowing a null exception pointer is undefined behaviour, so the test stops here if the
      // upload succeeded.
      ASSERT_TRUE(pending.error()) << "the held upload succeeded";
      std::rethrow_exception(pending.error());
    } catch (const HttpError& error) {
      EXPECT_EQ(error.kind(), HttpError::Kind::timeout) << error.message().value_or(QString()).toStdString();
    }
    // Resets the server for the next path. Clearing the log matters because the first two paths
    // share a route: an old entry would satisfy the wait above before the new request had arrived.
    server().clearOverrides();
    server().releaseHeldReplies();
    server().clearRequests();
  }
}

}  // namespace
