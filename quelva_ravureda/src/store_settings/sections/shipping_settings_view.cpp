/*
 * Draws the shipping page of the store settings and draws its card again when a holder's state or
 * the language changes. The stores holder gives the store and its legacy methods, prices_ the
 * price tables, and bloc_ the table being made the default and how the last action ended. A store
 * with a selected country gets the price tables, another store the legacy methods. A click does
 * not alter the card directly: it sends an event, reloads the tables or calls one of the given
 * actions, and the outcome comes back as a state change that leads to render and, for bloc_, a
 * snack bar. Deletions first pass through a confirm dialog.
 */
#include "quelva_ravureda/src/store_settings/sections/shipping_settings_view.h"

#include "quelva/shipping/shipping_method.h"
#include "quelva/shipping/shipping_price.h"
#include "quelva/stores/store.h"
#include "quelva/stores/store_extensions.h"
#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/locale_format.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_settings_view.h"
#include "quelva_ravureda/i18n/strings_shipping_prices.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/core/network_image_cache.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/router/page_registry.h"
#include "quelva_ravureda/src/shipping_prices/list/shipping_prices_list_cubit.h"
#include "quelva_ravureda/src/store_settings/sections/shipping_settings_bloc.h"
#include "quelva_ravureda/src/store_settings/widgets/shared_settings_widgets.h"
#include "quelva_ravureda/src/stores/bloc/reravuza_stores_bloc.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/progress_spinner.h"
#include "quelva_ravureda/src/widgets/quelva_animated_logo.h"
#include "quelva_ravureda/src/widgets/quelva_card.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"
#include "quelva_ravureda/src/widgets/unreadable_records_view.h"
#include "quelva_ravureda/src/widgets/windowed_rows.h"
#include "timing/clock.h"

#include <QDebug>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace ravureda {

namespace {

// Asked for anew at each use instead of being kept, so a text callback that runs after a language
// change reads the new language.
const Translations& shippingSettingsTexts() { return LocaleSettings::instance().currentTranslations(); }

QFrame* shippingSettingsDivider() {
  auto* line = new QFrame;
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Plain);
  return line;
}

// A row of the card: icon, title and subtitle, then the trailing controls.
QWidget* shippingSettingsEntry(LineIcon icon, const QString& title, const QString& subtitle, QWidget* trailing = nullptr) {
  const UiScale& scale = UiScale::instance();
  // Built without a parent: the caller must place the row in a layout, which then owns it. The row
  // in turn owns `trailing`, since its layout takes that widget in.
  auto* row = new QWidget;
  auto* line = new QHBoxLayout(row);
  line->setContentsMargins(scale.px(12), scale.px(8), scale.px(12), scale.px(8));
  line->setSpacing(scale.px(12));
  line->addWidget(new LineIconWidget(icon, currentTheme().palette().color(QPalette::Text), scale.px(24)));
  auto* texts = new QVBoxLayout;
  texts->setSpacing(scale.px(2));
  auto* head = new QLabel(title);
  // Titles can be names typed by a user; as plain text, a name such as "<b>A</b>" shows its signs
  // instead of turning bold.
  head->setTextFormat(Qt::PlainText);
  head->setObjectName(QStringLiteral("entryTitle"));
  QFont bold = head->font();
  bold.setWeight(QFont::Medium);
  head->setFont(bold);
  texts->addWidget(head);
  // An empty subtitle adds no label at all, so such a row has no blank second line.
  if (!subtitle.isEmpty()) {
    auto* sub = new QLabel(subtitle);
    sub->setTextFormat(Qt::PlainText);
    sub->setObjectName(QStringLiteral("entrySubtitle"));
    sub->setWordWrap(true);
    placeDataTextAtStart(*sub);
    texts->addWidget(sub);
  }
  // A Latin name over an Arabic subtitle: both start at the reading side.
  placeDataTextAtStart(*head);
  // The texts take all the spare width, which pushes the trailing controls to the row's end.
  line->addLayout(texts, 1);
  if (trailing) line->addWidget(trailing);
  return row;
}

