#pragma once
// The holder of a store's landing pages list: the paged list itself (its
// resource controller), the store's landing-page changes applied to it as
// they arrive, and the list's own actions: duplicate, delete one, delete
// several.
//
// Changes reach the list at once: a page created anywhere in the program
// (the wizard, a duplicate) is listed when the platform has answered its
// create and the channel's echo replaces it, a deleted page leaves the list
// when its delete succeeds (not only when the channel tells), and the
// pages a bulk delete removed leave the selection through pagesRemoved, so
// that a retry of the rest never sends their delete again.

#include "quelva_ravureda/src/core/bloc.h"
#include "quelva_ravureda/src/core/resource/product_landing_page_resource_controller.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <variant>

namespace quelva {
struct LandingPageChange;
class StoreLandingPageEvents;
}  // namespace quelva

namespace ravureda {

// One message for the screen to show once; `serial` tells a new one from the last.
struct LandingPagesNotice {
  enum class Kind { none, duplicated, duplicateFailed, deleted, deletedMany, deleteFailed };
  Kind kind = Kind::none;
  // The duplicate's name as the platform returned it, or the failure's text.
  QString text;
  // How many pages the bulk delete removed.
  int count = 0;
  quint64 serial = 0;
  friend bool operator==(const LandingPagesNotice&, const LandingPagesNotice&) = default;
};

struct ProductLandingPagesState {
  bool working = false;  // a duplicate or a delete runs
  LandingPagesNotice notice;
  friend bool operator==(const ProductLandingPagesState&, const ProductLandingPagesState&) = default;
};

namespace landing_pages_event {
struct Duplicate {
  quelva::ProductLandingPage page;
};
struct Delete {
  quelva::ProductLandingPage page;
};
// One after the other, in this order; the first failure stops the rest.
struct DeleteMany {
  QList<quelva::ProductLandingPage> pages;
};
}  // namespace landing_pages_event
using ProductLandingPagesEvent =
    std::variant<landing_pages_event::Duplicate, landing_pages_event::Delete, landing_pages_event::DeleteMany>;

class ProductLandingPagesBloc final : public Bloc<ProductLandingPagesState, ProductLandingPagesEvent> {
  Q_OBJECT

 public:
  // `repository` outlives the holder. The list asks for the store's pages
  // (of `productId` alone when given) with their order activity. `events`
  // (may be null: no live updates) is held as long as the holder lives.
  ProductLandingPagesBloc(quelva::ProductLandingPageRepository& repository, QString storeId,
                          std::optional<QString> productId = std::nullopt,
                          std::shared_ptr<quelva::StoreLandingPageEvents> events = {}, QObject* parent = nullptr);
  ~ProductLandingPagesBloc() override;

  [[nodiscard]] ProductLandingPageResourceController& list() { return *list_; }
  [[nodiscard]] const QString& storeId() const { return storeId_; }

  // A change of the store's channel: a created page goes first, or replaces
  // the listed one of its id, an updated one replaces the listed one (a page
  // not listed is not added), a deleted one leaves the list.
  void applyChange(const quelva::LandingPageChange& change);

  // The copy a duplicate creates: the same page under the name + " (Copy)".
  [[nodiscard]] static quelva::ProductLandingPageCreate duplicateOf(const quelva::ProductLandingPage& page);

 signals:
  // Pages this holder deleted, as each delete succeeded.
  void pagesRemoved(const QStringList& ids);

 protected:
  QCoro::Task<void> handle(ProductLandingPagesEvent event, Run run) override;

 private:
  QCoro::Task<void> duplicate(quelva::ProductLandingPage page, Run run);
  QCoro::Task<void> remove(QList<quelva::ProductLandingPage> pages, bool many, Run run);
  void finish(const Run& run, LandingPagesNotice::Kind kind, QString text = {}, int count = 0);
  void setWorking(const Run& run);

  quelva::ProductLandingPageRepository& repository_;
  QString storeId_;
  std::unique_ptr<ProductLandingPageResourceController> list_;
  std::shared_ptr<quelva::StoreLandingPageEvents> events_;
  quint64 noticeSerial_ = 0;
};

// The fixed query of a store's landing pages list: "store_id", "product_id"
// when given, and "with" ["lor"].
[[nodiscard]] quelva::Json landingPagesListParams(const QString& storeId, const std::optional<QString>& productId);

}  // namespace ravureda
