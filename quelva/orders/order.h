/*
 * The structs here name their members twice: as fields, and again in QUELVA_RECORD, whose list is
 * what fromJson() and toJson() work from. A field added without its QF entry compiles but stays
 * out of the JSON. QUELVA_DEFINE_RECORD in order.cpp must name the struct as well. Order,
 * OrderCreate and OrderUpdate are the model, create and update types of OrderRepository, and all
 * three carry their lines as OrderItem. History and custom tags are not fields of Order: the free
 * functions at the end read them out of metadata when asked.
 */
#pragma once
// Orders, their lines, the create and update payloads, and the small records
// that live in an order's (or a store's) metadata.
#include "quelva/core/boxed.h"
#include "quelva/core/packed_json_object.h"
#include "quelva/core/record.h"
#include "quelva/orders/order_status.h"
#include "quelva/shipping/shipping_method.h"
#include "quelva/stores/store.h"

namespace quelva {

// One line of an order, used in stored orders, in both payloads and in price calculations. A new
// field that is neither optional nor orDefault() would make stored orders without it unreadable.
// OrderCalculation::toJson() picks members of the written JSON by name, so renaming a field or
// adding one that affects the price means changing its key list too.
struct OrderItem {
  QString productId;
  QString productName;
  std::optional<QString> productPhotoUrl;
  std::optional<QString> variantPath;
  std::optional<QString> offerCode;
  std::optional<QString> offerName;
  std::optional<QString> sku;
  // These three are marked orDefault(), so a line that arrives without them reads with 0 instead
  // of being refused.
  Number quantity = 0;
  Number price = 0;
  Number discount = 0;
  std::optional<QMap<QString, Number>> addons;

  QUELVA_RECORD(OrderItem, QF(productId), QF(productName), QF(productPhotoUrl), QF(variantPath), QF(offerCode),
                QF(offerName), QF(sku), QF(quantity).orDefault(), QF(price).orDefault(), QF(discount).orDefault(),
                QF(addons))
};

// An order as the server sends it. Whether a missing key is tolerated depends on the field:
// optionals stay empty, orDefault() fields keep their initial value, and a plain field such as
// total makes the order unreadable. In a list reply such an order ends up in
// OrderListPage::unreadable; a single-order reply like that of assign() fails.
struct Order {
  QString id;
  DateTime createdAt;
  DateTime updatedAt;
  // Kept as text: every loaded order holds it, one order at a time reads it.
  PackedJsonObject metadata;
  QStringList references;
  std::optional<QString> customerName;
  std::optional<QString> customerPhone;
  std::optional<QString> customerEmail;
  std::optional<QString> customerNote;
  std::optional<QString> customerIp;
  std::optional<QString> internalNote;
  std::optional<QString> shippingAddress;
  std::optional<QString> shippingCity;
  std::optional<QString> shippingState;
  std::optional<QString> shippingCountry;
  std::optional<QString> shippingMethodId;
  std::optional<QString> shippingNote;
  std::optional<QString> trackingCode;
  std::optional<QString> paymentMethodId;
  ShippingType shippingType = ShippingType::home;
  QStringList tags;
  // Not marked orDefault(), unlike tags and references: an order sent without its lines is not
  // taken for an order with none.
  QList<OrderItem> items;
  Number subtotal;
  // Empty means no shipping price was given, which differs from a price of 0; keep that
  // distinction when adding up or displaying.
  std::optional<Number> shippingPrice;
  Number total;
  Number calculatedTotal;
  std::optional<Number> manualTotal;
  Number discount = 0;
  std::optional<QString> coupon;
  QString storeId;
  std::optional<QString> source;
  std::optional<QString> confirmerId;
  // The initial value serves orders built in code. The record list does not mark this field
  // orDefault(), as it does the payment and delivery statuses, so do not count on draft for a
  // reply without a status.
  OrderStatus status = OrderStatus::draft;
  PaymentStatus paymentStatus = PaymentStatus::unpaid;
  DeliveryStatus deliveryStatus = DeliveryStatus::pending;
  std::optional<QString> customStatus;
  JsonObject customFields;
  // The order's store and shipping method, when the server includes them.
  // Boxed: a list of thousands of orders mostly comes without them, and an
  // empty std::optional<Store> would still take a store's size (over 3 KB)
  // in every order.
  Boxed<Store> store;
  Boxed<ShippingMethod> shippingMethod;

