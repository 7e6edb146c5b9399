#pragma once
// The importer pages of the shops fetched whole (Foorweb, Storeino): three
// steps (the shop's address, the choice of products, the confirmation that
// runs the import and shows its outcome) over the page's state holder, with a
// bar of "Previous" and "Next" below. The two pages differ in their texts,
// the address's example and the content of a product's tile.
//
// Results of work that arrive after the page went change nothing.
#include "quelva_ravureda/src/tools/import/views/import_view_kit.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace ravureda {

class ImportProductGrid;
class ProductImportProvider;
struct ImportTile;

enum class ShopImportKind { foorweb, storeino };

class ShopImportView final : public ImportStepsView {
  Q_OBJECT

 public:
  struct Source {
    ShopImportKind kind = ShopImportKind::foorweb;
    std::function<QCoro::Task<void>(QString address)> fetch;
    std::function<QList<ImportTile>()> tiles;
    std::function<int()> productCount;
  };

  ShopImportView(ProductImportProvider& provider, Source source, ProductImportPageServices services,
                 QWidget* parent = nullptr);
  ~ShopImportView() override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void build() override;
  void render() override;
  QWidget* buildAddressStep();
  QWidget* buildSelectionStep();
  QWidget* buildConfirmationStep();
  QWidget* buildBar();
  QCoro::Task<void> searchProducts();
  QCoro::Task<void> importProducts();

  ProductImportProvider& provider_;
  Source source_;

  QLineEdit* urlField_ = nullptr;
  QVBoxLayout* addressErrorSlot_ = nullptr;
  QString shownAddressError_;
  ImportAction search_;
  QLabel* foundLine_ = nullptr;
  ImportProductGrid* grid_ = nullptr;
  QStackedWidget* outcome_ = nullptr;
  QLabel* progressLine_ = nullptr;
  QLabel* errorLine_ = nullptr;
  QLabel* selectedLine_ = nullptr;
  QLabel* importedLine_ = nullptr;
  QPushButton* import_ = nullptr;
  QWidget* bar_ = nullptr;
  QPushButton* previous_ = nullptr;
  QPushButton* next_ = nullptr;
};

}  // namespace ravureda
