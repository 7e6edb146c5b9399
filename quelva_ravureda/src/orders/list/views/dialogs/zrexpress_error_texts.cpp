#include "quelva_ravureda/src/orders/list/views/dialogs/zrexpress_error_texts.h"

#include "quelva/core/http_error.h"
#include "quelva/core/json.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/i18n/strings_zrexpress.h"

#include <QRegularExpression>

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
  QString text = message;
  text.remove(lead);
  text.remove(rule);
  text.remove(field);
  text.replace(joint, QStringLiteral(" "));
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
  for (const auto& [path, label] : labels)
    if (fieldPath.contains(path)) return label;
  return fieldPath;
}

QString zrexpressHttpErrorMessage(const quelva::HttpError& error, const Translations& texts) {
  const quelva::Json body = error.response() ? error.body() : quelva::Json();
  if (body.isObject()) {
    const quelva::Json errors = body.value(QStringLiteral("errors"));
    if (errors.isObject() && errors.size() > 0) {
      const QString key = errors.keys().first();
      const quelva::Json messages = errors.value(key);
      if (messages.isArray() && messages.size() > 0) {
        const quelva::Json first = messages.at(0);
        const QString text = first.isString() ? first.toString() : first.dumpString();
        return translateZrexpressFieldName(key, texts) + QStringLiteral(": ") +
               formatZrexpressErrorMessage(text, texts);
      }
    }
    if (body.value(QStringLiteral("message")).isString())
      return formatZrexpressErrorMessage(body.value(QStringLiteral("message")).toString(), texts);
    if (body.value(QStringLiteral("error")).isString())
      return formatZrexpressErrorMessage(body.value(QStringLiteral("error")).toString(), texts);
  }
  const auto& errorTexts = texts.zrexpress().errors();
  // The client has one time-out, which covers both the connection and the
  // reply; it reads as the connection's.
  if (error.kind() == quelva::HttpError::Kind::timeout) return errorTexts.connectionTimeout();
  if (error.kind() == quelva::HttpError::Kind::connectionError) return errorTexts.connectionError();
  if (error.message() && !error.message()->isEmpty()) return *error.message();
  return errorTexts.serverConnection();
}

}  // namespace ravureda
