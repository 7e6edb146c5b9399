#pragma once
// The product image prompt wizard: a panel in three steps (template,
// customize, apply) under a floating top bar (close, and Settings in the
// customize step) and over a floating bottom bar (Back, and Next with the
// estimated price in the customize step). The view draws its holder's state
// and turns presses into its calls; it closes through `onExit`.

#include "quelva_ravureda/src/core/open_drafts.h"
#include "quelva_ravureda/src/stores/views/product/widgets/product_image_prompt_wizard/product_image_prompt_wizard_bloc.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QPushButton;
class QScrollArea;
class QToolButton;

namespace quelva {
class ImagePromptTemplateRepository;
}

namespace ravureda {

class AiGenerateLabelWithPrice;
class ModalOverlay;
class PromptTemplateSource;
class ProgressSpinner;
class ProductImagePromptTemplateStep;
class ProductImagePromptCustomizeStep;
class ProductImagePromptApplyStep;
class ScrollGradientOverlay;
template <typename Repo, typename T, typename Create, typename Update>
class ResourceController;

// What the wizard asks and opens, given by whoever opens it; without the
// templates it lists none, without the holder's services it cannot generate.
struct ProductImagePromptWizardServices {
  ProductImagePromptWizardBloc::Services holder;
  quelva::ImagePromptTemplateRepository* templates = nullptr;
  // The library picker of "Choose image"; the media picker when absent.
  std::function<QCoro::Task<std::optional<QList<quelva::FileObject>>>(QWidget* context, QString folder)> pickFromLibrary;
  // The time stamp of library picks, in ms since the epoch; the process
  // clock's when absent.
  std::function<qint64()> nowMs;
};

class ProductImagePromptWizardView final : public QWidget, public DraftHolder {
  Q_OBJECT

 public:
  using Exit = std::function<void(std::optional<ProductImagePromptWizardResult>)>;

  ProductImagePromptWizardView(ProductImagePromptWizardInputs inputs, ProductImagePromptWizardServices services,
                               Exit onExit, QWidget* parent = nullptr);
  ~ProductImagePromptWizardView() override;

  [[nodiscard]] ProductImagePromptWizardBloc& bloc() const { return *bloc_; }
  [[nodiscard]] QPushButton* backButton() const { return back_; }
  [[nodiscard]] QPushButton* nextButton() const { return next_; }
  [[nodiscard]] QToolButton* closeButton() const { return close_; }
  [[nodiscard]] QPushButton* settingsButton() const { return settings_; }
  // Null when the price is not shown.
  [[nodiscard]] AiGenerateLabelWithPrice* nextLabel() const { return nextLabel_; }
  [[nodiscard]] QScrollArea* scrollArea() const { return scroll_; }
  [[nodiscard]] QWidget* stepContent() const { return stepContent_; }
  // The settings dialog while it is open.
  [[nodiscard]] ModalOverlay* settingsDialog() const;

  // The generation settings of the customize step (the Settings button).
  void showCustomizeSettingsDialog();
  // "Choose image": the media library on the product's folder.
  QCoro::Task<void> pickSourceFromLibrary();
  // The label dialog of one card.
  QCoro::Task<void> openSetLabelDialog(QString sourceId);

  // The custom prompt typed, while the wizard shows.
  [[nodiscard]] QString unsavedDraft() const override;

  // Tall whatever the step: as a sheet the wizard takes the most height the
  // sheet allows, and keeps it from step to step.
  [[nodiscard]] QSize sizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void render();
  void renderBars();
  void buildStep();
  void layOutBars();
  void onScroll();
  void leave(std::optional<ProductImagePromptWizardResult> result);
  [[nodiscard]] int contentWidth() const;

  ProductImagePromptWizardServices services_;
  Exit onExit_;
  ProductImagePromptWizardBloc* bloc_;
  std::unique_ptr<PromptTemplateSource> templateSource_;
  ResourceController<PromptTemplateSource, quelva::ImagePromptTemplate, void, void>* templates_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  ScrollGradientOverlay* fades_ = nullptr;
  QWidget* stepContent_ = nullptr;
  ProductImagePromptTemplateStep* templateStep_ = nullptr;
  ProductImagePromptCustomizeStep* customizeStep_ = nullptr;
  ProductImagePromptApplyStep* applyStep_ = nullptr;
  std::optional<ProductImagePromptStep> builtStep_;
  QWidget* topStart_ = nullptr;
  QWidget* topEnd_ = nullptr;
  QToolButton* close_ = nullptr;
  QPushButton* settings_ = nullptr;
  QWidget* bottom_ = nullptr;
  QPushButton* back_ = nullptr;
  QPushButton* next_ = nullptr;
  QWidget* nextLabelHolder_ = nullptr;
  AiGenerateLabelWithPrice* nextLabel_ = nullptr;
  QLabel* nextIcon_ = nullptr;
  ProgressSpinner* nextSpinner_ = nullptr;
  QPointer<ModalOverlay> settingsDialog_;
  bool left_ = false;
};

// Opens the wizard in a panel (720 wide from a window of 500, else a
// sheet) that a tap outside does not close; completes with the result of
// the apply step, or none when the merchant closed it.
QCoro::Task<std::optional<ProductImagePromptWizardResult>> showProductImagePromptWizard(
    QWidget* context, std::optional<QString> mainImageUrl, QStringList mediaUrls, QString productId, QString storeId,
    std::optional<int> initialSelectedMediaIndex, ProductImagePromptWizardServices services);

struct ProductImagePromptRequest;
struct ProductImagePromptResult;
// The product editor's opener: the wizard for `request` over `services`.
QCoro::Task<std::optional<ProductImagePromptResult>> openProductImagePromptWizard(
    QWidget* context, ProductImagePromptRequest request, ProductImagePromptWizardServices services);

}  // namespace ravureda
