#include "quelva_ravureda/src/stores/views/product/product_modifier_lists.h"

#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/config/theme/theme_style_sheet.h"
#include "quelva_ravureda/src/core/network_image_cache.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/stores/views/product/product_editor_bloc.h"
#include "quelva_ravureda/src/stores/views/product/product_modifier_forms.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/quelva_card.h"
#include "quelva_ravureda/src/widgets/reorderable_card_list.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>
#include <type_traits>
#include <utility>

namespace ravureda {
namespace {

using quelva::ProductAddon;
using quelva::ProductOffer;

constexpr int kAddonCardPhoto = 48;

const Translations& modifierListTexts() { return LocaleSettings::instance().currentTranslations(); }

template <typename Item>
struct ModifierListMember;
template <>
struct ModifierListMember<ProductOffer> {
  static constexpr auto member = &ProductEditorValues::offers;
};
template <>
struct ModifierListMember<ProductAddon> {
  static constexpr auto member = &ProductEditorValues::addons;
};

}  // namespace

// Drawn once per panel: a long list would draw them for every card.
struct ModifierCardIcons {
  QIcon edit;
  QIcon remove;
  QPixmap addon;
};

namespace {

// The look of every card of a list, set once on the list rather than on
// each of its widgets.
QString modifierCardsStyleSheet(const Theme& theme) {
  const UiScale& scale = UiScale::instance();
  const QColor success = theme.roles.success;
  const QColor code = theme.colorScheme.onSurfaceVariant;
  const QString chip = QStringLiteral("border-radius: %1px; padding: %2px %3px;")
                           .arg(scale.px(6))
                           .arg(scale.px(2))
                           .arg(scale.px(6));
  return QStringLiteral("QFrame#offerCard, QFrame#addonCard { background: %1; border: 1px solid %2; border-radius: %3px; }"
                        "QLabel#modifierCardSubtitle { color: %4; }"
                        "QLabel#modifierCardPrice { color: %5; }"
                        "QLabel#offerCardCode { color: %6; background: %7; %8 }"
                        "QLabel#offerCardFreeDelivery { color: %9; background: %10; %8 }"
                        "QLabel#addonCardPhoto { background: %11; border-radius: %12px; }")
      .arg(cssColor(theme.colorScheme.surface), cssColor(withOpacity(theme.colorScheme.outlineVariant, 80)))
      .arg(scale.px(12))
      .arg(cssColor(theme.roles.mutedText), cssColor(theme.colorScheme.primary), cssColor(code),
           cssColor(withOpacity(code, 12)), chip, cssColor(success), cssColor(withOpacity(success, 12)),
           cssColor(withOpacity(theme.colorScheme.primary, 10)))
      .arg(scale.px(10));
}

// A card of the lists: a tap that is no drag opens the item.
class ModifierCardFrame final : public QFrame {
 public:
  std::function<void()> onTap;

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override {
    QFrame::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap) onTap();
  }
};

QToolButton* modifierCardAction(const QIcon& icon, const QString& toolTip, const char* name) {
  const UiScale& scale = UiScale::instance();
  auto* button = new QToolButton;
  button->setObjectName(QString::fromLatin1(name));
  setThemeRole(button, ThemeRole::iconButton);
  button->setIcon(icon);
  button->setIconSize(scale.size(18, 18));
  button->setToolTip(toolTip);
  button->setAccessibleName(toolTip);
  return button;
}

QLabel* modifierCardLine(const QString& text, const Theme& theme, bool secondary) {
  auto* label = new DataLabel(text, secondary ? 2 : 1);
  const UiScale& scale = UiScale::instance();
  label->setObjectName(secondary ? QStringLiteral("modifierCardSubtitle") : QStringLiteral("modifierCardTitle"));
  if (secondary) {
    label->setFont(scale.font(theme.textTheme.bodySmall));
  } else {
    QFont font = scale.font(theme.textTheme.bodyMedium);
    font.setWeight(QFont::DemiBold);
    label->setFont(font);
  }
  return label;
}

QLabel* modifierCardChip(const QString& text, const QString& name, bool monospace) {
  const UiScale& scale = UiScale::instance();
  auto* chip = new QLabel(text);
  chip->setObjectName(name);
  chip->setTextFormat(Qt::PlainText);
  QFont font = monospace ? QFont(QStringLiteral("monospace")) : chip->font();
  if (monospace) font.setStyleHint(QFont::Monospace);
  font.setPixelSize(scale.px(11));
  chip->setFont(font);
  return chip;
}

// The addon's photo as a rounded 48 square: a tinted square with the addon
// icon without a photo, the picture icon when it does not load.
QLabel* addonCardPhoto(const std::optional<QString>& url, const Theme& theme, const ModifierCardIcons& icons) {
  const UiScale& scale = UiScale::instance();
  const int side = scale.px(kAddonCardPhoto);
  auto* photo = new QLabel;
  photo->setObjectName(QStringLiteral("addonCardPhoto"));
  photo->setFixedSize(side, side);
  photo->setAlignment(Qt::AlignCenter);
  photo->setPixmap(icons.addon);
  if (!url) return photo;
  [](QPointer<QLabel> label, QUrl address, int size, QColor placeholder) -> QCoro::Task<void> {
    const QImage image = co_await NetworkImageCache::instance().load(address);
    if (!label) co_return;
    if (image.isNull()) {
      label->setPixmap(lineIcon(LineIcon::image, placeholder, size).pixmap(size));
      co_return;
    }
    label->setPixmap(addonPhotoCover(image, size, size / 5.0));
  }(QPointer<QLabel>(photo), QUrl(*url), side, theme.colorScheme.onSurfaceVariant);
  return photo;
}

// The look shared by both cards: the drag handle, `leading`, the lines and
// the edit and delete actions.
ModifierCardFrame* modifierCard(const QString& name, const Theme& theme, const ModifierCardIcons& icons,
                                QWidget* leading, const QList<QWidget*>& lines,
                                const std::function<void(QWidget* card)>& onEdit,
                                const std::function<void(QWidget* card)>& onRemove) {
  const UiScale& scale = UiScale::instance();
  const auto& general = modifierListTexts().app().general();
  auto* card = new ModifierCardFrame;
  card->setObjectName(name);
  card->setCursor(Qt::PointingHandCursor);
  auto* row = new QHBoxLayout(card);
  row->setContentsMargins(scale.margins(8, 10, 6, 10));
  row->setSpacing(scale.px(10));
  row->addWidget(new LineIconWidget(LineIcon::dragHandle, theme.colorScheme.onSurfaceVariant, scale.px(20)), 0,
                 Qt::AlignVCenter);
  if (leading != nullptr) row->addWidget(leading, 0, Qt::AlignVCenter);
  auto* column = new QVBoxLayout;
  column->setSpacing(scale.px(4));
  for (QWidget* line : lines) column->addWidget(line);
  row->addLayout(column, 1);
  QToolButton* edit = modifierCardAction(icons.edit, general.edit(), "modifierCardEdit");
  QToolButton* remove = modifierCardAction(icons.remove, general.delete_(), "modifierCardDelete");
  QObject::connect(edit, &QToolButton::clicked, card, [card, onEdit] { onEdit(card); });
  QObject::connect(remove, &QToolButton::clicked, card, [card, onRemove] { onRemove(card); });
  row->addWidget(edit, 0, Qt::AlignVCenter);
  row->addWidget(remove, 0, Qt::AlignVCenter);
  card->onTap = [card, onEdit] { onEdit(card); };
  return card;
}

QWidget* modifierPriceLine(const QString& price, const Theme& theme, QWidget* chip) {
  auto* line = new QWidget;
  auto* row = new QHBoxLayout(line);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(UiScale::instance().px(8));
  auto* amount = new QLabel(price);
  amount->setObjectName(QStringLiteral("modifierCardPrice"));
  amount->setTextFormat(Qt::PlainText);
  QFont font = UiScale::instance().font(theme.textTheme.bodyMedium);
  font.setWeight(QFont::DemiBold);
  amount->setFont(font);
  row->addWidget(amount);
  if (chip != nullptr) row->addWidget(chip);
  row->addStretch(1);
  return line;
}

}  // namespace

