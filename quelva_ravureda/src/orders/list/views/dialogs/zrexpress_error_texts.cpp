/*
 * Turns what the platform says about a refused parcel into lines a merchant can read: field paths
 * become labels, and raw messages lose their technical parts. Both conversions are packed as
 * callbacks into a CarrierFailureRules, along with the wording for the kinds of failure. The
 * callbacks ask a function for the translations at each call, and the two public factories differ
 * only in what that function returns.
 */
#include "quelva_ravureda/src/orders/list/views/dialogs/zrexpress_error_texts.h"

#include "quelva/core/json.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/i18n/strings_zrexpress.h"

#include <QRegularExpression>

#include <functional>

#include <utility>

namespace ravureda {
namespace {

// Rows in the order they are tried for a path that is not in the table.
QList<std::pair<QString, QString>> zrexpressFieldLabels(const Translations& texts) {
  const auto& fields = texts.zrexpress().fields();
  return {
      {QStringLiteral("deliveryAddress.city"), fields.city()},
      {QStringLiteral("deliveryAddress.district"), fields.state()},
      {QStringLiteral("deliveryAddress.street"), fields.address()},
      {QStringLiteral("customer.name"), fields.customerName()},
      {QStringLiteral("customer.phone.number1"), fields.phoneNumber()},
      {QStringLiteral("customer.phone.number2"), fields.phoneNumber2()},
      {QStringLiteral("description"), fields.description()},
      {QStringLiteral("amount"), fields.amount()},
      {QStringLiteral("parcels.0.deliveryAddress.city"), fields.city()},
      {QStringLiteral("parcels.0.deliveryAddress.district"), fields.state()},
  };
}

}  // namespace

QString formatZrexpressErrorMessage(const QString& message, const Translations& texts) {
  const QString failed = texts.zrexpress().status().failed();
  if (message.isEmpty()) return failed;
  static const QRegularExpression lead(QStringLiteral(R"(message:\s*)"));
  static const QRegularExpression rule(QStringLiteral(R"(,\s*rule:\s*[^,]+)"));
  static const QRegularExpression field(QStringLiteral(R"(,\s*field:\s*[^}]+)"));
  static const QRegularExpression joint(QStringLiteral(R"(\}\s*•\s*\{)"));
  static const QRegularExpression parcel(QStringLiteral(R"(parcels\.\d+\.)"));
  static const QRegularExpression braces(QStringLiteral(R"(\{|\})"));
  // For example, "{message: customer.name is required, rule: required, field: customer.name}" ends
  // as the name's label followed by " is required".
  QString text = message;
  text.remove(lead);
  // The rule goes before the field: its pattern runs to the next comma, the one that opens the
  // field part. With the field gone first, it would run past the closing brace into the next
  // entry.
  text.remove(rule);
  text.remove(field);
  // Must precede the removal of braces, or the bullet between two entries would stay in the text.
  text.replace(joint, QStringLiteral(" "));
  // Indexes go before the labels are put in, so "parcels.0.deliveryAddress.city" leaves the city
  // label alone.
  text.remove(parcel);
  text.remove(braces);
  text = text.trimmed();
  const auto& fields = texts.zrexpress().fields();
  text.replace(QStringLiteral("deliveryAddress.city"), fields.city());
  text.replace(QStringLiteral("deliveryAddress.district"), fields.state());
  text.replace(QStringLiteral("customer.name"), fields.customerName());
  text.replace(QStringLiteral("customer.phone"), fields.phoneNumber());
  if (!text.isEmpty() && text[0] == text[0].toLower()) text[0] = text[0].toUpper();
  return text.isEmpty() ? failed : text;
}

QString translateZrexpressFieldName(const QString& fieldPath, const Translations& texts) {
  const QList<std::pair<QString, QString>> labels = zrexpressFieldLabels(texts);
  for (const auto& [path, label] : labels)
    if (path == fieldPath) return label;
  // "parcels.3.deliveryAddress.city" has no row of its own but contains "deliveryAddress.city", so
  // it gets the city label.
  for (const auto& [path, label] : labels)
    if (fieldPath.contains(path)) return label;
  return fieldPath;
}

namespace {

CarrierFailureRules zrexpressFailureRulesIn(std::function<const Translations&()> texts) {
  CarrierFailureRules rules;
  rules.bodyKeys = {CarrierFailureRules::BodyKey::firstFieldError, CarrierFailureRules::BodyKey::message,
                    CarrierFailureRules::BodyKey::error};
  // Each callback keeps its own copy of the function, since the rules outlive this call.
  rules.fieldName = [texts](const QString& key) { return translateZrexpressFieldName(key, texts()); };
  rules.tidy = [texts](const QString& text) { return formatZrexpressErrorMessage(text, texts()); };
  rules.requestLine = rules.tidy;
  rules.receiveTimeout = [texts] { return texts().zrexpress().errors().receiveTimeout(); };
  rules.connectionTimeout = [texts] { return texts().zrexpress().errors().connectionTimeout(); };
  rules.connectionError = [texts] { return texts().zrexpress().errors().connectionError(); };
  rules.noMessage = [texts] { return texts().zrexpress().errors().serverConnection(); };
  rules.everyFieldMessage = true;
  rules.unexpected = [texts] { return texts().zrexpress().errors().unexpected(); };
  rules.other = CarrierFailureRules::Other::quoted;
  rules.otherLine = [texts](const QString& text) { return texts().zrexpress().errors().unexpectedWithError(text); };
  return rules;
}

}  // namespace

CarrierFailureRules zrexpressFailureRules(const Translations& texts) {
  // The return type is spelled out: a deduced one would be a copy, and the std::function would
  // hand out a reference to a temporary. The reference captured here requires `texts` to outlive
  // the rules and their copies.
  return zrexpressFailureRulesIn([&texts]() -> const Translations& { return texts; });
}

CarrierFailureRules zrexpressFailureRules() {
  return zrexpressFailureRulesIn([]() -> const Translations& { return LocaleSettings::instance().currentTranslations(); });
}

}  // namespace ravureda
