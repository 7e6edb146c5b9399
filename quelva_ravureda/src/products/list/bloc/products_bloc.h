#pragma once
// The holder of the products screen: one store's products loaded page by
// page with the screen's filters and search text, the store's categories,
// the products the repository announces (created, updated) anywhere in the
// application, the categories created anywhere in it (the product editor's
// category field), the status change of one row and the deletion of one.
//
// Ordering:
// - Loads are numbered. A full load (start, filters, search, refresh) makes
//   every older load stale: the reply of a slow load of old filters, or of
//   a "Load More" started before, is dropped when it comes. A page appended
//   skips products already loaded (pages overlap when products were added
//   between two loads).
// - Announcements change the loaded list as they arrive; before the first
//   reply, or with no store open, there is no list and they are dropped (the
//   first reply brings them anyway).
// - A failed load keeps the products, the paging and the selection, and
//   says why in a notice, so "Load More" can be pressed again.
// - Bulk actions send one request at a time in the selection's order and
//   stop at the first failure, or before the next request once the merchant
//   stops them. The next request goes out as soon as a reply has come,
//   before any work of the screen on that reply (sendBulkRequests). Their
//   changes reach the list in batches by time, not by count: what the
//   replies of one frame gathered is written at the next turn of the loop,
//   each batch in one pass over the list and one new state, at most one
//   batch a display frame and less often when a batch costs more than a
//   small share of the time (FramePace with Start::nextTurn and
//   Spacing::byCost; the action's start, which shows it running, is the
//   pace's first showing); the rest is written with the action's end (so a
//   failure half way leaves only what still exists). So the rows are
//   edited and drawn once a frame at the most, and a reply's event holds
//   only the reply. The start's event goes over nothing per product (the
//   selection and the list are shared); what the requests need of the list
//   is indexed in turn slices before the first one. Its progress is told
//   apart from the state (bulkProgressChanged), since the state's every
//   change redraws the table. While one runs, another is ignored.
// - Saved filters: a stored list that cannot be read is neither shown nor
//   overwritten for the rest of the visit (the merchant's filters may still
//   be recovered from it).

#include "quelva_ravureda/src/core/bloc.h"
#include "quelva_ravureda/src/core/frame_pace.h"
#include "quelva_ravureda/src/products/list/bloc/products_event.h"
#include "quelva_ravureda/src/products/list/bloc/products_state.h"
#include "timing/clock.h"

#include <QMetaObject>
#include <QSet>

#include <chrono>
#include <memory>

namespace quelva {
class CancelToken;
class CategoryRepository;
class ProductRepository;
}  // namespace quelva

namespace ravureda {

class PreferencesStore;
class StoreActivityBloc;

// Where the holder sends its requests; each one left null is the platform
// client's. Without preferences the saved filters live for the visit only.
struct ProductsServices {
  quelva::ProductRepository* products = nullptr;
  quelva::CategoryRepository* categories = nullptr;
  PreferencesStore* preferences = nullptr;
};

// How far the running bulk action has come.
struct ProductsBulkProgress {
  qsizetype done = 0;   // requests answered
  qsizetype total = 0;  // requests in all; 0 while none runs
  bool stopping = false;
  bool operator==(const ProductsBulkProgress&) const = default;
};

struct ProductsBulkRun;

class ProductsBloc final : public Bloc<ProductsState, ProductsEvent> {
  Q_OBJECT

 public:
  static constexpr int kPageSize = 20;
  static constexpr std::chrono::milliseconds kSearchDelay{350};
  // The pause before a confirmed deletion is sent.
  static constexpr std::chrono::milliseconds kDeleteDelay{1000};

  explicit ProductsBloc(ProductsServices services = {}, QObject* parent = nullptr);
  ~ProductsBloc() override;

  [[nodiscard]] quelva::ProductRepository& products() const;
  // The order activity of the open store's products, by product id (the
  // rows' sparklines); forgotten when another store opens.
  [[nodiscard]] StoreActivityBloc& productActivity() const { return *activity_; }

