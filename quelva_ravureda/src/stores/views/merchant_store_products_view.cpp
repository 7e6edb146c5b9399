/*
 * Shows a store's products as a table the merchant can search, filter, select from and act on, and
 * hosts that table as a routed page. User actions become events added to the bloc, and each state
 * change comes back through render(), which sets what is visible, hands the filtered list to
 * syncRows() and then asks for a relayout or just a repaint. The list stands at full height inside
 * a scrolled column, so eventFilter() passes wheel turns on to the column and turns clicks into
 * cell actions. Row effects run on their own frame signal and can take rows out of the model
 * between two states. The page owns the bloc, which must outlive the view.
 */
#include "quelva_ravureda/src/stores/views/merchant_store_products_view.h"

#include "quelva/core/cancel_token.h"
#include "quelva/stores/store_extensions.h"
#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_dashboard.h"
#include "quelva_ravureda/i18n/strings_app_products.h"
#include "quelva_ravureda/i18n/strings_products_view.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/i18n/translation_node.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/core/native_facilities.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/core/url_launcher.h"
#include "quelva_ravureda/src/widgets/copy_action.h"
#include "quelva_ravureda/src/widgets/floating_button.h"
#include "quelva_ravureda/src/widgets/pull_to_refresh.h"
#include "quelva_ravureda/src/pos/pos_pictures.h"
#include "quelva_ravureda/src/products/list/bloc/products_bloc.h"
#include "quelva_ravureda/src/products/list/views/product_row_delegate.h"
#include "quelva_ravureda/src/products/list/views/products_filter_area.h"
#include "quelva_ravureda/src/products/list/views/products_status_tab_bar.h"
#include "quelva_ravureda/src/stores/bloc/store_activity_bloc.h"
#include "quelva_ravureda/src/stores/views/copy_product_dialog.h"
#include "quelva_ravureda/src/stores/views/embed_code_setup_dialog.h"
#include "quelva_ravureda/src/stores/views/widgets/product_lor_chart.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/effects.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "quelva_ravureda/src/widgets/full_height_list_view.h"
#include "quelva_ravureda/src/widgets/layout_kit.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/quelva_animated_logo.h"
#include "quelva_ravureda/src/widgets/record_list_effects.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"
#include "quelva_ravureda/src/widgets/unreadable_records_view.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidgetAction>

#include <algorithm>
#include <utility>

namespace ravureda {

namespace {

// Asked anew at each call rather than kept, so menus and messages built later read the
// translations current at that moment.
const Translations& productsScreenTexts() { return LocaleSettings::instance().currentTranslations(); }

// What the gradient draws of an AI entry: its icon and text, painted by
// the entry itself, since the gradient renders it while it stays hidden
// (no layout of its own lays it out then).
class ProductsMaskedMenuContent final : public QWidget {
 public:
  ProductsMaskedMenuContent(LineIcon icon, QString text) : icon_(icon), text_(std::move(text)) {}
  // Icon, gap and text side by side: where px() leaves numbers unchanged, a text 100 px wide gives
  // 16 + 8 + 100 = 124. The height is the taller of icon and font.
  [[nodiscard]] QSize sizeHint() const override {
    const UiScale& scale = UiScale::instance();
    const QFontMetrics metrics(font());
    return {scale.px(16 + 8) + metrics.horizontalAdvance(text_), std::max(scale.px(16), metrics.height())};
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    const UiScale& scale = UiScale::instance();
    QPainter painter(this);
    const int side = scale.px(16);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // Icon and text are mirrored by hand. With a width of 124 and a side of 16, left to right puts
    // the icon at 0 and the text at 24; right to left puts the icon at 108 and the text in the
    // first 100 px.
    const QRect glyph(rtl ? width() - side : 0, (height() - side) / 2, side, side);
    paintLineIcon(painter, glyph, icon_, currentTheme().roles.mutedText);
    const QRect text = rtl ? QRect(0, 0, width() - side - scale.px(8), height())
                           : QRect(side + scale.px(8), 0, width() - side - scale.px(8), height());
    painter.setPen(currentTheme().colorScheme.onSurface);
    // Beside the icon, on the side the entry's direction gives: the gradient
    // paints this widget through a painter of its own, which does not mirror
    // a leading alignment.
    painter.setLayoutDirection(layoutDirection());
    // AlignAbsolute keeps Qt from swapping left and right once more under a right-to-left painter:
    // rtl has already picked the side.
    painter.drawText(text, (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute | Qt::AlignVCenter, text_);
  }

 private:
  LineIcon icon_;
  QString text_;
};

// A row menu entry whose icon and text are drawn through the turning
// gradient: a plain entry cannot paint itself, so the entry is a row that
// triggers its action on a click, highlighted under the pointer.
class ProductsMaskedMenuRow final : public QWidget {
 public:
  ProductsMaskedMenuRow(QAction* action, LineIcon icon, const QString& text, QMenu* menu)
      : QWidget(menu), action_(action), menu_(menu) {
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
    auto* content = new ProductsMaskedMenuContent(icon, text);
    // Set before sizeHint() is read below, because the hint measures the text with this font.
    content->setFont(menu->font());
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(UiScale::instance().margins(12, 6, 12, 6));
    auto* mask = new NiceMask(content, this);
    mask->setOverText(true);
    // The menu sizes its rows before the mask is shown and takes the
    // content's size.
    mask->setMinimumSize(content->sizeHint());
    layout->addWidget(mask);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    // Without the pointer over it the row paints nothing of its own, and the menu's background
    // shows through.
    if (!underMouse()) return;
    QPainter painter(this);
    painter.fillRect(rect(), currentTheme().roles.rowTint);
  }
  // The highlight depends on underMouse() at paint time, so crossing the edge in either direction
  // has to ask for a repaint.
  void enterEvent(QEnterEvent*) override { update(); }
  void leaveEvent(QEvent*) override { update(); }
  // Does for a widget entry what the menu does for a plain one. The menu is closed first, so
  // whatever the action opens does not share the screen with the popup. close() only hides the
  // menu here, so action_, its child, is still there to be triggered.
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() != Qt::LeftButton) return;
    menu_->close();
    action_->trigger();
  }

