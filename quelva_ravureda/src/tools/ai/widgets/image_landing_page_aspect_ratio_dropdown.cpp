/*
 * Offers a fixed list of aspect ratios in a labelled drop-down, each with a small picture of its
 * shape. Items carry the ratio's text value as data: a pick is matched back to the enum through
 * landingPageAspectRatios() before it is reported, and setValue() goes the other way without
 * signals. Texts, pictures and sizes are read while the widget is built. The field's look comes
 * from a free function that can dress other combo boxes too.
 */
#include "quelva_ravureda/src/tools/ai/widgets/image_landing_page_aspect_ratio_dropdown.h"

#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/tools/ai/ai_generation_choices.h"
#include "quelva_ravureda/src/tools/ai/widgets/aspect_ratio_icon_widget.h"

#include <QComboBox>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

namespace ravureda {

namespace {

QString landingFieldColor(QColor color, double opacity) {
  color.setAlphaF(color.alphaF() * opacity);
  return color.name(QColor::HexArgb);
}

}  // namespace

// The order here is the order of the items, and the same list turns a pick back into its enum, so
// a ratio added here is both shown and reported. The list is built once, on the first call.
const QList<ImageAspectRatio>& landingPageAspectRatios() {
  static const QList<ImageAspectRatio> ratios = {
      ImageAspectRatio::portrait9x32,   ImageAspectRatio::landingPage,   ImageAspectRatio::landingPage1x6,
      ImageAspectRatio::landingPage1x5, ImageAspectRatio::story,         ImageAspectRatio::square,
      ImageAspectRatio::portrait3x4,    ImageAspectRatio::landscape4x3,  ImageAspectRatio::landscape16x9,
      ImageAspectRatio::landscape32x9};
  return ratios;
}

// Styles the field in place and returns a new caption owned by the parent, which the caller still
// has to add to a layout. The field needs its object name beforehand, because the caption's name
// is derived from it.
QLabel* imageLandingPageGenerationFieldDecoration(QComboBox* field, const QString& label, QWidget* parent) {
  const UiScale& scale = UiScale::instance();
  const auto& scheme = currentTheme().colorScheme;
  const QColor fill = scheme.surfaceContainerHighest.isValid() ? scheme.surfaceContainerHighest : scheme.surface;
  // The focus border grows with the scale but is never thinner than 1.5, so it stays wider than
  // the normal border of 1.
  field->setStyleSheet(QStringLiteral("QComboBox { background: %1; border: 1px solid %2; border-radius: %3px;"
                                      " padding: %4px %5px; }"
                                      "QComboBox:focus { border: %6px solid %7; }")
                           .arg(landingFieldColor(fill, 0.42), landingFieldColor(scheme.outlineVariant, 0.40))
                           .arg(scale.px(12))
                           .arg(scale.px(10))
                           .arg(scale.px(12))
                           .arg(std::max(1.5, scale.scaled(1.5)))
                           .arg(scheme.primary.name(QColor::HexArgb)));
  field->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  auto* caption = new QLabel(label, parent);
  caption->setObjectName(field->objectName() + QStringLiteral("Label"));
  caption->setBuddy(field);
  caption->setFont(scale.font(currentTheme().textTheme.labelMedium));
  return caption;
}

ImageLandingPageAspectRatioDropdown::ImageLandingPageAspectRatioDropdown(ImageAspectRatio value,
                                                                         std::function<void(ImageAspectRatio)> onChanged,
                                                                         const QString& label, QWidget* parent)
    : QWidget(parent), onChanged_(std::move(onChanged)) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(UiScale::instance().px(4));
  field_ = new QComboBox(this);
  field_->setObjectName(QStringLiteral("landingPageAspectRatio"));
  const Translations& texts = LocaleSettings::instance().currentTranslations();
  const int side = UiScale::instance().px(22);
  field_->setIconSize(QSize(side, side));
  for (const ImageAspectRatio ratio : landingPageAspectRatios()) {
    AspectRatioIconWidget glyph(ratio, false);
    // The glyph is never shown or laid out, so it has to be given its size before grab() renders
    // it; otherwise the picture would have the default size of a new widget.
    glyph.resize(glyph.sizeHint());
    const QPixmap picture = glyph.grab();
    field_->addItem(QIcon(picture), imageAspectRatioDisplayName(ratio, texts), imageAspectRatioValue(ratio));
  }
  column->addWidget(imageLandingPageGenerationFieldDecoration(field_, label, this));
  column->addWidget(field_);
  setValue(value);
  connect(field_, &QComboBox::activated, this, [this](int index) {
    const QString chosen = field_->itemData(index).toString();
    // An index without item data gives an empty string, and nothing is reported.
    if (chosen.isEmpty()) return;
    for (const ImageAspectRatio ratio : landingPageAspectRatios()) {
      if (imageAspectRatioValue(ratio) != chosen) continue;
      if (onChanged_) onChanged_(ratio);
      return;
    }
  });
}

// landingPage, for example, selects index 1. A ratio outside the list gives -1 and leaves the
// field without a choice. The blocker keeps listeners on the field's own index signals from taking
// this for a change.
void ImageLandingPageAspectRatioDropdown::setValue(ImageAspectRatio value) {
  const QSignalBlocker quiet(field_);
  field_->setCurrentIndex(field_->findData(imageAspectRatioValue(value)));
}

}  // namespace ravureda

#include "moc_image_landing_page_aspect_ratio_dropdown.cpp"
