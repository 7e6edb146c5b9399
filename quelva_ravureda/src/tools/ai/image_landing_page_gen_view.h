#pragma once
// The landing-page image generator: an app bar over a body laid out by its
// own width (one column below 500 logical pixels, two up to 960, three from
// there), holding the composer inside a drop zone for reference images, the
// list of this visit's start requests and of the merchant's landing-page
// generations, and the preview of the chosen image. Everything is drawn
// from the generator's holder and the history list's controller.

#include "quelva/image_generations/image_generations_repository.h"
#include "quelva_ravureda/src/core/record_list_model.h"
#include "quelva_ravureda/src/tools/ai/image_generation_repository.h"
#include "quelva_ravureda/src/tools/ai/image_landing_page_gen_bloc.h"
#include "quelva_ravureda/src/tools/ai/widgets/attachment_strip.h"
#include "quelva_ravureda/src/widgets/record_card_delegate.h"
#include "timing/clock.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QImage>
#include <QPointer>
#include <QVariantMap>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <tuple>

class QBoxLayout;
class QGridLayout;
class QLabel;
class QListView;
class QMimeData;
class QPushButton;
class QScrollArea;
class QStyleOptionViewItem;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace ravureda {

class AiGenerateLabelWithPrice;
class FileShareService;
class UrlLauncher;
class ComposerFieldCard;
class PageRegistry;
class PanelRoute;
class PosPictures;
class ProgressSpinner;
class Translations;
class UploadBloc;
class UploadZone;
struct DroppedFile;

struct ImageLandingPageGenViewServices {
  ImageLandingPageGenServices generator;
  quelva::ImageGenerationsRepository* generations = nullptr;
  AttachmentStripServices strip;
  std::function<QWidget*()> walletBadge;
  std::function<QWidget*()> languageButton;
  std::function<QWidget*()> profileButton;
  // The back button: to the start page, in place of this one.
  std::function<void()> home;
  // Opens a location of the application in place of this screen (a card's
  // "edit" opens the image studio on its generation).
  std::function<void(QString)> go;
  // Where downloaded and shared pictures are handed over; none: the system's.
  FileShareService* share = nullptr;
  // Opens addresses outside; none: the system's.
  UrlLauncher* launcher = nullptr;
};

// ---- the history list ------------------------------------------------------
// The list under the composer is painted: one model row per task card and per
// generation card, one delegate for all of them, so a long history costs no
// widget per card.

// One row: a start request of this visit or a loaded generation.
struct ImageLandingHistoryRow {
  // "task:" + the task's id, or "gen:" + the generation's id.
  QString id;
  std::optional<AiImageLandingPageGenerationTaskEntry> task;
  std::optional<ImageGeneration> generation;
  bool operator==(const ImageLandingHistoryRow&) const = default;
};

// The rows in list order: the tasks newest first (the reverse of `tasks`),
// then `generations` as they are.
[[nodiscard]] QList<ImageLandingHistoryRow> imageLandingHistoryRows(
    const QList<AiImageLandingPageGenerationTaskEntry>& tasks, const QList<ImageGeneration>& generations);

// What a generation's card shows, in the texts' language.
struct ImageLandingHistoryCardFace {
  enum class Badge { none, running, ready };
  // Cut at 60 characters.
  QString title;
  Badge badge = Badge::none;
  QString badgeText;
  QString age;
  bool highlighted = false;
  // The menu and the tap: not while the generation runs, nor without image.
  bool menu = false;
  bool tappable = false;
};
[[nodiscard]] ImageLandingHistoryCardFace imageLandingHistoryCardFace(const ImageGeneration& generation,
                                                                      const std::optional<QString>& selectedKey,
                                                                      const quelva::DateTime& now,
                                                                      const Translations& texts);

// What a task's card shows.
struct ImageLandingTaskCardFace {
  QString label;
  QString badgeText;
  // The time the start has run, from its first whole second; empty before.
  QString elapsed;
  // The reason of a failure; empty while it runs without one.
  QString error;
  double progress = 0;
  bool failed = false;
};
[[nodiscard]] ImageLandingTaskCardFace imageLandingTaskCardFace(const AiImageLandingPageGenerationTaskEntry& task,
                                                                std::chrono::milliseconds elapsed,
                                                                const Translations& texts);

class ImageLandingHistoryModel final : public RecordListModel<ImageLandingHistoryRow> {
 public:
  explicit ImageLandingHistoryModel(QObject* parent = nullptr);
  // Takes `rows`: a new list when the rows' ids changed; otherwise only the
  // rows that read differently change (one dataChanged), and none when
  // nothing did.
  void show(QList<ImageLandingHistoryRow> rows);
};

class ImageLandingHistoryDelegate final : public RecordCardDelegate<ImageLandingHistoryRow> {
  Q_OBJECT

