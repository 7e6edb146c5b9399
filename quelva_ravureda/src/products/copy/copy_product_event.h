#pragma once
// What the copy dialog (and its opener) tell the copy holder.

#include <QString>

#include <variant>

namespace ravureda::copy_product_event {

struct ToggleStore {
  QString storeId;
};
struct SelectAll {};
struct DeselectAll {};
// Starts the run over the chosen stores.
struct Paste {};
// The dialog is gone: a running run stops after the create on its way.
struct DialogClosed {};

}  // namespace ravureda::copy_product_event

namespace ravureda {

using CopyProductEvent =
    std::variant<copy_product_event::ToggleStore, copy_product_event::SelectAll, copy_product_event::DeselectAll,
                 copy_product_event::Paste, copy_product_event::DialogClosed>;

}  // namespace ravureda
