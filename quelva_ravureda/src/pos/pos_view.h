#pragma once
// The counter-sale screen of one store: the catalogue panel beside the cart
// panel when wide, the catalogue over a cart bar when narrow, and the
// dialogs of the sale (clear the cart, the ticket's preview, the cart
// sheet). Its holder (PosBloc) keeps the data and sends the requests.

#include "quelva/orders/order.h"
#include "quelva/products/product.h"
#include "quelva_ravureda/src/core/open_drafts.h"
#include "quelva_ravureda/src/pos/pos_bloc.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QListView;
class QPushButton;

namespace quelva {
class Quelva;
}

namespace ravureda {

class PageRegistry;
class PosCartPanel;
class PosCataloguePanel;
class PosPictures;

class POSView final : public QWidget, public DraftHolder {
  Q_OBJECT

 public:
  // A screen with a holder of its own.
  explicit POSView(PosServices services, QWidget* parent = nullptr);
  // A screen over the host's holder, which outlives it.
  explicit POSView(PosBloc& bloc, QWidget* parent = nullptr);
  ~POSView() override;

  [[nodiscard]] PosBloc& bloc() const { return *bloc_; }
  [[nodiscard]] const PosState& state() const { return bloc_->state(); }
  // The cart's lines not yet sold (the screen's own holder goes with it).
  [[nodiscard]] QString unsavedDraft() const override;
  // The products the grid shows, in order.
  [[nodiscard]] QList<quelva::Product> filteredProducts() const;
  [[nodiscard]] bool isWide() const { return wide_; }
  [[nodiscard]] int gridColumns() const;
  [[nodiscard]] QLineEdit* barcodeField() const;
  [[nodiscard]] QListView* productGrid() const;

 signals:
  // After a checkout's order was created, before its ticket is printed or
  // previewed.
  void orderCreated(const quelva::Order& order);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void buildCartBar();
  void connectHolder();
  void applyLayout();
  void render();
  // The pictures of the first cart lines beside the cart bar's button.
  void renderCartBarThumbnails();
  void focusSearch();
  void openClearCartDialog();
  void showCartSheet();
  void showPreview(const quelva::Order& order, const TicketLineTotals& lineTotals);
  void sold(const quelva::Order& order, const TicketLineTotals& lineTotals);

  QPointer<PosBloc> bloc_;
  PosPictures* pictures_ = nullptr;
  PosCataloguePanel* catalogue_ = nullptr;
  PosCartPanel* cartPanel_ = nullptr;
  QWidget* cartBar_ = nullptr;
  QPushButton* cartBarButton_ = nullptr;
  QLabel* cartBadge_ = nullptr;
  QLabel* cartBarThumbs_ = nullptr;
  bool wide_ = true;
};

// Registers "POSView". The store comes from `currentStore` when it gives one,
// else the holder loads it by the route's store id.
void registerPosPage(PageRegistry& pages, quelva::Quelva& qv,
                     std::function<std::optional<quelva::Store>()> currentStore = {});

}  // namespace ravureda
