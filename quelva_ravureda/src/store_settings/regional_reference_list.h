#pragma once
// The platform's country or currency list that the regional editors and
// pages offer, loaded once when they open and again on "Retry", and what
// each of its records shows as a row.

#include "quelva_ravureda/src/store_settings/regional_settings.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace quelva {
struct Country;
struct Currency;
}  // namespace quelva

namespace ravureda {

enum class RegionalKind { countries, currencies };

// One country or currency as a row shows it.
struct RegionalItem {
  QString code;
  QString name;
  // The flag of a country; the symbol of a currency, or its code when it has none.
  QString badge;
  // A currency's symbol as loaded (empty when it has none); empty for a country.
  QString symbol;
};

// The selection a stored configuration gives for `kind`.
[[nodiscard]] RegionalSelection regionalSelectionOf(RegionalKind kind, const std::optional<quelva::StoreConfigs>& configs);

class RegionalReferenceList final : public QObject {
  Q_OBJECT

 public:
  enum class Status { waiting, failed, loaded };

  // Starts the request at once.
  explicit RegionalReferenceList(RegionalKind kind, QObject* parent = nullptr);
  ~RegionalReferenceList() override;

  [[nodiscard]] RegionalKind kind() const { return kind_; }
  [[nodiscard]] Status status() const { return status_; }
  // Replaces a pending request by a new one.
  void reload();

  // The loaded records as rows, in reply order.
  [[nodiscard]] QList<RegionalItem> items() const;
  // The row of a selected code: the first loaded record with it, else the
  // store's own entry shown by its code, else none.
  [[nodiscard]] std::optional<RegionalItem> itemOf(const QString& code,
                                                   const std::optional<quelva::StoreConfigs>& stored) const;
  // The loaded rows whose code `working` lacks, in reply order.
  [[nodiscard]] QList<RegionalItem> candidates(const RegionalSelection& working) const;
  // The change a save of `working` applies to the store's configuration; it
  // holds its own copy of the loaded records.
  [[nodiscard]] std::function<quelva::StoreConfigs(const std::optional<quelva::StoreConfigs>&)> saveChange(
      const RegionalSelection& working) const;
  // Why a save of `working` is refused, if it is.
  [[nodiscard]] std::optional<RegionalRefusal> saveRefusal(const RegionalSelection& working) const;

 signals:
  void changed();

 private:
  void start();

  RegionalKind kind_;
  Status status_ = Status::waiting;
  quint64 generation_ = 0;
  QList<quelva::Country> countries_;
  QList<quelva::Currency> currencies_;
};

}  // namespace ravureda
