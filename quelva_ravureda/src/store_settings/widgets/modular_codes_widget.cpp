/*
 * Draws and edits a store's country or currency codes, one class serving both through kind_.
 * render() rebuilds the whole content from the stores' state, the status of the reference list and
 * working_, the selection being edited. The buttons of the tiles and the add sheet lead to
 * addCode, removeCode and setDefaultCode, which hand applyEdit a step that changes working_ and
 * tells whether it did. save() gives startSave the reference list's refusal and change for that
 * selection.
 */
#include "quelva_ravureda/src/store_settings/widgets/modular_codes_widget.h"

#include "quelva/stores/store.h"
#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_settings_view.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/store_settings/widgets/regional_tiles.h"
#include "quelva_ravureda/src/store_settings/widgets/shared_settings_widgets.h"
#include "quelva_ravureda/src/stores/bloc/reravuza_stores_bloc.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QVBoxLayout>

namespace ravureda {

namespace {

const auto& modularCodesTexts() { return LocaleSettings::instance().currentTranslations(); }

// Gives a function instead of a finished text, so the label is looked up in the current language
// each time it is called.
SettingsText modularCodesAddLabel(RegionalKind kind) {
  if (kind == RegionalKind::countries) return [] { return modularCodesTexts().settingsView().countries().addCountry(); };
  return [] { return modularCodesTexts().settingsView().currencies().addCurrency(); };
}

// A row's subtitle: a country's code in capitals; a currency's code, " • "
// and its symbol.
QString modularCodesSubtitle(RegionalKind kind, const RegionalItem& item) {
  if (kind == RegionalKind::countries) return item.code.toUpper();
  return item.code + QStringLiteral(" • ") + item.symbol;
}

QLabel* modularCodesBadge(RegionalKind kind, const RegionalItem& item, bool strong = false) {
  return regionalBadge(item.badge, strong, kind == RegionalKind::countries);
}

}  // namespace

ModularCodesWidget::ModularCodesWidget(RegionalKind kind, ReravuzaStoresBloc& stores, QWidget* parent)
    : ModularRegionalEditor(stores, parent), kind_(kind), list_(new RegionalReferenceList(kind, this)) {
  // A change in the reference list redraws only; working_ stays as it is.
  connect(list_, &RegionalReferenceList::changed, this, &ModularCodesWidget::render);
  onLanguageChange(this, [this] { render(); });
  // Comes last: list_ exists by now, and virtual calls made from the base class reach the
  // overrides of this class.
  onStoresChanged();
}

ModularCodesWidget::~ModularCodesWidget() = default;

// Replaces the selection as a whole, so an edit that `configs` does not hold is dropped from
// working_.
void ModularCodesWidget::takeSelection(const std::optional<quelva::StoreConfigs>& configs) {
  working_ = regionalSelectionOf(kind_, configs);
}

void ModularCodesWidget::render() {
  QVBoxLayout* layout = freshContent();
  // This test and the next guard renderList(), which dereferences the store and asks list_ for its
  // items.
  if (!stores().state().store || list_->status() == RegionalReferenceList::Status::waiting) {
    auto* busy = new QProgressBar;
    busy->setObjectName(QStringLiteral("modularCodesWaiting"));
    // An equal minimum and maximum make the bar show a busy animation instead of a percentage.
    busy->setRange(0, 0);
    busy->setTextVisible(false);
    busy->setMaximumHeight(4);
    layout->addWidget(busy);
    layout->addStretch(1);
    return;
  }
  if (list_->status() == RegionalReferenceList::Status::failed) {
    // The retry button keeps a guarded pointer, so a click after the list is destroyed does
    // nothing.
    QPointer<RegionalReferenceList> list(list_);
    layout->addWidget(new SettingsErrorState([] { return modularCodesTexts().app().general().error(); },
                                             [list] {
                                               if (list) list->reload();
                                             }));
    layout->addStretch(1);
    return;
  }
  layout->addWidget(renderList());
  if (isSaving()) layout->addWidget(regionalSavingBar(QStringLiteral("modularCodesSaving")));
  layout->addStretch(1);
}

QWidget* ModularCodesWidget::renderList() {
  std::function<void()> openSheet;
  // Left empty during a save; the empty state and the add button then receive no action, and no
  // sheet can open.
  if (!isSaving()) openSheet = [this] { showAddSheet(); };
  if (working_.codes.isEmpty()) {
    const bool countries = kind_ == RegionalKind::countries;
    SettingsText message = [countries] {
      const auto& texts = modularCodesTexts().settingsView();
      return countries ? texts.countries().noCountriesAddedYet() : texts.currencies().selectCurrencies();
    };
    return new SettingsEmptyState(countries ? LineIcon::globe : LineIcon::payments, std::move(message),
                                  [] { return modularCodesTexts().app().general().add(); }, openSheet);
  }
  const auto [card, rows] = selectionCard(QStringLiteral("modularCodesCard"));
  // The last code gets no remove action. With "dz" and "fr" both tiles can be removed; once "fr"
  // is gone, "dz" cannot.
  const bool removable = working_.codes.size() > 1;
  const auto& stored = stores().state().store->configs;
  // A code for which the list finds no item gets no tile, but it stays in working_ and counts
  // towards `removable`.
  for (const QString& code : working_.codes)
    if (const auto item = list_->itemOf(code, stored)) rows->addWidget(codeTile(*item, removable));
  rows->addWidget(new SettingsAddButton(modularCodesAddLabel(kind_), openSheet));
  return card;
}

QWidget* ModularCodesWidget::codeTile(const RegionalItem& item, bool removable) {
  RegionalTileOptions options;
  options.isDefault = working_.defaultCode == item.code;
  options.saving = isSaving();
  const auto& texts = modularCodesTexts().settingsView();
  options.setDefaultText =
      kind_ == RegionalKind::countries ? texts.countries().setDefault() : texts.currencies().setDefault();
  QPointer<ModularCodesWidget> self(this);
  // The actions hold their own copy of the code, since `item` is a reference that ends with the
  // drawing loop.
  const QString code = item.code;
  options.onSetDefault = [self, code] {
    if (self) self->setDefaultCode(code);
  };
  if (removable)
    options.onRemove = [self, code] {
      if (self) self->removeCode(code);
    };
  QWidget* tile = regionalTile(QStringLiteral("regionalCodeTile"), modularCodesBadge(kind_, item, options.isDefault),
                               regionalNames(item.name, modularCodesSubtitle(kind_, item)), options);
  tile->setProperty("regionalCode", item.code);
  return tile;
}

void ModularCodesWidget::showAddSheet() {
  // The candidates are worked out from the current selection; when none is left, a snack says so
  // instead of an empty sheet opening.
  const QList<RegionalItem> candidates = list_->candidates(working_);
  if (candidates.isEmpty()) {
    const auto& texts = modularCodesTexts().settingsView();
    SnackbarContextX::showErrorSnackBar(this, kind_ == RegionalKind::countries ? texts.countries().allCountriesAdded()
                                                                               : texts.currencies().allCurrenciesAdded());
    return;
  }
  // Entry i describes candidates[i], so the index the panel returns fits both lists. A currency
  // with code "eur", name "Euro" and symbol "€" is searched as "eur Euro €"; a country has no
  // symbol part.
  QStringList searchTexts;
  for (const RegionalItem& item : candidates) {
    QString text = item.code + u' ' + item.name;
    if (kind_ == RegionalKind::currencies) text += u' ' + item.symbol;
    searchTexts.append(text);
  }
  const RegionalKind kind = kind_;
  // Captures the candidates by value because the panel builds rows after this method has returned.
  SettingsItemBuilder build = [candidates, kind](qsizetype index, std::function<void()> select) -> QWidget* {
    const RegionalItem& item = candidates[index];
    const QString subtitle = kind == RegionalKind::countries ? item.code.toUpper() : item.code;
    return regionalCandidateRow(QStringLiteral("regionalCandidate"), modularCodesBadge(kind, item),
                                regionalNames(item.name, subtitle), std::move(select));
  };
  QPointer<ModularCodesWidget> self(this);
  auto panel = showSettingsSearchableListPanel(this, modularCodesAddLabel(kind_), searchTexts, build);
  // The index is resolved in the captured candidates, not in a fresh list, which could differ if
  // the selection changed while the panel was open. Without a pick nothing is added.
  QCoro::connect(std::move(panel), this, [self, candidates](const std::optional<qsizetype>& picked) {
    if (self && picked) self->addCode(candidates[*picked].code);
  });
}

void ModularCodesWidget::addCode(const QString& code) {
  applyEdit([this, code] {
    // The code may have joined the selection since the sheet was opened; false reports that
    // nothing changed, and no duplicate is added.
    if (working_.codes.contains(code)) return false;
    working_.add(code);
    return true;
  });
}

void ModularCodesWidget::removeCode(const QString& code) {
  applyEdit([this, code] {
    // Checked again at the edit itself, because the tile's button reflects the count at drawing
    // time. A selection of one code stays as it is.
    if (working_.codes.size() < 2) return false;
    working_.remove(code);
    return true;
  });
}

void ModularCodesWidget::setDefaultCode(const QString& code) {
  applyEdit([this, code] {
    working_.defaultCode = code;
    return true;
  });
}

void ModularCodesWidget::save() {
  // Refusal and change are both taken from the same working_, so the selection that is checked is
  // the one that is sent.
  startSave(list_->saveRefusal(working_), list_->saveChange(working_));
}

}  // namespace ravureda

#include "moc_modular_codes_widget.cpp"
