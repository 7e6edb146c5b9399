/*
 * Puts the counter sale on screen and turns what the user does into events for the holder. Clicks
 * and shortcuts add events to `bloc_`; its stateChanged brings the new state back to render, which
 * hands it to both panels and refreshes the narrow layout's cart bar. The holder's other signals
 * become short notes, and a finished checkout goes through sold to the printer or the preview.
 * Resizing runs applyLayout, which picks the wide or narrow form and must set `wide_` before the
 * columns are counted.
 */
#include "quelva_ravureda/src/pos/pos_view.h"

#include "quelva/core/quelva.h"
#include "quelva/orders/order_repository.h"
#include "quelva/products/product_repository.h"
#include "quelva/stores/store_repository.h"
#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/locale_format.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_desktop_update.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_app_orders.h"
#include "quelva_ravureda/i18n/strings_app_pos.h"
#include "quelva_ravureda/i18n/strings_app_products.h"
#include "quelva_ravureda/i18n/strings_app_stores.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/pos/order_ticket.h"
#include "quelva_ravureda/src/pos/pos_cart_panel.h"
#include "quelva_ravureda/src/pos/pos_catalogue_panel.h"
#include "quelva_ravureda/src/pos/pos_pictures.h"
#include "quelva_ravureda/src/router/page_registry.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/icon_dialog.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/round_picture.h"
#include "quelva_ravureda/src/widgets/side_panel.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace ravureda {

using quelva::Order;
using quelva::OrderItem;
using quelva::Product;
namespace pos_ev = pos_event;

namespace {

// Both limits are compared with the width divided by the interface scale, not with raw pixels. At
// a scale of 1.25 a screen 600 wide counts as 480 and gets the narrow layout; at a scale of 1 the
// same screen is wide.
constexpr double kPosNarrowBelow = 500;
constexpr double kPosFiveColumnsFrom = 1400;

// The screen is built before it joins the window's tree, so it reads the
// current language's texts rather than its provider's.
const Translations& posTexts() { return LocaleSettings::instance().currentTranslations(); }

QColor posPrimary(const QWidget* widget) { return widget->palette().color(QPalette::Highlight); }

// Starts from the label's own font, so family and size stay as the style gives them. The label has
// no parent yet: the dialog or layout that receives it takes it over.
QLabel* posBoldLabel(const QString& text) {
  auto* label = new QLabel(text);
  QFont bold = label->font();
  bold.setBold(true);
  label->setFont(bold);
  return label;
}

}  // namespace

// The holder is created without a parent because the screen does not exist yet while the other
// constructor is being called. Taking it as a child afterwards ties its life to the screen, and
// unsavedDraft reads that same parent link to tell an own holder from a host's.
POSView::POSView(PosServices services, QWidget* parent) : POSView(*new PosBloc(std::move(services)), parent) {
  bloc_->setParent(this);
}

// An empty text means there is nothing to lose on quitting. Text comes back only when the screen
// owns its holder and the cart has lines.
QString POSView::unsavedDraft() const {
  // A host's holder keeps the cart past the screen.
  if (!bloc_ || bloc_->parent() != this || bloc_->state().cart.isEmpty()) return QString();
  return LocaleSettings::instance().currentTranslations().app().desktopUpdate().unsavedOnQuit().sale();
}

