#pragma once
// The editable preview of the variant tree under the wizard's attributes:
// one node per level with its option rows, and under an unfolded row the
// node of its sub-options, to any depth. The views keep no tree of their
// own: every edit builds a new level, which travels up row by row to the
// root, and the owner hands the new root back through setVariant. Rows
// whose place, name and value stay the same are kept, with their price
// field, while the tree is shown again.

#include "quelva/products/product.h"
#include "quelva_ravureda/src/widgets/quelva_card.h"

#include <qcorotask.h>

#include <QStringList>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace ravureda {

class DataLabel;
class ReorderableCardList;
class VariantNodeTile;

class VariantOptionTile final : public QuelvaCard {
  Q_OBJECT

 public:
  VariantOptionTile(int position, quelva::ProductVariantOption option, QStringList images,
                    std::function<void(const quelva::ProductVariantOption&)> onChange, std::function<void()> onDelete,
                    QWidget* parent = nullptr);

  // "option-", position, name and value text: a row is kept only while this stays.
  [[nodiscard]] static QString identity(int position, const quelva::ProductVariantOption& option);
  [[nodiscard]] const QString& key() const { return key_; }

  // Shows `option` again (same identity): the price field takes its price
  // only when it reads otherwise.
  void setOption(const quelva::ProductVariantOption& option);
  [[nodiscard]] const quelva::ProductVariantOption& option() const { return option_; }

  [[nodiscard]] bool isExpanded() const { return expanded_; }
  void setExpanded(bool expanded);
  [[nodiscard]] QLineEdit* priceField() const { return price_; }
  [[nodiscard]] QToolButton* editButton() const { return edit_; }
  [[nodiscard]] QToolButton* deleteButton() const { return delete_; }
  [[nodiscard]] QPushButton* addSubOptionsButton() const { return addChild_; }
  [[nodiscard]] QPushButton* removeSubOptionsButton() const { return removeChild_; }
  [[nodiscard]] VariantNodeTile* childNode() const { return childNode_; }
  [[nodiscard]] QWidget* header() const { return header_; }

  QCoro::Task<void> editOption();
  QCoro::Task<void> confirmDelete();
  QCoro::Task<void> confirmRemoveSubOptions();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void renderOption();

  int position_;
  quelva::ProductVariantOption option_;
  QStringList images_;
  std::function<void(const quelva::ProductVariantOption&)> onChange_;
  std::function<void()> onDelete_;
  QString key_;
  bool expanded_ = false;
  QWidget* header_;
  DataLabel* name_;
  QWidget* preview_;
  QLineEdit* price_;
  QToolButton* edit_;
  QToolButton* delete_;
  QWidget* body_;
  QPushButton* addChild_;
  QPushButton* removeChild_;
  VariantNodeTile* childNode_ = nullptr;
};

class VariantNodeTile final : public QuelvaCard {
  Q_OBJECT

 public:
  VariantNodeTile(quelva::ProductVariant variant, QStringList images,
                  std::function<void(const quelva::ProductVariant&)> onChange, QWidget* parent = nullptr);

  void setVariant(const quelva::ProductVariant& variant);
  [[nodiscard]] const quelva::ProductVariant& variant() const { return variant_; }
  [[nodiscard]] QList<VariantOptionTile*> rows() const;
  [[nodiscard]] ReorderableCardList* optionList() const { return list_; }
  [[nodiscard]] QPushButton* addOptionButton() const { return add_; }
  [[nodiscard]] QToolButton* settingsButton() const { return settings_; }
  [[nodiscard]] QWidget* emptyState() const { return empty_; }
  [[nodiscard]] bool isExpanded() const { return expanded_; }
  void setExpanded(bool expanded);

  void addOption();
  void moveOption(int from, int to);
  QCoro::Task<void> editSettings();

 protected:
  void showEvent(QShowEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void renderRows();
  void report(QList<quelva::ProductVariantOption> options);

  quelva::ProductVariant variant_;
  QStringList images_;
  std::function<void(const quelva::ProductVariant&)> onChange_;
  bool expanded_ = true;
  QWidget* header_;
  DataLabel* title_;
  QToolButton* settings_;
  QWidget* body_;
  ReorderableCardList* list_;
  QWidget* empty_;
  QPushButton* add_;
};

// The root node of the tree.
class VariantTree final : public QWidget {
  Q_OBJECT

 public:
  VariantTree(quelva::ProductVariant variant, QStringList images,
              std::function<void(const quelva::ProductVariant&)> onChange, QWidget* parent = nullptr);

  void setVariant(const quelva::ProductVariant& variant);
  [[nodiscard]] VariantNodeTile* root() const { return root_; }

 private:
  VariantNodeTile* root_;
};

}  // namespace ravureda