ModifierSectionTile::ModifierSectionTile(LineIcon icon, const QString& title, bool enabled,
                                         std::function<void(bool)> onToggle, QWidget* aiButton, QWidget* parent)
    : QFrame(parent), enabled_(enabled), onToggle_(std::move(onToggle)) {
  setObjectName(QStringLiteral("modifierSectionTile"));
  setCursor(Qt::PointingHandCursor);
  const Theme& theme = currentTheme();
  const UiScale& scale = UiScale::instance();
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(scale.margins(16, 8, 16, 8));
  row->setSpacing(0);
  row->addWidget(new LineIconWidget(icon, theme.colorScheme.primary, scale.px(22)));
  row->addSpacing(scale.px(16));
  title_ = new QLabel(title);
  title_->setObjectName(QStringLiteral("modifierSectionTitle"));
  title_->setTextFormat(Qt::PlainText);
  title_->setFont(scale.font(theme.textTheme.titleSmall));
  row->addWidget(title_, 1);
  if (aiButton != nullptr) row->addWidget(aiButton);
  switch_ = new QCheckBox;
  switch_->setObjectName(QStringLiteral("modifierSectionSwitch"));
  switch_->setAccessibleName(title);
  switch_->setChecked(enabled_);
  connect(switch_, &QCheckBox::clicked, this, [this](bool checked) {
    // The switch shows the holder's value; the owner decides whether it changes.
    switch_->setChecked(enabled_);
    if (onToggle_) onToggle_(checked);
  });
  row->addWidget(switch_);
}

