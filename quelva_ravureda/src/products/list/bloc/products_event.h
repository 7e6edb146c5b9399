#pragma once
// What the products screen sends its holder.

#include "quelva/products/product.h"
#include "quelva_ravureda/src/products/models/product_list_filters.h"

#include <QString>

#include <variant>

namespace ravureda {

namespace products_event {

// The screen of this store is shown: the first page and the categories.
struct Open {
  QString storeId;
};
// Pull to refresh: the first page again with the current filters.
struct Reload {};
// "Load More": the page after the last reply's.
struct LoadMore {};
// Every filter change (tabs, filter area, dates): a pending search reload
// is cancelled, the first page loaded with the new filters.
struct UpdateFilters {
  ProductListFilters filters;
};
// A keystroke in the search box: the loaded products narrowed at once.
struct SearchTyped {
  QString text;
};
// The search submitted or cleared: the server is asked 350 ms later,
// unless another submission comes first.
struct SearchSubmitted {
  QString text;
};
struct ToggleSelection {
  QString productId;
};
// The select-all box: every displayed product, or none.
struct SelectAll {
  bool all = true;
};
struct ClearSelection {};
// Read the stored saved filters once the screen is drawn, adding the
// ready-made ones that are missing.
struct LoadSavedFilters {};
// The filter bar's new list of saved filters: kept and stored.
struct SavedFiltersChanged {
  QList<SavedFilter> filters;
};
// Every selected product gets the status, one request after another.
struct BulkUpdateStatus {
  quelva::ProductStatus status;
};
// Every selected product is deleted, one request after another; the
// merchant has confirmed.
struct BulkDelete {};
// The running bulk action stops before its next request; what was done
// stays done.
struct StopBulk {};
// The status chip's menu; the same status sends nothing.
struct ChangeStatus {
  quelva::Product product;
  quelva::ProductStatus status;
};

}  // namespace products_event

using ProductsEvent =
    std::variant<products_event::Open, products_event::Reload, products_event::LoadMore, products_event::UpdateFilters,
                 products_event::SearchTyped, products_event::SearchSubmitted, products_event::ToggleSelection,
                 products_event::SelectAll, products_event::ClearSelection, products_event::LoadSavedFilters,
                 products_event::SavedFiltersChanged, products_event::BulkUpdateStatus, products_event::BulkDelete,
                 products_event::StopBulk, products_event::ChangeStatus>;

}  // namespace ravureda
