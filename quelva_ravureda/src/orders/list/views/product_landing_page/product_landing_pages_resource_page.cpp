/*
 * Shows a store's landing pages as a searchable grid of cards and registers this list and the
 * editor screen with the page registry. Records flow from the holder's list into the resource
 * view, which calls buildGrid for its content. Actions flow back: a card's menu or the selection
 * bar adds an event to the holder, after a question when it deletes, and the holder's answer
 * arrives as a notice that showNotice turns into one message. The selection belongs to the view,
 * and the cards mirror it. The view reads the holder's list, so it has to go before the holder.
 */
#include "quelva_ravureda/src/orders/list/views/product_landing_page/product_landing_pages_resource_page.h"

#include "quelva/product_landing_pages/product_landing_page_repository.h"
#include "quelva/realtime/landing_page_events.h"
#include "quelva/stores/store_extensions.h"
#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_product_landing_page.h"
#include "quelva_ravureda/i18n/strings_products_view.h"
#include "quelva_ravureda/i18n/strings_resource_filter.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/orders/list/views/product_landing_page/editor/product_landing_page_editor_screen.h"
#include "quelva_ravureda/src/orders/list/views/product_landing_page/product_landing_pages_bloc.h"
#include "quelva_ravureda/src/router/page_registry.h"
#include "quelva_ravureda/src/stores/views/product/landing_page_card.h"
#include "quelva_ravureda/src/widgets/floating_button.h"
#include "quelva_ravureda/src/widgets/for_screen.h"
#include "quelva_ravureda/src/widgets/layout_kit.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/resource_view.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"
#include "quelva_ravureda/src/widgets/windowed_rows.h"

#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace ravureda {

namespace {

using namespace std::chrono_literals;

const auto& landingListTexts() { return LocaleSettings::instance().currentTranslations().productLandingPage().list_(); }

int landingListPx(double logical) { return UiScale::instance().px(logical); }

// Plain text, 4 s, as every message of this list.
void showLandingListSnack(QWidget* context, const QString& text) {
  SnackbarContextX::showSnackBar(context, text, std::nullopt, std::nullopt, 4s);
}

// Shared by the card's preview address and the menu's Preview, so that both lead to the same
// place: the store's public address, "/plp/" and the page's id.
QString landingPagePublicAddress(const quelva::Store& store, const QString& pageId) {
  return quelva::getPublicUrl(store) + QStringLiteral("/plp/") + pageId;
}

QWidget* landingListEmptyState() {
  auto* panel = new QWidget;
  auto* column = new QVBoxLayout(panel);
  column->addStretch();
  const ColorScheme& scheme = currentTheme().colorScheme;
  column->addWidget(new LineIconWidget(LineIcon::link, scheme.onSurfaceVariant, 56, panel), 0, Qt::AlignCenter);
  auto* title = new QLabel(panel);
  title->setObjectName(QStringLiteral("landingPagesEmptyTitle"));
  title->setAlignment(Qt::AlignCenter);
  QFont big = title->font();
  big = scaledFont(big, 1.35);
  big.setWeight(QFont::DemiBold);
  title->setFont(big);
  auto* detail = new QLabel(panel);
  detail->setAlignment(Qt::AlignCenter);
  detail->setWordWrap(true);
  detail->setStyleSheet(QStringLiteral("color:%1;").arg(scheme.onSurfaceVariant.name()));
  column->addWidget(title);
  column->addWidget(detail);
  column->addStretch();
  // The labels are children of the panel the binding is tied to, so the raw pointers captured here
  // stay valid as long as the panel does.
  bindTexts(panel, [title, detail] {
    title->setText(landingListTexts().empty());
    detail->setText(LocaleSettings::instance().currentTranslations().resourceFilter().view().tryAdjusting());
  });
  return panel;
}

// The custom filters' choosers: named coroutines, so that nothing they use
// lives in a closure the filter bar may drop while they wait.
QCoro::Task<std::optional<ResourceCustomFilterResult>> pickLandingFilterProduct(QWidget* context,
                                                                                RecordPickerServices pickers) {
  auto picking = showProductPicker(context, pickers);
  const std::optional<quelva::Product> product = co_await std::move(picking);
  std::optional<ResourceCustomFilterResult> result;
  // The first value is the name to read, the second the id to filter by. A product "Mug" with id
  // "p7" gives "Mug" and "p7"; without a name it gives "p7" twice. A picker closed without a
  // choice gives no result.
  if (product) result = ResourceCustomFilterResult{product->name.isEmpty() ? product->id : product->name, product->id};
  co_return result;
}

QCoro::Task<std::optional<ResourceCustomFilterResult>> pickLandingFilterTemplate(QWidget* context,
                                                                                 RecordPickerServices pickers) {
  std::optional<quelva::ProductLandingPageTemplate> chosen;
  // A missing store ends like a picker closed without a choice: `chosen` stays empty and no filter
  // is set. Other exceptions pass on to whoever awaits this task.
  try {
    auto picking = showTemplatePicker(context, pickers);
    chosen = co_await std::move(picking);
  } catch (const NoCurrentStoreError&) {
    // The picker has told the merchant.
  }
  std::optional<ResourceCustomFilterResult> result;
  if (chosen) result = ResourceCustomFilterResult{chosen->name, chosen->id};
  co_return result;
}

}  // namespace

