#pragma once
// The AI image studio screen: the app bar (back or drawer, title, Export,
// Undo, wallet, language, profile), the sidebar of the merchant's
// generations on wide windows (a drawer on narrow ones), the preview of the
// picture on show and the composer with its attachments, template, model,
// shape and output menus and the generate button. Everything is drawn from
// the studio holder's state; the controls add its events.

#include "quelva/image_generations/image_generations_repository.h"
#include "quelva/image_prompt_templates/image_prompt_template_repository.h"
#include "quelva_ravureda/src/tools/ai/image_gen/image_studio_bloc.h"
#include "quelva_ravureda/src/tools/ai/image_generation_repository.h"
#include "quelva_ravureda/src/tools/ai/widgets/attachment_strip.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QVariantMap>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QPushButton;
class QToolButton;

namespace ravureda {

class AiGenerateLabelWithPrice;
class DataLabel;
class ComposerFieldCard;
class FileShareService;
class ModalOverlay;
class PageRegistry;
class ImageStudioPreviewPanel;
class ProgressSpinner;
struct DroppedFile;

// The prompt templates as the studio's picker lists them: the platform's
// list with the picker's tag ("tags") over every request, so a new tag
// applies to the requests from then on.
class PromptTemplateSource final {
 public:
  explicit PromptTemplateSource(quelva::ImagePromptTemplateRepository& templates) : templates_(&templates) {}
  std::optional<QString> tag;
  QCoro::Task<quelva::ListResponse<quelva::ImagePromptTemplate>> list(
      quelva::ListOptions options, std::optional<quelva::CancelToken> token = std::nullopt);

 private:
  quelva::ImagePromptTemplateRepository* templates_;
};
extern template class ResourceController<PromptTemplateSource, quelva::ImagePromptTemplate>;
using PromptTemplateResourceController = ResourceController<PromptTemplateSource, quelva::ImagePromptTemplate>;

// The form of a prompt template's variables: the schema and the current
// values; every change is reported as a key and its new value. Made by the
// template editor's feature.
using TemplatePropsFormFactory = std::function<QWidget*(const quelva::JsonObject& schema, const quelva::Json& values,
                                                        std::function<void(QString key, quelva::Json value)> changed)>;

// What the screen needs besides the holder's services. Each app-bar widget
// is made by its owner's feature; a missing one is left out.
struct ImageStudioViewServices {
  ImageStudioServices studio;
  // The template picker's list; none hides the template button.
  quelva::ImagePromptTemplateRepository* promptTemplates = nullptr;
  // The variables dialog's form; none: a template is applied with its
  // defaults and no dialog.
  TemplatePropsFormFactory templatePropsForm;
  AttachmentStripServices strip;
  std::function<QWidget*()> walletBadge;
  std::function<QWidget*()> languageButton;
  std::function<QWidget*()> profileButton;
  // The wide window's back button, and the drawer's title tile.
  std::function<void()> back;
  std::function<void()> home;
  // Where an exported picture is handed over (the share of the export
  // sheet); none: the system's.
  FileShareService* share = nullptr;
  // The image editor: opens on the bytes, else on the picture at the
  // address, and gives the finished PNG (none when the merchant left it).
  std::function<QCoro::Task<std::optional<QByteArray>>(QWidget* context, std::optional<QByteArray> bytes,
                                                       std::optional<QString> url)>
      editImage;
  // Where downloads are written; empty: the downloads folder.
  QString downloadFolder;
};

class ImageStudioView final : public QWidget {
  Q_OBJECT

 public:
  // Arguments of the route: "generationId" (text) and "initialImage" (bytes).
  ImageStudioView(ImageStudioViewServices services, const QVariantMap& arguments, QWidget* parent = nullptr);
  ~ImageStudioView() override;

  // Windows this wide or wider show the sidebar and the back button.
  static constexpr int kWideWidth = 1200;
  // Below this the generate button is the compact round one.
  static constexpr int kFullButtonWidth = 500;

