/*
 * Lets the product editor show and change which shipping choice a product uses: a card sums up the
 * choice and opens a side panel holding a list of radio entries. The card picks between the method
 * panel and the price panel from the current store, and both panels share the helpers for the
 * column, the entries and the icon buttons. A click on a radio changes nothing locally: it sends a
 * change event to the ProductEditorBloc, whose stateChanged signal makes the card and the open
 * panel draw themselves again from its values. Rows are thrown away and rebuilt at each render, so
 * no selection is kept in the widgets. Deletions go through a ShippingSettingsBloc owned by the
 * panel, whose state changes raise notices.
 */
#include "quelva_ravureda/src/stores/views/product/product_shipping_section.h"

#include "quelva/core/enum.h"
#include "quelva/shipping/shipping_method.h"
#include "quelva/shipping/shipping_price.h"
#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_shipping_prices.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_app_products.h"
#include "quelva_ravureda/i18n/strings_merchant_store_products_create_view.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/config/theme/theme_style_sheet.h"
#include "quelva_ravureda/src/core/network_image_cache.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/shipping_prices/create/shipping_price_create_view.h"
#include "quelva_ravureda/src/shipping_prices/list/shipping_prices_list_cubit.h"
#include "quelva_ravureda/src/store_settings/sections/shipping_settings_bloc.h"
#include "quelva_ravureda/src/store_settings/sections/shipping_settings_view.h"
#include "quelva_ravureda/src/store_settings/shipping_rates_form.h"
#include "quelva_ravureda/src/stores/bloc/reravuza_stores_bloc.h"
#include "quelva_ravureda/src/stores/views/product/product_editor_bloc.h"
#include "quelva_ravureda/src/stores/views/product/product_panel_rules.h"
#include "quelva_ravureda/src/stores/views/product/product_side_panels.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/progress_spinner.h"
#include "quelva_ravureda/src/widgets/side_panel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <utility>

