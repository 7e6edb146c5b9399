#pragma once
// One store's shipping price tables, kept in step with every change made
// anywhere in the application through the repository's change streams, so
// that each open list shows a table created, edited or deleted elsewhere
// without a reload. Only the server's first page is ever loaded.

#include "quelva/core/list_response.h"
#include "quelva/shipping/shipping_price.h"
#include "quelva_ravureda/src/core/bloc.h"

#include <QList>
#include <QMetaObject>
#include <QString>

#include <exception>
#include <optional>
#include <utility>

namespace quelva {
class ShippingPriceRepository;
}

namespace ravureda {

using ShippingPricesPages = QList<quelva::ListResponse<quelva::ShippingPrice>>;

// The four variants of the list's state, one closed family told apart by
// `kind`. Every variant may carry pages; only the error carries a failure.
class ShippingPricesListState {
 public:
  enum class Kind { initial, loading, loaded, error };

  [[nodiscard]] static ShippingPricesListState initial() { return {}; }
  [[nodiscard]] static ShippingPricesListState loading(std::optional<ShippingPricesPages> pages);
  [[nodiscard]] static ShippingPricesListState loaded(ShippingPricesPages pages);
  [[nodiscard]] static ShippingPricesListState error(std::exception_ptr error,
                                                     std::optional<ShippingPricesPages> pages);

  [[nodiscard]] Kind kind() const { return kind_; }
  [[nodiscard]] const std::optional<ShippingPricesPages>& pages() const { return pages_; }
  // Every table of every page, first page first; empty without pages.
  [[nodiscard]] QList<quelva::ShippingPrice> all() const;
  // Every table of the pages that this program could not read.
  [[nodiscard]] QList<quelva::UnreadableRecord> unreadable() const;
  // Set on the error variant only.
  [[nodiscard]] std::exception_ptr failure() const { return error_; }

  // Same variant, equal pages in order, and for the error the same failure.
  bool operator==(const ShippingPricesListState& other) const;
  [[nodiscard]] size_t hash() const;
  // "ShippingPricesListState.loaded(pages: [...])", for diagnostics.
  [[nodiscard]] QString toString() const;

 private:
  Kind kind_ = Kind::initial;
  std::optional<ShippingPricesPages> pages_;
  std::exception_ptr error_;
};

namespace shipping_prices_list_event {
struct Load {};
}  // namespace shipping_prices_list_event
using ShippingPricesListEvent = shipping_prices_list_event::Load;

class ShippingPricesListCubit final : public Bloc<ShippingPricesListState, ShippingPricesListEvent> {
  Q_OBJECT

 public:
  // Listens at once; loads nothing until load(). Without a repository it
  // takes the client's.
  explicit ShippingPricesListCubit(QString storeId, quelva::ShippingPriceRepository* repository = nullptr,
                                   QObject* parent = nullptr);
  ~ShippingPricesListCubit() override;

  [[nodiscard]] const QString& storeId() const { return storeId_; }
  // Reloads the first page. A newer load supersedes one still waiting for
  // its reply, so a slow earlier reply never replaces a later one. Failures
  // become the error state.
  void load() { add(ShippingPricesListEvent{}); }
  // Stops listening and ends the holder: nothing is emitted after it.
  void closeList();

  [[nodiscard]] const std::optional<ShippingPricesPages>& pages() const { return state().pages(); }
  [[nodiscard]] QList<quelva::ShippingPrice> all() const { return state().all(); }

 protected:
  QCoro::Task<void> handle(ShippingPricesListEvent event, Run run) override;

 private:
  void subscribeToStreams();
  void handleCreate(const quelva::ShippingPrice& created);
  void handleUpdate(const quelva::ShippingPriceUpdate& update, const QString& id);
  void handleFind(const quelva::ShippingPrice& found);
  void handleDelete(const QString& id);
  void emitLoaded(ShippingPricesPages pages);
  // The page and the place in it of the table `id`; none when no page holds it.
  [[nodiscard]] std::optional<std::pair<qsizetype, qsizetype>> positionOf(const QString& id) const;

  QString storeId_;
  quelva::ShippingPriceRepository* repository_;
  QList<QMetaObject::Connection> subscriptions_;
};

}  // namespace ravureda
