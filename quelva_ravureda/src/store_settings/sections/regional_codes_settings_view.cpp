/*
 * Serves both the countries page and the currencies page of a store, with `kind_` choosing texts,
 * icons and row details. It edits a working selection of codes plus a default one, while a
 * reference list, loaded separately, supplies names, candidates and the rules for saving. The
 * edits change the selection and draw the whole page again; nothing is written until saveCodes,
 * which the save buttons and a confirmed removal call. The store and the list arrive in either
 * order, so each reports through its own signal and render() shows what is ready. Callbacks of
 * rows, sheets and dialogs hold the page through a QPointer, since they can run after it has gone.
 */
#include "quelva_ravureda/src/store_settings/sections/regional_codes_settings_view.h"

#include "quelva/stores/store.h"
#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_desktop_update.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_settings_view.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/config/theme/theme_style_sheet.h"
#include "quelva_ravureda/src/core/open_drafts.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/integrations/integration_saver.h"
#include "quelva_ravureda/src/store_settings/sections/regional_page_parts.h"
#include "quelva_ravureda/src/store_settings/store_settings_update.h"
#include "quelva_ravureda/src/stores/bloc/reravuza_stores_bloc.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/draggable_sheet.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/progress_spinner.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace ravureda {

namespace {

const auto& regionalCodesPageTexts() { return LocaleSettings::instance().currentTranslations(); }

// The name goes through isolatedText before it is put into the translated question, as it is data
// and not part of the sentence.
QString regionalCodesRemovalText(RegionalKind kind, const QString& name) {
  const auto& texts = regionalCodesPageTexts().settingsView();
  return kind == RegionalKind::countries ? texts.countries().wantRemove(isolatedText(name))
                                         : texts.currencies().wantRemove(isolatedText(name));
}

}  // namespace

