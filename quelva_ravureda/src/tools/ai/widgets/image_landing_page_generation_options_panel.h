#pragma once
// The settings of the next landing-page image: its shape, the image and
// content models, the output size and the reference resolution. A choice
// takes effect at once: the panel keeps it as its own value and reports it;
// there is no apply or cancel. Shared by the landing-page image generator and
// the landing-page wizard.

#include "quelva/configs/app_config.h"
#include "quelva_ravureda/src/tools/ai/models/image_generation_model.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;

namespace ravureda {

class ImageGenerationOutputSettingsForm;
class ImageLandingPageAspectRatioDropdown;

// One titled block of the panel: the title (small, bold), 6 below it the
// description (muted), 14 below that the content.
class LandingPageGenerationOptionsSection final : public QWidget {
  Q_OBJECT

 public:
  LandingPageGenerationOptionsSection(const QString& title, const QString& description, QWidget* child,
                                      QWidget* parent = nullptr);
};

struct ImageLandingPageGenerationOptions {
  ImageAspectRatio aspectRatio = ImageAspectRatio::portrait9x32;
  std::optional<QString> imageModelId;
  std::optional<QString> textModelId;
  ImageOutputSize outputSize = ImageOutputSize::k2;
  ImageResolution resolution = ImageResolution::high;
  bool operator==(const ImageLandingPageGenerationOptions&) const = default;
};

struct ImageLandingPageGenerationOptionsCallbacks {
  std::function<void(ImageAspectRatio)> onAspectRatioChanged;
  std::function<void(QString)> onImageModelChanged;
  std::function<void(QString)> onTextModelChanged;
  std::function<void(ImageOutputSize)> onOutputSizeChanged;
  std::function<void(ImageResolution)> onResolutionChanged;
};

class ImageLandingPageGenerationOptionsPanel final : public QWidget {
  Q_OBJECT

 public:
  // The configured models, in configuration order; with either list empty
  // the pickers give way to the no-models text.
  ImageLandingPageGenerationOptionsPanel(ImageLandingPageGenerationOptions options, QList<quelva::AIModel> imageModels,
                                         QList<quelva::AIModel> textModels,
                                         ImageLandingPageGenerationOptionsCallbacks callbacks,
                                         QWidget* parent = nullptr);

  [[nodiscard]] const ImageLandingPageGenerationOptions& options() const { return options_; }
  // Shows other values without reporting them.
  void setOptions(const ImageLandingPageGenerationOptions& options);

  [[nodiscard]] ImageLandingPageAspectRatioDropdown* aspectRatioField() const { return aspectRatio_; }
  // Null without models.
  [[nodiscard]] QComboBox* imageModelField() const { return imageModel_; }
  [[nodiscard]] QComboBox* textModelField() const { return textModel_; }
  // Null with models.
  [[nodiscard]] QLabel* noModelsText() const { return noModels_; }
  [[nodiscard]] ImageGenerationOutputSettingsForm* outputSettings() const { return output_; }

 private:
  void showValues(const ImageLandingPageGenerationOptions& options);

  ImageLandingPageGenerationOptions options_;
  QList<quelva::AIModel> imageModels_;
  QList<quelva::AIModel> textModels_;
  ImageLandingPageGenerationOptionsCallbacks callbacks_;
  ImageLandingPageAspectRatioDropdown* aspectRatio_ = nullptr;
  QComboBox* imageModel_ = nullptr;
  QComboBox* textModel_ = nullptr;
  QLabel* noModels_ = nullptr;
  ImageGenerationOutputSettingsForm* output_ = nullptr;
};

}  // namespace ravureda