namespace ravureda {
namespace {

// Looked up at each call and not kept, so a render after a language change reads the new texts.
const Translations& productShippingTexts() { return LocaleSettings::instance().currentTranslations(); }

// The card's tap opens its panel.
QuelvaCard::Options productShippingCardOptions(ProductShippingCard* card) {
  // The card passes itself here while its base class is still being built, so the pointer may only
  // be stored at this point; it is first used when a tap runs the lambda.
  QuelvaCard::Options options;
  options.radius = 14;
  options.onTap = [card] { card->openPanel(); };
  return options;
}

// The scrolling column of a shipping panel, with its "Add" button on top.
QVBoxLayout* productShippingColumn(QWidget* panel, std::function<void()> onAdd) {
  // Returns the inner column that holds the entries, not the scrolling one, so the caller can
  // empty and refill it without touching the "Add" button.
  const UiScale& scale = UiScale::instance();
  QVBoxLayout* column = productPanelScrollColumn(panel, 8);
  auto* add = new QPushButton;
  add->setObjectName(QStringLiteral("productShippingAdd"));
  setThemeRole(add, ThemeRole::outlinedButton);
  add->setIcon(lineIcon(LineIcon::add, currentTheme().colorScheme.primary, 16));
  QObject::connect(add, &QPushButton::clicked, add, std::move(onAdd));
  bindTexts(add, [add] { add->setText(productShippingTexts().app().general().add()); });
  column->addWidget(add);
  // The entries sit in a widget of their own, because productShippingClear takes everything out of
  // the layout it is given; placed directly in `column`, the button and the stretch would go too.
  auto* entries = new QWidget;
  auto* entriesColumn = new QVBoxLayout(entries);
  entriesColumn->setContentsMargins(0, 0, 0, 0);
  entriesColumn->setSpacing(scale.px(4));
  column->addWidget(entries);
  column->addStretch(1);
  return entriesColumn;
}

// Empties the layout for a rebuild. A rebuild can start from a click on a button inside one of
// these rows, so the widgets are hidden at once but deleted only back in the event loop; a plain
// delete could destroy the button while its signal is still being delivered.
void productShippingClear(QVBoxLayout* layout) {
  while (QLayoutItem* item = layout->takeAt(0)) {
    if (QWidget* widget = item->widget()) {
      widget->hide();
      widget->deleteLater();
    }
    // takeAt hands the item over to the caller. Deleting it frees the layout's wrapper only, not
    // the widget it pointed to.
    delete item;
  }
}

// The button is the context of its own connection, so the handler goes away with it when the row
// is cleared. It has no parent until the entry's layout takes it in.
QToolButton* productShippingIconButton(const QString& objectName, LineIcon icon, const QColor& color,
                                       std::function<void()> onPressed) {
  auto* button = new QToolButton;
  button->setObjectName(objectName);
  button->setAutoRaise(true);
  button->setIcon(lineIcon(icon, color, 18));
  QObject::connect(button, &QToolButton::clicked, button, std::move(onPressed));
  return button;
}

// One radio entry: the radio with its title (after an optional leading
// picture), an optional second line, and the entry's own buttons.
QWidget* productShippingEntry(const QString& objectName, QWidget* leading, const QString& title,
                              const std::optional<QString>& subtitle, bool selected, std::function<void()> onChoose,
                              const QList<QWidget*>& trailing) {
  const UiScale& scale = UiScale::instance();
  auto* entry = new QFrame;
  entry->setObjectName(objectName);
  auto* row = new QHBoxLayout(entry);
  row->setContentsMargins(scale.px(4), scale.px(4), scale.px(4), scale.px(4));
  row->setSpacing(scale.px(8));
  auto* radio = new QRadioButton;
  radio->setObjectName(QStringLiteral("productShippingRadio"));
  // Qt's automatic exclusivity works among siblings of one parent, and each radio here has an
  // entry frame of its own. Which one is marked therefore rests on `selected` alone.
  radio->setAutoExclusive(false);
  radio->setChecked(selected);
  // Qt has already toggled the radio when clicked arrives, so the mark is put back before the
  // choice is sent, and moves only when the editor's new state rebuilds the rows. Clicking an
  // unmarked entry: Qt checks it, it is unchecked here, onChoose runs, and the next render builds
  // it with `selected` true. Clicking the marked one: Qt unchecks it, it is checked again, and the
  // same choice is sent once more. setChecked does not emit clicked, so this handler does not call
  // itself.
  QObject::connect(radio, &QRadioButton::clicked, radio, [radio, selected, onChoose = std::move(onChoose)] {
    radio->setChecked(selected);
    onChoose();
  });
  row->addWidget(radio, 0, Qt::AlignVCenter);
  if (leading) row->addWidget(leading, 0, Qt::AlignVCenter);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(0);
  auto* name = new QLabel(isolatedText(title));
  name->setObjectName(QStringLiteral("productShippingEntryTitle"));
  name->setTextFormat(Qt::PlainText);
  // A price's name is data: isolated, it would take the left in Arabic.
  placeDataTextAtStart(*name);
  texts->addWidget(name);
  if (subtitle) {
    auto* line = new QLabel(*subtitle);
    line->setObjectName(QStringLiteral("productShippingEntrySubtitle"));
    line->setTextFormat(Qt::PlainText);
    line->setStyleSheet(QStringLiteral("color: %1;").arg(currentTheme().roles.mutedText.name(QColor::HexArgb)));
    texts->addWidget(line);
  }
  // The texts take all the spare width, which pushes the trailing buttons to the far end of the
  // row.
  row->addLayout(texts, 1);
  for (QWidget* widget : trailing) row->addWidget(widget, 0, Qt::AlignVCenter);
  return entry;
}

}  // namespace

// ---- the card -------------------------------------------------------------------

ProductShippingCard::ProductShippingCard(ProductEditorBloc& editor, ProductShippingServices services,
                                         QWidget* parent)
    : QuelvaCard(nullptr, productShippingCardOptions(this), parent), editor_(editor), services_(std::move(services)) {
  setObjectName(QStringLiteral("productShippingCard"));
  setCursor(Qt::PointingHandCursor);
  const UiScale& scale = UiScale::instance();
  contentLayout()->setContentsMargins(scale.margins(11));
  // render() renames this widget after the current choice, so its object name is not a fixed one
  // to look it up by.
  tile_ = new QWidget;
  auto* row = new QHBoxLayout(tile_);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(scale.px(10));
  auto* icon = new QLabel;
  icon->setObjectName(QStringLiteral("productShippingIcon"));
  row->addWidget(icon, 0, Qt::AlignVCenter);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(scale.px(2));
  title_ = new QLabel;
  title_->setTextFormat(Qt::PlainText);
  QFont bold = title_->font();
  bold.setBold(true);
  title_->setFont(bold);
  choice_ = new QLabel;
  choice_->setObjectName(QStringLiteral("productShippingChoice"));
  choice_->setTextFormat(Qt::PlainText);
  // The side column is narrow: a long choice ("Utiliser le tarif de
  // livraison par défaut de la boutique") takes a second line.
  choice_->setWordWrap(true);
  texts->addWidget(title_);
  texts->addWidget(choice_);
  row->addLayout(texts, 1);
  contentLayout()->addWidget(tile_);
  // Connected after the labels and the tile are made, since render() writes to them without
  // checking for null.
  connect(&editor_, &BlocBase::stateChanged, this, [this] { render(); });
  bindTexts(this, [this] { render(); });
}

// Draws the card again from the store and the editor's values. It also refreshes prices_, which
// openPanel() reads to choose the panel, so the card and its panel follow the same rule.
void ProductShippingCard::render() {
  // The callback may be unset; that counts as having no store, which leads to the method card.
  const std::optional<quelva::Store> store = services_.currentStore ? services_.currentStore() : std::nullopt;
  prices_ = productUsesShippingPrices(store);
  const ProductEditorValues& values = editor_.state().values;
  const Translations& texts = productShippingTexts();
  const Theme& theme = currentTheme();
  if (auto* icon = findChild<QLabel*>(QStringLiteral("productShippingIcon")))
    icon->setPixmap(lineIcon(prices_ ? LineIcon::label : LineIcon::truck, theme.colorScheme.primary, 22).pixmap(22, 22));
  if (prices_) {
    const auto& sections = texts.merchantStoreProductsCreateView().sections();
    // The name carries the choice: "shipping-price-null" while the store's default is used,
    // "shipping-price-p7" for a price with the id "p7".
    tile_->setObjectName(QStringLiteral("shipping-price-") + values.shippingPriceId.value_or(QStringLiteral("null")));
    title_->setText(sections.shippingPrices());
    choice_->setText(values.shippingPriceId ? sections.customShippingPrice() : sections.useStoreDefaultShipping());
    return;
  }
  const auto& method = texts.app().products().sections().shippingMethod();
  tile_->setObjectName(QStringLiteral("shipping-method-") + values.shippingMethodId.value_or(QStringLiteral("null")));
  title_->setText(method.shippingMethod());
  if (!values.shippingMethodId) {
    choice_->setText(method.defaultPrices());
    return;
  }
  // The id stands in for the name until the store's methods are loaded, and stays when none of
  // them has that id, so a chosen method is not shown as the default.
  QString shown = *values.shippingMethodId;
  if (services_.stores && services_.stores->state().shippingMethods)
    for (const quelva::ShippingMethod& entry : *services_.stores->state().shippingMethods)
      if (entry.id == *values.shippingMethodId) shown = entry.name;
  choice_->setText(isolatedText(shown));
}

PanelRoute* ProductShippingCard::openPanel() {
  // The current store may have changed since the last render without the editor's state changing,
  // so prices_ is refreshed before it decides which panel opens.
  render();
  const bool prices = prices_;
  ProductEditorBloc& editor = editor_;
  ProductShippingServices services = services_;
  return panel_.keep(showPanel(this, [&](PanelRoute& route) -> QWidget* {
    // Each change goes to the product editor at once, which names its draft.
    route.holdsNoDraft();
    // The two panels are different types; the casts give both branches of the conditional one
    // common pointer type.
    QWidget* panel = prices ? static_cast<QWidget*>(new ProductShippingPricePanel(editor, services))
                            : static_cast<QWidget*>(new ProductShippingMethodPanel(editor, services));
    return new StandardPanelContent(route, panel, StandardPanelContent::Options{});
  }));
}

// ---- the method panel -------------------------------------------------------------

ProductShippingMethodPanel::ProductShippingMethodPanel(ProductEditorBloc& editor, ProductShippingServices services,
                                                       QWidget* parent)
    : QWidget(parent), editor_(editor), services_(std::move(services)) {
  setObjectName(QStringLiteral("productShippingMethodPanel"));
  // Made only when there is a stores bloc to work on, so deletions_ can be null and its uses below
  // are guarded.
  if (services_.stores) deletions_ = std::make_unique<ShippingSettingsBloc>(*services_.stores);
  // The store id is read when the button is clicked. Passing no method is what sets this call
  // apart from the edit buttons, which pass theirs.
  entries_ = productShippingColumn(this, [this] {
    if (services_.stores) showShippingMethodDialog(this, *services_.stores, editor_.state().storeId, std::nullopt);
  });
  connect(&editor_, &BlocBase::stateChanged, this, [this] { render(); });
  // The rows come from the stores bloc and the mark from the editor, so a change in either one has
  // to rebuild the list.
  if (services_.stores) connect(services_.stores, &BlocBase::stateChanged, this, [this] { render(); });
  if (deletions_)
    connect(deletions_.get(), &BlocBase::stateChanged, this,
            [this] { showShippingSettingsNotice(this, *deletions_, toldNotice_); });
  bindTexts(this, [this] { render(); });
}

// Defined here, where ShippingSettingsBloc is a complete type, as std::unique_ptr needs that to
// destroy what it owns.
ProductShippingMethodPanel::~ProductShippingMethodPanel() = default;

// Rebuilds the list from nothing: the default entry first, then one entry per method of the store
// once these are loaded.
void ProductShippingMethodPanel::render() {
  productShippingClear(entries_);
  const std::optional<QString> chosen = editor_.state().values.shippingMethodId;
  const Theme& theme = currentTheme();
  ProductEditorBloc* editor = &editor_;
  // Makes the click handler for an id; std::nullopt clears the choice, which means the default.
  // The handler holds the editor's address and its own copy of the id, nothing of the panel or the
  // row, so the change can still be applied after the row is gone. The editor must outlive the
  // panel.
  const auto choose = [editor](std::optional<QString> id) {
    return [editor, id] {
      editor->add(product_editor_event::Change{[id](ProductEditorValues& v) { v.shippingMethodId = id; }});
    };
  };
  QList<QWidget*> defaultButtons;
  if (services_.stores) {
    ReravuzaStoresBloc* stores = services_.stores;
    defaultButtons.append(productShippingIconButton(QStringLiteral("productShippingDefaultRates"), LineIcon::edit,
                                                    theme.colorScheme.primary,
                                                    [this, stores] { showDefaultShippingMethodDialog(this, *stores); }));
  }
  // Marked only when the product has no method id. If it has an id that none of the loaded methods
  // carries, neither this entry nor another one is marked.
  entries_->addWidget(productShippingEntry(
      QStringLiteral("productShippingMethod_default"), nullptr,
      productShippingTexts().app().products().sections().shippingMethod().defaultPrices(), std::nullopt,
      !chosen.has_value(), choose(std::nullopt), defaultButtons));
  // Without a stores bloc, or before its methods are there, the default is the only entry on
  // offer.
  if (!services_.stores || !services_.stores->state().shippingMethods) return;
  for (const quelva::ShippingMethod& method : *services_.stores->state().shippingMethods) {
    ReravuzaStoresBloc* stores = services_.stores;
    const QString storeId = editor_.state().storeId;
    // The handlers keep a copy of the method: the loop variable refers into the bloc's state,
    // which may have been replaced by the time of the click.
    QList<QWidget*> buttons{
        productShippingIconButton(QStringLiteral("productShippingEdit"), LineIcon::edit, theme.colorScheme.primary,
                                  [this, stores, storeId, method] {
                                    showShippingMethodDialog(this, *stores, storeId, method);
                                  }),
        productShippingIconButton(QStringLiteral("productShippingDelete"), LineIcon::trash, theme.colorScheme.error,
                                  [this, method] {
                                    if (deletions_) showDeleteShippingMethodDialog(this, *deletions_, method);
                                  })};
    entries_->addWidget(productShippingEntry(QStringLiteral("productShippingMethod_") + method.id, nullptr,
                                             method.name, std::nullopt, chosen == method.id, choose(method.id),
                                             buttons));
  }
}

// ---- the price panel --------------------------------------------------------------

ProductShippingPricePanel::ProductShippingPricePanel(ProductEditorBloc& editor, ProductShippingServices services,
                                                     QWidget* parent)
    : QWidget(parent), editor_(editor), services_(std::move(services)) {
  setObjectName(QStringLiteral("productShippingPricePanel"));
  // The list is made for the store the editor has now and belongs to this panel, unlike the
  // methods, which are read from the shared stores bloc.
  list_ = std::make_unique<ShippingPricesListCubit>(editor_.state().storeId, services_.prices);
  if (services_.stores)
    deletions_ = std::make_unique<ShippingSettingsBloc>(*services_.stores, nullptr, services_.prices);
  entries_ = productShippingColumn(this, [this] { push(std::nullopt); });
  connect(&editor_, &BlocBase::stateChanged, this, [this] { render(); });
  connect(list_.get(), &BlocBase::stateChanged, this, [this] { render(); });
  if (deletions_)
    connect(deletions_.get(), &BlocBase::stateChanged, this,
            [this] { showShippingSettingsNotice(this, *deletions_, toldNotice_); });
  bindTexts(this, [this] { render(); });
  // Started last, so that the state changes of the load find render() already connected.
  list_->load();
}

ProductShippingPricePanel::~ProductShippingPricePanel() {
  // Nothing reaches the panel once it goes.
  disconnect(list_.get(), nullptr, this, nullptr);
  // The order matters: were the connection still in place, a state change raised while closing
  // would rebuild rows in a panel that is being destroyed.
  list_->closeList();
}

// Opens the price dialog, for a new price when called without an id. The record is looked up at
// the click and not kept from the render, so the dialog gets the entry as the list holds it then.
// Without a router nothing opens.
void ProductShippingPricePanel::push(const std::optional<QString>& priceId) {
  if (!services_.router) return;
  std::optional<quelva::ShippingPrice> price;
  if (priceId)
    for (const quelva::ShippingPrice& entry : list_->all())
      if (entry.id == *priceId) price = entry;
  showShippingPriceDialog(*services_.router, editor_.state().storeId, price);
}

// The default entry is added first, so it can be chosen even while prices load or when there are
// none. Below it comes exactly one of a spinner, a line saying there are no prices, or the prices
// themselves.
void ProductShippingPricePanel::render() {
  productShippingClear(entries_);
  const Translations& texts = productShippingTexts();
  const auto& sections = texts.merchantStoreProductsCreateView().sections();
  const Theme& theme = currentTheme();
  const std::optional<QString> chosen = editor_.state().values.shippingPriceId;
  ProductEditorBloc* editor = &editor_;
  const auto choose = [editor](std::optional<QString> id) {
    return [editor, id] {
      editor->add(product_editor_event::Change{[id](ProductEditorValues& v) { v.shippingPriceId = id; }});
    };
  };
  entries_->addWidget(productShippingEntry(QStringLiteral("productShippingPrice_default"), nullptr,
                                           sections.useStoreDefaultShipping(), sections.storeShippingPriceUsed(),
                                           !chosen.has_value(), choose(std::nullopt), {}));
  const ShippingPricesListState& state = list_->state();
  const QList<quelva::ShippingPrice> prices = state.all();
  // The spinner is for a first load only: if prices are already held while the list loads again,
  // the rows stay.
  if ((state.kind() == ShippingPricesListState::Kind::loading || state.kind() == ShippingPricesListState::Kind::initial) &&
      prices.isEmpty()) {
    auto* spinner = new ProgressSpinner(28);
    spinner->setObjectName(QStringLiteral("productShippingPricesLoading"));
    entries_->addWidget(spinner, 0, Qt::AlignHCenter);
    return;
  }
  if (prices.isEmpty()) {
    auto* none = new QLabel(sections.noShippingPricesAdded());
    none->setObjectName(QStringLiteral("productShippingPricesEmpty"));
    none->setAlignment(Qt::AlignCenter);
    entries_->addWidget(none);
    return;
  }
  const int side = UiScale::instance().px(24);
  for (const quelva::ShippingPrice& price : prices) {
    auto* logo = new QLabel;
    logo->setFixedSize(side, side);
    // The label icon is shown from the start and stays when the price has no logo or its picture
    // can't be read.
    logo->setPixmap(lineIcon(LineIcon::label, theme.colorScheme.primary, side).pixmap(side, side));
    if (price.logoUrl && !price.logoUrl->isEmpty()) {
      // The picture may arrive after a render has thrown this row away, so the label is watched
      // through a QPointer and checked before use.
      const QPointer<QLabel> shown(logo);
      QCoro::connect(NetworkImageCache::instance().load(QUrl(*price.logoUrl)), logo, [shown, side](const QImage& image) {
        if (!shown || image.isNull()) return;
        // Fits the picture inside the square without distorting it: with a side of 24, a 48 by 24
        // image becomes 24 by 12.
        shown->setPixmap(QPixmap::fromImage(image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
      });
    }
    const QString id = price.id;
    // Editing keeps just the id, since push() finds the record again; deleting hands its dialog
    // the whole price as it was at this render.
    QList<QWidget*> buttons{
        productShippingIconButton(QStringLiteral("productShippingEdit"), LineIcon::edit, theme.colorScheme.primary,
                                  [this, id] { push(id); }),
        productShippingIconButton(QStringLiteral("productShippingDelete"), LineIcon::trash, theme.colorScheme.error,
                                  [this, price] {
                                    if (deletions_) showDeleteShippingPriceDialog(this, *deletions_, price);
                                  })};
    // The second line gives the price's status in the current language. Comparing `chosen` with
    // the id is false when nothing is chosen, so no price is marked while the default is in use.
    entries_->addWidget(productShippingEntry(
        QStringLiteral("productShippingPrice_") + id, logo, price.name,
        texts.merchantStoreProductsCreateView().fixedTexts().shippingPriceStatus(quelva::enumText(price.status)),
        chosen == id, choose(id), buttons));
  }
}

}  // namespace ravureda

#include "moc_product_shipping_section.cpp"
