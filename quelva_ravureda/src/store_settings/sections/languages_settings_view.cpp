/*
 * Edits a store's languages and its default language on a working copy, and provides the sheet and
 * the dialog that add to it. The copy is taken from the store's configs once; adding, removing and
 * choosing a default change the copy and redraw the page. Saving checks the copy, sends a snapshot
 * of it to be merged into the stored configs, and blocks a second save until the reply. The sheet
 * changes nothing itself: it closes, then calls back into the page, which it reaches through a
 * weak pointer.
 */
#include "quelva_ravureda/src/store_settings/sections/languages_settings_view.h"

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
#include "quelva_ravureda/src/widgets/icon_dialog.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"
#include "quelva_ravureda/src/widgets/toggle_controls.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace ravureda {

namespace {

const auto& languagesPageTexts() { return LocaleSettings::instance().currentTranslations(); }

// Shared by the page's rows and the sheet's, so a language looks the same in both. The code "ar"
// gives the avatar "AR", with the native name as title and the other name below it.
RegionalRowParts languagesPageRowParts(const quelva::StoreLanguageConfig& language) {
  RegionalRowParts parts;
  parts.avatar = language.code.toUpper();
  parts.title = language.nativeName;
  parts.subtitle = language.name;
  parts.rtl = language.rtl;
  return parts;
}

// A labelled, outlined field of the custom language dialog.
QLineEdit* languagesPageField(QVBoxLayout* column, const QString& label, const QString& hint, const QString& name) {
  // The column's widget takes over the caption and the field; the returned pointer lets the dialog
  // read the text when "Add" is clicked.
  auto* caption = new QLabel(label);
  column->addWidget(caption);
  auto* field = new QLineEdit;
  field->setObjectName(name);
  field->setPlaceholderText(hint);
  column->addWidget(field);
  return field;
}

}  // namespace

