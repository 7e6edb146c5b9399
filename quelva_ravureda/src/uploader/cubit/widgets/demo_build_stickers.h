#pragma once
// What the sticker library offers: eight ready-made categories of six
// pictures from the placeholder-photo service (the same pictures at every
// opening), the quick-access entries of the signed-in merchant and the store,
// the stickers used last, and the grid's column count by width.

#include "quelva/files/file_object.h"
#include "quelva_ravureda/src/image_editor/image_document.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QBoxLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace ravureda {

// The placeholder-photo service the demo pictures come from, a deployment
// setting (--photo-service-url); by default a public one.
[[nodiscard]] QUrl stickerPhotoServiceUrl();
void setStickerPhotoServiceUrl(QUrl url);

struct StickerCategory {
  QString id;  // "category-0" ... "category-7"
  QString name;
  QStringList stickers;  // picture addresses
};

// The 48 picture ids, in category order: raw draws of a Mersenne Twister
// seeded with 7, each taken modulo 200 plus 20 (so 20 to 219). The raw draws
// are fixed by the standard, so every toolchain gives the same ids.
[[nodiscard]] QList<int> demoStickerIds();
// "Recent", "Favorites", "Shapes", "Funny", "Boring", "Frog", "Snow", "More",
// six pictures each at `photoService` + "/id/<n>/800/800".
[[nodiscard]] std::vector<StickerCategory> demoStickerCategories(const QString& photoService);

// The address without surrounding white space; none when absent or blank.
[[nodiscard]] std::optional<QString> normalizeStickerUrl(const std::optional<QString>& url);

// The recents with `url` in front, once, at most ten, newest first; a blank
// address changes nothing.
inline constexpr int kRecentStickerLimit = 10;
[[nodiscard]] QStringList registerRecentSticker(QStringList recents, const QString& url);

struct StickerQuickAccess {
  enum class Kind { browseRecent, accountPhoto, storeLogo, storeIcon };
  Kind kind;
  std::optional<QString> imageUrl;  // shown as a round avatar
};
// Browsing the recent images always; the account photo, the store's logo and
// its icon when present (after normalising), the icon only when it differs
// from the logo.
[[nodiscard]] QList<StickerQuickAccess> stickerQuickAccessEntries(const std::optional<QString>& photoUrl,
                                                                  const std::optional<QString>& logoUrl,
                                                                  const std::optional<QString>& iconUrl);

// Columns of a category grid for the width the library is given (capped at
// 800; none counts as 800): 3 from 560, 2 from 360, else 1.
[[nodiscard]] int stickerGridColumns(std::optional<double> width);

struct MediaPickerOptions;

// What the library takes from its surroundings: the store's pictures and the
// media library. The signed-in merchant's photo it reads itself.
struct StickerLibrarySources {
  std::optional<QString> storeLogoUrl;
  std::optional<QString> storeIconUrl;
  // The media library's picker; none: showMediaPicker.
  std::function<QCoro::Task<std::optional<QList<quelva::FileObject>>>(QWidget*, QString, MediaPickerOptions)> pick;
};

// The sticker page's library: its header with the import button, the quick
// access row, the stickers used last, the eight categories in grids, and
// the category bar fixed under the sheet. A chosen picture is read whole
// through the shared image cache (at most 20 MB, no credentials) before it
// is handed over as a 120 by 120 view layer; one that does not load says so
// and hands nothing over.
class DemoBuildStickers final : public QWidget {
  Q_OBJECT

 public:
  // Fills `sheet`, the sticker page's scroll area.
  DemoBuildStickers(std::function<void(EditorLayer)> onStickerLayer, QScrollArea* sheet,
                    StickerLibrarySources sources = {}, QWidget* parent = nullptr);
  ~DemoBuildStickers() override;

  [[nodiscard]] const QStringList& recentStickers() const { return recents_; }
  [[nodiscard]] int selectedCategory() const { return selected_; }
  [[nodiscard]] bool isImporting() const { return importing_; }
  [[nodiscard]] int gridColumns() const { return columns_; }
  [[nodiscard]] QWidget* categoryBar() const { return bar_; }

  QCoro::Task<void> addStickerFromUrl(QString url);
  QCoro::Task<void> pickImageAsSticker(std::optional<QString> initialPath = std::nullopt);
  void scrollToCategory(int index);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void build();
  void renderHeader();
  void renderRecents();
  void renderImporting();
  void layOutGrids();
  void setBusy(bool busy);

  std::function<void(EditorLayer)> onStickerLayer_;
  QPointer<QScrollArea> sheet_;
  QWidget* sheetViewport_ = nullptr;
  StickerLibrarySources sources_;
  std::vector<StickerCategory> categories_;
  QList<QWidget*> sectionHeaders_;
  QList<QWidget*> grids_;
  QList<QPushButton*> chips_;
  QList<QPushButton*> importButtons_;
  QWidget* panel_ = nullptr;
  QBoxLayout* header_ = nullptr;
  QWidget* quickRow_ = nullptr;
  QWidget* recentsSection_ = nullptr;
  QWidget* recentsRow_ = nullptr;
  QWidget* bar_ = nullptr;
  QWidget* veil_ = nullptr;
  QStringList recents_;
  int selected_ = 0;
  int columns_ = 3;
  bool importing_ = false;
};

}  // namespace ravureda
