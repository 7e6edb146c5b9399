#pragma once
// The one form that creates an order of the current store or edits one: a
// column of collapsible section cards over the working copy its holder
// (OrderFormBloc) keeps, with a save in the title bar and at the bottom.
// Any host shows it (the orders screen's panel or sheet, the order editing
// screen); the host learns of each save through saved() and closes the form
// itself.

#include "quelva_ravureda/src/orders/update/order_form_bloc.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QScrollArea;
class QVBoxLayout;

namespace ravureda {

class FormKey;
class OrderFormCustomerPanel;
class OrderFormDetailsPanel;
class OrderFormItemsPanel;
class OrderFormShippingPanel;

class CreateOrUpdateOrderForm final : public QWidget {
  Q_OBJECT

 public:
  struct Options {
    std::optional<quelva::Order> order;  // none: create; only for a form with its own holder
    QWidget* leading = nullptr;          // taken; at the start of the title bar
    QWidget* trailing = nullptr;         // taken; after the save button
  };

  // A form with a holder of its own, for hosts that keep none.
  CreateOrUpdateOrderForm(OrderFormServices services, Options options, QWidget* parent = nullptr);
  // A form over the host's holder, which outlives it.
  CreateOrUpdateOrderForm(OrderFormBloc& bloc, Options options, QWidget* parent = nullptr);

  [[nodiscard]] OrderFormBloc& bloc() const { return *bloc_; }
  [[nodiscard]] const OrderFormState& state() const { return bloc_->state(); }
  [[nodiscard]] FutureStatus saveStatus() const { return bloc_->state().saveStatus; }
  [[nodiscard]] bool isRecalculating() const { return bloc_->isRecalculating(); }
  [[nodiscard]] QScrollArea* scrollArea() const { return scroll_; }

  // Checks the fields and, when they pass, asks the holder to save.
  void save();
  // What the merchant typed or chose differs from the order as opened or
  // last saved. The form's host answers for it as an editor (DraftHolder).
  [[nodiscard]] bool hasUnsavedEdits() const;
  // The line naming that draft; empty without one.
  [[nodiscard]] QString unsavedDraft() const;

 signals:
  // After each successful save: the saved order, and whether it was created.
  void saved(const quelva::Order& order, bool created);
  // Every change of the holder's state, after the form has drawn it.
  void stateChanged();

 private:
  void build(QWidget* leading, QWidget* trailing);
  void render();
  void renderAlert(const OrderFormState& state);
  void renderSaving(bool busy);

  QPointer<OrderFormBloc> bloc_;
  FormKey* key_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  QWidget* content_ = nullptr;
  QWidget* busyMark_ = nullptr;
  QVBoxLayout* alertSlot_ = nullptr;
  OrderFormCustomerPanel* customer_ = nullptr;
  OrderFormShippingPanel* shipping_ = nullptr;
  OrderFormItemsPanel* items_ = nullptr;
  OrderFormDetailsPanel* details_ = nullptr;
  // What the alert and the fields' server messages were last drawn from.
  std::optional<OrderFormSaveError> shownError_;
  // The merchant's part of the state as opened or last saved.
  OrderFormState saved_;
  bool busy_ = false;
};

}  // namespace ravureda
