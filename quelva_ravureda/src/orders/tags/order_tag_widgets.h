#pragma once
// The order card's tag chips, its tag button with the menu of store tags,
// and the dialog of one tag on one order.

#include <QList>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace quelva {
struct CustomOrderTag;
struct Order;
struct Store;
}  // namespace quelva

namespace ravureda {

class FormDialog;
class MenuController;
class OrderTagWriter;

// What the tag views read of the screen when they are built.
struct OrderTagInputs {
  OrderTagWriter* writer = nullptr;
  // The current store; null when none is current.
  std::function<const quelva::Store*()> store;
  std::function<std::optional<QString>()> signedInUserId;
  // The store settings' dialogs for a new tag and for deleting a store tag.
  std::function<void(QWidget* context)> addNewTag;
  std::function<void(QWidget* context, const quelva::CustomOrderTag& tag)> deleteStoreTag;
};

// One tag put on an order, in the tag's colour with a readable text colour.
class OrderTagChip final : public QPushButton {
  Q_OBJECT
 public:
  OrderTagChip(const quelva::CustomOrderTag& tag, QWidget* parent = nullptr);
};

// The outlined "Tag" button and its menu: "Add New Tag", then the store tags
// the order does not carry yet. Choosing one puts it on the order; nothing
// is shown on success, since the new chip arrives with the realtime update.
class AddCustomTagMenu final : public QWidget {
  Q_OBJECT
 public:
  AddCustomTagMenu(const quelva::Order& order, const QList<quelva::CustomOrderTag>& storeTags, OrderTagInputs inputs,
                   double windowWidth, QWidget* parent = nullptr);
  ~AddCustomTagMenu() override;

  [[nodiscard]] QPushButton* button() const { return button_; }
  [[nodiscard]] MenuController& controller() const { return *controller_; }
  // The names of the tags the menu offers, in order.
  [[nodiscard]] QStringList offeredNames() const;
  // Puts `tag` on the order (the menu entry's action).
  void addTagToOrder(const quelva::CustomOrderTag& tag);

 private:
  struct Data;
  std::unique_ptr<Data> d_;
  QPushButton* button_;
  MenuController* controller_;
};

// Opens the dialog of the tag `name` on `order`, over `context`: its note,
// date and author, with "Delete" and "Save" for those who may change it.
FormDialog* editCustomOrderTagsHistories(QWidget* context, const quelva::Order& order, const QString& name,
                                         const OrderTagInputs& inputs);

}  // namespace ravureda