// The button shows an icon alone, so the tooltip is its only wording; `name` is the object name by
// which it can be found.
QToolButton* shippingSettingsIconButton(LineIcon icon, const QString& tooltip, const QString& name) {
  auto* button = new QToolButton;
  button->setObjectName(name);
  button->setIcon(lineIcon(icon, currentTheme().palette().color(QPalette::Text), UiScale::instance().px(20)));
  button->setToolTip(tooltip);
  button->setAutoRaise(true);
  return button;
}

// Fills `label` with the picture at `url` once it arrives; the label keeps
// its icon when there is none.
QCoro::Task<void> shippingSettingsLoadLogo(QPointer<QLabel> label, QString url, int side) {
  // Label, address and side are parameters by value, so they live in the coroutine's frame while
  // it waits, after the caller has returned.
  const QImage image = co_await NetworkImageCache::instance().load(QUrl(url));
  // The row may have been deleted during the load; the QPointer is then null and the picture is
  // dropped.
  if (!label || image.isNull()) co_return;
  // Scales until the shorter side fits, then cuts a square from the top left corner. With a side
  // of 40, a 200 by 100 picture becomes 80 by 40 and its left 40 columns are kept.
  label->setPixmap(QPixmap::fromImage(image.scaled(side, side, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation)
                                          .copy(0, 0, side, side)));
}

}  // namespace