POSView::POSView(PosBloc& bloc, QWidget* parent) : QWidget(parent), DraftHolder(this), bloc_(&bloc) {
  setObjectName(QStringLiteral("posView"));
  // The layout is chosen from the width the screen is given; the wide
  // layout's own minimum must not keep it from getting a narrow one.
  setMinimumSize(1, 1);
  // Created before the panels because the catalogue takes a reference to it; the cart bar and the
  // cart sheet draw from the same pictures.
  pictures_ = new PosPictures(this);
  catalogue_ = new PosCataloguePanel(bloc, *pictures_);
  // The cart panel gets callbacks for these two actions since the dialog and the search field are
  // reached through the screen, not through the panel.
  cartPanel_ = new PosCartPanel(bloc, {.clearRequested = [this] { openClearCartDialog(); },
                                       .toSearch = [this] { focusSearch(); }});
  // Has to come before the layout below, which places `cartBar_`, and before applyLayout and
  // render, which use its widgets unchecked.
  buildCartBar();
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  // The narrow layout's cart bar sits below the products, not over them:
  // the last row of tiles stays in reach.
  auto* products = new QVBoxLayout;
  products->setContentsMargins(0, 0, 0, 0);
  products->setSpacing(0);
  products->addWidget(catalogue_, 1);
  products->addWidget(cartBar_);
  row->addLayout(products, 1);
  row->addWidget(cartPanel_);
  // A picture can arrive long after the cart last changed, when no state change would redraw the
  // bar. Only the thumbnails are drawn again, as nothing else in the bar depends on pictures.
  connect(pictures_, &PosPictures::arrived, this, [this] { renderCartBarThumbnails(); });

  auto* find = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F), this);
  // Works only while the focus is in this screen or one of its children, so the shortcut does not
  // reach over the rest of the window.
  find->setContext(Qt::WidgetWithChildrenShortcut);
  // Gaining the focus runs the lookup of a text already in the field, so
  // the shortcut only moves the focus.
  connect(find, &QShortcut::activated, this, [this] { barcodeField()->setFocus(Qt::ShortcutFocusReason); });
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  escape->setContext(Qt::WidgetWithChildrenShortcut);
  connect(escape, &QShortcut::activated, this, [this] {
    // Escape asks before clearing, and with an empty cart it does nothing.
    if (!state().cart.isEmpty()) openClearCartDialog();
  });
  connectHolder();
  // Layout first, then the first render: the connections above report only later changes, so the
  // state the holder already has must be drawn once by hand.
  applyLayout();
  render();
  onLanguageChange(this, [this] { render(); });
  // Waits for the next turn of the event loop, when the constructor has returned and the host has
  // had the chance to place the screen. With `this` as context the call is dropped if the screen
  // is gone by then.
  QTimer::singleShot(0, this, [this] { focusSearch(); });
}

POSView::~POSView() = default;

// `this` is the context of each connection, so a host's holder that outlives the screen stops
// calling it once it is destroyed.
void POSView::connectHolder() {
  connect(bloc_, &BlocBase::stateChanged, this, &POSView::render);
  connect(bloc_, &PosBloc::added, this, [this](const Product& product) {
    // Copied, because the note's Undo can be clicked long after the signal's argument has gone.
    const QString id = product.id;
    // The note follows a language switch while it shows, its Undo too.
    SnackBarAction undo{QString(), [bloc = bloc_, id] {
                          // The captured `bloc` is a QPointer, which turns null when the holder is
                          // deleted; an Undo clicked after that does nothing.
                          if (bloc) bloc->add(pos_ev::Remove{id});
                        },
                        [] { return posTexts().app().general().undo(); }};
    SnackbarContextX::showInfoSnackBar(
        this,
        SnackBarTextSource([name = product.name] {
          return isolatedText(name) + QLatin1Char(' ') + posTexts().app().pos().cart().addedCart();
        }),
        std::move(undo));
  });
  connect(bloc_, &PosBloc::codeNotFound, this, [this](const QString& code) {
    SnackbarContextX::showWarningSnackBar(this, posTexts().app().pos().noProductFoundSku() + QStringLiteral(": ") + code);
  });
  connect(bloc_, &PosBloc::cartEmpty, this,
          [this] { SnackbarContextX::showWarningSnackBar(this, posTexts().app().pos().cart().cartEmpty()); });
  connect(bloc_, &PosBloc::checkoutFailed, this,
          [this](const QString& message) { SnackbarContextX::showErrorSnackBar(this, message); });
  connect(bloc_, &PosBloc::orderCreated, this, &POSView::sold);
}