 private:
  // Neither pointer is owned: the action is a child of the menu, and the row is handed to that
  // action as its default widget.
  QAction* action_;
  QMenu* menu_;
};

}  // namespace

// Builds the widget tree once, then connects the signals, and calls layoutColumns() and render()
// last, since those two reach widgets from all over the tree. A new widget that render() touches
// has to be made before that point.
MerchantStoreProductsView::MerchantStoreProductsView(ProductsBloc& bloc, ProductsViewSession session, QVariant extra,
                                                     QWidget* parent)
    : QWidget(parent),
      bloc_(bloc),
      session_(std::move(session)),
      extra_(std::move(extra)),
      rowsRepaint_(this, [this] { list_->viewport()->update(); }) {
  setObjectName(QStringLiteral("productsScreen"));
  model_ = makeProductListModel();
  effects_ = new RecordListEffects(this);
  pictures_ = new PosPictures(this);
  rows_ = std::make_unique<ProductListRows>(*model_, *effects_);
  lor_ = new ProductLorChart(
      bloc_.productActivity(), [this](const QString& id) { return bloc_.isBeingDeleted(id); }, this);

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  pageLogo_ = new QuelvaAnimatedLogo(this);
  outer->addWidget(pageLogo_, 1, Qt::AlignCenter);

  body_ = new QWidget(this);
  outer->addWidget(body_, 1);
  auto* layout = new QVBoxLayout(body_);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  headerSlot_ = new QWidget(body_);
  headerSlot_->setObjectName(QStringLiteral("productsFilterHeaderSlot"));
  auto* headerLayout = new QVBoxLayout(headerSlot_);
  headerLayout->setContentsMargins(0, 0, 0, 0);
  tabs_ = new ProductsStatusTabBar(headerSlot_);
  headerLayout->addWidget(tabs_);
  layout->addWidget(headerSlot_);
  auto* divider = new QFrame(body_);
  divider->setFrameShape(QFrame::HLine);
  layout->addWidget(divider);

  // The table area: the scrolled column (the band under the filter area,
  // the header row, the rows and the footer), its edge fade, and the filter
  // area across its top.
  tableArea_ = new QWidget(body_);
  auto* stack = new QGridLayout(tableArea_);
  stack->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(tableArea_, 1);
  scroll_ = new QScrollArea(tableArea_);
  scroll_->setObjectName(QStringLiteral("productsScroll"));
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setWidgetResizable(true);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* column = new QWidget(scroll_);
  column->setObjectName(QStringLiteral("productsColumn"));
  auto* columnLayout = new QVBoxLayout(column);
  columnLayout->setContentsMargins(0, 0, 0, 0);
  columnLayout->setSpacing(0);
  band_ = new QWidget(column);
  // An empty strip in the column, kept as high as the filter area lying over it. 48 px is the
  // start and the least height; eventFilter() raises it when the filter area grows.
  band_->setFixedHeight(UiScale::instance().px(48));
  columnLayout->addWidget(band_);
  headerRow_ = new ProductHeaderRow(column);
  columnLayout->addWidget(headerRow_);

  list_ = new FullHeightListView(column);
  list_->setObjectName(QStringLiteral("productsList"));
  // The selection lives in the bloc's state and reaches the rows through setSelectedIds(), so the
  // view keeps none of its own that could disagree with it.
  list_->setSelectionMode(QAbstractItemView::NoSelection);
  list_->setMouseTracking(true);
  list_->setModel(model_.get());
  delegate_ = new ProductRowDelegate(*effects_, *pictures_, list_);
  list_->setItemDelegate(delegate_);
  // With uniform sizes Qt measures one row and takes its height for the others, which spares long
  // lists work. That holds only while no effect gives rows different heights, so the flag is set
  // again on each effect frame and after each sync.
  list_->setUniformItemSizes(delegate_->rowsShareHeight());
  list_->viewport()->installEventFilter(this);
  placeholders_ = new ProductPlaceholderRows(*delegate_, column);
  placeholders_->hide();
  columnLayout->addWidget(placeholders_);
  columnLayout->addWidget(list_);
  unreadable_ = new UnreadableRecordsView(column);
  unreadable_->setObjectName(QStringLiteral("productsUnreadable"));
  columnLayout->addWidget(unreadable_);

  footer_ = new QWidget(column);
  auto* footerLayout = new QVBoxLayout(footer_);
  footerLayout->setContentsMargins(0, 0, 0, 0);
  footerLogo_ = new QuelvaAnimatedLogo(footer_);
  footerLogo_->setFixedSize(UiScale::instance().size(30, 30));
  footerLayout->addWidget(footerLogo_, 0, Qt::AlignHCenter);
  footerLayout->setSpacing(UiScale::instance().px(8));
  loadMore_ = new QPushButton(footer_);
  loadMore_->setObjectName(QStringLiteral("productsLoadMore"));
  loadMore_->setFlat(true);
  loadMore_->setIcon(lineIcon(LineIcon::download, currentTheme().colorScheme.primary, 18));
  footerLayout->addWidget(loadMore_);
  footerBand_ = new QWidget(footer_);
  footerBand_->setFixedHeight(UiScale::instance().px(80));
  footerLayout->addWidget(footerBand_);
  columnLayout->addWidget(footer_);
  addRoom_ = new QWidget(column);
  addRoom_->setFixedHeight(0);
  columnLayout->addWidget(addRoom_);
  // The resizable scroll area stretches a short column to the viewport's height; this takes the
  // surplus, so a few rows and the footer stay at the top instead of spreading out.
  columnLayout->addStretch(1);
  scroll_->setWidget(column);
  stack->addWidget(scroll_, 0, 0);
  scroll_->viewport()->installEventFilter(this);

  fade_ = new ScrollGradientOverlay(scroll_, 0.8);
  pull_ = new PullToRefresh(*scroll_, this);
  connect(pull_, &PullToRefresh::refreshRequested, this, [this] {
    // The next rows come in again with their entrances.
    refreshing_ = true;
    bloc_.add(products_event::Reload{});
  });

  filterSlot_ = new QWidget(tableArea_);
  filterSlot_->setObjectName(QStringLiteral("productsFilterAreaSlot"));
  filterSlot_->setMinimumHeight(UiScale::instance().px(48));
  filterSlot_->installEventFilter(this);
  auto* filterLayout = new QHBoxLayout(filterSlot_);
  filterLayout->setContentsMargins(UiScale::instance().margins(16, 6, 16, 6));
  filterArea_ = new ProductsFilterArea(bloc_, session_.preferences, filterSlot_);
  filterLayout->addWidget(filterArea_);
  // It shares the grid cell of the scroll area but is aligned to the top, so it covers only its
  // own height and stays in place while the column scrolls beneath it.
  stack->addWidget(filterSlot_, 0, 0, Qt::AlignTop);
  // Over the rows and their fade.
  filterSlot_->raise();
  connect(loadMore_, &QPushButton::clicked, this, [this] { bloc_.add(products_event::LoadMore{}); });

  add_ = new QPushButton(this);
  add_->setObjectName(QStringLiteral("productsAdd"));
  // Theme and scale are read afresh on each run because the style sheet fixes their values in a
  // string. It ends in placeAdd() since new padding or a new icon size changes the size of the
  // button.
  const auto styleAdd = [this] {
    const Theme& theme = currentTheme();
    const UiScale& scale = UiScale::instance();
    add_->setIcon(lineIcon(LineIcon::edit, theme.colorScheme.onPrimary, scale.px(18)));
    add_->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border-radius: %3px; padding: %4px %5px; }")
                            .arg(theme.colorScheme.primary.name(), theme.colorScheme.onPrimary.name())
                            .arg(scale.px(16))
                            .arg(scale.px(10))
                            .arg(scale.px(18)));
    placeAdd();
  };
  UiScale::instance().bind(add_, styleAdd);
  onThemeChanged(add_, styleAdd);
  connect(add_, &QPushButton::clicked, this, [this] {
    if (session_.go) session_.go(productLocation(QStringLiteral("create")), {});
  });
  // The room goes under the footer; its 80 px band already holds the
  // button, Load More does not.
  addPlace_ = new FloatingButton(*add_, *this, UiScale::instance().px(16));
  addPlace_->setList(scroll_, [this](int room) {
    // The spacer adds only what the band lacks: for a room of 90 and a visible band of 80 it is
    // 10, for a room of 70 it is 0, and with the band hidden it is the whole room. isVisibleTo()
    // asks about the band relative to the footer, so the answer is right even while the view
    // itself is not on screen.
    const int band = footerBand_->isVisibleTo(footer_) ? footerBand_->height() : 0;
    addRoom_->setFixedHeight(std::max(0, room - band));
  });

  bindTexts(this, [this] {
    const Translations& texts = productsScreenTexts();
    loadMore_->setText(texts.app().loadMore());
    add_->setText(texts.app().dashboard().sections().products().addProduct());
    add_->setToolTip(texts.app().dashboard().sections().products().addProduct());
    // A new label changes the button's width, so it is placed again. The header and the rows paint
    // their texts themselves and need only a repaint.
    placeAdd();
    headerRow_->update();
    repaintRows();
  });

  connect(&bloc_, &BlocBase::stateChanged, this, &MerchantStoreProductsView::render);
  connect(effects_, &RecordListEffects::frame, this, [this] {
    // The frame after the last resize lays the rows out at their full heights.
    const bool resizing = effects_->resizesRows();
    list_->setUniformItemSizes(delegate_->rowsShareHeight());
    // rowsResized_ holds the answer of the previous frame. If four frames report resizing as true,
    // true, false, false, the first three lay the rows out and the fourth does not.
    if (resizing || rowsResized_) list_->doItemsLayout();
    rowsResized_ = resizing;
    // Set by the rowLeft handler below and cleared here, so several rows leaving between two
    // frames cost one relayout. rowsEdited() repaints as well, hence the early return.
    if (std::exchange(rowsLeft_, false)) {
      rowsEdited();
      return;
    }
    repaintRows();
  });
  connect(effects_, &RecordListEffects::rowLeft, this, [this](const QString& id) {
    // The model loses the row at once, while the costlier relayout is left to the next frame.
    model_->removeById(id);
    rowsLeft_ = true;
  });
  connect(pictures_, &PosPictures::arrived, this, &MerchantStoreProductsView::repaintRows);
  if (lor_) connect(lor_, &ProductLorChart::changed, this, &MerchantStoreProductsView::repaintRows);
  // The current store is not part of the bloc's state, so a change to it needs its own way into
  // render(). The session's hooks are optional, and each is tested before it is called.
  if (session_.watchStores) session_.watchStores(this, [this] { render(); });
  layoutColumns();
  render();
}

