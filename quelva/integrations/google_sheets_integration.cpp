/*
 * Holds the default columns of a new sheet and the record definitions of the two types.
 */
#include "quelva/integrations/google_sheets_integration.h"

#include "quelva/core/record_codec.h"

namespace quelva {

// Built on the first call and then shared, so callers that want other columns change their own
// copy. Because the list is local to the function, it is ready whenever a GoogleSheetsIntegration
// is constructed, even during static initialization elsewhere.
const QList<GoogleSheetsColumn>& defaultGoogleSheetsColumns() {
  static const QList<GoogleSheetsColumn> columns = [] {
    static constexpr const char* kFields[][2] = {
        {"id", "معرف الطلب"},
        {"storeId", "معرف المتجر"},
        {"customerName", "اسم العميل"},
        {"customerPhone", "هاتف العميل"},
        {"shippingAddress", "عنوان الشحن"},
        {"shippingCity", "مدينة الشحن"},
        {"shippingState", "ولاية الشحن"},
        {"shippingCountry", "دولة الشحن"},
        {"shippingType", "نوع التوصيل"},
        {"items", "العناصر"},
        {"skus", "معرفات المنتجات"},
        {"quantities", "الكميات"},
        {"total", "الإجمالي"},
        {"subtotal", "المجموع الفرعي"},
        {"shippingPrice", "سعر الشحن"},
        {"status", "الحالة"},
        {"createdAt", "تاريخ الإنشاء"},
        {"updatedAt", "تاريخ آخر تحديث"},
        {"customerNote", "ملاحظة العميل"},
        {"privateNote", "ملاحظة خاصة"},
        {"preview", "معاينة"},
        {"link", "رابط"},
    };
    QList<GoogleSheetsColumn> out;
    // The headers are not Latin-1, so they must be decoded as UTF-8. Each column starts with a
    // null default value.
    for (const auto& [field, name] : kFields)
      out.append(GoogleSheetsColumn{QString::fromUtf8(field), QString::fromUtf8(name), true, Json()});
    return out;
  }();
  return columns;
}

}  // namespace quelva

namespace quelva {

QUELVA_DEFINE_RECORD(GoogleSheetsColumn)
QUELVA_DEFINE_RECORD(GoogleSheetsIntegration)

}  // namespace quelva
