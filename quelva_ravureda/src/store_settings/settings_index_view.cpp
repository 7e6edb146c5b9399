/*
 * Shows the settings index of one store: a header with its picture and name, a card of rows that
 * edit its general details, and sections of tiles that lead to further settings. A state change of
 * the stores holder goes through shownStore() to render(), which rebuilds the whole content when
 * the store differs from the one last drawn. Edits run the other way, from a dialog to the saver,
 * and are not written into the page's widgets; the page redraws from the holder's state. The free
 * coroutines can outlast the page, so they hold it by QPointer and check it after waiting.
 */
#include "quelva_ravureda/src/store_settings/settings_index_view.h"

#include "quelva/stores/store.h"
#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_app_orders.h"
#include "quelva_ravureda/i18n/strings_app_products.h"
#include "quelva_ravureda/i18n/strings_settings_view.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/core/network_image_cache.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/core/url_launcher.h"
#include "quelva_ravureda/src/router/route_location.h"
#include "quelva_ravureda/src/store_settings/sections/images_settings_view.h"
#include "quelva_ravureda/src/store_settings/sections/location_settings_view.h"
#include "quelva_ravureda/src/store_settings/sections/settings_form_fields.h"
#include "quelva_ravureda/src/store_settings/sections/settings_page_frame.h"
#include "quelva_ravureda/src/store_settings/store_settings_edits.h"
#include "quelva_ravureda/src/store_settings/store_settings_update.h"
#include "quelva_ravureda/src/store_settings/widgets/store_qr_code_dialog.h"
#include "quelva_ravureda/src/stores/bloc/reravuza_stores_bloc.h"
#include "quelva_ravureda/src/stores/widgets/store_onboarding_helper.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/quelva_animated_logo.h"
#include "quelva_ravureda/src/widgets/quelva_card.h"
#include "quelva_ravureda/src/widgets/round_picture.h"
#include "quelva_ravureda/src/widgets/side_panel.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <memory>

