#include "quelva_ravureda/src/store_settings/widgets/modular_languages_widget.h"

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

const auto& modularLanguagesTexts() { return LocaleSettings::instance().currentTranslations(); }

QWidget* modularLanguagesNames(const quelva::StoreLanguageConfig& language) {
  return regionalNames(language.nativeName, language.name, language.rtl);
}

}  // namespace

ModularLanguagesWidget::ModularLanguagesWidget(ReravuzaStoresBloc& stores, QWidget* parent)
    : QWidget(parent), stores_(stores) {
  setObjectName(QStringLiteral("modularLanguagesWidget"));
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(0, 0, 0, 0);
  connect(&stores_, &BlocBase::stateChanged, this, &ModularLanguagesWidget::onStoresChanged);
  onLanguageChange(this, [this] { render(); });
  onStoresChanged();
}

ModularLanguagesWidget::~ModularLanguagesWidget() = default;

void ModularLanguagesWidget::onStoresChanged() {
  const auto& store = stores_.state().store;
  if (!store) {
    initialised_ = false;
    working_ = {};
    seen_.reset();
  } else if (!initialised_ || regionalEditorRereads(seen_, store->configs, saving_)) {
    // Any change of the stored configuration, also one of the same length,
    // replaces the working list; never while a save of this editor runs,
    // whose own change has not come back yet.
    working_ = languageSelectionOf(store->configs);
    seen_ = store->configs;
    initialised_ = true;
  }
  render();
}

void ModularLanguagesWidget::render() {
  if (content_) {
    content_->hide();
    content_->deleteLater();
  }
  content_ = new QWidget(this);
  auto* layout = new QVBoxLayout(content_);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(12);
  column_->addWidget(content_);
  if (!stores_.state().store) {
    auto* busy = new QProgressBar;
    busy->setRange(0, 0);
    busy->setTextVisible(false);
    layout->addWidget(busy);
    return;
  }
  std::function<void()> openSheet;
  if (!saving_) openSheet = [this] { showAddLanguageSheet(); };
  if (working_.languages.isEmpty()) {
    layout->addWidget(new SettingsEmptyState(
        LineIcon::translate,
        [] { return modularLanguagesTexts().settingsView().languages().noLanguagesAddedYet(); },
        [] { return modularLanguagesTexts().app().general().add(); }, openSheet));
  } else {
    auto* card = new QWidget;
    card->setObjectName(QStringLiteral("modularLanguagesCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    bindTheme(card, [card] {
      card->setStyleSheet(QStringLiteral("#modularLanguagesCard{border:1px solid %1;border-radius:16px;}")
                              .arg(cssColor(currentTheme().colorScheme.outlineVariant)));
    });
    auto* rows = new QVBoxLayout(card);
    rows->setContentsMargins(4, 4, 4, 4);
    rows->setSpacing(4);
    const bool removable = working_.languages.size() > 1;
    for (const auto& language : working_.languages) rows->addWidget(languageTile(language, removable));
    rows->addWidget(new SettingsAddButton(
        [] { return modularLanguagesTexts().settingsView().languages().addLanguage(); }, openSheet));
    layout->addWidget(card);
  }
  if (saving_) layout->addWidget(regionalSavingBar(QStringLiteral("modularLanguagesSaving")));
  layout->addStretch(1);
}

QWidget* ModularLanguagesWidget::languageTile(const quelva::StoreLanguageConfig& language, bool removable) {
  RegionalTileOptions options;
  options.isDefault = working_.defaultCode == language.code;
  options.saving = saving_;
  options.setDefaultText = modularLanguagesTexts().settingsView().languages().setDefault();
  const QString code = language.code;
  QPointer<ModularLanguagesWidget> self(this);
  options.onSetDefault = [self, code] {
    if (self) self->setDefaultLanguage(code);
  };
  if (removable)
    options.onRemove = [self, code] {
      if (self) self->removeLanguage(code);
    };
  QWidget* tile = regionalTile(QStringLiteral("languageTile"), regionalBadge(language.code.toUpper(), options.isDefault),
                               modularLanguagesNames(language), options);
  tile->setProperty("languageCode", language.code);
  return tile;
}

void ModularLanguagesWidget::showAddLanguageSheet() {
  const QList<quelva::StoreLanguageConfig> candidates = languageCandidates(working_.languages);
  QStringList searchTexts;
  for (const auto& language : candidates)
    searchTexts.append(language.code + u' ' + language.name + u' ' + language.nativeName);
  SettingsItemBuilder build = [candidates](qsizetype index, std::function<void()> select) -> QWidget* {
    const auto& language = candidates[index];
    return regionalCandidateRow(QStringLiteral("languageCandidate"), regionalBadge(language.code.toUpper()),
                                modularLanguagesNames(language), std::move(select));
  };
  QPointer<ModularLanguagesWidget> self(this);
  auto panel = showSettingsSearchableListPanel(
      this, [] { return modularLanguagesTexts().settingsView().languages().addLanguage(); }, searchTexts, build);
  QCoro::connect(std::move(panel), this, [self, candidates](const std::optional<qsizetype>& picked) {
    if (self && picked) self->addLanguage(candidates[*picked]);
  });
}

void ModularLanguagesWidget::addLanguage(const quelva::StoreLanguageConfig& language) {
  if (saving_ || working_.contains(language.code)) return;
  working_.add(language);
  render();
  if (stores_.state().store) saveLanguages();
}

void ModularLanguagesWidget::removeLanguage(const QString& code) {
  if (saving_ || working_.languages.size() < 2) return;
  working_.remove(code);
  render();
  if (stores_.state().store) saveLanguages();
}

void ModularLanguagesWidget::setDefaultLanguage(const QString& code) {
  if (saving_) return;
  working_.defaultCode = code;
  render();
  if (stores_.state().store) saveLanguages();
}

void ModularLanguagesWidget::saveLanguages() {
  if (const auto refusal = languagesSaveRefusal(working_)) {
    SnackbarContextX::showErrorSnackBar(this, regionalRefusalText(*refusal));
    return;
  }
  const auto& store = stores_.state().store;
  if (!store) return;
  saving_ = true;
  render();
  const LanguageSelection sent = working_;
  ConfigsChange change = [sent](const std::optional<quelva::StoreConfigs>& stored) {
    return withLanguages(stored, sent);
  };
  QPointer<ModularLanguagesWidget> self(this);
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

#include "moc_modular_languages_widget.cpp"
