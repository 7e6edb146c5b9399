/*
 * Edits shipping prices row by row, either for one shipping method or as a store's defaults, with
 * one form class serving both. The table works on a model owned by the form; saving and importing
 * carrier fees are sent as events to the form's bloc, and what comes of them returns through
 * render(). That method draws progress and errors, writes imported fees into the model and passes
 * created or updated methods on to the stores holder. The default prices are wrapped in a page
 * that waits for an open store. The functions at the end put these screens in an overlay or
 * register the page.
 */
#include "quelva_ravureda/src/store_settings/shipping_rates_form.h"

#include "quelva/core/number.h"
#include "quelva/shipping/shipping_method.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings_app_desktop_update.h"
#include "quelva_ravureda/src/core/open_drafts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_dashboard.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_settings_view.h"
#include "quelva_ravureda/i18n/strings_shipping_prices.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/integrations/integration_saver.h"
#include "quelva_ravureda/src/integrations/legacy_rates_helper.h"
#include "quelva_ravureda/src/router/page_registry.h"
#include "quelva_ravureda/src/store_settings/shipping_rates_save_bloc.h"
#include "quelva_ravureda/src/store_settings/shipping_rates_view.h"
#include "quelva_ravureda/src/store_settings/shipping_rates_view_model.h"
#include "quelva_ravureda/src/stores/bloc/reravuza_stores_bloc.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/modal_overlay.h"
#include "quelva_ravureda/src/widgets/quelva_animated_logo.h"
#include "quelva_ravureda/src/widgets/quelva_card.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace ravureda {

namespace {

// Asked for anew at each call rather than kept, so a callback that runs after a language change
// reads the new texts.
const Translations& ratesFormTexts() { return LocaleSettings::instance().currentTranslations(); }

// The table's texts where the two screens differ.
ShippingRatesViewTexts ratesFormTableTexts(bool methodForm) {
  // Returns a reference to the current texts and captures nothing. The callbacks below copy this
  // lambda, because they outlive the call; capturing it by reference would leave them dangling.
  const auto shipping = []() -> const auto& { return ratesFormTexts().app().dashboard().sections().shipping(); };
  if (!methodForm) {
    // Filled by position: desk, home, export, import, imported message, saved message, then the
    // three texts for editing prices. The list for the method form must keep the same order.
    return {[=] { return shipping().toDeskShort(); },
            [=] { return shipping().toHomeShort(); },
            [=] { return shipping().exportDataCsvFile(); },
            [=] { return shipping().importDataCsvFile(); },
            [=] { return shipping().dataImportedSuccessfully(); },
            [=](const QString& path) { return shipping().fileSaved(path); },
            [=] { return shipping().editAllPrices(); },
            [=] { return shipping().editPricesAllStates(); },
            [=] { return shipping().editPricesAllStatesHint(); }};
  }
  const auto rates = []() -> const auto& { return ratesFormTexts().shippingPrices().methodRates(); };
  return {[] { return ratesFormTexts().shippingPrices().office(); },
          [] { return ratesFormTexts().shippingPrices().home(); },
          [=] { return rates().exportCsv(); },
          [=] { return rates().importCsvOrCarrier(); },
          [] { return ratesFormTexts().settingsView().messages().dataImportedSuccessfully(); },
          [](const QString& path) { return ratesFormTexts().settingsView().messages().fileSaved(path); },
          [=] { return rates().editPrices(); },
          [=] { return rates().editPricesAllStates(); },
          [=] { return rates().editPricesAllStatesHint(); }};
}

// Serves both as the name shown in the menu and as the end of the action's object name, so
// yalidine gives "copy_yalidine". A carrier outside the three gives an empty text.
QString ratesFormCarrierName(RateCarrier carrier) {
  switch (carrier) {
    case RateCarrier::procolis: return QStringLiteral("procolis");
    case RateCarrier::yalidine: return QStringLiteral("yalidine");
    case RateCarrier::ecotrack: return QStringLiteral("ecotrack");
    default: return {};
  }
}

// A missing price becomes an empty text, which leaves the cell blank instead of showing a zero.
QString ratesFormPriceText(const std::optional<quelva::Number>& price) { return price ? price->toText() : QString(); }

}  // namespace

