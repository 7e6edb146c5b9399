/*
 * Keeps two pieces of state side by side: the attribute list shown as cards, and the variant tree
 * built from it. The constructor unrolls an initial tree into attributes, and render() draws both.
 * A saved or removed attribute goes through regeneratePreview(), which rebuilds the tree over the
 * old one, draws it and then tells the owner. An edit inside the tree comes back through
 * changeFromTree(), which replaces the preview and leaves the attribute list as it is. Panels and
 * confirmations answer later, so their callbacks check that the wizard still exists.
 */
#include "quelva_ravureda/src/stores/views/widgets/product_variants_wizard/product_variants_wizard.h"

#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/config/theme/theme_style_sheet.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/stores/views/widgets/product_variants_wizard/attribute_panel.h"
#include "quelva_ravureda/src/stores/views/widgets/product_variants_wizard/simple_attribute_card.h"
#include "quelva_ravureda/src/stores/views/widgets/product_variants_wizard/variant_tree.h"
#include "quelva_ravureda/src/stores/views/widgets/product_variants_wizard/variants_wizard_kit.h"
#include "quelva_ravureda/src/widgets/layout_kit.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/reorderable_card_list.h"
#include "quelva_ravureda/src/widgets/side_panel.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace ravureda {

using quelva::ProductVariant;

ProductVariantsWizard::ProductVariantsWizard(std::optional<ProductVariant> initial, QStringList images,
                                             OnChange onChange, QWidget* parent)
    : QWidget(parent), images_(std::move(images)), onChange_(std::move(onChange)) {
  setObjectName(QStringLiteral("productVariantsWizard"));
  // The attributes have to be read before the move, which leaves `initial` without its content.
  if (initial) {
    attributes_ = loadAttributesRecursively(*initial);
    preview_ = std::move(initial);
  }
  const Theme& theme = currentTheme();
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(0, 0, 0, 0);

  list_ = new ReorderableCardList;
  list_->onMove = [this](int from, int to) { moveAttribute(from, to); };
  column_->addWidget(list_);

  empty_ = new QFrame;
  empty_->setObjectName(QStringLiteral("variantsWizardEmpty"));
  empty_->setStyleSheet(QStringLiteral("QFrame#variantsWizardEmpty { border: 1px solid %1; border-radius: 16px; }")
                            .arg(withOpacity(theme.colorScheme.outlineVariant, 80).name(QColor::HexArgb)));
  auto* emptyColumn = new QVBoxLayout(empty_);
  emptyColumn->addWidget(new LineIconWidget(LineIcon::palette, theme.colorScheme.primary, 48), 0, Qt::AlignHCenter);
  auto* emptyTitle = new QLabel;
  emptyTitle->setAlignment(Qt::AlignCenter);
  auto* emptyLine = new QLabel;
  emptyLine->setAlignment(Qt::AlignCenter);
  emptyLine->setWordWrap(true);
  QPalette muted = emptyLine->palette();
  muted.setColor(QPalette::WindowText, theme.roles.mutedText);
  emptyLine->setPalette(muted);
  emptyAdd_ = variantsButton(VariantsButtonKind::filled, LineIcon::add, filledButtonForeground(theme));
  emptyAdd_->setObjectName(QStringLiteral("variantsWizardEmptyAdd"));
  emptyColumn->addWidget(emptyTitle);
  emptyColumn->addWidget(emptyLine);
  emptyColumn->addWidget(emptyAdd_, 0, Qt::AlignHCenter);
  column_->addWidget(empty_);

  buttons_ = new QWidget;
  // Two equal buttons side by side; one above the other where a narrow
  // window or a wide face would cut a label.
  auto* buttonRow = new StackingRow(buttons_);
  add_ = variantsButton(VariantsButtonKind::filled, LineIcon::add, filledButtonForeground(theme));
  add_->setObjectName(QStringLiteral("variantsWizardAdd"));
  regenerate_ = variantsButton(VariantsButtonKind::outlined, LineIcon::refresh, theme.colorScheme.primary);
  regenerate_->setObjectName(QStringLiteral("variantsWizardRegenerate"));
  buttonRow->addWidget(add_, 1);
  buttonRow->addWidget(regenerate_, 1);
  column_->addWidget(buttons_);
  // The tree goes above this: the owner's panel scrolls, and the wizard
  // keeps its parts together at the top.
  column_->addStretch(1);

  // The lambda drops the bool that clicked() sends. Connected directly, `false` would convert to
  // position 0 and open the first attribute instead of a new one.
  connect(emptyAdd_, &QPushButton::clicked, this, [this] { showAttributeDialog(); });
  connect(add_, &QPushButton::clicked, this, [this] { showAttributeDialog(); });
  connect(regenerate_, &QPushButton::clicked, this, [this] { regeneratePreview(); });

  bindTexts(this, [this, emptyTitle, emptyLine] {
    const auto& texts = variantsWizardTexts();
    emptyTitle->setText(texts.noOptionsYet());
    emptyLine->setText(texts.addFirstOptionShow());
    emptyAdd_->setText(texts.addOption());
    add_->setText(texts.addAttribute());
    regenerate_->setText(texts.regenerate());
  });
  // `theme` is captured as a copy, so the stored callback does not depend on the constructor's
  // reference.
  UiScale::instance().bind(this, [this, emptyColumn, emptyTitle, buttonRow, theme] {
    const UiScale& scale = UiScale::instance();
    column_->setSpacing(scale.px(12));
    emptyColumn->setContentsMargins(scale.margins(24));
    emptyColumn->setSpacing(scale.px(8));
    emptyTitle->setFont(scale.font(theme.textTheme.titleMedium));
    buttonRow->setSpacing(scale.px(8));
  });
  // Comes last because render() uses the list, the empty state, the buttons and the closing
  // stretch of the column.
  render();
}

