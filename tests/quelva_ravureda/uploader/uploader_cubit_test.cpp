/*
 * Drives the uploader cubit against a fake storage server and checks both the states it emits and
 * the requests it sends. The fixture builds an HTTP client and a storage service on the fake
 * platform, and hands each cubit a file picker with a fixed answer. Uploads run asynchronously, so
 * a test starts an operation, waits for a state, a request count or the end of the busy phase, and
 * only then compares. The recorded states show what passed by in between, which the final state
 * alone cannot.
 */
#include "quelva_ravureda/src/uploader/cubit/uploader_cubit.h"

#include "quelva/core/http_client.h"
#include "quelva/files/storage_service.h"
#include "quelva_ravureda/src/core/network_image_cache.h"
#include "quelva_ravureda/src/core/picture_decoder.h"
#include "tests/support/async_helpers.h"
#include "tests/support/fake_platform_fixture.h"
#include "tests/support/picture_files.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace ravureda {
namespace {

using test_support::waitUntil;

// Encodes a real 8x8 PNG in memory, because an upload is accepted by its content: plain text in
// its place ends in an error with nothing sent.
QByteArray uploaderPng() {
  QImage picture(8, 8, QImage::Format_ARGB32);
  picture.fill(Qt::red);
  QByteArray png;
  // The buffer writes straight into png, so the array holds the encoded picture once save returns.
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  picture.save(&buffer, "PNG");
  return png;
}

// Members are destroyed in reverse order, so the storage service goes before the HTTP client it
// was built on. Keep http_ declared first.
class UploaderCubitTest : public test_support::FakePlatformTest {
 protected:
  void SetUp() override {
    // The base fixture is set up before server() and apiBaseUrl() are used to build the client.
    FakePlatformTest::SetUp();
    server().setAuthRequired(false);
    http_ = std::make_unique<quelva::HttpClient>(QUrl(apiBaseUrl()));
    storage_ = std::make_unique<quelva::StorageService>(*http_);
  }
  // A holder whose file picker gives `picked` (none: the picker closed).
  std::unique_ptr<UploaderCubit> holder(std::optional<QString> picked = std::nullopt) {
    // This lambda is a coroutine, and its capture lives in the closure object, not in the
    // coroutine frame. The closure therefore has to outlive the task it returns.
    auto cubit = std::make_unique<UploaderCubit>(storage_.get(), [picked]() -> QCoro::Task<std::optional<QString>> {
      co_return picked;
    });
    // The cubit is also the context object, so the connection ends with it and the raw pointer is
    // not used after its destruction. The states go to the fixture's list, which is not cleared
    // between holders of one test.
    QObject::connect(cubit.get(), &BlocBase::stateChanged, cubit.get(),
                     [this, c = cubit.get()] { states_.push_back(c->state()); });
    return cubit;
  }
  // Gives an empty list both when no upload arrived and when the body does not parse, so tests
  // assert the size before they index.
  [[nodiscard]] QList<fake_platform::FormPart> lastParts() {
    const auto request = server().lastRequest("POST", QStringLiteral("/v1/services/storage/upload"));
    return request ? fake_platform::parseMultipart(*request).value_or(QList<fake_platform::FormPart>())
                   : QList<fake_platform::FormPart>();
  }
  // Counts requests received over the whole test, not finished uploads: a delayed one is counted
  // before its reply is due. Tests that send several compare with an earlier count or a running
  // total.
  [[nodiscard]] int uploads() {
    return int(server().requests("POST", QStringLiteral("/v1/services/storage/upload")).size());
  }

