#pragma once
// The variants wizard inside the product editor: the merchant lists the
// product's attributes (colour, size ...) with their values, and the wizard
// multiplies them out into the variant tree, shown below for single options
// to be priced and tuned. Every tree it builds or that the preview edits goes
// to the owner at once; the wizard has no confirm step of its own and keeps
// its attribute list only while it is shown.

#include "quelva/products/product.h"
#include "quelva_ravureda/src/stores/views/widgets/product_variants_wizard/variant_attribute.h"

#include <qcorotask.h>

#include <QList>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QPushButton;
class QVBoxLayout;

namespace ravureda {

class PanelRoute;
class ReorderableCardList;
class VariantTree;

class ProductVariantsWizard final : public QWidget {
  Q_OBJECT

 public:
  using OnChange = std::function<void(const std::optional<quelva::ProductVariant>&)>;

  // `initial` is read once, here; the owner is not called for it.
  ProductVariantsWizard(std::optional<quelva::ProductVariant> initial, QStringList images, OnChange onChange,
                        QWidget* parent = nullptr);

  [[nodiscard]] const QList<VariantAttribute>& attributes() const { return attributes_; }
  [[nodiscard]] const std::optional<quelva::ProductVariant>& previewVariant() const { return preview_; }
  [[nodiscard]] ReorderableCardList* attributeList() const { return list_; }
  [[nodiscard]] QWidget* emptyState() const { return empty_; }
  [[nodiscard]] QPushButton* emptyAddButton() const { return emptyAdd_; }
  [[nodiscard]] QPushButton* addAttributeButton() const { return add_; }
  [[nodiscard]] QPushButton* regenerateButton() const { return regenerate_; }
  [[nodiscard]] VariantTree* tree() const { return tree_; }

  // Opens the attribute panel for a new attribute, or for the one at `position`.
  PanelRoute* showAttributeDialog(std::optional<int> position = std::nullopt);
  QCoro::Task<void> confirmRemoveAttribute(int position);
  void moveAttribute(int from, int to);
  void regeneratePreview();

 private:
  void render();
  void changeFromTree(const quelva::ProductVariant& variant);

  QStringList images_;
  OnChange onChange_;
  QList<VariantAttribute> attributes_;
  std::optional<quelva::ProductVariant> preview_;

  ReorderableCardList* list_;
  QWidget* empty_;
  QPushButton* emptyAdd_;
  QWidget* buttons_;
  QPushButton* add_;
  QPushButton* regenerate_;
  QVBoxLayout* column_;
  VariantTree* tree_ = nullptr;
};

}  // namespace ravureda
