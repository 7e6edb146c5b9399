#pragma once
// One attribute in the wizard's list: the type badge, the name with its
// value count, type and required mark, and the edit and delete buttons. A
// tap elsewhere on the card edits it too.

#include "quelva_ravureda/src/stores/views/widgets/product_variants_wizard/variant_attribute.h"
#include "quelva_ravureda/src/widgets/quelva_card.h"

#include <functional>

class QLabel;
class QToolButton;

namespace ravureda {

class SimpleAttributeCard final : public QuelvaCard {
  Q_OBJECT

 public:
  SimpleAttributeCard(const VariantAttribute& attribute, int position, std::function<void()> onEdit,
                      std::function<void()> onDelete, QWidget* parent = nullptr);

  [[nodiscard]] int position() const { return position_; }
  [[nodiscard]] QLabel* title() const { return title_; }
  [[nodiscard]] QLabel* requiredMark() const { return requiredMark_; }
  [[nodiscard]] QToolButton* editButton() const { return edit_; }
  [[nodiscard]] QToolButton* deleteButton() const { return delete_; }

  // "Colour (3 Color • Required)" in the current language.
  [[nodiscard]] static QString titleText(const VariantAttribute& attribute);

 private:
  int position_;
  QLabel* title_;
  QLabel* requiredMark_;
  QToolButton* edit_;
  QToolButton* delete_;
};

}  // namespace ravureda
