#pragma once
// The one view of an editable order line, shared by the order form and the
// counter's cart. It edits nothing itself: every change is a new copy of the
// line handed to the owner, who replaces the line in its list.

#include "quelva/orders/order.h"
#include "quelva/products/product.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <functional>
#include <optional>

namespace ravureda {

class ModifiableOrderItemCard final : public QWidget {
  Q_OBJECT

 public:
  using ProductLoader = std::function<QCoro::Task<quelva::Product>(QString productId)>;

  // `error` is the server's message for this line, shown in red.
  ModifiableOrderItemCard(quelva::OrderItem item, ProductLoader loadProduct, std::optional<QString> error = {},
                          QWidget* parent = nullptr);

  [[nodiscard]] const quelva::OrderItem& item() const { return item_; }

  void increase();
  // At quantity 1 it asks before the line is removed.
  void decrease();
  // The line editor: variant, offer and addons of the line's product.
  void openEditor();

 signals:
  void changed(const quelva::OrderItem& item);
  void removeRequested(const quelva::OrderItem& item);

 private:
  quelva::OrderItem item_;
  ProductLoader loadProduct_;
};

// The chips line of a line's choices: variant path, offer name, addons as
// "title(quantity)" joined by " ,".
[[nodiscard]] QStringList orderItemChoiceTexts(const quelva::OrderItem& item);

// The line editor's dialog; completes with the edited line, or none when
// cancelled. Exposed so the counter's cart opens the same editor.
class OrderItemEditorDialog final : public QWidget {
  Q_OBJECT

 public:
  OrderItemEditorDialog(quelva::OrderItem item, ModifiableOrderItemCard::ProductLoader loadProduct,
                        QWidget* parent = nullptr);

  [[nodiscard]] const quelva::OrderItem& workingItem() const { return working_; }
  void setProduct(const quelva::Product& product);
  void showFailure(const QString& text);
  void updateLocalItem(const quelva::OrderItem& item);

 signals:
  void accepted(const quelva::OrderItem& item);
  void rejected();

 private:
  void renderSelectors();

  quelva::OrderItem working_;
  std::optional<quelva::Product> product_;
  QWidget* body_ = nullptr;
};

}  // namespace ravureda
