#pragma once
// The add and edit sheet of the legacy shipping methods page: the two
// pictures, the name, the status and visibility policy, and one home price
// per wilaya. Its save creates the method (or updates the edited one) and
// tells the application's stores holder.

#include "quelva/shipping/shipping_method.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

namespace quelva {
class ShippingMethodRepository;
}

namespace ravureda {

class PanelRoute;
class ReravuzaStoresBloc;

inline constexpr int kShippingMethodSheetWilayas = 58;

// What the sheet gathers for its save.
struct ShippingMethodDraft {
  QString storeId;
  // None for a new method.
  std::optional<quelva::ShippingMethod> edited;
  QString name;
  std::optional<QString> logoUrl;
  std::optional<QString> ondarkLogoUrl;
  quelva::ShippingMethodStatus status = quelva::ShippingMethodStatus::published;
  quelva::ShippingMethodPolicy policy = quelva::ShippingMethodPolicy::private_;
  // One text per wilaya, in wilaya order: the home price.
  QStringList prices;
};

// The price texts the sheet opens with: "0" where the method has no entry
// (and for a new method), the entry's home price where it has one, empty
// where the entry offers no home delivery.
[[nodiscard]] QStringList shippingMethodSheetPrices(const std::optional<quelva::ShippingMethod>& method);
// The 58 entries the save writes: the typed home price at element 1 (an
// empty text is no home delivery), the edited method's desk price kept at
// element 0; an entry with neither price is null.
[[nodiscard]] quelva::ShippingMethodRates shippingMethodDraftRates(const ShippingMethodDraft& draft);

// POST "/shipping_methods" for a new method, else PUT "/shipping_methods/{id}";
// the stores holder then puts the saved method first in its list (in place
// of the edited one). A failure is thrown and tells the holder nothing.
QCoro::Task<quelva::ShippingMethod> saveShippingMethodDraft(ShippingMethodDraft draft, ReravuzaStoresBloc& stores,
                                                            quelva::ShippingMethodRepository& methods);

// Opens the sheet over `context` (for a new method without `method`) and
// returns at once; it saves through `methods` (which outlives it).
PanelRoute* showShippingMethodSheet(QWidget* context, ReravuzaStoresBloc& stores, const QString& storeId,
                                    const std::optional<quelva::ShippingMethod>& method,
                                    quelva::ShippingMethodRepository& methods);

}  // namespace ravureda