  std::unique_ptr<quelva::HttpClient> http_;
  std::unique_ptr<quelva::StorageService> storage_;
  std::vector<UploaderState> states_;
};

TEST(UploaderState, EqualityByVariantAndFieldsWithNaNEqualToItself) {
  // NaN compares unequal to itself in plain floating point, so equality needs a case of its own
  // for it.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(UploaderState::uploading(nan), UploaderState::uploading(nan));
  // The two NaNs differ in their sign bit, yet count as equal and so must hash alike. Hashing the
  // raw bits would break that.
  EXPECT_EQ(UploaderState::uploading(nan).hash(), UploaderState::uploading(-nan).hash());
  EXPECT_EQ(UploaderState::uploading(0.5), UploaderState::uploading(0.5));
  // An empty list of addresses is not the same as no list given.
  EXPECT_NE(UploaderState::uploading(0.5), UploaderState::uploading(0.5, QStringList{}));
  // The revision takes part in equality, which lets the same address be reported again as a new
  // state.
  EXPECT_NE(UploaderState::uploaded({"a"}, 1), UploaderState::uploaded({"a"}, 2));
  EXPECT_EQ(UploaderState::uploaded({"a", "b"}, 1), UploaderState::uploaded({"a", "b"}, 1));
  EXPECT_EQ(UploaderState::uploaded({"a", "b"}, 1).hash(), UploaderState::uploaded({"a", "b"}, 1).hash());
  EXPECT_NE(UploaderState::uploaded({"a", "b"}, 1), UploaderState::uploaded({"b", "a"}, 1));
  EXPECT_NE(UploaderState::initial(), UploaderState::error({}));
  const FailureReason refused{FailureKind::validation, 0, QStringLiteral("x")};
  EXPECT_EQ(UploaderState::error(refused), UploaderState::error(refused));
  EXPECT_NE(UploaderState::error(refused), UploaderState::error({FailureKind::timeout, 0, {}}));
}

TEST(UploaderMime, RecognisesThePicturesByTheirFirstBytes) {
  // The explicit lengths keep the zero bytes inside the literals: without them "RIFF\x10\0..."
  // would end after 5 bytes instead of 16. WEBP and WAVE share the RIFF start, so the tag at
  // offset 8 decides, and a signature cut to 3 bytes matches nothing.
  const struct {
    QByteArray bytes;
    std::optional<QString> type;
  } cases[] = {
      {uploaderPng(), QStringLiteral("image/png")},
      {QByteArray("\xff\xd8\xff\xe0rest", 8), QStringLiteral("image/jpeg")},
      {QByteArray("GIF89a..."), QStringLiteral("image/gif")},
      {QByteArray("RIFF\x10\0\0\0WEBPVP8 ", 16), QStringLiteral("image/webp")},
      {QByteArray("RIFF\x10\0\0\0WAVEfmt ", 16), std::nullopt},
      {QByteArray("\x89PN", 3), std::nullopt},
      {QByteArray(), std::nullopt},
  };
  // The first eight bytes are printed as hex, since most of the samples are not readable text.
  for (const auto& c : cases) EXPECT_EQ(imageMimeTypeFromBytes(c.bytes), c.type) << c.bytes.left(8).toHex().toStdString();
}

TEST_F(UploaderCubitTest, SetUploadedCountsRevisionsAndTheSameAddressIsReportedTwice) {
  auto cubit = holder();
  cubit->setUploaded({QStringLiteral("https://cdn.example/a.png")});
  // Waiting for the first state before setting the address again ties each recorded entry to its
  // own call.
  ASSERT_TRUE(waitUntil([&] { return states_.size() == 1; }));
  cubit->setUploaded({QStringLiteral("https://cdn.example/a.png")});
  ASSERT_TRUE(waitUntil([&] { return states_.size() == 2; }));
  EXPECT_EQ(states_[0], UploaderState::uploaded({QStringLiteral("https://cdn.example/a.png")}, 1));
  EXPECT_EQ(states_[1].revision(), 2);
  cubit->deleteImage();
  ASSERT_TRUE(waitUntil([&] { return cubit->state().kind() == UploaderState::Kind::initial; }));
}

TEST_F(UploaderCubitTest, EditedBytesGoAsImagePngWithoutAFolderAndReportTheirProgress) {
  auto cubit = holder();
  cubit->uploadImageByte(uploaderPng());
  ASSERT_TRUE(waitUntil([&] { return cubit->state().kind() == UploaderState::Kind::uploaded; }));
  EXPECT_EQ(cubit->state().revision(), 1);
  EXPECT_EQ(states_.front(), UploaderState::uploading(0));
  // Every state in between is an upload's fraction, none the same twice in a row.
  for (size_t i = 1; i + 1 < states_.size(); ++i) {
    EXPECT_EQ(states_[i].kind(), UploaderState::Kind::uploading);
    EXPECT_NE(states_[i], states_[i - 1]);
  }
  const auto parts = lastParts();
  // A single part means that only the file was sent; a picked file adds a second part that names
  // the folder.
  ASSERT_EQ(parts.size(), 1);
  EXPECT_EQ(parts[0].fileName, u"image.png");
  ASSERT_EQ(cubit->state().urls().size(), 1);
  EXPECT_TRUE(cubit->state().urls()[0].endsWith(QStringLiteral("/image.png")));
  EXPECT_FALSE(cubit->state().urls()[0].contains(QStringLiteral("/stores/")));

  // Bytes that are no picture: an error, and nothing sent.
  const int sent = uploads();
  cubit->uploadImageByte("plain text");
  ASSERT_TRUE(waitUntil([&] { return cubit->state().kind() == UploaderState::Kind::error; }));
  EXPECT_FALSE(cubit->state().message().isEmpty());
  EXPECT_EQ(uploads(), sent);
}

TEST_F(UploaderCubitTest, APickedFileGoesToTheStoresFolderUnderItsName) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("logo shop.png"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(uploaderPng());
  // Closing flushes the bytes to disk before the cubit opens the same path.
  file.close();
  auto cubit = holder(path);
  cubit->upload();
  ASSERT_TRUE(waitUntil([&] { return cubit->state().kind() == UploaderState::Kind::uploaded; }));
  const auto parts = lastParts();
  ASSERT_EQ(parts.size(), 2);
  EXPECT_EQ(parts[0].fileName, u"logo shop.png");
  EXPECT_EQ(parts[1].name, u"folder");
  EXPECT_EQ(parts[1].body, "stores");
  EXPECT_EQ(cubit->state().revision(), 1);
}

TEST_F(UploaderCubitTest, ClosingThePickerKeepsThePictureTheSlotHad) {
  auto cubit = holder();
  cubit->setUploaded({QStringLiteral("https://cdn.example/kept.png")});
  ASSERT_TRUE(waitUntil([&] { return cubit->state().kind() == UploaderState::Kind::uploaded; }));
  const UploaderState before = cubit->state();
  // The picker answers nullopt here. The state is expected to stay as it is, so it offers nothing
  // to wait for and the wait is on isBusy().
  cubit->upload();
  ASSERT_TRUE(waitUntil([&] { return !cubit->isBusy(); }));
  EXPECT_EQ(cubit->state(), before);
  EXPECT_EQ(uploads(), 0);
}

TEST_F(UploaderCubitTest, TheNewestOperationWinsOverAnUploadUnderWay) {
  // A slow upload, then a deletion: its late address never fills the slot.
  server().overrideRoute("POST", QStringLiteral("/v1/services/storage/upload"),
                         fake_platform::Override::delayed(std::chrono::milliseconds(400)));
  auto cubit = holder();
  cubit->uploadImageByte(uploaderPng());
  // The request has to reach the server first, so that the deletion meets an upload in flight and
  // not one still to be sent.
  ASSERT_TRUE(waitUntil([&] { return uploads() == 1; }));
  cubit->deleteImage();
  ASSERT_TRUE(waitUntil([&] { return !cubit->isBusy(); }));
  EXPECT_EQ(cubit->state(), UploaderState::initial());
  // Past the reply's time, still nothing arrives.
  EXPECT_FALSE(waitUntil([&] { return cubit->state().kind() != UploaderState::Kind::initial; },
                         std::chrono::milliseconds(700)));
  // The history is searched too, since an uploaded state that was quickly replaced would not show
  // in the final one.
  for (const UploaderState& state : states_) EXPECT_NE(state.kind(), UploaderState::Kind::uploaded);

  // A cancel the same way, and the next upload runs normally.
  cubit->uploadImageByte(uploaderPng());
  // The count is cumulative, so the second request makes it 2.
  ASSERT_TRUE(waitUntil([&] { return uploads() == 2; }));
  cubit->cancel();
  ASSERT_TRUE(waitUntil([&] { return !cubit->isBusy(); }));
  EXPECT_EQ(cubit->state(), UploaderState::initial());
  server().clearOverrides();
  cubit->uploadImageByte(uploaderPng());
  ASSERT_TRUE(waitUntil([&] { return cubit->state().kind() == UploaderState::Kind::uploaded; }));
  // Revision 1 shows that neither of the two dropped uploads used up a number.
  EXPECT_EQ(cubit->state().revision(), 1);
}

// Two pictures handed over in one turn (a drop of two files): each stored
// address is reported, in turn, with its own revision.
TEST_F(UploaderCubitTest, EveryUploadThatEndsIsReported) {
  auto cubit = holder();
  cubit->uploadImageByte(uploaderPng());
  cubit->uploadImageByte(uploaderPng());
  // Both conditions are needed: the second request arrives before its reply, so the count alone
  // would end the wait too early.
  ASSERT_TRUE(waitUntil([&] { return uploads() == 2 && !cubit->isBusy(); }));
  std::vector<int> revisions;
  // The cubit's current state holds only the latest revision, so the order 1, 2 is read from the
  // recorded states.
  for (const UploaderState& state : states_)
    if (state.kind() == UploaderState::Kind::uploaded) revisions.push_back(state.revision());
  EXPECT_EQ(revisions, (std::vector<int>{1, 2}));
}

TEST_F(UploaderCubitTest, AFailedUploadShowsItsError) {
  // The server answers with status 500 and a JSON message. The test asks only that some text is
  // shown, not that it is the server's.
  server().overrideRoute("POST", QStringLiteral("/v1/services/storage/upload"),
                         fake_platform::Override::reply(500, fake_platform::Json{{"message", "Disk full"}}));
  auto cubit = holder();
  cubit->uploadImageByte(uploaderPng());
  ASSERT_TRUE(waitUntil([&] { return cubit->state().kind() == UploaderState::Kind::error; }));
  EXPECT_FALSE(cubit->state().message().isEmpty());
}

// The image field's chosen file, as phones, cameras and mistakes make them:
// a picture goes up under its name and its stored address shows it upright
// at its size; the rest is refused with the text and nothing reaches the
// storage route.
TEST_F(UploaderCubitTest, AChosenFileThatIsNoReadablePictureIsRefusedUnsent) {
  QTemporaryDir dir;
  for (const test_support::PictureFileCase& c : test_support::pictureFileCases()) {
    const QString path = dir.filePath(QString::fromLatin1(c.name));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(c.bytes);
    file.close();
    // The server is shared by the whole loop, so each case measures its uploads from the count
    // before it.
    const int before = uploads();
    // A new cubit for each file keeps the result of the previous case from being taken for this
    // one's.
    auto cubit = holder(path);
    cubit->upload();
    ASSERT_TRUE(waitUntil([&] { return !cubit->isBusy() && cubit->state().kind() != UploaderState::Kind::uploading; }))
        << c.name;
    // A valid expected size marks a file that must be accepted; an invalid one marks a file that
    // must be refused.
    if (c.shown.isValid()) {
      ASSERT_EQ(cubit->state().kind(), UploaderState::Kind::uploaded) << c.name;
      EXPECT_EQ(uploads(), before + 1) << c.name;
      // What the field shows: the stored address, through the shared cache.
      const QImage shown = test_support::runTask(NetworkImageCache::instance().load(QUrl(cubit->state().urls().value(0))));
      EXPECT_EQ(shown.size(), c.shown) << c.name;
      // An empty result means that the four quarters match. This catches a picture stored turned
      // or mirrored, which the size check misses when the dimensions stay the same.
      EXPECT_EQ(test_support::quartersMismatch(shown, c.quarters), QString()) << c.name;
    } else {
      EXPECT_EQ(cubit->state().kind(), UploaderState::Kind::error) << c.name;
      // The exact text is compared, so an error from another cause, such as a failed request, does
      // not pass as a refusal.
      EXPECT_EQ(cubit->state().message(), pictureUnreadableText()) << c.name;
      EXPECT_EQ(uploads(), before) << c.name;
    }
  }
}

}  // namespace
}  // namespace ravureda
