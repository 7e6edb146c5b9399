/*
 * Shows the open store's integrations as sections of cards under a floating bar, or a loading logo
 * while there is no store. The constructor builds the fixed frame once; render() then fills the
 * scrolling column again whenever the holder reports a different store or the language changes.
 * Each section asks the card registry for its builders and puts the cards in a grid, whose column
 * count follows the window's width without rebuilding the cards. The functions at the end wrap the
 * platform's client and actions as the services the cards call, and register the page with the
 * router's registry. Those services hold plain pointers, so the client, the actions and the stores
 * holder must outlive them.
 */
#include "quelva_ravureda/src/integrations/integrations_page.h"

#include "quelva/actions/actions.h"
#include "quelva/integrations/pixel_integrations.h"
#include "quelva/configs/config_repository.h"
#include "quelva/core/http_client.h"
#include "quelva/core/quelva.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_dashboard.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_app_integrations.h"
#include "quelva_ravureda/i18n/strings_app_stores.h"
#include "quelva_ravureda/i18n/strings_dispatcher.h"
#include "quelva_ravureda/i18n/strings_integrations.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/native_facilities.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/core/url_launcher.h"
#include "quelva_ravureda/src/integrations/google_sheets/google_sheets_integration_settings_page.h"
#include "quelva_ravureda/src/integrations/integration_sections.h"
#include "quelva_ravureda/src/router/page_registry.h"
#include "quelva_ravureda/src/router/router.h"
#include "quelva_ravureda/src/stores/bloc/reravuza_stores_bloc.h"
#include "quelva_ravureda/src/widgets/layout_kit.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/quelva_animated_logo.h"
#include "quelva_ravureda/src/widgets/quelva_card.h"
#include "quelva_ravureda/src/widgets/side_panel.h"
#include "quelva_ravureda/src/integrations/security/security_integration_settings_view.h"
#include "quelva_ravureda/src/integrations/webhooks/webhooks_settings_view.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace ravureda {
namespace {

// Looks the texts up again at each call, so whatever is drawn after a language change uses the new
// language.
const Translations& hubTexts() { return LocaleSettings::instance().currentTranslations(); }

// The content is never wider than this, centred in wider windows.
constexpr int kHubContentWidth = 1200;
constexpr double kHubGridSpacing = 16;

// Plain text keeps characters such as "<" in a translation from being read as markup. The font is
// worked out once, here; the label has no parent until a layout takes it.
QLabel* hubLabel(const QString& text, const TextStyle& style, bool bold = false) {
  auto* label = new WrappedLabel(text);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  QFont font = UiScale::instance().font(style);
  if (bold) font.setBold(true);
  label->setFont(font);
  return label;
}

// Built from the current language at the time of the call, with no binding of its own: the titles
// change because a language change makes render() build every section again.
QString hubSectionTitle(IntegrationSection section) {
  const auto& integrations = hubTexts().app().integrations();
  const auto& hub = integrations.hub();
  switch (section) {
    case IntegrationSection::ai: return hub.ai();
    case IntegrationSection::shipping: return integrations.shippingServices();
    case IntegrationSection::advertising: return integrations.advertisingMarketingServices();
    case IntegrationSection::analytics: return hub.analytics();
    case IntegrationSection::security: return hub.security();
    case IntegrationSection::payment: return hub.payment();
    case IntegrationSection::customFields: return hub.customFields();
    case IntegrationSection::importTools: return hub.importTools();
    case IntegrationSection::dispatcher: return hubTexts().dispatcher().card().title();
    case IntegrationSection::orderConfirmation: return hub.orderConfirmation();
  }
  // Reached only by a value outside the enum, which gets an empty title; hubSectionIcon() answers
  // the same case with a general icon.
  return {};
}

LineIcon hubSectionIcon(IntegrationSection section) {
  switch (section) {
    case IntegrationSection::ai: return LineIcon::sparkle;
    case IntegrationSection::shipping: return LineIcon::box;
    case IntegrationSection::advertising: return LineIcon::label;
    case IntegrationSection::analytics: return LineIcon::barChart;
    case IntegrationSection::security: return LineIcon::lock;
    case IntegrationSection::payment: return LineIcon::payments;
    case IntegrationSection::customFields: return LineIcon::textFields;
    case IntegrationSection::importTools: return LineIcon::download;
    case IntegrationSection::dispatcher: return LineIcon::send;
    case IntegrationSection::orderConfirmation: return LineIcon::checkCircleOutline;
  }
  return LineIcon::apps;
}

// The slot of a card that is not built yet: a card of the grid under the
// card's own name, saying it is coming.
QWidget* hubPlaceholderCard(const QString& slot) {
  auto* card = new QuelvaCard(nullptr);
  // The slot's name lets a placeholder be found by object name and told apart from the others,
  // which all show the same text.
  card->setObjectName(slot);
  card->setMinimumHeight(UiScale::instance().px(180));
  card->contentLayout()->setContentsMargins(UiScale::instance().margins(16));
  QLabel* label = hubLabel(hubTexts().app().stores().dashboard().comingSoon(), currentTheme().textTheme.bodyMedium);
  label->setAlignment(Qt::AlignCenter);
  QPalette muted = label->palette();
  muted.setColor(QPalette::WindowText, currentTheme().roles.mutedText);
  label->setPalette(muted);
  card->contentLayout()->addWidget(label);
  return card;
}

}  // namespace

