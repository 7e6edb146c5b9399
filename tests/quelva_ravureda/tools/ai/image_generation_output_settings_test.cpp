/*
 * Checks how two validating functions replace size and resolution strings they do not know, and
 * how a form built on them reports choices. The first test calls the functions directly. The
 * second fills a settings struct with callbacks and label makers, builds the form, reads its two
 * combo boxes and emits their signal by hand, while two string lists record what the callbacks
 * received.
 */
#include "quelva_ravureda/src/tools/ai/widgets/image_generation_output_settings.h"

#include <QComboBox>

#include <gtest/gtest.h>

namespace ravureda {
namespace {

TEST(ImageGenerationOutputSettings, ValuesOutsideTheListsFallBack) {
  // One string goes to both functions, so "1K" passes as a size and falls back to
  // MEDIA_RESOLUTION_HIGH as a resolution. Case matters: "media_resolution_low" gives the HIGH
  // fallback, not LOW.
  const struct {
    const char* given;
    const char* size;
    const char* resolution;
  } cases[] = {{"", "2K", "MEDIA_RESOLUTION_HIGH"},
               {"2k", "2K", "MEDIA_RESOLUTION_HIGH"},
               {"HIGH", "2K", "MEDIA_RESOLUTION_HIGH"},
               {"1K", "1K", "MEDIA_RESOLUTION_HIGH"},
               {"4K", "4K", "MEDIA_RESOLUTION_HIGH"},
               {"MEDIA_RESOLUTION_LOW", "2K", "MEDIA_RESOLUTION_LOW"},
               {"media_resolution_low", "2K", "MEDIA_RESOLUTION_HIGH"}};
  for (const auto& c : cases) {
    EXPECT_EQ(_validImageSize(QString::fromLatin1(c.given)), QString::fromLatin1(c.size)) << c.given;
    EXPECT_EQ(_validResolution(QString::fromLatin1(c.given)), QString::fromLatin1(c.resolution)) << c.given;
  }
}

TEST(ImageGenerationOutputSettings, ShowsFallbacksQuietlyAndReportsOnlyPicks) {
  QStringList sizes, resolutions;
  ImageGenerationOutputSettings settings;
  settings.imageSize = QStringLiteral("2k");
  settings.resolution = QStringLiteral("HIGH");
  settings.onImageSizeChanged = [&](const QString& value) { sizes << value; };
  settings.onResolutionChanged = [&](const QString& value) { resolutions << value; };
  settings.imageSizeLabel = QStringLiteral("Output size");
  settings.resolutionLabel = QStringLiteral("Reference resolution");
  settings.imageSizeItemLabel = [](const QString& value) { return QStringLiteral("Size ") + value; };
  // Drops the first two parts between underscores: "MEDIA_RESOLUTION_MEDIUM" leaves "MEDIUM",
  // shown as "medium". The item data keeps the full value.
  settings.resolutionItemLabel = [](const QString& value) { return value.section(QLatin1Char('_'), 2).toLower(); };
  ImageGenerationOutputSettingsForm form(settings);
  QComboBox* size = form.imageSizeField();
  QComboBox* resolution = form.resolutionField();
  ASSERT_EQ(size->count(), 3);
  EXPECT_EQ(size->itemText(0), QStringLiteral("Size 1K"));
  EXPECT_EQ(resolution->itemData(0).toString(), QStringLiteral("MEDIA_RESOLUTION_LOW"));
  EXPECT_EQ(resolution->itemText(1), QStringLiteral("medium"));
  EXPECT_EQ(size->currentData().toString(), QStringLiteral("2K"));
  EXPECT_EQ(resolution->currentData().toString(), QStringLiteral("MEDIA_RESOLUTION_HIGH"));
  // Moves both selections without running the callbacks.
  form.setValues(QStringLiteral("4K"), QStringLiteral("MEDIA_RESOLUTION_LOW"));
  EXPECT_EQ(size->currentData().toString(), QStringLiteral("4K"));
  EXPECT_TRUE(sizes.isEmpty());
  EXPECT_TRUE(resolutions.isEmpty());

  // Emitting the signal leaves the current item at "4K", so the "1K" reported below comes from the
  // signal's index.
  emit size->activated(0);
  emit resolution->activated(1);
  EXPECT_EQ(sizes, QStringList({"1K"}));
  EXPECT_EQ(resolutions, QStringList({"MEDIA_RESOLUTION_MEDIUM"}));
  // Index -1 has no item behind it, so nothing may be added to the list.
  emit size->activated(-1);  // an empty choice
  EXPECT_EQ(sizes.size(), 1);
}

}  // namespace
}  // namespace ravureda