 public:
  ImageLandingHistoryDelegate(PosPictures& thumbnails, QObject* parent = nullptr);
  // What the cards are drawn from (the highlight, the elapsed time); the
  // view keeps it alive.
  void setState(const ImageLandingPageGenState* state) { state_ = state; }

  enum class Part { none, card, menu, remove };
  // The part of the row of `index` under `point` (in the view's
  // coordinates); the menu and the remove button only where the card has one.
  [[nodiscard]] Part partAt(const QStyleOptionViewItem& option, const QModelIndex& index, const QPoint& point) const;
  // Where `part` lies on the row of `option`, in the view's coordinates.
  [[nodiscard]] QRect partRect(const QStyleOptionViewItem& option, const QModelIndex& index, Part part) const;
  // The faces the row of `index` is painted from.
  [[nodiscard]] std::optional<ImageLandingHistoryCardFace> cardFace(const QModelIndex& index) const;
  [[nodiscard]] std::optional<ImageLandingTaskCardFace> taskFace(const QModelIndex& index) const;

  [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;
  bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                 const QModelIndex& index) override;

 signals:
  void cardTapped(const QString& generationId);
  // The menu button of a card, at `button` (global coordinates).
  void menuPressed(const QString& generationId, const QRect& button);
  void removePressed(const QString& taskId);

 protected:
  [[nodiscard]] bool paintsSurface(const QModelIndex&) const override { return false; }
  void paintRecord(QPainter* painter, const RecordCardPaint& card, const ImageLandingHistoryRow& row) const override;

 private:
  void paintGeneration(QPainter* painter, const RecordCardPaint& card, const ImageGeneration& generation) const;
  void paintTask(QPainter* painter, const RecordCardPaint& card, const AiImageLandingPageGenerationTaskEntry& task) const;
  [[nodiscard]] int taskCardHeight(const QFont& font, const ImageLandingTaskCardFace& face) const;

  PosPictures& thumbnails_;
  const ImageLandingPageGenState* state_ = nullptr;
  // The thumbnails scaled to their tile, by picture and size.
  mutable QHash<qint64, QImage> scaledThumbnails_;
};

// The route's extra values, as the route table passes them.
[[nodiscard]] ImageLandingPageGenStart imageLandingPageGenStartFrom(const QVariantMap& arguments);

class ImageLandingPageGenView final : public QWidget {
  Q_OBJECT

 public:
  enum class Layout { mobile, tablet, desktop };
  ImageLandingPageGenView(ImageLandingPageGenViewServices services, const QVariantMap& arguments,
                          QWidget* parent = nullptr);
  ~ImageLandingPageGenView() override;

  // The body's layout for a width in logical pixels.
  [[nodiscard]] static Layout layoutForWidth(double logicalWidth);
  [[nodiscard]] Layout currentLayout() const { return layout_; }

  [[nodiscard]] ImageLandingPageGenBloc& bloc() const { return *bloc_; }
  [[nodiscard]] ImageGenerationResourceController& history() const { return *history_; }
  [[nodiscard]] ComposerFieldCard* composer() const { return composer_; }
  [[nodiscard]] AttachmentStrip* strip() const { return strip_; }
  [[nodiscard]] UploadZone* uploadZone() const { return zone_; }
  [[nodiscard]] QPushButton* generateButton() const { return generate_; }
  [[nodiscard]] QPushButton* templateButton() const { return templateButton_; }
  [[nodiscard]] QToolButton* settingsButton() const { return settingsButton_; }
  [[nodiscard]] QWidget* historyCard() const { return historyCard_; }
  // The painted list of task and generation cards, its rows and its cards.
  [[nodiscard]] QListView* historyList() const { return historyView_; }
  [[nodiscard]] ImageLandingHistoryModel* historyRows() const { return historyModel_; }
  [[nodiscard]] ImageLandingHistoryDelegate* historyCards() const { return historyDelegate_; }
  [[nodiscard]] QWidget* previewPanel() const { return previewPanel_; }
  [[nodiscard]] QWidget* emptyState() const { return emptyState_; }
  // The price on the generate button now; none while a start runs.
  [[nodiscard]] std::optional<double> shownPrice() const;

  // The composer's paste: a PNG on the clipboard becomes a reference, else
  // its text goes in at the selection. `data` stands in for the clipboard.
  QCoro::Task<void> handlePaste(const QMimeData* data = nullptr);
  // The drop zone's files: placeholders at once, then the uploaded
  // addresses in their places; a failed upload takes its placeholders away.
  QCoro::Task<void> handleDroppedFiles(QList<DroppedFile> files);
  void generate();
  // The composer's two panels: a side panel from 500 logical pixels of
  // window width, a bottom sheet below.
  PanelRoute* showGenerationOptionsPanel();
  PanelRoute* showTemplatePanel();

