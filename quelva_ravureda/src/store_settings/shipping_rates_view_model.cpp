/*
 * Turns stored delivery prices into editable texts and back, reads and writes the table's CSV
 * form, and keeps the texts in a list model. Free functions hold the conversion rules, and the
 * model calls them, so rates from the store, from a file and from typing meet the same parser.
 * Replacing the whole table goes through replaceRows(), while a single edit changes one text and
 * signals its own row.
 */
#include "quelva_ravureda/src/store_settings/shipping_rates_view_model.h"

#include "quelva/core/number.h"
#include "quelva/core/quelva_validation_exception.h"
#include "quelva_ravureda/services/wilaya_lookup.h"

#include <QRegularExpression>

namespace ravureda {

namespace {

// A pair may hold fewer than two prices, so the size is tested before the element is read.
QString shippingRatePriceText(const QList<std::optional<quelva::Number>>& pair, int element) {
  if (element >= pair.size() || !pair.at(element)) return {};
  return pair.at(element)->toText();
}

// The text is rebuilt from the parsed number, which drops blanks, a plus sign and leading zeros.
// The caller must have checked that the cell exists.
QString shippingRateImportedCell(const QStringList& cells, int index) {
  const std::optional<qint64> value = parseShippingRate(cells.at(index));
  return value ? QString::number(*value) : QString();
}

}  // namespace

// The result has 58 rows whatever the source's length: a shorter list leaves the remaining rows
// empty, and entries past the 58th are ignored.
QList<ShippingRateTexts> shippingRateTextsFrom(const QList<quelva::ShippingRate>& source) {
  QList<ShippingRateTexts> rows(kShippingRatesWilayaCount);
  for (int i = 0; i < kShippingRatesWilayaCount && i < source.size(); ++i) {
    if (!source.at(i)) continue;
    rows[i] = {shippingRatePriceText(*source.at(i), 0), shippingRatePriceText(*source.at(i), 1)};
  }
  return rows;
}

std::optional<qint64> parseShippingRate(const QString& text) {
  static const QRegularExpression wholeNumber(QStringLiteral("^[+-]?[0-9]+$"));
  const QString trimmed = text.trimmed();
  if (!wholeNumber.match(trimmed).hasMatch()) return std::nullopt;
  bool ok = false;
  const qint64 value = trimmed.toLongLong(&ok);
  // The pattern sets no limit on length, so a number too large for 64 bits gets this far and is
  // turned down here.
  if (!ok) return std::nullopt;
  return value;
}

QList<quelva::ShippingRate> shippingRatesForSaving(const QList<ShippingRateTexts>& rows) {
  QList<quelva::ShippingRate> out;
  out.reserve(rows.size());
  const auto price = [](const QString& text) -> std::optional<quelva::Number> {
    const std::optional<qint64> value = parseShippingRate(text);
    if (!value) return std::nullopt;
    return quelva::Number(*value);
  };
  // Both places of a pair are filled even without a number, so home stays at element 1: the texts
  // "" and "600" give null, 600.
  for (const ShippingRateTexts& row : rows) out.append(QList<std::optional<quelva::Number>>{price(row.desk), price(row.home)});
  return out;
}

QList<QStringList> shippingRatesCsvRows(const QList<ShippingRateTexts>& rows) {
  QList<QStringList> out{{QStringLiteral("wilaya"), QStringLiteral("toDesk"), QStringLiteral("toHome")}};
  const QList<Wilaya> wilayas = getAllStates(AlgeriaScript::latin);
  for (int i = 0; i < rows.size(); ++i) {
    const QString name = i < wilayas.size() ? wilayas.at(i).name : QString();
    out.append({name, rows.at(i).desk, rows.at(i).home});
  }
  return out;
}

void applyShippingRatesCsv(const QByteArray& file, QList<ShippingRateTexts>& rows) {
  // Byte by byte: only digits, signs, commas and line ends matter.
  const QString text = QString::fromLatin1(file);
  QStringList lines = text.split(QLatin1Char('\n'));
  // The line end after the last line starts no line of its own.
  if (!lines.isEmpty() && lines.last().trimmed().isEmpty()) lines.removeLast();
  for (int k = 1; k < lines.size() && k <= kShippingRatesWilayaCount && k - 1 < rows.size(); ++k) {
    // Trimming also removes the carriage return of a Windows line end, which would otherwise stay
    // on the last cell.
    const QStringList cells = lines.at(k).trimmed().split(QLatin1Char(','));
    ShippingRateTexts& row = rows[k - 1];
    if (cells.size() < 3) {
      row = {};
      continue;
    }
    row = {shippingRateImportedCell(cells, 1), shippingRateImportedCell(cells, 2)};
  }
}

std::optional<QString> shippingRateErrorText(std::exception_ptr error, const QString& prefix, int row, int column) {
  if (!error) return std::nullopt;
  try {
    // An exception_ptr can be examined only by throwing it again. Row and column count from zero,
    // so prefix "rates.", row 4 and column 1 look up "rates.4.1".
    std::rethrow_exception(error);
  } catch (const quelva::QuelvaValidationException& validation) {
    return validation.getFieldMessage(prefix + QString::number(row) + QLatin1Char('.') + QString::number(column));
  } catch (...) {
    return std::nullopt;
  }
}

ShippingRatesModel::ShippingRatesModel(const QList<quelva::ShippingRate>& source, QString errorKeyPrefix,
                                       QObject* parent)
    : QAbstractListModel(parent), rows_(shippingRateTextsFrom(source)), errorKeyPrefix_(std::move(errorKeyPrefix)) {}

int ShippingRatesModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

QVariant ShippingRatesModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rows_.size()) return {};
  if (role == Qt::DisplayRole) return index.row() + 1;
  return {};
}