  // The delete dialog's submit: waits kDeleteDelay, then sends the DELETE
  // unless `cancelled` was cancelled meanwhile (the dialog closed), then
  // drops every product of that id from the list. Once sent, the deletion
  // goes on whatever the dialog does. Failures pass on to the dialog.
  QCoro::Task<bool> deleteProduct(quelva::Product product, quelva::CancelToken cancelled);

  // An announced update laid over every product of that id: the product
  // read from its own JSON with the update's body over it. None when no
  // product changed.
  // The other products stay shared.
  [[nodiscard]] static std::optional<ProductList> withAnnouncedUpdate(const ProductList& products, const QString& id,
                                                                      const quelva::Json& body);

  // The list request of the current filters and search text.
  [[nodiscard]] static quelva::Json listParams(const ProductsState& state);

  // The running bulk action's progress; total 0 when none runs.
  [[nodiscard]] ProductsBulkProgress bulkProgress() const;

  // Whether the product is one of a running bulk deletion's, or was deleted
  // by one in the open store: its row is about to leave or has left, and
  // nothing more is asked for it (its report).
  [[nodiscard]] bool isBeingDeleted(const QString& productId) const;

 signals:
  void bulkProgressChanged();

 protected:
  QCoro::Task<void> handle(ProductsEvent event, Run run) override;

 private:
  QCoro::Task<void> runLoad(quint64 serial, QString storeId, quelva::Json params, std::optional<qint64> page,
                            bool append);
  QCoro::Task<void> runCategories(QString storeId);
  QCoro::Task<void> runStatusChange(quelva::Product product, quelva::ProductStatus status);
  QCoro::Task<void> runBulkStatus(std::shared_ptr<ProductsBulkRun> run, quelva::ProductStatus status);
  QCoro::Task<void> runBulkDelete(std::shared_ptr<ProductsBulkRun> run);
  // Starts a bulk action over the selection: the state says it runs (the
  // batches' first showing), the progress counts from 0.
  std::shared_ptr<ProductsBulkRun> startBulk(bool deleting);
  // One request of the bulk action answered: the progress moves on, and the
  // gathered changes are written with the frame's batch.
  void bulkStepDone();
  // The running action's start, or its gathered changes, written to the
  // list as one new state.
  void writeBulkBatch();
  // Writes the bulk action's gathered deletions and announced updates into
  // `next` in one pass over its list.
  void writeBulkChanges(ProductsState& next);
  // Ends a bulk action with its notice, its last changes written.
  void finishBulk(ProductsNotice::Kind kind, QString text, std::exception_ptr error = nullptr,
                  bool clearSelection = false);
  void loadSavedFilters(const Run& run);
  void saveSavedFilters(const QList<SavedFilter>& filters);
  // A full load (page none) or a further page of the current filters.
  void startLoad(std::optional<qint64> page, bool append);
  void setNotice(ProductsState& next, ProductsNotice::Kind kind, QString text, std::exception_ptr error = nullptr);
  void onCreated(const quelva::Product& product);
  void onUpdated(const QString& id, const quelva::ProductUpdate& update);

  ProductsServices services_;
  std::unique_ptr<StoreActivityBloc> activity_;
  // The newest full load; replies of older ones are stale.
  quint64 fullLoadSerial_ = 0;
  quint64 loadSerial_ = 0;
  quint64 noticeSerial_ = 0;
  bool savedFiltersUnreadable_ = false;
  timing::Timer searchTimer_;
  // The running bulk action, shared with its requests (which go on when the
  // screen has gone).
  std::shared_ptr<ProductsBulkRun> bulk_;
  // The products bulk deletions removed from the open store's server.
  QSet<QString> bulkDeleted_;
  // The running bulk action's batches: written at a later turn than the
  // reply that asked, at most once a frame.
  FramePace bulkBatches_{this, [this] { writeBulkBatch(); }, FramePace::Start::nextTurn, FramePace::Spacing::byCost};
  QMetaObject::Connection createdListener_;
  QMetaObject::Connection updatedListener_;
  QMetaObject::Connection categoryCreatedListener_;
};

}  // namespace ravureda
