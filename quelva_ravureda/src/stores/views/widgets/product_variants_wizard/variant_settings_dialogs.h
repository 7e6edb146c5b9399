/*
 * Three modal overlays that let a user edit variant data without touching the caller's copy: each
 * starts from the values passed to its constructor and keeps its outcome in an optional member.
 * Beside each stands a show...Dialog() coroutine, which the caller awaits to get that same
 * outcome. An empty optional therefore has to be checked before use, as the tiles in
 * variant_tree.cpp do before they report a change. The accessors hand out the child widgets and
 * the results for reading from outside.
 */
#pragma once
// The settings dialogs of the variant tree: one level's name, display and
// required flag; one option's name, type and value, pricing, stock and
// flags; and the choice among the product's images. Each closes with a
// complete new record on "Save" (or the chosen URL) and with none on
// "Cancel", a tap outside or Escape; the caller then changes nothing.

#include "quelva/products/product.h"
#include "quelva_ravureda/src/stores/views/widgets/product_variants_wizard/variant_attribute.h"
#include "quelva_ravureda/src/widgets/modal_overlay.h"

#include <qcorotask.h>

#include <QStringList>

#include <optional>

// Only pointers to these widgets appear below, so forward declarations are enough; code that calls
// into a widget it got from an accessor must include that widget's header itself.
class QComboBox;
class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace ravureda {

class ToggleSwitch;

class VariantSettingsDialog final : public ModalOverlay {
  Q_OBJECT

 public:
  VariantSettingsDialog(QWidget* context, quelva::ProductVariant variant);

  [[nodiscard]] QLineEdit* nameField() const { return name_; }
  [[nodiscard]] QComboBox* viewBox() const { return view_; }
  [[nodiscard]] ToggleSwitch* requiredSwitch() const { return required_; }
  [[nodiscard]] QPushButton* saveButton() const { return save_; }
  [[nodiscard]] QPushButton* cancelButton() const { return cancel_; }
  [[nodiscard]] const std::optional<quelva::ProductVariant>& saved() const { return saved_; }

 private:
  // The dialog's own copy, so edits stay apart from the caller's record until they are handed
  // back.
  quelva::ProductVariant variant_;
  // Empty until "Save", which is how a cancelled dialog is told from one saved without changes.
  std::optional<quelva::ProductVariant> saved_;
  QLineEdit* name_;
  QComboBox* view_;
  ToggleSwitch* required_;
  QPushButton* save_;
  QPushButton* cancel_;
};

// The variant is taken by value, so the coroutine owns it across its suspension even if the
// caller's record changes or goes meanwhile.
QCoro::Task<std::optional<quelva::ProductVariant>> showVariantSettingsDialog(QWidget* context,
                                                                            quelva::ProductVariant variant);

class OptionSettingsDialog final : public ModalOverlay {
  Q_OBJECT

 public:
  OptionSettingsDialog(QWidget* context, quelva::ProductVariantOption option, QStringList images);

  [[nodiscard]] const OptionSettingsDraft& draft() const { return draft_; }
  [[nodiscard]] const std::optional<quelva::ProductVariantOption>& saved() const { return saved_; }
  [[nodiscard]] QLineEdit* nameField() const { return name_; }
  [[nodiscard]] QPushButton* typeButton(quelva::VariantOptionType type) const;
  // The value field of the type in hand.
  [[nodiscard]] QLineEdit* valueField() const;
  [[nodiscard]] QWidget* colorSwatch() const { return swatch_; }
  [[nodiscard]] QPushButton* selectColorButton() const { return selectColor_; }
  [[nodiscard]] QPushButton* selectImageButton() const { return selectImage_; }
  [[nodiscard]] QLineEdit* skuField() const { return sku_; }
  [[nodiscard]] QLineEdit* priceField() const { return price_; }
  [[nodiscard]] QLineEdit* discountField() const { return discount_; }
  [[nodiscard]] QLineEdit* quantityField() const { return quantity_; }
  [[nodiscard]] ToggleSwitch* hiddenSwitch() const { return hidden_; }
  [[nodiscard]] ToggleSwitch* mustSelectChildSwitch() const { return mustSelectChild_; }
  [[nodiscard]] QPushButton* saveButton() const { return save_; }
  [[nodiscard]] QPushButton* cancelButton() const { return cancel_; }

  void switchType(quelva::VariantOptionType type);
  QCoro::Task<void> selectColor();
  QCoro::Task<void> selectImage();

 private:
  void render();

  quelva::ProductVariantOption option_;
  QStringList images_;
  // The edits in progress, kept apart from option_, the record the dialog was opened with.
  OptionSettingsDraft draft_;
  std::optional<quelva::ProductVariantOption> saved_;
  QLineEdit* name_;
  QList<QPushButton*> typeButtons_;
  QStackedWidget* editors_;
  // Three value fields exist side by side. valueField() gives the one of the current type, so a
  // pointer taken from it may be the wrong field after switchType().
  QLineEdit* textValue_;
  QLineEdit* colorValue_;
  QLineEdit* imageValue_;
  QWidget* swatch_;
  QWidget* imagePreview_;
  QPushButton* selectColor_;
  QPushButton* selectImage_;
  QLineEdit* sku_;
  QLineEdit* price_;
  QLineEdit* discount_;
  QLineEdit* quantity_;
  ToggleSwitch* hidden_;
  ToggleSwitch* mustSelectChild_;
  QPushButton* save_;
  QPushButton* cancel_;
};

// Both the option and the image list are held by value for as long as the dialog is awaited.
QCoro::Task<std::optional<quelva::ProductVariantOption>> showOptionSettingsDialog(QWidget* context,
                                                                                 quelva::ProductVariantOption option,
                                                                                 QStringList images);

// "Choose image": the product's images in a grid of 3; a tap closes with its URL.
class VariantImagePickerDialog final : public ModalOverlay {
  Q_OBJECT

 public:
  VariantImagePickerDialog(QWidget* context, const QStringList& images);

  [[nodiscard]] const std::optional<QString>& chosen() const { return chosen_; }
  [[nodiscard]] QList<QWidget*> tiles() const { return tiles_; }
  [[nodiscard]] QPushButton* cancelButton() const { return cancel_; }

 private:
  // Empty until a tile is tapped; stays empty on "Cancel".
  std::optional<QString> chosen_;
  QList<QWidget*> tiles_;
  QPushButton* cancel_;
};

// Takes its own copy of the list, since a reference to a caller's temporary could dangle once the
// coroutine suspends.
QCoro::Task<std::optional<QString>> showImagePickerDialog(QWidget* context, QStringList images);

}  // namespace ravureda