// The form for one method. Without a method it adds a new one: method_ stays null, the rows start
// from an empty list and the title says so. The close callback may be empty and is tested before
// each call.
ShippingRatesForm::ShippingRatesForm(QString storeId, const std::optional<quelva::ShippingMethod>& method,
                                     ReravuzaStoresBloc* stores, std::function<void()> close, QWidget* parent)
    : QWidget(parent), storeId_(std::move(storeId)), stores_(stores), close_(std::move(close)), methodForm_(true) {
  if (method) method_ = std::make_unique<quelva::ShippingMethod>(*method);
  model_ = std::make_unique<ShippingRatesModel>(method ? method->rates : QList<quelva::ShippingRate>{},
                                                QStringLiteral("rates."));
  // Uses the member storeId_, since the parameter of nearly the same name has already been moved
  // from.
  ShippingRatesTarget target{ShippingRatesTarget::Kind::method, storeId_, method};
  bloc_ = std::make_unique<ShippingRatesSaveBloc>(std::move(target));
  // Needs model_ and bloc_ in place: the table is built on the model, and build() ends by drawing
  // the bloc's state.
  build();
  // The method's rates typed and not saved are its draft, named by its title.
  OpenDrafts::instance().watch(this, this, [this] { return ModalOverlay::draftLineTitled(title_->text()); });
}

// The form for a store's default prices. It keeps its own copy of the store for reset(), and its
// saves go through the given saver, which is held by address and so has to outlive the bloc's use
// of it.
ShippingRatesForm::ShippingRatesForm(const quelva::Store& store, IntegrationSaver& saver, QWidget* parent)
    : QWidget(parent), storeId_(store.id), store_(std::make_unique<quelva::Store>(store)) {
  model_ = std::make_unique<ShippingRatesModel>(store.defaultShippingRates, QStringLiteral("defaultShippingRates."));
  ShippingRatesTarget target{ShippingRatesTarget::Kind::storeDefaults, storeId_, std::nullopt, &saver};
  bloc_ = std::make_unique<ShippingRatesSaveBloc>(std::move(target));
  build();
  // The store page's rows typed and not saved are its draft.
  OpenDrafts::instance().watch(this, this, [] {
    return ratesFormTexts().app().desktopUpdate().unsavedOnQuit().shippingRates();
  });
}

// As a child widget, rates_ would otherwise be deleted by the QWidget destructor, which runs after
// the members, model_ included, are gone. Deleting it here also takes it off the parent's list of
// children, so it is not deleted twice.
ShippingRatesForm::~ShippingRatesForm() {
  // The rows' view goes before the model it reads.
  delete rates_;
  bloc_->close();
}

