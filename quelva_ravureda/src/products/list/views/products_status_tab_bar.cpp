/*
 * Turns the status part of a products filter into two controls: checkable menu entries, and a bar
 * with a back button and a row of chips. Both take their order, labels, icons and colours from the
 * same two helpers, and both work out a click with the same toggle rule. Neither control edits the
 * filters in place: a click builds a new filter value and hands it to the caller's callback. In
 * the bar, the new state comes back through setInput, which stores it and then either rebuilds the
 * chips or refreshes one count. A language change also rebuilds the chips, from the stored input.
 */
#include "quelva_ravureda/src/products/list/views/products_status_tab_bar.h"

#include "quelva/core/enum.h"
#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_products_view.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/products/list/views/product_row_delegate.h"
#include "quelva_ravureda/src/widgets/tab_chip.h"

#include <QAction>
#include <QActionGroup>
#include <QHBoxLayout>
#include <QHash>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

namespace ravureda {

namespace {


// Looked up at each call, so texts fetched during a rebuild are in the language current at that
// moment.
const Translations& productTabsTexts() { return LocaleSettings::instance().currentTranslations(); }

}  // namespace

// The switch has no default, so a compiler that checks enum switches can point out a status added
// later. The return after it covers a value outside the four cases, with the draft icon in grey.
ProductStatusTabConfig productStatusTabConfig(quelva::ProductStatus status) {
  switch (status) {
    case quelva::ProductStatus::draft:
      return {productStatusLabel(status), LineIcon::edit, QColor(0xFF, 0x98, 0x00)};
    case quelva::ProductStatus::published:
      return {productStatusLabel(status), LineIcon::checkCircleOutline, QColor(0x4C, 0xAF, 0x50)};
    case quelva::ProductStatus::archived:
      return {productStatusLabel(status), LineIcon::archive, QColor(0x79, 0x55, 0x48)};
    case quelva::ProductStatus::unlisted:
      return {productStatusLabel(status), LineIcon::eyeOff, QColor(0x9E, 0x9E, 0x9E)};
  }
  return {productStatusLabel(status), LineIcon::edit, QColor(0x9E, 0x9E, 0x9E)};
}

// Menu and tab row both walk this list, so a status left out of it appears in neither. "All" is
// not a status; each caller puts it in front itself.
const QList<quelva::ProductStatus>& productStatusTabOrder() {
  static const QList<quelva::ProductStatus> order{quelva::ProductStatus::draft, quelva::ProductStatus::published,
                                                  quelva::ProductStatus::archived, quelva::ProductStatus::unlisted};
  return order;
}

// Compares the whole list, so a status is switched off only when it is the sole one chosen. With
// {draft}, draft gives no statuses and published gives {published}; with {draft, published}, draft
// narrows to {draft} and does not remove it.
ProductListFilters toggledProductStatus(const ProductListFilters& filters, quelva::ProductStatus status) {
  if (filters.statuses() == QList<quelva::ProductStatus>{status}) return filters.clearStatuses();
  ProductListFiltersChange change;
  change.statuses = QList<quelva::ProductStatus>{status};
  return filters.copyWith(change);
}

// The entries, and the group that holds them, are children of the menu and live until it deletes
// them; adding them to the menu is left to the caller. Each entry keeps its own copy of the
// filters, so entries built before a filter change still act on the old filters and have to be
// built again.
QList<QAction*> productStatusMenuEntries(const ProductListFilters& filters,
                                         const std::function<void(const ProductListFilters&)>& onChange, QMenu* menu) {
  QList<QAction*> entries;
  auto* group = new QActionGroup(menu);
  // A filter may hold several statuses, so several entries may need their check mark at once; an
  // exclusive group would keep just one.
  group->setExclusionPolicy(QActionGroup::ExclusionPolicy::None);
  QAction* all = new QAction(productTabsTexts().productsView().filterOptions().all(), menu);
  all->setCheckable(true);
  all->setChecked(filters.statuses().isEmpty());
  // A key that does not depend on the language, unlike the label; the status entries carry their
  // enum text in the same way.
  all->setData(QStringLiteral("all"));
  group->addAction(all);
  // The menu is the context object, so the connection ends with it. An empty callback is allowed
  // and makes the click do nothing.
  QObject::connect(all, &QAction::triggered, menu, [filters, onChange] {
    if (onChange) onChange(filters.clearStatuses());
  });
  entries.append(all);
  for (const quelva::ProductStatus status : productStatusTabOrder()) {
    const ProductStatusTabConfig config = productStatusTabConfig(status);
    QAction* entry = new QAction(lineIcon(config.icon, config.color, 18), config.label, menu);
    entry->setCheckable(true);
    entry->setChecked(filters.statuses().contains(status));
    entry->setData(quelva::enumText(status));
    group->addAction(entry);
    QObject::connect(entry, &QAction::triggered, menu, [filters, onChange, status] {
      if (onChange) onChange(toggledProductStatus(filters, status));
    });
    entries.append(entry);
  }
  return entries;
}

ProductsStatusTabBar::ProductsStatusTabBar(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("productsStatusTabBar"));
  const UiScale& scale = UiScale::instance();
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(scale.px(8), scale.px(4), scale.px(8), 0);
  layout->setSpacing(scale.px(4));
  back_ = new QToolButton(this);
  back_->setObjectName(QStringLiteral("productsStatusBack"));
  back_->setAutoRaise(true);
  back_->setFixedSize(scale.size(36, 36));
  back_->setIconSize(scale.size(20, 20));
  back_->setCursor(Qt::PointingHandCursor);
  // Reads the callback from the stored input at the click, so a new one takes effect without a
  // rebuild.
  connect(back_, &QToolButton::clicked, this, [this] {
    if (input_.onBack) input_.onBack();
  });
  layout->addWidget(back_, 0, Qt::AlignTop);
  row_ = new TabChipRow(this);
  row_->widget()->setObjectName(QStringLiteral("productsStatusTabs"));
  layout->addWidget(row_, 1);
  // Labels and the tooltip are fixed when they are built, so a new language needs a full rebuild.
  onLanguageChange(this, [this] { rebuild(); });
  // Has to come after the button and the row exist, since it fills both. Until the first setInput
  // the tabs show the default input.
  rebuild();
}

