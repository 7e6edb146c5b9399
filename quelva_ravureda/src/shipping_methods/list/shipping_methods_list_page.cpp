/*
 * Draws a store's shipping methods as cards and rows, with a button that adds one and a mail link
 * for deleting the store, plus a second page that shows a fixed note. render() throws away
 * everything in content_ and builds it again from holder_ and stores_; it runs once at
 * construction and again when the list's state, the currency symbol, the language or the theme
 * changes. Clicks leave through the sheet, the delete dialog and the mail launcher. Changes in
 * actions_ come back as a notice, not as a redraw.
 */
#include "quelva_ravureda/src/shipping_methods/list/shipping_methods_list_page.h"

#include "quelva/shipping/shipping_method.h"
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
#include "quelva_ravureda/src/config/theme/theme_style_sheet.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/core/url_launcher.h"
#include "quelva_ravureda/src/integrations/widgets/integration_card.h"
#include "quelva_ravureda/src/router/page_registry.h"
#include "quelva_ravureda/src/shipping_methods/list/shipping_method_sheet.h"
#include "quelva_ravureda/src/shipping_methods/list/shipping_methods_list_cubit.h"
#include "quelva_ravureda/src/store_settings/sections/settings_page_frame.h"
#include "quelva_ravureda/src/store_settings/sections/shipping_settings_bloc.h"
#include "quelva_ravureda/src/store_settings/sections/shipping_settings_view.h"
#include "quelva_ravureda/src/stores/bloc/reravuza_stores_bloc.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/quelva_card.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace ravureda {

namespace {

const Translations& methodsPageTexts() { return LocaleSettings::instance().currentTranslations(); }

// Makes an unparented label whose font and colour are fixed at this moment, which suits content
// that render() rebuilds on a theme change. A weight of 0 keeps the style's own: titleMedium with
// 600 is drawn at 600, bodyMedium without the argument as the theme defines it. Plain text matters
// because method names pass through here, and a name such as "<b>x</b>" must show as typed.
QLabel* methodsPageLabel(const QString& text, const TextStyle& style, const QColor& color, int weight = 0) {
  auto* label = new QLabel(text);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  // A carrier's name ("Maystro") starts where its row does.
  placeDataTextAtStart(*label);
  TextStyle shown = style;
  if (weight > 0) shown.weight = weight;
  label->setFont(UiScale::instance().font(shown));
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, color);
  label->setPalette(palette);
  return label;
}

QuelvaCard* methodsPageCard(const QColor& fill, const QColor& border) {
  QuelvaCard::Options options;
  options.color = fill;
  options.borderColor = border;
  options.radius = 12;
  auto* card = new QuelvaCard(nullptr, options);
  card->contentLayout()->setContentsMargins(UiScale::instance().margins(16));
  card->contentLayout()->setSpacing(UiScale::instance().px(8));
  return card;
}

QuelvaCard* methodsPageOutlinedCard() {
  const Theme& theme = currentTheme();
  return methodsPageCard(theme.colorScheme.surface, theme.colorScheme.outlineVariant);
}

// A section's header: the icon when given, the title, the trailing view.
QWidget* methodsPageHeader(std::optional<LineIcon> icon, const QString& title, QWidget* trailing = nullptr) {
  const UiScale& scale = UiScale::instance();
  const Theme& theme = currentTheme();
  auto* row = new QWidget;
  auto* line = new QHBoxLayout(row);
  line->setContentsMargins(0, scale.px(8), 0, 0);
  line->setSpacing(scale.px(8));
  if (icon) line->addWidget(new LineIconWidget(*icon, theme.colorScheme.onSurface, scale.px(22)));
  line->addWidget(methodsPageLabel(title, theme.textTheme.titleMedium, theme.colorScheme.onSurface, 600), 1);
  if (trailing) line->addWidget(trailing);
  return row;
}

QToolButton* methodsPageIconButton(LineIcon icon, const QString& objectName) {
  auto* button = new QToolButton;
  button->setObjectName(objectName);
  setThemeRole(button, ThemeRole::iconButton);
  button->setIcon(lineIcon(icon, currentTheme().colorScheme.onSurface, UiScale::instance().px(20)));
  button->setAutoRaise(true);
  return button;
}