// Builds the widgets of both forms. The close button, error card, name field and menu exist on the
// method form alone, so the methods that also run for the store form test those pointers first.
// Signals are connected after the widgets exist, and the closing render() brings them in line with
// the bloc's state.
void ShippingRatesForm::build() {
  const UiScale& scale = UiScale::instance();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(scale.px(8));

  auto* bar = new QHBoxLayout;
  bar->setContentsMargins(scale.px(12), scale.px(8), scale.px(12), scale.px(8));
  if (methodForm_) {
    auto* leave = new QToolButton;
    leave->setObjectName(QStringLiteral("closeForm"));
    leave->setIcon(lineIcon(LineIcon::close, currentTheme().palette().color(QPalette::Text), scale.px(20)));
    leave->setAutoRaise(true);
    bar->addWidget(leave);
    connect(leave, &QToolButton::clicked, this, [this] {
      if (close_) close_();
    });
  }
  title_ = new QLabel;
  title_->setObjectName(QStringLiteral("title"));
  UiScale::instance().bind(title_, [title = title_] {
    TextStyle style = currentTheme().textTheme.titleLarge;
    style.weight = 600;
    title->setFont(UiScale::instance().font(style));
  });
  bar->addWidget(title_, 1);
  reset_ = new QToolButton;
  reset_->setObjectName(QStringLiteral("resetRates"));
  reset_->setIcon(lineIcon(LineIcon::refresh, currentTheme().palette().color(QPalette::Text), scale.px(20)));
  reset_->setAutoRaise(true);
  bar->addWidget(reset_);
  saveLogo_ = new QuelvaAnimatedLogo;
  saveLogo_->setFixedSize(scale.px(16), scale.px(16));
  saveLogo_->hide();
  bar->addWidget(saveLogo_);
  save_ = new QPushButton;
  save_->setObjectName(QStringLiteral("saveRates"));
  save_->setDefault(true);
  bar->addWidget(save_);
  column->addLayout(bar);

  auto* body = new QVBoxLayout;
  body->setContentsMargins(scale.px(12), 0, scale.px(12), 0);
  body->setSpacing(scale.px(8));
  if (methodForm_) {
    errorText_ = new QLabel;
    errorText_->setTextFormat(Qt::PlainText);
    errorText_->setWordWrap(true);
    errorText_->setObjectName(QStringLiteral("errorText"));
    errorCard_ = new AlertCard(new LineIconWidget(LineIcon::errorOutline, currentTheme().roles.danger, scale.px(20)),
                               currentTheme().roles.danger, QString(), errorText_);
    errorCard_->hide();
    body->addWidget(errorCard_);
    auto* nameCard = new QWidget;
    auto* nameColumn = new QVBoxLayout(nameCard);
    auto* nameTitle = new QLabel;
    QFont bold = nameTitle->font();
    bold.setWeight(QFont::DemiBold);
    nameTitle->setFont(bold);
    auto* nameHint = new QLabel;
    nameHint->setWordWrap(true);
    // Starts from the stored name when editing and empty when adding. save() reads the text
    // straight from this field.
    name_ = new QLineEdit(method_ ? method_->name : QString());
    name_->setObjectName(QStringLiteral("methodName"));
    nameColumn->addWidget(nameTitle);
    nameColumn->addWidget(nameHint);
    nameColumn->addWidget(name_);
    body->addWidget(new QuelvaCard(nameCard));
    bindTexts(nameCard, [nameTitle, nameHint, this] {
      const auto& texts = ratesFormTexts().settingsView().shippingMethods();
      nameTitle->setText(texts.shippingMethodName());
      nameHint->setText(texts.nameUsedDisplayIdentify());
      name_->setPlaceholderText(texts.shippingMethodName());
    });
  }
  column->addLayout(body);

  rates_ = new ShippingRatesView(*model_, ratesFormTableTexts(methodForm_));
  rates_->setShowsSaveProgress(methodForm_);
  column->addWidget(rates_, 1);

  if (methodForm_) {
    menuButton_ = new QToolButton;
    menuButton_->setObjectName(QStringLiteral("ratesMenu"));
    menuButton_->setToolTip(ratesFormTexts().shippingPrices().methodRates().editPricesAllStates());
    menuButton_->setIcon(lineIcon(LineIcon::moreVertical, currentTheme().palette().color(QPalette::ButtonText), scale.px(20)));
    // A press opens the menu at once, so the button needs no click handler of its own.
    menuButton_->setPopupMode(QToolButton::InstantPopup);
    menu_ = new QMenu(menuButton_);
    menuButton_->setMenu(menu_);
    // Logo and button share one control because the table takes a single widget here; render()
    // shows one or the other depending on whether an import is running.
    auto* control = new QWidget;
    auto* line = new QHBoxLayout(control);
    line->setContentsMargins(0, 0, 0, 0);
    menuLogo_ = new QuelvaAnimatedLogo;
    menuLogo_->setFixedSize(scale.px(20), scale.px(20));
    menuLogo_->hide();
    line->addWidget(menuLogo_);
    line->addWidget(menuButton_);
    rates_->setFillAllControl(control);
    // The copy entries depend on the open store's integrations, so the menu is made again whenever
    // the holder's state changes.
    if (stores_) connect(stores_, &BlocBase::stateChanged, this, &ShippingRatesForm::rebuildMenu);
    rebuildMenu();
  } else {
    // The store form offers no copying from carriers, so a plain button that opens the fill dialog
    // takes the menu's place.
    auto* fill = new QToolButton;
    fill->setObjectName(QStringLiteral("fillAll"));
    fill->setIcon(lineIcon(LineIcon::check, currentTheme().palette().color(QPalette::ButtonText), scale.px(20)));
    bindTexts(fill, [fill] { fill->setToolTip(ratesFormTexts().app().dashboard().sections().shipping().editPricesAllStates()); });
    connect(fill, &QToolButton::clicked, this, [this] { rates_->openFillAllDialog(); });
    rates_->setFillAllControl(fill);
  }

  connect(reset_, &QToolButton::clicked, this, &ShippingRatesForm::reset);
  connect(save_, &QPushButton::clicked, this, &ShippingRatesForm::save);
  connect(bloc_.get(), &BlocBase::stateChanged, this, &ShippingRatesForm::render);
  // The title and the save button get their texts nowhere else. The menu is rebuilt here too,
  // because its entries take their texts when they are added.
  bindTexts(this, [this] {
    const Translations& texts = ratesFormTexts();
    save_->setText(texts.app().general().save());
    if (methodForm_) {
      const auto& methods = texts.settingsView().shippingMethods();
      title_->setText(method_ ? methods.editShippingMethod() : methods.addShippingMethod());
      rebuildMenu();
    } else {
      title_->setText(texts.app().dashboard().sections().shipping().shippingPrices());
    }
  });
  render();
}