void ModifierSectionTile::setEnabledValue(bool enabled) {
  enabled_ = enabled;
  switch_->setChecked(enabled);
}

void ModifierSectionTile::setTitle(const QString& title) {
  title_->setText(title);
  switch_->setAccessibleName(title);
}

void ModifierSectionTile::mouseReleaseEvent(QMouseEvent* event) {
  QFrame::mouseReleaseEvent(event);
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onToggle_)
    onToggle_(!enabled_);
}

ModifierSectionTile* offersOrAddonsSectionTile(LineIcon icon, std::function<void(bool)> onToggle, const QString& title,
                                               QWidget* aiButton, bool enabled) {
  return new ModifierSectionTile(icon, title, enabled, std::move(onToggle), aiButton);
}

ModifierListPanel::ModifierListPanel(Kind kind, ProductEditorBloc& editor, ModifierListServices services,
                                     QWidget* aiButton, QWidget* parent)
    : QWidget(parent), kind_(kind), editor_(editor), services_(std::move(services)) {
  const bool offers = kind_ == Kind::offers;
  setObjectName(offers ? QStringLiteral("offersPanel") : QStringLiteral("addonsPanel"));
  const Theme& theme = currentTheme();
  const UiScale& scale = UiScale::instance();
  const LineIcon icon = offers ? LineIcon::label : LineIcon::shoppingBag;
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* card = new QuelvaCard(nullptr);
  outer->addWidget(card);
  QVBoxLayout* column = card->contentLayout();
  column->setSpacing(scale.px(8));

  header_ = offersOrAddonsSectionTile(
      icon, [this](bool on) { toggle(on); }, QString(), aiButton, false);
  column->addWidget(header_);

  body_ = new QWidget;
  auto* bodyColumn = new QVBoxLayout(body_);
  bodyColumn->setContentsMargins(scale.margins(12, 0, 12, 12));
  bodyColumn->setSpacing(scale.px(10));
  add_ = new QPushButton;
  add_->setObjectName(offers ? QStringLiteral("offersAddButton") : QStringLiteral("addonsAddButton"));
  setThemeRole(add_, ThemeRole::outlinedButton);
  add_->setIcon(lineIcon(LineIcon::add, theme.colorScheme.primary, scale.px(18)));
  connect(add_, &QPushButton::clicked, this, [this] { add(); });
  bodyColumn->addWidget(add_);
  list_ = new ReorderableCardList;
  list_->setSpacing(8);
  list_->setStyleSheet(modifierCardsStyleSheet(theme));
  auto icons = std::make_shared<ModifierCardIcons>();
  icons->edit = lineIcon(LineIcon::edit, theme.colorScheme.primary, scale.px(18));
  icons->remove = lineIcon(LineIcon::trash, theme.colorScheme.error, scale.px(18));
  icons->addon = lineIcon(LineIcon::shoppingBag, theme.colorScheme.primary, scale.px(24)).pixmap(scale.px(24));
  icons_ = std::move(icons);
  list_->onMove = [this](int from, int to) { move(from, to); };
  bodyColumn->addWidget(list_);

  empty_ = new QFrame;
  empty_->setObjectName(QStringLiteral("modifierListEmpty"));
  empty_->setStyleSheet(QStringLiteral("QFrame#modifierListEmpty { border: 1px solid %1; border-radius: %2px; }")
                            .arg(cssColor(withOpacity(theme.colorScheme.outlineVariant, 80)))
                            .arg(scale.px(16)));
  auto* emptyColumn = new QVBoxLayout(empty_);
  emptyColumn->setContentsMargins(scale.margins(20));
  emptyColumn->setSpacing(scale.px(8));
  emptyColumn->addWidget(new LineIconWidget(icon, theme.colorScheme.primary, scale.px(40)), 0, Qt::AlignHCenter);
  auto* emptyTitle = new QLabel;
  emptyTitle->setTextFormat(Qt::PlainText);
  emptyTitle->setAlignment(Qt::AlignCenter);
  emptyTitle->setFont(scale.font(theme.textTheme.titleSmall));
  auto* emptyLine = new QLabel;
  emptyLine->setTextFormat(Qt::PlainText);
  emptyLine->setAlignment(Qt::AlignCenter);
  emptyLine->setWordWrap(true);
  emptyLine->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(theme.roles.mutedText)));
  emptyAdd_ = new QPushButton;
  emptyAdd_->setObjectName(offers ? QStringLiteral("offersEmptyAdd") : QStringLiteral("addonsEmptyAdd"));
  setThemeRole(emptyAdd_, ThemeRole::filledButton);
  emptyAdd_->setIcon(lineIcon(LineIcon::add, filledButtonForeground(theme), scale.px(18)));
  connect(emptyAdd_, &QPushButton::clicked, this, [this] { add(); });
  emptyColumn->addWidget(emptyTitle);
  emptyColumn->addWidget(emptyLine);
  emptyColumn->addWidget(emptyAdd_, 0, Qt::AlignHCenter);
  bodyColumn->addWidget(empty_);
  column->addWidget(body_);

  bindTexts(this, [this, offers, emptyTitle, emptyLine] {
    const Translations& texts = modifierListTexts();
    const auto& offerTexts = texts.merchantStoreProductsCreateView().offers();
    const auto& addonTexts = texts.merchantStoreProductsCreateView().addons();
    header_->setTitle(offers ? texts.app().products().fields().offers().label() : addonTexts.addons());
    add_->setText(offers ? texts.app().products().fields().offers().addOffer() : addonTexts.addNew());
    emptyTitle->setText(offers ? offerTexts.noOffersYet() : addonTexts.noAddonsYet());
    emptyLine->setText(offers ? offerTexts.addOfferFirstAppear() : addonTexts.addAddonFirstAppear());
    emptyAdd_->setText(offers ? offerTexts.addOffer() : addonTexts.addNew());
    // The cards' chips and tooltips speak the new language too.
    rendered_ = false;
    render();
  });
}