// Takes a logical width, so callers divide the window's pixels by the zoom first: 1500 pixels at
// zoom 1.5 are judged as 1000. The fallback of one column covers the case that forScreen has no
// value to give.
int ProductLandingPagesResourcePage::columnsForWidth(double width) {
  return forScreen<int>(width, ScreenValues<int>{1, 2, 3, 4, std::nullopt}).value_or(1);
}

ProductLandingPagesResourcePage::ProductLandingPagesResourcePage(LandingPagesServices services,
                                                                 std::optional<QString> productId, QWidget* parent)
    : QWidget(parent), services_(std::move(services)) {
  setObjectName(QStringLiteral("ProductLandingPagesResourcePage"));
  // The list is bound to the store that is current now and keeps it for life, while edit, preview
  // and create ask for the current store again when they are used.
  const std::optional<quelva::Store> store = services_.currentStore ? services_.currentStore() : std::nullopt;
  storeId_ = store ? store->id : QString();
  // Without a source of events or without a store the pointer is null, which the holder takes as a
  // list with no live updates.
  std::shared_ptr<quelva::StoreLandingPageEvents> events =
      services_.events && !storeId_.isEmpty() ? services_.events(storeId_) : nullptr;
  holder_ = std::make_unique<ProductLandingPagesBloc>(*services_.repository, storeId_, std::move(productId),
                                                      std::move(events));
  connect(holder_.get(), &BlocBase::stateChanged, this, [this] { showNotice(); });

  const auto& texts = landingListTexts();
  ResourceViewConfig<ProductLandingPageResourceController, quelva::ProductLandingPage> config;
  config.searchHint = texts.searchHint();
  ResourceViewFilters filters;
  const QColor iconColour = currentTheme().colorScheme.onSurfaceVariant;
  filters.fields = {FilterFieldConfig{.field = QStringLiteral("created_at"),
                     .label = texts.createdDate(),
                     .icon = lineIcon(LineIcon::calendar, iconColour, landingListPx(18)),
                     .type = FilterFieldType::date},
                    FilterFieldConfig{.field = QStringLiteral("updated_at"),
                     .label = texts.updatedDate(),
                     .icon = lineIcon(LineIcon::refresh, iconColour, landingListPx(18)),
                     .type = FilterFieldType::date}};
  // A copy, which the choosers below capture by value, so they do not depend on this page's own
  // services. Each filter needs the stores as well as its own records: with products but no
  // templates, the product filter alone is offered.
  const RecordPickerServices pickers = services_.pickers;
  if (pickers.stores && pickers.products)
    filters.customFilters.append(ResourceCustomFilterDefinition{QStringLiteral("product_id"), texts.product(), QStringLiteral("shopping_cart"),
                                  [pickers](QWidget* context) { return pickLandingFilterProduct(context, pickers); }});
  if (pickers.stores && pickers.templates)
    filters.customFilters.append(ResourceCustomFilterDefinition{QStringLiteral("template_id"), texts.template_(), QStringLiteral("layers"),
                                  [pickers](QWidget* context) { return pickLandingFilterTemplate(context, pickers); }});
  filters.showSelectAll = true;
  filters.preferences = services_.preferences;
  config.filters = std::move(filters);
  config.selectable = true;
  config.expand = true;
  // A function, not a widget: a new panel is made each time it is called.
  config.emptyState = [] { return landingListEmptyState(); };
  // view_ is assigned when makeResourceView returns. Should the view build its content before
  // that, buildGrid finds view_ and createPlace_ still null, so it has to test both.
  config.selectableListBuilder = [this](const SharedRecordList<quelva::ProductLandingPage>& pages,
                                        ProductLandingPageResourceController&,
                                        ResourceSelectionController<quelva::ProductLandingPage>) {
    return buildGrid(pages);
  };
  config.selectionActions = {ResourceAction<quelva::ProductLandingPage>{texts.delete_(), LineIcon::trash, true,
                              [this](const QList<quelva::ProductLandingPage>& pages) { (void)deleteMany(pages); }}};

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  view_ = makeResourceView<ProductLandingPageResourceController, quelva::ProductLandingPage>(holder_->list(),
                                                                                           std::move(config), this);
  column->addWidget(view_);
  // The configuration took the hint as a finished string, so a language switch has to set it
  // again.
  onLanguageChange(view_, [this] { view_->setSearchHint(landingListTexts().searchHint()); });
  // Deleted here: out of the selection at once, so that a retry of the rest
  // never sends their delete again.
  connect(holder_.get(), &ProductLandingPagesBloc::pagesRemoved, view_, &ResourceView::forget);
  // Marks the cards that exist instead of rebuilding them. The selection is no part of a card's
  // stamp, so without this a kept card would go on showing its old mark.
  connect(view_, &ResourceView::selectionChanged, this, [this] {
    for (LandingPageCard* card : cards()) card->setSelected(view_->isSelected(card->page().id));
  });

  create_ = new QToolButton(this);
  create_->setObjectName(QStringLiteral("landingPagesCreate"));
  // One function for scale and theme, since icon, size and colours depend on both. It may run
  // before createPlace_ is made further down; placeCreateButton does nothing then.
  const auto styleCreate = [this] {
    const ColorScheme& scheme = currentTheme().colorScheme;
    create_->setIcon(lineIcon(LineIcon::add, scheme.onPrimary, landingListPx(24)));
    create_->setIconSize(QSize(landingListPx(24), landingListPx(24)));
    create_->setFixedSize(landingListPx(56), landingListPx(56));
    create_->setStyleSheet(QStringLiteral("QToolButton{background:%1;border:none;border-radius:%2px;}")
                               .arg(scheme.primary.name())
                               .arg(landingListPx(16)));
    placeCreateButton();
  };
  UiScale::instance().bind(create_, styleCreate);
  onThemeChanged(create_, styleCreate);
  connect(create_, &QToolButton::clicked, this, [this] {
    // Asked at the click, not taken from storeId_, so the wizard opens for the store that is
    // current by then.
    const std::optional<quelva::Store> current = services_.currentStore ? services_.currentStore() : std::nullopt;
    if (!current || !services_.go) return;
    services_.go(storeLocation(current->id, {QStringLiteral("productLandingPages"), QStringLiteral("create"),
                                              QStringLiteral("wizard")}),
                 {});
  });
  bindTexts(create_, [this] { create_->setToolTip(landingListTexts().create()); });
  createPlace_ = new FloatingButton(*create_, *this, landingListPx(16));
  // A grid built while the view was being made found no createPlace_ to attach itself to, so it is
  // attached here. Grids made later do this in buildGrid.
  if (gridScroll_) createPlace_->setList(gridScroll_, roomAsContentMargin(*gridScroll_, landingListPx(16)));
}