// Can be run any number of times: it empties the menu and adds the entries again. Without an open
// store only the entry that fills all rows remains; with one, each of the three carriers the store
// has set up adds a copy entry.
void ShippingRatesForm::rebuildMenu() {
  if (!menu_) return;
  // Deletes the old actions together with their connections, so repeated rebuilding does not pile
  // up handlers.
  menu_->clear();
  QAction* fill = menu_->addAction(lineIcon(LineIcon::check, currentTheme().palette().color(QPalette::Text), 20),
                                   ratesFormTexts().settingsView().messages().fillAllValue());
  fill->setObjectName(QStringLiteral("fillAllWithValue"));
  connect(fill, &QAction::triggered, this, [this] { rates_->openFillAllDialog(); });
  const std::optional<quelva::Store> store = stores_ ? stores_->state().store : std::nullopt;
  if (!store) return;
  const quelva::StoreIntegrations& carriers = store->integrations;
  const auto offer = [this](RateCarrier carrier, const QColor& tint) {
    QAction* copy = menu_->addAction(lineIcon(LineIcon::box, tint, 20),
                                     ratesFormTexts().shippingPrices().methodRates().copyFrom(ratesFormCarrierName(carrier)));
    copy->setObjectName(QStringLiteral("copy_") + ratesFormCarrierName(carrier));
    // The carrier is captured by value because the click comes long after this lambda has
    // returned. The store is left out on purpose of the capture: importFees() reads the one open
    // at the time of the click.
    connect(copy, &QAction::triggered, this, [this, carrier] { importFees(carrier); });
  };
  if (carriers.procolis) offer(RateCarrier::procolis, QColor(0x60, 0x7d, 0x8b));
  if (carriers.yalidine) offer(RateCarrier::yalidine, QColor(0xf4, 0x43, 0x36));
  if (carriers.ecotrack) offer(RateCarrier::ecotrack, QColor(0x21, 0x96, 0xf3));
}

// Replaces only the copy that reset() goes back to. The rows in the model are not touched, so
// prices being typed survive a newer store.
void ShippingRatesForm::holdStore(const quelva::Store& store) { store_ = std::make_unique<quelva::Store>(store); }

// Sends the rows and the name as they stand now; the result arrives later through render(). The
// store form has no name field and sends an empty name.
void ShippingRatesForm::save() {
  bloc_->add(shipping_rates_event::Save{model_->ratesForSaving(), name_ ? name_->text() : QString()});
}

void ShippingRatesForm::reset() {
  // Back to what is stored: nothing is left to lose until the next edit.
  OpenDrafts::instance().remove(this);
  if (methodForm_) {
    // A method being added has no stored rates, so its rows go back to an empty list.
    model_->reset(method_ ? method_->rates : QList<quelva::ShippingRate>{});
  } else if (store_) {
    model_->reset(store_->defaultShippingRates);
  }
}