namespace ravureda {

namespace {

const Translations& indexTexts() { return LocaleSettings::instance().currentTranslations(); }

// Plain text keeps markup in store data, such as a name with angle brackets, from being read as
// rich text. `scale` is relative to the label's default font: 1.2 asks for a fifth more. The label
// has no parent until the caller puts it in a layout.
QLabel* indexPlainLabel(const QString& text, double scale = 1.0, QFont::Weight weight = QFont::Normal) {
  auto* label = new QLabel(text);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  QFont font = label->font();
  font = scaledFont(font, scale);
  font.setWeight(weight);
  label->setFont(font);
  return label;
}

// A row title: the text, or the placeholder badge when it is empty.
QWidget* indexRowTitle(const std::optional<QString>& text, const QString& placeholder) {
  return textOrFlag(text, placeholder);
}

// The header picture: the logo (else the icon), or the store symbol.
QCoro::Task<void> loadIndexPicture(QPointer<QLabel> label, QUrl url) {
  // The label can be deleted while the image loads, since each redraw of the page replaces it; the
  // QPointer is then null and the result is dropped. The arguments are taken by value because the
  // coroutine goes on after headerBlock() has returned. A null image leaves the symbol that the
  // label already shows.
  auto loading = NetworkImageCache::instance().load(url);
  const QImage image = co_await std::move(loading);
  if (!label || image.isNull()) co_return;
  // The height becomes 100 and the width follows the proportions: a 400 by 200 logo is shown as
  // 200 by 100.
  label->setPixmap(QPixmap::fromImage(image.scaledToHeight(100, Qt::SmoothTransformation)));
}

// The tile lists in sections() fill this by position, so the order of the fields matters. `danger`
// draws the tile in the theme's error colour, and `name` becomes the row's object name.
struct IndexTile {
  LineIcon icon;
  QString title;
  QString subtitle;
  std::function<void()> action;
  bool danger = false;
  QString name;
};

// Colours are read from the theme while building and stay fixed in the widgets, so a theme change
// needs the section built anew; the page does this with a forced render(). The returned box has no
// parent, and the caller must place it.
QWidget* indexSection(LineIcon icon, const QString& title, const QList<IndexTile>& tiles) {
  auto* box = new QWidget;
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  const QColor primary = currentTheme().colorScheme.primary;
  auto* header = new QHBoxLayout;
  header->addWidget(new LineIconWidget(icon, primary, 20));
  QLabel* heading = indexPlainLabel(title, 1.05, QFont::DemiBold);
  heading->setStyleSheet(QStringLiteral("color: %1;").arg(primary.name(QColor::HexArgb)));
  header->addWidget(heading, 1);
  column->addLayout(header);
  for (const IndexTile& tile : tiles) {
    const QColor tone = tile.danger ? currentTheme().colorScheme.error : currentTheme().colorScheme.onSurface;
    QLabel* name = indexPlainLabel(tile.title);
    if (tile.danger) name->setStyleSheet(QStringLiteral("color: %1;").arg(tone.name(QColor::HexArgb)));
    auto* chevron = new LineIconWidget(LineIcon::chevron, tone, 18);
    QWidget* row = settingsRow(new LineIconWidget(tile.icon, tone, 24), name, tile.subtitle, {chevron}, tile.action);
    row->setObjectName(tile.name);
    column->addWidget(new QuelvaCard(row));
  }
  return box;
}

// Saves for a dialog. With the page already gone it throws before asking for a save, and a failing
// save throws out of the co_await; both reach whoever awaits the returned task, so that a failure
// is not taken for success. A finished save gives a true QVariant as the form's result.
QCoro::Task<QVariant> saveIndexForm(QPointer<StoreSettingsIndexPage> page, QPointer<QWidget> screen,
                                    IntegrationSaver* saver, QString storeId, IntegrationSaver::UpdateBuilder build) {
  if (!page) throw std::runtime_error("The settings page has closed");
  auto request = updateStore(screen, *saver, storeId, std::move(build));
  co_await std::move(request);
  QVariant saved(true);
  co_return saved;
}

}  // namespace

StoreSettingsIndexPage::StoreSettingsIndexPage(StoreSettingsIndexServices services, QWidget* parent)
    : QWidget(parent), services_(std::move(services)) {
  setObjectName(QStringLiteral("StoreSettingsIndexPage"));
  // The page stays with the store that is current when it opens. If none is loaded yet, the id
  // stays empty and render() takes that of the first store to arrive.
  if (const auto& store = services_.stores->state().store) storeId_ = store->id;
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  loading_ = new QuelvaAnimatedLogo;
  layout->addWidget(loading_, 1, Qt::AlignCenter);
  page_ = new QWidget;
  auto* column = new QVBoxLayout(page_);
  column->setContentsMargins(0, 0, 0, 0);
  auto* bar = new QHBoxLayout;
  bar->setContentsMargins(8, 8, 8, 8);
  auto* back = new QToolButton;
  back->setObjectName(QStringLiteral("settingsBack"));
  back->setAutoRaise(true);
  connect(back, &QToolButton::clicked, this, [this] {
    if (services_.back) services_.back();
  });
  const auto drawBack = [back] {
    QImage arrow = lineIcon(LineIcon::chevron, currentTheme().colorScheme.onSurface, 20).pixmap(20, 20).toImage();
    // The chevron is used as drawn in a right-to-left layout and mirrored horizontally in a
    // left-to-right one, so that it points back in both. The direction is read when this runs,
    // which is on a change of language or theme.
    back->setIcon(QIcon(QPixmap::fromImage(back->layoutDirection() == Qt::RightToLeft ? arrow : arrow.mirrored(true, false))));
    back->setToolTip(indexTexts().app().general().back());
  };
  bindTexts(back, drawBack);
  onThemeChanged(back, drawBack);
  bar->addWidget(back);
  auto* title = indexPlainLabel(QString(), 1.2, QFont::DemiBold);
  title->setObjectName(QStringLiteral("settingsTitle"));
  bindTexts(title, [title] { title->setText(indexTexts().settingsView().storeSettings()); });
  // Centred in its stretch, not by the layout: a wrapped label placed with an
  // alignment keeps the height of one line when its text takes two.
  title->setAlignment(Qt::AlignCenter);
  bar->addWidget(title, 1);
  bar->addSpacing(32);
  column->addLayout(bar);
  const SettingsScrollColumn scroll = settingsScrollColumn();
  content_ = scroll.content;
  column->addWidget(scroll.scroll, 1);
  layout->addWidget(page_, 1);
  // A state change may leave this store as it was, so this render is not forced and can be
  // skipped. Language and theme changes below are forced: the store is equal then, but the texts
  // and colours built into the widgets are out of date.
  connect(services_.stores, &BlocBase::stateChanged, this, [this] { render(false); });
  onLanguageChange(this, [this] { render(); });
  onThemeChanged(this, [this] { render(); });
  render();
}

StoreSettingsIndexPage::~StoreSettingsIndexPage() = default;

// Keeps the page on its own store. If it was opened for store "a" and the holder moves to "b", the
// result is nullopt, so render() shows the loading logo and the dialogs don't open, rather than
// editing "b" from a page meant for "a". While no id has been taken yet, whichever store the
// holder has is accepted.
std::optional<quelva::Store> StoreSettingsIndexPage::shownStore() const {
  std::optional<quelva::Store> store = services_.stores->state().store;
  if (store && storeId_.isEmpty()) return store;
  if (store && store->id != storeId_) return std::nullopt;
  return store;
}

void StoreSettingsIndexPage::render(bool force) {
  std::optional<quelva::Store> store = shownStore();
  if (store && storeId_.isEmpty()) storeId_ = store->id;
  loading_->setVisible(!store);
  page_->setVisible(store.has_value());
  if (!store) {
    // Forgetting the drawn store makes the next one count as changed, so the content is rebuilt
    // when a store comes back, even an equal one.
    drawn_.reset();
    return;
  }
  // Skipping an equal store avoids rebuilding the rows and loading the picture again on holder
  // changes that don't touch it. The comparison covers what quelva::Store's equality covers, so a
  // difference it doesn't see would not be redrawn.
  if (!force && drawn_ && *drawn_ == *store) return;
  drawn_ = std::make_unique<quelva::Store>(*store);
  // Empties the layout from the front. takeAt() hands over the item, but the item doesn't own its
  // widget, so both are deleted; for a spacing item widget() is null and deleting that does
  // nothing. The widgets go at once, so a pointer to one of them must not be kept across a render
  // unless it is a QPointer.
  while (QLayoutItem* item = content_->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  content_->addWidget(headerBlock(*store));
  content_->addSpacing(16);
  content_->addWidget(generalCard(*store));
  content_->addSpacing(24);
  content_->addWidget(sections(*store));
  content_->addSpacing(32);
}

QWidget* StoreSettingsIndexPage::headerBlock(const quelva::Store& store) {
  const Translations& texts = indexTexts();
  auto* box = new QWidget;
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 16, 0, 0);
  column->setSpacing(12);
  auto* picture = new QLabel;
  picture->setObjectName(QStringLiteral("settingsStorePicture"));
  picture->setAlignment(Qt::AlignCenter);
  // The store symbol is set first, so there is a picture while the image loads, and it stays when
  // the store has no address or the load gives nothing.
  picture->setPixmap(roundPicture(QImage(), 100, LineIcon::store));
  const std::optional<QString> address = store.logoUrl ? store.logoUrl : store.iconUrl;
  if (address && !address->isEmpty()) loadIndexPicture(QPointer<QLabel>(picture), QUrl(*address));
  column->addWidget(picture, 0, Qt::AlignHCenter);
  auto* images = new QPushButton(texts.settingsView().images().changeImages());
  images->setObjectName(QStringLiteral("settingsChangeImages"));
  images->setIcon(lineIcon(LineIcon::image, currentTheme().colorScheme.primary, 18));
  connect(images, &QPushButton::clicked, this, [this] { openImagesPanel(); });
  column->addWidget(images, 0, Qt::AlignHCenter);

  auto* nameRow = new QHBoxLayout;
  nameRow->addStretch(1);
  nameRow->addWidget(indexPlainLabel(isolatedText(store.name), 1.4, QFont::Bold));
  if (store.verifiedAt) {
    auto* seal = new LineIconWidget(LineIcon::checkCircleOutline, currentTheme().colorScheme.primary, 20);
    seal->setObjectName(QStringLiteral("settingsVerified"));
    seal->setToolTip(texts.settingsView().security().verifiedAccount());
    nameRow->addWidget(seal);
  }
  nameRow->addStretch(1);
  column->addLayout(nameRow);

  // The privacy notice, on the primary colour.
  const QColor onPrimary = currentTheme().colorScheme.onPrimary;
  QLabel* privacyTitle = indexPlainLabel(texts.settingsView().security().securityData(), 1.0, QFont::DemiBold);
  privacyTitle->setStyleSheet(QStringLiteral("color: %1;").arg(onPrimary.name(QColor::HexArgb)));
  QWidget* privacy = settingsRow(new LineIconWidget(LineIcon::lock, onPrimary, 24), privacyTitle,
                                 texts.settingsView().security().commitPrivacySecurityData());
  // The subtitle label is made inside settingsRow(), so it is found by its object name to give it
  // a colour that reads on the primary background. Without such a label the row just keeps its
  // usual colours.
  if (auto* sub = privacy->findChild<QLabel*>(QStringLiteral("settingsRowSubtitle")))
    sub->setStyleSheet(QStringLiteral("color: %1;").arg(onPrimary.name(QColor::HexArgb)));
  QuelvaCard::Options tinted;
  tinted.color = currentTheme().colorScheme.primary;
  column->addWidget(new QuelvaCard(privacy, tinted));
  return box;
}

// Builds the card of general details. Each row shows the stored value, or a placeholder when it is
// missing, and its buttons read the current store when clicked; the `store` reference is used just
// for this drawing and must not be captured by an action, because it refers to render()'s local
// copy.
QWidget* StoreSettingsIndexPage::generalCard(const quelva::Store& store) {
  const Translations& texts = indexTexts();
  const auto& general = texts.settingsView().general();
  auto* box = new QWidget;
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  QWidget* heading = settingsRow(settingsRowIcon(LineIcon::infoOutline), indexPlainLabel(general.generalInformation()), {});
  heading->setEnabled(false);
  column->addWidget(heading);

  auto* rows = new QWidget;
  auto* list = new QVBoxLayout(rows);
  list->setContentsMargins(0, 4, 0, 4);
  list->setSpacing(0);
  const QString edit = texts.app().general().edit();
  // It captures `edit` by reference and so must not leave this function. The actions passed to it
  // do live on in the buttons, and they capture `this` alone.
  const auto editButton = [&](const char* name, std::function<void()> open) {
    return settingsRowButton(LineIcon::edit, QString::fromLatin1(name), edit, std::move(open));
  };
  QWidget* qr = settingsRowButton(LineIcon::qrCode, QStringLiteral("settingsShowQr"), general.showQrCode(),
                                  [this] { showQrCode(); });
  list->addWidget(settingsRow(settingsRowIcon(LineIcon::store), indexRowTitle(store.name, general.nameNotAdded()),
                              general.name(),
                              {qr, editButton("settingsEditName", [this] { openTextDialog(StoreTextField::name); })}));
  list->addWidget(settingsRowDivider());
  list->addWidget(settingsRow(settingsRowIcon(LineIcon::title), indexRowTitle(store.title, general.noTitle()),
                              general.storeTitleUsedSearch(),
                              {editButton("settingsEditTitle", [this] { openTextDialog(StoreTextField::title); })}));
  list->addWidget(settingsRowDivider());
  list->addWidget(settingsRow(settingsRowIcon(LineIcon::textFields),
                              indexRowTitle(store.description, general.noDescription()),
                              general.storeDescriptionUsedSearch(),
                              {editButton("settingsEditDescription",
                                          [this] { openTextDialog(StoreTextField::description); })}));
  list->addWidget(settingsRowDivider());
  // The tagline is the title of the store's banner; a store without a banner has none, and the row
  // shows the placeholder.
  const std::optional<QString> tagline = store.banner ? std::optional<QString>(store.banner->title) : std::nullopt;
  list->addWidget(settingsRow(settingsRowIcon(LineIcon::label), indexRowTitle(tagline, general.noTitle()),
                              general.taglineAppearsTopSite(),
                              {editButton("settingsEditTagline", [this] { openTaglineDialog(); })}));
  list->addWidget(settingsRowDivider());
  list->addWidget(settingsRow(settingsRowIcon(LineIcon::globe), indexPlainLabel(general.locationAddress()),
                              storeCountryName(store, texts),
                              {editButton("settingsEditAddress", [this] { editAddress(); })}));
  list->addWidget(settingsRowDivider());

  const auto& domainTexts = texts.settingsView().domain();
  auto* domainTitle = new QWidget;
  auto* domainLine = new QHBoxLayout(domainTitle);
  domainLine->setContentsMargins(0, 0, 0, 0);
  const std::optional<QString> domainName = store.domain ? std::optional<QString>(store.domain->name) : std::nullopt;
  domainLine->addWidget(indexRowTitle(domainName, domainTexts.domainName()));
  if (store.domain && store.domain->verifiedAt) {
    auto* seal = new LineIconWidget(LineIcon::checkCircleOutline, currentTheme().colorScheme.primary, 18);
    seal->setObjectName(QStringLiteral("settingsDomainVerified"));
    seal->setToolTip(domainTexts.verified());
    domainLine->addWidget(seal);
  }
  domainLine->addStretch(1);
  QList<QWidget*> domainButtons;
  // The delete button is there only while the store has a domain. The edit button is there either
  // way, so it is also the way to add a first one.
  if (store.domain)
    domainButtons.append(settingsRowButton(LineIcon::trash, QStringLiteral("settingsDeleteDomain"),
                                           domainTexts.deleteDomain(), [this] { deleteDomain(); }));
  domainButtons.append(editButton("settingsEditDomain", [this] {
    if (services_.push) services_.push(storeLocation(storeId_, {QStringLiteral("settings"), QStringLiteral("domain")}));
  }));
  QWidget* domainRow = settingsRow(settingsRowIcon(LineIcon::link), domainTitle, domainTexts.websiteDomain(),
                                   domainButtons, [this] { openDomain(); });
  domainRow->setObjectName(QStringLiteral("settingsDomainRow"));
  list->addWidget(domainRow);
  column->addWidget(new QuelvaCard(rows));
  return box;
}

// The store itself isn't needed here: the tiles are the same for each store, and their actions use
// the page's id when clicked.
QWidget* StoreSettingsIndexPage::sections(const quelva::Store&) {
  const Translations& texts = indexTexts();
  const auto& s = texts.settingsView();
  // Makes the action for a tile that leads to a page below the store's "settings" location, so
  // push("colors") goes to settings, then colors. The segment is kept as a bare pointer, which
  // holds because the callers pass string literals; a temporary string's data would dangle by the
  // time of the click. Without a `push` service the tile does nothing.
  const auto push = [this](const char* segment) {
    return [this, segment] {
      if (services_.push)
        services_.push(storeLocation(storeId_, {QStringLiteral("settings"), QString::fromLatin1(segment)}));
    };
  };
  // The regional tiles open a side panel over this page instead of going to another location.
  const auto regional = [this](RegionalEditor editor) { return [this, editor] { openRegionalPanel(editor); }; };
  auto* box = new QWidget;
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(24);
  column->addWidget(indexSection(
      LineIcon::settings, s.sections().additionalSettings(),
      {{LineIcon::image, s.images().updateImages(), s.sectionSubtitles().manageStoreImagesIcons(), push("images"), false,
        QStringLiteral("settingsTileImages")},
       {LineIcon::link, s.subdomain().subdomain(), s.sectionSubtitles().manageStoreSubdomain(), push("subdomain"), false,
        QStringLiteral("settingsTileSubdomain")},
       {LineIcon::refresh, s.onboarding().restartStoreSetup(), s.onboarding().restartStoreSetupGuide(),
        [this] { restartOnboarding(); }, false, QStringLiteral("settingsTileOnboarding")}}));
  column->addWidget(indexSection(LineIcon::palette, s.sections().designColors(),
                                 {{LineIcon::palette, s.colors().primaryColor(), s.sectionSubtitles().customizeStoreColors(),
                                   push("colors"), false, QStringLiteral("settingsTileColors")}}));
  column->addWidget(indexSection(
      LineIcon::briefcase, s.sections().business(),
      {{LineIcon::store, s.branches().addressesBranches(), s.sectionSubtitles().manageBranchesAddresses(),
        push("branches"), false, QStringLiteral("settingsTileBranches")},
       {LineIcon::send, s.contacts().contactMethods(), s.sectionSubtitles().manageContactMethods(), push("contacts"),
        false, QStringLiteral("settingsTileContacts")},
       {LineIcon::box, s.shipping().shippingDelivery(), s.sectionSubtitles().manageShippingMethods(), push("shipping"),
        false, QStringLiteral("settingsTileShipping")},
       {LineIcon::payments, s.currencies().currencies(), s.currencies().chooseWhichCurrenciesStore(),
        regional(RegionalEditor::currencies), false, QStringLiteral("settingsTileCurrencies")},
       {LineIcon::globe, s.titles().countries(), s.sectionSubtitles().manageCountriesStoreOperates(),
        regional(RegionalEditor::countries), false, QStringLiteral("settingsTileCountries")},
       {LineIcon::translate, s.languages().languages(), s.languages().manageSupportedLanguagesStore(),
        regional(RegionalEditor::languages), false, QStringLiteral("settingsTileLanguages")}}));
  column->addWidget(indexSection(
      LineIcon::shoppingBag, s.sections().orders(),
      {{LineIcon::label, s.customLabels().customOrderLabels(), s.sectionSubtitles().manageCustomOrderLabels(),
        push("custom-labels"), false, QStringLiteral("settingsTileCustomLabels")},
       {LineIcon::apps, s.customOrderStatuses().customOrderStatuses(), s.sectionSubtitles().manageCustomOrderStatuses(),
        push("custom-statuses"), false, QStringLiteral("settingsTileCustomStatuses")},
       {LineIcon::shoppingBag, s.orders().disableAbandonedCarts(), s.orders().abandonedCartsNotSaved(),
        push("abandoned-carts"), false, QStringLiteral("settingsTileAbandonedCarts")}}));
  column->addWidget(indexSection(LineIcon::archive, s.sections().products(),
                                 {{LineIcon::category, s.categories().categories(),
                                   s.sectionSubtitles().manageStoreCategories(), push("categories"), false,
                                   QStringLiteral("settingsTileCategories")}}));
  column->addWidget(indexSection(LineIcon::apps, s.sections().team(),
                                 {{LineIcon::apps, s.members().membersRoles(), s.sectionSubtitles().manageTeamMembers(),
                                   push("members"), false, QStringLiteral("settingsTileMembers")}}));
  column->addWidget(indexSection(LineIcon::code, s.sections().development(),
                                 {{LineIcon::lock, s.titles().apiKeys(),
                                   s.sectionSubtitles().accessKeysDevelopmentIntegration(), push("api-keys"), false,
                                   QStringLiteral("settingsTileApiKeys")}}));
  // The one section whose tile sets `danger`, so its icon, title and chevron take the error
  // colour. The tile itself deletes nothing; it leads to the "delete" page.
  column->addWidget(indexSection(LineIcon::warning, s.sections().dangerZone(),
                                 {{LineIcon::trash, s.titles().deleteStore(), s.sectionSubtitles().permanentlyDeleteStore(),
                                   push("delete"), true, QStringLiteral("settingsTileDelete")}}));
  return box;
}

// One dialog serves three fields: it starts out set for the name, and the branches switch label,
// server key and starting text for title or description. The value passed to storeTextUpdate()
// must stay in step with these. Returns null when the page has no store to edit, so callers must
// check the result.
FormDialog* StoreSettingsIndexPage::openTextDialog(StoreTextField field) {
  const std::optional<quelva::Store> store = shownStore();
  if (!store) return nullptr;
  const auto& general = indexTexts().settingsView().general();
  QString label = general.name();
  QString server = QStringLiteral("name");
  std::optional<QString> start = store->name;
  if (field == StoreTextField::title) {
    label = general.title();
    server = QStringLiteral("title");
    start = store->title;
  } else if (field == StoreTextField::description) {
    label = general.description();
    server = QStringLiteral("description");
    start = store->description;
  }
  // Shared between the builder, which creates the input, and the submit handler, which reads it.
  // The handler is stored before the input exists, so it can't capture the input itself.
  auto input = std::make_shared<FormTextField*>(nullptr);
  FormDialog::Options options;
  options.form.showHeader = false;
  options.form.builder = [input, label, server, start](FormKey& key) {
    *input = new FormTextField(key, label, server, fieldValidator({requiredCheck()}));
    (*input)->setObjectName(QStringLiteral("settingsTextField"));
    (*input)->edit()->setText(start.value_or(QString()));
    return *input;
  };
  // Saver and id are copied in, so the handler needs nothing from the page but the QPointer, which
  // is null once the page is gone.
  options.form.onSubmit = [page = QPointer<StoreSettingsIndexPage>(this), input, field, saver = services_.saver,
                           id = storeId_] {
    // The update is worked out from the text at submit time and returned whatever store the saver
    // passes in: a plain text field replaces the old value and needs nothing from it.
    return saveIndexForm(page, QPointer<QWidget>(page.data()), saver, id,
                         [update = storeTextUpdate(field, (*input)->text())](const quelva::Store&) { return update; });
  };
  auto* dialog = new FormDialog(window(), std::move(options));
  dialog->setObjectName(QStringLiteral("settingsTextDialog"));
  dialog->show();
  return dialog;
}

FormDialog* StoreSettingsIndexPage::openTaglineDialog() {
  const std::optional<quelva::Store> store = shownStore();
  if (!store) return nullptr;
  struct TaglineFields {
    FormTextField* title = nullptr;
    FormTextField* url = nullptr;
    QCheckBox* shown = nullptr;
  };
  // The fields are held together in one shared object because the submit handler needs all three,
  // and the struct's null pointers are filled when the builder runs. The banner is copied too, so
  // the starting values don't hang on the local store.
  auto fields = std::make_shared<TaglineFields>();
  const std::optional<quelva::StoreBanner> banner = store->banner;
  FormDialog::Options options;
  options.form.showHeader = false;
  options.form.builder = [fields, banner](FormKey& key) {
    const auto& general = indexTexts().settingsView().general();
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    // The title is required and limited to 255, while the address has just a format check. A store
    // without a banner starts with empty fields and the box unchecked; one with a banner but no
    // address starts with an empty address.
    fields->title = settingsTextField(key, general.title(), QStringLiteral("title"),
                                      {requiredCheck(), maxLengthCheck(255)}, banner ? banner->title : QString());
    fields->title->setObjectName(QStringLiteral("taglineTitle"));
    fields->url = settingsTextField(key, general.url(), QStringLiteral("url"), {webAddressCheck()},
                                    banner ? banner->url.value_or(QString()) : QString());
    fields->url->setObjectName(QStringLiteral("taglineUrl"));
    fields->shown = new QCheckBox(general.activate());
    fields->shown->setObjectName(QStringLiteral("taglineShown"));
    fields->shown->setChecked(banner && banner->enabled);
    column->addWidget(fields->title);
    column->addWidget(fields->url);
    column->addWidget(fields->shown);
    column->addWidget(indexPlainLabel(general.showHideTagline(), 0.9));
    return box;
  };
  options.form.onSubmit = [page = QPointer<StoreSettingsIndexPage>(this), fields, saver = services_.saver,
                           id = storeId_] {
    // Written over the tagline the platform holds when the save's turn comes.
    return saveIndexForm(page, QPointer<QWidget>(page.data()), saver, id,
                         [title = fields->title->text(), url = fields->url->text(),
                          shown = fields->shown->isChecked()](const quelva::Store& fresh) {
                           return taglineUpdate(fresh.banner, title, url, shown);
                         });
  };
  auto* dialog = new FormDialog(window(), std::move(options));
  dialog->setObjectName(QStringLiteral("taglineDialog"));
  dialog->show();
  return dialog;
}

// Saves for actions that have no form to show an error in. A save that gives no store returns
// false. The members are read before the co_await and after it only locals are touched, because
// the page may be deleted while the save runs; keep any use of `this` out of the part after it.
QCoro::Task<bool> StoreSettingsIndexPage::saveWithoutForm(std::function<quelva::StoreUpdate()> update) {
  IntegrationSaver::UpdateBuilder build = [update = std::move(update)](const quelva::Store&) { return update(); };
  auto request = updateStoreReporting(QPointer<QWidget>(this), *services_.saver, storeId_, std::move(build));
  const std::optional<quelva::Store> saved = co_await std::move(request);
  const bool ok = saved.has_value();
  co_return ok;
}

namespace {

// The store comes by value, since the dialog can stay open longer than the caller's copy lives. A
// cancelled dialog gives no address and ends here without a save. `save` holds a bare pointer to
// the page, so the `!page` check has to come before it is called.
QCoro::Task<void> editIndexAddress(QPointer<StoreSettingsIndexPage> page, quelva::Store store,
                                   std::function<QCoro::Task<bool>(std::function<quelva::StoreUpdate()>)> save) {
  auto asking = showCreateOrEditEmbeddedAddressDialog(page, store.address, store);
  const std::optional<quelva::EmbaddedAddress> address = co_await std::move(asking);
  if (!address || !page) co_return;
  const quelva::EmbaddedAddress chosen = *address;
  auto saving = save([chosen] { return addressUpdate(chosen); });
  co_await std::move(saving);
}

// Asks first and saves on a yes. The page can go away while the question is open, and `save` would
// then call into a deleted object, so `page` is checked again after the answer.
QCoro::Task<void> deleteIndexDomain(QPointer<StoreSettingsIndexPage> page,
                                    std::function<QCoro::Task<bool>(std::function<quelva::StoreUpdate()>)> save) {
  const auto& texts = indexTexts();
  SnackbarContextX::ConfirmTexts asked{texts.settingsView().domain().deleteDomain(),
                                       texts.settingsView().domain().sureWantDeleteDomain(),
                                       texts.app().general().cancel(), texts.app().general().delete_()};
  auto asking = SnackbarContextX::confirm(page, asked);
  const bool yes = co_await std::move(asking);
  if (!yes || !page) co_return;
  auto saving = save([] { return domainDeletionUpdate(); });
  co_await std::move(saving);
}

// Resets the setup first and shows the guide after that has succeeded; a failure ends it before
// the guide. `saver` and `stores` are bare pointers used across the wait, so both must outlive it.
// Everything else is a copy or a QPointer.
QCoro::Task<void> restartIndexOnboarding(QPointer<StoreSettingsIndexPage> page, IntegrationSaver* saver,
                                         QString storeId,
                                         std::function<void(QWidget*, const quelva::Store&)> showOnboarding,
                                         ReravuzaStoresBloc* stores) {
  try {
    // Nobody awaits this coroutine's task, so an exception must be caught here or it would go
    // unseen. The log is written even when the page is gone; the snack bar needs the page.
    auto resetting = StoreOnboardingHelper::resetOnboarding(*saver, storeId);
    co_await std::move(resetting);
  } catch (...) {
    // No form to show it in: the error snack says what went wrong.
    const std::exception_ptr failure = std::current_exception();
    qWarning().noquote() << errorLogText(failure);
    if (page) SnackbarContextX::showErrorSnackBar(page, errorText(failure));
    co_return;
  }
  if (!page || !showOnboarding) co_return;
  // The store is read after the reset, not before, so the guide gets the holder's state of that
  // moment. With no store loaded the guide isn't shown.
  if (const std::optional<quelva::Store> store = stores->state().store) showOnboarding(page, *store);
}

}  // namespace

// The returned task is not kept: the coroutine runs on by itself and the method returns while the
// dialog is open. Without a shown store nothing happens. The lambda's bare `this` is covered by
// the coroutine's own check of the page.
void StoreSettingsIndexPage::editAddress() {
  if (const std::optional<quelva::Store> store = shownStore())
    editIndexAddress(QPointer<StoreSettingsIndexPage>(this), *store,
                     [this](std::function<quelva::StoreUpdate()> update) { return saveWithoutForm(std::move(update)); });
}

void StoreSettingsIndexPage::deleteDomain() {
  deleteIndexDomain(QPointer<StoreSettingsIndexPage>(this),
                    [this](std::function<quelva::StoreUpdate()> update) { return saveWithoutForm(std::move(update)); });
}

PanelRoute* StoreSettingsIndexPage::openImagesPanel() {
  return openStoreImagesPanel(this, *services_.stores, *services_.saver, storeId_);
}

// The stored domain name is taken to have no scheme, as the https one is put before it. Without a
// domain a click on the row does nothing; a missing launcher is treated like one that couldn't
// open the address, with the error snack bar.
void StoreSettingsIndexPage::openDomain() {
  const std::optional<quelva::Store> store = shownStore();
  if (!store || !store->domain) return;
  const QUrl address(QStringLiteral("https://") + store->domain->name);
  if (!services_.urls || !services_.urls->open(address))
    SnackbarContextX::showErrorSnackBar(this, indexTexts().settingsView().domain().errorOpeningLink());
}

void StoreSettingsIndexPage::restartOnboarding() {
  restartIndexOnboarding(QPointer<StoreSettingsIndexPage>(this), services_.saver, storeId_, services_.showOnboarding,
                         services_.stores);
}

void StoreSettingsIndexPage::showQrCode() {
  if (const std::optional<quelva::Store> store = shownStore())
    showStoreQRCodeDisplayDialog(window(), store->id, store->name);
}

// The editor widget is made before the panel, so that no empty panel opens when the service is
// missing or gives null for this editor. It has no owner here until the panel's builder runs and
// the layout places it under `padded`. The builder hands over this one widget, so it suits a
// single build, and each opening makes a new editor.
void StoreSettingsIndexPage::openRegionalPanel(RegionalEditor editor) {
  if (!services_.regionalEditor) return;
  QWidget* body = services_.regionalEditor(editor);
  if (!body) return;
  showPanel(this, [body](PanelRoute& route) -> QWidget* {
    // The regional editors save each change at once.
    route.holdsNoDraft();
    auto* padded = new QWidget;
    auto* column = new QVBoxLayout(padded);
    column->setContentsMargins(16, 16, 16, 16);
    column->addWidget(body);
    return new StandardPanelContent(route, padded, StandardPanelContent::Options{});
  });
}

}  // namespace ravureda

#include "moc_settings_index_view.cpp"
