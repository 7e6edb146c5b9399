/*
 * Checks pixel by pixel what the image editor draws, exports and opens, with small synthetic
 * pictures whose right answer can be worked out by hand. Export tests build a document, encode it
 * to PNG, decode it again and probe single pixels, so they cover the whole path from document to
 * bytes. Renderer tests paint one document repeatedly into a small screen image and read the
 * renderer's counters, or the count of live shared pictures, to see what was recomputed or kept.
 * Opening tests feed raw bytes in and compare the localized failure text. Expected coordinates
 * depend on the scale between picture and target, so changing a size means recomputing the probes.
 */
#include "quelva_ravureda/src/image_editor/image_renderer.h"

#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/image_editor/image_editor_model.h"
#include "tests/support/async_helpers.h"
#include "tests/support/picture_files.h"

#include <QBuffer>
#include <QPainter>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cmath>

using namespace ravureda;

namespace {

// Gives a document holding one opaque, evenly coloured picture, with orientation, adjustments,
// strokes and layers left at their defaults. The default colour is the background that the probes
// compare against as QColor(40, 90, 200).
ImageDocument rendererTestDocument(QSize size, QColor colour = QColor(40, 90, 200)) {
  QImage picture(size, QImage::Format_ARGB32_Premultiplied);
  picture.fill(colour);
  ImageDocument document;
  document.picture = makeSharedPicture(std::move(picture));
  return document;
}

// Naming the format makes bytes of another type decode to a null image, so the size checks in the
// callers fail as well.
QImage decodePng(const QByteArray& bytes) { return QImage::fromData(bytes, "PNG"); }

// The longer side is capped at 2000 and the other follows in proportion: 1000 × 4000 is divided by
// 2 to 500 × 2000, while 1500 × 1000 stays as it is. For 6000 × 10 the short side is 10 / 3 =
// 3.33, rounded to 3.
TEST(ImageEditorExport, SizeFitsTwoThousandNeverUp) {
  struct Case {
    QSize output, expected;
  };
  const Case cases[] = {{{4000, 3000}, {2000, 1500}}, {{1500, 1000}, {1500, 1000}}, {{1000, 4000}, {500, 2000}},
                        {{2000, 2000}, {2000, 2000}}, {{6000, 10}, {2000, 3}}};
  for (const Case& c : cases) EXPECT_EQ(imageExportSize(c.output), c.expected) << c.output.width();
}

// Layer positions are in picture pixels and mark the centre. The box spans 800 to 1200 in the
// 4000-pixel picture, which is 400 to 600 after the export halves it, so 410 lies inside and 390
// outside.
TEST(ImageEditorExport, PngOfTheFittedSizeShowsAViewLayerWhereItWasPlaced) {
  ImageDocument document = rendererTestDocument({4000, 3000});
  EditorLayer sticker;
  sticker.kind = LayerKind::view;
  sticker.view.size = QSizeF(200, 200);
  sticker.view.draw = [](QPainter& painter, const QSizeF& size) {
    painter.fillRect(QRectF(QPointF(0, 0), size), Qt::red);
  };
  sticker.transform.position = QPointF(1000, 1000);
  sticker.transform.scale = 2;  // 400 × 400 picture pixels around its centre
  document.layers.push_back(sticker);

  const auto en = test_support::runTask(buildTranslations(AppLocale::en));
  const QByteArray png = exportImagePng(document, *en);
  ASSERT_TRUE(png.startsWith(QByteArray("\x89PNG\r\n\x1a\n", 8)));
  const QImage picture = decodePng(png);
  ASSERT_EQ(picture.size(), QSize(2000, 1500));
  EXPECT_EQ(QColor(picture.pixel(500, 500)), QColor(Qt::red));  // the centre, at half scale
  EXPECT_EQ(QColor(picture.pixel(410, 410)), QColor(Qt::red));
  EXPECT_EQ(QColor(picture.pixel(390, 500)), QColor(40, 90, 200));  // just outside its 200-pixel box
  EXPECT_EQ(QColor(picture.pixel(1500, 1000)), QColor(40, 90, 200));
}

// Covers two ways to have nothing: no picture at all, and a crop at (500, 500) that misses a 100 ×
// 100 picture entirely. Both must throw the same localized failure, and since the throw comes
// before the assignment, handedOver stays empty.
TEST(ImageEditorExport, NothingToDrawIsAnErrorNeverAnEmptyPng) {
  const auto en = test_support::runTask(buildTranslations(AppLocale::en));
  ImageDocument empty;
  ImageDocument cropOutside = rendererTestDocument({100, 100});
  cropOutside.orientation.crop = QRect(500, 500, 50, 50);
  for (const ImageDocument* document : {&empty, &cropOutside}) {
    QByteArray handedOver;
    try {
      handedOver = exportImagePng(*document, *en);
      ADD_FAILURE() << "an export with nothing to draw succeeded";
    } catch (const LocalizedFailure& failure) {
      EXPECT_EQ(failure.text(*en), "The picture is empty, there is nothing to export");
    }
    EXPECT_TRUE(handedOver.isEmpty());
  }
}

TEST(ImageEditorExport, CropTurnAndFlipReachTheExport) {
  // Left half red, right half green; crop the right half and turn it left.
  QImage picture(200, 100, QImage::Format_ARGB32_Premultiplied);
  picture.fill(Qt::green);
  // Each temporary painter ends with its statement. That matters because a QImage can have only
  // one active painter at a time, and the next line opens another.
  QPainter(&picture).fillRect(0, 0, 100, 100, Qt::red);
  QPainter(&picture).fillRect(100, 0, 100, 10, Qt::blue);  // a blue band along the top of the right half
  ImageDocument document;
  document.picture = makeSharedPicture(picture);
  document.orientation.crop = QRect(100, 0, 100, 100);
  // One turn to the left takes a point (x, y) of the 100 × 100 crop to (y, 99 - x), so the band at
  // y 0 to 9 ends up at x 0 to 9.
  document.orientation.quarterTurnsLeft = 1;
  const auto en = test_support::runTask(buildTranslations(AppLocale::en));
  const QImage turned = decodePng(exportImagePng(document, *en));
  ASSERT_EQ(turned.size(), QSize(100, 100));
  // Turned left, the top band becomes the left band; nothing red is left.
  EXPECT_EQ(QColor(turned.pixel(5, 50)), QColor(Qt::blue));
  EXPECT_EQ(QColor(turned.pixel(50, 50)), QColor(Qt::green));
  // Fixes the order as turn first, then mirror: the band at x 5 moves to 99 - 5 = 94. Mirroring
  // before the turn would leave the band on the left, and the probe at 94 would find green.
  document.orientation.flipped = true;
  const QImage flipped = decodePng(exportImagePng(document, *en));
  EXPECT_EQ(QColor(flipped.pixel(94, 50)), QColor(Qt::blue));
}

struct AdjustmentCase {
  const char* name;
  ImageAdjustments adjustments;
  QColor expected;  // of the pixel (200, 100, 50)
};

// GoogleTest finds this overload through the argument's namespace and prints the case name instead
// of the raw bytes of the struct.
void PrintTo(const AdjustmentCase& c, std::ostream* os) { *os << c.name; }

class ImageAdjustmentTest : public ::testing::TestWithParam<AdjustmentCase> {};

// The background is asked for at the picture's own 8 × 8 size, so no scaling mixes into the
// colours. A difference of 1 per channel is allowed for rounding.
TEST_P(ImageAdjustmentTest, ChangesThePixelAsItsStrengthSays) {
  const AdjustmentCase& c = GetParam();
  ImageDocument document = rendererTestDocument({8, 8}, QColor(200, 100, 50));
  document.adjustments = c.adjustments;
  ImageRenderer renderer;
  const SharedPicture adjusted = renderer.adjustedBackground(document, {8, 8});
  ASSERT_TRUE(adjusted);
  const QColor got(adjusted->pixel(4, 4));
  EXPECT_NEAR(got.red(), c.expected.red(), 1) << c.name;
  EXPECT_NEAR(got.green(), c.expected.green(), 1) << c.name;
  EXPECT_NEAR(got.blue(), c.expected.blue(), 1) << c.name;
}

// Strength blends between the original pixel and the fully filtered one. Mono at 0.5 on red 200
// with luma 117.66 gives (200 + 117.66) / 2 = 158.8, hence the expected 159.
ImageAdjustments filterAt(ImageFilter filter, qreal strength) {
  ImageAdjustments a;
  a.filter = filter;
  a.filterStrength = strength;
  return a;
}

// The values are given in the order brightness, contrast, saturation, warmth. Full brightness adds
// 128 to a channel and clips: 50 becomes 178, 200 becomes 255. Lowest contrast pulls each channel
// to 128, and lowest saturation pulls each to the luma, 118.
ImageAdjustments tuneOf(TuneValues tune) {
  ImageAdjustments a;
  a.tune = tune;
  return a;
}

// Luma of (200, 100, 50) by Rec. 709: 0.2126·200 + 0.7152·100 + 0.0722·50 = 117.66.
INSTANTIATE_TEST_SUITE_P(
    ImageEditor, ImageAdjustmentTest,
    ::testing::Values(
        AdjustmentCase{"mono_at_zero", filterAt(ImageFilter::mono, 0), QColor(200, 100, 50)},
        AdjustmentCase{"sepia_at_zero", filterAt(ImageFilter::sepia, 0), QColor(200, 100, 50)},
        AdjustmentCase{"vivid_at_zero", filterAt(ImageFilter::vivid, 0), QColor(200, 100, 50)},
        AdjustmentCase{"tune_at_zero", tuneOf({}), QColor(200, 100, 50)},
        AdjustmentCase{"mono_at_one", filterAt(ImageFilter::mono, 1), QColor(118, 118, 118)},
        AdjustmentCase{"mono_at_half", filterAt(ImageFilter::mono, 0.5), QColor(159, 109, 84)},
        AdjustmentCase{"sepia_at_one", filterAt(ImageFilter::sepia, 1), QColor(165, 147, 114)},
        AdjustmentCase{"brightness_one", tuneOf({1, 0, 0, 0}), QColor(255, 228, 178)},
        AdjustmentCase{"contrast_minus_one", tuneOf({0, -1, 0, 0}), QColor(128, 128, 128)},
        AdjustmentCase{"saturation_minus_one", tuneOf({0, 0, -1, 0}), QColor(118, 118, 118)},
        AdjustmentCase{"warmth_one", tuneOf({0, 0, 0, 1}), QColor(226, 100, 25)}),
    [](const ::testing::TestParamInfo<AdjustmentCase>& info) { return std::string(info.param.name); });

TEST(ImageEditorRenderer, AtStrengthZeroEveryPixelStaysAsItWas) {
  QImage picture(64, 48, QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < 48; ++y) {
    // The largest values are 252, 235 and 220, so no channel overflows, and the pixels are opaque,
    // so premultiplied storage loses nothing.
    for (int x = 0; x < 64; ++x) picture.setPixel(x, y, qRgb(x * 4, y * 5, (x + y) * 2));
  }
  ImageDocument document;
  document.picture = makeSharedPicture(picture);
  for (ImageFilter filter : {ImageFilter::mono, ImageFilter::sepia, ImageFilter::cool, ImageFilter::warm,
                             ImageFilter::vivid, ImageFilter::fade}) {
    document.adjustments = filterAt(filter, 0);
    // A new renderer for each filter, so a background kept from the previous filter cannot pass
    // for this one's result.
    ImageRenderer renderer;
    // Compares whole images exactly, without the tolerance of the adjustment cases: strength zero
    // must not cause even a rounding step.
    EXPECT_EQ(*renderer.adjustedBackground(document, {64, 48}), picture) << int(filter);
  }
}

// The renderer works in two stages, geometry first and colour on top of it, and counts each. A
// colour change reruns the second stage alone, while a geometry change reruns both.
TEST(ImageEditorRenderer, KeepsTheAdjustedBackgroundUntilItsParametersChange) {
  ImageDocument document = rendererTestDocument({400, 300});
  document.adjustments.tune.brightness = 0.2;
  ImageRenderer renderer;
  QImage screen(200, 150, QImage::Format_ARGB32_Premultiplied);
  auto repaint = [&] {
    QPainter painter(&screen);
    renderer.paint(painter, document, QRectF(0, 0, 200, 150));
  };
  repaint();
  repaint();
  EXPECT_EQ(renderer.geometryRenders(), 1);
  EXPECT_EQ(renderer.colourRenders(), 1);
  document.adjustments.tune.brightness = 0.3;  // the colour pass alone
  repaint();
  EXPECT_EQ(renderer.geometryRenders(), 1);
  EXPECT_EQ(renderer.colourRenders(), 2);
  // Two quarter turns keep the size at 400 × 300, so the renderer has to notice the orientation
  // itself; comparing sizes would miss it.
  document.orientation.quarterTurnsLeft = 2;  // the turned picture again
  repaint();
  EXPECT_EQ(renderer.geometryRenders(), 2);
  document.strokes.push_back(defaultBrush());  // strokes never touch the background
  document.strokes.back().points = {{10, 10}, {50, 50}};
  repaint();
  EXPECT_EQ(renderer.geometryRenders(), 2);
  // The third colour pass belongs to the turn, because new geometry needs its colours applied
  // again. The stroke added none.
  EXPECT_EQ(renderer.colourRenders(), 3);
}

// One renderer is kept throughout while the model changes under it, so anything stale it held on
// to would show. The screen is half the picture's size: a layer at (100, 100) appears at (50, 50),
// and one at (300, 200) at (150, 100).
TEST(ImageEditorRenderer, RepaintFollowsEveryStepOfTheModel) {
  ImageEditorModel model(rendererTestDocument({400, 300}));
  EditorLayer box;
  box.kind = LayerKind::view;
  box.view.size = QSizeF(40, 40);
  box.view.draw = [](QPainter& painter, const QSizeF& size) { painter.fillRect(QRectF(QPointF(0, 0), size), Qt::red); };
  box.transform.position = QPointF(100, 100);
  ImageRenderer renderer;
  QImage screen(200, 150, QImage::Format_ARGB32_Premultiplied);
  auto pixelAt = [&](int x, int y) {
    QPainter painter(&screen);
    renderer.paint(painter, model.document(), QRectF(0, 0, 200, 150));
    // Finishes painting before the pixel is read from the same image.
    painter.end();
    return QColor(screen.pixel(x, y));
  };
  const QColor background(40, 90, 200);
  const int id = model.addLayer(box);
  EXPECT_EQ(pixelAt(50, 50), QColor(Qt::red));
  model.transformLayer(id, {QPointF(300, 200), 1, 0});
  EXPECT_EQ(pixelAt(50, 50), background);
  EXPECT_EQ(pixelAt(150, 100), QColor(Qt::red));
  model.undo();
  EXPECT_EQ(pixelAt(50, 50), QColor(Qt::red));
  // The id handed out by addLayer must still name the layer after the undo.
  model.removeLayer(id);
  EXPECT_EQ(pixelAt(50, 50), background);
}

// A copy of a 4000 × 3000 picture at 4 bytes per pixel takes 48 MB, so one copy per undo step
// would come to 48 GB here. Undo steps must therefore share the picture, and the renderer must
// drop its old results as it makes new ones.
TEST(ImageEditorRenderer, ThousandTuneStepsWithRepaintsKeepAtMostThreePictures) {
  // A baseline, because the count is shared by the whole process. The model and renderer live in
  // an inner scope, so the last check sees the count after both are destroyed.
  const int before = livePictureCount();
  {
    ImageEditorModel model(rendererTestDocument({4000, 3000}));
    ImageRenderer renderer;
    QImage screen(140, 105, QImage::Format_ARGB32_Premultiplied);
    for (int i = 0; i < 1000; ++i) {
      // Runs from -0.5 to 0.49 in steps of 0.01 and then starts again. Neighbouring values differ,
      // so each call is a real change, and the undo count of 1000 shows that steps are neither
      // merged nor dropped.
      model.setTune({(i % 100) / 100.0 - 0.5, 0, 0, 0});
      QPainter painter(&screen);
      renderer.paint(painter, model.document(), QRectF(0, 0, 140, 105));
    }
    EXPECT_EQ(model.undoStack().count(), 1000);
    EXPECT_LE(livePictureCount() - before, 3);
  }
  EXPECT_EQ(livePictureCount(), before);
}

// The picture is below the export limit, so stroke coordinates equal output pixels. A dash and gap
// repeat every 28 pixels, and the probes sit mid-way: 8 in the dash 0 to 16, 22 in the gap 16 to
// 28, 36 in the dash 28 to 44.
TEST(ImageEditorRenderer, DashLineLeavesGapsAlongItsLength) {
  ImageDocument document = rendererTestDocument({200, 40}, Qt::white);
  PaintStroke dash = defaultBrush();
  dash.mode = PaintMode::dashLine;
  dash.width = 4;
  dash.points = {{0, 20}, {200, 20}};
  document.strokes.push_back(dash);
  const auto en = test_support::runTask(buildTranslations(AppLocale::en));
  const QImage picture = decodePng(exportImagePng(document, *en));
  // Dashes of 16 and gaps of 12 pixels (4 and 3 pen widths).
  EXPECT_EQ(QColor(picture.pixel(8, 20)), QColor(Qt::red));
  EXPECT_EQ(QColor(picture.pixel(22, 20)), QColor(Qt::white));
  EXPECT_EQ(QColor(picture.pixel(36, 20)), QColor(Qt::red));
}

TEST(ImageEditorRenderer, PixelateAndBlurHideWhatLiesUnderTheirBoxAndViewsDrawWithAFreshPen) {
  // Stripes two pixels wide, black and white.
  QImage picture(200, 100, QImage::Format_ARGB32_Premultiplied);
  for (int x = 0; x < 200; ++x) {
    // Columns 0 and 1 are black, 2 and 3 white, and so on, so the original colour at any x follows
    // from (x / 2) % 2.
    for (int y = 0; y < 100; ++y) picture.setPixel(x, y, (x / 2) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
  }
  ImageDocument document;
  document.picture = makeSharedPicture(picture);
  PaintStroke pixelate = defaultBrush();  // width 5: blocks of 10 pixels
  pixelate.mode = PaintMode::pixelate;
  // For pixelate and blur the two points are opposite corners of a box, not a path to follow.
  pixelate.points = {{0, 0}, {100, 50}};
  PaintStroke blur = defaultBrush();
  blur.mode = PaintMode::blur;
  blur.points = {{100, 0}, {200, 50}};
  // Drawn last among the strokes, so a red pen would still be set on the painter if the renderer
  // did not reset it before the view.
  PaintStroke red = defaultBrush();
  red.points = {{0, 90}, {10, 90}};
  document.strokes = {pixelate, blur, red};
  EditorLayer view;
  view.kind = LayerKind::view;
  view.view.size = QSizeF(20, 20);
  // Sets a brush but no pen, so any outline would come from the pen the renderer hands over.
  view.view.draw = [](QPainter& painter, const QSizeF& size) {
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(QPointF(0, 0), size));
  };
  view.transform.position = QPointF(150, 75);
  document.layers.push_back(view);
  const auto en = test_support::runTask(buildTranslations(AppLocale::en));
  const QImage out = decodePng(exportImagePng(document, *en));
  // A pixelated block is one colour; the stripes under it are gone.
  EXPECT_EQ(out.pixel(21, 21), out.pixel(28, 28));
  // This pair carries the proof: column 21 was black and column 23 white. Columns 21 and 28 were
  // both black already.
  EXPECT_EQ(out.pixel(21, 21), out.pixel(23, 21));
  // The blur leaves greys where black and white stripes were.
  const QColor blurred(out.pixel(150, 25));
  // An even mix of the stripes is about 128. The wide bounds accept different blur strengths but
  // reject untouched black or white.
  EXPECT_GT(blurred.red(), 60);
  EXPECT_LT(blurred.red(), 200);
  // Below both boxes the stripes stay.
  EXPECT_EQ(QColor(out.pixel(20, 70)), QColor(Qt::black));
  EXPECT_EQ(QColor(out.pixel(22, 70)), QColor(Qt::white));
  // The view's edge is not drawn with the red stroke's pen.
  EXPECT_EQ(QColor(out.pixel(140, 75)), QColor(Qt::white));
}

// The checksum PNG expects at the end of each chunk, worked out bit by bit, lowest bit first.
quint32 rendererTestCrc32(const QByteArray& data) {
  quint32 crc = 0xFFFFFFFFu;
  for (const char byte : data) {
    // The cast keeps a byte of 0x80 or more from being sign-extended, which would disturb the
    // upper bits of the checksum.
    crc ^= quint8(byte);
    // Subtracting the low bit from zero gives a mask of all ones or all zeros, so the constant is
    // mixed in just when the bit shifted out was 1.
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// A PNG of a few dozen bytes whose header declares a picture of width × height.
QByteArray declaredPng(quint32 width, quint32 height) {
  // Lengths are passed explicitly for these byte strings, since some contain zero bytes at which a
  // plain C string would end.
  QByteArray header("IHDR", 4);
  char numbers[8];
  qToBigEndian(width, numbers);
  qToBigEndian(height, numbers + 4);
  header.append(numbers, 8);
  header.append("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, no interlace
  // The stored length counts the data without the 4 type bytes, while the checksum covers both.
  // For the header chunk that is 17 - 4 = 13.
  auto chunk = [](const QByteArray& typeAndData) {
    char length[4], crc[4];
    qToBigEndian(quint32(typeAndData.size() - 4), length);
    qToBigEndian(rendererTestCrc32(typeAndData), crc);
    return QByteArray(length, 4) + typeAndData + QByteArray(crc, 4);
  };
  return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk(header) + chunk(QByteArray("IDAT\x78\x9c\x03\x00\x00\x00\x00\x01", 12)) +
         chunk(QByteArray("IEND", 4));
}

// At 4 bytes per pixel 30000 × 30000 would need 3.6 GB, yet the file is only 65 bytes long. The
// refusal must rest on the declared size, and the exact text tells it apart from the message for
// unreadable files.
TEST(ImageEditorOpen, RefusesAPictureDeclaringGigabytesInEveryLanguage) {
  const QByteArray huge = declaredPng(30000, 30000);
  ASSERT_LT(huge.size(), 100);
  struct Case {
    AppLocale locale;
    const char16_t* expected;
  };
  const Case cases[] = {
      {AppLocale::en, u"Failed to open image editor: the picture is too large to edit"},
      {AppLocale::fr, u"Impossible d'ouvrir l'éditeur d'image : l'image est trop grande pour être modifiée"},
      {AppLocale::ar, u"تعذّر فتح محرر الصور: الصورة كبيرة جدًا ولا يمكن تعديلها"},
  };
  for (const Case& c : cases) {
    const auto texts = test_support::runTask(buildTranslations(c.locale));
    try {
      (void)openImageDocument(huge, *texts);
      ADD_FAILURE() << "a 30000 × 30000 picture was opened";
    } catch (const LocalizedFailure& failure) {
      EXPECT_EQ(failure.text(*texts), QString::fromUtf16(c.expected));
    }
  }
}

TEST(ImageEditorOpen, ReadsAPictureOnceAndRefusesWhatIsNoPicture) {
  const auto en = test_support::runTask(buildTranslations(AppLocale::en));
  QImage source(30, 20, QImage::Format_RGB32);
  source.fill(Qt::yellow);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  source.save(&buffer, "PNG");
  // Taken after the source image is made, so the difference counts just what opening creates: a
  // single shared picture.
  const int before = livePictureCount();
  const ImageDocument document = openImageDocument(bytes, *en);
  EXPECT_EQ(livePictureCount() - before, 1);
  EXPECT_EQ(document.picture->size(), QSize(30, 20));
  EXPECT_EQ(document.outputSize(), QSize(30, 20));
  // Three kinds of bad input: text, no bytes, and a real PNG cut at 40 bytes. The signature and
  // header chunk take 33, so the last one still declares a valid size but has no pixels to read.
  for (const QByteArray& bad : {QByteArray("not a picture"), QByteArray(), bytes.left(40)}) {
    try {
      (void)openImageDocument(bad, *en);
      ADD_FAILURE() << "bytes that are no picture opened";
    } catch (const LocalizedFailure& failure) {
      EXPECT_EQ(failure.text(*en), "Failed to open image editor: this file is not a picture we can read");
    }
  }
}

// A phone's photo opens as it was taken, not at its stored 60 x 30, so that
// Done exports it upright.
TEST(ImageEditorOpen, APhonePhotoOpensUprightAndExportsUpright) {
  const auto en = test_support::runTask(buildTranslations(AppLocale::en));
  // Orientation 6 asks viewers to turn the stored picture a quarter clockwise, which makes 60 × 30
  // into 30 × 60. Read row by row, {2, 0, 3, 1} is that turn: the bottom-left quarter comes to the
  // top left.
  const QByteArray phone = test_support::withExifOrientation(
      test_support::pictureBytes(test_support::quarteredPicture(QSize(60, 30)), "JPEG"), 6);
  const ImageDocument document = openImageDocument(phone, *en);
  ASSERT_EQ(document.picture->size(), QSize(30, 60));
  EXPECT_EQ(test_support::quartersMismatch(*document.picture, {2, 0, 3, 1}), QString());
  // Opening has already turned the pixels, so the export must not turn them again; a second
  // quarter turn would give 60 × 30.
  const QImage exported = decodePng(exportImagePng(document, *en));
  EXPECT_EQ(exported.size(), QSize(30, 60));
  EXPECT_EQ(test_support::quartersMismatch(exported, {2, 0, 3, 1}), QString());
}

}  // namespace
