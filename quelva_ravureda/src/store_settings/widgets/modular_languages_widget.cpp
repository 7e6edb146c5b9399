#include "quelva_ravureda/src/store_settings/widgets/modular_languages_widget.h"

#include "quelva/stores/store.h"
#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/integrations/integration_saver.h"
#include "quelva_ravureda/src/store_settings/store_settings_update.h"
#include "quelva_ravureda/src/store_settings/widgets/shared_settings_widgets.h"
#include "quelva_ravureda/src/stores/bloc/reravuza_stores_bloc.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace ravureda {

namespace {

const auto& modularLanguagesTexts() { return LocaleSettings::instance().currentTranslations(); }

QString modularLanguagesRgba(const QColor& color) {
  return QStringLiteral("rgba(%1,%2,%3,%4)").arg(color.red()).arg(color.green()).arg(color.blue()).arg(color.alpha());
}

// On the default row, whose own tint is the primary container, the badge
// takes the primary colour so that it still stands out.
QLabel* modularLanguagesBadge(const QString& code, bool strong = false) {
  auto* badge = new QLabel(code.toUpper());
  badge->setObjectName(QStringLiteral("languageCodeBadge"));
  badge->setTextFormat(Qt::PlainText);
  badge->setAlignment(Qt::AlignCenter);
  badge->setFixedSize(40, 40);
  bindTheme(badge, [badge, strong] {
    const auto& scheme = currentTheme().colorScheme;
    badge->setStyleSheet(QStringLiteral("#languageCodeBadge{background:%1;color:%2;border-radius:8px;font-weight:bold;}")
                             .arg(modularLanguagesRgba(strong ? scheme.primary : scheme.primaryContainer))
                             .arg(modularLanguagesRgba(strong ? scheme.onPrimary : scheme.onPrimaryContainer)));
  });
  return badge;
}

// Names and code as data: plain text, isolated in direction.
QWidget* modularLanguagesNames(const quelva::StoreLanguageConfig& language) {
  auto* names = new QWidget;
  auto* column = new QVBoxLayout(names);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(2);
  auto* title = new QLabel(isolatedText(language.nativeName));
  title->setTextFormat(Qt::PlainText);
  QFont bold = title->font();
  bold.setWeight(QFont::Medium);
  title->setFont(bold);
  column->addWidget(title);
  auto* line = new QHBoxLayout;
  line->setSpacing(6);
  auto* name = new QLabel(isolatedText(language.name));
  name->setTextFormat(Qt::PlainText);
  line->addWidget(name);
  if (language.rtl) {
    auto* rtl = new QLabel(QStringLiteral("RTL"));
    rtl->setObjectName(QStringLiteral("languageRtlBadge"));
    rtl->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    bindTheme(rtl, [rtl] {
      rtl->setStyleSheet(QStringLiteral("#languageRtlBadge{background:%1;border-radius:6px;padding:0 6px;font-size:10px;}")
                             .arg(modularLanguagesRgba(currentTheme().colorScheme.secondaryContainer)));
    });
    line->addWidget(rtl);
  }
  line->addStretch(1);
  column->addLayout(line);
  return names;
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
  if (content_) content_->deleteLater();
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
                              .arg(modularLanguagesRgba(currentTheme().colorScheme.outlineVariant)));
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
  if (saving_) {
    auto* busy = new QProgressBar;
    busy->setObjectName(QStringLiteral("modularLanguagesSaving"));
    busy->setRange(0, 0);
    busy->setTextVisible(false);
    busy->setMaximumHeight(4);
    layout->addWidget(busy);
  }
  layout->addStretch(1);
}

QWidget* ModularLanguagesWidget::languageTile(const quelva::StoreLanguageConfig& language, bool removable) {
  const bool isDefault = working_.defaultCode == language.code;
  auto* tile = new QWidget;
  tile->setObjectName(QStringLiteral("languageTile"));
  tile->setProperty("languageCode", language.code);
  tile->setAttribute(Qt::WA_StyledBackground);
  if (isDefault)
    bindTheme(tile, [tile] {
      const auto& scheme = currentTheme().colorScheme;
      tile->setStyleSheet(QStringLiteral("#languageTile{background:%1;border:1px solid %2;border-radius:12px;}")
                              .arg(modularLanguagesRgba(scheme.primaryContainer))
                              .arg(modularLanguagesRgba(scheme.primary)));
    });
  auto* row = new QHBoxLayout(tile);
  row->setContentsMargins(12, 8, 8, 8);
  row->setSpacing(12);
  row->addWidget(modularLanguagesBadge(language.code, isDefault));
  row->addWidget(modularLanguagesNames(language), 1);
  const auto& texts = modularLanguagesTexts();
  if (isDefault) {
    auto* chip = new QLabel(QStringLiteral("★ ") + texts.settingsView().currencies().default_());
    chip->setObjectName(QStringLiteral("languageDefaultChip"));
    row->addWidget(chip);
  }
  auto* more = new QToolButton;
  more->setObjectName(QStringLiteral("languageMenuButton"));
  more->setIcon(lineIcon(LineIcon::moreVertical, currentTheme().colorScheme.onSurfaceVariant, 20));
  more->setAutoRaise(true);
  more->setEnabled(!saving_);
  more->setPopupMode(QToolButton::InstantPopup);
  more->setStyleSheet(QStringLiteral("QToolButton::menu-indicator{image:none;}"));
  auto* menu = new QMenu(more);
  const QString code = language.code;
  if (!isDefault) {
    QAction* star = menu->addAction(lineIcon(LineIcon::star, currentTheme().colorScheme.onSurface, 18),
                                    texts.settingsView().languages().setDefault());
    star->setData(QStringLiteral("set_default"));
    connect(star, &QAction::triggered, this, [this, code] { setDefaultLanguage(code); });
  }
  if (removable) {
    QAction* remove = menu->addAction(lineIcon(LineIcon::trash, currentTheme().colorScheme.error, 18),
                                      texts.app().general().delete_());
    remove->setData(QStringLiteral("delete"));
    connect(remove, &QAction::triggered, this, [this, code] { removeLanguage(code); });
  }
  more->setMenu(menu);
  row->addWidget(more);
  return tile;
}

void ModularLanguagesWidget::showAddLanguageSheet() {
  const QList<quelva::StoreLanguageConfig> candidates = languageCandidates(working_.languages);
  QStringList searchTexts;
  for (const auto& language : candidates)
    searchTexts.append(language.code + u' ' + language.name + u' ' + language.nativeName);
  SettingsItemBuilder build = [candidates](qsizetype index, std::function<void()> select) -> QWidget* {
    const auto& language = candidates[index];
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("languageCandidate"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->addWidget(modularLanguagesBadge(language.code));
    layout->addWidget(modularLanguagesNames(language), 1);
    auto* add = new QPushButton(lineIcon(LineIcon::plus, currentTheme().colorScheme.onPrimary, 16),
                                modularLanguagesTexts().app().general().add());
    add->setProperty("filled", true);
    QObject::connect(add, &QPushButton::clicked, add, [select] { select(); });
    layout->addWidget(add);
    return row;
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