  QUELVA_RECORD(Order, QF(id), QF(createdAt), QF(updatedAt), QF(metadata).orDefault(), QF(references).orDefault(),
                QF(customerName), QF(customerPhone), QF(customerEmail), QF(customerNote), QF(customerIp),
                QF(internalNote), QF(shippingAddress), QF(shippingCity), QF(shippingState), QF(shippingCountry),
                QF(shippingMethodId), QF(shippingNote), QF(trackingCode), QF(paymentMethodId), QF(shippingType),
                QF(tags).orDefault(), QF(items), QF(subtotal), QF(shippingPrice), QF(total), QF(calculatedTotal),
                QF(manualTotal), QF(discount).orDefault(), QF(coupon), QF(storeId), QF(source), QF(confirmerId),
                QF(status), QF(paymentStatus).orDefault(), QF(deliveryStatus).orDefault(), QF(customStatus),
                QF(customFields).orDefault(), QF(store),
                QF(shippingMethod))
};

// What a new order is created from. Almost everything is optional, so a value nobody set stays
// distinguishable from an empty text or a 0. The exceptions are shippingType, items and metadata,
// which hold home, an empty list and a default JsonObject until they are set. There is no
// customStatus here; OrderUpdate has one.
struct OrderCreate {
  std::optional<QString> id;
  std::optional<QString> customerName;
  std::optional<QString> shippingNote;
  std::optional<QString> customerPhone;
  std::optional<QString> customerEmail;
  std::optional<QString> customerNote;
  std::optional<QString> customerIp;
  std::optional<QString> shippingAddress;
  std::optional<QString> shippingCity;
  std::optional<QString> shippingState;
  std::optional<QString> shippingCountry;
  ShippingType shippingType = ShippingType::home;
  std::optional<QString> shippingMethodId;
  std::optional<QString> trackingCode;
  std::optional<QString> paymentMethodId;
  QList<OrderItem> items;
  std::optional<QString> internalNote;
  // No screen sets these on a create: they always travel as null.
  std::optional<QStringList> tags;
  std::optional<Number> subtotal;
  std::optional<Number> shippingPrice;
  std::optional<Number> total;
  std::optional<Number> manualTotal;
  std::optional<Number> discount;
  std::optional<QString> coupon;
  std::optional<QString> storeId;
  std::optional<QString> source;
  std::optional<OrderStatus> status;
  std::optional<PaymentStatus> paymentStatus;
  std::optional<DeliveryStatus> deliveryStatus;
  std::optional<JsonObject> customFields;
  JsonObject metadata;
  std::optional<QStringList> references;

  QUELVA_RECORD(OrderCreate, QF(id), QF(customerName), QF(shippingNote), QF(customerPhone), QF(customerEmail),
                QF(customerNote), QF(customerIp), QF(shippingAddress), QF(shippingCity), QF(shippingState),
                QF(shippingCountry), QF(shippingType), QF(shippingMethodId), QF(trackingCode), QF(paymentMethodId),
                QF(items).orDefault(), QF(internalNote), QF(tags), QF(subtotal), QF(shippingPrice), QF(total),
                QF(manualTotal), QF(discount), QF(coupon), QF(storeId), QF(source), QF(status), QF(paymentStatus),
                QF(deliveryStatus), QF(customFields), QF(metadata).orDefault(), QF(references))
};

// A change to an existing order. Fields that travel in JSON are optional here, even those that are
// plain in OrderCreate, so that an untouched field can be told from one set to its default: an
// empty shippingType is not home.
struct OrderUpdate {
  std::optional<QString> customerName;
  std::optional<QString> shippingNote;
  std::optional<QString> customerPhone;
  std::optional<QString> customerEmail;
  std::optional<QString> customerNote;
  std::optional<QString> customerIp;
  std::optional<QString> shippingAddress;
  std::optional<QString> shippingCity;
  std::optional<QString> shippingState;
  std::optional<QString> shippingCountry;
  std::optional<ShippingType> shippingType;
  std::optional<QString> shippingMethodId;
  std::optional<QString> trackingCode;
  std::optional<QString> paymentMethodId;
  // A given but empty list is a value of its own, distinct from no list; test has_value() before
  // looking at the size.
  std::optional<QList<OrderItem>> items;
  std::optional<Number> subtotal;
  std::optional<Number> shippingPrice;
  std::optional<Number> total;
  std::optional<Number> manualTotal;
  std::optional<Number> discount;
  std::optional<QString> coupon;
  std::optional<QString> source;
  std::optional<QString> internalNote;
  std::optional<QStringList> tags;
  std::optional<QString> storeId;
  std::optional<OrderStatus> status;
  std::optional<PaymentStatus> paymentStatus;
  std::optional<DeliveryStatus> deliveryStatus;
  std::optional<QString> customStatus;
  std::optional<JsonObject> customFields;
  std::optional<JsonObject> metadata;
  std::optional<QStringList> references;
  // Marked notInJson(), so this list is not a member of the record's JSON, and it is the one field
  // here that is not optional.
  QStringList setToNull;

