#pragma once
// Pieces the views of the variants wizard share: the texts, the type's
// icon, name and badge colour, the confirmation of destructive steps, and
// the captions and fields of the settings dialogs.

#include "quelva/products/product_status.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/i18n/strings_merchant_store_products_create_view.h"

#include <qcorotask.h>

#include <QColor>
#include <QString>

#include <functional>

class QImage;
class QLabel;
class QPainter;
class QRectF;
class QLineEdit;
class QPushButton;
class QWidget;

namespace ravureda {

class TranslationsMerchantStoreProductsCreateViewVariantsWizardAr;
// The wizard's group of the current language.
[[nodiscard]] const TranslationsMerchantStoreProductsCreateViewVariantsWizardAr& variantsWizardTexts();

[[nodiscard]] LineIcon variantTypeIcon(quelva::VariantOptionType type);
// "Text", "Image" or "Color" in the current language.
[[nodiscard]] QString variantTypeName(quelva::VariantOptionType type);
// The attribute card's badge: blue for text, green for image, purple for colour.
[[nodiscard]] QColor variantTypeBadgeColor(quelva::VariantOptionType type);

// Covers `box` with `image`, cut to a rounded rectangle of `radius`.
void paintVariantsCover(QPainter& painter, const QRectF& box, const QImage& image, double radius);

// Asks before a removal: true only when "Delete" was pressed; "Cancel", a
// tap outside and Escape answer false.
QCoro::Task<bool> confirmVariantsWizardDelete(QWidget* context, QString title, QString message);

// A caption of the settings dialogs: medium label, weight 600, muted, at the
// left edge in every direction; worded again on every change of language.
[[nodiscard]] QLabel* variantsDialogSectionTitle(std::function<QString()> text);
// A dense field of the settings dialogs with its label as placeholder and
// `icon` before the text.
[[nodiscard]] QLineEdit* variantsDialogLineEdit(LineIcon icon);
// A compact button: filled, outlined or text, with an icon.
enum class VariantsButtonKind { filled, outlined, text };
[[nodiscard]] QPushButton* variantsButton(VariantsButtonKind kind, LineIcon icon, const QColor& iconColor);

}  // namespace ravureda
