#pragma once
// The product editor screen: create a product ("products/create") or change
// one ("products/:productId"). It draws the state of its ProductEditorBloc
// and ProductCategoriesBloc and sends them what the merchant does: the main
// fields, the permalink bar, the media grid, the category menu and its
// creation dialog, Save or Update, Preview.
//
// Leaving: the page registers the router's leave guard; while the values
// differ from those last read or saved, every way out (a link, the back
// button, a pop) asks the shared confirmation first. The page's own
// navigation to a product it just created passes without asking.
//
// Slots left for the later panels (advanced settings, shipping, templates,
// modifiers, variants, body, AI): the side column's cards are drawn without
// an action until their panels exist.

#include "quelva/stores/store.h"
#include "quelva_ravureda/src/core/open_drafts.h"
#include "quelva_ravureda/src/router/page_registry.h"
#include "quelva_ravureda/src/stores/views/product/product_ai_edits.h"
#include "quelva_ravureda/src/stores/views/product/product_ai_widgets.h"
#include "quelva_ravureda/src/stores/views/product/product_body_editor/product_body_editor.h"
#include "quelva_ravureda/src/stores/views/product/product_editor_landing_pages.h"
#include "quelva_ravureda/src/stores/views/product/product_editor_panels.h"
#include "quelva_ravureda/src/stores/views/product/product_editor_values.h"
#include "quelva_ravureda/src/stores/views/product/product_media_picker.h"
#include "quelva_ravureda/src/stores/views/product/product_modifiers_panel.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QBoxLayout;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;

namespace quelva {
class Actions;
class CategoryRepository;
class FileService;
class ProductRepository;
}  // namespace quelva

namespace ravureda {

class FormKey;
class FormTextField;
class EditProductPropertyWithAiIconButton;
class PanelRoute;
class ProductAiAssistantCard;
class ProductAiBloc;
class ProductBodyCard;
class ProductCategoriesBloc;
class ProductEditorBloc;
class ProductMediaGrid;
class Router;
class UploadBloc;
class UrlLauncher;
struct ProductCategoriesState;
struct ProductEditorState;

struct ProductEditorSession {
  // Outlive the page.
  quelva::ProductRepository* products = nullptr;
  quelva::CategoryRepository* categories = nullptr;
  std::function<std::optional<quelva::Store>()> currentStore;
  // Calls `changed` whenever the current store may have changed, while
  // `context` lives.
  std::function<void(QObject* context, std::function<void()> changed)> watchStores;
  // None: the add cell and the empty state's button do nothing yet.
  ProductMediaPicker* mediaPicker = nullptr;
  // The body editor's pictures; none: `mediaPicker`.
  ProductMediaPicker* bodyMediaPicker = nullptr;
  // Where files dropped on the editor are uploaded; none: drops are not
  // taken. Outlives the page.
  quelva::FileService* files = nullptr;
  // The image prompt wizard of the media grid; none: its "Generate with AI"
  // entries are disabled.
  ProductImagePromptOpener imagePrompt;
  // None: the desktop's own.
  UrlLauncher* launcher = nullptr;
  // The AI writing of the body, and the image field's editor of the body's
  // pictures and the media tiles' "Update"; none: their buttons do nothing
  // yet.
  BodyAiDialogOpener bodyAiDialog;
  BodyImageEditOpener bodyImageEdit;
  // The modifiers panel's AI buttons and add-on photo picker; without AI
  // buttons of its own the panel gets the editor's enhance buttons.
  ModifiersPanelServices modifiers;
  // The AI product updates; none: no AI controls are shown. Outlives the page.
  quelva::Actions* actions = nullptr;
  // What the AI composers pick and record attachments with.
  ProductAiComposerServices aiComposer;
  // The shipping, advanced settings and integrations panels.
  ProductEditorPanelServices panels;
  // The product's landing pages in the header's tabs (update mode).
  ProductLandingPagesServices landingPages;
};

// The number of columns of the media grid for a window `width` wide.
[[nodiscard]] int productMediaColumns(double width);
// The media after the grid moved the cell at `from` to `to`, both counted as
// the grid counts its cells: the add cell is cell 0 and cannot move, so a
// move from or to it changes nothing.
[[nodiscard]] QStringList reorderProductMedia(const QStringList& media, int from, int to);

class ProductsCreateOrEditView final : public QWidget, public DraftHolder {
  Q_OBJECT

 public:
  // The holders and `router` (may be null) outlive the view.
  ProductsCreateOrEditView(ProductEditorBloc& editor, ProductCategoriesBloc& categories, ProductEditorSession session,
                           Router* router, QWidget* parent = nullptr);
  ~ProductsCreateOrEditView() override;