// Does nothing if no store is open by the time of the click. The fees come back through render()
// and fill the rows without saving them; that still takes a press on save.
void ShippingRatesForm::importFees(RateCarrier carrier) {
  const std::optional<quelva::Store> store = stores_ ? stores_->state().store : std::nullopt;
  if (!store) return;
  bloc_->add(shipping_rates_event::ImportFees{carrier, *store});
}

// Runs on each state change of the bloc, whatever part changed. Plain drawing can be repeated
// freely, but messages, filled rows and closing must happen once, so each is guarded by a
// remembered value: toldStatus_, toldFees_, toldImportError_ and created_.
void ShippingRatesForm::render() {
  const ShippingRatesSaveState& state = bloc_->state();
  const bool saving = state.status == FutureStatus::inProgress;
  saveLogo_->setVisible(saving);
  rates_->setSaving(saving);
  // Passed on even when empty, so the model also learns that an earlier error is gone.
  model_->setError(state.error);
  if (errorCard_) {
    errorCard_->setVisible(bool(state.error));
    if (state.error) errorText_->setText(errorText(state.error));
  }
  if (menuLogo_) {
    // Hiding the button during an import also keeps a second one from being started from the menu.
    menuLogo_->setVisible(state.importing);
    menuButton_->setVisible(!state.importing);
  }
  // Each save's ending is told once.
  const int ending = state.status == FutureStatus::success ? 1 : state.status == FutureStatus::error ? 2 : 0;
  // A running save clears the mark, which lets its ending be told. For example, success gives 1
  // and is told; a later import changes the state while the status is still success, and the mark
  // of 1 keeps it silent; the next save passes through 0 and is told again.
  if (ending == 0) toldStatus_ = 0;
  if (ending != 0 && toldStatus_ == 0) {
    toldStatus_ = ending;
    const Translations& texts = ratesFormTexts();
    if (ending == 1) {
      OpenDrafts::instance().remove(this);
      // The stores holder's list of methods shows the edit at once.
      if (state.updated && stores_) {
        // Both events carry the same id, so the removal goes first; the other way round it could
        // take out the entry just added.
        stores_->add(stores_event::RemoveShippingMethod{state.updated->id});
        stores_->add(stores_event::AddShippingMethod{*state.updated});
      }
      SnackbarContextX::showSuccessSnackBar(this, methodForm_ ? texts.shippingPrices().pricesUpdated()
                                                              : texts.app().dashboard().sections().shipping().pricesUpdatedSuccessfully());
    } else {
      const QString head = methodForm_ ? texts.shippingPrices().updateFailed()
                                       : texts.app().dashboard().sections().shipping().errorOccurredWhileUpdating();
      SnackbarContextX::showErrorSnackBar(this, head + u'\n' + errorText(state.error));
    }
  }
  // Compared by serial and not by content, so importing the same fees again still overwrites
  // prices edited in between.
  if (state.feesSerial != toldFees_) {
    toldFees_ = state.feesSerial;
    // Rows past the answer keep their texts.
    const qsizetype count = std::min<qsizetype>(state.fees.size(), kShippingRatesWilayaCount);
    for (int i = 0; i < count; ++i) {
      const quelva::ShippingRate& entry = state.fees.at(i);
      // Position 0 of an entry is the desk price and position 1 the home price. An entry holding
      // just 400 writes 400 to desk and blanks home; a row whose entry is missing has both
      // blanked.
      model_->setDesk(i, entry && entry->size() > 0 ? ratesFormPriceText(entry->at(0)) : QString());
      model_->setHome(i, entry && entry->size() > 1 ? ratesFormPriceText(entry->at(1)) : QString());
    }
    if (state.feesCarrier)
      SnackbarContextX::showInfoSnackBar(
          this, ratesFormTexts().shippingPrices().methodRates().copiedFrom(ratesFormCarrierName(*state.feesCarrier)));
  }
  // A failed import has its own serial and appears only as a snackbar, apart from the save's error
  // on the card and in the rows.
  if (state.importErrorSerial != toldImportError_) {
    toldImportError_ = state.importErrorSerial;
    SnackbarContextX::showErrorSnackBar(this, errorText(state.importError));
  }
  // A newly created method joins the holder's list, then the form closes. Closing stays last
  // because it dismisses the overlay that holds this form.
  if (state.created && !created_) {
    created_ = true;
    if (stores_) stores_->add(stores_event::AddShippingMethod{*state.created});
    if (close_) close_();
  }
}