MerchantStoreProductsView::~MerchantStoreProductsView() {
  if (menu_) menu_->deleteLater();
}

// Closing a menu does not clear this: the last one made stays until the next open replaces it.
QMenu* MerchantStoreProductsView::openMenu() const { return menu_; }

QLineEdit* MerchantStoreProductsView::searchBox() const { return filterArea_->searchField(); }

const QList<ProductColumnSpec>& MerchantStoreProductsView::activeColumns() const { return delegate_->columns(); }

// Compares counts, not contents. A row on its way out stays in the model until rowLeft, so after
// one of ten products goes, this is false while the model still holds ten against a target of
// nine. It is also false while there is no list at all.
bool MerchantStoreProductsView::rowsSettled() const {
  const auto target = filteredProducts(bloc_.state());
  if (!target) return false;
  return model_->rowCount() == target->size() && !effects_->isRunning();
}

UrlLauncher& MerchantStoreProductsView::launcher() const {
  return launcherOrNative(session_.launcher);
}

ClipboardService& MerchantStoreProductsView::clipboard() const {
  return clipboardOrNative(session_.clipboard);
}

// In this mode a tap hands the product back instead of opening it. The route's extra must be a
// QVariantMap whose mode is the text select; another type, a missing key or another value means
// the ordinary mode.
bool MerchantStoreProductsView::selectMode() const {
  return extra_.typeId() == QMetaType::QVariantMap &&
         extra_.toMap().value(QStringLiteral("mode")).toString() == QStringLiteral("select");
}

