#pragma once
// The counter's cart side: the customer (folded under its phone), one card
// per cart line, the print choice, the subtotal, a pricing failure, and the
// checkout and clear buttons.

#include "quelva/orders/order.h"

#include <QFrame>
#include <QList>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace ravureda {

class PosBloc;
struct PosState;

class PosCartPanel final : public QFrame {
 public:
  struct Actions {
    // The merchant asked to empty the cart (the host confirms first).
    std::function<void()> clearRequested;
    // Back to the search field: the empty cart's "scan" and the last
    // customer field's Enter.
    std::function<void()> toSearch;
  };
  PosCartPanel(PosBloc& bloc, Actions actions, QWidget* parent = nullptr);
  void render(const PosState& state);

 private:
  void buildCustomer();
  void buildLines();
  void buildFooter();
  void renderLines(const PosState& state);

  PosBloc& bloc_;
  Actions actions_;
  QWidget* customerSection_ = nullptr;
  QToolButton* customerHeader_ = nullptr;
  QLineEdit* customerPhone_ = nullptr;
  QLineEdit* customerName_ = nullptr;
  QLineEdit* customerNote_ = nullptr;
  QStackedWidget* linesArea_ = nullptr;
  QVBoxLayout* lines_ = nullptr;
  QCheckBox* skipPrint_ = nullptr;
  QLabel* subtotal_ = nullptr;
  QLabel* pricingError_ = nullptr;
  QPushButton* checkout_ = nullptr;
  QToolButton* clear_ = nullptr;
  QList<quelva::OrderItem> shownLines_;
  bool linesBuilt_ = false;
  int customerRevision_ = -1;
};

}  // namespace ravureda