StoreShippingRatesView::StoreShippingRatesView(const quelva::Store& store, IntegrationSaver& saver, QWidget* parent)
    : ShippingRatesForm(store, saver, parent) {
  setObjectName(QStringLiteral("storeShippingRatesView"));
}

// Shows the logo until a store is open. The direct render() covers a store that is open already,
// for which no state change may follow.
StoreShippingRatesPage::StoreShippingRatesPage(ReravuzaStoresBloc& stores, QWidget* parent)
    : QWidget(parent), stores_(stores) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  loading_ = new QuelvaAnimatedLogo;
  layout->addWidget(loading_, 1, Qt::AlignCenter);
  connect(&stores_, &BlocBase::stateChanged, this, &StoreShippingRatesPage::render);
  render();
}

void StoreShippingRatesPage::render() {
  const std::optional<quelva::Store>& store = stores_.state().store;
  loading_->setVisible(!store);
  if (!store) return;
  // The view is built once and then handed newer stores. Building it again on each state would
  // throw away rows being typed.
  if (view_) {
    view_->setStore(*store);
    return;
  }
  view_ = new StoreShippingRatesView(*store, IntegrationSaver::of(stores_));
  // The cast is needed for the stretch argument, which QLayout's own addWidget lacks. It holds
  // because the constructor installs a QVBoxLayout.
  static_cast<QVBoxLayout*>(layout())->addWidget(view_, 1);
}

ShippingMethodForm::ShippingMethodForm(QString storeId, const std::optional<quelva::ShippingMethod>& method,
                                       ReravuzaStoresBloc& stores, std::function<void()> close, QWidget* parent)
    : ShippingRatesForm(std::move(storeId), method, &stores, std::move(close), parent) {
  setObjectName(QStringLiteral("shippingMethodForm"));
}

namespace {

// The overlay that holds a rates screen over the whole window.
ModalOverlay* ratesFormOverlay(QWidget* context) {
  auto* overlay = new ModalOverlay(context, false);
  // The rates screen it holds names its draft itself.
  overlay->holdsNoDraft();
  overlay->setPlacement(ModalOverlay::Placement::fill);
  // Callers add their screen through card()->layout(), so the layout has to be installed here.
  auto* layout = new QVBoxLayout(overlay->card());
  layout->setContentsMargins(0, 0, 0, 0);
  return overlay;
}

}  // namespace

// Opens the form to edit the given method, or to add one when there is none.
void showShippingMethodDialog(QWidget* context, ReravuzaStoresBloc& stores, const QString& storeId,
                              const std::optional<quelva::ShippingMethod>& method) {
  ModalOverlay* overlay = ratesFormOverlay(context);
  // The form keeps this guarded pointer in its close callback, so a call after the overlay is gone
  // does nothing.
  QPointer<ModalOverlay> open(overlay);
  auto* form = new ShippingMethodForm(storeId, method, stores, [open] {
    if (open) open->dismiss();
  });
  overlay->card()->layout()->addWidget(form);
  overlay->show();
}

void showDefaultShippingMethodDialog(QWidget* context, ReravuzaStoresBloc& stores) {
  ModalOverlay* overlay = ratesFormOverlay(context);
  // The store form has no close button of its own, so a tap outside is allowed to dismiss it.
  overlay->setDismissOnTapOutside(true);
  overlay->card()->layout()->addWidget(new StoreShippingRatesPage(stores));
  overlay->show();
}

// The factory keeps a reference to the stores holder, which must therefore outlive the registry's
// use of it. Each request gets a new page, owned by the request's parent.
void registerStoreShippingRatesPage(PageRegistry& pages, ReravuzaStoresBloc& stores) {
  pages.registerPage(QStringLiteral("StoreShippingRatesPage"),
                     [&stores](const PageRequest& request) -> QWidget* {
                       return new StoreShippingRatesPage(stores, request.parent);
                     });
}

}  // namespace ravureda

#include "moc_shipping_rates_form.cpp"