// Makes new cards each time, since every card's callbacks hold the position it was built with;
// after a move or a removal the old ones would point at the wrong attribute.
void ProductVariantsWizard::render() {
  const bool listed = !attributes_.isEmpty();
  QList<QWidget*> cards;
  for (qsizetype i = 0; i < attributes_.size(); ++i) {
    const int position = int(i);
    cards.append(new SimpleAttributeCard(
        attributes_[i], position, [this, position] { showAttributeDialog(position); },
        [this, position] { confirmRemoveAttribute(position); }));
  }
  list_->setCards(cards);
  list_->setVisible(listed);
  empty_->setVisible(!listed);
  buttons_->setVisible(listed);
  // A tree needs both an attribute and a preview. An initial variant without options yields no
  // attributes, so it shows the empty state although preview_ is set.
  if (listed && preview_) {
    if (tree_ == nullptr) {
      tree_ = new VariantTree(*preview_, images_, [this](const ProductVariant& variant) { changeFromTree(variant); });
      // The last item of the column is the stretch. With list, empty state, buttons and stretch
      // the count is 4, so the tree goes in at index 3, right below the buttons.
      column_->insertWidget(column_->count() - 1, tree_);
    } else {
      tree_->setVariant(*preview_);
    }
  } else if (tree_ != nullptr) {
    // deleteLater() waits for the event loop, so the tree is hidden at once. Clearing the pointer
    // makes a later render() build a new one.
    tree_->hide();
    tree_->deleteLater();
    tree_ = nullptr;
  }
}

// A position outside the list is dropped, and the panel then opens for a new attribute.
PanelRoute* ProductVariantsWizard::showAttributeDialog(std::optional<int> position) {
  std::optional<VariantAttribute> attribute;
  if (position && *position >= 0 && *position < attributes_.size()) attribute = attributes_[*position];
  else position.reset();
  // The save callback needs the route, which exists only once showAttributePanel returns. The
  // shared holder is filled by that return and read when Save runs; the QPointer inside turns null
  // if the route is deleted first.
  auto route = std::make_shared<QPointer<PanelRoute>>();
  QPointer<ProductVariantsWizard> self(this);
  *route = showAttributePanel(this, attribute, images_, [self, route, position](const VariantAttribute& saved) {
    if (!self) return;
    // The list may have become shorter while the panel was open. If position 2 of three was edited
    // and one attribute has gone since, the size is 2 and the saved attribute is appended.
    if (position && *position < self->attributes_.size())
      self->attributes_[*position] = saved;
    else
      self->attributes_.append(saved);
    self->regeneratePreview();
    if (*route && !(*route)->isClosed()) (*route)->dismiss();
  });
  return *route;
}

QCoro::Task<void> ProductVariantsWizard::confirmRemoveAttribute(int position) {
  // The wizard can be deleted while the question is open, so after the wait members are reached
  // only through `self`.
  QPointer<ProductVariantsWizard> self(this);
  const auto& texts = variantsWizardTexts();
  const bool confirmed =
      co_await confirmVariantsWizardDelete(this, texts.deleteAttribute(), texts.attributeValuesRemovedWizard());
  // An answer after the wizard was taken away does nothing.
  if (!self || !confirmed || position >= self->attributes_.size()) co_return;
  self->attributes_.removeAt(position);
  self->regeneratePreview();
}

// Neither preview_ nor the owner is touched here; the new order reaches both through
// regeneratePreview().
void ProductVariantsWizard::moveAttribute(int from, int to) {
  // The tree follows the new order at the next rebuild only.
  moveReorderedEntry(attributes_, from, to);
  render();
}

// Handing in the old preview lets options matched by name keep their SKU, price and other
// settings. With no attributes left the result is none, and the owner is told that too.
void ProductVariantsWizard::regeneratePreview() {
  preview_ = buildVariantFromAttributes(attributes_, preview_);
  render();
  if (onChange_) onChange_(preview_);
}

// The attribute cards are not redrawn, because attributes_ does not change here.
void ProductVariantsWizard::changeFromTree(const ProductVariant& variant) {
  preview_ = variant;
  // The tree shows the edit again before the owner hears of it, so that the
  // rows keep their fields while the owner stores the new tree.
  if (tree_ != nullptr) tree_->setVariant(variant);
  if (onChange_) onChange_(preview_);
}

}  // namespace ravureda

#include "moc_product_variants_wizard.cpp"
