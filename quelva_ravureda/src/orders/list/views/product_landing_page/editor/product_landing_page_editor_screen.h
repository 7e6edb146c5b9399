#pragma once
// One landing page in the storefront template editor: "Loading..." while
// the page (when the list did not hand it over) and the editor are made, an
// error screen that only offers to go back, then the editor itself, whose
// Save writes the page's content and whose Preview opens the public page.

#include "quelva/product_landing_pages/product_landing_page.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/src/core/open_drafts.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QPushButton;
class QStackedWidget;
class QToolButton;

namespace quelva {
class Actions;
class ProductLandingPageRepository;
}

namespace ravureda {

class DataLabel;
class ProductLandingPageEditorBloc;
class Router;
class TemplateEditorView;
struct TemplateData;

struct LandingPageEditorScreenServices {
  quelva::ProductLandingPageRepository* repository = nullptr;
  std::function<std::optional<quelva::Store>()> currentStore;
  // Leaves the screen; may be null outside a router.
  Router* router = nullptr;
  QUrl templateServiceUrl;  // empty: the deployment's
  // What the editor's AI dialogs ask; none: the editor offers no AI.
  quelva::Actions* aiActions = nullptr;
};

class ProductLandingPageEditorScreen final : public QWidget, public DraftHolder {
  Q_OBJECT

 public:
  ProductLandingPageEditorScreen(LandingPageEditorScreenServices services, QString pageId,
                                 std::optional<quelva::ProductLandingPage> page = std::nullopt,
                                 QWidget* parent = nullptr);
  ~ProductLandingPageEditorScreen() override;

  [[nodiscard]] ProductLandingPageEditorBloc& holder() { return *holder_; }
  // Null until the editor is shown.
  [[nodiscard]] TemplateEditorView* editor() const { return editor_; }
  [[nodiscard]] QLabel* title() const { return title_; }
  [[nodiscard]] DataLabel* errorText() const { return errorText_; }
  [[nodiscard]] QPushButton* backButton() const { return back_; }
  // The content in the editor differs from the page's as last saved or opened.
  [[nodiscard]] bool hasUnsavedEdits() const;
  [[nodiscard]] QString unsavedDraft() const override;

 private:
  void render();
  void leave();
  // Writes the editor's content; once written it is the page's saved content.
  static QCoro::Task<void> saveContent(QPointer<ProductLandingPageEditorScreen> self, TemplateData data);

  LandingPageEditorScreenServices services_;
  std::unique_ptr<ProductLandingPageEditorBloc> holder_;
  QStackedWidget* pages_ = nullptr;
  QWidget* frame_ = nullptr;
  QToolButton* backArrow_ = nullptr;
  QLabel* title_ = nullptr;
  QWidget* loading_ = nullptr;
  QWidget* failed_ = nullptr;
  DataLabel* errorText_ = nullptr;
  QPushButton* back_ = nullptr;
  TemplateEditorView* editor_ = nullptr;
  // What the page holds on the platform, as the editor last opened or saved it.
  std::unique_ptr<TemplateData> savedContent_;
  quint64 shownNotice_ = 0;
};

}  // namespace ravureda
