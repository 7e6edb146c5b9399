#pragma once
// One store's legacy shipping methods, as the server's first page lists them
// when the page opens. Unlike the price tables it follows no change stream:
// a method added or deleted elsewhere shows when the page opens again.

#include "quelva/core/list_response.h"
#include "quelva/shipping/shipping_method.h"
#include "quelva_ravureda/src/core/bloc.h"

#include <QList>
#include <QString>

#include <exception>
#include <optional>

namespace quelva {
class ShippingMethodRepository;
}

namespace ravureda {

using ShippingMethodsPages = QList<quelva::ListResponse<quelva::ShippingMethod>>;

// Four variants told apart by `kind`; only the loaded one has pages, only
// the error one a failure.
class ShippingMethodsListState {
 public:
  enum class Kind { initial, loading, loaded, error };

  [[nodiscard]] static ShippingMethodsListState initial() { return {}; }
  [[nodiscard]] static ShippingMethodsListState loading();
  [[nodiscard]] static ShippingMethodsListState loaded(ShippingMethodsPages pages);
  [[nodiscard]] static ShippingMethodsListState error(std::exception_ptr error);

  [[nodiscard]] Kind kind() const { return kind_; }
  [[nodiscard]] const std::optional<ShippingMethodsPages>& pages() const { return pages_; }
  // Every method of every page, first page first; empty without pages.
  [[nodiscard]] QList<quelva::ShippingMethod> all() const;
  [[nodiscard]] std::exception_ptr failure() const { return error_; }

  bool operator==(const ShippingMethodsListState& other) const;
  [[nodiscard]] size_t hash() const;
  // "ShippingMethodsListState.loaded(pages: [...])", for diagnostics.
  [[nodiscard]] QString toString() const;

 private:
  Kind kind_ = Kind::initial;
  std::optional<ShippingMethodsPages> pages_;
  std::exception_ptr error_;
};

namespace shipping_methods_list_event {
struct Load {};
}  // namespace shipping_methods_list_event
using ShippingMethodsListEvent = shipping_methods_list_event::Load;

class ShippingMethodsListCubit final : public Bloc<ShippingMethodsListState, ShippingMethodsListEvent> {
  Q_OBJECT

 public:
  // Without a repository it takes the client's.
  explicit ShippingMethodsListCubit(QString storeId, quelva::ShippingMethodRepository* repository = nullptr,
                                    QObject* parent = nullptr);

  [[nodiscard]] const QString& storeId() const { return storeId_; }
  // The first page again; the list shown before goes while it loads. A
  // newer load supersedes one still waiting; failures become the error.
  void load() { add(ShippingMethodsListEvent{}); }
  [[nodiscard]] QList<quelva::ShippingMethod> all() const { return state().all(); }

 protected:
  QCoro::Task<void> handle(ShippingMethodsListEvent event, Run run) override;

 private:
  QString storeId_;
  quelva::ShippingMethodRepository* repository_;
};

}  // namespace ravureda