// Builds the bar without a parent; the constructor adds it to the column under the catalogue,
// which adopts it. The bar exists in the wide layout too, only hidden, so render can fill it
// without asking which layout is on.
void POSView::buildCartBar() {
  cartBar_ = new QFrame;
  cartBar_->setObjectName(QStringLiteral("posCartBar"));
  cartBar_->setAutoFillBackground(true);
  auto* row = new QHBoxLayout(cartBar_);
  row->setContentsMargins(8, 6, 8, 6);
  cartBarButton_ = new QPushButton;
  cartBarButton_->setObjectName(QStringLiteral("posCartBarButton"));
  cartBarButton_->setMinimumHeight(40);
  connect(cartBarButton_, &QPushButton::clicked, this, [this] { showCartSheet(); });
  // The radius is half the minimum height of 40, which gives the button fully rounded ends; the
  // two numbers belong together.
  cartBarButton_->setStyleSheet(
      QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 20px; }")
          .arg(posPrimary(this).name()));
  cartBarButton_->setIcon(lineIcon(LineIcon::store, Qt::white, 20));
  cartBadge_ = new QLabel;
  cartBadge_->setObjectName(QStringLiteral("posCartBadge"));
  cartBadge_->setAlignment(Qt::AlignCenter);
  // A round badge: the row's height must not stretch it into a bar.
  cartBadge_->setFixedSize(22, 22);
  // Radius 11 is half of the fixed side of 22, so the badge is a circle. A change of one needs a
  // change of the other.
  cartBadge_->setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; border-radius: 11px; }")
                                .arg(cssColor(currentTheme().roles.dangerStrong), cssColor(currentTheme().roles.onAccent)));
  cartBarThumbs_ = new QLabel;
  cartBarThumbs_->setObjectName(QStringLiteral("posCartBarThumbnails"));
  row->addWidget(cartBadge_, 0, Qt::AlignVCenter);
  row->addWidget(cartBarButton_, 1);
  row->addWidget(cartBarThumbs_);
}

QList<Product> POSView::filteredProducts() const { return catalogue_->shownProducts(); }
QLineEdit* POSView::barcodeField() const { return catalogue_->barcodeField(); }
QListView* POSView::productGrid() const { return catalogue_->productGrid(); }

// Used at the start, after a sale and from the cart panel, so that the next search or code can be
// typed without a click.
void POSView::focusSearch() { barcodeField()->setFocus(Qt::OtherFocusReason); }

// Draws everything from the state as it is now and keeps nothing between calls, so it can run at
// any time: on a state change, on a language switch and once from the constructor.
void POSView::render() {
  if (!bloc_) return;
  const PosState& s = bloc_->state();
  catalogue_->render(s);
  cartPanel_->render(s);
  const bool empty = s.cart.isEmpty();
  // The sum can mix both kinds of line: one priced by the platform at 12.50 and one not priced
  // yet, 2 units at 3.00, show as 18.50. It settles when the missing price comes in and the state
  // changes again.
  cartBarButton_->setText(
      empty ? posTexts().app().pos().fixed().cart()
            : isolatedText(moneyText(MoneyForm::counterCartSubtotal, s.subtotal(), s.currencySymbol())));
  // The badge counts lines, not units.
  cartBadge_->setVisible(!empty);
  cartBadge_->setText(QString::number(s.cart.size()));
  renderCartBarThumbnails();
}

// Runs from render and whenever a picture arrives, so it reads the cart afresh instead of taking
// it as an argument.
void POSView::renderCartBarThumbnails() {
  const QList<OrderItem>& cart = state().cart;
  cartBarThumbs_->setVisible(!cart.isEmpty());
  QList<QImage> shown;
  for (const OrderItem& item : cart) {
    // Three pictures at most; the lines after them are only counted.
    if (shown.size() == 3) break;
    shown.append(pictures_->picture(item.productPhotoUrl));
  }
  // Five lines give three pictures and a remainder of 2; with two lines the difference is negative
  // and is held at 0.
  const int more = std::max(0, static_cast<int>(cart.size()) - 3);
  cartBarThumbs_->setPixmap(posThumbnailRow(shown, more, UiScale::instance().px(30), palette().color(QPalette::Base),
                                            posPrimary(this), layoutDirection()));
}

void POSView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  applyLayout();
}

// Relies on `wide_` being up to date. On a wide screen a scaled width of 1400 gives five columns
// and 1399 gives four; the narrow layout has two whatever its width.
int POSView::gridColumns() const {
  if (!wide_) return 2;
  return width() / UiScale::instance().scaled(1.0) >= kPosFiveColumnsFrom ? 5 : 4;
}

