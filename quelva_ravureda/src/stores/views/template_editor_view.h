#pragma once
// The storefront template editor screen: the load (with its loading and
// error screens), the top bar with Save and Reset, the canvas of the page's
// sections, and the inspector with its three tabs, beside the canvas on a
// wide window and in a bottom sheet below 600 pixels.

#include "quelva_ravureda/src/core/open_drafts.h"
#include "quelva_ravureda/src/stores/bloc/template_editor_bloc.h"
#include "quelva_ravureda/src/template/models/template_data.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QBoxLayout;
class QLabel;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace quelva {
class Actions;
}

namespace ravureda {

class AnimationController;
class DragEdgeScroll;
class PageRegistry;
struct ProductAiComposerServices;
class QuelvaAnimatedLogo;
class Router;
class TemplateAiComponentOpener;
class TemplateAiDialogOpener;
struct TemplateCodeRequest;
class TemplateCanvas;
class TemplateComponentsCatalog;
class TemplateDragManager;
class TemplateEditorScope;
class TemplatePropertyPanel;
class TemplateThemePanel;
struct TemplatePanelHooks;

struct TemplateEditorOptions {
  bool showReset = false;
  std::optional<QString> previewUrl;  // the public address of what is edited
  TemplateEditorHosting hosting;      // none: the open store's template
  // What the editor's own AI dialogs ask the platform through; outlives the
  // screen. None (and no `aiOpener`): the editor offers no AI, as outside
  // the editor: "AI Edit" is off, the cards show no AI button and a code
  // field's "Generate with AI" opens nothing.
  quelva::Actions* aiActions = nullptr;
  // Opens the AI component dialog for the section cards and custom components;
  // none: the editor's own, over `aiActions`.
  TemplateAiComponentOpener* aiOpener = nullptr;
  // The attachment pickers and the voice recorder of the screen's own AI
  // component dialog; none: the dialog offers what needs no service.
  std::shared_ptr<const ProductAiComposerServices> aiComposer;
  // The back button's action; none: the router's pop.
  std::function<void()> onClose;
};

class TemplateEditorView final : public QWidget, public DraftHolder {
  Q_OBJECT

 public:
  static constexpr int kNarrowWidth = 600;
  static constexpr int kRightPanelWidth = 320;
  static constexpr int kSheetStripHeight = 78;
  enum Tab { componentsTab = 0, propertiesTab = 1, themeTab = 2 };

  TemplateEditorView(TemplateEditorServices services, TemplateEditorOptions options, Router* router = nullptr,
                     QWidget* parent = nullptr);
  ~TemplateEditorView() override;

  [[nodiscard]] TemplateEditorBloc& holder() { return holder_; }
  [[nodiscard]] TemplateEditorController* controller() const { return holder_.controller(); }
  [[nodiscard]] int tab() const { return tab_; }
  [[nodiscard]] bool narrow() const { return width() < kNarrowWidth; }
  // This screen's drags; null until the template has loaded.
  [[nodiscard]] TemplateDragManager* drags() const { return drags_; }
  [[nodiscard]] TemplateCanvas* canvas() const { return canvas_; }
  // The inspector's Properties and Theme panels: the right panel's, or the
  // sheet's when `sheet`.
  [[nodiscard]] TemplatePropertyPanel* propertyPanel(bool sheet = false) const;
  [[nodiscard]] TemplateThemePanel* themePanel(bool sheet = false) const;

  // The store's template differs from the one last read or saved (a reset
  // not saved yet included). A hosted editor leaves this to its host.
  [[nodiscard]] bool hasUnsavedEdits() const;
  [[nodiscard]] QString unsavedDraft() const override;

  void load();
  void save();
  // Asks first; only "Reset" goes on.
  QCoro::Task<void> reset();
  // The code fields' "Generate with AI": the AI code dialog over the field,
  // while both are still shown; its applied code goes to the field.
  void showAICodeDialog(const TemplateCodeRequest& request);
  // The AI component dialog's opener of this screen.
  [[nodiscard]] TemplateAiComponentOpener* aiOpener() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void render();
  void renderButtons();
  void buildReady();
  QWidget* buildTopBar();
  QWidget* buildFloatingBar();
  QWidget* buildTabBar(const QString& name);
  QWidget* buildInspector(const QString& name);
  void setTab(int tab);
  [[nodiscard]] TemplatePanelHooks panelHooks();
  void arrange();
  void redrawCanvas();
  void redrawInspectors();
  void followSelection();
  void showNotice(const TemplateEditorNotice& notice);
  // Moves the bottom sheet to `height` over 300 ms.
  void animateSheet(int height);
  [[nodiscard]] int sheetTarget() const;

  TemplateEditorBloc holder_;
  TemplateEditorOptions options_;
  QPointer<Router> router_;
  int tab_ = componentsTab;
  quint64 shownGeneration_ = 0;
  quint64 shownNotice_ = 0;
  // The template as last read or saved, and as the save running now sent it.
  std::optional<TemplateData> savedData_;
  std::optional<TemplateData> savingData_;
  std::optional<bool> arrangedNarrow_;
  std::optional<TemplateSelection> lastSelection_;

  QStackedWidget* pages_ = nullptr;
  QLabel* errorText_ = nullptr;
  TemplateEditorScope* scope_ = nullptr;
  TemplateDragManager* drags_ = nullptr;
  TemplateCanvas* canvas_ = nullptr;
  QList<TemplateComponentsCatalog*> catalogs_;
  QList<TemplatePropertyPanel*> propertyPanels_;  // right panel, sheet
  QList<TemplateThemePanel*> themePanels_;
  std::function<std::optional<quelva::Store>()> currentStore_;
  std::unique_ptr<TemplateAiDialogOpener> ownOpener_;
  QWidget* rightPanel_ = nullptr;
  QWidget* sheet_ = nullptr;
  AnimationController* sheetAnimation_ = nullptr;
  int sheetFrom_ = kSheetStripHeight;
  int sheetTo_ = kSheetStripHeight;
  QToolButton* saveButton_ = nullptr;
  QToolButton* resetButton_ = nullptr;
  QuelvaAnimatedLogo* saveBusy_ = nullptr;
  QuelvaAnimatedLogo* resetBusy_ = nullptr;
  QToolButton* pageSwitch_ = nullptr;
};

// "home" as "Home", "landing_page" as "LandingPage".
[[nodiscard]] QString templatePageTitle(const QString& pageId);

// The "TemplateEditorView" and "TemplatesView" pages of the store routes.
// `watchStores` calls back, under a context object, whenever the stores
// holder changes. `aiActions` (outliving the pages) is what the editor's AI
// dialogs ask; `aiComposer` serves the attachments of its component dialog.
void registerTemplateEditorPages(PageRegistry& pages, std::function<TemplateEditorServices()> services,
                                 std::function<void(QObject*, std::function<void()>)> watchStores,
                                 quelva::Actions* aiActions,
                                 std::shared_ptr<const ProductAiComposerServices> aiComposer = {});

}  // namespace ravureda
