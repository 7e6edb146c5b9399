/*
 * Converts single values of a source shop without keeping any state. Text, picture addresses,
 * numbers and colours each have their own function, and what cannot be used comes back as none, is
 * left out of a list or, for parseImportNumber, becomes 0.
 */
#include "quelva_ravureda/src/tools/import/services/import_values.h"

#include "quelva_ravureda/src/core/app_log.h"
#include "quelva_ravureda/src/stores/views/product/body_write_rule.h"

#include <QRegularExpression>

#include <cmath>

namespace ravureda {

QString cutUtf16(const QString& text, qsizetype units) {
  if (units <= 0) return {};
  if (text.size() <= units) return text;
  qsizetype end = units;
  // The text is longer than `units` here, so reading at `end` stays in range. One emoji of two
  // units cut at 1 gives an empty text.
  if (text.at(end - 1).isHighSurrogate() && text.at(end).isLowSurrogate()) --end;
  return text.left(end);
}

std::optional<QString> importedPictureUrl(const QString& address) {
  if (!bodyAllowedAddress(address, BodyAddressUse::Image)) return std::nullopt;
  return address;
}

std::optional<QString> importedPictureUrl(const std::optional<QString>& address) {
  return address ? importedPictureUrl(*address) : std::nullopt;
}

QStringList importedPictureUrls(const QStringList& addresses) {
  QStringList kept;
  for (const QString& address : addresses)
    if (importedPictureUrl(address)) kept.append(address);
  return kept;
}

quelva::Number parseImportNumber(const QString& text) {
  return tryParseImportNumber(text).value_or(quelva::Number(qint64{0}));
}

std::optional<quelva::Number> tryParseImportNumber(const QString& text) {
  const QString trimmed = text.trimmed();
  static const QRegularExpression wholeNumber(QStringLiteral("^[+-]?[0-9]+$"));
  static const QRegularExpression decimalNumber(
      QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
  bool ok = false;
  if (wholeNumber.match(trimmed).hasMatch()) {
    const qint64 whole = trimmed.toLongLong(&ok);
    if (ok) return quelva::Number(whole);
  }
  // Digits too many for 64 bits arrive here as well: they match this pattern too and come back as
  // a double.
  if (decimalNumber.match(trimmed).hasMatch()) {
    const double value = trimmed.toDouble(&ok);
    // A text such as "1e999" fits the pattern but has no finite value, so it gives none.
    if (ok && std::isfinite(value)) return quelva::Number(value);
  }
  return std::nullopt;
}

quelva::Number importNumberDifference(const quelva::Number& a, const quelva::Number& b) {
  // 1500 and 1200 give a whole 300; 1500 and 1200.5 give the double 299.5.
  if (a.isInteger() && b.isInteger()) return quelva::Number(a.toInt() - b.toInt());
  return quelva::Number(a.toDouble() - b.toDouble());
}

std::optional<qint64> convertHexColor(const QString& preview) {
  const QString digits = preview.startsWith(u'#') ? preview.mid(1) : preview;
  if (digits.size() != 6) return std::nullopt;
  bool ok = false;
  // The "FF" in front becomes the alpha byte: "#FF8000" gives 0xFFFF8000, positive in 64 bits.
  const qint64 value = (QStringLiteral("FF") + digits).toLongLong(&ok, 16);
  // toLongLong takes a sign and blanks as well; only six hex digits count.
  static const QRegularExpression hexDigits(QStringLiteral("^[0-9A-Fa-f]{6}$"));
  if (!ok || !hexDigits.match(digits).hasMatch()) {
    qCInfo(lcApp).noquote() << QStringLiteral("Error converting color %1: FormatException: Invalid radix-16 number")
                                   .arg(preview);
    return std::nullopt;
  }
  return value;
}

}  // namespace ravureda
