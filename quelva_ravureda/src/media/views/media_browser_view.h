#pragma once
// The media library screen: the entries of one storage path as a grid of
// tiles or a list of rows, with the breadcrumb, the toolbar (view, listing
// and upload), the selection bar and the upload panel. It draws the state of
// a MediaBrowserController that its owner hands it (the route's page or the
// picker's Browse tab) and turns clicks, long presses and the entries' menu
// into the holder's operations.

#include "quelva/files/file_object.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QListView;
class QProgressBar;
class QStackedWidget;
class QToolButton;
class QHBoxLayout;
class QVBoxLayout;

namespace timing {
class Timer;
}

namespace ravureda {

class ClipboardService;
class MediaBrowserController;
class MediaItemDelegate;
class MenuController;
class PageRegistry;
class UnreadableRecordsView;
class UrlLauncher;
template <typename T>
class RecordListModel;
struct MediaBrowserState;

// Columns of the grid by the window's width in logical pixels (not the
// content's): 3 below 600, 4 below 900, 5 below 1200, else 6.
[[nodiscard]] int mediaGridColumns(double windowWidth);

struct MediaBrowserViewOptions {
  bool allowMultiSelect = true;
  // After a tap or long press changed the selection (not after Reset or a
  // deletion), with the selection.
  std::function<void(const QList<quelva::FileObject>&)> onSelectionChanged;
  // The system's when null; both outlive the view.
  UrlLauncher* launcher = nullptr;
  ClipboardService* clipboard = nullptr;
};

class MediaBrowserView final : public QWidget {
  Q_OBJECT

 public:
  // `controller` outlives the view.
  MediaBrowserView(MediaBrowserController& controller, MediaBrowserViewOptions options, QWidget* parent = nullptr);
  ~MediaBrowserView() override;

  [[nodiscard]] MediaBrowserController& controller() const { return controller_; }
  [[nodiscard]] bool isGridView() const { return grid_; }
  void setGridView(bool grid);
  // The grid or list of the entries.
  [[nodiscard]] QListView* entriesView() const { return entries_; }
  // Where the entry of `path` lies in the entries view's viewport; empty
  // when it is not listed.
  [[nodiscard]] QRect entryRect(const QString& path) const;
  // The rows of the objects that could not be read, over the entries.
  [[nodiscard]] UnreadableRecordsView* unreadableRows() const { return unreadable_; }
  // The entry menu open now; null when none.
  [[nodiscard]] QWidget* itemMenu() const { return itemMenu_; }
  void openItemMenu(const quelva::FileObject& file, const QRect& at);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void render();
  void renderToolbar(const MediaBrowserState& state);
  void renderBreadcrumb(const MediaBrowserState& state);
  void renderUploads(const MediaBrowserState& state);
  void layOutGrid();
  void placeUploadPanel();
  void tap(const quelva::FileObject& file);
  void longPress(const quelva::FileObject& file);
  [[nodiscard]] bool canSelect(const quelva::FileObject& file) const;
  void closeItemMenu();
  void copyLink(const quelva::FileObject& file);
  void confirmDelete(const quelva::FileObject& file);
  void deleteSelection();
  // The entry under `pos` of the viewport, if any.
  [[nodiscard]] std::optional<quelva::FileObject> entryAt(const QPoint& pos, QRect* rect = nullptr) const;

  MediaBrowserController& controller_;
  MediaBrowserViewOptions options_;
  bool grid_ = true;
  std::unique_ptr<RecordListModel<quelva::FileObject>> model_;
  std::unique_ptr<MediaItemDelegate> tiles_;
  std::unique_ptr<MediaItemDelegate> rows_;
  QToolButton* back_ = nullptr;
  QWidget* crumbs_ = nullptr;
  QHBoxLayout* crumbRow_ = nullptr;
  QToolButton* viewButton_ = nullptr;
  QToolButton* modeButton_ = nullptr;
  QToolButton* uploadButton_ = nullptr;
  QProgressBar* loading_ = nullptr;
  QStackedWidget* pages_ = nullptr;
  QLabel* errorText_ = nullptr;
  QWidget* skeleton_ = nullptr;
  QListView* entries_ = nullptr;
  QWidget* moreLoading_ = nullptr;
  UnreadableRecordsView* unreadable_ = nullptr;
  QWidget* selectionBar_ = nullptr;
  QWidget* uploadPanel_ = nullptr;
  QVBoxLayout* uploadRows_ = nullptr;
  QString crumbsShownFor_;
  QPointer<QWidget> itemMenu_;
  // The press that may become a long press.
  std::unique_ptr<timing::Timer> pressTimer_;
  std::optional<quelva::FileObject> pressed_;
  bool longPressed_ = false;
};

// The media library route's page: a browser of its own over the platform's
// file service, with multiple selection.
QWidget* createMediaLibraryPage(QWidget* parent = nullptr);
// The route's page under the name the route table gives it.
void registerMediaLibraryPage(PageRegistry& pages);

}  // namespace ravureda
