/*
 * Builds the card for one attribute from a snapshot taken at construction: a painted type badge, a
 * title with an optional star, and two icon buttons. Texts are set in one bound callback and sizes
 * in another, both working on copies. The card never changes the attribute itself; it only calls
 * the two callbacks it was given, so a changed attribute needs a new card.
 */
#include "quelva_ravureda/src/stores/views/widgets/product_variants_wizard/simple_attribute_card.h"

#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/config/theme/text_color.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/stores/views/widgets/product_variants_wizard/variants_wizard_kit.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/line_icon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace ravureda {
namespace {

// The 28 by 28 rounded square in the type's colour with its icon.
class AttributeTypeBadge final : public QWidget {
 public:
  // The size is set only inside the scale binding, and paintEvent() works from the resulting
  // rectangle.
  explicit AttributeTypeBadge(quelva::VariantOptionType type) : type_(type) {
    UiScale::instance().bind(this, [this] { setFixedSize(UiScale::instance().size(28, 28)); });
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor fill = variantTypeBadgeColor(type_);
    const double radius = UiScale::instance().scaled(8);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(rect(), radius, radius);
    // A fifth is cut from each side, leaving 60 percent for the icon: at 28 pixels, 5.6 go on each
    // side and 16.8 remain.
    const QRectF icon = QRectF(rect()).adjusted(width() * 0.2, height() * 0.2, -width() * 0.2, -height() * 0.2);
    // The icon colour is derived from the fill, so a new badge colour needs no matching icon
    // colour here.
    paintLineIcon(painter, icon, variantTypeIcon(type_), textColor(fill));
  }

 private:
  quelva::VariantOptionType type_;
};

// The colour is drawn into the icon when the button is made; tooltips come later from the text
// binding.
QToolButton* attributeCardIconButton(LineIcon icon, const QColor& color) {
  auto* button = new QToolButton;
  button->setAutoRaise(true);
  button->setCursor(Qt::PointingHandCursor);
  button->setIcon(lineIcon(icon, color, 18));
  return button;
}

}  // namespace

// `onEdit` serves twice, as the tap action of the base card and for the edit button, so it is
// copied and must not be moved into the options.
SimpleAttributeCard::SimpleAttributeCard(const VariantAttribute& attribute, int position, std::function<void()> onEdit,
                                         std::function<void()> onDelete, QWidget* parent)
    : QuelvaCard(nullptr,
                 Options{withOpacity(currentTheme().colorScheme.primary, 5), onEdit, ClipBehavior::none, 12,
                         withOpacity(currentTheme().colorScheme.outlineVariant, 60)},
                 parent),
      position_(position) {
  // The position keeps names apart when two attributes are called the same, as in
  // "attribute-0-Size" and "attribute-1-Size".
  setObjectName(QStringLiteral("attribute-%1-%2").arg(position).arg(attribute.name));
  const Theme& theme = currentTheme();
  auto* row = new QHBoxLayout;
  contentLayout()->addLayout(row);
  row->addWidget(new AttributeTypeBadge(attribute.type), 0, Qt::AlignVCenter);
  // The title, and the required mark beside its first line.
  auto* texts = new QHBoxLayout;
  texts->setSpacing(UiScale::instance().px(4));
  title_ = new QLabel;
  // The name is free text. Without this, QLabel would guess the format and could render a name
  // containing tags as rich text.
  title_->setTextFormat(Qt::PlainText);
  title_->setWordWrap(true);
  texts->addWidget(title_);
  requiredMark_ = new QLabel(QStringLiteral("*"));
  QPalette errorPalette = requiredMark_->palette();
  errorPalette.setColor(QPalette::WindowText, theme.colorScheme.error);
  requiredMark_->setPalette(errorPalette);
  // The star is always created and only hidden when not needed, so requiredMark() never returns
  // null.
  requiredMark_->setVisible(attribute.required);
  texts->addWidget(requiredMark_, 0, Qt::AlignTop);
  // Takes up the spare width, so the star stays beside the title instead of drifting towards the
  // buttons.
  texts->addStretch(1);
  row->addLayout(texts, 1);
  edit_ = attributeCardIconButton(LineIcon::edit, theme.colorScheme.onSurfaceVariant);
  delete_ = attributeCardIconButton(LineIcon::trash, QColor::fromRgba(0xFFF44336));
  row->addWidget(edit_);
  row->addWidget(delete_);
  // Both callbacks are called without a check, so the creator has to pass callable ones.
  connect(edit_, &QToolButton::clicked, this, [onEdit] { onEdit(); });
  connect(delete_, &QToolButton::clicked, this, [onDelete] { onDelete(); });

  // `attribute` is captured as a copy because the caller's reference need not outlive the
  // constructor.
  bindTexts(this, [this, attribute] {
    title_->setText(titleText(attribute));
    edit_->setToolTip(variantsWizardTexts().edit());
    delete_->setToolTip(variantsWizardTexts().delete_());
  });
  UiScale::instance().bind(this, [this, row, theme] {
    const UiScale& scale = UiScale::instance();
    contentLayout()->setContentsMargins(scale.margins(12, 8, 6, 8));
    row->setSpacing(scale.px(10));
    title_->setFont(scale.font(theme.textTheme.titleSmall));
    // A copy of the style, so the bold weight applies to the star alone.
    TextStyle star = theme.textTheme.labelLarge;
    star.weight = 700;
    requiredMark_->setFont(scale.font(star));
  });
}

QString SimpleAttributeCard::titleText(const VariantAttribute& attribute) {
  QString text = isolatedText(attribute.name) + QStringLiteral(" (") + QString::number(attribute.values.size()) +
                 u' ' + variantTypeName(attribute.type);
  // The bracket opened above is closed only on return, which puts the required note inside it,
  // after the type.
  if (attribute.required) text += QStringLiteral(" • ") + variantsWizardTexts().required();
  return text + u')';
}

}  // namespace ravureda

#include "moc_simple_attribute_card.cpp"