void ShippingRatesModel::setDesk(int row, const QString& text) {
  // An unchanged text raises no signal, so a field that writes back what it already shows causes
  // no repaint.
  if (row < 0 || row >= rows_.size() || rows_[row].desk == text) return;
  rows_[row].desk = text;
  emit dataChanged(index(row), index(row));
}

void ShippingRatesModel::setHome(int row, const QString& text) {
  if (row < 0 || row >= rows_.size() || rows_[row].home == text) return;
  rows_[row].home = text;
  emit dataChanged(index(row), index(row));
}

void ShippingRatesModel::fillAll(const QString& desk, const QString& home) {
  replaceRows(QList<ShippingRateTexts>(rows_.size(), ShippingRateTexts{desk, home}));
}

void ShippingRatesModel::reset(const QList<quelva::ShippingRate>& source) { replaceRows(shippingRateTextsFrom(source)); }

void ShippingRatesModel::importCsv(const QByteArray& file) {
  // Working on a copy keeps the rows that the file leaves out and announces the import as one
  // change.
  QList<ShippingRateTexts> next = rows_;
  applyShippingRatesCsv(file, next);
  replaceRows(std::move(next));
}

void ShippingRatesModel::setError(std::exception_ptr error) {
  error_ = std::move(error);
  // The new error may concern any row, and the old one's messages must go, so the whole table is
  // announced as changed.
  if (!rows_.isEmpty()) emit dataChanged(index(0), index(int(rows_.size()) - 1));
}

std::optional<QString> ShippingRatesModel::errorText(int row, int column) const {
  return shippingRateErrorText(error_, errorKeyPrefix_, row, column);
}

// Announces changed data, not a model reset, so the new list must have as many rows as the old
// one. The stored error is left as it is.
void ShippingRatesModel::replaceRows(QList<ShippingRateTexts> rows) {
  rows_ = std::move(rows);
  if (!rows_.isEmpty()) emit dataChanged(index(0), index(int(rows_.size()) - 1));
}

}  // namespace ravureda

#include "moc_shipping_rates_view_model.cpp"