// services.stores must not be null: it is used below without a test. The other services are stored
// as given, and callbacks such as back may be empty.
IntegrationsPage::IntegrationsPage(IntegrationsPageServices services, QWidget* parent)
    : QWidget(parent), services_(std::move(services)) {
  setObjectName(QStringLiteral("IntegrationsPage"));
  // A caller may bring its own registry; without one the page uses the program's shared registry,
  // which is filled at this first use if nothing asked for it before.
  if (!services_.cards) services_.cards = &integrationCardRegistry();
  const UiScale& scale = UiScale::instance();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  loading_ = new QuelvaAnimatedLogo;
  loading_->setObjectName(QStringLiteral("integrationsLoading"));
  // The logo and page_ share this layout, and render() keeps exactly one of them visible.
  layout->addWidget(loading_, 1, Qt::AlignCenter);

  // The bar floats over the top of the scrolling content, which starts below it.
  page_ = new QWidget;
  // The scroll area, the fades and the bar all go into cell 0,0 of this grid and so overlap. They
  // are added from bottom to top; another order could put the bar beneath the content, where it
  // could not be clicked.
  auto* stack = new QGridLayout(page_);
  stack->setContentsMargins(0, 0, 0, 0);
  scroll_ = new QScrollArea;
  scroll_->setObjectName(QStringLiteral("integrationsScroll"));
  scroll_->setWidgetResizable(true);
  scroll_->setFrameShape(QFrame::NoFrame);
  // The top margin of 72 keeps the first content clear of the bar at rest, while scrolled content
  // still passes beneath it.
  const CentredColumn column = centredColumn(scale.px(kHubContentWidth), scale.margins(16, 72, 16, 32));
  content_ = column.content;
  content_->setSpacing(scale.px(32));
  scroll_->setWidget(column.body);
  stack->addWidget(scroll_, 0, 0);
  auto* fades = new ScrollGradientOverlay(scroll_, 0.8, page_);
  stack->addWidget(fades, 0, 0);

  auto* bar = new QWidget;
  bar->setObjectName(QStringLiteral("integrationsAppBar"));
  auto* barRow = new QHBoxLayout(bar);
  barRow->setContentsMargins(scale.margins(12, 10, 12, 10));
  QuelvaCard::Options frosted;
  frosted.blur = 10;
  frosted.radius = 16;
  auto* backCard = new QuelvaCard(nullptr, frosted);
  auto* back = new QToolButton;
  back->setObjectName(QStringLiteral("integrationsBack"));
  back->setAutoRaise(true);
  connect(back, &QToolButton::clicked, this, [this] {
    if (services_.back) services_.back();
  });
  // Icon and tooltip are drawn by one function because the language decides both the tooltip and
  // the reading direction, while the theme decides the arrow's colour. It is therefore handed to
  // both bindings below.
  const auto drawBack = [back] {
    const int size = UiScale::instance().px(20);
    QImage arrow = lineIcon(LineIcon::chevron, currentTheme().colorScheme.onSurface, size).pixmap(size, size).toImage();
    // The chevron points ahead; back is the other way in either direction.
    back->setIcon(QIcon(QPixmap::fromImage(back->layoutDirection() == Qt::RightToLeft ? arrow
                                                                                        : arrow.mirrored(true, false))));
    back->setToolTip(hubTexts().app().general().back());
  };
  bindTexts(back, drawBack);
  onThemeChanged(back, drawBack);
  backCard->contentLayout()->setContentsMargins(scale.margins(4));
  backCard->contentLayout()->addWidget(back);
  auto* titleCard = new QuelvaCard(nullptr, frosted);
  titleCard->contentLayout()->setContentsMargins(scale.margins(16, 8, 16, 8));
  auto* title = hubLabel(QString(), currentTheme().textTheme.titleMedium, true);
  title->setObjectName(QStringLiteral("integrationsTitle"));
  // hubLabel() turns wrapping on; the bar's title has to stay on one line.
  title->setWordWrap(false);
  bindTexts(title, [title] { title->setText(hubTexts().app().integrations().integrations()); });
  titleCard->contentLayout()->addWidget(title);
  barRow->addWidget(backCard, 0, Qt::AlignVCenter);
  barRow->addStretch(1);
  barRow->addWidget(titleCard, 0, Qt::AlignCenter);
  barRow->addStretch(1);
  // As wide as the back button, so that the title stays in the middle.
  barRow->addSpacing(backCard->sizeHint().width());
  stack->addWidget(bar, 0, 0, Qt::AlignTop);
  layout->addWidget(page_, 1);

  connect(services_.stores, &BlocBase::stateChanged, this, [this] { render(); });
  // Forced, because the store is unchanged after a language change and the comparison in render()
  // would otherwise skip the redraw.
  onLanguageChange(this, [this] { render(true); });
  // Comes last, since render() uses the logo, the page, the scroll area and the content column
  // made above.
  render();
}