void ProductsStatusTabBar::setInput(ProductsStatusTabsInput input) {
  // Both comparisons need the old input, so they stand before the move. An empty row counts as
  // changed, which guarantees that the first chip exists when only the count is updated.
  const bool sameTabs = input.filters == input_.filters && !row_->chips().isEmpty();
  const bool sameTotal = input.total == input_.total;
  input_ = std::move(input);
  // The holder's state changes on every keystroke and page: the tabs are
  // built again only when what they show changed, and a new total alone is
  // "All"'s count, set in place.
  if (!sameTabs) return rebuild();
  if (sameTotal) return;
  const QList<TabChip*> shown = row_->chips();
  // The first chip is "All" because rebuild appends it before the statuses; the total belongs to
  // that chip alone.
  shown.first()->setCount(input_.total, timing::clock().steadyNow());
  row_->setChips(shown);
}

QList<TabChip*> ProductsStatusTabBar::tabs() const { return row_->chips(); }

// Works from the stored input only, so a caller with new input must store it first. The chips'
// click handlers copy the filters and the callback as they are now, and do not look at the stored
// input later.
void ProductsStatusTabBar::rebuild() {
  const Translations& texts = productTabsTexts();
  const Theme theme = currentTheme();
  const UiScale& scale = UiScale::instance();
  back_->setToolTip(texts.app().general().back());
  back_->setAccessibleName(texts.app().general().back());
  // Back points to the start edge.
  back_->setArrowType(layoutDirection() == Qt::RightToLeft ? Qt::RightArrow : Qt::LeftArrow);

  QList<TabChip*> built;
  const ProductListFilters filters = input_.filters;
  const auto onChange = input_.onChange;
  const QColor primary = theme.colorScheme.primary;
  // A selected chip is filled with the colour, so its icon takes a foreground that contrasts with
  // it; an unselected one draws the icon in the colour itself.
  const auto iconOf = [&](LineIcon glyph, const QColor& color, bool selected) {
    return lineIcon(glyph, selected ? contrastForeground(color) : color, scale.px(18));
  };

  // No chosen status means no restriction, so "All" is selected exactly when none of the status
  // tabs can be.
  const bool allSelected = filters.statuses().isEmpty();
  // "All" reloads even when it is already chosen.
  auto* all = new TabChip(texts.app().general().all(), std::nullopt, iconOf(LineIcon::apps, primary, allSelected),
                          allSelected, input_.total, [onChange, filters] {
                            if (onChange) onChange(filters.clearStatuses());
                          });
  all->setBadgeColor(withOpacity(theme.colorScheme.onSurface, 20));
  all->setObjectName(QStringLiteral("productStatusTab_all"));
  built.append(all);
  for (const quelva::ProductStatus status : productStatusTabOrder()) {
    const ProductStatusTabConfig config = productStatusTabConfig(status);
    // With several statuses in the filters, several tabs are selected together; clicking one of
    // them then leaves that one alone.
    const bool selected = filters.statuses().contains(status);
    // The status's colour while chosen, the theme's primary colour when not.
    const std::optional<QColor> color = selected ? std::optional<QColor>(config.color) : std::nullopt;
    // With {draft}, the draft tab gets its orange and a contrasting icon, while the other three
    // get no colour of their own and an icon in the primary colour. Status tabs pass no count.
    auto* tab = new TabChip(config.label, color, iconOf(config.icon, color.value_or(primary), selected), selected,
                            std::nullopt, [onChange, filters, status] {
                              if (onChange) onChange(toggledProductStatus(filters, status));
                            });
    tab->setObjectName(QStringLiteral("productStatusTab_") + quelva::enumText(status));
    built.append(tab);
  }
  row_->setChips(built);
}

}  // namespace ravureda

#include "moc_products_status_tab_bar.cpp"