void MerchantStoreProductsView::layoutColumns() {
  // The columns follow the window's width, as the other screens' do.
  const double logicalWidth = window()->width() / UiScale::instance().zoom();
  QList<ProductColumnSpec> columns = activeProductColumns(logicalWidth);
  // Delegate and header get the same list, which keeps the headings over their cells. The delegate
  // comes first because the list is moved away on the next line.
  delegate_->setColumns(columns);
  headerRow_->setColumns(std::move(columns));
  repaintRows();
  placeholders_->update();
}

void MerchantStoreProductsView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  layoutColumns();
  placeAdd();
}

void MerchantStoreProductsView::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::LayoutDirectionChange) placeAdd();
}

void MerchantStoreProductsView::placeAdd() {
  // The button floats as a direct child of the view, outside its layouts, so nothing else fits its
  // size to the label.
  add_->adjustSize();
  // The button is styled before addPlace_ is made, so an early call can do no more than size it.
  if (!addPlace_) return;
  addPlace_->setMargin(UiScale::instance().px(16));
  // The band shown or hidden changes what the spacer adds to the room.
  addPlace_->giveRoomAgain();
}

// For changes in how rows look. A change in their number or height has to go through rowsEdited(),
// or the column keeps its old height.
void MerchantStoreProductsView::repaintRows() { rowsRepaint_.request(); }

// Brings list, column and scroll bar into agreement before the rows are painted, instead of over
// several turns of the event loop. The requests are delivered from the inside out, since each one
// can post the next; in another order a later step could still work from the old height.
void MerchantStoreProductsView::rowsEdited() {
  list_->doItemsLayout();
  // The list's new height, then the column's and the scroll bar's: each
  // step asks the next on a later turn.
  QCoreApplication::sendPostedEvents(list_->parentWidget(), QEvent::LayoutRequest);
  QCoreApplication::sendPostedEvents(scroll_->viewport(), QEvent::LayoutRequest);
  QCoreApplication::sendPostedEvents(scroll_, QEvent::LayoutRequest);
  rowsRepaint_.now();
}

