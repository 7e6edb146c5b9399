/*
 * Turns an order into editable values and those values back into the payloads that create, update
 * or price it. A form starts from initial, takes later saved orders in through setOrder, and sends
 * its values through toCreate and toUpdate, which share one set of rules. Figures kept by
 * applyPricing feed the amounts shown. The last save error is read per field by errorMessageOf and
 * trimmed by setCustomField, so those two must agree on which violation belongs to which custom
 * field.
 */
#include "quelva_ravureda/src/orders/update/order_form_state.h"

#include "quelva_ravureda/i18n/locale_format.h"
#include "quelva_ravureda/i18n/strings.h"

#include <QDebug>
#include <QRegularExpression>

namespace ravureda {

using quelva::Json;
using quelva::JsonObject;
using quelva::Number;
using quelva::QuelvaValidationException;
using quelva::QuelvaViolation;

namespace {

// Shared by the lookup, which strips it to get the bare id, and by setCustomField, which puts it
// back on.
const QString kCustomFieldsPrefix = QStringLiteral("customFields.");

// Only a truly empty text becomes none; blanks count as text and are kept.
std::optional<QString> textOrNone(const QString& text) {
  if (text.isEmpty()) return std::nullopt;
  return text;
}

// Used for the log line of a failed lookup. A violation without a field is written as "null: " and
// its message.
QString violationsText(const QList<QuelvaViolation>& violations) {
  QStringList parts;
  for (const QuelvaViolation& v : violations)
    parts << v.field.value_or(QStringLiteral("null")) + QStringLiteral(": ") + v.message;
  return parts.join(QStringLiteral(", "));
}

// Compiled once, on first use. The captured group is a run of characters without spaces, so an id
// containing a space can never be recognised this way.
const QRegularExpression& namedFieldPattern() {
  static const QRegularExpression named(QStringLiteral("^The\\s+(\\S+)\\s+field\\s+"),
                                        QRegularExpression::CaseInsensitiveOption);
  return named;
}

// "The <id> field ...": a rule that names its custom field only in the text.
bool violationNamesField(const QuelvaViolation& violation, const QString& id) {
  // The pattern ignores case but the id does not: "the size field is required" names "size" and
  // not "Size".
  const QRegularExpressionMatch match = namedFieldPattern().match(violation.message);
  return match.hasMatch() && match.captured(1) == id;
}

}  // namespace

QString internalNoteOf(const quelva::Order& order) {
  if (order.internalNote && !order.internalNote->isEmpty()) return *order.internalNote;
  const Json note = order.metadata.value(QStringLiteral("note"));
  return note.isString() ? note.toString() : QString();
}

// Without an order only the store is set and the defaults of the struct stand. With one, stored
// nulls become empty texts, a difference toUpdate undoes later. Here order and given start as the
// same copy; setOrder replaces only the first.
OrderFormState OrderFormState::initial(const std::optional<quelva::Order>& order, QString storeId) {
  OrderFormState state;
  state.storeId = std::move(storeId);
  if (!order) return state;
  const quelva::Order& o = *order;
  state.order = o;
  state.given = o;
  state.customerName = o.customerName.value_or(QString());
  state.customerPhone = o.customerPhone.value_or(QString());
  state.customerEmail = o.customerEmail.value_or(QString());
  state.customerNote = o.customerNote.value_or(QString());
  state.shippingAddress = o.shippingAddress.value_or(QString());
  state.shippingCity = o.shippingCity.value_or(QString());
  state.shippingState = o.shippingState.value_or(QString());
  state.shippingCountry = o.shippingCountry.value_or(QString());
  state.shippingNote = o.shippingNote.value_or(QString());
  state.internalNote = internalNoteOf(o);
  state.manualTotal = o.manualTotal ? o.manualTotal->toText() : QString();
  state.orderStatus = o.status;
  state.paymentStatus = o.paymentStatus;
  state.deliveryStatus = o.deliveryStatus;
  state.shippingType = o.shippingType;
  state.items = o.items;
  state.customFields = o.customFields;
  return state;
}

// Leaves given, pricing, saveError and textsRevision as they are. Views refill their fields only
// when textsRevision grows, so that step belongs to the caller.
void OrderFormState::setOrder(const quelva::Order& saved) {
  order = saved;
  orderStatus = saved.status;
  paymentStatus = saved.paymentStatus;
  deliveryStatus = saved.deliveryStatus;
  shippingType = saved.shippingType;
  customerPhone = saved.customerPhone.value_or(QString());
  customerEmail = saved.customerEmail.value_or(QString());
  // Only a null keeps the typed text; an empty text in the saved order does replace it.
  const auto keep = [](QString& text, const std::optional<QString>& value) {
    if (value) text = *value;
  };
  keep(customerName, saved.customerName);
  keep(customerNote, saved.customerNote);
  keep(shippingAddress, saved.shippingAddress);
  keep(shippingCity, saved.shippingCity);
  keep(shippingState, saved.shippingState);
  keep(shippingCountry, saved.shippingCountry);
  keep(shippingNote, saved.shippingNote);
  internalNote = internalNoteOf(saved);
  manualTotal = saved.manualTotal ? saved.manualTotal->toText() : QString();
  items = saved.items;
  customFields = saved.customFields;
}

// Reads with a decimal point whatever the interface's language: " 12.5 " gives 12.5, while "12,5"
// is no number and gives none.
std::optional<Number> OrderFormState::manualTotalNumber() const {
  const QString trimmed = manualTotal.trimmed();
  if (trimmed.isEmpty()) return std::nullopt;
  bool ok = false;
  const double value = trimmed.toDouble(&ok);
  if (!ok) return std::nullopt;
  return Number(value);
}

double OrderFormState::itemsTotal() const {
  double sum = 0;
  // Two pieces at 250 and one at 100 give 600; no lines give 0.
  for (const quelva::OrderItem& item : items) sum += item.price.toDouble() * item.quantity.toDouble();
  return sum;
}

namespace {

// The members the create and the update payloads share, with the same rules.
template <typename Payload>
void fillOrderPayload(const OrderFormState& state, Payload& payload) {
  // Works for both payload types because they use the same member names. Most texts go out even
  // when empty, but an empty e-mail or country goes out as none.
  payload.customerName = state.customerName;
  payload.customerPhone = state.customerPhone;
  payload.customerNote = state.customerNote;
  payload.customerEmail = textOrNone(state.customerEmail);
  payload.shippingAddress = state.shippingAddress;
  payload.shippingCity = state.shippingCity;
  payload.shippingState = state.shippingState;
  payload.shippingNote = state.shippingNote;
  payload.shippingCountry = textOrNone(state.shippingCountry);
  payload.shippingType = state.shippingType;
  payload.items = state.items;
  payload.manualTotal = state.manualTotalNumber();
  if (state.customFields.size() > 0) payload.customFields = state.customFields;
  payload.storeId = state.storeId;
  payload.status = state.orderStatus;
  payload.paymentStatus = state.paymentStatus;
  payload.deliveryStatus = state.deliveryStatus;
}

}  // namespace

// The id comes from the caller, so the order's identity is settled before the request is made.
quelva::OrderCreate OrderFormState::toCreate(const QString& id) const {
  quelva::OrderCreate create;
  create.id = id;
  fillOrderPayload(*this, create);
  // The note travels in the metadata only.
  if (!internalNote.isEmpty()) create.metadata.set(QStringLiteral("note"), internalNote);
  return create;
}

quelva::OrderUpdate OrderFormState::toUpdate(const JsonObject& storedMetadata) const {
  quelva::OrderUpdate update;
  // Has to run before the comparison below, which corrects the texts it has just filled in.
  fillOrderPayload(*this, update);
  // A text as the order was read (an empty field over a stored null) goes
  // back as it was stored: an unchanged save writes nothing in its place.
  if (order) {
    const auto asStored = [](std::optional<QString>& sent, const std::optional<QString>& stored) {
      // Null and empty compare as equal here. A stored null behind an empty field goes back as
      // null, and a stored empty e-mail, which the shared rules made none, goes back as empty. A
      // real edit differs and is left alone: clearing a stored phone still sends the empty text.
      if (sent.value_or(QString()) == stored.value_or(QString())) sent = stored;
    };
    const quelva::Order& read = *order;
    asStored(update.customerName, read.customerName);
    asStored(update.customerPhone, read.customerPhone);
    asStored(update.customerNote, read.customerNote);
    asStored(update.customerEmail, read.customerEmail);
    asStored(update.shippingAddress, read.shippingAddress);
    asStored(update.shippingCity, read.shippingCity);
    asStored(update.shippingState, read.shippingState);
    asStored(update.shippingNote, read.shippingNote);
    asStored(update.shippingCountry, read.shippingCountry);
  }
  if (!internalNote.isEmpty()) {
    JsonObject metadata = storedMetadata;
    metadata.set(QStringLiteral("note"), internalNote);
    update.metadata = metadata;
  }
  // Only a truly empty text clears the stored amount; blanks or letters
  // leave it as it is.
  if (manualTotal.isEmpty() && (!order || order->manualTotal)) update.setToNull = {QStringLiteral("manualTotal")};
  return update;
}

// Carries just what the price is calculated from; the manual total is left out, as it replaces the
// result only when shown.
quelva::OrderCalculation OrderFormState::calculation() const {
  quelva::OrderCalculation calc;
  calc.items = items;
  calc.shippingAddress = shippingAddress;
  calc.shippingCountry = textOrNone(shippingCountry);
  calc.shippingState = shippingState;
  calc.shippingType = shippingType;
  calc.storeId = storeId;
  return calc;
}

void OrderFormState::applyPricing(const quelva::OrderPricing& figures) {
  // Kept before the check for an order, since a form that is still creating has no other place for
  // the figures.
  pricing = figures;
  if (!order) return;
  order->subtotal = figures.subtotal;
  order->shippingPrice = figures.shippingPrice;
  // The held order's total becomes the calculated one even when a manual total is set; its
  // manualTotal is not touched, and totalShown puts the manual text first.
  order->total = figures.calculatedTotal;
  order->calculatedTotal = figures.calculatedTotal;
}

Number OrderFormState::shippingShown() const {
  // Once figures exist they decide alone: a missing shipping price in them reads as 0 and does not
  // fall back to the held order's older price.
  if (pricing) return pricing->shippingPrice.value_or(Number(0));
  if (order && order->shippingPrice) return *order->shippingPrice;
  return Number(0);
}

QString OrderFormState::totalShown() const {
  // A manual total is shown as typed, without money formatting and without checking that it is a
  // number. Blanks alone do not count and let the figures through.
  const QString trimmed = manualTotal.trimmed();
  if (!trimmed.isEmpty()) return trimmed;
  if (pricing) return moneyText(MoneyForm::orderFormAmount, pricing->calculatedTotal);
  if (order) return moneyText(MoneyForm::orderFormAmount, order->total);
  return QStringLiteral("0");
}

std::optional<QString> OrderFormState::errorMessageOf(const QString& field) const {
  // Only a validation error has messages per field. Any other failure gives none here and is
  // worded by saveErrorText.
  const auto* error = saveError ? std::get_if<QuelvaValidationException>(&*saveError) : nullptr;
  if (error == nullptr) return std::nullopt;
  std::optional<QString> found = error->getFieldMessage(field);
  // For "customFields.size" the full name is tried first, then "size", then a message such as "The
  // size field is required". The first hit wins.
  if (!found && field.startsWith(kCustomFieldsPrefix)) {
    const QString key = field.mid(kCustomFieldsPrefix.size());
    found = error->getFieldMessage(key);
    if (!found) {
      // Some rules name the field only inside their message.
      for (const QuelvaViolation& v : error->errors()) {
        // A violation tied to some other field is passed over even if its text would match, so its
        // message does not appear under the wrong input as well.
        if (v.field && *v.field != QLatin1String("customFields")) continue;
        if (violationNamesField(v, key)) {
          found = v.message;
          break;
        }
      }
    }
  }
  if (found)
    qDebug().noquote() << "Found error for field " + field + QStringLiteral(": ") + *found;
  else
    qDebug().noquote() << "No error found for field " + field + ". Available fields: " + violationsText(error->errors());
  return found;
}

// The value changes first and regardless of any error. Afterwards only a validation error is
// trimmed; another kind of failure stays until it is replaced elsewhere.
void OrderFormState::setCustomField(const QString& id, const Json& value) {
  if (value.isNull())
    customFields.remove(id);
  else
    customFields.set(id, value);
  auto* error = saveError ? std::get_if<QuelvaValidationException>(&*saveError) : nullptr;
  if (error == nullptr) return;
  // Also the violations that name the field only in their message, which the
  // lookup shows under this input: left in place, they would keep its check
  // failing and the order could never be saved.
  const QString key = kCustomFieldsPrefix + id;
  QList<QuelvaViolation> remaining;
  for (const QuelvaViolation& v : error->errors()) {
    // Accepts the bare id and the prefixed one, the same two names errorMessageOf asks for.
    const bool named = v.field && (*v.field == id || *v.field == key);
    const bool byMessage = (!v.field || *v.field == QLatin1String("customFields")) && violationNamesField(v, id);
    if (!named && !byMessage) remaining << v;
  }
  // Equal sizes mean nothing was about this field, so the error is left untouched instead of being
  // rebuilt.
  if (remaining.size() == error->errors().size()) return;
  // The pointer error refers into saveError, so it must not be used once either branch has run.
  // The new exception is built from the separate list for that reason.
  if (remaining.isEmpty())
    saveError.reset();
  else
    saveError = QuelvaValidationException(remaining);
}

QString OrderFormState::saveErrorText() const {
  if (!saveError) return {};
  // The variant has two alternatives, so after this test only the plain failure is left and the
  // std::get below cannot throw.
  if (const auto* error = std::get_if<QuelvaValidationException>(&*saveError)) return error->toString();
  // Worded now: the form writes its alert again on a change of language.
  return failureText(std::get<OrderFormSaveFailure>(*saveError).reason,
                     LocaleSettings::instance().currentTranslations());
}

}  // namespace ravureda