template <typename Item>
ModifierList<Item>& ModifierListPanel::shownList() {
  if constexpr (std::is_same_v<Item, ProductOffer>) return shownOffers_;
  else return shownAddons_;
}

void ModifierListPanel::render() {
  const ProductEditorValues& values = editor_.state().values;
  if (kind_ == Kind::offers) renderItems(values.offers);
  else renderItems(values.addons);
}

template <typename Item>
void ModifierListPanel::renderItems(const ModifierList<Item>& list) {
  const QString currency = services_.currencySymbol ? services_.currencySymbol() : QString();
  ModifierList<Item>& shown = shownList<Item>();
  if (rendered_ && shown == list && currency == shownCurrency_) return;
  rendered_ = true;
  shown = list;
  shownCurrency_ = currency;
  const bool on = list.has_value();
  const bool listed = on && !list->isEmpty();
  header_->setEnabledValue(on);
  body_->setVisible(on);
  add_->setVisible(listed);
  list_->setVisible(listed);
  empty_->setVisible(on && !listed);
  QList<QWidget*> cards;
  if (listed) {
    cards.reserve(list->size());
    for (const Item& item : *list) cards.append(makeCard(item));
  }
  list_->setCards(cards);
}

int ModifierListPanel::positionOf(const QWidget* card) const {
  return int(list_->cards().indexOf(const_cast<QWidget*>(card)));
}

