#pragma once
// The store's categories as the product editor offers them, and the one
// place a category is created from the editor.
//
// Loads are latest-wins: a load asked for while another runs supersedes it,
// so a slow earlier reply never replaces the list of a later one (after a
// creation the list is read again while the first read may still be out).

#include "quelva/categories/category.h"
#include "quelva_ravureda/src/core/bloc.h"

#include <QList>
#include <QString>

#include <exception>
#include <variant>

namespace quelva {
class CategoryRepository;
}

namespace ravureda {

struct ProductCategoriesState {
  QList<quelva::Category> categories;
  bool loading = false;
  // The last load's failure; shown under the category field.
  std::exception_ptr failure;

  friend bool operator==(const ProductCategoriesState&, const ProductCategoriesState&) = default;
};

namespace product_categories_event {
struct Load {};
}  // namespace product_categories_event

using ProductCategoriesEvent = std::variant<product_categories_event::Load>;

class ProductCategoriesBloc final : public Bloc<ProductCategoriesState, ProductCategoriesEvent> {
  Q_OBJECT

 public:
  // `categories` outlives the holder. The first load is queued here.
  ProductCategoriesBloc(quelva::CategoryRepository& categories, QString storeId, QObject* parent = nullptr);
  ~ProductCategoriesBloc() override;

  // Creates a category of the store and reads the list again. Throws what
  // the platform answered, so that the dialog that asked keeps its input
  // and shows the failure.
  QCoro::Task<quelva::Category> create(quelva::CategoryCreate category);

 protected:
  QCoro::Task<void> handle(ProductCategoriesEvent event, Run run) override;

 private:
  quelva::CategoryRepository& categories_;
  QString storeId_;
};

}  // namespace ravureda
