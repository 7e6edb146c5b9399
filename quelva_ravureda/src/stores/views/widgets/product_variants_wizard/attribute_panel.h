#pragma once
// The panel that edits one attribute of the variants wizard: its name, type,
// required flag and its values, each in a value card with its picture or
// colour. Nothing leaves the panel before "Save"; the image chooser and the
// colour picker open over it and change only the value they were opened for.

#include "quelva_ravureda/src/stores/views/widgets/product_variants_wizard/variant_attribute.h"
#include "quelva_ravureda/src/widgets/line_icon.h"

#include <qcorotask.h>

#include <QFrame>
#include <QImage>
#include <QList>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace ravureda {

class FilterChip;

class PanelRoute;
class ReorderableCardList;

// A small icon button: 16 logical pixels of icon, 6 around it, at least 32
// by 32, in `color`.
[[nodiscard]] QToolButton* variantsActionIcon(LineIcon icon, const QString& toolTip, const QColor& color);

// A picture of the product in the image chooser: covers its rounded square,
// an image icon when it cannot be loaded; selected, a primary border, tint
// and check.
class VariantsMediaTile final : public QWidget {
  Q_OBJECT

 public:
  VariantsMediaTile(QString url, bool selected, std::function<void()> onTap, QWidget* parent = nullptr);

  [[nodiscard]] const QString& url() const { return url_; }
  [[nodiscard]] bool isSelected() const { return selected_; }
  [[nodiscard]] bool hasPicture() const { return !image_.isNull(); }
  [[nodiscard]] bool hasHeightForWidth() const override { return true; }
  [[nodiscard]] int heightForWidth(int width) const override { return width; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QCoro::Task<void> load();

  QString url_;
  bool selected_;
  std::function<void()> onTap_;
  QImage image_;
};

// The product's images as media tiles in a scrolling grid of 3 columns, 8
// apart; `current` is shown selected, and a tap reports the tile's URL and
// its place counting from 1.
[[nodiscard]] QWidget* variantsImageGrid(const QStringList& images, const QString& current,
                                         const std::function<void(const QString& url, int place)>& onTap,
                                         QList<QWidget*>* tiles = nullptr);

// One value of the panel: grip, preview, the text input and, when it may
// go, the remove action. Every change of the input goes out at once.
class VariantValueCard final : public QFrame {
  Q_OBJECT

 public:
  struct Actions {
    std::function<void(const VariantValue&)> onChange;
    std::function<void()> onRemove;
    std::function<void()> onPickColor;
    std::function<void()> onPickImage;
  };
  VariantValueCard(int position, VariantValue value, quelva::VariantOptionType type, bool mayRemove, Actions actions,
                   QWidget* parent = nullptr);

  // Shows `value`: the input takes its text (caret at the end) only when it
  // differs, so typing is never disturbed.
  void setValue(const VariantValue& value, quelva::VariantOptionType type, bool mayRemove);

  [[nodiscard]] QLineEdit* input() const { return input_; }
  [[nodiscard]] QToolButton* removeButton() const { return remove_; }
  [[nodiscard]] QWidget* preview() const { return preview_; }
  [[nodiscard]] const VariantValue& value() const { return value_; }
  [[nodiscard]] quelva::VariantOptionType type() const { return type_; }
  [[nodiscard]] int position() const { return position_; }

 private:
  void applyHint();

  int position_;
  VariantValue value_;
  quelva::VariantOptionType type_;
  Actions actions_;
  QWidget* preview_;
  QLineEdit* input_;
  QToolButton* remove_;
};

class AttributePanel final : public QWidget {
  Q_OBJECT

 public:
  // `attribute` none for a new one. `onSave` gets the attribute Save makes.
  AttributePanel(PanelRoute& route, std::optional<VariantAttribute> attribute, QStringList images,
                 std::function<void(const VariantAttribute&)> onSave, QWidget* parent = nullptr);

  [[nodiscard]] const QList<VariantValue>& values() const { return values_; }
  [[nodiscard]] quelva::VariantOptionType selectedType() const { return selectedType_; }
  [[nodiscard]] bool isRequired() const { return isRequired_; }
  [[nodiscard]] QLineEdit* nameField() const { return name_; }
  // "Add new attribute" or "Edit attribute".
  [[nodiscard]] QLabel* titleLabel() const { return title_; }
  [[nodiscard]] QPushButton* typeButton(quelva::VariantOptionType type) const;
  [[nodiscard]] FilterChip* requiredChip() const { return required_; }
  [[nodiscard]] QPushButton* addButton() const { return add_; }
  [[nodiscard]] QPushButton* saveButton() const { return save_; }
  [[nodiscard]] QPushButton* cancelButton() const { return cancel_; }
  [[nodiscard]] ReorderableCardList* valueList() const { return list_; }
  [[nodiscard]] QList<QWidget*> actions() const;

  void addValue();
  void removeValue(int position);
  void reorderValues(int from, int to);
  void selectType(quelva::VariantOptionType type);
  QCoro::Task<void> selectColor(int position);
  // Opens the image chooser for the value at `position`.
  PanelRoute* selectImage(int position);
  void save();

 private:
  void renderValues();
  void renderHeader();

  PanelRoute& route_;
  bool isNew_;
  QStringList images_;
  std::function<void(const VariantAttribute&)> onSave_;
  quelva::VariantOptionType selectedType_ = quelva::VariantOptionType::text;
  bool isRequired_ = false;
  QList<VariantValue> values_;

  QWidget* typeTile_ = nullptr;
  QLabel* title_ = nullptr;
  QLabel* count_ = nullptr;
  QLabel* valuesBadge_ = nullptr;
  QLineEdit* name_ = nullptr;
  QList<QPushButton*> typeButtons_;
  FilterChip* required_ = nullptr;
  QPushButton* add_ = nullptr;
  QPushButton* save_ = nullptr;
  QPushButton* cancel_ = nullptr;
  ReorderableCardList* list_ = nullptr;
};

// Opens the panel over `context` through showPanel, as a side panel or a sheet.
PanelRoute* showAttributePanel(QWidget* context, std::optional<VariantAttribute> attribute, QStringList images,
                               std::function<void(const VariantAttribute&)> onSave);

}  // namespace ravureda
