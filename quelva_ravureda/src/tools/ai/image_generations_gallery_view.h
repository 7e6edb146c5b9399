#pragma once
// The community gallery of published image generations: an app bar (back,
// title, Create, language, profile), the search over the loaded posts, a
// strip of round stories, a grid or a feed of the posts read page by page
// as the merchant scrolls, a like mark of this visit, a sheet with the whole
// post, copying a prompt and the remix that opens a post in the studio.
// The posts are painted (no widget per post); the holder loads the pages.

#include "quelva/core/json_object.h"
#include "quelva_ravureda/src/core/kept_searches.h"

#include <QHash>
#include <QImage>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <functional>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QToolButton;

namespace quelva {
class ImageGenerationsRepository;
}

namespace ravureda {

class FloatingButton;

class ClipboardService;
class ImageGenerationsGalleryBloc;
class ModalOverlay;
class PageRegistry;
class ProgressSpinner;
class PullToRefresh;

struct ImageGenerationsGalleryViewServices {
  quelva::ImageGenerationsRepository* generations = nullptr;
  // Goes to a location of the program (replacing the current one).
  std::function<void(QString location)> go;
  // Back, or to the stores when there is nothing to go back to.
  std::function<void()> back;
  std::function<QWidget*()> languageButton;
  std::function<QWidget*()> profileButton;
  // Where copied prompts go; none: the system clipboard.
  ClipboardService* clipboard = nullptr;
};

class ImageGenerationsGalleryView final : public QWidget {
  Q_OBJECT

 public:
  enum class Mode { grid, feed };
  // Within this many pixels of the end, the next page is read.
  static constexpr int kPagingDistance = 1200;

  explicit ImageGenerationsGalleryView(ImageGenerationsGalleryViewServices services, QWidget* parent = nullptr);
  ~ImageGenerationsGalleryView() override;

  [[nodiscard]] ImageGenerationsGalleryBloc& bloc() const { return *bloc_; }
  [[nodiscard]] Mode mode() const { return mode_; }
  void setMode(Mode mode);
  [[nodiscard]] const QSet<QString>& likedIds() const { return liked_; }
  [[nodiscard]] QList<quelva::JsonObject> filteredPosts() const;
  [[nodiscard]] int columnCount() const;
  [[nodiscard]] QLineEdit* searchField() const { return search_; }
  [[nodiscard]] QScrollArea* scrollArea() const { return scroll_; }
  [[nodiscard]] QWidget* postsCanvas() const { return canvas_; }
  [[nodiscard]] QWidget* storiesStrip() const { return stories_; }
  [[nodiscard]] QLabel* endMark() const { return endMark_; }
  [[nodiscard]] ModalOverlay* postSheet() const { return sheet_; }

  void toggleLike(const QString& id);
  // The post's sheet; nothing for a post without a picture (false).
  bool openPost(const quelva::JsonObject& post);
  // The studio on the post's generation; nothing for a post without id.
  void openInEditor(const quelva::JsonObject& post);
  // Copies the post's prompt; from the sheet, "Copied" is shown too.
  void copyPrompt(const quelva::JsonObject& post, bool fromSheet);
  // Starts over from page 1 (what pulling the page down does).
  void reload();
  // A picture by address, loaded once and kept for the visit; null until
  // it has arrived (and for one that failed).
  [[nodiscard]] QImage picture(const QString& url);
  [[nodiscard]] bool pictureFailed(const QString& url) const { return failedPictures_.contains(url); }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void build();
  void render();
  void retranslate();
  void onScroll();
  void placeTopButton();

  ImageGenerationsGalleryViewServices services_;
  ImageGenerationsGalleryBloc* bloc_ = nullptr;
  Mode mode_ = Mode::grid;
  QSet<QString> liked_;
  // The last searches over the loaded posts' texts, and the posts the last
  // one showed: a key that leaves the query as it was (a space) shows the
  // same shared list, which the grid knows it has drawn.
  mutable KeptSearches searches_;
  struct Shown {
    QString query;
    QList<quelva::JsonObject> of;
    QList<quelva::JsonObject> posts;
  };
  mutable Shown shown_;
  QHash<QString, QImage> pictures_;
  QSet<QString> loadingPictures_;
  QSet<QString> failedPictures_;

  QToolButton* backButton_ = nullptr;
  QLabel* title_ = nullptr;
  QPushButton* create_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  PullToRefresh* pull_ = nullptr;
  QLabel* explore_ = nullptr;
  QLineEdit* search_ = nullptr;
  QAction* searchIcon_ = nullptr;
  QWidget* stories_ = nullptr;
  QLabel* sectionTitle_ = nullptr;
  QLabel* sectionIcon_ = nullptr;
  QToolButton* gridButton_ = nullptr;
  QToolButton* feedButton_ = nullptr;
  QWidget* skeleton_ = nullptr;
  QWidget* storySkeleton_ = nullptr;
  QWidget* canvas_ = nullptr;
  ProgressSpinner* moreSpinner_ = nullptr;
  QLabel* endMark_ = nullptr;
  QPushButton* top_ = nullptr;
  // Stands Top in the page's bottom end corner and keeps the page's room.
  FloatingButton* topPlace_ = nullptr;
  QPointer<ModalOverlay> sheet_;
  int skeletonColumns_ = 0;
};

// "/tools/imageGen/gallery": the page "ImageGenerationsGalleryView".
void registerImageGenerationsGalleryPage(PageRegistry& pages,
                                         std::function<ImageGenerationsGalleryViewServices()> services);

}  // namespace ravureda
