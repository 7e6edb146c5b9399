/*
 * Supplies the wizard's views with the look of each option type, a cover painter, a removal
 * question and ready-made dialog widgets. Nothing is remembered between calls: words come from the
 * current translations, colours from the theme in force at the call, and scaled fonts and margins
 * from UiScale. The widget builders return objects without a parent, so the caller must put them
 * in a layout or otherwise take ownership.
 */
#include "quelva_ravureda/src/stores/views/widgets/product_variants_wizard/variants_wizard_kit.h"

#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_merchant_store_products_create_view.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/config/theme/theme_style_sheet.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QLineEdit>
#include <QPushButton>

namespace ravureda {

const TranslationsMerchantStoreProductsCreateViewVariantsWizardAr& variantsWizardTexts() {
  return LocaleSettings::instance().currentTranslations().merchantStoreProductsCreateView().variantsWizard();
}

// Text leaves the switch by break and shares the final return with a value outside the enum. There
// is no default, so compilers can warn here when a type is added.
LineIcon variantTypeIcon(quelva::VariantOptionType type) {
  switch (type) {
    case quelva::VariantOptionType::color:
      return LineIcon::palette;
    case quelva::VariantOptionType::image:
      return LineIcon::image;
    case quelva::VariantOptionType::text:
      break;
  }
  return LineIcon::textFields;
}

QString variantTypeName(quelva::VariantOptionType type) {
  switch (type) {
    case quelva::VariantOptionType::color:
      return variantsWizardTexts().color();
    case quelva::VariantOptionType::image:
      return variantsWizardTexts().image();
    case quelva::VariantOptionType::text:
      break;
  }
  return variantsWizardTexts().textOption();
}

QColor variantTypeBadgeColor(quelva::VariantOptionType type) {
  // The Material blue, green and purple: the type's own colour, the same in
  // every theme so that merchants learn it.
  switch (type) {
    case quelva::VariantOptionType::color:
      return QColor::fromRgba(0xFF9C27B0);
    case quelva::VariantOptionType::image:
      return QColor::fromRgba(0xFF4CAF50);
    case quelva::VariantOptionType::text:
      break;
  }
  return QColor::fromRgba(0xFF2196F3);
}

// The image is scaled until it fills the box and is centred on it, so the longer side is cut
// equally at both ends. A 400 x 200 image in a 100 x 100 box becomes 200 x 100 and loses 50 at the
// left and 50 at the right.
void paintVariantsCover(QPainter& painter, const QRectF& box, const QImage& image, double radius) {
  QPainterPath clip;
  clip.addRoundedRect(box, radius, radius);
  // setClipPath replaces the clip the caller had; restore brings it back, so later painting is not
  // cut to this box.
  painter.save();
  painter.setClipPath(clip);
  const QSizeF scaled = QSizeF(image.size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
  painter.drawImage(QRectF(box.center() - QPointF(scaled.width() / 2, scaled.height() / 2), scaled), image);
  painter.restore();
}

// The strings are taken by value because the coroutine outlives the call: its frame keeps them,
// and `texts`, while the question is open.
QCoro::Task<bool> confirmVariantsWizardDelete(QWidget* context, QString title, QString message) {
  const auto& general = LocaleSettings::instance().currentTranslations().app().general();
  SnackbarContextX::ConfirmTexts texts;
  texts.title = std::move(title);
  texts.text = std::move(message);
  texts.cancel = general.cancel();
  texts.confirm = general.delete_();
  const bool confirmed = co_await SnackbarContextX::confirm(context, texts);
  co_return confirmed;
}

QLabel* variantsDialogSectionTitle(std::function<QString()> text) {
  auto* label = new QLabel;
  // The closure owns `text`, since it is run again long after this function has returned.
  bindTexts(label, [label, text = std::move(text)] { label->setText(text()); });
  // Keeps characters such as < in a translation from being read as markup.
  label->setTextFormat(Qt::PlainText);
  // At the left edge in right-to-left layouts too.
  label->setAlignment(Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignVCenter);
  const Theme& theme = currentTheme();
  // A copy, so the weight changes for this label and not in the theme; the closure below keeps it
  // for later changes of scale.
  TextStyle style = theme.textTheme.labelMedium;
  style.weight = 600;
  UiScale::instance().bind(label, [label, style] {
    label->setFont(UiScale::instance().font(style));
    label->setContentsMargins(0, 0, 0, UiScale::instance().px(6));
  });
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, theme.roles.mutedText);
  label->setPalette(palette);
  return label;
}

QLineEdit* variantsDialogLineEdit(LineIcon icon) {
  auto* field = new QLineEdit;
  field->addAction(lineIcon(icon, currentTheme().roles.mutedText, 16), QLineEdit::LeadingPosition);
  field->setClearButtonEnabled(false);
  UiScale::instance().bind(field, [field] { field->setTextMargins(UiScale::instance().margins(4, 2, 4, 2)); });
  return field;
}

QPushButton* variantsButton(VariantsButtonKind kind, LineIcon icon, const QColor& iconColor) {
  auto* button = new QPushButton;
  button->setCursor(Qt::PointingHandCursor);
  // A kind other than filled or outlined gets the text role. The icon's colour is not derived from
  // the kind, so the caller must pass one that shows on that background.
  setThemeRole(button, kind == VariantsButtonKind::filled     ? ThemeRole::filledButton
                       : kind == VariantsButtonKind::outlined ? ThemeRole::outlinedButton
                                                              : ThemeRole::textButton);
  button->setIcon(lineIcon(icon, iconColor, 16));
  return button;
}

}  // namespace ravureda
