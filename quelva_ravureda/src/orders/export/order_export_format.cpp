/*
 * Turns a list of orders into the text or bytes of an export file, and supplies its name,
 * extension and MIME type. Each order becomes either one CSV row or one JSON object, and the
 * finished text ends up as UTF-8. Every content function runs through the same two builders: given
 * an ExportWriting, they count orders into it and can stop early; given a null pointer, they run
 * to the end. The builders only read the orders, and the two atomics in ExportWriting are all they
 * share with another thread.
 */
#include "quelva_ravureda/src/orders/export/order_export_format.h"

#include "quelva/core/date_time.h"
#include "quelva/core/enum.h"
#include "quelva/core/json_raw.h"
#include "quelva/orders/order.h"
#include "quelva_ravureda/src/core/helpers/csv_file.h"

#include <array>

namespace ravureda {

namespace {

using quelva::Json;
using quelva::Order;

// The column headers, the same in every interface language: the file's
// readers match columns by them.
constexpr std::array<const char16_t*, 24> kExportCsvHeaders{
    u"ID",           u"رقم الطلب",    u"التاريخ",        u"اسم العميل",     u"الهاتف",      u"البريد",
    u"الولاية",      u"البلدية",      u"العنوان",        u"الحالة",         u"حالة الدفع",  u"حالة التوصيل",
    u"المنتجات",     u"الكمية",       u"المجموع الفرعي", u"سعر التوصيل",    u"الخصم",       u"المجموع",
    u"طريقة الشحن",  u"ملاحظات العميل", u"ملاحظات داخلية", u"الكوبون",       u"المصدر",      u"التاجز"};

// The switch has no default, so compilers that check enum switches can report a status added
// without a label. A value outside the cases gives an empty view: the cell is blank, but the row
// keeps its columns.
QStringView exportStatusLabel(quelva::OrderStatus status) {
  using S = quelva::OrderStatus;
  switch (status) {
    case S::draft: return u"مسودة";
    case S::pending: return u"قيد الانتظار";
    case S::review: return u"قيد المراجعة";
    case S::accepted: return u"مقبول";
    case S::processing: return u"قيد المعالجة";
    case S::completed: return u"مكتمل";
    case S::cancelled: return u"ملغي";
  }
  return {};
}

// The row writer appends these labels without CSV escaping, so a label must hold no comma, quote
// or line break.
QStringView exportPaymentLabel(quelva::PaymentStatus status) {
  using S = quelva::PaymentStatus;
  switch (status) {
    case S::unpaid: return u"غير مدفوع";
    case S::paid: return u"مدفوع";
    case S::received: return u"مستلم";
  }
  return {};
}

// The pending label reads the same as the one for a pending order; only the column tells them
// apart.
QStringView exportDeliveryLabel(quelva::DeliveryStatus status) {
  using S = quelva::DeliveryStatus;
  switch (status) {
    case S::pending: return u"قيد الانتظار";
    case S::delivering: return u"جاري التوصيل";
    case S::delivered: return u"تم التوصيل";
    case S::returned: return u"مرتجع";
  }
  return {};
}

// None becomes a default Json value rather than a skipped key, so each order object has the same
// keys. An empty string stays a string and so differs from none.
Json exportText(const std::optional<QString>& value) { return value ? Json(*value) : Json(); }

// Carries more than the CSV row: item lines with their own price and discount, tags as an array,
// the update time and the custom fields. Statuses go out as enumText gives them, not as the Arabic
// labels.
Json exportOrderObject(const Order& order) {
  Json customer = Json::object();
  customer.set(QStringLiteral("name"), exportText(order.customerName));
  customer.set(QStringLiteral("phone"), exportText(order.customerPhone));
  customer.set(QStringLiteral("email"), exportText(order.customerEmail));
  customer.set(QStringLiteral("note"), exportText(order.customerNote));

  Json shipping = Json::object();
  shipping.set(QStringLiteral("state"), exportText(order.shippingState));
  shipping.set(QStringLiteral("city"), exportText(order.shippingCity));
  shipping.set(QStringLiteral("address"), exportText(order.shippingAddress));
  shipping.set(QStringLiteral("type"), quelva::enumText(order.shippingType));
  shipping.set(QStringLiteral("methodId"), exportText(order.shippingMethodId));
  // A missing price stays distinct from a price of zero here, while the CSV row writes "0" for it.
  shipping.set(QStringLiteral("price"), order.shippingPrice ? order.shippingPrice->toJson() : Json());

  Json items = Json::array();
  for (const quelva::OrderItem& item : order.items) {
    Json line = Json::object();
    line.set(QStringLiteral("productId"), item.productId);
    line.set(QStringLiteral("productName"), item.productName);
    line.set(QStringLiteral("variantPath"), exportText(item.variantPath));
    line.set(QStringLiteral("price"), item.price.toJson());
    line.set(QStringLiteral("quantity"), item.quantity.toJson());
    line.set(QStringLiteral("discount"), item.discount.toJson());
    line.set(QStringLiteral("sku"), exportText(item.sku));
    items.append(std::move(line));
  }

  Json tags = Json::array();
  for (const QString& tag : order.tags) tags.append(tag);

  Json out = Json::object();
  out.set(QStringLiteral("id"), order.id);
  // Same cut as the CSV's second column: "a1b2c3d4-e5f6" gives "a1b2c3d4", and a shorter id is
  // kept whole.
  out.set(QStringLiteral("shortId"), order.id.left(8));
  out.set(QStringLiteral("createdAt"), order.createdAt.toIso8601());
  out.set(QStringLiteral("updatedAt"), order.updatedAt.toIso8601());
  out.set(QStringLiteral("customer"), std::move(customer));
  out.set(QStringLiteral("shipping"), std::move(shipping));
  out.set(QStringLiteral("status"), quelva::enumText(order.status));
  out.set(QStringLiteral("paymentStatus"), quelva::enumText(order.paymentStatus));
  out.set(QStringLiteral("deliveryStatus"), quelva::enumText(order.deliveryStatus));
  out.set(QStringLiteral("items"), std::move(items));
  out.set(QStringLiteral("subtotal"), order.subtotal.toJson());
  out.set(QStringLiteral("discount"), order.discount.toJson());
  out.set(QStringLiteral("total"), order.total.toJson());
  out.set(QStringLiteral("coupon"), exportText(order.coupon));
  out.set(QStringLiteral("source"), exportText(order.source));
  out.set(QStringLiteral("tags"), std::move(tags));
  out.set(QStringLiteral("internalNote"), exportText(order.internalNote));
  out.set(QStringLiteral("customStatus"), exportText(order.customStatus));
  out.set(QStringLiteral("customFields"), Json(order.customFields));
  return out;
}

// None adds nothing; the comma that keeps the column in place comes from the caller's next().
void appendExportTextField(QString& out, const std::optional<QString>& value) {
  if (value) appendCsvTextField(out, *value);
}

// The cells must follow the order of kExportCsvHeaders: 24 cells with 23 next() calls between
// them. next() runs even after an empty cell, or later values would slide under the wrong header.
// Free text goes through appendCsvTextField; numbers, labels and the date are appended raw.
void appendExportCsvRow(QString& out, const Order& order) {
  const auto next = [&out] { out += u','; };
  appendCsvTextField(out, order.id);
  next();
  appendCsvTextField(out, QStringView(order.id).left(8));
  next();
  // "yyyy-MM-dd HH:mm" in the zone the record holds.
  out += QStringView(order.createdAt.toText()).left(16);
  next();
  appendExportTextField(out, order.customerName);
  next();
  appendExportTextField(out, order.customerPhone);
  next();
  appendExportTextField(out, order.customerEmail);
  next();
  appendExportTextField(out, order.shippingState);
  next();
  appendExportTextField(out, order.shippingCity);
  next();
  appendExportTextField(out, order.shippingAddress);
  next();
  out += exportStatusLabel(order.status);
  next();
  out += exportPaymentLabel(order.paymentStatus);
  next();
  out += exportDeliveryLabel(order.deliveryStatus);
  next();
  // All items share one cell: two of "Shirt" and one of "Cap" give "Shirt x2, Cap x1", and the
  // quantity column gets 3. The joined text holds commas itself, so it has to be written as a CSV
  // text field.
  QString products;
  qint64 quantity = 0;
  for (qsizetype i = 0; i < order.items.size(); ++i) {
    const quelva::OrderItem& item = order.items[i];
    if (i > 0) products += QStringLiteral(", ");
    products += item.productName;
    products += QStringLiteral(" x");
    products += item.quantity.toText();
    quantity += item.quantity.toInt();
  }
  appendCsvTextField(out, products);
  next();
  out += QString::number(quantity);
  next();
  out += order.subtotal.toText();
  next();
  out += order.shippingPrice ? order.shippingPrice->toText() : QStringLiteral("0");
  next();
  out += order.discount.toText();
  next();
  out += order.total.toText();
  next();
  if (order.shippingMethod) appendCsvTextField(out, order.shippingMethod->name);
  next();
  appendExportTextField(out, order.customerNote);
  next();
  appendExportTextField(out, order.internalNote);
  next();
  appendExportTextField(out, order.coupon);
  next();
  appendExportTextField(out, order.source);
  next();
  appendCsvTextField(out, order.tags.join(QStringLiteral(", ")));
}

}  // namespace

namespace {

// Whether the writing goes on after one more order.
bool exportGoesOn(ExportWriting* writing) {
  // Without an ExportWriting there is nothing to count or stop.
  if (writing == nullptr) return true;
  // Relaxed order is enough: the counter and the flag stand alone, and no other data is handed
  // over through them.
  writing->written.fetch_add(1, std::memory_order_relaxed);
  return !writing->stop.load(std::memory_order_relaxed);
}

// Returns none when stopped, dropping the rows built so far. With no orders the flag is never read
// and the header row alone comes back.
std::optional<QString> exportCsvText(const OrderList& orders, ExportWriting* writing) {
  QString out;
  // About 300 characters a row; one allocation for most exports.
  out.reserve(512 + orders.size() * 320);
  for (std::size_t c = 0; c < kExportCsvHeaders.size(); ++c) {
    if (c > 0) out += u',';
    appendCsvField(out, QStringView(kExportCsvHeaders[c]));
  }
  for (const OrderRef& order : orders) {
    // The line break goes before each row, which is why none follows the last one.
    out += QStringLiteral("\r\n");
    appendExportCsvRow(out, *order);
    if (!exportGoesOn(writing)) return std::nullopt;
  }
  return out;
}

std::optional<QByteArray> exportJsonBytes(const OrderList& orders, ExportWriting* writing) {
  Json all = Json::array();
  // get_ref needs the value to be an array already, so it must follow Json::array().
  all.raw().get_ref<Json::Raw::array_t&>().reserve(static_cast<std::size_t>(orders.size()));
  for (const OrderRef& order : orders) {
    all.append(exportOrderObject(*order));
    if (!exportGoesOn(writing)) return std::nullopt;
  }
  // By now every order is counted but the text is not yet made, so a full count does not mean the
  // bytes are ready. A stop set from here on has no effect.
  return all.dump(2);
}

std::optional<QByteArray> exportBytes(const OrderList& orders, ExportFormat format, ExportWriting* writing) {
  // The JSON text is UTF-8 already; only the CSV is built as text.
  if (format == ExportFormat::json) return exportJsonBytes(orders, writing);
  std::optional<QString> text = exportCsvText(orders, writing);
  if (!text) return std::nullopt;
  return text->toUtf8();
}

}  // namespace

// Dereferencing is valid because a null ExportWriting never stops the builder; a new path
// returning none would break this and the two functions below.
QString ordersToCsv(const OrderList& orders) { return *exportCsvText(orders, nullptr); }

QString ordersToJson(const OrderList& orders) { return QString::fromUtf8(*exportJsonBytes(orders, nullptr)); }

QByteArray exportFileContent(const OrderList& orders, ExportFormat format) {
  return *exportBytes(orders, format, nullptr);
}

// The count is added to and never reset, so each export needs a fresh ExportWriting.
std::optional<QByteArray> exportFileContent(const OrderList& orders, ExportFormat format, ExportWriting& writing) {
  return exportBytes(orders, format, &writing);
}

// Unlike the creation date in the rows, the time is converted to local: 4 March 2025, 09:05:07
// gives "orders_20250304_090507.csv". Two exports of one format within the same second get the
// same name.
QString exportFileName(const quelva::DateTime& at, ExportFormat format) {
  const QString stamp = at.toLocal().toQDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss"));
  return QStringLiteral("orders_") + stamp + u'.' + exportExtension(format);
}

// Anything but csv counts as JSON here and in exportExtension, while exportBytes treats anything
// but json as CSV. A new format therefore needs a case in all three, or name and content disagree.
QString exportMimeType(ExportFormat format) {
  return format == ExportFormat::csv ? QStringLiteral("text/csv") : QStringLiteral("application/json");
}

QString exportExtension(ExportFormat format) {
  return format == ExportFormat::csv ? QStringLiteral("csv") : QStringLiteral("json");
}

}  // namespace ravureda
