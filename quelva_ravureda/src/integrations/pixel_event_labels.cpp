/*
 * Turns a pixel event into its label in the current language and lists the labels of a whole event
 * enum. pixelEventLabels walks the indexes of the enum's texts, casts each to the enum and lets
 * the type choose the pixelEventLabel overload, so position i in the list stands for event value
 * i. That needs enumerators numbered from 0 without gaps.
 */
#include "quelva_ravureda/src/integrations/pixel_event_labels.h"

#include "quelva/integrations/pixel_integrations.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_integrations.h"

namespace ravureda {

namespace {

// Looked up on each call, so a list built earlier keeps the old language until it is built again.
const auto& pixelEventTexts() { return LocaleSettings::instance().currentTranslations().app().integrations().pixelEvents(); }

}  // namespace

QString pixelEventLabel(quelva::MetaPixelEvent event) {
  const auto& texts = pixelEventTexts();
  using Event = quelva::MetaPixelEvent;
  switch (event) {
    case Event::none: return texts.none();
    case Event::lead: return texts.lead();
    case Event::purchase: return texts.purchase();
    case Event::viewContent: return texts.viewContent();
    case Event::addToCart: return texts.addToCart();
    case Event::initiateCheckout: return texts.initiateCheckout();
  }
  return {};
}

QString pixelEventLabel(quelva::TiktokPixelEvent event) {
  const auto& texts = pixelEventTexts();
  using Event = quelva::TiktokPixelEvent;
  switch (event) {
    case Event::none: return texts.none();
    case Event::viewContent: return texts.viewContent();
    case Event::addToWishlist: return texts.addToWishlist();
    case Event::search: return texts.search();
    case Event::addPaymentInfo: return texts.addPaymentInfo();
    case Event::addToCart: return texts.addToCart();
    case Event::initiateCheckout: return texts.initiateCheckout();
    case Event::placeAnOrder: return texts.placeAnOrder();
    case Event::completeRegistration: return texts.completeRegistration();
    case Event::purchase: return texts.purchase();
  }
  return {};
}

template <typename Event>
QStringList pixelEventLabels() {
  QStringList labels;
  const qsizetype count = quelva::enumTexts<Event>().size();
  for (qsizetype i = 0; i < count; ++i) labels.append(pixelEventLabel(static_cast<Event>(i)));
  return labels;
}

// The template's body is in this source file, so each event enum used elsewhere needs its
// instantiation here and its own pixelEventLabel overload.
template QStringList pixelEventLabels<quelva::MetaPixelEvent>();
template QStringList pixelEventLabels<quelva::TiktokPixelEvent>();

}  // namespace ravureda