// The view is a child widget, and QWidget would delete it only after holder_ and the other members
// are gone.
ProductLandingPagesResourcePage::~ProductLandingPagesResourcePage() {
  // The view reads the list while it goes.
  delete view_;
  // Cleared so that the tests of view_ in the card callbacks and in cards() hold for whatever
  // still runs during the rest of the teardown.
  view_ = nullptr;
}

QList<LandingPageCard*> ProductLandingPagesResourcePage::cards() const {
  if (!view_ || !view_->content()) return {};
  return view_->content()->findChildren<LandingPageCard*>();
}

// Returns the scroll area the view is to show: the same one as before when it is still the view's
// content, so that scroll position and unchanged cards survive, else a new one.
QWidget* ProductLandingPagesResourcePage::buildGrid(const SharedRecordList<quelva::ProductLandingPage>& pages) {
  const std::optional<quelva::Store> store = services_.currentStore ? services_.currentStore() : std::nullopt;
  const AppLocale language = LocaleSettings::instance().currentLocale();
  // A card a page, kept while its page and what it shows around it are
  // unchanged: a channel message rebuilds only its own card.
  const std::optional<QString> storeAddress = store ? std::optional<QString>(quelva::getPublicUrl(*store)) : std::nullopt;
  // Pointers to the list's records, not copies. The stamp and the cards' maker below work from the
  // same pointers.
  QList<std::shared_ptr<const quelva::ProductLandingPage>> shared;
  shared.reserve(pages.size());
  for (qsizetype i = 0; i < pages.size(); ++i) shared.append(pages.refAt(i));
  // The grid the view shows takes the cards in place; after another state
  // (empty, error) a new grid.
  const bool kept = gridScroll_ && grid_ && view_ && view_->content() == gridScroll_.data();
  if (!kept) {
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("landingPagesGrid"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    const int margin = landingListPx(16);
    column->setContentsMargins(margin, margin, margin, margin);
    auto* grid = new WindowedRows(body);
    grid->setObjectName(QStringLiteral("landingPagesCardGrid"));
    // The columns follow the width of the whole window, not of the grid. resizeEvent uses the same
    // formula; the two must stay alike, or the first resize would rearrange a new grid.
    grid->setColumns(columnsForWidth(window()->width() / UiScale::instance().zoom()));
    grid->setSpacing(landingListPx(16), landingListPx(16));
    column->addWidget(grid);
    column->addStretch(1);
    scroll->setWidget(body);
    gridScroll_ = scroll;
    grid_ = grid;
    // The button follows the list it was last given, so a new scroll area has to be handed to it.
    if (createPlace_) createPlace_->setList(scroll, roomAsContentMargin(*scroll, margin));
  }
  // Three callbacks: the first names a row by its page's id, the second gives what its card was
  // made from, the third makes a card. Anything a card shows that can change must be in the stamp
  // or be updated on its own, as the selection is below; otherwise a kept card shows old content.
  showWindowed<CardStamp>(
      *grid_, std::move(shared), [](const std::shared_ptr<const quelva::ProductLandingPage>& page) { return page->id; },
      [storeAddress, language](const std::shared_ptr<const quelva::ProductLandingPage>& page) {
        return CardStamp{{page}, storeAddress, language};
      },
      [this, store](const std::shared_ptr<const quelva::ProductLandingPage>& shown) -> QWidget* {
        const quelva::ProductLandingPage& page = *shown;
        LandingPageCardOptions card;
        card.page = page;
        card.selected = view_ && view_->isSelected(page.id);
        // The callbacks keep their own copy of the id or the page, since the reference to the
        // record ends with this call.
        const QString id = page.id;
        // The value the card passes is ignored: the view's selection is the truth. It is toggled
        // there, and the mark returns to the card through selectionChanged.
        card.onSelectionChanged = [this, id](std::optional<bool>) {
          if (view_) view_->toggleSelection(id);
        };
        card.onTap = [this, page] { edit(page); };
        card.onLongPress = [this, id] {
          if (view_) view_->toggleSelection(id);
        };
        card.menuBuilder = [this](const quelva::ProductLandingPage& shown, QWidget* parent) -> QWidget* {
          auto* button = new QToolButton(parent);
          button->setObjectName(QStringLiteral("landingPageCardMenu"));
          button->setAutoRaise(true);
          bindTheme(button, [button] {
            button->setIcon(lineIcon(LineIcon::moreVertical, currentTheme().colorScheme.onSurface, landingListPx(18)));
          });
          // Set once, without a binding: the language is part of the stamp, so a grid built after
          // a switch gets new cards with new words.
          button->setToolTip(landingListTexts().menu());
          button->setPopupMode(QToolButton::InstantPopup);
          button->setMenu(buildCardMenu(shown, button));
          return button;
        };
        if (store) {
          card.previewUrl = landingPagePublicAddress(*store, page.id);
          if (services_.badge) {
            // The maker may return null, and the card then has no badge.
            if (QWidget* badge = services_.badge(store->id, page, nullptr)) {
              // A 16:9 badge: at a height of 28 its width is 28 * 16 / 9, about 49.8 logical
              // pixels.
              badge->setFixedSize(landingListPx(28 * 16.0 / 9.0), landingListPx(28));
              badge->setAccessibleName(
                  LocaleSettings::instance().currentTranslations().productsView().lorPanel().openChart());
              card.badge = badge;
            }
          }
        }
        card.currentStore = services_.currentStore;
        card.openUrl = services_.openUrl;
        auto* cell = new LandingPageCard(std::move(card));
        cell->setFixedHeight(landingListPx(220));
        return cell;
      });
  // Covers the kept cards, which the maker above did not run for. The cast holds because that
  // maker returns nothing but LandingPageCard.
  for (QWidget* cell : grid_->shown()) {
    auto* card = static_cast<LandingPageCard*>(cell);
    card->setSelected(view_ && view_->isSelected(card->page().id));
  }
  return gridScroll_;
}

// Each entry captures a copy of the page, because the menu lives on after the reference has ended.
// The menu belongs to `parent` and goes with it.
QMenu* ProductLandingPagesResourcePage::buildCardMenu(const quelva::ProductLandingPage& page, QWidget* parent) {
  auto* menu = new QMenu(parent);
  const auto& texts = landingListTexts();
  const ColorScheme& scheme = currentTheme().colorScheme;
  const int icon = landingListPx(18);
  QAction* editEntry = menu->addAction(lineIcon(LineIcon::edit, scheme.onSurface, icon), texts.edit());
  connect(editEntry, &QAction::triggered, this, [this, page] { edit(page); });
  QAction* copyEntry = menu->addAction(lineIcon(LineIcon::copy, scheme.onSurface, icon), texts.duplicate());
  connect(copyEntry, &QAction::triggered, this, [this, page] { duplicate(page); });
  QAction* previewEntry = menu->addAction(lineIcon(LineIcon::eye, scheme.onSurface, icon), texts.preview());
  connect(previewEntry, &QAction::triggered, this, [this, page] { preview(page); });
  QAction* deleteEntry = menu->addAction(lineIcon(LineIcon::trash, scheme.error, icon), texts.delete_());
  deleteEntry->setObjectName(QStringLiteral("landingPageDelete"));
  connect(deleteEntry, &QAction::triggered, this, [this, page] { (void)deleteOne(page); });
  return menu;
}

// Sends the page itself along with the location, so that the editor can open without fetching it.
// Does nothing when there is no current store or no way to navigate.
void ProductLandingPagesResourcePage::edit(const quelva::ProductLandingPage& page) {
  const std::optional<quelva::Store> store = services_.currentStore ? services_.currentStore() : std::nullopt;
  if (!store || !services_.go) return;
  services_.go(storeLocation(store->id, {QStringLiteral("productLandingPages"), page.id}),
               QVariant::fromValue(page));
}

// Runs without a question, unlike the deletes. The outcome comes back through showNotice as the
// copy's name or the failure's text.
void ProductLandingPagesResourcePage::duplicate(const quelva::ProductLandingPage& page) {
  holder_->add(landing_pages_event::Duplicate{page});
}

void ProductLandingPagesResourcePage::preview(const quelva::ProductLandingPage& page) {
  const std::optional<quelva::Store> store = services_.currentStore ? services_.currentStore() : std::nullopt;
  if (!store || !services_.openUrl) return;
  services_.openUrl(landingPagePublicAddress(*store, page.id));
}

// The page is taken by value, since the caller's may be gone before the merchant answers. Callers
// drop the returned task: a QCoro task starts at once and runs on without its handle, so this page
// may be closed during the question, and `self` is tested before holder_ is used.
QCoro::Task<void> ProductLandingPagesResourcePage::deleteOne(quelva::ProductLandingPage page) {
  QPointer<ProductLandingPagesResourcePage> self(this);
  const auto& texts = landingListTexts();
  SnackbarContextX::ConfirmTexts ask{texts.deleteTitle(), texts.deleteQuestion(page.name), texts.cancel(),
                                     texts.delete_()};
  auto asking = SnackbarContextX::confirm(this, std::move(ask));
  const bool yes = co_await std::move(asking);
  if (!self || !yes) co_return;
  holder_->add(landing_pages_event::Delete{std::move(page)});
}

// Asks once for the whole selection. The pages are those selected when the question was put: a
// selection changed meanwhile does not alter what is deleted.
QCoro::Task<void> ProductLandingPagesResourcePage::deleteMany(QList<quelva::ProductLandingPage> pages) {
  if (pages.isEmpty()) co_return;
  QPointer<ProductLandingPagesResourcePage> self(this);
  const auto& texts = landingListTexts();
  // At least 1 after the check above, so "n < 2" means exactly one page and picks the singular
  // texts.
  const int n = int(pages.size());
  SnackbarContextX::ConfirmTexts ask{n < 2 ? texts.deleteOneTitle(n) : texts.deleteManyTitle(n),
                                     n < 2 ? texts.deleteOneQuestion(n) : texts.deleteManyQuestion(n), texts.cancel(),
                                     texts.delete_()};
  auto asking = SnackbarContextX::confirm(this, std::move(ask));
  const bool yes = co_await std::move(asking);
  if (!self || !yes) co_return;
  holder_->add(landing_pages_event::DeleteMany{std::move(pages)});
}

void ProductLandingPagesResourcePage::showNotice() {
  const LandingPagesNotice& notice = holder_->state().notice;
  // The holder's state also changes when work starts, and it then still carries the last notice.
  // After notice 1, a new delete sets `working` with serial 1 and is skipped here; its end brings
  // serial 2, which is shown.
  if (notice.serial == shownNotice_ || notice.kind == LandingPagesNotice::Kind::none) return;
  shownNotice_ = notice.serial;
  const auto& texts = landingListTexts();
  QString text;
  switch (notice.kind) {
    case LandingPagesNotice::Kind::none: return;
    case LandingPagesNotice::Kind::duplicated: text = texts.duplicated(notice.text); break;
    case LandingPagesNotice::Kind::duplicateFailed: text = texts.duplicateFailed(notice.text); break;
    case LandingPagesNotice::Kind::deleted: text = texts.deleted(); break;
    case LandingPagesNotice::Kind::deletedMany:
      // A selection of a single page comes through the bulk delete too, hence the singular.
      text = notice.count < 2 ? texts.deletedOne(notice.count) : texts.deletedMany(notice.count);
      break;
    // Tells the failure alone. If the third of five pages fails, the first two have already left
    // the list and the selection, and the other three stay selected for a retry.
    case LandingPagesNotice::Kind::deleteFailed: text = texts.deleteFailed(notice.text); break;
  }
  showLandingListSnack(this, text);
}

// Works the margin out anew at the current scale. Harmless before the constructor has made
// createPlace_.
void ProductLandingPagesResourcePage::placeCreateButton() {
  if (createPlace_) createPlace_->setMargin(landingListPx(16));
}

void ProductLandingPagesResourcePage::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // The button's place depends on the reading direction, and a switch of direction need not come
  // with a resize.
  if (event->type() == QEvent::LayoutDirectionChange) placeCreateButton();
}