// Exactly one of the cart panel and the cart bar is shown: a scaled width of 500 is already wide,
// 499 is narrow.
void POSView::applyLayout() {
  const double logicalWidth = width() / UiScale::instance().scaled(1.0);
  wide_ = logicalWidth >= kPosNarrowBelow;
  cartPanel_->setVisible(wide_);
  cartBar_->setVisible(!wide_);
  // The number of columns follows the whole screen's width, but the tiles share only what the cart
  // panel leaves. A screen 1400 wide with a panel of 400 passes five columns and 1000.
  catalogue_->setTileColumns(gridColumns(), wide_ ? width() - cartPanel_->width() : width());
}

// Reached from the cart panel and from Escape. Opening it changes nothing; the cart is cleared
// only by the event that Confirm sends.
void POSView::openClearCartDialog() {
  const auto& cart = posTexts().app().pos().cart();
  const auto& general = posTexts().app().general();
  auto* text = new QLabel(cart.sureWantClearCart());
  text->setWordWrap(true);
  auto* cancel = new QPushButton(general.cancel());
  cancel->setObjectName(QStringLiteral("posClearCartCancel"));
  auto* confirm = new QPushButton(general.confirm());
  confirm->setObjectName(QStringLiteral("posClearCartConfirm"));
  IconDialog* dialog = SnackbarContextX::showIconDialog(this, posBoldLabel(cart.clearCart()), text, {cancel, confirm});
  // The dialog is the context of both connections, so they end together with it.
  connect(cancel, &QPushButton::clicked, dialog, &IconDialog::dismiss);
  connect(confirm, &QPushButton::clicked, dialog, [this, dialog] {
    bloc_->add(pos_ev::ClearCart{});
    dialog->dismiss();
  });
}

// The order of steps counts: listeners hear of the order first, then the note appears, then the
// ticket is printed or previewed. Ticket data comes from the arguments and not from the cart,
// which belongs to the next sale from here on.
void POSView::sold(const Order& order, const TicketLineTotals& lineTotals) {
  emit orderCreated(order);
  // In the language of the moment it is read, also after a switch.
  SnackbarContextX::showSuccessSnackBar(this, SnackBarTextSource([] { return posTexts().app().orders().createNewOrder(); }));
  // With the mark set the ticket goes straight to printing; otherwise the preview opens and
  // printing waits for its button.
  if (state().skipPrintDialog)
    bloc_->add(pos_ev::Print{order, lineTotals, this});
  else
    showPreview(order, lineTotals);
  focusSearch();
}

void POSView::showPreview(const Order& order, const TicketLineTotals& lineTotals) {
  const std::optional<quelva::Store>& store = state().store;
  // The ticket is built from the store's data, so without a store no preview opens. The order
  // itself is already created and stays so.
  if (!store) return;
  const auto& ticketTexts = posTexts().app().pos().ticket();
  auto* scroll = new QScrollArea;
  scroll->setObjectName(QStringLiteral("posPreview"));
  // The paper keeps a margin inside the frame, as it would on the counter.
  auto* paper = new QWidget;
  paper->setObjectName(QStringLiteral("posPreviewPaper"));
  auto* margin = new QVBoxLayout(paper);
  const int gap = UiScale::instance().px(12);
  margin->setContentsMargins(gap, gap, gap, gap);
  margin->addWidget(new OrderTicket(order, *store, lineTotals));
  scroll->setWidget(paper);
  // The paper keeps its own size and the area scrolls over it; resizable, it would be stretched to
  // fill the frame.
  scroll->setWidgetResizable(false);
  scroll->setMinimumSize(UiScale::instance().px(320), UiScale::instance().px(420));
  auto* close = new QPushButton(posTexts().app().general().close());
  close->setObjectName(QStringLiteral("posPreviewClose"));
  auto* print = new QPushButton(ticketTexts.print());
  print->setObjectName(QStringLiteral("posPreviewPrint"));
  IconDialog* dialog = SnackbarContextX::showIconDialog(this, posBoldLabel(ticketTexts.preview()), scroll, {close, print});
  dialog->setObjectName(QStringLiteral("posPreviewDialog"));
  connect(close, &QPushButton::clicked, dialog, &IconDialog::dismiss);
  // Print leaves the preview open: the same ticket can be printed again.
  connect(print, &QPushButton::clicked, this,
          [this, order, lineTotals] { bloc_->add(pos_ev::Print{order, lineTotals, this}); });
}

