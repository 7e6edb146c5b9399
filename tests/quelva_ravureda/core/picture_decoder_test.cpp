#include "quelva_ravureda/src/core/picture_decoder.h"

#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_failures.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "tests/support/async_helpers.h"
#include "tests/support/global_state_guard.h"
#include "tests/support/picture_files.h"

#include <gtest/gtest.h>

#include <array>

namespace ravureda {
namespace {

using test_support::pictureBytes;
using test_support::quarteredPicture;

void expectQuarters(const QImage& image, std::array<int, 4> expected, const std::string& what) {
  EXPECT_EQ(test_support::quartersMismatch(image, expected), QString()) << what;
}

struct Orientation {
  int tag;
  bool turned;                // shown with width and height exchanged
  std::array<int, 4> shown;   // stored quarters seen at top-left, top-right, bottom-left, bottom-right
};

// EXIF orientations as the standard defines them: 1 upright, 2 mirrored,
// 3 half a turn, 4 flipped, 5 transposed, 6 stored a quarter-turn to the
// left (shown turned right), 7 transversed, 8 shown turned left.
const std::array<Orientation, 8> kOrientations{{{1, false, {0, 1, 2, 3}},
                                                {2, false, {1, 0, 3, 2}},
                                                {3, false, {3, 2, 1, 0}},
                                                {4, false, {2, 3, 0, 1}},
                                                {5, true, {0, 2, 1, 3}},
                                                {6, true, {2, 0, 3, 1}},
                                                {7, true, {3, 1, 2, 0}},
                                                {8, true, {1, 3, 0, 2}}}};

TEST(PictureDecoderTest, PhonePhotosStandUprightWhateverTheirOrientation) {
  const QByteArray stored = pictureBytes(quarteredPicture(QSize(60, 30)), "JPEG");
  for (const Orientation& o : kOrientations) {
    const QByteArray bytes = test_support::withExifOrientation(stored, o.tag);
    const DecodedPicture decoded = decodePicture(bytes);
    const std::string what = "orientation " + std::to_string(o.tag);
    EXPECT_EQ(decoded.kind, "jpeg") << what;
    EXPECT_EQ(decoded.image.size(), o.turned ? QSize(30, 60) : QSize(60, 30)) << what;
    EXPECT_EQ(decoded.fullSize, decoded.image.size()) << what;
    expectQuarters(decoded.image, o.shown, what);
    EXPECT_TRUE(isUploadablePicture(bytes)) << what;
  }
}

TEST(PictureDecoderTest, TheHandWrittenJpegReadsAsItsQuarters) {
  const QByteArray jpeg = test_support::quarteredJpeg(256);
  const DecodedPicture upright = decodePicture(jpeg);
  EXPECT_EQ(upright.kind, "jpeg");
  EXPECT_EQ(upright.image.size(), QSize(256, 256));
  expectQuarters(upright.image, {0, 1, 2, 3}, "256 x 256");
  expectQuarters(decodePicture(test_support::withExifOrientation(jpeg, 6)).image, {2, 0, 3, 1},
                 "256 x 256, orientation 6");
}

TEST(PictureDecoderTest, KindsAreReadFromTheContentAndTheUnreadableAreRefused) {
  struct Case {
    const char* what;
    QByteArray bytes;
    QByteArray kind;  // empty: refused
    QSize shown;
  };
  const QByteArray png = pictureBytes(quarteredPicture(QSize(64, 64)), "PNG");
  const QByteArray jpeg = pictureBytes(quarteredPicture(QSize(32, 16)), "JPEG", 100);
  const std::array<Case, 10> cases{{
      {"WebP", pictureBytes(quarteredPicture(QSize(40, 20)), "WEBP", 100), "webp", QSize(40, 20)},
      {"GIF", test_support::quarteredGif(), "gif", QSize(2, 2)},
      {"PNG", png, "png", QSize(64, 64)},
      {"JPEG", jpeg, "jpeg", QSize(32, 16)},
      // Not an accepted kind: found by the toolkit's readers, shown, never uploaded.
      {"BMP", pictureBytes(quarteredPicture(QSize(8, 8)), "BMP"), "bmp", QSize(8, 8)},
      {"truncated PNG", png.left(png.size() / 2), {}, {}},
      // A signature with something else behind it.
      {"a PNG's signature before a JPEG", png.left(8) + jpeg, {}, {}},
      {"a JPEG's start before text", QByteArray("\xff\xd8\xff") + "no picture follows", {}, {}},
      {"text", QByteArray("This is a note, not a picture.\n"), {}, {}},
      {"nothing", QByteArray(), {}, {}},
  }};
  for (const Case& c : cases) {
    const DecodedPicture decoded = decodePicture(c.bytes);
    EXPECT_EQ(isUploadablePicture(c.bytes), !c.kind.isEmpty() && c.kind != "bmp") << c.what;
    if (c.kind.isEmpty()) {
      EXPECT_TRUE(decoded.image.isNull()) << c.what;
      continue;
    }
    EXPECT_EQ(decoded.kind, c.kind) << c.what;
    EXPECT_EQ(decoded.image.size(), c.shown) << c.what;
    expectQuarters(decoded.image, {0, 1, 2, 3}, c.what);
  }
}

TEST(PictureDecoderTest, BeyondTheLimitACameraPhotoIsDecodedAtTheShownSizeAndAHugePngIsRefused) {
  // 8000 x 6000 would take 192 MB decoded.
  QByteArray camera;
  {
    const QImage original = quarteredPicture(QSize(8000, 6000), QImage::Format_RGB888);
    camera = test_support::withExifOrientation(pictureBytes(original, "JPEG", 60), 6);
  }
  const DecodedPicture photo = decodePicture(camera);
  EXPECT_EQ(photo.image.size(), QSize(1500, 2000));
  EXPECT_EQ(photo.fullSize, QSize(6000, 8000));
  expectQuarters(photo.image, {2, 0, 3, 1}, "8000 x 6000, orientation 6");
  EXPECT_TRUE(isUploadablePicture(camera));

  // 16000 x 16000 would take 1 GB decoded: the JPEG is scaled while it is decoded.
  const QByteArray& poster = test_support::posterPhotoBytes();
  EXPECT_LT(poster.size(), 10 * 1024 * 1024);
  const DecodedPicture big = decodePicture(poster);
  EXPECT_EQ(big.image.size(), QSize(2000, 2000));
  EXPECT_EQ(big.fullSize, QSize(16000, 16000));
  expectQuarters(big.image, {2, 0, 3, 1}, "16000 x 16000, orientation 6");

  // A PNG is decoded whole before any scaling: 16000 x 16000 cannot be.
  const QByteArray huge = test_support::hugeBlankPng(16000);
  EXPECT_LT(huge.size(), 200 * 1024);
  EXPECT_TRUE(decodePicture(huge).image.isNull());
  EXPECT_FALSE(isUploadablePicture(huge));
  // Within the limit the same file decodes.
  EXPECT_EQ(decodePicture(test_support::hugeBlankPng(1000)).image.size(), QSize(1000, 1000));
  // Asked to fit a side, a picture is decoded no longer than that.
  EXPECT_EQ(decodePicture(test_support::hugeBlankPng(1000), 250).image.size(), QSize(250, 250));
}

TEST(PictureDecoderTest, AnUploadOfWhatIsNoPictureIsRefusedWithTheTextInEachLanguage) {
  const test_support::KeptGlobalStates kept;
  const QByteArray text("name,price\nshoe,1200\n");
  const QByteArray png = pictureBytes(quarteredPicture(QSize(8, 8)), "PNG");
  for (const AppLocale locale : {AppLocale::ar, AppLocale::en, AppLocale::fr}) {
    test_support::runTask(LocaleSettings::instance().setLocale(locale));
    const QString wanted = LocaleSettings::instance().currentTranslations().app().failures().pictureUnreadable();
    EXPECT_EQ(pictureUnreadableText(), wanted);
    try {
      requirePictureUpload(QStringLiteral("fake.png"), text, false);
      ADD_FAILURE() << "a text named .png was taken";
    } catch (const LocalizedFailure& refusal) {
      EXPECT_EQ(refusal.text(), wanted);
    }
  }
  test_support::runTask(LocaleSettings::instance().setLocale(AppLocale::en));
  EXPECT_EQ(pictureUnreadableText(), QStringLiteral("This file is not a picture we can read"));
  // Where pictures only are taken, a name does not save a text; elsewhere a
  // file that is not offered as a picture passes, and a picture passes anywhere.
  EXPECT_THROW(requirePictureUpload(QStringLiteral("notes"), text, true), LocalizedFailure);
  EXPECT_NO_THROW(requirePictureUpload(QStringLiteral("prices.csv"), text, false));
  EXPECT_NO_THROW(requirePictureUpload(QStringLiteral("photo"), png, true));
  // A PNG under another name is still read as a PNG; a truncated one, whatever its name, is not a picture.
  EXPECT_NO_THROW(requirePictureUpload(QStringLiteral("photo.jpg"), png, false));
  EXPECT_THROW(requirePictureUpload(QStringLiteral("scan.bin"), png.left(png.size() / 2), false), LocalizedFailure);
}

}  // namespace
}  // namespace ravureda
