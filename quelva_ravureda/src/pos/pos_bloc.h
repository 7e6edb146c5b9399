#pragma once
// The counter-sale screen's holder: the store it sells for, the catalogue
// (every page of it) and the recent products, the cart and the platform's
// price of each line (asked for 500 ms after the last change, and again at
// checkout for the lines still unpriced), the customer, the checkout that
// creates the order, and the ticket's printing.

#include "quelva_ravureda/src/core/bloc.h"
#include "quelva_ravureda/src/core/latest_calculation.h"
#include "quelva_ravureda/src/pos/pos_event.h"
#include "quelva_ravureda/src/pos/pos_state.h"

#include <QByteArray>

#include <functional>
#include <optional>

namespace quelva {
class OrderRepository;
class ProductRepository;
class StoreRepository;
}  // namespace quelva

namespace ravureda {

class TicketPrinting;

struct PosServices {
  quelva::ProductRepository* products = nullptr;
  quelva::OrderRepository* orders = nullptr;
  // The store the counter sells for, read when the screen opens; none
  // while no store is open.
  std::function<std::optional<quelva::Store>()> currentStore;
  // The system's printing facility when null.
  TicketPrinting* printing = nullptr;
  // When `currentStore` gives none, the store of that id is fetched.
  quelva::StoreRepository* stores = nullptr;
  QString storeId;
};

class PosBloc final : public Bloc<PosState, PosEvent> {
  Q_OBJECT

 public:
  // The store, the catalogue and the recent products are asked for in a
  // later turn of the event loop.
  explicit PosBloc(PosServices services, QObject* parent = nullptr);
  ~PosBloc() override;

  // A product by id (the line cards' editor).
  QCoro::Task<quelva::Product> product(QString id);

 signals:
  // A product went into the cart (the view offers to undo it).
  void added(const quelva::Product& product);
  // A scanned code matched no product.
  void codeNotFound(const QString& code);
  // A checkout with an empty cart was refused.
  void cartEmpty();
  // After a checkout's order was created, before its ticket is printed or
  // previewed; with the platform's price of each of its lines.
  void orderCreated(const quelva::Order& order, const TicketLineTotals& lineTotals);
  // Why a checkout failed, in the current language; the sale stays as it was.
  void checkoutFailed(const QString& message);

 protected:
  QCoro::Task<void> handle(PosEvent event, Run run) override;
  bool admit(const PosEvent& event) override;

 private:
  QCoro::Task<void> start();
  QCoro::Task<void> loadProducts();
  QCoro::Task<void> loadRecentProducts();
  QCoro::Task<void> checkout(Run run);
  QCoro::Task<void> print(pos_event::Print request);
  QCoro::Task<PosState::LinePrices> calculateLinePrices();
  static void addToCart(PosState& next, const quelva::Product& product);
  // Empties the cart and the customer.
  static void clearSale(PosState& next);

  PosServices services_;
  QByteArray ticketFont_;
  LatestCalculation<PosState::LinePrices> calculation_;
  // A checkout waits in the queue: a second press before it starts is
  // dropped too.
  bool checkoutQueued_ = false;
};

}  // namespace ravureda