  // Windows this wide or narrower preview in the bottom sheet.
  static constexpr int kSheetWindowWidth = 600;
  // A tap on a history card, and one of its menu's entries ("preview",
  // "edit", "download", "share", "open").
  void tapCard(const ImageGeneration& generation);
  void runCardAction(const ImageGeneration& generation, const QString& action);
  // The preview's actions; every failure ends in one message.
  QCoro::Task<void> downloadImage(QString url, QString title);
  QCoro::Task<void> shareImage(QString url, QString title);
  void launchImageUrl(const QString& url);
  PanelRoute* showMobilePreviewSheet(const QString& url, const QString& title);
  // The generations the list shows, in order.
  [[nodiscard]] QList<ImageGeneration> visibleGenerations() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void build();
  void render();
  void renderTasks();
  void renderGenerateButton();
  void renderHistory();
  void showNotice(const ImageLandingPageGenNotice& notice);
  void placeLayout();
  void dismissKeyboard();
  [[nodiscard]] QWidget* buildEmptyState(QWidget* parent);
  // The five-entry menu of a generation's card, below `button`.
  void showCardMenu(const QString& generationId, const QRect& button);
  [[nodiscard]] std::optional<ImageGeneration> listedGeneration(const QString& id) const;
  [[nodiscard]] QWidget* buildPreviewImage(const QString& url, int bottomInset, QWidget* parent);
  [[nodiscard]] QWidget* buildPreviewActions(const QString& url, const QString& title, QWidget* parent);
  void renderPreview();
  // Asks for the next page when the end of the list is within 400 logical pixels.
  void maybeLoadMore();
  [[nodiscard]] bool sheetWindow() const;
  // Runs `action` behind a waiting dialog a tap outside does not close.
  QCoro::Task<void> withBlockingLoader(std::function<QCoro::Task<void>()> action);
  // The picture's bytes through the holder, for a download or a share;
  // none, and the merchant told, when they did not come.
  static QCoro::Task<std::optional<QByteArray>> fetchForHandOver(QPointer<ImageLandingPageGenView> self, QString url);

  ImageLandingPageGenViewServices services_;
  ImageLandingPageGenBloc* bloc_ = nullptr;
  std::unique_ptr<ImageGenerationRepository> records_;
  ImageGenerationResourceController* history_ = nullptr;
  UploadBloc* uploads_ = nullptr;
  Layout layout_ = Layout::desktop;
  bool placed_ = false;
  bool configWatched_ = false;
  bool modelsDefaulted_ = false;
  int seenNotice_ = 0;
  int seenPromptRevision_ = -1;

  QWidget* body_ = nullptr;
  QGridLayout* grid_ = nullptr;
  UploadZone* zone_ = nullptr;
  ComposerFieldCard* composer_ = nullptr;
  AttachmentStrip* strip_ = nullptr;
  QPushButton* templateButton_ = nullptr;
  QToolButton* settingsButton_ = nullptr;
  QPushButton* generate_ = nullptr;
  QWidget* generateIcon_ = nullptr;
  QWidget* generateLogo_ = nullptr;
  QWidget* generateLabelHolder_ = nullptr;
  AiGenerateLabelWithPrice* generateLabel_ = nullptr;
  QWidget* historyCard_ = nullptr;
  QStackedWidget* historyStack_ = nullptr;
  QWidget* historyLoading_ = nullptr;
  QWidget* emptyState_ = nullptr;
  // The list with the next page's loader under it.
  QWidget* historyPage_ = nullptr;
  QListView* historyView_ = nullptr;
  ImageLandingHistoryModel* historyModel_ = nullptr;
  ImageLandingHistoryDelegate* historyDelegate_ = nullptr;
  PosPictures* thumbnails_ = nullptr;
  // Below the list while more pages follow and its end is near.
  QPointer<QWidget> historyMore_;
  // Turns the running generations' circles while any is listed.
  timing::Timer spinnerFrames_;
  QWidget* previewPanel_ = nullptr;
  QVBoxLayout* previewColumn_ = nullptr;
  std::optional<QString> shownPreviewKey_;
  // What the list was last drawn from on the holder's side: typing alone
  // does not touch it.
  std::optional<std::tuple<QList<AiImageLandingPageGenerationTaskEntry>, std::chrono::milliseconds,
                           std::optional<QString>>>
      shownListInputs_;
  // The list stops asking for pages once a next page came back empty.
  bool pagingEnded_ = false;
  qsizetype itemsBeforeMore_ = -1;
};

// "/tools/imageLandingPageGen": the page "ImageLandingPageGenView" over
// `services` (made afresh for every opening).
void registerImageLandingPageGenPage(PageRegistry& pages, std::function<ImageLandingPageGenViewServices()> services);

}  // namespace ravureda
