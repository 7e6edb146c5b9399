#pragma once
// The requests of the create-store dialog: the logo's upload and the store's
// creation. The dialog awaits each and shows its outcome; the holder keeps
// whether a logo upload runs, so a second choice waits for the first.
//
// It takes no events: both operations are awaited by the dialog's own steps
// (the form's submit and the logo's choice), as the form shell expects.

#include "quelva_ravureda/src/core/bloc.h"

#include <QString>

#include <optional>
#include <variant>

namespace quelva {
class StorageService;
class StoreRepository;
struct Store;
struct StoreCreate;
}  // namespace quelva

namespace ravureda {

struct StoreCreationState {
  bool uploadingLogo = false;
  friend bool operator==(const StoreCreationState&, const StoreCreationState&) = default;
};

using StoreCreationEvent = std::variant<std::monostate>;

class StoreCreationBloc final : public Bloc<StoreCreationState, StoreCreationEvent> {
  Q_OBJECT

 public:
  // Both outlive the holder; without `storage` no logo is uploaded.
  StoreCreationBloc(quelva::StoreRepository& stores, quelva::StorageService* storage, QObject* parent = nullptr);
  ~StoreCreationBloc() override;

  // Creates the store and gives its id. A validation error comes back as it
  // came; any other failure as a validation error carrying the failure's
  // own text in the current language, because the form shows a fixed text
  // for anything else, and the platform's reason (a plan limit, a refused
  // slug) is what the merchant needs to read.
  QCoro::Task<QString> create(quelva::StoreCreate body);
  // Reads the file at `path` and uploads it under the last segment of its
  // path; the stored file's address, or none when it could not be read or
  // stored (logged; the dialog tells the merchant).
  QCoro::Task<std::optional<QString>> uploadLogo(QString path);

 protected:
  QCoro::Task<void> handle(StoreCreationEvent, Run) override;

 private:
  quelva::StoreRepository& stores_;
  quelva::StorageService* storage_;
};

}  // namespace ravureda
