#pragma once
// The counter-sale screen of one store: the catalogue as a grid with a
// search-and-SKU field that a keyboard-like barcode reader types into, the
// cart with the shared line card, the customer fields and the checkout that
// creates the order and previews or prints its ticket. The screen keeps all
// its data itself, for as long as it is open; nothing of it is stored.

#include "quelva/orders/order.h"
#include "quelva/products/product.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/src/core/latest_calculation.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcorotask.h>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;
class QHBoxLayout;

namespace quelva {
class OrderRepository;
class ProductRepository;
class Quelva;
}  // namespace quelva

namespace ravureda {

class PageRegistry;
class TicketPrinting;
template <typename T>
class RecordListModel;
template <typename T>
class RecordProxyModel;
class PosProductTileDelegate;
class PosPictures;

struct PosServices {
  quelva::ProductRepository* products = nullptr;
  quelva::OrderRepository* orders = nullptr;
  // The store the counter sells for, read each time it is needed; none
  // while no store is open.
  std::function<std::optional<quelva::Store>()> currentStore;
  // The system's printing facility when null.
  TicketPrinting* printing = nullptr;
};

class POSView final : public QWidget {
  Q_OBJECT

 public:
  // What the platform priced cart lines at, by the line's calculation text.
  using LinePrices = QHash<QString, quelva::Number>;

  explicit POSView(PosServices services, QWidget* parent = nullptr);
  ~POSView() override;

  // A further call while one runs does nothing. Reads every page of the
  // store's catalogue.
  QCoro::Task<void> loadProducts();
  QCoro::Task<void> loadRecentProducts();

  void addToCart(const quelva::Product& product);
  void removeFromCart(const QString& productId);
  // Enter in the barcode field: adds the product of that SKU or id.
  void searchBySku(const QString& text);
  void selectCategory(const QString& name);
  void clearCart();
  QCoro::Task<void> createOrder();

  // Sum over the cart lines of what the platform priced each at (its
  // addons included); a line not priced yet counts as price times quantity
  // until its calculation arrives.
  [[nodiscard]] double subtotal() const;
  // Every line of the cart has the platform's price.
  [[nodiscard]] bool isPriced() const;
  // The platform's price of one line as it stands; none until calculated.
  [[nodiscard]] std::optional<quelva::Number> linePrice(const quelva::OrderItem& item) const;
  // Why the last calculation failed, in the current language; none after one
  // that succeeded.
  [[nodiscard]] const std::optional<QString>& pricingError() const { return pricingError_; }
  [[nodiscard]] const std::vector<std::pair<QString, quelva::OrderItem>>& cart() const { return cart_; }
  [[nodiscard]] const QList<quelva::Product>& allProducts() const { return allProducts_; }
  [[nodiscard]] QList<quelva::Product> filteredProducts() const;
  [[nodiscard]] const QList<quelva::Product>& recentProducts() const { return recentProducts_; }
  [[nodiscard]] bool isLoading() const { return isLoading_; }
  [[nodiscard]] bool isProcessing() const { return isProcessing_; }
  [[nodiscard]] const std::optional<QString>& loadError() const { return loadError_; }
  [[nodiscard]] bool isWide() const { return wide_; }
  [[nodiscard]] int gridColumns() const;
  [[nodiscard]] QLineEdit* barcodeField() const { return barcode_; }
  [[nodiscard]] QListView* productGrid() const { return grid_; }

 signals:
  // After a checkout's order was created, before its ticket is printed or
  // previewed.
  void orderCreated(const quelva::Order& order);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void buildCatalogue();
  void buildCartPanel();
  void buildCartBar();
  void applyLayout();
  void filterProducts();
  void renderCatalogue();
  void renderRecent();
  void renderCategories();
  void renderCart();
  // The subtotal, the cart bar's amount and the pricing failure.
  void renderTotals();
  // The pictures of the first cart lines beside the cart bar's button.
  void renderCartBarThumbnails();
  void openClearCartDialog();
  void showCartSheet();
  void showPreview(const quelva::Order& order, const QList<quelva::Number>& lineTotals);
  QCoro::Task<void> printTicket(quelva::Order order, QList<quelva::Number> lineTotals);
  // The cart changed: its prices are asked for again.
  void cartChanged();
  QCoro::Task<LinePrices> calculateLinePrices();
  [[nodiscard]] QString currencySymbol() const;
  [[nodiscard]] QString checkoutLabel() const;

  PosServices services_;
  QByteArray arabicFontData_;
  // The platform's price of each line calculated so far, by what was sent for
  // it, so an unchanged line is not asked for again.
  LinePrices linePrices_;
  std::optional<QString> pricingError_;
  LatestCalculation<LinePrices> calculation_;

  QList<quelva::Product> allProducts_;
  QList<quelva::Product> recentProducts_;
  // One line per product id, in the order the products were first added.
  std::vector<std::pair<QString, quelva::OrderItem>> cart_;
  bool isLoading_ = false;
  bool isProcessing_ = false;
  bool skipPrintDialog_ = false;
  bool wide_ = true;
  std::optional<QString> loadError_;
  QString selectedCategory_;
  QString searchText_;

  RecordListModel<quelva::Product>* model_ = nullptr;
  RecordProxyModel<quelva::Product>* proxy_ = nullptr;
  PosProductTileDelegate* delegate_ = nullptr;
  PosPictures* pictures_ = nullptr;

  QWidget* catalogue_ = nullptr;
  QLineEdit* barcode_ = nullptr;
  QWidget* recentStrip_ = nullptr;
  QHBoxLayout* recentRow_ = nullptr;
  QWidget* categoryStrip_ = nullptr;
  QHBoxLayout* categoryRow_ = nullptr;
  QLabel* errorLine_ = nullptr;
  QStackedWidget* mainArea_ = nullptr;
  QListView* grid_ = nullptr;
  QLabel* emptyNotice_ = nullptr;

  QWidget* cartPanel_ = nullptr;
  QWidget* customerSection_ = nullptr;
  QToolButton* customerHeader_ = nullptr;
  QWidget* customerFields_ = nullptr;
  QLineEdit* customerPhone_ = nullptr;
  QLineEdit* customerName_ = nullptr;
  QLineEdit* customerNote_ = nullptr;
  QStackedWidget* cartLinesArea_ = nullptr;
  QVBoxLayout* cartLines_ = nullptr;
  QCheckBox* skipPrint_ = nullptr;
  QLabel* subtotalLabel_ = nullptr;
  QLabel* pricingErrorLine_ = nullptr;
  QPushButton* checkoutButton_ = nullptr;
  QToolButton* clearButton_ = nullptr;

  QWidget* cartBar_ = nullptr;
  QPushButton* cartBarButton_ = nullptr;
  QLabel* cartBadge_ = nullptr;
  QLabel* cartBarThumbs_ = nullptr;
};

// Registers "POSView". The store comes from `currentStore` when it gives one,
// else it is loaded by the route's store id through the stores repository.
void registerPosPage(PageRegistry& pages, quelva::Quelva& qv,
                     std::function<std::optional<quelva::Store>()> currentStore = {});

}  // namespace ravureda
