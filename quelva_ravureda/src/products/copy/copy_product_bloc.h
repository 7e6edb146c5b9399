#pragma once
// The holder behind the copy dialog: it reads every page of the signed-in
// merchant's stores, keeps the choice, and makes one draft copy of the
// product per chosen store, strictly one create after the other in store
// order.
//
// The run is the holder's own work, not an event: the selection events that
// arrive meanwhile are ignored, and DialogClosed is taken at once, so that a
// run whose dialog went away stops after the create on its way and still
// ends with a notice of the copies that exist. Paste is ignored while a run
// goes on or after one has ended.

#include "quelva/products/product.h"
#include "quelva_ravureda/src/core/bloc.h"
#include "quelva_ravureda/src/products/copy/copy_product_event.h"
#include "quelva_ravureda/src/products/copy/copy_product_state.h"

namespace quelva {
class ProductRepository;
class StoreRepository;
}  // namespace quelva

namespace ravureda {

class CopyProductBloc final : public Bloc<CopyProductState, CopyProductEvent> {
  Q_OBJECT

 public:
  // The repositories must outlive the holder. Loading starts in a later turn
  // of the event loop.
  CopyProductBloc(quelva::Product source, QString userId, quelva::StoreRepository& stores,
                  quelva::ProductRepository& products, QObject* parent = nullptr);
  ~CopyProductBloc() override;

  // A holder over the platform client's repositories, for the signed-in
  // merchant's stores.
  [[nodiscard]] static CopyProductBloc* forSignedInMerchant(quelva::Product source, QObject* parent = nullptr);

  [[nodiscard]] const quelva::Product& source() const { return source_; }

 protected:
  QCoro::Task<void> handle(CopyProductEvent event, Run run) override;
  bool admit(const CopyProductEvent& event) override;

 private:
  QCoro::Task<void> loadStores(Run guard);
  QCoro::Task<void> runCopy(Run guard);
  [[nodiscard]] CopyProductNotice finalNotice(const CopyProductState& state) const;

  quelva::Product source_;
  QString userId_;
  quelva::StoreRepository& stores_;
  quelva::ProductRepository& products_;
  bool dialogClosed_ = false;
};

}  // namespace ravureda
