#include "quelva_ravureda/src/store_settings/widgets/modular_codes_widget.h"

#include "quelva/stores/store.h"
#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/integrations/integration_saver.h"
#include "quelva_ravureda/src/store_settings/store_settings_update.h"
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
    : QWidget(parent), kind_(kind), stores_(stores), list_(new RegionalReferenceList(kind, this)) {
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(0, 0, 0, 0);
  connect(&stores_, &BlocBase::stateChanged, this, &ModularCodesWidget::onStoresChanged);
  connect(list_, &RegionalReferenceList::changed, this, &ModularCodesWidget::render);
  onLanguageChange(this, [this] { render(); });
  onStoresChanged();
}

ModularCodesWidget::~ModularCodesWidget() = default;

void ModularCodesWidget::onStoresChanged() {
  const auto& store = stores_.state().store;
  if (!store) {
    initialised_ = false;
    working_ = {};
    seen_.reset();
  } else if (!initialised_ || regionalEditorRereads(seen_, store->configs, saving_)) {
    // Any change of the stored configuration replaces the selection; never
    // while a save of this editor runs, whose own change has not come back.
    working_ = regionalSelectionOf(kind_, store->configs);
    seen_ = store->configs;
    initialised_ = true;
  }
  render();
}

void ModularCodesWidget::render() {
  if (content_) {
    content_->hide();
    content_->deleteLater();
  }
  content_ = new QWidget(this);
  auto* layout = new QVBoxLayout(content_);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(12);
  column_->addWidget(content_);
  if (!stores_.state().store || list_->status() == RegionalReferenceList::Status::waiting) {
    auto* busy = new QProgressBar;
    busy->setObjectName(QStringLiteral("modularCodesWaiting"));
    busy->setRange(0, 0);
    busy->setTextVisible(false);
    busy->setMaximumHeight(4);
    layout->addWidget(busy);
    layout->addStretch(1);
    return;
  }
  if (list_->status() == RegionalReferenceList::Status::failed) {
    QPointer<RegionalReferenceList> list(list_);
    layout->addWidget(new SettingsErrorState([] { return modularCodesTexts().app().general().error(); },
                                             [list] {
                                               if (list) list->reload();
                                             }));
    layout->addStretch(1);
    return;
  }
  layout->addWidget(renderList());
  if (saving_) layout->addWidget(regionalSavingBar(QStringLiteral("modularCodesSaving")));
  layout->addStretch(1);
}

QWidget* ModularCodesWidget::renderList() {
  std::function<void()> openSheet;
  if (!saving_) openSheet = [this] { showAddSheet(); };
  if (working_.codes.isEmpty()) {
    const bool countries = kind_ == RegionalKind::countries;
    SettingsText message = [countries] {
      const auto& texts = modularCodesTexts().settingsView();
      return countries ? texts.countries().noCountriesAddedYet() : texts.currencies().selectCurrencies();
    };
    return new SettingsEmptyState(countries ? LineIcon::globe : LineIcon::payments, std::move(message),
                                  [] { return modularCodesTexts().app().general().add(); }, openSheet);
  }
  auto* card = new QWidget;
  card->setObjectName(QStringLiteral("modularCodesCard"));
  card->setAttribute(Qt::WA_StyledBackground);
  bindTheme(card, [card] {
    card->setStyleSheet(QStringLiteral("#modularCodesCard{border:1px solid %1;border-radius:16px;}")
                            .arg(cssColor(currentTheme().colorScheme.outlineVariant)));
  });
  auto* rows = new QVBoxLayout(card);
  rows->setContentsMargins(4, 4, 4, 4);
  rows->setSpacing(4);
  const bool removable = working_.codes.size() > 1;
  const auto& stored = stores_.state().store->configs;
  for (const QString& code : working_.codes)
    if (const auto item = list_->itemOf(code, stored)) rows->addWidget(codeTile(*item, removable));
  rows->addWidget(new SettingsAddButton(modularCodesAddLabel(kind_), openSheet));
  return card;
}

QWidget* ModularCodesWidget::codeTile(const RegionalItem& item, bool removable) {
  RegionalTileOptions options;
  options.isDefault = working_.defaultCode == item.code;
  options.saving = saving_;
  const auto& texts = modularCodesTexts().settingsView();
  options.setDefaultText =
      kind_ == RegionalKind::countries ? texts.countries().setDefault() : texts.currencies().setDefault();
  QPointer<ModularCodesWidget> self(this);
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
  const QList<RegionalItem> candidates = list_->candidates(working_);
  if (candidates.isEmpty()) {
    const auto& texts = modularCodesTexts().settingsView();
    SnackbarContextX::showErrorSnackBar(this, kind_ == RegionalKind::countries ? texts.countries().allCountriesAdded()
                                                                               : texts.currencies().allCurrenciesAdded());
    return;
  }
  QStringList searchTexts;
  for (const RegionalItem& item : candidates) {
    QString text = item.code + u' ' + item.name;
    if (kind_ == RegionalKind::currencies) text += u' ' + item.symbol;
    searchTexts.append(text);
  }
  const RegionalKind kind = kind_;
  SettingsItemBuilder build = [candidates, kind](qsizetype index, std::function<void()> select) -> QWidget* {
    const RegionalItem& item = candidates[index];
    const QString subtitle = kind == RegionalKind::countries ? item.code.toUpper() : item.code;
    return regionalCandidateRow(QStringLiteral("regionalCandidate"), modularCodesBadge(kind, item),
                                regionalNames(item.name, subtitle), std::move(select));
  };
  QPointer<ModularCodesWidget> self(this);
  auto panel = showSettingsSearchableListPanel(this, modularCodesAddLabel(kind_), searchTexts, build);
  QCoro::connect(std::move(panel), this, [self, candidates](const std::optional<qsizetype>& picked) {
    if (self && picked) self->addCode(candidates[*picked].code);
  });
}

void ModularCodesWidget::addCode(const QString& code) {
  if (saving_ || working_.codes.contains(code)) return;
  working_.add(code);
  render();
  if (stores_.state().store) saveCodes();
}

void ModularCodesWidget::removeCode(const QString& code) {
  if (saving_ || working_.codes.size() < 2) return;
  working_.remove(code);
  render();
  if (stores_.state().store) saveCodes();
}

void ModularCodesWidget::setDefaultCode(const QString& code) {
  if (saving_) return;
  working_.defaultCode = code;
  render();
  if (stores_.state().store) saveCodes();
}

void ModularCodesWidget::saveCodes() {
  if (const auto refusal = list_->saveRefusal(working_)) {
    SnackbarContextX::showErrorSnackBar(this, regionalRefusalText(*refusal));
    return;
  }
  const auto& store = stores_.state().store;
  if (!store) return;
  saving_ = true;
  render();
  ConfigsChange change = list_->saveChange(working_);
  QPointer<ModularCodesWidget> self(this);
  auto save = saveStoreConfigs(QPointer<QWidget>(this), IntegrationSaver::of(stores_), store->id, std::move(change),
                               RegionalSaveSnacks::quiet);
  QCoro::connect(std::move(save), this, [self](const std::optional<quelva::Store>&) {
    if (!self) return;
    self->saving_ = false;
    // Takes what came back meanwhile; on failure the unsaved edit stays.
    self->onStoresChanged();
  });
}

}  // namespace ravureda

#include "moc_modular_codes_widget.cpp"
