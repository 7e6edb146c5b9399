/*
 * Ties the cards of the integrations page to their sections and hands out the builder of each one.
 * Two fixed tables set the layout: the order of the sections, and the slot names inside each. The
 * registry maps a slot name to a builder, and add() checks the name against those tables before it
 * stores anything. The shared registry fills itself with the built-in cards on first use; the page
 * then walks sections() and slotsOf(), asks find() for each slot and calls the builder with a
 * context. The order of registration therefore has no effect on the order on the page.
 */
#include "quelva_ravureda/src/integrations/integration_sections.h"

#include "quelva/stores/store.h"
#include "quelva_ravureda/src/integrations/carrier_cards.h"
#include "quelva_ravureda/src/integrations/google_sheets/google_sheets_card.h"
#include "quelva_ravureda/src/integrations/webhooks/webhooks_card.h"
#include "quelva_ravureda/src/integrations/widgets/ai_integration_card.h"
#include "quelva_ravureda/src/integrations/widgets/data_integration_cards.h"
#include "quelva_ravureda/src/integrations/widgets/dispatcher_integration_card.h"
#include "quelva_ravureda/src/integrations/widgets/ecomanager_integration_card.h"
#include "quelva_ravureda/src/integrations/widgets/ecotrack_integration_card.h"
#include "quelva_ravureda/src/integrations/widgets/google_analytics_card.h"
#include "quelva_ravureda/src/integrations/widgets/maystro_delivery_integration_card.h"
#include "quelva_ravureda/src/integrations/widgets/payment_integration_card.h"
#include "quelva_ravureda/src/integrations/widgets/pixel_integration_cards.h"
#include "quelva_ravureda/src/integrations/widgets/zimou_integration_card.h"
#include "quelva_ravureda/src/integrations/widgets/zrexpress_integration_card.h"
#include "quelva_ravureda/src/integrations/yalidine_integration_card.h"
#include "quelva_ravureda/src/widgets/for_screen.h"

#include <stdexcept>

