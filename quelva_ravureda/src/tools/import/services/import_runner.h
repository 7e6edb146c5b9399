#pragma once
// Creates the chosen products of an import in the store, one request at a
// time, each awaited before the next product is built, and stops at the first
// product that fails; the products created before it stay in the store.
//
// A runner lives as long as the importer page's state holder (one visit) and
// remembers every source product it created during it: a later run skips
// those and creates only the rest, so "Back" and another confirmation, or a
// retry after a failure, never create a product twice. A run asked for while
// one runs is refused (it would create the same products again).
#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>

namespace quelva {
class ProductRepository;
struct ProductCreate;
}  // namespace quelva

namespace ravureda {

// One product of a run: the source product's id and name (for the log) and
// how its create record is built, just before its request.
struct ImportItem {
  QString sourceId;
  QString name;
  std::function<quelva::ProductCreate()> build;
};

class ImportRunner final : public QObject {
  Q_OBJECT

 public:
  explicit ImportRunner(quelva::ProductRepository& products, QObject* parent = nullptr);
  ~ImportRunner() override;

  [[nodiscard]] bool isRunning() const { return running_; }
  // Whether a run of this runner created the source product.
  [[nodiscard]] bool wasCreated(const QString& sourceId) const { return created_.contains(sourceId); }

  // False at once when a run is going. Otherwise calls `done` with the source
  // id of every item that now exists in the store (created, or created by an
  // earlier run), in order, and completes with true; the first failure is
  // written to the developer log ("Error importing product <name>: <error>")
  // and passed on. When the runner goes during a request, the run stops there.
  QCoro::Task<bool> run(QList<ImportItem> items, std::function<void(const QString& sourceId)> done);

 private:
  quelva::ProductRepository& products_;
  bool running_ = false;
  QSet<QString> created_;
};

}  // namespace ravureda