// Empties a layout for the next drawing. takeAt(0) shortens the layout each time, so the loop ends
// when it returns null. The widget needs its own delete because the item does not own it; for a
// stretch, widget() is null and that delete does nothing. Only direct widgets are handled: a
// nested layout put straight into content_ would go without its widgets, which would stay on the
// page, so render() adds just widgets and one stretch.
void clearMethodsPageLayout(QLayout* layout) {
  while (QLayoutItem* item = layout->takeAt(0)) {
    delete item->widget();
    delete item;
  }
}

// The small note at the foot of both pages, in the text colour at 60 %,
// as dark as the page needs to read it.
QLabel* methodsPageNote(const QString& text) {
  const Theme& theme = currentTheme();
  QLabel* note = methodsPageLabel(text, theme.textTheme.bodySmall, theme.readable(withOpacity(theme.colorScheme.onSurface, 60)));
  note->setObjectName(QStringLiteral("contactNote"));
  note->setAlignment(Qt::AlignCenter);
  return note;
}

}  // namespace

// storeId is moved into storeId_ first, so the cubit must be given storeId_, not the emptied
// parameter; this relies on storeId_ being declared before holder_. The body builds the fixed
// frame, attaches the listeners, draws once and only then starts the load, so that no change of
// state goes unheard and the page is not blank while it waits.
ShippingMethodsListPage::ShippingMethodsListPage(QString storeId, ReravuzaStoresBloc& stores, UrlLauncher& launcher,
                                                 quelva::ShippingMethodRepository& methods, QWidget* parent)
    : QWidget(parent),
      storeId_(std::move(storeId)),
      stores_(stores),
      launcher_(launcher),
      methods_(methods),
      holder_(std::make_unique<ShippingMethodsListCubit>(storeId_, &methods)),
      actions_(std::make_unique<ShippingSettingsBloc>(stores)) {
  setObjectName(QStringLiteral("shippingMethodsListPage"));
  const UiScale& scale = UiScale::instance();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* title = new QLabel;
  title->setObjectName(QStringLiteral("title"));
  title->setTextFormat(Qt::PlainText);
  title->setContentsMargins(scale.px(16), scale.px(12), scale.px(16), scale.px(12));
  // The title stands outside content_, so render() never touches it; its font and text therefore
  // follow the scale and the language through bindings of their own.
  UiScale::instance().bind(title, [title] {
    TextStyle style = currentTheme().textTheme.titleLarge;
    style.weight = 600;
    title->setFont(UiScale::instance().font(style));
  });
  bindTexts(title, [title] { title->setText(methodsPageTexts().settingsView().shippingMethods().shippingMethods()); });
  layout->addWidget(title);
  const SettingsScrollColumn column = settingsScrollColumn();
  content_ = column.content;
  content_->setSpacing(scale.px(12));
  layout->addWidget(column.scroll, 1);

  // A failed load is told only in the log; the page is then drawn as for any other state, with
  // whatever all() returns.
  connect(holder_.get(), &BlocBase::stateChanged, this, [this] {
    if (holder_->state().kind() == ShippingMethodsListState::Kind::error)
      qDebug().noquote() << QStringLiteral("Shipping methods error: ") + errorLogText(holder_->state().failure());
    render();
  });
  // A change in actions_ does not call render(), in keeping with a list that is not reloaded from
  // here. toldNotice_ is a member so that it lasts from one change to the next.
  connect(actions_.get(), &BlocBase::stateChanged, this,
          [this] { showShippingSettingsNotice(this, *actions_, toldNotice_); });
  // The rows' amounts carry the store's currency, which may come after them.
  connect(&stores_, &BlocBase::stateChanged, this, [this] {
    const std::optional<quelva::Store>& store = stores_.state().store;
    // Only a different symbol is worth a redraw. Drawn before the store came, shownSymbol_ is
    // empty; a store whose symbol is "DA" then differs and the page is rebuilt, while a later
    // change that still gives "DA" leaves it alone.
    if ((store ? quelva::getCurrencySymbol(*store) : QString()) != shownSymbol_) render();
  });
  onLanguageChange(this, [this] { render(); });
  onThemeChanged(this, [this] { render(); });
  render();
  holder_->load();
}

