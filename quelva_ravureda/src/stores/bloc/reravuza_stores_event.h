#pragma once
// What screens ask of the stores holder.

#include "quelva/realtime/realtime_crud_event.h"
#include "quelva/shipping/shipping_method.h"
#include "quelva/stores/store.h"
#include "quelva/stores/store_summary.h"

#include <QString>

#include <variant>

namespace ravureda {

namespace stores_event {

// The list and the invitations, unless a load runs or a non-empty list is in.
struct Load {
  friend bool operator==(const Load&, const Load&) = default;
};
// The list again, unless a load runs.
struct Reload {
  friend bool operator==(const Reload&, const Reload&) = default;
};
// Back to the initial state (sign-out).
struct Reset {
  friend bool operator==(const Reset&, const Reset&) = default;
};
// Makes the store current, with its shipping methods.
struct Find {
  QString storeId;
  friend bool operator==(const Find&, const Find&) = default;
};
// The store replaces its listed copy (or joins the list) and becomes current.
struct Set {
  quelva::Store store;
  friend bool operator==(const Set&, const Set&) = default;
};
// Re-reads one listed store.
struct Refresh {
  QString storeId;
  friend bool operator==(const Refresh&, const Refresh&) = default;
};
// Re-reads the current store, after a screen changed it on the server.
struct RefreshCurrentStore {
  friend bool operator==(const RefreshCurrentStore&, const RefreshCurrentStore&) = default;
};
// The overview's figures of the current store.
struct LoadSummary {
  quelva::StoreSummary summary;
  friend bool operator==(const LoadSummary&, const LoadSummary&) = default;
};
// A message of the open store's channel.
struct HandleRealtimeEvent {
  QString storeId;
  quelva::RealtimeCrudEvent event;
  friend bool operator==(const HandleRealtimeEvent&, const HandleRealtimeEvent&) = default;
};
struct AddShippingMethod {
  quelva::ShippingMethod shippingMethod;
  friend bool operator==(const AddShippingMethod&, const AddShippingMethod&) = default;
};
struct RemoveShippingMethod {
  QString id;
  friend bool operator==(const RemoveShippingMethod&, const RemoveShippingMethod&) = default;
};
// The store was deleted: it leaves the list and stops being current. Sent by
// the holder itself on a deletion announced by the repository or the channel.
struct Removed {
  QString storeId;
  friend bool operator==(const Removed&, const Removed&) = default;
};

}  // namespace stores_event

using ReravuzaStoresEvent =
    std::variant<stores_event::Load, stores_event::Reload, stores_event::Reset, stores_event::Find, stores_event::Set,
                 stores_event::Refresh, stores_event::RefreshCurrentStore, stores_event::LoadSummary,
                 stores_event::HandleRealtimeEvent, stores_event::AddShippingMethod,
                 stores_event::RemoveShippingMethod, stores_event::Removed>;

}  // namespace ravureda
