#pragma once
// The application's record of one AI image generation, as the platform's
// image-generations service gives it, and the option sets the image tools
// share. Member orders are fixed: the menus list them in this order and the
// nearest-shape search keeps the first of two equally near shapes.

#include "quelva/core/date_time.h"
#include "quelva/core/json.h"

#include <QList>
#include <QString>

#include <optional>

namespace ravureda {

enum class ImageAspectRatio {
  automatic,  // "auto": the shape of the image being edited
  square,
  portrait3x4,
  portrait4x5,
  story,
  portrait9x32,
  landscape32x9,
  landingPage,
  landingPage1x6,
  landingPage1x5,
  landingPage8x1,
  landingPage4x1,
  landingPage1x4,
  landscape4x3,
  landscape16x9,
};
enum class ImageOutputSize { k1, k2, k4 };
enum class ImageResolution { low, medium, high };
enum class AiStudioMode { generate, edit };
enum class ImageGenerationTaskStatus { sending, pending, processing, completed, failed };

// Every member in declaration order.
[[nodiscard]] const QList<ImageAspectRatio>& allImageAspectRatios();
[[nodiscard]] const QList<ImageOutputSize>& allImageOutputSizes();
[[nodiscard]] const QList<ImageResolution>& allImageResolutions();

// What the platform receives ("16:9", "2K", "MEDIA_RESOLUTION_HIGH").
[[nodiscard]] QString imageAspectRatioValue(ImageAspectRatio ratio);
[[nodiscard]] QString imageOutputSizeValue(ImageOutputSize size);
[[nodiscard]] QString imageResolutionValue(ImageResolution resolution);
// Width divided by height; none for the automatic shape.
[[nodiscard]] std::optional<double> imageAspectRatioNumber(ImageAspectRatio ratio);
// "ImageAspectRatio.square" and so on: the type name, a full stop, the member.
[[nodiscard]] QString imageAspectRatioText(ImageAspectRatio ratio);
[[nodiscard]] QString imageOutputSizeText(ImageOutputSize size);
[[nodiscard]] QString imageResolutionText(ImageResolution resolution);

// The member whose value is exactly `value`, else none.
[[nodiscard]] std::optional<ImageAspectRatio> imageAspectRatioFromValue(const QString& value);
[[nodiscard]] std::optional<ImageOutputSize> imageOutputSizeFromValue(const QString& value);
[[nodiscard]] std::optional<ImageResolution> imageResolutionFromValue(const QString& value);
// The shape nearest to width divided by height `ratio`, the automatic one
// left out; of two equally near, the one declared first. A ratio that is
// not a number or infinite gives the square.
[[nodiscard]] ImageAspectRatio findClosestImageAspectRatio(double ratio);

// One generation. The reader takes both spellings of the keys the platform
// has used; the writer only the snake-case ones, so what it writes reads back
// the same.
struct ImageGeneration {
  QString id;
  std::optional<QString> title;
  std::optional<QString> generatedImageUrl;
  std::optional<QString> status;
  // The generation's settings (prompt, model, shape); only a JSON object is kept.
  std::optional<quelva::Json> configs;
  std::optional<quelva::DateTime> createdAt;

  // Throws quelva::TypeError when `json` is no object, or when "title",
  // "status" or the image address is neither text nor null.
  [[nodiscard]] static ImageGeneration fromJson(const quelva::Json& json);
  [[nodiscard]] quelva::Json toJson() const;

  // The title, else the settings' "originalText" or "prompt", else "#" and
  // the first six characters of the id.
  [[nodiscard]] QString displayTitle() const;
  // Still running on the platform ("pending" or "processing", exactly).
  [[nodiscard]] bool isProcessing() const;

  bool operator==(const ImageGeneration&) const = default;
};

}  // namespace ravureda