// Brings every part in line with the bloc's state and the session's store. It runs for each state,
// whatever changed, so the steps have to bear repeating, and the costly ones check for themselves
// whether there is work to do.
void MerchantStoreProductsView::render() {
  const ProductsState& state = bloc_.state();
  // A missing loading hook counts as loaded, but a missing store hook counts as no store, which
  // leaves the logo up and the table hidden.
  const bool storesLoading = session_.storesLoading && session_.storesLoading();
  const std::optional<quelva::Store> store = session_.currentStore ? session_.currentStore() : std::nullopt;
  // Without a store there are no cells to draw: the logo stands in.
  const bool ready = !storesLoading && store.has_value();
  pageLogo_->setVisible(!ready);
  body_->setVisible(ready);
  add_->setVisible(ready);
  // The rows are repainted for a state that changes what they draw, and
  // for no other (a bulk action's start, its progress).
  bool rowsLookChanged = false;
  if (store) rowsLookChanged |= delegate_->setCurrencySymbol(quelva::getCurrencySymbol(*store));
  // The sparkline needs the store's id for its report.
  rowsLookChanged |= delegate_->setLorChart(store && !store->id.isEmpty() ? lor_ : nullptr);
  // The setters report whether they changed anything. With |= each of them runs even when an
  // earlier one already returned true; a short-circuiting || would skip the later ones and leave
  // old values in the delegate.
  rowsLookChanged |= delegate_->setSelectedIds(state.selection.ids());
  // Until the first page comes, rows of placeholders stand where it goes.
  placeholders_->setVisible(!state.products && state.isLoading());
  // Exactly one footer part shows: the logo while loading, the button when loading is over and
  // more pages remain, the band otherwise. placeAdd() follows because the spacer's height depends
  // on whether the band shows.
  footerLogo_->setVisible(state.isLoading());
  loadMore_->setVisible(!state.isLoading() && state.hasMorePages());
  footerBand_->setVisible(!state.isLoading() && !state.hasMorePages());
  placeAdd();
  ProductsStatusTabsInput tabs;
  tabs.filters = state.filters;
  if (state.lastResponse) tabs.total = state.lastResponse->total;
  tabs.onChange = [this](const ProductListFilters& filters) { bloc_.add(products_event::UpdateFilters{filters}); };
  tabs.onBack = session_.back;
  tabs_->setInput(std::move(tabs));
  // The search over every loaded product runs once a state.
  std::optional<ProductList> target = filteredProducts(state);
  // The count is taken here because the list is moved into syncRows() next. No list gives no
  // count, which differs from a search that found 0 products.
  filterArea_->render(state, target ? std::optional<qsizetype>(target->size()) : std::nullopt);
  const bool edited = syncRows(std::move(target));
  unreadable_->setRecords(state.unreadable);
  if (edited)
    rowsEdited();
  else if (rowsLookChanged)
    repaintRows();
  // A notice stays in the state after it is shown, and render() runs for later states too.
  // Comparing serials shows it once, however many states carry it.
  if (state.notice.serial != noticeShown_) showNotice();
}

// Hands the rows a new list if there is one, and returns whether it did, so that render() can
// choose between relayout and repaint. An empty target means no list is loaded yet, which is not
// the same as a loaded list with no products.
bool MerchantStoreProductsView::syncRows(std::optional<ProductList> target) {
  const ProductsState& state = bloc_.state();
  // Waits until the reload has ended, so the old rows keep their place meanwhile. Clearing synced_
  // makes even a reload that brings the same products fail the comparison below, and so the rows
  // are synced afresh.
  if (refreshing_ && !state.isLoading()) {
    refreshing_ = false;
    rows_->forget();
    synced_.reset();
  }
  // A bulk action's batches, its last one included (the state that ends
  // it), change the rows at once.
  const bool bulk = state.bulkRunning || bulkShown_;
  // bulkShown_ carries the flag of the state before. For bulkRunning of true, true, false, false,
  // bulk comes out true, true, true, false, which covers the state that ends the action.
  bulkShown_ = state.bulkRunning;
  // An unchanged list asks the rows nothing: no sync, no repaint of rows.
  if (target.has_value() == synced_.has_value() && (!target || sameProducts(*target, *synced_))) return false;
  synced_ = target;
  rows_->sync(target, bulk ? ProductListRows::Motion::atOnce : ProductListRows::Motion::played);
  // The rows' next layout: of one height unless the sync started an effect
  // that grows or shrinks some.
  list_->setUniformItemSizes(delegate_->rowsShareHeight());
  return true;
}