  // Whether the values differ from those last read or saved.
  [[nodiscard]] bool hasUnsavedEdits() const;
  [[nodiscard]] QString unsavedDraft() const override;
  // The main column and the side column stand side by side.
  [[nodiscard]] bool isWide() const { return wide_; }
  [[nodiscard]] int mediaColumns() const { return mediaColumns_; }
  // Opens the modifiers panel over the editor (the modifiers card's tap).
  PanelRoute* showModifiersPanel();
  // The AI assistant dialog (the route's "showAiAssistantDialog"); none
  // without AI.
  ProductAiAssistantDialog* showAiAssistantDialog();
  // The name's "AI Assistant": the assistant box in a dialog that closes as
  // its run starts; the reply is applied to the whole product.
  ProductAiAssistantDialog* showAIAssistPromptDialogForPropertyEdit();
  // The enhance button at the end of the title field (which stands in the
  // advanced settings): its reply sets the title only. None without AI.
  [[nodiscard]] InhanceProductPropertyWithAiIconButton* titleEnhanceButton();
  // The advanced settings card's tap.
  PanelRoute* showAdvancedSettingsPanel();
  [[nodiscard]] ProductEditorPanels& panels() const { return *panels_; }
  [[nodiscard]] ProductShippingCard* shippingCard() const { return shippingCard_; }
  [[nodiscard]] ProductEditorLandingPages& landingPages() const { return *landing_; }
  [[nodiscard]] ProductLandingPagesBody* landingBody() const { return landingBody_; }
  // The AI requests of this visit; none without AI.
  [[nodiscard]] ProductAiBloc* aiHolder() const { return ai_.get(); }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void buildHeader(QBoxLayout* column);
  QWidget* buildForm();
  QWidget* buildPermalinkBar();
  QWidget* buildMediaSection();
  QWidget* buildFieldsCard();
  QWidget* buildCategoryCard();
  QWidget* buildBodyCard();
  QWidget* buildSideColumn();

  void render();
  void renderPermalink();
  void renderMedia();
  void renderFinalPrice();
  void renderCategories();
  void renderBody();
  static QCoro::Task<void> showProductBodyEditor(QPointer<ProductsCreateOrEditView> self);
  void showBodyAiDialog();
  // A field's enhance button, sending `improve` or `generate` as the field
  // holds a value, its reply going to `target`.
  InhanceProductPropertyWithAiIconButton* enhanceButton(ProductAiTarget target, QString improve, QString generate,
                                                       std::function<std::optional<QString>()> currentValue,
                                                       bool useSearchGrounding, bool promptOnTap,
                                                       std::function<void(const quelva::Json&)> onResult = {});
  void addFieldAiButtons();
  void renderAi();
  // Writes the values into the fields; after a read or a save.
  void syncFieldsFromValues();
  void arrange();

  void change(std::function<void(ProductEditorValues&)> apply);
  void submit();
  void openPreview();
  void saveSlug();
  void addFromLibrary();
  void showCategoryMenu();
  void showCreateCategoryDialog();
  static QCoro::Task<void> pickMedia(QPointer<ProductsCreateOrEditView> self, ProductMediaPicker* picker);
  // The drop zone around both columns, when the session uploads files.
  QWidget* wrapInDropZone(QWidget* form);
  static QCoro::Task<void> updateMedia(QPointer<ProductsCreateOrEditView> self, int index, QString url);
  static QCoro::Task<void> generateMedia(QPointer<ProductsCreateOrEditView> self, std::optional<int> index);
  // Appends the addresses that are not in the media yet, in order.
  void appendNewMedia(const QStringList& urls);
  [[nodiscard]] std::optional<QString> publicAddress() const;

  ProductEditorBloc& editor_;
  ProductCategoriesBloc& categories_;
  ProductEditorSession session_;
  QPointer<Router> router_;

  FormKey* formKey_ = nullptr;
  QStackedWidget* pages_ = nullptr;
  QWidget* loadingPage_ = nullptr;
  QWidget* failedPage_ = nullptr;
  QLabel* failedText_ = nullptr;
  QWidget* formPage_ = nullptr;
  QBoxLayout* columns_ = nullptr;
  QWidget* sideColumn_ = nullptr;
  ProductBodyCard* bodyCard_ = nullptr;
  QWidget* mainEnd_ = nullptr;

  QWidget* permalink_ = nullptr;
  QStackedWidget* permalinkModes_ = nullptr;
  QPushButton* addressButton_ = nullptr;
  QLineEdit* slugEdit_ = nullptr;

  QWidget* mediaArea_ = nullptr;
  ProductMediaGrid* mediaGrid_ = nullptr;
  QWidget* mediaEmpty_ = nullptr;
  UploadBloc* uploads_ = nullptr;

  FormTextField* name_ = nullptr;
  FormTextField* description_ = nullptr;
  FormTextField* price_ = nullptr;
  FormTextField* discount_ = nullptr;
  QLabel* finalPrice_ = nullptr;
  QLabel* finalPriceFormula_ = nullptr;

  QPushButton* categoryField_ = nullptr;
  QLabel* categoryLine_ = nullptr;

  QPushButton* saveButton_ = nullptr;

  std::unique_ptr<ProductEditorPanels> panels_;
  std::unique_ptr<ProductEditorLandingPages> landing_;
  ProductLandingPagesBody* landingBody_ = nullptr;
  ProductShippingCard* shippingCard_ = nullptr;
  std::unique_ptr<ProductAiBloc> ai_;
  ProductAiPrompt* aiPrompt_ = nullptr;
  ProductAiAssistantCard* aiCard_ = nullptr;
  EditProductPropertyWithAiIconButton* nameAssistant_ = nullptr;
  quint64 toldAiEdit_ = 0;
  quint64 toldAiFailure_ = 0;

  // The values as last read or saved: what leaving would not lose.
  ProductEditorValues savedValues_;
  quint64 shownRevision_ = 0;
  quint64 shownModifiersRevision_ = 0;
  quint64 toldSave_ = 0;
  bool wide_ = false;
  int mediaColumns_ = 0;
};

// Registers "ProductsCreateOrEditView": the page builds the two holders of
// its visit and the view over them.
void registerProductEditorPage(PageRegistry& pages, ProductEditorSession session);

}  // namespace ravureda
