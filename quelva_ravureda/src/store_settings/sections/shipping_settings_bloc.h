#pragma once
// The holder of the shipping settings page's own actions: making a price
// table the store's default and deleting a table or a legacy method. The
// lists themselves live in their own holders; this one only sends the change
// and tells the page how it ended. The default goes through the store's
// saver, in turn with every other change of the store.

#include "quelva_ravureda/src/core/bloc.h"

#include <QString>

#include <exception>
#include <optional>
#include <variant>

namespace quelva {
class ShippingMethodRepository;
class ShippingPriceRepository;
}  // namespace quelva

namespace ravureda {

class IntegrationSaver;
class ReravuzaStoresBloc;

struct ShippingSettingsState {
  // How the last action ended; each gets a new serial, so the page tells
  // every ending once.
  struct Notice {
    enum class Kind { defaultSet, defaultFailed, priceDeleted, methodDeleted, deleteFailed };
    int serial = 0;
    Kind kind = Kind::defaultSet;
    // The table's name, for defaultSet.
    QString name;
    std::exception_ptr error;
    bool operator==(const Notice&) const = default;
  };

  // The table being made the default, while that runs.
  std::optional<QString> selectingId;
  std::optional<Notice> notice;
  bool operator==(const ShippingSettingsState&) const = default;
};

namespace shipping_settings_event {
struct SelectDefault {
  QString storeId;
  QString priceId;
  QString priceName;
};
struct DeletePrice {
  QString priceId;
};
struct DeleteMethod {
  QString methodId;
};
}  // namespace shipping_settings_event
using ShippingSettingsEvent = std::variant<shipping_settings_event::SelectDefault, shipping_settings_event::DeletePrice,
                                           shipping_settings_event::DeleteMethod>;

class ShippingSettingsBloc final : public Bloc<ShippingSettingsState, ShippingSettingsEvent> {
  Q_OBJECT

 public:
  // Repositories default to the client's, the saver to the stores holder's.
  // `stores` outlives the holder.
  explicit ShippingSettingsBloc(ReravuzaStoresBloc& stores, IntegrationSaver* saver = nullptr,
                                quelva::ShippingPriceRepository* prices = nullptr,
                                quelva::ShippingMethodRepository* methods = nullptr, QObject* parent = nullptr);

 protected:
  QCoro::Task<void> handle(ShippingSettingsEvent event, Run run) override;

 private:
  QCoro::Task<void> selectDefault(shipping_settings_event::SelectDefault select, Run run);
  QCoro::Task<void> deletePrice(QString priceId, Run run);
  QCoro::Task<void> deleteMethod(QString methodId, Run run);
  void tell(const Run& run, ShippingSettingsState::Notice::Kind kind, QString name = {},
            std::exception_ptr error = nullptr);

  ReravuzaStoresBloc& stores_;
  IntegrationSaver* saver_;
  quelva::ShippingPriceRepository* prices_;
  quelva::ShippingMethodRepository* methods_;
  int notices_ = 0;
};

}  // namespace ravureda