  [[nodiscard]] ImageStudioBloc& bloc() const { return *bloc_; }
  [[nodiscard]] ImageGenerationResourceController& generations() const { return *generations_; }
  [[nodiscard]] bool isWide() const;
  [[nodiscard]] QPushButton* generateButton() const { return generate_; }
  [[nodiscard]] QToolButton* compactGenerateButton() const { return compactGenerate_; }
  [[nodiscard]] QWidget* sidebar() const { return sidebar_; }
  [[nodiscard]] ComposerFieldCard* composer() const { return composer_; }
  [[nodiscard]] ImageStudioPreviewPanel* preview() const { return preview_; }
  // The media library's picker in the "/ai" folder; the first picked
  // picture becomes the source picture.
  QCoro::Task<void> pickImageFromLibrary();
  // A dropped file (already narrowed to the picture types by the drop zone).
  void onSourceImageDropped(DroppedFile file);
  // The tooltip and label of the generate action as drawn now.
  [[nodiscard]] QString actionTooltip() const;
  [[nodiscard]] QString actionText() const;

  // The export sheet's actions, also run by tests.
  QCoro::Task<void> exportDownload(QString fileName);
  QCoro::Task<void> exportShare(QString fileName);
  void exportCopyLink();
  QCoro::Task<void> setPublished(bool published);
  QCoro::Task<void> openImageEditor();
  void showExportSheet();
  // Opens the drawer of narrow windows.
  void openDrawer();
  QCoro::Task<void> showPromptTemplatePicker();
  void showTemplatePropsDialog(const quelva::ImagePromptTemplate& promptTemplate);
  // Made when the picker first opens.
  [[nodiscard]] PromptTemplateResourceController* promptTemplates() const { return templates_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void build();
  void render();
  void renderLayout();
  void renderPreview();
  void showNotice(const ImageStudioNotice& notice);
  [[nodiscard]] QWidget* buildSidebarList(QWidget* parent);
  // A record's history menu: its versions, each opening that result.
  [[nodiscard]] QWidget* buildHistoryMenu(const QString& generationId, QWidget* parent);
  [[nodiscard]] std::optional<double> estimatedCost() const;

  ImageStudioViewServices services_;
  ImageStudioBloc* bloc_ = nullptr;
  std::unique_ptr<ImageGenerationRepository> generationRecords_;
  ImageGenerationResourceController* generations_ = nullptr;
  std::unique_ptr<PromptTemplateSource> templateSource_;
  PromptTemplateResourceController* templates_ = nullptr;
  int seenNotice_ = 0;
  // Where the sidebar (and drawer) and the template grid are scrolled.
  std::shared_ptr<int> sidebarScroll_ = std::make_shared<int>(0);
  std::shared_ptr<int> templateScroll_ = std::make_shared<int>(0);
  int seenPromptRevision_ = 0;

  QToolButton* leading_ = nullptr;
  // Cut with an ellipsis where the bar is narrow.
  DataLabel* title_ = nullptr;
  QPushButton* export_ = nullptr;
  QToolButton* undo_ = nullptr;
  QWidget* sidebar_ = nullptr;
  ImageStudioPreviewPanel* preview_ = nullptr;
  ComposerFieldCard* composer_ = nullptr;
  AttachmentStrip* strip_ = nullptr;
  QToolButton* templateButton_ = nullptr;
  QPushButton* templatePill_ = nullptr;
  QToolButton* templateClear_ = nullptr;
  QToolButton* modelButton_ = nullptr;
  QToolButton* aspectButton_ = nullptr;
  QToolButton* outputButton_ = nullptr;
  QPushButton* generate_ = nullptr;
  QLabel* generateIcon_ = nullptr;
  ProgressSpinner* generateSpinner_ = nullptr;
  QWidget* generateLabelHolder_ = nullptr;
  QToolButton* compactGenerate_ = nullptr;
  QPointer<ModalOverlay> loader_;
  QPointer<ModalOverlay> drawer_;
};

// "/tools/imageGen": the page "ImageGenView" over `services` (made afresh
// for every opening).
void registerImageStudioPage(PageRegistry& pages, std::function<ImageStudioViewServices()> services);

}  // namespace ravureda