IntegrationsPage::~IntegrationsPage() = default;

// Brings the page in line with the holder's state. Without a store it only swaps in the logo; with
// one it compares, empties the column, builds the header and all sections anew, and puts the
// scroll position back. `force` skips the comparison alone, not the test for a store.
void IntegrationsPage::render(bool force) {
  const std::optional<quelva::Store>& store = services_.stores->state().store;
  loading_->setVisible(!store);
  page_->setVisible(store.has_value());
  if (!store) {
    // Forgetting the drawn store means the next one is drawn in full, even if it equals the one
    // shown before the gap.
    drawn_.reset();
    return;
  }
  // The holder emits for more than its open store (the list, the figures).
  if (!force && drawn_ && *drawn_ == *store) return;
  // A copy of its own, so that the next state is compared by value with what was drawn and not
  // with itself.
  drawn_ = std::make_unique<quelva::Store>(*store);
  // Read before the column is emptied, because the scroll bar's range shrinks with the content and
  // would pull the value down.
  const int position = scroll_->verticalScrollBar()->value();
  // Set before the sections are built, as section() hands columns_ to each new grid.
  columns_ = integrationGridColumns(logicalWindowWidthOf(this));
  grids_.clear();
  // takeAt() passes the layout item to the caller, and deleting the item does not delete its
  // widget, so the two are disposed of separately. The loop ends when the column is empty and
  // takeAt() returns null.
  while (QLayoutItem* item = content_->takeAt(0)) {
    if (QWidget* widget = item->widget()) {
      // Hidden at once: until it is deleted an old card would still paint.
      widget->hide();
      // Deletion waits for the event loop, so a card whose own handler led to this render is not
      // destroyed while that handler still runs.
      widget->deleteLater();
    }
    delete item;
  }
  content_->addWidget(header());
  const auto& sections = IntegrationCardRegistry::sections();
  for (int i = 0; i < sections.size(); ++i) content_->addWidget(section(*store, i));
  // The cards are new, the place on the page is not.
  QWidget* body = scroll_->widget();
  // Layout work normally waits for the event loop. Done now, it gives the body its new height
  // before the scroll position is set; with the old range, setValue() could cut the position
  // short.
  body->layout()->activate();
  const int width = scroll_->viewport()->width();
  int height = body->heightForWidth(width);
  // heightForWidth() answers -1 when the height does not depend on the width, and the size hint
  // serves instead.
  if (height < 0) height = body->sizeHint().height();
  // The body is at least as tall as the viewport. With a viewport of 700 and content of 2400 the
  // bar runs to 1700, so a position of 900 is kept; if the new content is only 1200 tall, the bar
  // ends at 500 and the position becomes 500.
  body->resize(width, std::max(scroll_->viewport()->height(), height));
  scroll_->verticalScrollBar()->setValue(position);
}