std::function<void(QWidget*)> ModifierListPanel::editCard() {
  return [this](QWidget* card) { edit(positionOf(card)); };
}

std::function<void(QWidget*)> ModifierListPanel::removeCard() {
  return [this](QWidget* card) { remove(positionOf(card)); };
}

QWidget* ModifierListPanel::makeCard(const ProductOffer& offer) {
  const Theme& theme = currentTheme();
  QList<QWidget*> lines;
  auto* first = new QWidget;
  auto* firstRow = new QHBoxLayout(first);
  firstRow->setContentsMargins(0, 0, 0, 0);
  firstRow->addWidget(modifierCardLine(offer.title, theme, false), 1);
  QLabel* code = modifierCardChip(offer.code, QStringLiteral("offerCardCode"), true);
  firstRow->addWidget(code);
  lines.append(first);
  if (offer.subtitle && !offer.subtitle->trimmed().isEmpty())
    lines.append(modifierCardLine(*offer.subtitle, theme, true));
  QLabel* chip = nullptr;
  if (offer.freeShipping) {
    chip = modifierCardChip(modifierListTexts().merchantStoreProductsCreateView().offers().freeDelivery(),
                            QStringLiteral("offerCardFreeDelivery"), false);
  }
  lines.append(modifierPriceLine(modifierPriceText(offer.price, shownCurrency_), theme, chip));
  auto* card = modifierCard(QStringLiteral("offerCard"), theme, *icons_, nullptr, lines, editCard(), removeCard());
  return card;
}

QWidget* ModifierListPanel::makeCard(const ProductAddon& addon) {
  const Theme& theme = currentTheme();
  QList<QWidget*> lines;
  lines.append(modifierCardLine(addon.title, theme, false));
  if (addon.subtitle && !addon.subtitle->trimmed().isEmpty())
    lines.append(modifierCardLine(*addon.subtitle, theme, true));
  lines.append(modifierPriceLine(modifierPriceText(addon.price, shownCurrency_), theme, nullptr));
  auto* card =
      modifierCard(QStringLiteral("addonCard"), theme, *icons_, addonCardPhoto(addon.photoUrl, theme, *icons_), lines,
                   editCard(), removeCard());
  return card;
}

template <typename Item>
QCoro::Task<std::optional<Item>> ModifierListPanel::openForm(std::optional<Item> item) {
  const QString currency = services_.currencySymbol ? services_.currencySymbol() : QString();
  if constexpr (std::is_same_v<Item, ProductOffer>) {
    return showOfferFormPanel(this, currency, std::move(item));
  } else {
    AddonPhotoOpener& photos = services_.photos ? *services_.photos : mediaLibraryAddonPhotoOpener();
    return showAddonFormPanel(this, services_.productId, currency, photos, std::move(item));
  }
}

template <typename Item>
QCoro::Task<void> ModifierListPanel::addItem() {
  QPointer<ModifierListPanel> self(this);
  auto opening = openForm<Item>(std::nullopt);
  const std::optional<Item> record = co_await std::move(opening);
  if (!self || !record) co_return;
  const Item added = *record;
  self->editor_.add(product_editor_event::Change{[added](ProductEditorValues& values) {
    auto& list = values.*ModifierListMember<Item>::member;
    list = withModifierAdded(list, added);
  }});
}

