#pragma once
// The full-screen wizard that creates one landing page: the step area in a
// centred scroll view, a back button at the top left and the floating
// bottom bar. Opened by route ("create/wizard" below a store's landing
// pages) it shows the pages it makes in their editor; embedded by the
// product editor with a product and `onCreated`, it hands them back.

#include "quelva/product_landing_pages/product_landing_page.h"
#include "quelva_ravureda/src/orders/list/views/product_landing_page/wizard/product_landing_page_wizard_bloc.h"
#include "quelva_ravureda/src/core/open_drafts.h"
#include "quelva_ravureda/src/tools/ai/widgets/attachment_strip.h"
#include "quelva_ravureda/src/widgets/record_pickers.h"

#include <QCoro/QCoroTask>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <optional>

class QMimeData;
class QScrollArea;
class QToolButton;

namespace ravureda {

class PageRegistry;
class PanelRoute;
class ScrollGradientOverlay;
class WizardBottomBar;

struct ProductLandingPageWizardViewServices {
  ProductLandingPageWizardServices wizard;
  AttachmentStripServices strip;
  RecordPickerServices pickers;
  // The router's pop of the wizard's route and push of a location with its
  // extra data; the route form sets them (embedded, none navigates by route).
  std::function<void()> pop;
  std::function<void(const QString& location, const QVariant& extra)> push;
};

class ProductLandingPageWizardView final : public QWidget, public DraftHolder {
  Q_OBJECT

 public:
  struct Embedding {
    std::optional<quelva::Product> product;
    // Set: a made page goes to it instead of its editor.
    std::function<void(const quelva::ProductLandingPage&)> onCreated;
    // Set: the top-left button calls it instead of leaving the route.
    std::function<void()> onCancel;
  };

  ProductLandingPageWizardView(ProductLandingPageWizardViewServices services, Embedding embedding = {},
                               QWidget* parent = nullptr);
  ~ProductLandingPageWizardView() override;

  [[nodiscard]] ProductLandingPageWizardBloc& bloc() const { return *bloc_; }
  // What the merchant named, wrote, attached or chose, until a page is made
  // from it.
  [[nodiscard]] QString unsavedDraft() const override;
  [[nodiscard]] WizardBottomBar* bottomBar() const { return bar_; }
  [[nodiscard]] QToolButton* closeButton() const { return close_; }
  // The step view now shown.
  [[nodiscard]] QWidget* stepView() const { return step_; }
  [[nodiscard]] QScrollArea* stepArea() const { return scroll_; }

  // The confirm step's paste: a PNG becomes a reference (a failed upload
  // tells the merchant), else the text goes in at the selection. `data`
  // stands in for the clipboard.
  QCoro::Task<void> handlePaste(const QMimeData* data = nullptr);
  PanelRoute* showGenerationOptionsPanel();
  PanelRoute* showTemplatePanel();
  // The config step's product row.
  QCoro::Task<void> pickProduct();

  // The editor address of a page.
  [[nodiscard]] static QString editorLocation(const QString& storeId, const QString& pageId);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void render();
  // `slide`: the step changed, and the new one slides in.
  void rebuildStep(bool slide);
  void placeBars();
  void leave();
  void onPageCreated(const quelva::ProductLandingPage& page, WizardCreation creation);
  // A page was made (or its making failed): nothing is left to lose.
  bool made_ = false;
  // The name it proposes (the product's, or the new page's), in the
  // current language.
  QString startName_;
  [[nodiscard]] QString startNameText() const;
  // The language changed: the shown step is built again at the next render.
  bool rewordStep_ = false;
  void onAiPageReady(const quelva::ProductLandingPage& page, const QString& storeId);
  void onAiPageFailed();

  ProductLandingPageWizardViewServices services_;
  Embedding embedding_;
  ProductLandingPageWizardBloc* bloc_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  ScrollGradientOverlay* fades_ = nullptr;
  QWidget* step_ = nullptr;
  QWidget* topBar_ = nullptr;
  QToolButton* close_ = nullptr;
  WizardBottomBar* bar_ = nullptr;
  // What the step view was built for; another key replaces it.
  QString stepKey_;
  bool modelsAsked_ = false;
};

// The page "ProductLandingPageWizardView" (the route form of the wizard).
void registerProductLandingPageWizardPage(PageRegistry& pages,
                                          std::function<ProductLandingPageWizardViewServices()> services);

}  // namespace ravureda