// The `storeId` parameter is moved into storeId_ first, so the price list must be built from the
// member; the parameter is empty by then. `stores` is kept by reference and must outlive the page.
ShippingSettingsView::ShippingSettingsView(QString storeId, ReravuzaStoresBloc& stores, ShippingSettingsActions actions,
                                           QWidget* parent)
    : QWidget(parent),
      storeId_(std::move(storeId)),
      stores_(stores),
      actions_(std::move(actions)),
      prices_(std::make_unique<ShippingPricesListCubit>(storeId_)),
      bloc_(std::make_unique<ShippingSettingsBloc>(stores)) {
  const UiScale& scale = UiScale::instance();
  setObjectName(QStringLiteral("shippingSettingsView"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // The logo and page_ share one layout and both stay for the page's life; render shows one and
  // hides the other.
  loading_ = new QuelvaAnimatedLogo;
  layout->addWidget(loading_, 1, Qt::AlignCenter);

  page_ = new QWidget;
  auto* pageColumn = new QVBoxLayout(page_);
  pageColumn->setContentsMargins(0, 0, 0, 0);
  title_ = new QLabel;
  title_->setObjectName(QStringLiteral("title"));
  title_->setContentsMargins(scale.px(16), scale.px(12), scale.px(16), scale.px(12));
  UiScale::instance().bind(title_, [title = title_] {
    TextStyle style = currentTheme().textTheme.titleLarge;
    style.weight = 600;
    title->setFont(UiScale::instance().font(style));
  });
  pageColumn->addWidget(title_);
  auto* scroll = new QScrollArea;
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* body = new QWidget;
  auto* centre = new QHBoxLayout(body);
  auto* column = new QWidget;
  column->setMaximumWidth(scale.px(600));
  auto* columnLayout = new QVBoxLayout(column);
  columnLayout->setContentsMargins(scale.px(12), scale.px(12), scale.px(12), scale.px(12));
  auto* sectionHolder = new QWidget;
  section_ = new QVBoxLayout(sectionHolder);
  section_->setContentsMargins(0, 0, 0, 0);
  section_->setSpacing(0);
  // Made once and kept as the last item of section_. render does not delete it with the other
  // widgets: it is filled by showWindowed and emptied by clearSource.
  priceRows_ = new WindowedRows;
  priceRows_->setObjectName(QStringLiteral("priceRows"));
  section_->addWidget(priceRows_);
  columnLayout->addWidget(new QuelvaCard(sectionHolder));
  columnLayout->addStretch(1);
  centre->addWidget(column, 1);
  scroll->setWidget(body);
  pageColumn->addWidget(scroll, 1);
  layout->addWidget(page_, 1);

  // Connected before the first load below, so no change of state that the load brings is missed.
  connect(&stores_, &BlocBase::stateChanged, this, &ShippingSettingsView::render);
  connect(prices_.get(), &BlocBase::stateChanged, this, [this] {
    const ShippingPricesListState& state = prices_->state();
    if (state.kind() == ShippingPricesListState::Kind::error)
      qDebug().noquote() << QStringLiteral("Shipping prices error: ") + errorText(state.failure());
    render();
  });
  // The bloc's state also changes without a new ending, as when a selection starts; toldNotice_
  // remembers the serial last shown, so the call here is harmless then.
  connect(bloc_.get(), &BlocBase::stateChanged, this, [this] {
    showShippingSettingsNotice(this, *bloc_, toldNotice_);
    render();
  });
  onLanguageChange(this, [this] { render(); });
  // Draws once from the state at hand, as the signals above tell only of later changes.
  render();
  // Loads for a store without a country too; the tables are then held but not shown, and they are
  // ready if a country is set later.
  prices_->load();
}

ShippingSettingsView::~ShippingSettingsView() {
  // No list event reaches the page while it goes.
  prices_->closeList();
  // Closed in the destructor's body, where the members and child widgets that render touches still
  // exist.
  bloc_->close();
}

// Safe to call at any time and as often as needed: it keeps nothing from the last pass except
// priceRows_, and takes what it shows from the holders' current state.
void ShippingSettingsView::render() {
  const std::optional<quelva::Store>& store = stores_.state().store;
  loading_->setVisible(!store);
  page_->setVisible(store.has_value());
  // With no store the old card stays as it was inside the hidden page; it is replaced by the next
  // pass that has a store.
  if (!store) return;
  // Set here and not in the constructor, because a language change reaches the page through render
  // alone.
  title_->setText(shippingSettingsTexts().settingsView().shipping().shippingDelivery());
  // The section's own widgets go (they come first); the table rows after
  // them stay for their list to keep or drop.
  for (qsizetype i = 0; i < sectionWidgets_.size() && section_->count() > 0; ++i) delete section_->takeAt(0);
  // Deleting a layout item leaves its widget alive as a child of the section, so the widgets are
  // deleted as well. The exchange empties the list first, so the sections built below count from
  // zero again.
  for (const QPointer<QWidget>& widget : std::exchange(sectionWidgets_, {})) delete widget.data();
  const bool hasCountry = store->configs && store->configs->selectedCountry;
  if (hasCountry) {
    buildPricesSection(*store);
  } else {
    // priceRows_ is not in sectionWidgets_, so tables shown before would otherwise stay under the
    // legacy methods.
    priceRows_->clearSource();
    buildLegacySection(*store);
  }
}

// Keeps the rule that render's clearing rests on: the first sectionWidgets_.size() items of
// section_ are exactly the listed widgets, in order, with priceRows_ after them. With two widgets
// placed, the third goes in at index 2 and priceRows_ moves to 3. A widget put into section_ by
// another way would upset that count.
void ShippingSettingsView::placeInSection(QWidget* widget) {
  section_->insertWidget(int(sectionWidgets_.size()), widget);
  sectionWidgets_.append(widget);
}

void ShippingSettingsView::buildLegacySection(const quelva::Store& store) {
  const auto& texts = shippingSettingsTexts();
  const auto& prices = texts.shippingPrices();
  placeInSection(shippingSettingsEntry(LineIcon::box, prices.legacyMethodsTitle(), prices.legacyMethodsDescription()));
  // Without this action neither the add row nor the edit buttons are built; the methods can then
  // only be viewed and deleted.
  if (actions_.openMethodForm) {
    auto* add = new QPushButton(texts.app().general().add());
    add->setObjectName(QStringLiteral("addMethod"));
    add->setFlat(true);
    add->setIcon(lineIcon(LineIcon::add, currentTheme().palette().color(QPalette::ButtonText), UiScale::instance().px(20)));
    placeInSection(shippingSettingsEntry(LineIcon::add, texts.app().general().add(), prices.legacyMethodsDescription(), add));
    connect(add, &QPushButton::clicked, this, [this] {
      // No method is passed for a new one; the edit button below passes the method of its row.
      actions_.openMethodForm(this, storeId_, std::nullopt);
      refreshStoreSoon();
    });
  }
  placeInSection(shippingSettingsDivider());
  // A list the holder does not have yet and a list with no entries look the same here: both show
  // the empty state.
  const QList<quelva::ShippingMethod> methods = stores_.state().shippingMethods.value_or(QList<quelva::ShippingMethod>{});
  if (methods.isEmpty()) {
    placeInSection(new SettingsEmptyState(LineIcon::box, [] { return shippingSettingsTexts().shippingPrices().noMethods(); }));
    placeInSection(new QLabel(prices.addMethodHint()));
    return;
  }
  const QString symbol = quelva::getCurrencySymbol(store);
  for (const quelva::ShippingMethod& method : methods) {
    auto* buttons = new QWidget;
    auto* line = new QHBoxLayout(buttons);
    line->setContentsMargins(0, 0, 0, 0);
    if (actions_.openMethodForm) {
      QToolButton* edit = shippingSettingsIconButton(LineIcon::edit, prices.edit(), QStringLiteral("editMethod"));
      line->addWidget(edit);
      // The method is captured by copy, as the list it comes from is local and gone when the click
      // comes.
      connect(edit, &QToolButton::clicked, this, [this, method] {
        actions_.openMethodForm(this, storeId_, method);
        refreshStoreSoon();
      });
    }
    QToolButton* remove = shippingSettingsIconButton(LineIcon::trash, prices.delete_(), QStringLiteral("deleteMethod"));
    line->addWidget(remove);
    // Only asks. The row goes once the bloc has removed the method and the stores holder has
    // dropped it.
    connect(remove, &QToolButton::clicked, this, [this, method] { showDeleteShippingMethodDialog(this, *bloc_, method); });
    QWidget* row = shippingSettingsEntry(
        LineIcon::box, isolatedText(method.name),
        prices.delivery() + QStringLiteral(": ") + moneyText(MoneyForm::shippingMethodPrice, method.forks, symbol),
        buttons);
    row->setObjectName(QStringLiteral("method_") + method.id);
    placeInSection(row);
  }
}

// Places the add row, then the unreadable records, then either the tables or one message in their
// place. Only the tables go to priceRows_; the rest goes through placeInSection and is built again
// on each render.
void ShippingSettingsView::buildPricesSection(const quelva::Store& store) {
  const auto& texts = shippingSettingsTexts();
  const auto& prices = texts.shippingPrices();
  auto* trailing = new QWidget;
  auto* trailingLine = new QHBoxLayout(trailing);
  trailingLine->setContentsMargins(0, 0, 0, 0);
  auto* add = new QPushButton(texts.app().general().add());
  add->setObjectName(QStringLiteral("addPrice"));
  add->setFlat(true);
  trailingLine->addWidget(add);
  QToolButton* reload = shippingSettingsIconButton(LineIcon::refresh, prices.refresh(), QStringLiteral("reloadPrices"));
  trailingLine->addWidget(reload);
  placeInSection(shippingSettingsEntry(LineIcon::add, texts.app().general().add(), prices.addPrice(), trailing));
  connect(add, &QPushButton::clicked, this, [this] {
    // The add button is there even when no editor was given; the click then does nothing.
    if (actions_.openPriceEditor) actions_.openPriceEditor(storeId_, std::nullopt);
  });
  connect(reload, &QToolButton::clicked, this, [this] { prices_->load(); });
  placeInSection(shippingSettingsDivider());

  const ShippingPricesListState& state = prices_->state();
  const QList<quelva::ShippingPrice> all = state.all();
  // The tables that could not be read come first, one row each.
  const QList<quelva::UnreadableRecord> unreadable = state.unreadable();
  if (!unreadable.isEmpty()) {
    auto* rows = new UnreadableRecordsView;
    rows->setObjectName(QStringLiteral("pricesUnreadable"));
    rows->setRecords(unreadable);
    placeInSection(rows);
  }
  // Loading, failure and emptiness are shown only when there is nothing else to show. If the state
  // still holds three tables while its kind is error, the three rows stay and the failure goes to
  // the log alone.
  if (all.isEmpty() && unreadable.isEmpty()) {
    // Takes away rows left from an earlier pass, for example after the last table was deleted.
    priceRows_->clearSource();
    if (state.kind() == ShippingPricesListState::Kind::loading) {
      auto* spinner = new ProgressSpinner(UiScale::instance().px(32));
      auto* holder = new QWidget;
      auto* centre = new QHBoxLayout(holder);
      centre->addWidget(spinner, 0, Qt::AlignCenter);
      placeInSection(holder);
    } else if (state.kind() == ShippingPricesListState::Kind::error) {
      // The text is passed as a function and the retry does the same as the reload button above.
      auto* failed = new SettingsErrorState([] { return shippingSettingsTexts().shippingPrices().loadFailed(); },
                                            [this] { prices_->load(); });
      failed->setObjectName(QStringLiteral("pricesError"));
      failed->retryButton()->setText(prices.retry());
      placeInSection(failed);
      auto* detail = new QLabel(errorText(state.failure()));
      detail->setTextFormat(Qt::PlainText);
      detail->setAlignment(Qt::AlignCenter);
      detail->setWordWrap(true);
      placeInSection(detail);
    } else {
      auto* empty = new SettingsEmptyState(LineIcon::box, [] { return shippingSettingsTexts().shippingPrices().noPrices(); });
      empty->setObjectName(QStringLiteral("pricesEmpty"));
      placeInSection(empty);
      auto* hint = new QLabel(prices.addPriceHint());
      hint->setAlignment(Qt::AlignCenter);
      hint->setWordWrap(true);
      placeInSection(hint);
    }
    return;
  }
  // One row a table in sight, kept while its table and its marks are
  // unchanged.
  const AppLocale language = LocaleSettings::instance().currentLocale();
  // The marks are copied out of the state, so the stamp function below does not depend on
  // references into a state that may be replaced.
  const std::optional<QString> selecting = bloc_->state().selectingId;
  const std::optional<QString> defaultId = store.shippingPriceId;
  // The row builder holds its own copy of the store: `store` here refers to the holder's state,
  // which the next change can replace while rows still have to be built.
  showWindowed<PriceRowStamp>(
      *priceRows_, all, [](const quelva::ShippingPrice& price) { return price.id; },
      [defaultId, selecting, language](const quelva::ShippingPrice& price) {
        // What priceRow draws from must be reflected in this stamp, or a kept row would go stale.
        // When the default moves from table A to table B, the stamps of A and B change and their
        // rows are built anew, while a third table's row stays. With no default or no selection,
        // the comparison is simply false.
        return PriceRowStamp{price, defaultId == price.id, selecting == price.id, language};
      },
      [this, store](const quelva::ShippingPrice& price) { return priceRow(store, price); });
}

// Builds one table's row for priceRows_. It reads the selecting mark from the bloc itself, the
// same value that went into the row's stamp.
QWidget* ShippingSettingsView::priceRow(const quelva::Store& store, const quelva::ShippingPrice& price) {
  const UiScale& scale = UiScale::instance();
  const auto& prices = shippingSettingsTexts().shippingPrices();
  const bool isDefault = store.shippingPriceId && *store.shippingPriceId == price.id;
  const bool selecting = bloc_->state().selectingId == price.id;
  // Every status other than draft is shown as published.
  const QString status = price.status == quelva::ShippingPriceStatus::draft ? prices.status().draft()
                                                                             : prices.status().published();
  auto* buttons = new QWidget;
  auto* line = new QHBoxLayout(buttons);
  line->setContentsMargins(0, 0, 0, 0);
  auto* choose = new QPushButton(isDefault ? prices.selected() : prices.select());
  choose->setObjectName(QStringLiteral("selectPrice"));
  if (isDefault) {
    // The default cannot be chosen again, nor cleared from here.
    choose->setFlat(true);
    choose->setEnabled(false);
  } else {
    choose->setDefault(true);
    // Only the row being made the default is locked. A click on another row's button is still
    // taken: the bloc handles events in order, so that selection starts when the first has ended.
    choose->setEnabled(!selecting);
    const QString storeId = store.id;
    // Takes copies of the ids and the name, since `store` and `price` are references that need not
    // last until the click. The name goes along for the message shown on success.
    connect(choose, &QPushButton::clicked, this, [this, storeId, id = price.id, name = price.name] {
      bloc_->add(shipping_settings_event::SelectDefault{storeId, id, name});
    });
  }
  if (selecting) line->addWidget(new ProgressSpinner(scale.px(16)));
  line->addWidget(choose);
  QToolButton* edit = shippingSettingsIconButton(LineIcon::edit, prices.edit(), QStringLiteral("editPrice"));
  QToolButton* remove = shippingSettingsIconButton(LineIcon::trash, prices.delete_(), QStringLiteral("deletePrice"));
  // The table can be neither edited nor deleted while the store is being pointed at it.
  edit->setEnabled(!selecting);
  remove->setEnabled(!selecting);
  line->addWidget(edit);
  line->addWidget(remove);
  connect(edit, &QToolButton::clicked, this, [this, price] {
    if (actions_.openPriceEditor) actions_.openPriceEditor(storeId_, price);
  });
  connect(remove, &QToolButton::clicked, this, [this, price] { confirmDeletePrice(price); });
  QWidget* row = shippingSettingsEntry(LineIcon::box, isolatedText(price.name),
                                       isDefault ? prices.statusLineDefault(status) : prices.statusLine(status), buttons);
  row->setObjectName(QStringLiteral("price_") + price.id);
  if (price.logoUrl && !price.logoUrl->isEmpty()) {
    // The logo takes the icon's place once it arrives.
    if (auto* icon = row->findChild<LineIconWidget*>()) {
      auto* logo = new QLabel;
      // The same side is passed to the loader below, so the row keeps its size when the picture
      // arrives.
      logo->setFixedSize(scale.px(40), scale.px(40));
      static_cast<QHBoxLayout*>(row->layout())->replaceWidget(icon, logo);
      // The box icon stands in while the picture loads, and remains if none comes.
      logo->setPixmap(lineIcon(LineIcon::box, currentTheme().palette().color(QPalette::Text), scale.px(24)).pixmap(scale.px(24)));
      // replaceWidget takes the icon out of the layout but leaves it a child of the row, where it
      // would still be drawn.
      delete icon;
      // Not awaited: the row is returned at once and the picture follows. The label may be deleted
      // before that, which the loader checks.
      shippingSettingsLoadLogo(logo, *price.logoUrl, scale.px(40));
    }
  }
  return row;
}

void ShippingSettingsView::confirmDeletePrice(const quelva::ShippingPrice& price) {
  showDeleteShippingPriceDialog(this, bloc(), price);
}

void showDeleteShippingPriceDialog(QWidget* context, ShippingSettingsBloc& bloc, const quelva::ShippingPrice& price) {
  const auto& texts = shippingSettingsTexts();
  SnackbarContextX::ConfirmTexts confirmTexts{texts.shippingPrices().deleteTitle(), texts.shippingPrices().deleteConfirm(),
                                              texts.app().general().cancel(), texts.app().general().delete_()};
  // A coroutine lambda called on the spot. It captures nothing on purpose: captures would live in
  // the lambda object, which is gone after this statement, while parameters are copied into the
  // coroutine's frame and last until the dialog is answered.
  [](QPointer<QWidget> from, QPointer<ShippingSettingsBloc> holder, SnackbarContextX::ConfirmTexts asked,
     QString id) -> QCoro::Task<void> {
    const bool confirmed = co_await SnackbarContextX::confirm(from, asked);
    // The page or the bloc may have gone while the dialog was open; then even a yes sends nothing.
    if (from && holder && confirmed) holder->add(shipping_settings_event::DeletePrice{id});
  }(context, &bloc, confirmTexts, price.id);
}

// Takes the same steps as the dialog for a price table, with its own texts and event. A deleted
// method leaves the page through the stores holder, a deleted table through prices_.
void showDeleteShippingMethodDialog(QWidget* context, ShippingSettingsBloc& bloc, const quelva::ShippingMethod& method) {
  const auto& texts = shippingSettingsTexts();
  const auto& methods = texts.settingsView().shippingMethods();
  SnackbarContextX::ConfirmTexts confirmTexts{methods.deleteShippingMethod(), methods.wantDeleteMethod(),
                                              texts.app().general().cancel(), texts.app().general().delete_()};
  [](QPointer<QWidget> from, QPointer<ShippingSettingsBloc> holder, SnackbarContextX::ConfirmTexts asked,
     QString id) -> QCoro::Task<void> {
    const bool confirmed = co_await SnackbarContextX::confirm(from, asked);
    if (from && holder && confirmed) holder->add(shipping_settings_event::DeleteMethod{id});
  }(context, &bloc, confirmTexts, method.id);
}

void showShippingSettingsNotice(QWidget* context, const ShippingSettingsBloc& bloc, int& told) {
  const std::optional<ShippingSettingsState::Notice>& notice = bloc.state().notice;
  // An ending stays in the state until the next one replaces it, so later states carry it again.
  // After a deletion with serial 1, starting a selection copies that notice along; `told` is
  // already 1 and nothing is shown twice.
  if (!notice || notice->serial == told) return;
  // Marked before the bar is shown, so a state change that came in meanwhile would not show it
  // again.
  told = notice->serial;
  const auto& texts = shippingSettingsTexts().shippingPrices();
  using Kind = ShippingSettingsState::Notice::Kind;
  switch (notice->kind) {
    case Kind::defaultSet:
      SnackbarContextX::showInfoSnackBar(context, texts.setDefault(notice->name));
      break;
    case Kind::defaultFailed:
      // The error text is set inside a sentence about the update, in an ordinary bar; a failed
      // deletion below shows the bare error text in an error bar.
      SnackbarContextX::showInfoSnackBar(context, texts.updateError(errorText(notice->error)));
      break;
    case Kind::priceDeleted:
      SnackbarContextX::showInfoSnackBar(context, texts.deleted());
      break;
    case Kind::methodDeleted:
      SnackbarContextX::showInfoSnackBar(
          context, shippingSettingsTexts().settingsView().shippingMethods().shippingMethodDeleted());
      break;
    // Shared by tables and methods: the bloc sends the same kind for both, with no name, so the
    // error is all there is to tell.
    case Kind::deleteFailed:
      SnackbarContextX::showErrorSnackBar(context, errorText(notice->error));
      break;
  }
}

// Only the legacy methods need this, as they come with the stores holder's state; the price tables
// have a holder of their own.
void ShippingSettingsView::refreshStoreSoon() {
  // The form has opened by now; the refresh brings methods it saved since.
  refreshTimer_ = timing::clock().singleShot(std::chrono::milliseconds(300), this,
                                             [this] { stores_.add(stores_event::RefreshCurrentStore{}); });
}

void registerShippingSettingsPage(PageRegistry& pages, ReravuzaStoresBloc& stores, ShippingSettingsActions actions) {
  // The function is kept by the registry and run for each request, so `stores` must outlive the
  // registration. The actions are copied into it, and each page gets its own copy.
  pages.registerPage(QStringLiteral("ShippingSettingsView"), [&stores, actions](const PageRequest& request) -> QWidget* {
    return new ShippingSettingsView(request.arguments.value(QStringLiteral("storeId")).toString(), stores, actions,
                                    request.parent);
  });
}

}  // namespace ravureda

#include "moc_shipping_settings_view.cpp"
