#pragma once
// The landing-page generator's shape field: the ten tall and wide shapes a
// landing-page image is made in, each with its outline glyph, under an
// always-floating label. It shows the value it is given and reports the
// merchant's pick; the caller keeps the value.

#include "quelva_ravureda/src/tools/ai/models/image_generation_model.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class QComboBox;
class QLabel;

namespace ravureda {

// The offered shapes, in the order of the field.
[[nodiscard]] const QList<ImageAspectRatio>& landingPageAspectRatios();

// The look of the settings panel's fields: the label above, a filled field
// (the highest surface container at 42 %), an outline in the outline-variant
// colour at 40 % that turns primary, 1.5 wide, while the field has focus.
// Gives the label made for the field.
QLabel* imageLandingPageGenerationFieldDecoration(QComboBox* field, const QString& label, QWidget* parent);

class ImageLandingPageAspectRatioDropdown final : public QWidget {
  Q_OBJECT

 public:
  ImageLandingPageAspectRatioDropdown(ImageAspectRatio value, std::function<void(ImageAspectRatio)> onChanged,
                                      const QString& label, QWidget* parent = nullptr);
  // Shows `value` without reporting it.
  void setValue(ImageAspectRatio value);
  [[nodiscard]] QComboBox* field() const { return field_; }

 private:
  std::function<void(ImageAspectRatio)> onChanged_;
  QComboBox* field_ = nullptr;
};

}  // namespace ravureda
