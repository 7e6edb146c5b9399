/*
 * Keeps the selection, fetch state and run state shared by the importer pages, while derived
 * classes supply the records through productIds() and selectedItems(). A fetch is bracketed by
 * beginFetch() and endFetch(), with the derived class replacing its list before the latter
 * notifies. A run takes its items once at the start, and the runner's callback then moves the
 * count, the progress and the imported marks.
 */
#include "quelva_ravureda/src/tools/import/providers/product_import_provider.h"

#include "quelva/products/product.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/src/core/error_text.h"

#include <QPointer>

namespace ravureda {

QString importFailureText(const ImportFailure& failure) {
  const Translations& texts = LocaleSettings::instance().currentTranslations();
  switch (failure.form) {
    // Leaves the switch for the shared return below, which words the reason without a prefix.
    case ImportFailure::Form::plain: break;
    case ImportFailure::Form::exceptionForm: return QStringLiteral("Exception: ") + failureText(failure.reason, texts);
    case ImportFailure::Form::noChoice: return texts.app().general().import().fixedTexts().selectProductsToImport();
  }
  return failureText(failure.reason, texts);
}

ProductImportProvider::ProductImportProvider(quelva::ProductRepository& products, QObject* parent)
    : QObject(parent), runner_(products) {}

ProductImportProvider::~ProductImportProvider() = default;

void ProductImportProvider::updateUrl(const QString& text) {
  url_ = text;
  error_.reset();
  notify();
}

int ProductImportProvider::selectedCount() const {
  int count = 0;
  // Counts list entries, not distinct ids: ids 5, 5, 7 with 5 chosen give 2, the number of items
  // such a run gets. Chosen ids that are not in the list do not count.
  for (const QString& id : productIds())
    if (selected_.contains(id)) ++count;
  return count;
}

void ProductImportProvider::toggleProductSelection(const QString& id) {
  // The set answers lookups and the list keeps the order; both must change together. An id enters
  // the list only when it enters the set, so removing one occurrence is enough.
  if (selected_.remove(id)) {
    selectedOrder_.removeOne(id);
  } else {
    selected_.insert(id);
    selectedOrder_.append(id);
  }
  notify();
}

void ProductImportProvider::selectAllProducts() {
  const QStringList ids = productIds();
  if (ids.isEmpty()) return;
  for (const QString& id : ids) {
    // Earlier choices keep their place and repeated ids are added once: with 7 chosen, a list of
    // 5, 7, 9 gives the order 7, 5, 9.
    if (selected_.contains(id)) continue;
    selected_.insert(id);
    selectedOrder_.append(id);
  }
  notify();
}

void ProductImportProvider::deselectAllProducts() {
  selected_.clear();
  selectedOrder_.clear();
  notify();
}

bool ProductImportProvider::beginFetch(std::optional<QString> url, bool clearError) {
  if (isLoading_) return false;
  isLoading_ = true;
  if (url) url_ = std::move(url);
  if (clearError) error_.reset();
  notify();
  return true;
}

void ProductImportProvider::endFetch(bool fetched, std::optional<ImportFailure> failure) {
  // A successful fetch leaves error_ alone; clearing it is up to beginFetch() or updateUrl().
  if (fetched) {
    selected_.clear();
    selectedOrder_.clear();
    imported_.clear();
  } else {
    error_ = std::move(failure);
  }
  isLoading_ = false;
  notify();
}

QCoro::Task<void> ProductImportProvider::importProducts(QString storeId) {
  if (runner_.isRunning()) co_return;
  if (selected_.isEmpty()) {
    importError_ = ImportFailure{ImportFailure::Form::noChoice, {}};
    notify();
    co_return;
  }
  // The old run's results are reset before the first wait, so views do not show them beside the
  // new run.
  isImporting_ = true;
  importError_.reset();
  importedCount_ = 0;
  importProgress_ = 0;
  imported_.clear();
  notify();

  QList<ImportItem> items = selectedItems(storeId);
  const auto total = static_cast<double>(items.size());
  QPointer<ProductImportProvider> self(this);
  std::exception_ptr failure;
  try {
    auto run = runner_.run(std::move(items), [this, total](const QString& sourceId) {
      ++importedCount_;
      // With 4 items the first call gives 0.25 and the fourth 1. The total is a double, so the
      // division is not cut to an integer.
      importProgress_ = total > 0 ? importedCount_ / total : 1.0;
      imported_.insert(sourceId);
      notify();
    });
    co_await std::move(run);
  } catch (...) {
    failure = std::current_exception();
  }
  // A holder released during the run ends here, and a failure is then not passed on to the caller.
  if (!self) co_return;
  isImporting_ = false;
  if (failure) importError_ = ImportFailure{ImportFailure::Form::plain, failureReason(failure)};
  notify();
  // Comes last and uses only the local failure, since a view may release the holder during the
  // notice.
  if (failure) std::rethrow_exception(failure);
}

}  // namespace ravureda

#include "moc_product_import_provider.cpp"