LanguagesSettingsView::LanguagesSettingsView(ReravuzaStoresBloc& stores, QString storeId, QWidget* parent)
    : QWidget(parent), DraftHolder(this), stores_(stores), storeId_(std::move(storeId)) {
  setObjectName(QStringLiteral("languagesSettingsView"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  frame_ = new RegionalPageFrame(this);
  layout->addWidget(frame_);
  connect(frame_->addButton(), &QPushButton::clicked, this, &LanguagesSettingsView::showAddLanguageSheet);
  connect(&stores_, &BlocBase::stateChanged, this, &LanguagesSettingsView::onStoresChanged);
  // Redraws without touching the working copy, so unsaved edits outlast a change of language.
  onLanguageChange(this, [this] { render(); });
  // The signal reports later changes, so a store that is already open is taken and drawn here.
  // This comes after frame_ is made because render() uses it.
  onStoresChanged();
}

// An empty text means there is nothing to lose. The copy is compared with the store as it is now:
// if the store has "en" and "ar" and "ar" was removed here, the two differ and the text is
// returned. Before the copy is taken, or while another store is open, the result is empty.
QString LanguagesSettingsView::unsavedDraft() const {
  const auto& store = stores_.state().store;
  const bool changed =
      initialised_ && store && store->id == storeId_ && working_ != languageSelectionOf(store->configs);
  return changed ? languagesPageTexts().app().desktopUpdate().unsavedOnQuit().storeLanguages() : QString();
}

LanguagesSettingsView::~LanguagesSettingsView() = default;

void LanguagesSettingsView::onStoresChanged() {
  // The working copy is taken once, from the page's own store; later
  // changes of the store leave it.
  const auto& store = stores_.state().store;
  // A store without configs does not count: initialised_ stays false, so a later state that has
  // them can still fill the copy. The id check keeps another store's languages out of this page.
  if (!initialised_ && store && store->id == storeId_ && store->configs) {
    working_ = languageSelectionOf(store->configs);
    initialised_ = true;
  }
  // Runs even when the copy was not taken now, because the change may be the one that ends or
  // starts the loading view.
  render();
}

// Builds the cards anew after each edit, so a pointer to a row or a button must not be kept across
// a call. The store decides between loading and content; the rows come from working_.
void LanguagesSettingsView::render() {
  if (!stores_.state().store) {
    frame_->showLoading();
    return;
  }
  const auto& texts = languagesPageTexts();
  const auto& page = texts.settingsView().languages();
  frame_->setTitle(page.languages());
  frame_->addButton()->setText(texts.app().general().add());

  auto* info = new QWidget;
  auto* infoRow = new QHBoxLayout(info);
  infoRow->setContentsMargins(0, 0, 0, 0);
  infoRow->addWidget(new LineIconWidget(LineIcon::infoOutline, currentTheme().colorScheme.primary, 20), 0, Qt::AlignTop);
  auto* infoText = new QLabel(page.addLanguagesSupportedStore());
  infoText->setWordWrap(true);
  infoText->setStyleSheet(QStringLiteral("color:%1;font-size:12px;").arg(cssColor(currentTheme().colorScheme.onSurfaceVariant)));
  infoRow->addWidget(infoText, 1);
  QList<QWidget*> cards{regionalPageCard(info)};

  // The save button belongs to the other branch, so the page offers no save while the list is
  // empty.
  if (working_.languages.isEmpty()) {
    auto* add = new QPushButton(lineIcon(LineIcon::plus, currentTheme().colorScheme.onPrimary, 18), page.addLanguage());
    add->setObjectName(QStringLiteral("languagesEmptyAdd"));
    setThemeRole(add, ThemeRole::filledButton);
    connect(add, &QPushButton::clicked, this, &LanguagesSettingsView::showAddLanguageSheet);
    cards.append(regionalPageCard(
        regionalPageEmptyState(LineIcon::translate, page.noLanguagesAddedYet(), page.addLanguageStartSupporting(), add)));
  } else {
    QList<QWidget*> rows;
    for (const auto& language : working_.languages) rows.append(languageRow(language));
    cards.append(regionalPageCard(regionalRowList(rows)));
    // The button gets saving_ when it is built and does not follow it afterwards. That is why
    // saveLanguages() renders both after setting the flag and after clearing it.
    auto* save = new RegionalSaveButton(true, saving_);
    connect(save, &QPushButton::clicked, this, &LanguagesSettingsView::saveLanguages);
    cards.append(regionalPageCard(save));
  }
  frame_->showCards(cards);
}

QWidget* LanguagesSettingsView::languageRow(const quelva::StoreLanguageConfig& language) {
  const auto& page = languagesPageTexts().settingsView().languages();
  RegionalRowParts parts = languagesPageRowParts(language);
  // Matched by code. If defaultCode names no language in the list, no row gets the chip and each
  // one offers the star.
  const bool isDefault = working_.defaultCode == language.code;
  parts.strongAvatar = isDefault;
  // Copied for the handlers: `language` refers to an entry of working_, which an edit can move or
  // remove while the row still exists.
  const QString code = language.code;
  const auto& scheme = currentTheme().colorScheme;
  if (isDefault) {
    parts.trailing.append(regionalPageChip(page.default_()));
  } else {
    parts.trailing.append(regionalIconButton(QStringLiteral("regionalSetDefault"), LineIcon::star, scheme.onSurfaceVariant,
                                             page.setDefaultLanguage(), [this, code] { setDefaultLanguage(code); }));
  }
  const QString nativeName = language.nativeName;
  // The removal waits for an answer in a dialog, and the page may be destroyed meanwhile. Both the
  // click and the confirmation therefore check this pointer before they use the page.
  QPointer<LanguagesSettingsView> self(this);
  parts.trailing.append(regionalIconButton(QStringLiteral("regionalRemove"), LineIcon::trash, scheme.error, QString(),
                                           [self, code, nativeName] {
                                             if (!self) return;
                                             showRegionalRemovalDialog(
                                                 self, languagesPageTexts().settingsView().languages().wantRemove(isolatedText(nativeName)),
                                                 [self, code] {
                                                   if (self) self->removeLanguage(code);
                                                 });
                                           }));
  return regionalPageRow(code, parts);
}

// The candidates are worked out from the working copy at opening, and the sheet keeps that list
// until it closes. Both callbacks hold the page weakly because the sheet calls them after it has
// started to close.
void LanguagesSettingsView::showAddLanguageSheet() {
  QPointer<LanguagesSettingsView> self(this);
  auto* sheet = new LanguageSelectionSheet(
      languageCandidates(working_.languages),
      [self](const quelva::StoreLanguageConfig& language) {
        if (self) self->addLanguage(language);
      },
      [self] {
        if (self) self->showCustomLanguageDialog();
      });
  showRegionalSheet(this, sheet);
}

void LanguagesSettingsView::showCustomLanguageDialog() {
  const auto& page = languagesPageTexts().settingsView().languages();
  const auto& general = languagesPageTexts().app().general();
  auto* title = new QLabel(page.addCustomLanguage());
  QFont bold = title->font();
  bold.setWeight(QFont::DemiBold);
  title->setFont(bold);
  auto* form = new QWidget;
  auto* column = new QVBoxLayout(form);
  column->setContentsMargins(0, 0, 0, 0);
  QLineEdit* code = languagesPageField(column, page.languageCode(), page.eGArEn(), QStringLiteral("customLanguageCode"));
  QLineEdit* name =
      languagesPageField(column, page.languageNameEnglish(), page.eGArabic(), QStringLiteral("customLanguageName"));
  QLineEdit* nativeName =
      languagesPageField(column, page.nativeLanguageName(), page.eGNativeName(), QStringLiteral("customLanguageNative"));
  auto* rtlRow = new QHBoxLayout;
  auto* rtlTexts = new QVBoxLayout;
  rtlTexts->addWidget(new QLabel(page.rightLeftRtl()));
  auto* rtlHint = new QLabel(page.likeArabicHebrew());
  rtlHint->setStyleSheet(QStringLiteral("color:%1;font-size:12px;").arg(cssColor(currentTheme().colorScheme.onSurfaceVariant)));
  rtlTexts->addWidget(rtlHint);
  rtlRow->addLayout(rtlTexts, 1);
  auto* rtl = new ToggleSwitch;
  rtl->setObjectName(QStringLiteral("customLanguageRtl"));
  rtlRow->addWidget(rtl);
  column->addLayout(rtlRow);
  auto* scroll = new QScrollArea;
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setWidget(form);
  scroll->setMinimumWidth(320);
  // Has to come after the form is filled, since the size hint depends on its fields. It makes the
  // scroll area tall enough to show the whole form without scrolling.
  scroll->setMinimumHeight(form->sizeHint().height());

  auto* cancel = new QPushButton(general.cancel());
  cancel->setObjectName(QStringLiteral("customLanguageCancel"));
  setThemeRole(cancel, ThemeRole::textButton);
  auto* add = new QPushButton(general.add());
  add->setObjectName(QStringLiteral("customLanguageAdd"));
  setThemeRole(add, ThemeRole::filledButton);
  IconDialog* dialog = SnackbarContextX::showIconDialog(this, title, scroll, {cancel, add});
  dialog->setObjectName(QStringLiteral("customLanguageDialog"));
  QPointer<IconDialog> open(dialog);
  connect(cancel, &QPushButton::clicked, dialog, [open] {
    if (open) open->dismiss();
  });
  QPointer<LanguagesSettingsView> self(this);
  // The connection ends with the dialog, and the plain pointers to the fields are used after
  // `open` has been checked, as the fields live inside that dialog.
  connect(add, &QPushButton::clicked, dialog, [self, open, code, name, nativeName, rtl] {
    if (!self || !open) return;
    // Checked against the list at the time of the click, not the one from when the dialog was
    // opened.
    const CustomLanguageResult result =
        customLanguage(code->text(), name->text(), nativeName->text(), rtl->isChecked(), self->working_);
    // A refusal leaves the dialog open with its texts, so the entry can be corrected. A refusal
    // other than emptyField is reported as a language already in the list.
    if (result.refusal) {
      const auto& texts = languagesPageTexts().settingsView().languages();
      SnackbarContextX::showSnackBar(open, *result.refusal == CustomLanguageRefusal::emptyField
                                               ? texts.fillAllFields()
                                               : texts.languageAlreadyAdded());
      return;
    }
    // Relies on customLanguage() setting `language` whenever it gives no refusal.
    self->addLanguage(*result.language);
    open->dismiss();
  });
}

// The common end of a pick in the sheet and of the custom dialog. It changes the working copy, so
// the store does not have the language until the list is saved.
void LanguagesSettingsView::addLanguage(const quelva::StoreLanguageConfig& language) {
  working_.add(language);
  render();
}

void LanguagesSettingsView::removeLanguage(const QString& code) {
  working_.remove(code);
  render();
}

void LanguagesSettingsView::setDefaultLanguage(const QString& code) {
  // Assigned before the redraw because `code` can be a reference into the handler of the star
  // button that render() replaces.
  working_.defaultCode = code;
  render();
}

void LanguagesSettingsView::saveLanguages() {
  // Stops a second click while a request is running. The flag is set after the refusal check
  // below, so a refused list leaves saving available.
  if (saving_) return;
  if (const auto refusal = languagesSaveRefusal(working_)) {
    SnackbarContextX::showErrorSnackBar(this, regionalRefusalText(*refusal));
    return;
  }
  saving_ = true;
  render();
  // A snapshot, because the page stays editable during the request. If "en" and "ar" are being
  // saved and "fr" is added meanwhile, "en" and "ar" are sent, while "fr" stays in the working
  // copy and unsavedDraft() still reports a change.
  const LanguageSelection sent = working_;
  // Works on the stored configs it is handed when the save runs, not on configs captured here,
  // which could have become outdated.
  ConfigsChange change = [sent](const std::optional<quelva::StoreConfigs>& stored) { return withLanguages(stored, sent); };
  QPointer<LanguagesSettingsView> self(this);
  auto save = saveStoreConfigs(QPointer<QWidget>(this), IntegrationSaver::of(stores_), storeId_, std::move(change),
                               RegionalSaveSnacks::progress);
  // The result is not read. With a store or with none the button is freed and the working copy is
  // kept, so the same list can be sent again.
  QCoro::connect(std::move(save), this, [self](const std::optional<quelva::Store>&) {
    if (!self) return;
    self->saving_ = false;
    self->render();
  });
}

// `onPick` and `onCustom` must both hold a function, as they are called without a check.
// languages_ stays complete for the sheet's whole life; a search narrows filtered_ instead.
LanguageSelectionSheet::LanguageSelectionSheet(QList<quelva::StoreLanguageConfig> languages,
                                               std::function<void(const quelva::StoreLanguageConfig&)> onPick,
                                               std::function<void()> onCustom, QWidget* parent)
    : QWidget(parent), languages_(std::move(languages)), onPick_(std::move(onPick)), onCustom_(std::move(onCustom)) {
  setObjectName(QStringLiteral("languageSelectionSheet"));
  const auto& page = languagesPageTexts().settingsView().languages();
  const auto& scheme = currentTheme().colorScheme;
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(16, 0, 16, 0);
  column->setSpacing(12);
  auto* header = new QHBoxLayout;
  auto* title = new QLabel(page.addLanguage());
  QFont large = title->font();
  large = scaledFont(large, 1.3);
  large.setWeight(QFont::DemiBold);
  title->setFont(large);
  header->addWidget(title, 1);
  auto* custom = new QPushButton(lineIcon(LineIcon::edit, scheme.primary, 18), page.custom());
  custom->setObjectName(QStringLiteral("languageSheetCustom"));
  setThemeRole(custom, ThemeRole::textButton);
  connect(custom, &QPushButton::clicked, this, [this] { askForCustom(); });
  header->addWidget(custom);
  column->addLayout(header);
  search_ = new QLineEdit;
  search_->setObjectName(QStringLiteral("languageSheetSearch"));
  search_->setPlaceholderText(page.searchLanguage());
  search_->addAction(lineIcon(LineIcon::search, scheme.onSurfaceVariant, 18), QLineEdit::LeadingPosition);
  search_->setStyleSheet(QStringLiteral("QLineEdit{border:1px solid %1;border-radius:12px;padding:8px;}")
                             .arg(cssColor(scheme.outline)));
  column->addWidget(search_);
  column->addWidget(regionalDivider());
  auto* scroll = new QScrollArea;
  scroll->setFrameShape(QFrame::NoFrame);
  // The rows take the width of the sheet, and with the horizontal bar off the list scrolls up and
  // down only.
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* holder = new QWidget;
  resultsBox_ = new QVBoxLayout(holder);
  resultsBox_->setContentsMargins(0, 0, 0, 0);
  scroll->setWidget(holder);
  column->addWidget(scroll, 1);
  // Each change of the text filters again at once; this needs no request, as the languages are
  // already in memory.
  connect(search_, &QLineEdit::textChanged, this, [this] { rebuild(); });
  // The first fill, while the search is still empty. It reads search_ and adds to resultsBox_, so
  // both must exist by now.
  rebuild();
}

// Filters the full list each time and not the last result, so deleting a letter brings languages
// back.
void LanguageSelectionSheet::rebuild() {
  filtered_ = filterLanguages(languages_, search_->text());
  if (results_) {
    // deleteLater() leaves the old list in the layout until the event loop runs. Hiding it first
    // keeps it from showing below the new one. On the first call there is no old list.
    results_->hide();
    results_->deleteLater();
  }
  const auto& page = languagesPageTexts().settingsView().languages();
  // With no match the sheet offers the custom dialog, the same way out as the button in the
  // header.
  if (filtered_.isEmpty()) {
    auto* custom = new QPushButton(page.addCustomLanguage());
    custom->setObjectName(QStringLiteral("languageSheetAddCustom"));
    setThemeRole(custom, ThemeRole::textButton);
    connect(custom, &QPushButton::clicked, this, [this] { askForCustom(); });
    results_ = regionalPageEmptyState(LineIcon::searchOff, page.noResults(), QString(), custom);
  } else {
    QList<QWidget*> rows;
    // Each row's handler copies its language, because filtered_ is replaced at the next change of
    // the search.
    for (const auto& language : filtered_)
      rows.append(regionalSheetRow(language.code, languagesPageRowParts(language), [this, language] {
        // The sheet closes after the pick, as a pick ends it.
        const auto pick = onPick_;
        // Closing may destroy the sheet and onPick_ with it, so the callback was copied to a local
        // variable first.
        dismissEnclosingSheet(this);
        pick(language);
      }));
    results_ = regionalRowList(rows);
  }
  // Goes in at the top so that it stays above the stretch, which pushes a short list upwards.
  resultsBox_->insertWidget(0, results_);
  // Adds the stretch once. After the first insert the count is 1 and the stretch makes it 2. At
  // the next rebuild the new list, the old one awaiting deletion and the stretch make 3, so no
  // second stretch is added.
  if (resultsBox_->count() == 1) resultsBox_->addStretch(1);
}

// Keeps the same order as a pick: copy the callback, close the sheet, then call. The custom dialog
// is thus opened by the page after the sheet has been told to close.
void LanguageSelectionSheet::askForCustom() {
  const auto custom = onCustom_;
  dismissEnclosingSheet(this);
  custom();
}

}  // namespace ravureda

#include "moc_languages_settings_view.cpp"
