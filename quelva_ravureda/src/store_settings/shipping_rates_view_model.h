#pragma once
// The per-wilaya delivery prices that the rate screens edit: the desk and
// home text of each of the 58 wilayas, made once when a screen opens and
// changed only through their texts, so nothing the merchant typed is lost
// while rows scroll in and out of view. The rules that turn stored rates
// into texts and back, and the CSV form of the table, live here too.

#include "quelva/stores/store.h"

#include <QAbstractListModel>
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <exception>
#include <optional>

namespace ravureda {

inline constexpr int kShippingRatesWilayaCount = 58;

// One wilaya's two texts, exactly as typed.
struct ShippingRateTexts {
  QString desk;
  QString home;
  bool operator==(const ShippingRateTexts&) const = default;
};

// The texts of the 58 rows for a stored rate list: element 0 of entry i is
// the desk price and element 1 the home price of wilaya i + 1; a null price,
// a null entry or a missing entry gives an empty text.
[[nodiscard]] QList<ShippingRateTexts> shippingRateTextsFrom(const QList<quelva::ShippingRate>& source);

// A whole number with an optional sign, blanks around it ignored; none for
// anything else (empty, "450.5", "abc", a number beyond 64 bits).
[[nodiscard]] std::optional<qint64> parseShippingRate(const QString& text);

// The rate list the screens save: 58 pairs, desk first, each a whole number
// or null.
[[nodiscard]] QList<quelva::ShippingRate> shippingRatesForSaving(const QList<ShippingRateTexts>& rows);

// The export: a header, then each wilaya's Latin name and its two texts.
[[nodiscard]] QList<QStringList> shippingRatesCsvRows(const QList<ShippingRateTexts>& rows);

// Lays an imported CSV file over `rows`. The first line is a header whatever
// it holds; data line k is wilaya k, whatever its first cell says. Only the
// first 58 data lines are read. The second and third cells become the desk
// and home texts in plain decimal form ("0450" gives "450"); a cell that is
// no whole number empties its field, and a line with fewer than three cells
// empties its own row only.
void applyShippingRatesCsv(const QByteArray& file, QList<ShippingRateTexts>& rows);

// The server's message for one field of the table: the first violation of
// `error` whose field is `prefix` + row + "." + column (0 desk, 1 home).
[[nodiscard]] std::optional<QString> shippingRateErrorText(std::exception_ptr error, const QString& prefix, int row,
                                                           int column);

// The 58 rows as a list model; the views put fields only on visible rows and
// write back through setTexts().
class ShippingRatesModel final : public QAbstractListModel {
  Q_OBJECT

 public:
  // `errorKeyPrefix` is how the server names the rows in its violations
  // ("rates." or "defaultShippingRates.").
  ShippingRatesModel(const QList<quelva::ShippingRate>& source, QString errorKeyPrefix, QObject* parent = nullptr);

  [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
  [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;

  [[nodiscard]] const QList<ShippingRateTexts>& rows() const { return rows_; }
  [[nodiscard]] const ShippingRateTexts& row(int index) const { return rows_.at(index); }
  void setDesk(int row, const QString& text);
  void setHome(int row, const QString& text);
  // Every row's desk and home set to these, empty texts included.
  void fillAll(const QString& desk, const QString& home);
  // Back to the texts that `source` gives.
  void reset(const QList<quelva::ShippingRate>& source);
  void importCsv(const QByteArray& file);

  [[nodiscard]] QList<quelva::ShippingRate> ratesForSaving() const { return shippingRatesForSaving(rows_); }
  [[nodiscard]] QList<QStringList> csvRows() const { return shippingRatesCsvRows(rows_); }

  // The screen's last save failure, read for the per-field messages.
  void setError(std::exception_ptr error);
  [[nodiscard]] std::optional<QString> errorText(int row, int column) const;

 private:
  void replaceRows(QList<ShippingRateTexts> rows);

  QList<ShippingRateTexts> rows_;
  QString errorKeyPrefix_;
  std::exception_ptr error_;
};

}  // namespace ravureda