// The list is made before the signals are connected, and frame_ before anything is drawn, as
// render() uses both.
RegionalCodesSettingsView::RegionalCodesSettingsView(RegionalKind kind, ReravuzaStoresBloc& stores, QString storeId,
                                                     QWidget* parent)
    : QWidget(parent),
      DraftHolder(this),
      kind_(kind),
      stores_(stores),
      storeId_(std::move(storeId)),
      list_(new RegionalReferenceList(kind, this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  frame_ = new RegionalPageFrame(this);
  layout->addWidget(frame_);
  connect(frame_->addButton(), &QPushButton::clicked, this, &RegionalCodesSettingsView::showAddDialog);
  connect(&stores_, &BlocBase::stateChanged, this, &RegionalCodesSettingsView::onStoresChanged);
  connect(list_, &RegionalReferenceList::changed, this, [this] {
    render();
    // "Add" pressed while the list was on its way.
    if (addWaiting_ && list_->status() != RegionalReferenceList::Status::waiting) {
      // Cleared on failure too, so a later successful retry does not open a sheet by itself. It is
      // also cleared before the sheet opens, so the next change of the list cannot open a second
      // one.
      addWaiting_ = false;
      if (list_->status() == RegionalReferenceList::Status::loaded) openSheet();
    }
  });
  onLanguageChange(this, [this] { render(); });
  // Called by hand once, because the store may already be open and would then send no signal. It
  // also does the first drawing.
  onStoresChanged();
}

// An empty string means nothing would be lost. That is the answer before the selection has been
// taken, while another store is open, and when the selection equals the stored one, for instance
// after adding a code and removing it again with the same default left.
QString RegionalCodesSettingsView::unsavedDraft() const {
  const auto& store = stores_.state().store;
  if (!initialised_ || !store || store->id != storeId_ || working_ == regionalSelectionOf(kind_, store->configs))
    return QString();
  const auto& lost = regionalCodesPageTexts().app().desktopUpdate().unsavedOnQuit();
  return kind_ == RegionalKind::countries ? lost.storeCountries() : lost.storeCurrencies();
}

RegionalCodesSettingsView::~RegionalCodesSettingsView() = default;

void RegionalCodesSettingsView::onStoresChanged() {
  // The working selection is taken once, from the page's own store; later
  // changes of the store leave it.
  const auto& store = stores_.state().store;
  // A store without configs leaves the flag unset, so the next change of the stores tries again.
  // Once the flag is set, edits in progress are not overwritten by news of the store.
  if (!initialised_ && store && store->id == storeId_ && store->configs) {
    working_ = regionalSelectionOf(kind_, store->configs);
    initialised_ = true;
  }
  render();
}

// The order of the checks matters: the store is tested first, since listCard() reads it without
// testing, and the list's status next, since rows need its names. Each call builds new widgets, so
// no state may be kept in them.
void RegionalCodesSettingsView::render() {
  if (!stores_.state().store) {
    frame_->showLoading();
    return;
  }
  const auto& texts = regionalCodesPageTexts();
  frame_->setTitle(kind_ == RegionalKind::countries ? texts.settingsView().titles().countries()
                                                    : texts.settingsView().currencies().currencies());
  frame_->addButton()->setText(texts.app().general().add());
  const auto& scheme = currentTheme().colorScheme;
  switch (list_->status()) {
    case RegionalReferenceList::Status::waiting: {
      auto* spinner = new ProgressSpinner(36);
      spinner->setObjectName(QStringLiteral("regionalPageWaiting"));
      frame_->showCentred(spinner);
      return;
    }
    case RegionalReferenceList::Status::failed: {
      auto* box = new QWidget;
      box->setObjectName(QStringLiteral("regionalPageFailed"));
      auto* column = new QVBoxLayout(box);
      column->setSpacing(12);
      column->addWidget(new LineIconWidget(LineIcon::errorOutline, scheme.error, 64), 0, Qt::AlignHCenter);
      auto* error = new QLabel(texts.app().general().error());
      error->setAlignment(Qt::AlignCenter);
      column->addWidget(error);
      auto* retry = new QPushButton(lineIcon(LineIcon::refresh, scheme.onPrimary, 18), texts.app().general().retry());
      retry->setObjectName(QStringLiteral("regionalPageRetry"));
      setThemeRole(retry, ThemeRole::filledButton);
      // The retry goes straight to the list; the page is drawn again when the list reports its
      // change.
      connect(retry, &QPushButton::clicked, list_, &RegionalReferenceList::reload);
      column->addWidget(retry, 0, Qt::AlignHCenter);
      frame_->showCentred(box);
      return;
    }
    case RegionalReferenceList::Status::loaded:
      break;
  }
  QList<QWidget*> cards{listCard()};
  // With no codes left this card is left out; the empty state for countries brings its own save
  // button instead.
  if (!working_.codes.isEmpty()) {
    auto* save = new RegionalSaveButton(false, saving_);
    connect(save, &QPushButton::clicked, this, &RegionalCodesSettingsView::saveCodes);
    cards.append(regionalPageCard(save));
  }
  frame_->showCards(cards);
}

// Expects an open store and a loaded list, both ensured by render(). An empty selection gives a
// message, with a save button for countries and none for currencies.
QWidget* RegionalCodesSettingsView::listCard() {
  const auto& texts = regionalCodesPageTexts();
  if (working_.codes.isEmpty()) {
    if (kind_ == RegionalKind::currencies)
      return regionalPageCard(regionalPageEmptyState(LineIcon::payments, texts.settingsView().currencies().selectCurrencies()));
    auto* save = new QPushButton(lineIcon(LineIcon::check, currentTheme().colorScheme.onPrimary, 18),
                                 texts.app().general().save());
    save->setObjectName(QStringLiteral("regionalEmptySave"));
    setThemeRole(save, ThemeRole::filledButton);
    connect(save, &QPushButton::clicked, this, &RegionalCodesSettingsView::saveCodes);
    return regionalPageCard(
        regionalPageEmptyState(LineIcon::globe, texts.settingsView().countries().selectCountries(), QString(), save));
  }
  QList<QWidget*> rows;
  // Passed to itemOf along with the code, so the store's own configs can help to describe it. A
  // code that gets no item has no row but stays in the selection: three codes with one unknown
  // give two rows, and working_ still holds three.
  const auto& stored = stores_.state().store->configs;
  for (const QString& code : working_.codes)
    if (const auto item = list_->itemOf(code, stored)) rows.append(codeRow(*item));
  return regionalPageCard(regionalRowList(rows));
}

// Countries show a flag badge with the code below the name; currencies show an icon, with code and
// symbol below, as in "EUR • €".
QWidget* RegionalCodesSettingsView::codeRow(const RegionalItem& item) {
  RegionalRowParts parts;
  const bool countries = kind_ == RegionalKind::countries;
  if (countries) {
    parts.avatar = item.badge;
    parts.strongAvatar = true;
    parts.flagAvatar = true;
    parts.subtitle = item.code;
  } else {
    parts.icon = LineIcon::payments;
    parts.subtitle = item.code + QStringLiteral(" • ") + item.symbol;
  }
  parts.title = item.name;
  // The buttons' callbacks need their own copy, because the item belongs to the loop in listCard()
  // and is gone when they run.
  const QString code = item.code;
  // Added ahead of the two buttons, so the chip comes first in the row's trailing widgets.
  if (working_.defaultCode == code) {
    const auto& texts = regionalCodesPageTexts().settingsView();
    parts.trailing.append(regionalPageChip(countries ? texts.countries().default_() : texts.currencies().default_()));
  }
  const auto& scheme = currentTheme().colorScheme;
  QPointer<RegionalCodesSettingsView> self(this);
  parts.trailing.append(regionalIconButton(QStringLiteral("regionalSetDefault"), LineIcon::edit, scheme.onSurfaceVariant,
                                           QString(), [self, code] {
                                             if (self) self->setDefaultCode(code);
                                           }));
  // The page is drawn again when the language changes, and the question with it.
  const QString question = regionalCodesRemovalText(kind_, item.name);
  parts.trailing.append(regionalIconButton(QStringLiteral("regionalRemove"), LineIcon::trash, scheme.error, QString(),
                                           [self, code, question] {
                                             // The page is tested twice, at the press and again
                                             // when the question is answered, because it can be
                                             // destroyed while the dialog is open.
                                             if (!self) return;
                                             showRegionalRemovalDialog(self, question, [self, code] {
                                               if (!self) return;
                                               // A removal is saved at once.
                                               self->removeCode(code);
                                               // Saves the whole working selection, not just the
                                               // removal: a code added earlier or a new default
                                               // that was still waiting for "Save" is written along
                                               // with it.
                                               self->saveCodes();
                                             });
                                           }));
  return regionalPageRow(code, parts);
}

// A press while the list is loading is remembered and answered by the list's change handler. After
// a failure it does nothing; the page then offers the retry button.
void RegionalCodesSettingsView::showAddDialog() {
  switch (list_->status()) {
    case RegionalReferenceList::Status::waiting:
      addWaiting_ = true;
      return;
    case RegionalReferenceList::Status::failed:
      return;
    case RegionalReferenceList::Status::loaded:
      openSheet();
      return;
  }
}

// Needs a loaded list; both callers test that first. The candidates are worked out from the
// working selection, so codes added but not yet saved count as well.
void RegionalCodesSettingsView::openSheet() {
  const QList<RegionalItem> candidates = list_->candidates(working_);
  const bool countries = kind_ == RegionalKind::countries;
  const auto& texts = regionalCodesPageTexts();
  // An empty sheet would offer nothing to pick, so a message is shown instead.
  if (candidates.isEmpty()) {
    SnackbarContextX::showErrorSnackBar(this, countries ? texts.settingsView().countries().allCountriesAlreadyAdded()
                                                        : texts.settingsView().currencies().allCurrenciesAlreadyAdded());
    return;
  }
  auto* sheet = new QWidget;
  sheet->setObjectName(QStringLiteral("regionalSelectionSheet"));
  auto* column = new QVBoxLayout(sheet);
  column->setContentsMargins(16, 0, 16, 0);
  column->setSpacing(12);
  auto* title = new QLabel(countries ? texts.settingsView().countries().addCountries()
                                     : texts.app().general().add() + u' ' + texts.settingsView().currencies().currencies());
  QFont large = title->font();
  large = scaledFont(large, 1.3);
  large.setWeight(QFont::DemiBold);
  title->setFont(large);
  column->addWidget(title);
  column->addWidget(regionalDivider());
  QList<QWidget*> rows;
  QPointer<RegionalCodesSettingsView> self(this);
  for (const RegionalItem& item : candidates) {
    RegionalRowParts parts;
    parts.avatar = item.badge;
    parts.flagAvatar = countries;
    parts.title = item.name;
    parts.subtitle = item.code;
    const QString code = item.code;
    rows.append(regionalSheetRow(code, parts, [self, sheet, code] {
      // The sheet is closed through its content widget, which is alive here because the pressed
      // row sits inside it. The page is a different matter and is tested before the code is added.
      dismissEnclosingSheet(sheet);
      if (self) self->addCode(code);
    }));
  }
  auto* scroll = new QScrollArea;
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* holder = new QWidget;
  auto* holderColumn = new QVBoxLayout(holder);
  holderColumn->setContentsMargins(0, 0, 0, 0);
  holderColumn->addWidget(regionalRowList(rows));
  // Takes up the spare height, so a short list stays at the top instead of spreading over the
  // sheet.
  holderColumn->addStretch(1);
  scroll->setWidget(holder);
  column->addWidget(scroll, 1);
  showRegionalSheet(this, sheet);
}

// Changes the working selection alone. The code is an unsaved draft until saveCodes() succeeds.
void RegionalCodesSettingsView::addCode(const QString& code) {
  working_.add(code);
  render();
}

void RegionalCodesSettingsView::removeCode(const QString& code) {
  working_.remove(code);
  render();
}

// Does not check that the code is among the selected ones; the page's own call passes the code of
// a drawn row. The redraw moves the chip to that row.
void RegionalCodesSettingsView::setDefaultCode(const QString& code) {
  working_.defaultCode = code;
  render();
}

void RegionalCodesSettingsView::saveCodes() {
  // One save at a time: the empty state's "Save" and a removal would else
  // start a second one beside the first.
  if (saving_ || list_->status() != RegionalReferenceList::Status::loaded) return;
  // Asked before saving_ is set, so a refused selection leaves the page ready for another try with
  // the selection unchanged.
  if (const auto refusal = list_->saveRefusal(working_)) {
    SnackbarContextX::showErrorSnackBar(this, regionalRefusalText(*refusal));
    return;
  }
  // Set before the redraw, so the new save button is drawn as busy, and before the task starts, so
  // a second call returns at the top.
  saving_ = true;
  render();
  ConfigsChange change = list_->saveChange(working_);
  QPointer<RegionalCodesSettingsView> self(this);
  auto save = saveStoreConfigs(QPointer<QWidget>(this), IntegrationSaver::of(stores_), storeId_, std::move(change),
                               RegionalSaveSnacks::progress);
  const bool currencies = kind_ == RegionalKind::currencies;
  // Runs for a failed save too, where `saved` is empty. The flag is cleared in both cases,
  // otherwise no further save could start; the working selection is left as it is, so a failed
  // save can be repeated.
  QCoro::connect(std::move(save), this, [self, currencies](const std::optional<quelva::Store>& saved) {
    if (saved && currencies) qDebug().noquote() << QStringLiteral("currentConfigs: ") + saved->toString();
    if (!self) return;
    self->saving_ = false;
    self->render();
  });
}

}  // namespace ravureda

#include "moc_regional_codes_settings_view.cpp"