ShippingMethodsListPage::~ShippingMethodsListPage() {
  // Nothing the list or a delete still waits for reaches the page.
  holder_->close();
  actions_->close();
}

// Null means a new method and becomes an empty optional. Otherwise the method is copied, because
// the pointer comes from a card's click handler and that card may be gone with the next render().
void ShippingMethodsListPage::showShippingMethod(const quelva::ShippingMethod* method) {
  const std::optional<quelva::ShippingMethod> edited = method ? std::optional(*method) : std::nullopt;
  showShippingMethodSheet(this, stores_, storeId_, edited, methods_);
}

// Deletes nothing itself: it opens a mail to the platform's contact address, with subject and body
// in the language now shown.
void ShippingMethodsListPage::askStoreDeletion() {
  const auto& texts = methodsPageTexts().settingsView().shippingMethods();
  // Whether a mail program took it is not looked at.
  (void)launcher_.open(mailLink(platformContactAddress(), texts.deleteMyStoreSubject(), texts.deleteMyStoreBody()));
}

// Draws the whole column from top to bottom. Since nothing is updated in place, each widget can
// take its colours, sizes and texts once, at creation, and a change of theme or language needs no
// more than another call.
void ShippingMethodsListPage::render() {
  const std::optional<quelva::Store>& shownStore = stores_.state().store;
  // Noted with each drawing, so the check on the stores' changes compares against what the rows
  // really show. It stays empty until a store is there.
  shownSymbol_ = shownStore ? quelva::getCurrencySymbol(*shownStore) : QString();
  clearMethodsPageLayout(content_);
  const UiScale& scale = UiScale::instance();
  const Theme& theme = currentTheme();
  const auto& texts = methodsPageTexts().settingsView().shippingMethods();

  QuelvaCard* info = methodsPageCard(theme.colorScheme.primary, theme.colorScheme.primary);
  info->setObjectName(QStringLiteral("methodsInfoCard"));
  auto* infoRow = new QHBoxLayout;
  infoRow->setSpacing(scale.px(12));
  infoRow->addWidget(new LineIconWidget(LineIcon::truck, theme.colorScheme.onPrimary, scale.px(32)), 0, Qt::AlignTop);
  auto* infoTexts = new QVBoxLayout;
  infoTexts->addWidget(
      methodsPageLabel(texts.addShippingMethodsUse(), theme.textTheme.titleMedium, theme.colorScheme.onPrimary, 600));
  infoTexts->addWidget(
      methodsPageLabel(texts.alsoCopyPricesCompanies(), theme.textTheme.bodyMedium, theme.colorScheme.onPrimary));
  infoRow->addLayout(infoTexts, 1);
  info->contentLayout()->addLayout(infoRow);
  content_->addWidget(info);

  auto* add = new QPushButton(texts.addShippingMethod());
  add->setObjectName(QStringLiteral("addMethod"));
  setThemeRole(add, ThemeRole::textButton);
  add->setIcon(lineIcon(LineIcon::plus, theme.colorScheme.primary, scale.px(18)));
  connect(add, &QPushButton::clicked, this, [this] { showShippingMethod(nullptr); });
  content_->addWidget(methodsPageHeader(std::nullopt, texts.shippingDelivery(), add));

  // Each method is shown twice: 3 methods give 3 cards here and then 3 rows inside the single card
  // from methodsCard(). With none, no card is made and methodsCard() shows its empty text.
  const QList<quelva::ShippingMethod> all = holder_->all();
  for (const quelva::ShippingMethod& method : all) content_->addWidget(methodCard(method));
  content_->addWidget(methodsCard());
  content_->addWidget(dangerZone());
  content_->addWidget(methodsPageNote(texts.inquiryIssueContactUs()));
  content_->addStretch(1);
}

