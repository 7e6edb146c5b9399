/*
 * Keeps the image option sets in constant tables and turns one generation record to and from JSON.
 * The lookups go both ways over the same tables: a member is cast to an index to reach its texts,
 * and a text is compared with the entries in turn to find its member. Reading goes through small
 * helpers that treat a missing key and a null alike, and the display title uses the same helpers
 * on the settings. The tables therefore have to stay in step with the enum declarations.
 */
#include "quelva_ravureda/src/tools/ai/models/image_generation_model.h"

#include "quelva/core/format_error.h"

#include <array>
#include <cmath>
#include <limits>

namespace ravureda {

namespace {

// One row per shape: the member, its name for the debug text, the text the platform receives, and
// width divided by height. The row repeats its member so that searches through the table can
// return it without casting an index back.
struct AspectRatioFacts {
  ImageAspectRatio member;
  const char* name;
  const char* value;
  double ratio;  // 0: none
};

// Row order must equal the enum's declaration order, since aspectFacts uses the member's number as
// the index. Swapping two rows here alone would give both shapes each other's texts and ratios,
// with no compile error. The same order decides ties in findClosestImageAspectRatio.
constexpr std::array<AspectRatioFacts, 15> kAspectRatioFacts{{
    {ImageAspectRatio::automatic, "auto", "auto", 0},
    {ImageAspectRatio::square, "square", "1:1", 1.0},
    {ImageAspectRatio::portrait3x4, "portrait3x4", "3:4", 0.75},
    {ImageAspectRatio::portrait4x5, "portrait4x5", "4:5", 0.8},
    {ImageAspectRatio::story, "story", "9:16", 0.5625},
    {ImageAspectRatio::portrait9x32, "portrait9x32", "9:32", 0.28125},
    {ImageAspectRatio::landscape32x9, "landscape32x9", "32:9", 32.0 / 9.0},
    {ImageAspectRatio::landingPage, "landingPage", "1:8", 0.125},
    {ImageAspectRatio::landingPage1x6, "landingPage1x6", "1:6", 1.0 / 6.0},
    {ImageAspectRatio::landingPage1x5, "landingPage1x5", "1:5", 0.2},
    {ImageAspectRatio::landingPage8x1, "landingPage8x1", "8:1", 8.0},
    {ImageAspectRatio::landingPage4x1, "landingPage4x1", "4:1", 4.0},
    {ImageAspectRatio::landingPage1x4, "landingPage1x4", "1:4", 0.25},
    {ImageAspectRatio::landscape4x3, "landscape4x3", "4:3", 4.0 / 3.0},
    {ImageAspectRatio::landscape16x9, "landscape16x9", "16:9", 16.0 / 9.0},
}};

// The bounds-checked at() throws std::out_of_range for a number cast to the enum that has no row,
// instead of reading past the table.
const AspectRatioFacts& aspectFacts(ImageAspectRatio ratio) { return kAspectRatioFacts.at(std::size_t(ratio)); }

// These four arrays are indexed by the enum's number as well, so a new size or resolution needs
// its entry at the same position in both the names and the values.
constexpr std::array<const char*, 3> kOutputSizeNames{"k1", "k2", "k4"};
constexpr std::array<const char*, 3> kOutputSizeValues{"1K", "2K", "4K"};
constexpr std::array<const char*, 3> kResolutionNames{"low", "medium", "high"};
constexpr std::array<const char*, 3> kResolutionValues{"MEDIA_RESOLUTION_LOW", "MEDIA_RESOLUTION_MEDIUM",
                                                       "MEDIA_RESOLUTION_HIGH"};

// A key's value, or none when it is missing or null.
std::optional<quelva::Json> generationField(const quelva::Json& json, const QString& key) {
  if (!json.contains(key)) return std::nullopt;
  quelva::Json value = json.value(key);
  if (value.isNull()) return std::nullopt;
  return value;
}

// Gives text as it is and anything else as its JSON form, so an id sent as a number is kept
// instead of rejected.
QString generationTextForm(const quelva::Json& value) {
  return value.isString() ? value.toString() : value.dumpString();
}

// A text field that must be text when present.
std::optional<QString> generationText(const quelva::Json& json, const QString& key) {
  // Null counts as absent here, so only a present value of another kind, such as a number or a
  // list, reaches the throw.
  const std::optional<quelva::Json> value = generationField(json, key);
  if (!value) return std::nullopt;
  if (!value->isString()) {
    throw quelva::TypeError(QStringLiteral("ImageGeneration.%1: expected a string, got %2")
                                .arg(key, QLatin1String(value->kindName())));
  }
  return value->toString();
}

}  // namespace

const QList<ImageAspectRatio>& allImageAspectRatios() {
  // Built from the table on the first call and kept until the program ends, so the returned
  // reference stays valid for callers.
  static const QList<ImageAspectRatio> all = [] {
    QList<ImageAspectRatio> out;
    for (const auto& facts : kAspectRatioFacts) out.append(facts.member);
    return out;
  }();
  return all;
}

const QList<ImageOutputSize>& allImageOutputSizes() {
  static const QList<ImageOutputSize> all{ImageOutputSize::k1, ImageOutputSize::k2, ImageOutputSize::k4};
  return all;
}

const QList<ImageResolution>& allImageResolutions() {
  static const QList<ImageResolution> all{ImageResolution::low, ImageResolution::medium, ImageResolution::high};
  return all;
}

QString imageAspectRatioValue(ImageAspectRatio ratio) { return QString::fromLatin1(aspectFacts(ratio).value); }

QString imageOutputSizeValue(ImageOutputSize size) {
  return QString::fromLatin1(kOutputSizeValues.at(std::size_t(size)));
}

QString imageResolutionValue(ImageResolution resolution) {
  return QString::fromLatin1(kResolutionValues.at(std::size_t(resolution)));
}

std::optional<double> imageAspectRatioNumber(ImageAspectRatio ratio) {
  const double number = aspectFacts(ratio).ratio;
  // The automatic row holds 0 as its mark for no ratio; turning it into none keeps callers from
  // dividing by it.
  if (number <= 0) return std::nullopt;
  return number;
}

QString imageAspectRatioText(ImageAspectRatio ratio) {
  return QStringLiteral("ImageAspectRatio.") + QString::fromLatin1(aspectFacts(ratio).name);
}

QString imageOutputSizeText(ImageOutputSize size) {
  return QStringLiteral("ImageOutputSize.") + QString::fromLatin1(kOutputSizeNames.at(std::size_t(size)));
}

QString imageResolutionText(ImageResolution resolution) {
  return QStringLiteral("ImageResolution.") + QString::fromLatin1(kResolutionNames.at(std::size_t(resolution)));
}

std::optional<ImageAspectRatio> imageAspectRatioFromValue(const QString& value) {
  // The comparison is exact and case-sensitive: "16:9" finds landscape16x9, while " 16:9" or
  // "16/9" finds nothing.
  for (const auto& facts : kAspectRatioFacts)
    if (value == QLatin1String(facts.value)) return facts.member;
  return std::nullopt;
}

std::optional<ImageOutputSize> imageOutputSizeFromValue(const QString& value) {
  for (const ImageOutputSize size : allImageOutputSizes())
    if (value == QLatin1String(kOutputSizeValues.at(std::size_t(size)))) return size;
  return std::nullopt;
}

std::optional<ImageResolution> imageResolutionFromValue(const QString& value) {
  for (const ImageResolution resolution : allImageResolutions())
    if (value == QLatin1String(kResolutionValues.at(std::size_t(resolution)))) return resolution;
  return std::nullopt;
}

ImageAspectRatio findClosestImageAspectRatio(double ratio) {
  // With a NaN or infinite ratio no difference would ever be below the starting infinity, so the
  // answer is given before the search.
  if (!std::isfinite(ratio)) return ImageAspectRatio::square;
  ImageAspectRatio best = ImageAspectRatio::square;
  double smallest = std::numeric_limits<double>::infinity();
  for (const auto& facts : kAspectRatioFacts) {
    // Its ratio of 0 is only a mark. Without this skip an input of 0.05 would be nearer to it
    // (0.05) than to 1:8 (0.075).
    if (facts.member == ImageAspectRatio::automatic) continue;
    const double difference = std::abs(facts.ratio - ratio);
    // The strict comparison keeps the earlier row on a tie. For 6.0 both 8:1 and 4:1 differ by 2,
    // and 8:1 wins because it comes first. Distance is the plain difference of ratios: 0.78 is
    // 0.03 from 3:4 and 0.02 from 4:5, so it gives portrait4x5.
    if (difference < smallest) {
      best = facts.member;
      smallest = difference;
    }
  }
  return best;
}

ImageGeneration ImageGeneration::fromJson(const quelva::Json& json) {
  if (!json.isObject()) {
    throw quelva::TypeError(
        QStringLiteral("ImageGeneration: expected an object, got %1").arg(QLatin1String(json.kindName())));
  }
  ImageGeneration out;
  // A missing or null id is no error: the field stays an empty string.
  if (const auto id = generationField(json, QStringLiteral("id"))) out.id = generationTextForm(*id);
  // A title of blanks becomes an empty string, not none; displayTitle passes over both.
  if (auto title = generationText(json, QStringLiteral("title"))) out.title = title->trimmed();
  out.generatedImageUrl = generationText(json, QStringLiteral("generated_image_url"));
  // The camel-case key is read only when the snake-case one is missing or null. A snake-case value
  // of the wrong kind has already thrown by then.
  if (!out.generatedImageUrl) out.generatedImageUrl = generationText(json, QStringLiteral("generatedImageUrl"));
  out.status = generationText(json, QStringLiteral("status"));
  // Settings of another kind are dropped without an error, unlike the text fields above, so
  // displayTitle can look up keys in them directly.
  if (auto configs = generationField(json, QStringLiteral("configs")); configs && configs->isObject()) {
    out.configs = std::move(*configs);
  }
  // The camel-case date wins when present, even when it does not read.
  std::optional<quelva::Json> created = generationField(json, QStringLiteral("createdAt"));
  if (!created) created = generationField(json, QStringLiteral("created_at"));
  if (created) out.createdAt = quelva::DateTime::tryParse(generationTextForm(*created));
  return out;
}

quelva::Json ImageGeneration::toJson() const {
  // Absent fields are written as explicit nulls, so each key is present in the output; fromJson
  // reads those nulls back as none.
  const auto orNull = [](const std::optional<QString>& text) { return text ? quelva::Json(*text) : quelva::Json(); };
  quelva::Json out = quelva::Json::object();
  out.set(QStringLiteral("id"), id);
  out.set(QStringLiteral("title"), orNull(title));
  out.set(QStringLiteral("generated_image_url"), orNull(generatedImageUrl));
  out.set(QStringLiteral("status"), orNull(status));
  out.set(QStringLiteral("configs"), configs ? *configs : quelva::Json());
  out.set(QStringLiteral("created_at"), createdAt ? quelva::Json(createdAt->toIso8601()) : quelva::Json());
  return out;
}

QString ImageGeneration::displayTitle() const {
  if (title && !title->isEmpty()) return *title;
  if (configs) {
    for (const char* key : {"originalText", "prompt"}) {
      const std::optional<quelva::Json> value = generationField(*configs, QString::fromLatin1(key));
      // A key that is missing, null or blank after trimming lets the next one be tried, so
      // "originalText" of "  " falls through to "prompt".
      if (!value) continue;
      const QString text = generationTextForm(*value).trimmed();
      if (!text.isEmpty()) return text;
    }
  }
  // An id shorter than six characters is used whole, and an empty id gives just "#".
  return QStringLiteral("#") + id.left(6);
}

bool ImageGeneration::isProcessing() const {
  // A status of none equals neither text, so a record without a status does not count as running.
  return status == QStringLiteral("pending") || status == QStringLiteral("processing");
}

}  // namespace ravureda