QWidget* IntegrationsPage::header() {
  const Theme& theme = currentTheme();
  auto* box = new QWidget;
  box->setObjectName(QStringLiteral("integrationsHeader"));
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(UiScale::instance().px(6));
  auto* title = hubLabel(hubTexts().app().integrations().integrations(), theme.textTheme.headlineLarge, true);
  title->setAlignment(Qt::AlignCenter);
  column->addWidget(title);
  auto* subtitle = hubLabel(hubTexts().app().integrations().connectStoreVariousServices(), theme.textTheme.bodyLarge);
  subtitle->setAlignment(Qt::AlignCenter);
  // A theme change does not call render(), so the muted colour is bound here. The texts need no
  // such binding, since a language change builds the header again.
  bindTheme(subtitle, [subtitle] {
    QPalette muted = subtitle->palette();
    muted.setColor(QPalette::WindowText, currentTheme().roles.mutedText);
    subtitle->setPalette(muted);
  });
  column->addWidget(subtitle);
  return box;
}

// `index` is a position in sections(), not an enum value to cast. The returned box has no parent
// yet; render() adds it to the column, which takes it over.
QWidget* IntegrationsPage::section(const quelva::Store& store, int index) {
  const IntegrationSection kind = IntegrationCardRegistry::sections().at(index);
  const UiScale& scale = UiScale::instance();
  const Theme& theme = currentTheme();
  const QList<QString>& cardSlots = IntegrationCardRegistry::slotsOf(kind);
  auto* box = new QWidget;
  // Numbered from 1 in page order: security, at index 4, is "integrationSection5".
  box->setObjectName(QStringLiteral("integrationSection%1").arg(index + 1));
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(scale.px(16));
  auto* head = new QHBoxLayout;
  head->setSpacing(scale.px(10));
  head->addWidget(new LineIconWidget(hubSectionIcon(kind), theme.colorScheme.primary, 24));
  auto* title = hubLabel(hubSectionTitle(kind), theme.textTheme.titleLarge, true);
  title->setWordWrap(false);
  head->addWidget(title);
  // Counts the slots, placeholders included, so the number agrees with the cards seen in the grid.
  auto* badge = new QuBadge(integrationSectionBadge(static_cast<int>(cardSlots.size())), theme.colorScheme.primary);
  badge->setObjectName(QStringLiteral("integrationSectionBadge"));
  head->addWidget(badge, 0, Qt::AlignVCenter);
  head->addStretch(1);
  column->addLayout(head);

  QList<QWidget*> cards;
  // The context is a local that ends with this call, and its store is a reference. A builder must
  // copy whatever its card needs later, such as in a click handler; payment and pixels point into
  // services_ and last as long as the page.
  const IntegrationCardContext context{*services_.stores, store, services_.go, &services_.payment, &services_.pixels,
                                       services_.apiBaseUrl};
  for (const QString& slot : cardSlots) {
    const IntegrationCardBuilder* build = services_.cards->find(slot);
    QWidget* card = build ? (*build)(context) : nullptr;
    // A placeholder stands in both when no builder is registered and when a builder returns null,
    // so each slot fills one place in the grid.
    cards.append(card ? card : hubPlaceholderCard(slot));
  }
  auto* grid = new FlexGrid(columns_, kHubGridSpacing, cards);
  // Kept so that applyColumns() can reach the grids of the current render; the guarded pointers
  // turn null if a grid is deleted first.
  grids_.append(grid);
  column->addWidget(grid);
  return box;
}

// Rearranges the existing grids instead of building cards again, so what a user has typed or
// opened in a card is left alone. Going from 1000 to 1200 pixels stays at 3 columns and does
// nothing; going down to 900 gives 2. Before the first store there are no grids, and render()
// works the count out again.
void IntegrationsPage::applyColumns() {
  const int columns = integrationGridColumns(logicalWindowWidthOf(this));
  if (columns == columns_) return;
  columns_ = columns;
  for (const QPointer<FlexGrid>& grid : grids_)
    if (grid) grid->setColumns(columns);
}

// The window's width decides, not the page's; the page is resized with it.
void IntegrationsPage::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  applyColumns();
}

// The constructor may have measured before the page stood in its final window, so the width is
// taken again once the page is shown.
void IntegrationsPage::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  applyColumns();
}