// The mark, title and description are the same carrier texts for each method; what differs is the
// id in the object name and the method its two buttons act on. The method's own name and price
// appear in methodsCard().
QWidget* ShippingMethodsListPage::methodCard(const quelva::ShippingMethod& method) {
  const UiScale& scale = UiScale::instance();
  const Theme& theme = currentTheme();
  const auto& texts = methodsPageTexts().settingsView().shippingMethods();
  QuelvaCard* card = methodsPageOutlinedCard();
  card->setObjectName(QStringLiteral("methodCard_") + method.id);
  auto* top = new QHBoxLayout;
  QWidget* logo = carrierMark(texts.maystro(), QColor::fromRgba(brand::maystro));
  logo->setFixedSize(scale.size(64, 64));
  top->addWidget(logo, 0, Qt::AlignTop);
  top->addStretch(1);
  QToolButton* edit = methodsPageIconButton(LineIcon::edit, QStringLiteral("editMethod"));
  edit->setToolTip(methodsPageTexts().shippingPrices().edit());
  // The method is captured by value because the list that render() loops over is gone by the time
  // of a click. The pointer handed on points to that copy inside the handler.
  connect(edit, &QToolButton::clicked, this, [this, method] { showShippingMethod(&method); });
  QToolButton* remove = methodsPageIconButton(LineIcon::trash, QStringLiteral("deleteMethod"));
  remove->setToolTip(methodsPageTexts().app().general().delete_());
  connect(remove, &QToolButton::clicked, this,
          [this, method] { showDeleteShippingMethodDialog(this, *actions_, method); });
  top->addWidget(edit, 0, Qt::AlignTop);
  top->addWidget(remove, 0, Qt::AlignTop);
  card->contentLayout()->addLayout(top);
  card->contentLayout()->addWidget(
      methodsPageLabel(texts.maystro(), theme.textTheme.titleMedium, theme.colorScheme.onSurface, 600));
  card->contentLayout()->addWidget(
      methodsPageLabel(texts.connectStoreMaystroFast(), theme.textTheme.bodyMedium, theme.colorScheme.onSurfaceVariant));
  return card;
}

QWidget* ShippingMethodsListPage::methodsCard() {
  const UiScale& scale = UiScale::instance();
  const Theme& theme = currentTheme();
  const auto& texts = methodsPageTexts().settingsView().shippingMethods();
  QuelvaCard* card = methodsPageOutlinedCard();
  card->setObjectName(QStringLiteral("methodsRows"));
  const QList<quelva::ShippingMethod> all = holder_->all();
  if (all.isEmpty()) {
    // Also while loading and after a failed load.
    auto* empty = new QWidget;
    empty->setObjectName(QStringLiteral("methodsEmpty"));
    auto* column = new QVBoxLayout(empty);
    column->setContentsMargins(scale.margins(16));
    column->addWidget(new LineIconWidget(LineIcon::truck, theme.colorScheme.onSurfaceVariant, scale.px(40)), 0,
                      Qt::AlignHCenter);
    QLabel* text = methodsPageLabel(texts.noShippingMethodsAdded(), theme.textTheme.bodyMedium,
                                    theme.colorScheme.onSurfaceVariant);
    text->setAlignment(Qt::AlignCenter);
    column->addWidget(text);
    card->contentLayout()->addWidget(empty);
    return card;
  }
  const std::optional<quelva::Store>& store = stores_.state().store;
  // The same value render() has just put in shownSymbol_; it is empty until the store has come,
  // and the stores' listener redraws the rows then.
  const QString symbol = store ? quelva::getCurrencySymbol(*store) : QString();
  for (const quelva::ShippingMethod& method : all) {
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("methodRow_") + method.id);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, scale.px(4), 0, scale.px(4));
    line->setSpacing(scale.px(12));
    line->addWidget(new LineIconWidget(LineIcon::truck, theme.colorScheme.onSurface, scale.px(24)));
    auto* methodTexts = new QVBoxLayout;
    QLabel* name = methodsPageLabel(isolatedText(method.name), theme.textTheme.bodyLarge, theme.colorScheme.onSurface, 500);
    name->setObjectName(QStringLiteral("methodName"));
    placeDataTextAtStart(*name);
    methodTexts->addWidget(name);
    QLabel* delivery = methodsPageLabel(texts.delivery() + QStringLiteral(": ") +
                                            moneyText(MoneyForm::shippingMethodPrice, method.forks, symbol),
                                        theme.textTheme.bodySmall, theme.colorScheme.onSurfaceVariant);
    delivery->setObjectName(QStringLiteral("methodDelivery"));
    methodTexts->addWidget(delivery);
    line->addLayout(methodTexts, 1);
    card->contentLayout()->addWidget(row);
  }
  return card;
}

