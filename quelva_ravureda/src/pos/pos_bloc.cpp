/*
 * Runs a counter sale as a holder that turns queued events into new copies of PosState. Most
 * events change one copy in handle and publish it, while catalogue loading and printing run beside
 * the queue as separate coroutines. Changes to the cart start a delayed pricing run, whose results
 * land in a table keyed by the calculation that was asked for, and checkout fills the gaps in that
 * table before it creates the order. After a suspension, code checks its run guard and reads the
 * state afresh, because the holder may have closed or the state moved on meanwhile.
 */
#include "quelva_ravureda/src/pos/pos_bloc.h"

#include "quelva/core/client_id.h"
#include "quelva/core/http_error.h"
#include "quelva/core/json.h"
#include "quelva/core/quelva_validation_exception.h"
#include "quelva/orders/order_repository.h"
#include "quelva/products/product_repository.h"
#include "quelva/stores/store_repository.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_pos.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/core/helpers/null_if_empty.h"
#include "quelva_ravureda/src/pos/pos_catalogue.h"

#include <QDebug>
#include <QFile>

#include <algorithm>

namespace ravureda {

using quelva::Order;
using quelva::OrderItem;
using quelva::Product;
using namespace std::chrono_literals;
namespace pos_ev = pos_event;

namespace {

// Serves both as the limit asked of the server and as the cap on the list when addToCart puts a
// product in front.
constexpr int kPosRecentLimit = 5;
// A runaway paging reply (a total that never comes) stops here.
constexpr int kPosMaxCataloguePages = 500;
const auto kPosTicketFont = QStringLiteral(":/assets/fonts/alexandria/Alexandria-VariableFont_wght.ttf");

// Looked up on each call, so a text built after a language change comes from the new tables.
const Translations& posBlocTexts() { return LocaleSettings::instance().currentTranslations(); }

}  // namespace

// Uses the tables of the current language; the overload below takes them as an argument, so that a
// LocalizedFailure can build the same text from the tables it is handed.
QString posPricingFailureText(const FailureReason& reason) { return posPricingFailureText(reason, posBlocTexts()); }

QString posPricingFailureText(const FailureReason& reason, const Translations& texts) {
  return texts.app().pos().pricing().notCalculated() + QStringLiteral(": ") + failureText(reason, texts);
}

// The pricing callbacks work on this holder: request reads the cart, and apply merges the answer
// into the price table instead of replacing it, so prices found earlier stay usable. A successful
// run also removes the last pricing error, while a failed automatic one leaves the table alone and
// records why. An empty cart is not ready for pricing.
PosBloc::PosBloc(PosServices services, QObject* parent)
    : Bloc(PosState{}, EventOrder::inOrder, parent),
      services_(std::move(services)),
      calculation_(this, 500ms,
                   {.request = [this] { return calculateLinePrices(); },
                    .apply =
                        [this](const PosState::LinePrices& priced) {
                          PosState next = state();
                          next.linePrices.insert(priced);
                          next.pricingError.reset();
                          guard().setState(std::move(next));
                        },
                    .ready = [this] { return !state().cart.isEmpty(); },
                    .automaticFailed =
                        [this](std::exception_ptr failure) {
                          PosState next = state();
                          next.pricingError = failureReason(failure);
                          qInfo().noquote() << "Cart pricing failed: " + errorLogText(failure);
                          guard().setState(std::move(next));
                        },
                    .automaticEnded = {}}) {
  // The ticket font: a missing resource leaves the bytes empty, and the
  // print path then reports that it has no font.
  QFile font(kPosTicketFont);
  if (font.open(QIODevice::ReadOnly)) ticketFont_ = font.readAll();
  // Queued, so start runs after the constructor has returned and its caller has had the chance to
  // connect to the signals.
  QMetaObject::invokeMethod(this, [this] { start(); }, Qt::QueuedConnection);
}

// The callbacks of calculation_ capture this, so the holder is closed and the calculation
// cancelled while the members still exist.
PosBloc::~PosBloc() {
  close();
  calculation_.cancel();
}

// Settles the store before anything is loaded, since both loads read it from the state. The
// callback's store wins; the fetch by id is tried when there is none and both a repository and an
// id were given. A failed fetch is logged and the start goes on without a store, which
// loadProducts then turns into a load error.
QCoro::Task<void> PosBloc::start() {
  const Run self = guard();
  std::optional<quelva::Store> store = services_.currentStore ? services_.currentStore() : std::nullopt;
  if (!store && services_.stores && !services_.storeId.isEmpty()) {
    try {
      const quelva::Store found = co_await services_.stores->find(services_.storeId);
      store = found;
    } catch (const std::exception&) {
      qInfo().noquote() << "Failed to load the store of the point of sale: " + errorLogText(std::current_exception());
    }
    // The fetch may outlast the holder; past this check the state may be used again.
    if (!self) co_return;
  }
  PosState next = state();
  next.store = store;
  self.setState(std::move(next));
  // Neither load is awaited, so they run side by side and a slow catalogue doesn't hold back the
  // recent products.
  loadProducts();
  loadRecentProducts();
}

QCoro::Task<Product> PosBloc::product(QString id) { return services_.products->find(std::move(id)); }

// Decides whether an event may enter the queue, and marks a checkout it lets through. Two flags
// cover the whole span of a sale: checkoutQueued_ from here until checkout starts, then processing
// until it ends. A double press therefore gives one order.
bool PosBloc::admit(const PosEvent& event) {
  if (!std::holds_alternative<pos_ev::Checkout>(event)) return true;
  if (checkoutQueued_ || state().processing) return false;
  checkoutQueued_ = true;
  return true;
}

// Load, Checkout and Print manage the state themselves and return early. The other events share
// one path: change a copy, publish it, start pricing if needed, then emit signals.
QCoro::Task<void> PosBloc::handle(PosEvent event, Run run) {
  if (std::holds_alternative<pos_ev::Load>(event)) {
    // Apart from the queue: the cart stays usable while the pages come.
    loadProducts();
    co_return;
  }
  if (std::holds_alternative<pos_ev::Checkout>(event)) {
    // Awaited, unlike the load and the print, so this handler is not finished until the sale has
    // gone through or failed.
    co_await checkout(run);
    co_return;
  }
  if (auto* e = std::get_if<pos_ev::Print>(&event)) {
    print(std::move(*e));
    co_return;
  }
  PosState next = state();
  bool cartChanged = false;
  if (const auto* e = std::get_if<pos_ev::SetSearch>(&event)) {
    next.search = e->text;
  } else if (const auto* e = std::get_if<pos_ev::SelectCategory>(&event)) {
    next.category = e->name;
  } else if (const auto* e = std::get_if<pos_ev::Add>(&event)) {
    addToCart(next, e->product);
    cartChanged = true;
  } else if (const auto* e = std::get_if<pos_ev::Scan>(&event)) {
    // An empty code is ignored without a signal; a code that matches nothing is reported and
    // leaves the state unpublished.
    if (e->code.isEmpty()) co_return;
    const Product* found = posProductForCode(next.products, e->code);
    if (!found) {
      emit codeNotFound(e->code);
      co_return;
    }
    addToCart(next, *found);
    next.search.clear();
    // Raised when a scan clears the search text, but not when SetSearch changes it, which tells
    // the two kinds of change apart.
    ++next.searchRevision;
    cartChanged = true;
  } else if (const auto* e = std::get_if<pos_ev::Remove>(&event)) {
    // Doesn't set cartChanged: the remaining lines keep their calculation keys, so their prices
    // are still found in the table.
    next.cart.removeIf([&](const OrderItem& line) { return line.productId == e->productId; });
  } else if (const auto* e = std::get_if<pos_ev::ChangeLine>(&event)) {
    // Matches by product id; if the line has gone in the meantime, the cart stays as it is.
    for (OrderItem& line : next.cart)
      if (line.productId == e->item.productId) line = e->item;
    cartChanged = true;
  } else if (std::holds_alternative<pos_ev::ClearCart>(event)) {
    clearSale(next);
  } else if (const auto* e = std::get_if<pos_ev::SetCustomer>(&event)) {
    // The event carries a pointer to the PosState text it sets, so one event type serves the
    // phone, the name and the note.
    if (e->member) next.*(e->member) = e->text;
  } else if (const auto* e = std::get_if<pos_ev::SetSkipPrintDialog>(&event)) {
    next.skipPrintDialog = e->skip;
  }
  // Published before pricing and signals, because the pricing run reads the cart from state() and
  // listeners should find the product already in it.
  run.setState(std::move(next));
  if (cartChanged) calculation_.trigger();
  if (const auto* e = std::get_if<pos_ev::Add>(&event)) emit added(e->product);
  if (const auto* e = std::get_if<pos_ev::Scan>(&event)) {
    // Looked up again because the earlier result pointed into next, which has been moved into the
    // state.
    const Product* found = posProductForCode(state().products, e->code);
    if (found) emit added(*found);
  }
}

// Works on the caller's copy, so nothing shows until that copy is published. A product already in
// the cart gains one unit on its existing line, which keeps its price and discount: adding the
// same product twice gives one line with quantity 2.
void PosBloc::addToCart(PosState& next, const Product& product) {
  const auto line = std::find_if(next.cart.begin(), next.cart.end(),
                                 [&](const OrderItem& l) { return l.productId == product.id; });
  if (line != next.cart.end()) {
    line->quantity = quelva::Number(line->quantity.toInt() + 1);
  } else {
    OrderItem item;
    item.productId = product.id;
    item.productName = product.name;
    item.productPhotoUrl = product.photoUrl;
    item.quantity = 1;
    item.price = product.price;
    item.discount = 0;
    next.cart.append(item);
  }
  const bool inRecent = std::any_of(next.recentProducts.cbegin(), next.recentProducts.cend(),
                                    [&](const Product& p) { return p.id == product.id; });
  // A product already among the recent ones keeps its place. Otherwise room is made first: with
  // five entries the last is dropped and the new one goes in front, so the list stays at five.
  if (!inRecent) {
    while (next.recentProducts.size() >= kPosRecentLimit) next.recentProducts.removeLast();
    next.recentProducts.prepend(product);
  }
}

// The search text, the recent products and the print choice outlive the sale. The price table goes
// with the cart, so it doesn't grow from one sale to the next.
void PosBloc::clearSale(PosState& next) {
  next.cart.clear();
  next.linePrices.clear();
  next.customerPhone.clear();
  next.customerName.clear();
  next.customerNote.clear();
  // The cart panel rewrites its customer fields when this number changes; without the step, the
  // typed texts would stay visible after the sale.
  ++next.customerRevision;
}

// Reads the catalogue page by page and publishes it in one go. A call made while another load is
// running returns at once. If a page fails, the pages already read are dropped and the products
// shown before remain, with the error beside them.
QCoro::Task<void> PosBloc::loadProducts() {
  if (state().loading) co_return;
  const Run self = guard();
  PosState busy = state();
  busy.loading = true;
  busy.loadError.reset();
  self.setState(std::move(busy));
  std::optional<QList<Product>> loaded;
  FailureReason failure;
  try {
    const std::optional<quelva::Store> store = state().store;
    if (!store) throw std::runtime_error("Exception: no current store");
    // Taken once, so typing during the load can't mix pages of two different searches.
    const QString search = state().search;
    QList<Product> pages;
    // The platform answers one page at a time: the counter reads them all, so
    // no product of a large catalogue is missing from the grid.
    for (qint64 page = 1; page <= kPosMaxCataloguePages; ++page) {
      quelva::ProductListOptions options;
      options.storeId = store->id;
      quelva::Json params = quelva::Json::object();
      if (!search.isEmpty()) params.set(QStringLiteral("q"), quelva::Json(search));
      options.params = params;
      if (page > 1) options.page = page;
      const quelva::ListResponse<Product> reply = co_await services_.products->list(std::move(options));
      if (!self) co_return;
      pages.append(reply.data);
      // Stops on an empty page, on a reply without a total, or once enough products are in. With a
      // total of 120 and 50 products a page, the sizes 50, 100 and 120 end the loop after page 3.
      if (reply.data.isEmpty() || !reply.total.has_value() || pages.size() >= *reply.total) break;
    }
    loaded = pages;
  } catch (const std::exception&) {
    failure = failureReason(std::current_exception());
  }
  if (!self) co_return;
  // Read again after the requests: writing back the copy made before them would undo cart changes
  // from the meantime.
  PosState next = state();
  next.loading = false;
  if (loaded)
    next.products = *loaded;
  else
    next.loadError = failure;
  self.setState(std::move(next));
}

// A failure here is logged without an error in the state, as the catalogue can be used without
// this list. The catch block touches nothing of the holder, so it needs no guard check.
QCoro::Task<void> PosBloc::loadRecentProducts() {
  const Run self = guard();
  try {
    const std::optional<quelva::Store> store = state().store;
    if (!store) throw std::runtime_error("no current store");
    quelva::ProductListOptions options;
    options.storeId = store->id;
    options.limit = kPosRecentLimit;
    quelva::Json params = quelva::Json::object();
    params.set(QStringLiteral("sort"), quelva::Json("-updatedAt"));
    options.params = params;
    const quelva::ListResponse<Product> reply = co_await services_.products->list(std::move(options));
    if (!self) co_return;
    PosState next = state();
    next.recentProducts = reply.data.mid(0, kPosRecentLimit);
    self.setState(std::move(next));
  } catch (const std::exception&) {
    qInfo().noquote() << "Failed to load recent products: " + errorLogText(std::current_exception());
  }
}

// Asks for the prices of the cart's lines one after another and returns them without touching the
// state; merging is left to the caller. If one request throws, the answers already received in
// this run are lost with it.
QCoro::Task<PosState::LinePrices> PosBloc::calculateLinePrices() {
  const std::optional<quelva::Store> store = state().store;
  if (!store) throw std::runtime_error("Exception: no current store");
  // Only what the table lacks is asked for; the holder may close during the
  // requests, so nothing of it is read after the first one.
  quelva::OrderRepository* orders = services_.orders;
  QList<std::pair<QString, quelva::OrderCalculation>> asks;
  for (const OrderItem& item : state().cart) {
    quelva::OrderCalculation calculation = posLineCalculation(item, store->id);
    // The calculation's JSON text is the key, so a line whose calculation changes no longer finds
    // its old price, and two lines with equal calculations share one request.
    const QString key = calculation.toJson().dumpString();
    const bool asked = std::any_of(asks.begin(), asks.end(), [&](const auto& ask) { return ask.first == key; });
    if (!state().linePrices.contains(key) && !asked) asks.append({key, std::move(calculation)});
  }
  PosState::LinePrices priced;
  for (const auto& [key, calculation] : asks) {
    const quelva::OrderPricing pricing = co_await orders->calculate(calculation);
    priced.insert(key, pricing.subtotal);
  }
  co_return priced;
}

QCoro::Task<void> PosBloc::checkout(Run run) {
  // Cleared on entry, so a refused empty cart doesn't block the next press. No suspension lies
  // between here and setting processing, so admit finds no gap.
  checkoutQueued_ = false;
  if (state().cart.isEmpty()) {
    emit cartEmpty();
    co_return;
  }
  PosState busy = state();
  busy.processing = true;
  run.setState(std::move(busy));
  QString failure;
  try {
    const std::optional<quelva::Store> store = state().store;
    if (!store) throw std::runtime_error("Exception: no current store");
    // The order goes out at the platform's prices: lines not priced yet are
    // calculated now, and a failure keeps the sale as it is.
    for (int attempt = 0; attempt < 3 && !state().isPriced(); ++attempt) {
      std::exception_ptr pricingFailure;
      try {
        const PosState::LinePrices priced = co_await calculation_.runNow();
        if (!run) co_return;
        PosState next = state();
        next.linePrices.insert(priced);
        next.pricingError.reset();
        run.setState(std::move(next));
      } catch (const std::exception&) {
        pricingFailure = std::current_exception();
      }
      if (!run) co_return;
      if (pricingFailure) {
        PosState next = state();
        next.pricingError = failureReason(pricingFailure);
        run.setState(next);
        throw LocalizedFailure([reason = *next.pricingError](const Translations& tables) {
          return posPricingFailureText(reason, tables);
        });
      }
    }
    // The order and the ticket totals are built from this one copy, so they agree with each other.
    const PosState sale = state();
    if (!sale.isPriced()) throw LocalizedFailure([](const Translations& tables) {
      return tables.app().pos().pricing().notCalculated();
    });
    TicketLineTotals lineTotals;
    // The check above makes it valid to dereference the price. The totals follow the cart's order,
    // so they match the order's items by position.
    for (const OrderItem& item : sale.cart) lineTotals.append(*sale.linePrice(item));
    quelva::OrderCreate create;
    create.id = quelva::makeClientId();
    create.customerName = nullIfEmpty(sale.customerName);
    create.customerPhone = nullIfEmpty(sale.customerPhone);
    create.customerNote = nullIfEmpty(sale.customerNote);
    create.shippingType = quelva::ShippingType::store;
    // Shipping and discount are 0, so subtotal and total are the same number: a sum of 15.5 is
    // sent as both.
    const double sum = sale.subtotal();
    create.subtotal = quelva::Number(sum);
    create.shippingPrice = quelva::Number(0);
    create.total = quelva::Number(sum);
    create.discount = quelva::Number(0);
    create.storeId = store->id;
    create.status = quelva::OrderStatus::draft;
    create.paymentStatus = quelva::PaymentStatus::unpaid;
    create.deliveryStatus = quelva::DeliveryStatus::pending;
    create.items = sale.cart;
    const Order created = co_await services_.orders->create(std::move(create));
    if (!run) co_return;
    PosState done = state();
    // The sale is emptied before orderCreated is emitted, which also drops the price table. That
    // is why the line totals travel with the signal.
    clearSale(done);
    done.processing = false;
    run.setState(std::move(done));
    emit orderCreated(created, lineTotals);
    co_return;
  } catch (const std::exception&) {
    failure = errorText(std::current_exception());
  }
  if (!run) co_return;
  // Only the processing flag changes, so the cart, the customer and any prices found are there for
  // another try.
  PosState failed = state();
  failed.processing = false;
  run.setState(std::move(failed));
  emit checkoutFailed(failure);
}

// Runs apart from the queue and does nothing without a store. The printing flag spans the whole
// job, and is lowered only if the holder is still open.
QCoro::Task<void> PosBloc::print(pos_ev::Print request) {
  const Run self = guard();
  const std::optional<quelva::Store> store = state().store;
  if (!store) co_return;
  PosState busy = state();
  busy.printing = true;
  self.setState(std::move(busy));
  TicketPrintRequest job;
  // Points into this coroutine's local copy, which lives until the awaited print is done, even if
  // the state's store changes.
  job.store = &*store;
  job.fontData = ticketFont_;
  job.skipPrintDialog = state().skipPrintDialog;
  job.context = request.context.data();
  job.printing = services_.printing;
  job.lineTotals = request.lineTotals;
  co_await printOrderTicket(request.order, std::move(job));
  if (!self) co_return;
  PosState idle = state();
  idle.printing = false;
  self.setState(std::move(idle));
}

}  // namespace ravureda

#include "moc_pos_bloc.cpp"