PaymentCardServices platformPaymentCardServices(quelva::Quelva& client) {
  PaymentCardServices services;
  quelva::Quelva* platform = &client;
  // Reads the configuration at each call, so methods that arrive after the services were made are
  // still found. Until then, or when the configuration names none, the list is empty.
  services.availableMethods = [platform] {
    const auto& config = platform->configs().config();
    if (config && config->storePaymentMethods) return config->storePaymentMethods->methods;
    return QList<quelva::StorePaymentMethod>();
  };
  services.apiBaseUrl = [platform] { return platform->client().baseUrl().toString(); };
  return services;
}

CatalogCsvServices platformCatalogCsvServices(quelva::Actions& actions) {
  CatalogCsvServices services;
  // Returns the platform's task as it is, so the caller awaits the request itself and gets its
  // result or its exception.
  services.generate = [platform = &actions](QString which, QString storeId) {
    return platform->generateCatalogCsv(std::move(which), std::move(storeId));
  };
  return services;
}

namespace {

// The test events over the platform's actions, the reply's content unread.
QCoro::Task<void> sendMetaPixelTestThrough(quelva::Actions* actions, quelva::MetaPixel pixel, QString code) {
  // A free coroutine with parameters by value: pixel and code are kept in the coroutine's own
  // frame while the request is pending. A failure of the request comes out of co_await and reaches
  // the caller.
  auto request = actions->sendMetaPixelTestEvent(std::move(pixel), std::move(code));
  co_await std::move(request);
}

QCoro::Task<void> sendTiktokPixelTestThrough(quelva::Actions* actions, quelva::TiktokPixel pixel, QString code) {
  auto request = actions->sendTiktokPixelTestEvent(std::move(pixel), std::move(code));
  co_await std::move(request);
}

}  // namespace

// The two lambdas below only forward to the coroutines above. Were they coroutines themselves,
// they would read their captured pointer through the lambda object, which may be gone when the
// reply arrives.
PixelCardServices platformPixelCardServices(quelva::Actions& actions) {
  PixelCardServices services;
  services.catalog = platformCatalogCsvServices(actions);
  services.sendMetaTestEvent = [platform = &actions](quelva::MetaPixel pixel, QString code) {
    return sendMetaPixelTestThrough(platform, std::move(pixel), std::move(code));
  };
  services.sendTiktokTestEvent = [platform = &actions](quelva::TiktokPixel pixel, QString code) {
    return sendTiktokPixelTestThrough(platform, std::move(pixel), std::move(code));
  };
  return services;
}

// `stores` and `actions` are kept by address and must outlive the registry's use of them. The
// payment services and the address are copied, so the address stays the one given at registration.
void registerIntegrationsPage(PageRegistry& pages, ReravuzaStoresBloc& stores, PaymentCardServices payment,
                              quelva::Actions& actions, QString apiBaseUrl) {
  const PixelCardServices pixels = platformPixelCardServices(actions);
  // Runs for each request for the page and gives every page its own copy of the services. The card
  // registry is not set here; where it is null, the constructor takes the shared one.
  pages.registerPage(QStringLiteral("IntegrationsPage"), [stores = &stores, payment, pixels,
                                                          apiBaseUrl](const PageRequest& request) -> QWidget* {
    IntegrationsPageServices services;
    services.stores = stores;
    services.payment = payment;
    services.pixels = pixels;
    services.apiBaseUrl = apiBaseUrl;
    // Guarded because the callbacks below live as long as the page, which may be longer than the
    // router; once the router is gone they do nothing.
    QPointer<Router> router(request.router);
    // Reached without a page before it, the back button stays where it is.
    services.back = [router] {
      if (router && router->canPop()) router->pop();
    };
    services.go = [router](const QString& location) {
      if (router) router->go(location);
    };
    // Ownership goes to request.parent through Qt's parent and child rule; with a null parent it
    // stays with the caller.
    return new IntegrationsPage(std::move(services), request.parent);
  });
  // The integration pages of the same route group.
  registerGoogleSheetsIntegrationSettingsPage(pages, stores, nativeUrlLauncher(), actions);
  registerWebhooksSettingsView(pages, stores);
  registerSecurityIntegrationSettingsView(pages, stores);
}

}  // namespace ravureda

#include "moc_integrations_page.cpp"