void MerchantStoreProductsView::showNotice() {
  const ProductsNotice& notice = bloc_.state().notice;
  // Recorded before anything is shown, and for the none kind too, so a render() that follows does
  // not come back here for the same serial.
  noticeShown_ = notice.serial;
  const Translations& texts = productsScreenTexts();
  switch (notice.kind) {
    case ProductsNotice::Kind::none:
      break;
    case ProductsNotice::Kind::loadFailed:
    case ProductsNotice::Kind::statusChangeFailed:
      SnackbarContextX::showErrorSnackBar(this, errorText(notice.error));
      break;
    case ProductsNotice::Kind::statusChanged:
      SnackbarContextX::showSuccessSnackBar(this, fillTextMarkers(texts.productsView().statusUpdated(), {{u"status", notice.text}}));
      break;
    case ProductsNotice::Kind::deleted:
      SnackbarContextX::showSuccessSnackBar(this, fillTextMarkers(texts.productsView().deleteDialog().deleted(), {{u"name", notice.text}}));
      break;
    case ProductsNotice::Kind::bulkStatusChanged:
      // The status's name on the wire, as the merchant's integrations see it.
      SnackbarContextX::showSuccessSnackBar(
          this, fillTextMarkers(texts.productsView().bulkActions().statusUpdated(), {{u"status", notice.text}}));
      break;
    case ProductsNotice::Kind::bulkStatusFailed:
      SnackbarContextX::showErrorSnackBar(this, fillTextMarkers(texts.productsView().bulkActions().statusUpdateFailed(),
                                                                {{u"error", errorText(notice.error)}}));
      break;
    case ProductsNotice::Kind::bulkDeleted:
      SnackbarContextX::showSuccessSnackBar(this, texts.productsView().bulkActions().deleted());
      break;
    case ProductsNotice::Kind::bulkDeleteFailed:
      SnackbarContextX::showErrorSnackBar(this, fillTextMarkers(texts.productsView().bulkActions().deleteFailed(),
                                                                {{u"error", errorText(notice.error)}}));
      break;
    // A stopped run is reported as a success with its counts, for example 12 done of 40.
    case ProductsNotice::Kind::bulkStopped:
      SnackbarContextX::showSuccessSnackBar(
          this, fillTextMarkers(texts.productsView().bulkActions().stopped(),
                                {{u"done", QString::number(notice.done)}, {u"total", QString::number(notice.total)}}));
      break;
  }
}

// The segment is a product's id or the word create. The store id comes from the bloc's state
// rather than from the session's current store.
QString MerchantStoreProductsView::productLocation(const QString& segment) const {
  return storeLocation(bloc_.state().storeId, {QStringLiteral("products"), segment});
}

// In select mode the return stands outside the hook's test, so a tap does not navigate even when
// no closeWithResult is set.
void MerchantStoreProductsView::tapRow(const quelva::Product& product) {
  if (selectMode()) {
    if (session_.closeWithResult) session_.closeWithResult(QVariant::fromValue(product));
    return;
  }
  if (session_.go) session_.go(productLocation(product.id), {});
}

void MerchantStoreProductsView::toggleSelection(const quelva::Product& product) {
  bloc_.add(products_event::ToggleSelection{product.id});
}

// popup() returns at once, so the choice arrives after this method has ended. The actions
// therefore hold their own copy of the product, which a reload of the list under the open menu
// does not touch.
QMenu* MerchantStoreProductsView::openStatusMenu(const quelva::Product& product, const QPoint& globalPos) {
  // One menu at a time. deleteLater() lets a menu whose signal is still being delivered finish
  // before it goes.
  if (menu_) menu_->deleteLater();
  menu_ = new QMenu(this);
  menu_->setObjectName(QStringLiteral("productStatusMenu"));
  for (const quelva::ProductStatus status : {quelva::ProductStatus::draft, quelva::ProductStatus::published,
                                             quelva::ProductStatus::archived, quelva::ProductStatus::unlisted}) {
    QAction* action = menu_->addAction(productStatusLabel(status));
    action->setIcon(lineIcon(LineIcon::checkCircleOutline, productStatusColour(status), 16));
    action->setData(quelva::enumText(status));
    connect(action, &QAction::triggered, this, [this, product, status] {
      bloc_.add(products_event::ChangeStatus{product, status});
    });
  }
  menu_->popup(globalPos);
  return menu_;
}

