#pragma once
// The sections of the integrations page and the cards each one holds. Every
// card of the page enters through the registry, under its slot's name in its
// section; a slot whose card is not registered shows a placeholder card of
// that name, so the page keeps its shape while cards are still to come.

#include "quelva_ravureda/src/integrations/carrier_card_kit.h"

#include <QList>
#include <QString>

#include <functional>
#include <map>

class QWidget;

namespace quelva {
struct Store;
}

namespace ravureda {

class ReravuzaStoresBloc;
struct PixelCardServices;
struct PaymentCardServices;

// In the page's order, top to bottom.
enum class IntegrationSection {
  ai,
  shipping,
  advertising,
  analytics,
  security,
  payment,
  customFields,
  importTools,
  dispatcher,
  orderConfirmation,
};

// What a card is built with; the page builds its cards again for every
// changed store.
struct IntegrationCardContext {
  ReravuzaStoresBloc& holder;
  const quelva::Store& store;
  CarrierPageOpener go;  // opens a page of the program; may be empty
  // What the payment card reads of the platform; none offers no methods.
  const PaymentCardServices* payment = nullptr;
  // What the pixel cards ask of the platform (the catalogue link, the test
  // events); none: they cannot.
  const PixelCardServices* pixels = nullptr;
  // The platform's API address, which begins the carriers' webhook addresses.
  QString apiBaseUrl;
};
using IntegrationCardBuilder = std::function<QWidget*(const IntegrationCardContext& context)>;

class IntegrationCardRegistry {
 public:
  // Every section, in the page's order.
  [[nodiscard]] static const QList<IntegrationSection>& sections();
  // The card slots of `section`, in their order.
  [[nodiscard]] static const QList<QString>& slotsOf(IntegrationSection section);

  // Registers the card of `slot`, which must be one of the section's slots
  // (std::invalid_argument otherwise); a later registration replaces it.
  void add(IntegrationSection section, const QString& slot, IntegrationCardBuilder builder);
  // The registered builder of `slot`, or null.
  [[nodiscard]] const IntegrationCardBuilder* find(const QString& slot) const;

 private:
  std::map<QString, IntegrationCardBuilder> builders_;
};

// The program's registry, holding every card built so far.
[[nodiscard]] IntegrationCardRegistry& integrationCardRegistry();

// The page's grid columns for a window `windowWidth` logical pixels wide:
// 1 below 500, 2 from 500, 3 from 960, 4 from 1280.
[[nodiscard]] int integrationGridColumns(double windowWidth);

// A section's badge: its card count on two digits ("01", "08").
[[nodiscard]] QString integrationSectionBadge(int count);

}  // namespace ravureda
