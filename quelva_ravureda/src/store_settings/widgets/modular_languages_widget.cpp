/*
 * Draws and edits the languages of a store. It follows the pattern of the codes editor, but
 * working_ holds whole language entries instead of bare codes, and the candidates come from a
 * direct call, so render() waits for the store alone and has no failed state. Tiles and the add
 * sheet change working_ through applyEdit, and save() sends a snapshot of it through startSave.
 */
#include "quelva_ravureda/src/store_settings/widgets/modular_languages_widget.h"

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

#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QVBoxLayout>

namespace ravureda {

namespace {

const auto& modularLanguagesTexts() { return LocaleSettings::instance().currentTranslations(); }

// The native name goes first and the other name second; the entry's `rtl` flag is passed along for
// the layout.
QWidget* modularLanguagesNames(const quelva::StoreLanguageConfig& language) {
  return regionalNames(language.nativeName, language.name, language.rtl);
}

}  // namespace

ModularLanguagesWidget::ModularLanguagesWidget(ReravuzaStoresBloc& stores, QWidget* parent)
    : ModularRegionalEditor(stores, parent) {
  setObjectName(QStringLiteral("modularLanguagesWidget"));
  onLanguageChange(this, [this] { render(); });
  // Runs last, when virtual calls from the base class already reach this class's takeSelection and
  // render.
  onStoresChanged();
}

ModularLanguagesWidget::~ModularLanguagesWidget() = default;

// Overwrites working_ entirely, including any edit that `configs` does not contain.
void ModularLanguagesWidget::takeSelection(const std::optional<quelva::StoreConfigs>& configs) {
  working_ = languageSelectionOf(configs);
}

void ModularLanguagesWidget::render() {
  QVBoxLayout* layout = freshContent();
  // Without a store there is no selection to show, so a busy bar stands in and the rest is
  // skipped.
  if (!stores().state().store) {
    auto* busy = new QProgressBar;
    busy->setRange(0, 0);
    busy->setTextVisible(false);
    layout->addWidget(busy);
    return;
  }
  // Stays empty while a save runs, which leaves the add buttons without an action until the next
  // drawing.
  std::function<void()> openSheet;
  if (!isSaving()) openSheet = [this] { showAddLanguageSheet(); };
  if (working_.languages.isEmpty()) {
    layout->addWidget(new SettingsEmptyState(
        LineIcon::translate,
        [] { return modularLanguagesTexts().settingsView().languages().noLanguagesAddedYet(); },
        [] { return modularLanguagesTexts().app().general().add(); }, openSheet));
  } else {
    const auto [card, rows] = selectionCard(QStringLiteral("modularLanguagesCard"));
    // With a single language left its tile gets no remove action; removeLanguage refuses that case
    // too.
    const bool removable = working_.languages.size() > 1;
    for (const auto& language : working_.languages) rows->addWidget(languageTile(language, removable));
    rows->addWidget(new SettingsAddButton(
        [] { return modularLanguagesTexts().settingsView().languages().addLanguage(); }, openSheet));
    layout->addWidget(card);
  }
  if (isSaving()) layout->addWidget(regionalSavingBar(QStringLiteral("modularLanguagesSaving")));
  layout->addStretch(1);
}

QWidget* ModularLanguagesWidget::languageTile(const quelva::StoreLanguageConfig& language, bool removable) {
  RegionalTileOptions options;
  options.isDefault = working_.defaultCode == language.code;
  options.saving = isSaving();
  options.setDefaultText = modularLanguagesTexts().settingsView().languages().setDefault();
  // Copied for the actions, because `language` refers to an entry of working_, which may be
  // replaced before a click.
  const QString code = language.code;
  QPointer<ModularLanguagesWidget> self(this);
  options.onSetDefault = [self, code] {
    if (self) self->setDefaultLanguage(code);
  };
  if (removable)
    options.onRemove = [self, code] {
      if (self) self->removeLanguage(code);
    };
  // Capitals are for the badge only: "fr" shows as "FR", while the actions and the tile's property
  // keep the code as stored.
  QWidget* tile = regionalTile(QStringLiteral("languageTile"), regionalBadge(language.code.toUpper(), options.isDefault),
                               modularLanguagesNames(language), options);
  tile->setProperty("languageCode", language.code);
  return tile;
}

void ModularLanguagesWidget::showAddLanguageSheet() {
  const QList<quelva::StoreLanguageConfig> candidates = languageCandidates(working_.languages);
  // Built in the order of `candidates`, so a picked index is valid for both. Code "fr" with the
  // names "French" and "Français" is searched as "fr French Français".
  QStringList searchTexts;
  for (const auto& language : candidates)
    searchTexts.append(language.code + u' ' + language.name + u' ' + language.nativeName);
  // The builder owns a copy of the candidates, as rows are made while the panel is open and this
  // method has ended.
  SettingsItemBuilder build = [candidates](qsizetype index, std::function<void()> select) -> QWidget* {
    const auto& language = candidates[index];
    return regionalCandidateRow(QStringLiteral("languageCandidate"), regionalBadge(language.code.toUpper()),
                                modularLanguagesNames(language), std::move(select));
  };
  QPointer<ModularLanguagesWidget> self(this);
  auto panel = showSettingsSearchableListPanel(
      this, [] { return modularLanguagesTexts().settingsView().languages().addLanguage(); }, searchTexts, build);
  // An empty result means nothing was picked and changes nothing. The index refers to the captured
  // candidates, even if working_ changed meanwhile.
  QCoro::connect(std::move(panel), this, [self, candidates](const std::optional<qsizetype>& picked) {
    if (self && picked) self->addLanguage(candidates[*picked]);
  });
}

void ModularLanguagesWidget::addLanguage(const quelva::StoreLanguageConfig& language) {
  applyEdit([this, language] {
    // Two entries count as the same language when their codes match, whatever their names; a
    // repeated one is reported as no change.
    if (working_.contains(language.code)) return false;
    working_.add(language);
    return true;
  });
}

void ModularLanguagesWidget::removeLanguage(const QString& code) {
  applyEdit([this, code] {
    // Keeps at least one language: with two, one can go; with one, the edit reports no change.
    if (working_.languages.size() < 2) return false;
    working_.remove(code);
    return true;
  });
}

void ModularLanguagesWidget::setDefaultLanguage(const QString& code) {
  applyEdit([this, code] {
    working_.defaultCode = code;
    return true;
  });
}

void ModularLanguagesWidget::save() {
  // A snapshot, since the function below may run after working_ has been edited or replaced. The
  // refusal and the configuration sent thus concern the same selection, laid over the stored
  // configuration passed in at that time.
  const LanguageSelection sent = working_;
  startSave(languagesSaveRefusal(sent),
            [sent](const std::optional<quelva::StoreConfigs>& stored) { return withLanguages(stored, sent); });
}

}  // namespace ravureda

#include "moc_modular_languages_widget.cpp"