QMenu* MerchantStoreProductsView::openRowMenu(const quelva::Product& product, const QPoint& globalPos) {
  if (menu_) menu_->deleteLater();
  menu_ = new QMenu(this);
  menu_->setObjectName(QStringLiteral("productRowMenu"));
  const auto& texts = productsScreenTexts().productsView();
  const QColor iconColour = currentTheme().roles.mutedText;
  // The icon colour is captured by reference, so this helper must not outlive the call. The
  // callbacks given to it do, which is why they capture address and product by value.
  const auto entry = [this, &iconColour](LineIcon icon, const QString& text, const QString& key,
                                         std::function<void()> run) {
    QAction* action = menu_->addAction(lineIcon(icon, iconColour, 16), text);
    // A fixed key that identifies the entry whatever language its text is in.
    action->setData(key);
    connect(action, &QAction::triggered, this, std::move(run));
  };
  const std::optional<quelva::Store> store = session_.currentStore ? session_.currentStore() : std::nullopt;
  // Worked out as the menu opens, so a change of store while it is open does not alter the link.
  // Without a store it is empty, and both link entries stay in the menu but do nothing.
  const QString address = store ? productPageUrl(*store, product) : QString();
  entry(LineIcon::store, texts.menu().openProductPage(), QStringLiteral("openProductPage"), [this, address] {
    if (!address.isEmpty()) launcher().open(QUrl(address));
  });
  entry(LineIcon::copy, texts.menu().copyProductLink(), QStringLiteral("copyProductLink"), [this, address] {
    if (address.isEmpty()) return;
    if (!copyToClipboard(clipboard(), address)) {
      SnackbarContextX::showErrorSnackBar(this, copyFailedText());
      return;
    }
    // The action holds the launcher's address instead of the view, so a message that outlasts the
    // view does not reach back into it. The launcher itself must still exist when the action is
    // clicked.
    SnackBarAction open{productsScreenTexts().productsView().actions().open(),
                        [launcher = &launcher(), address] { launcher->open(QUrl(address)); }};
    SnackbarContextX::showSuccessSnackBar(this, productsScreenTexts().productsView().menu().productLinkCopied(),
                                          std::move(open));
  });
  menu_->addSeparator();
  entry(LineIcon::copy, texts.menu().copyProduct(), QStringLiteral("copyProduct"),
        [this, product] { showCopyProductDialog(window(), product); });
  entry(LineIcon::qrCode, texts.menu().copyEmbedCode(), QStringLiteral("copyEmbedCode"), [this, product] {
    // Read again at the click, unlike the address above; without a store the dialog gets a null
    // pointer.
    const std::optional<quelva::Store> current = session_.currentStore ? session_.currentStore() : std::nullopt;
    showEmbedCodeSetupDialog(window(), product.id, current ? &*current : nullptr, clipboard());
  });
  menu_->addSeparator();
  // The AI tools' entries draw through the gradient.
  const auto maskedEntry = [this](LineIcon icon, const QString& text, const QString& key, std::function<void()> run) {
    auto* action = new QWidgetAction(menu_);
    action->setText(text);
    action->setData(key);
    action->setDefaultWidget(new ProductsMaskedMenuRow(action, icon, text, menu_));
    connect(action, &QAction::triggered, this, std::move(run));
    menu_->addAction(action);
  };
  maskedEntry(LineIcon::image, texts.menu().createImageLandingPage(), QStringLiteral("createImageLandingPage"),
              [this, product] { openAiTool(product, false); });
  maskedEntry(LineIcon::upload, texts.menu().createVoiceOver(), QStringLiteral("createVoiceOver"),
              [this, product] { openAiTool(product, true); });
  menu_->addSeparator();
  entry(LineIcon::edit, texts.menu().edit(), QStringLiteral("edit"), [this, product] {
    if (session_.go) session_.go(productLocation(product.id), {});
  });
  entry(LineIcon::trash, texts.menu().delete_(), QStringLiteral("delete"),
        [this, product] { openDeleteDialog(product); });
  menu_->popup(globalPos);
  return menu_;
}

// Both AI entries end here, and voiceOver picks the tool's path and what is passed along to it.
// The store is read at the click, so if it went away while the menu was open, the merchant gets an
// error instead of a tool without a store.
void MerchantStoreProductsView::openAiTool(const quelva::Product& product, bool voiceOver) {
  const std::optional<quelva::Store> store = session_.currentStore ? session_.currentStore() : std::nullopt;
  if (!store) {
    SnackbarContextX::showErrorSnackBar(this, productsScreenTexts().productsView().errors().storeNotFound());
    return;
  }
  if (session_.go)
    session_.go(QString::fromLatin1(voiceOver ? kVoiceOverToolPath : kImageLandingPageToolPath),
                productToolExtra(*store, product, voiceOver));
}

FormDialog* MerchantStoreProductsView::openDeleteDialog(const quelva::Product& product) {
  const auto& texts = productsScreenTexts().productsView();
  // Cancelled when the dialog closes: a deletion not yet sent is not sent.
  quelva::CancelToken dropped;
  FormDialog::Options options;
  options.form.title = texts.deleteDialog().title();
  options.form.submitLabel = texts.menu().delete_();
  const QString name = product.name;
  options.form.builder = [name](FormKey&) -> QWidget* {
    auto* text = new QLabel(fillTextMarkers(productsScreenTexts().productsView().deleteDialog().confirm(), {{u"name", isolatedText(name)}}));
    // The name is text typed by a merchant; the plain format shows any markup in it as characters
    // instead of rendering it.
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    return text;
  };
  // The dialog belongs to the window and can outlast this view and its bloc. Its callbacks
  // therefore hold no pointer to the view, and the guarded pointer turns null once the bloc is
  // gone; submitting then sends nothing and returns an empty result.
  QPointer<ProductsBloc> bloc(&bloc_);
  options.form.onSubmit = [bloc, product, dropped]() -> QCoro::Task<QVariant> {
    if (!bloc) co_return QVariant();
    const bool sent = co_await bloc->deleteProduct(product, dropped);
    co_return QVariant(sent);
  };
  auto* dialog = new FormDialog(window(), std::move(options));
  dialog->setObjectName(QStringLiteral("productDeleteDialog"));
  // The dialog is also the connection's context, so closing it still cancels when the view has
  // gone before it.
  connect(dialog, &ModalOverlay::closed, dialog, [dropped]() mutable { dropped.cancel(); });
  dialog->show();
  return dialog;
}