namespace ravureda {
namespace {

// The cards that are built, each in its section.
void registerBuiltInIntegrationCards(IntegrationCardRegistry& cards) {
  using S = IntegrationSection;
  // The names in these calls must match their entries in slotsOf() letter for letter, as add()
  // throws on any other. A new card needs both the name in its section's list and a registration
  // here; with the name alone the page shows a placeholder.
  cards.add(S::ai, QStringLiteral("AiIntegrationCard"),
            [](const IntegrationCardContext& c) { return aiIntegrationCard(c.holder, c.store); });
  cards.add(S::shipping, QStringLiteral("EcotrackIntegrationCard"), [](const IntegrationCardContext& c) {
    return ecotrackIntegrationCard(c.holder, c.store, c.go);
  });
  cards.add(S::shipping, QStringLiteral("EcomanagerIntegrationCard"),
            [](const IntegrationCardContext& c) { return ecomanagerIntegrationCard(c.holder, c.store); });
  cards.add(S::shipping, QStringLiteral("ZimouIntegrationCard"),
            [](const IntegrationCardContext& c) { return zimouIntegrationCard(c.holder, c.store, c.go); });
  cards.add(S::shipping, QStringLiteral("ZrexpressIntegrationCard"),
            [](const IntegrationCardContext& c) { return zrexpressIntegrationCard(c.holder, c.store, c.go); });
  cards.add(S::shipping, QStringLiteral("MaystroDeliveryIntegrationCard"),
            [](const IntegrationCardContext& c) { return maystroDeliveryIntegrationCard(c.holder, c.store); });
  // Of the cards registered here, this one alone takes the platform's API address.
  cards.add(S::shipping, QStringLiteral("YalidineIntegrationCard"),
            [](const IntegrationCardContext& c) { return yalidineIntegrationCard(c.holder, c.store, c.apiBaseUrl, c.go); });
  cards.add(S::shipping, QStringLiteral("ProcolisIntegrationCard"),
            [](const IntegrationCardContext& c) { return procolisIntegrationCard(c.holder, c.store, c.go); });
  cards.add(S::shipping, QStringLiteral("NoestIntegrationCard"),
            [](const IntegrationCardContext& c) { return noestIntegrationCard(c.holder, c.store, c.go); });
  cards.add(S::advertising, QStringLiteral("MetaPixelIntegrationCard"),
            [](const IntegrationCardContext& c) {
              // The context may carry no pixel services. The card then gets a default-built set,
              // so the null pointer is not followed.
              return metaPixelIntegrationCard(c.holder, c.store, c.pixels ? *c.pixels : PixelCardServices{});
            });
  cards.add(S::advertising, QStringLiteral("TiktokPixelIntegrationCard"),
            [](const IntegrationCardContext& c) {
              return tiktokPixelIntegrationCard(c.holder, c.store, c.pixels ? *c.pixels : PixelCardServices{});
            });
  cards.add(S::analytics, QStringLiteral("GoogleSheetsCard"),
            [](const IntegrationCardContext& c) { return googleSheetsCard(c.holder, c.store, c.go); });
  cards.add(S::analytics, QStringLiteral("WebhooksCard"),
            [](const IntegrationCardContext& c) { return webhooksCard(c.holder, c.store, c.go); });
  cards.add(S::analytics, QStringLiteral("GoogleAnalyticsCard"),
            [](const IntegrationCardContext& c) { return googleAnalyticsIntegrationCard(c.holder, c.store); });
  cards.add(S::payment, QStringLiteral("PaymentIntegrationCard"),
            [](const IntegrationCardContext& c) {
              // A null payment becomes a default-built set here too. In the other case the
              // conditional makes a copy, so what the card receives is not tied to the context's
              // pointer.
              return paymentIntegrationCard(c.holder, c.store, c.payment ? *c.payment : PaymentCardServices{});
            });
  cards.add(S::security, QStringLiteral("SecurityIntegrationCard"),
            [](const IntegrationCardContext& c) { return securityIntegrationCard(c.holder, c.store, c.go); });
  cards.add(S::customFields, QStringLiteral("CustomFieldsIntegrationCard"),
            [](const IntegrationCardContext& c) { return customFieldsIntegrationCard(c.holder, c.store); });
  // Takes the store's id alone, so this card is given neither the holder nor the store's settings.
  cards.add(S::importTools, QStringLiteral("ImportToolsCard"),
            [](const IntegrationCardContext& c) { return importToolsCard(c.store.id, c.go); });
  cards.add(S::orderConfirmation, QStringLiteral("OrderdzIntegrationCard"),
            [](const IntegrationCardContext& c) { return orderdzIntegrationCard(c.holder, c.store); });
  cards.add(S::dispatcher, QStringLiteral("DispatcherIntegrationCard"),
            [](const IntegrationCardContext& c) { return dispatcherIntegrationCard(c.holder, c.store); });
}

}  // namespace

const QList<IntegrationSection>& IntegrationCardRegistry::sections() {
  using S = IntegrationSection;
  // Repeats the enum's order by hand, and the page numbers its sections by position in this list.
  // A section added to the enum appears on the page only once it is listed here too.
  static const QList<IntegrationSection> all{S::ai,      S::shipping,     S::advertising, S::analytics,  S::security,
                                             S::payment, S::customFields, S::importTools, S::dispatcher, S::orderConfirmation};
  return all;
}

// The lists are static, so the returned reference stays valid after the call. Their order is the
// order of the cards in the grid, and their length is the number on the section's badge: the eight
// shipping names give "08".
const QList<QString>& IntegrationCardRegistry::slotsOf(IntegrationSection section) {
  using S = IntegrationSection;
  static const QList<QString> ai{QStringLiteral("AiIntegrationCard")};
  static const QList<QString> shipping{
      QStringLiteral("EcotrackIntegrationCard"),        QStringLiteral("EcomanagerIntegrationCard"),
      QStringLiteral("ZimouIntegrationCard"),           QStringLiteral("ZrexpressIntegrationCard"),
      QStringLiteral("MaystroDeliveryIntegrationCard"), QStringLiteral("YalidineIntegrationCard"),
      QStringLiteral("ProcolisIntegrationCard"),        QStringLiteral("NoestIntegrationCard")};
  static const QList<QString> advertising{QStringLiteral("MetaPixelIntegrationCard"),
                                          QStringLiteral("TiktokPixelIntegrationCard")};
  static const QList<QString> analytics{QStringLiteral("GoogleSheetsCard"), QStringLiteral("WebhooksCard"),
                                        QStringLiteral("GoogleAnalyticsCard")};
  static const QList<QString> security{QStringLiteral("SecurityIntegrationCard")};
  static const QList<QString> payment{QStringLiteral("PaymentIntegrationCard")};
  static const QList<QString> customFields{QStringLiteral("CustomFieldsIntegrationCard")};
  static const QList<QString> importTools{QStringLiteral("ImportToolsCard")};
  static const QList<QString> dispatcher{QStringLiteral("DispatcherIntegrationCard")};
  static const QList<QString> orderConfirmation{QStringLiteral("OrderdzIntegrationCard")};
  // There is no default case, so a compiler that checks enum switches can point out a section
  // added without its list.
  switch (section) {
    case S::ai: return ai;
    case S::shipping: return shipping;
    case S::advertising: return advertising;
    case S::analytics: return analytics;
    case S::security: return security;
    case S::payment: return payment;
    case S::customFields: return customFields;
    case S::importTools: return importTools;
    case S::dispatcher: return dispatcher;
    case S::orderConfirmation: return orderConfirmation;
  }
  // Reached only by a value that is none of the enumerators, such as one cast from an integer.
  return ai;
}

void IntegrationCardRegistry::add(IntegrationSection section, const QString& slot, IntegrationCardBuilder builder) {
  // The test comes first, so a refused name leaves the registry as it was. It is made per section:
  // "WebhooksCard" passes with analytics and throws with shipping.
  if (!slotsOf(section).contains(slot)) throw std::invalid_argument("no such card slot in this section");
  // The key is the slot name alone, which works because no name stands in two sections' lists; a
  // shared name would let one section's card overwrite the other's.
  builders_[slot] = std::move(builder);
}

// The pointer leads into the map, which keeps ownership. Registering other slots does not move it,
// as std::map leaves its nodes in place; a later add() for the same slot changes the builder
// behind it.
const IntegrationCardBuilder* IntegrationCardRegistry::find(const QString& slot) const {
  const auto it = builders_.find(slot);
  return it == builders_.end() ? nullptr : &it->second;
}

IntegrationCardRegistry& integrationCardRegistry() {
  // The lambda runs once, on the first call, even if several threads arrive together. The registry
  // is not deleted, so references to it stay valid while other static objects are destroyed at
  // exit.
  static IntegrationCardRegistry* cards = [] {
    auto* made = new IntegrationCardRegistry;
    registerBuiltInIntegrationCards(*made);
    return made;
  }();
  return *cards;
}

int integrationGridColumns(double windowWidth) {
  // A window 1000 pixels wide gets 3 columns. Should forScreen have no value to give, one column
  // is used.
  return forScreen<int>(windowWidth, ScreenValues<int>{1, 2, 3, 4, std::nullopt}).value_or(1);
}

// The 2 is a minimum width, filled with zeros: 8 gives "08", 10 gives "10", and 100 stays "100".
QString integrationSectionBadge(int count) { return QStringLiteral("%1").arg(count, 2, 10, QLatin1Char('0')); }

}  // namespace ravureda