  QUELVA_RECORD(OrderUpdate, QF(customerName), QF(shippingNote), QF(customerPhone), QF(customerEmail),
                QF(customerNote), QF(customerIp), QF(shippingAddress), QF(shippingCity), QF(shippingState),
                QF(shippingCountry), QF(shippingType), QF(shippingMethodId), QF(trackingCode), QF(paymentMethodId),
                QF(items), QF(subtotal), QF(shippingPrice), QF(total), QF(manualTotal), QF(discount), QF(coupon),
                QF(source), QF(internalNote), QF(tags), QF(storeId), QF(status), QF(paymentStatus),
                QF(deliveryStatus), QF(customStatus), QF(customFields), QF(metadata), QF(references),
                QF(setToNull).notInJson())
};

// History entries go out as the machine's local time without a zone, as the
// server reads them; readers accept any ISO 8601 text.
struct OrderHistoryEvent {
  // No field of this record is marked orDefault(), so writers should fill them all; an entry that
  // does not read makes orderHistory() throw for the whole order.
  DateTime createdAt;
  OrderStatus status = OrderStatus::draft;
  DeliveryStatus deliveryStatus = DeliveryStatus::pending;
  PaymentStatus paymentStatus = PaymentStatus::unpaid;
  QString message;
  QString code;
  // Plain text here, while the two tag records below keep their userId optional.
  QString userId;

  QUELVA_RECORD(OrderHistoryEvent, QF(createdAt), QF(status), QF(deliveryStatus), QF(paymentStatus), QF(message),
                QF(code), QF(userId))
};

// A colour arrives as any JSON number (some writers send reals) and is kept as
// the truncated 32-bit ARGB integer.
qint64 colorFromJson(const Json::Raw& value);

// A tag as defined in a store's metadata, and also the copy that is embedded in an order's tag
// history.
struct CustomOrderTag {
  std::optional<QString> userId;
  QString name;
  std::optional<QString> note;
  // Kept in 64 bits because an opaque colour does not fit a signed 32-bit integer: 0xFF000000 is
  // 4278190080, above the limit of 2147483647.
  qint64 color = 0;

  QUELVA_RECORD(CustomOrderTag, QF(userId), QF(name), QF(note), QF(color).readWith(&colorFromJson))
};

struct CustomOrderTagHistory {
  std::optional<QString> userId;
  // The tag by value, not a reference into the store's list, so renaming or recolouring the
  // store's tag leaves past entries as they were.
  CustomOrderTag tag;
  std::optional<QString> note;
  DateTime createdAt;

  QUELVA_RECORD(CustomOrderTagHistory, QF(userId), QF(tag), QF(note), QF(createdAt))
};

// The entries kept in metadata, read afresh on each call in their stored
// order; a bad entry fails the whole read.
QList<OrderHistoryEvent> orderHistory(const Order& order);
// An order whose metadata lacks the key gives an empty list, not an error.
QList<CustomOrderTagHistory> customOrderTagHistories(const Order& order);
// The store's own order tags, from a store's metadata.
QList<CustomOrderTag> customOrderTags(const JsonObject& storeMetadata);

}  // namespace quelva
