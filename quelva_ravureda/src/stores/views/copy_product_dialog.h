#pragma once
// The dialog that copies one product into the merchant's stores: the product,
// the store list with check boxes, the progress of the run and its errors.
// It draws the state of its CopyProductBloc and sends it what the merchant
// does; the holder loads the stores and makes the copies.

#include "quelva_ravureda/src/products/copy/copy_product_state.h"
#include "quelva_ravureda/src/widgets/modal_overlay.h"

#include <QHash>
#include <QPointer>

class QCheckBox;
class QLabel;
class QPushButton;
class QSpacerItem;
class QVBoxLayout;

namespace quelva {
struct Product;
}

namespace ravureda {

class CopyProductBloc;

class CopyProductDialog final : public ModalOverlay {
  Q_OBJECT

 public:
  // The width of the content, in logical pixels.
  static constexpr int kContentWidth = 450;

  // `bloc` must outlive the dialog.
  CopyProductDialog(QWidget* context, CopyProductBloc& bloc);
  ~CopyProductDialog() override;

  [[nodiscard]] QPushButton* pasteButton() const { return paste_; }
  [[nodiscard]] QPushButton* cancelButton() const { return cancel_; }
  [[nodiscard]] QPushButton* selectAllButton() const { return selectAll_; }
  [[nodiscard]] QPushButton* deselectAllButton() const { return deselectAll_; }
  [[nodiscard]] QLabel* chip() const { return chipText_; }
  // The check box of a listed store; null while the list is not shown.
  [[nodiscard]] QCheckBox* storeCheckBox(const QString& storeId) const;
  // The visible texts of the store area (alerts, progress), for tests.
  [[nodiscard]] QStringList storeAreaTexts() const;
  [[nodiscard]] std::optional<QString> pasteErrorText() const;

 private:
  enum class Area { loading, failed, empty, list, progress };

  void render(const CopyProductState& state);
  void showArea(const CopyProductState& state, Area area);
  [[nodiscard]] QWidget* buildStoreList(const CopyProductState& state);
  [[nodiscard]] QWidget* buildProgress(const CopyProductState& state);

  CopyProductBloc& bloc_;
  std::optional<Area> area_;
  QList<quelva::Store> listed_;
  QVBoxLayout* areaHolder_ = nullptr;
  QPointer<QWidget> areaWidget_;
  QHash<QString, QPointer<QCheckBox>> checks_;
  QLabel* progressText_ = nullptr;
  QLabel* failedText_ = nullptr;
  QPushButton* selectAll_ = nullptr;
  QPushButton* deselectAll_ = nullptr;
  QWidget* chipBox_ = nullptr;
  QLabel* chipText_ = nullptr;
  QVBoxLayout* pasteErrorHolder_ = nullptr;
  QPointer<QWidget> pasteError_;
  std::optional<QString> pasteErrorShown_;
  QPushButton* cancel_ = nullptr;
  QPushButton* paste_ = nullptr;
  QWidget* pasteSpinner_ = nullptr;
  QSpacerItem* pasteTextRoom_ = nullptr;
};

// Opens the dialog for `product` over `context` with a holder of its own
// over the platform client (the signed-in merchant's stores) and returns at
// once. The holder lives under `context`: a run outlasts a dialog closed
// meanwhile, stops before the next store and still reports what it made.
CopyProductDialog* showCopyProductDialog(QWidget* context, const quelva::Product& product);
// The same over a given holder, which it takes: the holder goes once the
// dialog is closed and no run is left, and the run's notice is shown over
// `context`.
CopyProductDialog* showCopyProductDialog(QWidget* context, CopyProductBloc* bloc);

}  // namespace ravureda
