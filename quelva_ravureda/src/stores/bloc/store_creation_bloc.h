#pragma once
// The create-store dialog's request: the store's creation, awaited by the
// form's submit as the form shell expects (the logo has its own upload
// holder). It takes no events.

#include "quelva_ravureda/src/core/bloc.h"

#include <QString>

#include <optional>
#include <variant>

namespace quelva {
class StoreRepository;
struct Store;
struct StoreCreate;
}  // namespace quelva

namespace ravureda {

struct StoreCreationState {
  friend bool operator==(const StoreCreationState&, const StoreCreationState&) = default;
};

using StoreCreationEvent = std::variant<std::monostate>;

class StoreCreationBloc final : public Bloc<StoreCreationState, StoreCreationEvent> {
  Q_OBJECT

 public:
  // `stores` outlives the holder.
  explicit StoreCreationBloc(quelva::StoreRepository& stores, QObject* parent = nullptr);
  ~StoreCreationBloc() override;

  // Creates the store and gives its id. A validation error comes back as it
  // came; any other failure as a validation error carrying the failure's
  // own text in the current language, because the form shows a fixed text
  // for anything else, and the platform's reason (a plan limit, a refused
  // slug) is what the merchant needs to read.
  QCoro::Task<QString> create(quelva::StoreCreate body);

 protected:
  QCoro::Task<void> handle(StoreCreationEvent, Run) override;

 private:
  quelva::StoreRepository& stores_;
};

}  // namespace ravureda
