#pragma once
// What every importer page's state holder keeps besides its source records:
// the address, the fetch's progress and failure, the merchant's selection and
// the progress and outcome of an import run. One holder per visit of the
// page: the page makes it and releases it when it goes; every change is
// followed by changed(), on which the page's views render again.
//
// Products are named by their source id as text. Runs go through one
// ImportRunner of the holder (see there): a second run while one runs is
// refused, and a later run skips the products an earlier one created.
//
// The fetch's and the run's failures are kept as what failed and why
// (ImportFailure) and worded each time error() or importError() is read, in
// the language of that moment: a page built again for a new language words
// them again.
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/tools/import/services/import_runner.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace quelva {
class ProductRepository;
}

namespace ravureda {

struct ImportFailure {
  enum class Form {
    plain,          // the failure's text
    exceptionForm,  // the text form of a shop's fetch: "Exception: " and the failure's text
    noChoice,       // a run asked for without a chosen product
  };
  Form form = Form::plain;
  FailureReason reason;
  friend bool operator==(const ImportFailure&, const ImportFailure&) = default;
};

// The failure in the interface language of the moment.
[[nodiscard]] QString importFailureText(const ImportFailure& failure);

class ProductImportProvider : public QObject {
  Q_OBJECT

 public:
  ~ProductImportProvider() override;

  [[nodiscard]] const std::optional<QString>& url() const { return url_; }
  [[nodiscard]] bool isLoading() const { return isLoading_; }
  [[nodiscard]] std::optional<QString> error() const { return worded(error_); }
  [[nodiscard]] bool isImporting() const { return isImporting_; }
  [[nodiscard]] int importedCount() const { return importedCount_; }
  // importedCount divided by the number of products the run takes; 0 to 1.
  [[nodiscard]] double importProgress() const { return importProgress_; }
  [[nodiscard]] std::optional<QString> importError() const { return worded(importError_); }

  // The typed address; clears the fetch's failure.
  void updateUrl(const QString& text);

  [[nodiscard]] bool isSelected(const QString& id) const { return selected_.contains(id); }
  [[nodiscard]] bool isImported(const QString& id) const { return imported_.contains(id); }
  // The chosen ids in the order they were chosen.
  [[nodiscard]] const QStringList& selectedProductIds() const { return selectedOrder_; }
  [[nodiscard]] int selectedCount() const;
  void toggleProductSelection(const QString& id);
  // Every product of the last fetch; nothing (and no notice) without products.
  void selectAllProducts();
  void deselectAllProducts();

  // Creates the chosen products in `storeId`, in the order of the fetched list.
  // Without a choice: the fixed message in importError(), nothing sent. While
  // a run goes: nothing at all. Fails with the first product's failure, whose
  // text is then importError().
  QCoro::Task<void> importProducts(QString storeId);

 signals:
  void changed();

 protected:
  ProductImportProvider(quelva::ProductRepository& products, QObject* parent);

  // Ids of the fetched products, in their order (ids may repeat).
  [[nodiscard]] virtual QStringList productIds() const = 0;
  // The chosen products as items of a run into `storeId`, in the list's order.
  [[nodiscard]] virtual QList<ImportItem> selectedItems(const QString& storeId) const = 0;

  void notify() { emit changed(); }
  // The start of a fetch: false (and nothing changes) while one runs, since a
  // second would race the first for the list. Keeps `url` when given, clears
  // error() with `clearError`, notifies.
  [[nodiscard]] bool beginFetch(std::optional<QString> url, bool clearError);
  // Its end: a new list (`fetched`) starts a new selection; a failure is
  // kept as error() and keeps the earlier list and selection. Notifies.
  void endFetch(bool fetched, std::optional<ImportFailure> failure);

 private:
  [[nodiscard]] static std::optional<QString> worded(const std::optional<ImportFailure>& failure) {
    return failure ? std::optional(importFailureText(*failure)) : std::nullopt;
  }

  ImportRunner runner_;
  std::optional<QString> url_;
  bool isLoading_ = false;
  std::optional<ImportFailure> error_;
  QSet<QString> selected_;
  QStringList selectedOrder_;
  bool isImporting_ = false;
  int importedCount_ = 0;
  double importProgress_ = 0;
  std::optional<ImportFailure> importError_;
  QSet<QString> imported_;
};

}  // namespace ravureda
