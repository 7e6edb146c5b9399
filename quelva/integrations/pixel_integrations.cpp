/*
 * Gives pixel events their two texts: the platform's name, derived from the enum's JSON text, and
 * the Arabic label, looked up in one switch for each platform. A new event therefore gets its name
 * by itself but needs a label case of its own.
 */
#include "quelva/integrations/pixel_integrations.h"

#include "quelva/core/record_codec.h"

namespace quelva {

namespace {

// The standard names are the JSON texts with a capital first letter.
template <typename E>
QString standardName(E event) {
  QString text = enumText(event);
  // "placeAnOrder" becomes "PlaceAnOrder", and none becomes "None". Writing to index 0 relies on
  // the enum text not being empty.
  text[0] = text[0].toUpper();
  return text;
}

}  // namespace

QString name(MetaPixelEvent event) { return standardName(event); }
QString name(TiktokPixelEvent event) { return standardName(event); }

QString label(MetaPixelEvent event) {
  // There is no default case, so a compiler that checks switches over enums can point out an event
  // without a label.
  switch (event) {
    case MetaPixelEvent::none: return QStringLiteral("غير محدد");
    // Reads as "registering an order", not as a literal "lead".
    case MetaPixelEvent::lead: return QStringLiteral("تسجيل طلب");
    case MetaPixelEvent::purchase: return QStringLiteral("شراء");
    case MetaPixelEvent::viewContent: return QStringLiteral("عرض محتوى");
    case MetaPixelEvent::addToCart: return QStringLiteral("إضافة إلى السلة");
    case MetaPixelEvent::initiateCheckout: return QStringLiteral("تهيئة الدفع");
  }
  return {};
}

QString label(TiktokPixelEvent event) {
  switch (event) {
    case TiktokPixelEvent::none: return QStringLiteral("غير محدد");
    case TiktokPixelEvent::viewContent: return QStringLiteral("عرض محتوى");
    case TiktokPixelEvent::addToWishlist: return QStringLiteral("إضافة إلى قائمة الرغبات");
    case TiktokPixelEvent::search: return QStringLiteral("بحث");
    case TiktokPixelEvent::addPaymentInfo: return QStringLiteral("إضافة معلومات الدفع");
    case TiktokPixelEvent::addToCart: return QStringLiteral("إضافة إلى السلة");
    case TiktokPixelEvent::initiateCheckout: return QStringLiteral("تهيئة الدفع");
    case TiktokPixelEvent::placeAnOrder: return QStringLiteral("تقديم طلب");
    case TiktokPixelEvent::completeRegistration: return QStringLiteral("إكمال التسجيل");
    case TiktokPixelEvent::purchase: return QStringLiteral("شراء");
  }
  // Reached only by a value outside the enumerators, which gets an empty label.
  return {};
}

}  // namespace quelva

namespace quelva {

QUELVA_DEFINE_RECORD(MetaPixel)
QUELVA_DEFINE_RECORD(FacebookMarketingOAuth)
QUELVA_DEFINE_RECORD(MetaPixelIntegration)
QUELVA_DEFINE_RECORD(TiktokPixel)
QUELVA_DEFINE_RECORD(TiktokPixelIntegration)

}  // namespace quelva