// Watches three widgets: the filter slot and the scroll area's viewport for their sizes, the
// latter also for the wheel, and the list's viewport for pointer input. Returning true ends the
// event here, as it does for wheel turns, pulls and left clicks on a row; other events go on to
// the list.
bool MerchantStoreProductsView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == filterSlot_) {
    // The band keeps the room the filter area takes (more than 48 when its
    // row wraps), so the header row shows under it.
    if (event->type() == QEvent::Resize)
      band_->setFixedHeight(std::max(UiScale::instance().px(48), filterSlot_->height()));
    return QWidget::eventFilter(watched, event);
  }
  // A turn of the wheel over the band, the header row or the footer.
  if (watched == scroll_->viewport()) {
    // This viewport is also watched before pull_ is made, hence the test.
    if (event->type() == QEvent::Wheel && pull_) pull_->handleViewportEvent(event);
    if (event->type() == QEvent::Resize) {
      // The placeholders fill what shows under the header row.
      const int row = UiScale::instance().px(ProductRowDelegate::kRowHeight);
      const int room = std::max(0, scroll_->viewport()->height() - band_->height() - headerRow_->height());
      // Rounds up, so a partly visible last row is filled too: a room of 250 with rows of 60 gives
      // (250 + 59) / 60 = 5 rows, and a room of 0 gives none.
      placeholders_->setFixedHeight(ProductPlaceholderRows::heightForRows((room + row - 1) / row));
    }
    return QWidget::eventFilter(watched, event);
  }
  if (watched != list_->viewport()) return QWidget::eventFilter(watched, event);
  // The rows' viewport is watched before the pull to refresh is made.
  if (pull_ == nullptr) return false;
  if (event->type() == QEvent::Wheel) {
    // The rows cannot scroll by themselves: the column scrolls.
    pull_->handleViewportEvent(event);
    // The scroll bar gets the turn whatever the pull made of it, and returning true keeps the list
    // from handling the same turn again.
    QCoreApplication::sendEvent(scroll_->verticalScrollBar(), event);
    return true;
  }
  // The pull has first refusal: an event it claims does not reach the tap handling below, so a
  // release it takes does not open a product.
  if (pull_->handleViewportEvent(event)) return true;
  if (event->type() != QEvent::MouseButtonRelease) return false;
  auto* mouse = static_cast<QMouseEvent*>(event);
  if (mouse->button() != Qt::LeftButton) return false;
  const QPoint pos = mouse->position().toPoint();
  const QModelIndex index = list_->indexAt(pos);
  if (!index.isValid()) return false;
  // Keeps the record alive to the end of this call. An action below may lead to a new state that
  // replaces the model's rows while product is still in use.
  const ProductRef shared = model_->recordAt(index.row());
  const quelva::Product& product = *shared;
  const QRect row = list_->visualRect(index);
  const std::optional<ProductColumn> column = delegate_->columnAt(row, pos, layoutDirection());
  const QPoint global = list_->viewport()->mapToGlobal(pos);
  // Tested before the columns, so a click on the chart opens its panel whichever column it falls
  // in. A click outside the columns leaves column empty, which equals none of the values and ends
  // as a tap on the row.
  if (lor_ && delegate_->lorChartRect(row, layoutDirection()).contains(pos))
    lor_->openPanel(this, product);
  else if (column == ProductColumn::selection)
    toggleSelection(product);
  else if (column == ProductColumn::actions)
    openRowMenu(product, global);
  else if (column == ProductColumn::status)
    openStatusMenu(product, global);
  else
    tapRow(product);
  return true;
}

MerchantStoreProductsPage::MerchantStoreProductsPage(ProductsViewSession session, const PageRequest& request,
                                                     QWidget* parent)
    : QWidget(parent) {
  // The preferences are copied out here because the session is moved into the view further down.
  ProductsServices services;
  services.preferences = session.preferences;
  bloc_ = std::make_unique<ProductsBloc>(services);
  storeId_ = request.match.pathParameters.value(QStringLiteral("storeId"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  view_ = new MerchantStoreProductsView(*bloc_, std::move(session), request.match.extra, this);
  layout->addWidget(view_);
  // Added once the view exists and is connected, so the states that follow from it are drawn.
  bloc_->add(products_event::Open{storeId_});
  // Read once the screen has drawn its first frame.
  QTimer::singleShot(0, this, [this] { bloc_->add(products_event::LoadSavedFilters{}); });
}

// The view goes first: it still reads the holder while it is destroyed.
MerchantStoreProductsPage::~MerchantStoreProductsPage() {
  // Deleted by hand because, as a child widget, it would otherwise go in the base class's
  // destructor, which runs after the member bloc_ has been destroyed.
  delete view_;
  bloc_->close();
}

// The page, its bloc and its view stay when the route moves to another store; only a new store id
// opens again. For the same id the list is not loaded a second time.
void MerchantStoreProductsPage::routeChanged(const PageRequest& request) {
  const QString storeId = request.match.pathParameters.value(QStringLiteral("storeId"));
  if (storeId == storeId_) return;
  storeId_ = storeId;
  bloc_->add(products_event::Open{storeId_});
}

void registerProductsPage(PageRegistry& pages, ProductsViewSession session) {
  // The factory keeps a copy of the session and gives each page one of its own, so whatever the
  // session points to must outlive the pages. A new page is parented to the request's parent,
  // which then owns it.
  pages.registerPage(QStringLiteral("MerchantStoreProductsView"), [session](const PageRequest& request) {
    return new MerchantStoreProductsPage(session, request, request.parent);
  });
}

}  // namespace ravureda

#include "moc_merchant_store_products_view.cpp"