// Works on a copy of the state taken at the click. The builder below holds that copy by value, so
// its lines and button show the sale as it stood when the sheet was asked for.
void POSView::showCartSheet() {
  const PosState sale = state();
  showPanel(
      this,
      [this, sale](PanelRoute& route) -> QWidget* {
        // The cart as the sale holds it, and its checkout: the sale names its draft.
        route.holdsNoDraft();
        const QString symbol = sale.currencySymbol();
        auto* body = new QWidget;
        body->setObjectName(QStringLiteral("posCartSheet"));
        auto* column = new QVBoxLayout(body);
        column->addWidget(posBoldLabel(posTexts().app().pos().fixed().cartItems()));
        auto* divider = new QFrame;
        divider->setFrameShape(QFrame::HLine);
        column->addWidget(divider);
        for (const OrderItem& item : sale.cart) {
          auto* row = new QHBoxLayout;
          auto* picture = new QLabel;
          picture->setObjectName(QStringLiteral("posLinePicture"));
          const int side = UiScale::instance().px(36);
          picture->setFixedSize(side, side);
          picture->setPixmap(roundPicture(pictures_->picture(item.productPhotoUrl), side));
          row->addWidget(picture);
          auto* text = new QVBoxLayout;
          auto* name = new DataLabel;
          name->setDataParts({item.productName});
          name->setObjectName(QStringLiteral("posLineName"));
          text->addWidget(name);
          text->addWidget(new QLabel(isolatedText(item.quantity.toText() + QStringLiteral(" x ") +
                                                  moneyText(MoneyForm::counterProductPrice, item.price, symbol))));
          row->addLayout(text, 1);
          // The platform's price already covers the whole line and is not multiplied again.
          // Without one, 3 units at 2.50 count as 7.50, the same rule the subtotal follows, so the
          // lines add up to the sum on the bar.
          const double lineTotal = sale.linePrice(item) ? sale.linePrice(item)->toDouble()
                                                        : item.quantity.toDouble() * item.price.toDouble();
          auto* total = new QLabel(isolatedText(moneyText(MoneyForm::counterLineTotal, lineTotal, symbol)));
          total->setObjectName(QStringLiteral("posLineTotal"));
          row->addWidget(total);
          column->addLayout(row);
        }
        const auto& cart = posTexts().app().pos().cart();
        auto* checkout = new QPushButton(sale.processing ? cart.processing() : cart.checkout());
        checkout->setObjectName(QStringLiteral("posSheetCheckout"));
        // Closed for an empty cart and while a checkout runs, so the sheet does not offer a second
        // one over the first.
        checkout->setEnabled(!sale.cart.isEmpty() && !sale.processing);
        connect(checkout, &QPushButton::clicked, this, [this] { bloc_->add(pos_ev::Checkout{}); });
        column->addWidget(checkout);
        return body;
      },
      PanelMode::sheet);
}

// The page is built anew for each request, with a holder of its own. `qv` is held by reference and
// must outlive the registered pages; `currentStore` is copied into the factory.
void registerPosPage(PageRegistry& pages, quelva::Quelva& qv, std::function<std::optional<quelva::Store>()> currentStore) {
  pages.registerPage(QStringLiteral("POSView"), [&qv, currentStore](const PageRequest& request) -> QWidget* {
    PosServices services{&qv.products(), &qv.orders(), currentStore, nullptr};
    // Outside the app-wide store holder, the holder loads the route's store.
    services.stores = &qv.stores();
    // Taken from the route's path; a route without this parameter gives an empty id.
    services.storeId = request.match.pathParameters.value(QStringLiteral("storeId"));
    return new POSView(std::move(services), request.parent);
  });
}

}  // namespace ravureda

#include "moc_pos_view.cpp"