template <typename Item>
QCoro::Task<void> ModifierListPanel::editItem(int position) {
  const ModifierList<Item>& shown = shownList<Item>();
  if (!shown || position < 0 || position >= shown->size()) co_return;
  const Item edited = shown->at(position);
  QPointer<ModifierListPanel> self(this);
  auto opening = openForm<Item>(edited);
  const std::optional<Item> record = co_await std::move(opening);
  if (!self || !record) co_return;
  const Item result = *record;
  self->editor_.add(product_editor_event::Change{[position, edited, result](ProductEditorValues& values) {
    auto& list = values.*ModifierListMember<Item>::member;
    list = withModifierReplaced(list, position, edited, result);
  }});
}

template <typename Item>
QCoro::Task<void> ModifierListPanel::removeItem(int position) {
  const ModifierList<Item>& shown = shownList<Item>();
  if (!shown || position < 0 || position >= shown->size()) co_return;
  const Item removed = shown->at(position);
  const Translations& texts = modifierListTexts();
  const auto& general = texts.app().general();
  SnackbarContextX::ConfirmTexts question{general.delete_(), modifierRemovalText(removed.title, texts),
                                          general.cancel(), general.confirm()};
  QPointer<ModifierListPanel> self(this);
  const bool confirmed = co_await SnackbarContextX::confirm(this, std::move(question));
  if (!self || !confirmed) co_return;
  self->editor_.add(product_editor_event::Change{[position, removed](ProductEditorValues& values) {
    auto& list = values.*ModifierListMember<Item>::member;
    list = withModifierRemoved(list, position, removed);
  }});
}

template <typename Item>
void ModifierListPanel::moveItem(int from, int to) {
  ModifierList<Item>& shown = shownList<Item>();
  if (!shown || from < 0 || from >= shown->size() || to < 0 || to > shown->size()) return;
  // The cards keep their items: they go into the new order at once, and the
  // holder's list then equals the one shown, so nothing is built again.
  const ModifierList<QWidget*> cards = withModifierMoved(ModifierList<QWidget*>(list_->cards()), from, to);
  list_->setCards(*cards);
  shown = withModifierMoved(shown, from, to);
  editor_.add(product_editor_event::Change{[from, to](ProductEditorValues& values) {
    auto& list = values.*ModifierListMember<Item>::member;
    list = withModifierMoved(list, from, to);
  }});
}

QCoro::Task<void> ModifierListPanel::add() {
  if (kind_ == Kind::offers) co_await addItem<ProductOffer>();
  else co_await addItem<ProductAddon>();
}

QCoro::Task<void> ModifierListPanel::edit(int position) {
  if (kind_ == Kind::offers) co_await editItem<ProductOffer>(position);
  else co_await editItem<ProductAddon>(position);
}

QCoro::Task<void> ModifierListPanel::remove(int position) {
  if (kind_ == Kind::offers) co_await removeItem<ProductOffer>(position);
  else co_await removeItem<ProductAddon>(position);
}

void ModifierListPanel::move(int from, int to) {
  if (kind_ == Kind::offers) moveItem<ProductOffer>(from, to);
  else moveItem<ProductAddon>(from, to);
}

QCoro::Task<void> ModifierListPanel::toggle(bool on) {
  const bool offers = kind_ == Kind::offers;
  if (on) {
    editor_.add(product_editor_event::Change{[offers](ProductEditorValues& values) {
      if (offers) values.offers = withModifiersSwitched(values.offers, true);
      else values.addons = withModifiersSwitched(values.addons, true);
    }});
    co_return;
  }
  // Switching off drops every item: asked even for an empty list.
  const Translations& texts = modifierListTexts();
  const auto& general = texts.app().general();
  const auto& deleteAll = texts.merchantStoreProductsCreateView().addons().deleteAllConfirm();
  SnackbarContextX::ConfirmTexts question{
      offers ? texts.app().products().fields().offers().label() : deleteAll.addons(),
      offers ? texts.app().products().fields().offers().addProductOffers() : deleteAll.sureWantDeleteAll(),
      general.cancel(), general.confirm()};
  QPointer<ModifierListPanel> self(this);
  const bool confirmed = co_await SnackbarContextX::confirm(this, std::move(question));
  if (!self || !confirmed) co_return;
  self->editor_.add(product_editor_event::Change{[offers](ProductEditorValues& values) {
    if (offers) values.offers.reset();
    else values.addons.reset();
  }});
}

}  // namespace ravureda

#include "moc_product_modifier_lists.cpp"
