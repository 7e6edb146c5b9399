#pragma once
// The two output choices of an image generation as a form: the size of the
// image the generator returns and the resolution at which the reference
// images are sent. The caller keeps the values: the form shows what it is
// given and reports what the merchant picks.

#include <QString>
#include <QWidget>

#include <functional>

class QComboBox;

namespace ravureda {

// The value itself when it is one of "1K", "2K", "4K" (exactly), else "2K".
[[nodiscard]] QString _validImageSize(const QString& value);
// The value itself when it is one of the three "MEDIA_RESOLUTION_..." values,
// else "MEDIA_RESOLUTION_HIGH".
[[nodiscard]] QString _validResolution(const QString& value);

struct ImageGenerationOutputSettings {
  QString imageSize;
  QString resolution;
  std::function<void(const QString&)> onImageSizeChanged;
  std::function<void(const QString&)> onResolutionChanged;
  QString imageSizeLabel;
  QString resolutionLabel;
  std::function<QString(const QString&)> imageSizeItemLabel;
  std::function<QString(const QString&)> resolutionItemLabel;
  double spacing = 12;
  double borderRadius = 14;
};

class ImageGenerationOutputSettingsForm final : public QWidget {
  Q_OBJECT

 public:
  explicit ImageGenerationOutputSettingsForm(ImageGenerationOutputSettings settings, QWidget* parent = nullptr);

  // Shows these values (a value outside the lists shows its fallback) without
  // reporting anything; the caller's answer to a pick.
  void setValues(const QString& imageSize, const QString& resolution);

  [[nodiscard]] QComboBox* imageSizeField() const { return imageSize_; }
  [[nodiscard]] QComboBox* resolutionField() const { return resolution_; }

 private:
  void applyStyle();

  ImageGenerationOutputSettings settings_;
  QComboBox* imageSize_ = nullptr;
  QComboBox* resolution_ = nullptr;
};

}  // namespace ravureda
