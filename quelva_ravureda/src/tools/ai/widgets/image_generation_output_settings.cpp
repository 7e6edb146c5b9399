/*
 * Builds two labelled drop-downs whose items show a label but carry the raw value as item data. A
 * pick goes from the activated signal through that data to the caller's callback and is not
 * written to settings_; the caller answers with setValues(), which stores the values and shows
 * them silently. Colours, fonts and distances are set apart from this in applyStyle(), which runs
 * again when the scale or the theme changes.
 */
#include "quelva_ravureda/src/tools/ai/widgets/image_generation_output_settings.h"

#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/tools/ai/models/image_generation_model.h"

#include <QComboBox>
#include <QLabel>
#include <QVBoxLayout>

namespace ravureda {

namespace {

QStringList outputSizeValues() {
  QStringList values;
  for (const auto size : allImageOutputSizes()) values << imageOutputSizeValue(size);
  return values;
}

QStringList outputResolutionValues() {
  QStringList values;
  for (const auto resolution : allImageResolutions()) values << imageResolutionValue(resolution);
  return values;
}

// One field: its label always above it, the drop-down below.
QComboBox* addOutputSettingsField(QVBoxLayout* column, const QString& objectName, const QString& label,
                                  const QStringList& values, const std::function<QString(const QString&)>& itemLabel,
                                  const std::function<void(const QString&)>& onChosen, QWidget* owner) {
  auto* caption = new QLabel(label, owner);
  caption->setObjectName(objectName + QStringLiteral("Label"));
  auto* field = new QComboBox(owner);
  field->setObjectName(objectName);
  caption->setBuddy(field);
  // The text may be translated while the data stays the raw value, so lookups and reports do not
  // depend on the language. Without an itemLabel the value is its own text.
  for (const QString& value : values) field->addItem(itemLabel ? itemLabel(value) : value, value);
  // Only a pick of the merchant is reported; showing a value never is.
  QObject::connect(field, &QComboBox::activated, owner, [field, onChosen](int index) {
    const QString value = field->itemData(index).toString();
    if (value.isEmpty() || !onChosen) return;
    onChosen(value);
  });
  column->addWidget(caption);
  column->addWidget(field);
  return field;
}

// Blocking signals keeps currentIndexChanged from reaching anyone who listens on the field
// directly. A value not among the items gives index -1, which leaves the field without a choice,
// so callers pass validated values.
void showOutputSettingsValue(QComboBox* field, const QString& value) {
  const QSignalBlocker quiet(field);
  field->setCurrentIndex(field->findData(value));
}

}  // namespace

// Goes from text to enum and back, so the result is spelled exactly as the item data that
// findData() compares with. Text the parser does not know becomes k2.
QString _validImageSize(const QString& value) {
  return imageOutputSizeValue(imageOutputSizeFromValue(value).value_or(ImageOutputSize::k2));
}

QString _validResolution(const QString& value) {
  return imageResolutionValue(imageResolutionFromValue(value).value_or(ImageResolution::high));
}

// The argument is moved into settings_, so the body reads only the member. Both fields must exist
// before setValues() and applyStyle() run, since these use them unchecked.
ImageGenerationOutputSettingsForm::ImageGenerationOutputSettingsForm(ImageGenerationOutputSettings settings,
                                                                     QWidget* parent)
    : QWidget(parent), settings_(std::move(settings)) {
  setObjectName(QStringLiteral("imageGenerationOutputSettings"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  imageSize_ = addOutputSettingsField(column, QStringLiteral("outputImageSize"), settings_.imageSizeLabel,
                                      outputSizeValues(), settings_.imageSizeItemLabel, settings_.onImageSizeChanged,
                                      this);
  // An empty spacer that applyStyle() resizes later. It is item 2, after the first label (0) and
  // field (1); an item inserted before it would shift that index and the gap would no longer be
  // set.
  column->addSpacing(0);
  resolution_ = addOutputSettingsField(column, QStringLiteral("outputResolution"), settings_.resolutionLabel,
                                       outputResolutionValues(), settings_.resolutionItemLabel,
                                       settings_.onResolutionChanged, this);
  setValues(settings_.imageSize, settings_.resolution);
  UiScale::instance().bind(this, [this] { applyStyle(); });
  onThemeChanged(this, [this] { applyStyle(); });
}

void ImageGenerationOutputSettingsForm::setValues(const QString& imageSize, const QString& resolution) {
  settings_.imageSize = imageSize;
  settings_.resolution = resolution;
  showOutputSettingsValue(imageSize_, _validImageSize(imageSize));
  showOutputSettingsValue(resolution_, _validResolution(resolution));
}

void ImageGenerationOutputSettingsForm::applyStyle() {
  const UiScale& scale = UiScale::instance();
  const auto& scheme = currentTheme().colorScheme;
  auto* column = static_cast<QVBoxLayout*>(layout());
  column->setSpacing(scale.px(4));
  // The gap between the two fields sits after the first field (index 2).
  if (auto* gap = column->itemAt(2)->spacerItem()) gap->changeSize(0, scale.px(settings_.spacing));
  // Each arg() call fills the lowest place marker left, so the order of the calls must follow the
  // numbers: two colours, the radius, two paddings, then the focus colour.
  const QString sheet = QStringLiteral(
                            "QComboBox { background: %1; border: 1px solid %2; border-radius: %3px;"
                            " padding: %4px %5px; }"
                            "QComboBox:focus { border: 1px solid %6; }")
                            .arg(scheme.surfaceContainerHighest.name(QColor::HexArgb), scheme.outline.name(QColor::HexArgb))
                            .arg(scale.px(settings_.borderRadius))
                            .arg(scale.px(10))
                            .arg(scale.px(12))
                            .arg(scheme.primary.name(QColor::HexArgb));
  imageSize_->setStyleSheet(sheet);
  resolution_->setStyleSheet(sheet);
  for (auto* caption : findChildren<QLabel*>()) caption->setFont(scale.font(currentTheme().textTheme.labelMedium));
  // Resizing a spacer already in a layout has no effect until the layout is invalidated.
  column->invalidate();
}

}  // namespace ravureda

#include "moc_image_generation_output_settings.cpp"