void ProductLandingPagesResourcePage::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  placeCreateButton();
  // Looks the grid up in what the view shows now: during the empty or an error state there is
  // none, and nothing is to be done.
  if (view_ && view_->content())
    if (auto* grid = view_->content()->findChild<WindowedRows*>())
      grid->setColumns(columnsForWidth(window()->width() / UiScale::instance().zoom()));
}

// `services` is called for each page opened, so a page gets the services as they are at that
// moment, not as they were at registration.
void registerProductLandingPagesPages(PageRegistry& pages, std::function<LandingPagesServices()> services) {
  pages.registerPage(QStringLiteral("ProductLandingPagesResourcePage"), [services](const PageRequest& request) -> QWidget* {
    std::optional<QString> productId;
    const QVariant product = request.arguments.value(QStringLiteral("productId"));
    // An empty id counts as none: the list then covers the whole store.
    if (product.isValid() && !product.toString().isEmpty()) productId = product.toString();
    return new ProductLandingPagesResourcePage(services(), std::move(productId), request.parent);
  });
  pages.registerPage(QStringLiteral("ProductLandingPageEditorScreen"), [services](const PageRequest& request) -> QWidget* {
    const LandingPagesServices made = services();
    // templateServiceUrl is left empty, which stands for the deployment's own.
    LandingPageEditorScreenServices editor;
    editor.repository = made.repository;
    editor.currentStore = made.currentStore;
    editor.router = request.router;
    editor.aiActions = made.aiActions;
    std::optional<quelva::ProductLandingPage> page;
    const QVariant handed = request.arguments.value(QStringLiteral("initialPage"));
    // Opened without a page, for instance from a bare address, the argument does not convert,
    // `page` stays empty and the editor fetches by "pageId".
    if (handed.canConvert<quelva::ProductLandingPage>()) page = handed.value<quelva::ProductLandingPage>();
    return new ProductLandingPageEditorScreen(std::move(editor), request.arguments.value(QStringLiteral("pageId")).toString(),
                                              std::move(page), request.parent);
  });
}

}  // namespace ravureda

#include "moc_product_landing_pages_resource_page.cpp"