// Does not depend on holder_, so it looks the same whether the list is loaded, empty or failed.
// Its button leads to askStoreDeletion(), which writes a mail and leaves the store as it is.
QWidget* ShippingMethodsListPage::dangerZone() {
  const UiScale& scale = UiScale::instance();
  const Theme& theme = currentTheme();
  const auto& texts = methodsPageTexts().settingsView().shippingMethods();
  auto* zone = new QWidget;
  auto* column = new QVBoxLayout(zone);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(scale.px(8));
  column->addWidget(methodsPageHeader(LineIcon::shield, texts.dangerZone()));
  auto* remove = new QPushButton(texts.deleteStore());
  remove->setObjectName(QStringLiteral("deleteStore"));
  remove->setIcon(lineIcon(LineIcon::trash, theme.colorScheme.error, scale.px(18)));
  // Each arg() call fills the lowest number still left, so the order of the calls matters: the
  // error colour goes into both %1, then the radius into %2, the padding into %3 and the pressed
  // background, the same colour at an opacity of 12, into %4.
  remove->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: 1px solid %1; border-radius: %2px; "
                                       "padding: %3px; background: transparent; }"
                                       "QPushButton:pressed { background: %4; }")
                            .arg(cssColor(theme.colorScheme.error))
                            .arg(scale.px(20))
                            .arg(scale.px(10))
                            .arg(cssColor(withOpacity(theme.colorScheme.error, 12))));
  connect(remove, &QPushButton::clicked, this, &ShippingMethodsListPage::askStoreDeletion);
  column->addWidget(remove);
  return zone;
}

// Needs no store, launcher or repository. The note is created empty and gets its text together
// with the title in the one binding below, so both change with the language.
ShippingMethodsFindPage::ShippingMethodsFindPage(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("shippingMethodsFindPage"));
  const UiScale& scale = UiScale::instance();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* title = new QLabel;
  title->setObjectName(QStringLiteral("title"));
  title->setTextFormat(Qt::PlainText);
  title->setContentsMargins(scale.px(16), scale.px(12), scale.px(16), scale.px(12));
  TextStyle style = currentTheme().textTheme.titleLarge;
  style.weight = 600;
  title->setFont(scale.font(style));
  layout->addWidget(title);
  const SettingsScrollColumn column = settingsScrollColumn();
  QLabel* note = methodsPageNote(QString());
  column.content->addWidget(note);
  column.content->addStretch(1);
  layout->addWidget(column.scroll, 1);
  bindTexts(this, [title, note] {
    const auto& texts = methodsPageTexts().shippingPrices().methodRates();
    title->setText(texts.methodsTitle());
    note->setText(texts.contactNote());
  });
}

// The factories run later than this call and keep references to stores, launcher and methods, so
// these must live as long as the registry can still build pages. The storeId comes from the
// request's arguments; if it is missing, the page is built with an empty id.
void registerShippingMethodsPages(PageRegistry& pages, ReravuzaStoresBloc& stores, UrlLauncher& launcher,
                                  quelva::ShippingMethodRepository& methods) {
  pages.registerPage(QStringLiteral("ShippingMethodsListPage"),
                     [&stores, &launcher, &methods](const PageRequest& request) -> QWidget* {
                       const QString storeId = request.arguments.value(QStringLiteral("storeId")).toString();
                       return new ShippingMethodsListPage(storeId, stores, launcher, methods, request.parent);
                     });
  pages.registerPage(QStringLiteral("ShippingMethodsFindPage"),
                     [](const PageRequest& request) -> QWidget* { return new ShippingMethodsFindPage(request.parent); });
}

}  // namespace ravureda

#include "moc_shipping_methods_list_page.cpp"
