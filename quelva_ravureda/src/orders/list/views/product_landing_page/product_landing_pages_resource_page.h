#pragma once
// The store's landing pages as a grid of cards: search, date and custom
// filters, a card menu (edit, duplicate, preview, delete), bulk delete of the
// selected pages and a button that starts the wizard. The list follows the
// store's landing-page channel while it is shown.

#include "quelva/product_landing_pages/product_landing_page.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/src/widgets/keyed_widgets.h"
#include "quelva_ravureda/src/widgets/windowed_rows.h"
#include "quelva_ravureda/src/widgets/record_pickers.h"

#include <QPointer>

#include <QVariant>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QScrollArea;
class QToolButton;

namespace quelva {
class Actions;
class ProductLandingPageRepository;
class StoreLandingPageEvents;
}  // namespace quelva

namespace ravureda {

class FloatingButton;
class LandingPageCard;
class PageRegistry;
class PreferencesStore;
class ProductLandingPagesBloc;
class ResourceView;
template <typename T>
class SharedRecordList;

// Makes the small order-activity chart of one page for its card's badge
// (store id, page); none leaves the card without a badge. The chart itself
// is another screen's piece: the program hands its maker in here.
using LandingPageBadgeMaker =
    std::function<QWidget*(const QString& storeId, const quelva::ProductLandingPage& page, QWidget* parent)>;

struct LandingPagesServices {
  quelva::ProductLandingPageRepository* repository = nullptr;
  std::function<std::optional<quelva::Store>()> currentStore;
  // The store's landing-page changes; none: no live updates.
  std::function<std::shared_ptr<quelva::StoreLandingPageEvents>(const QString& storeId)> events;
  // Opens a location of the router, with its extra data.
  std::function<void(const QString& location, const QVariant& extra)> go;
  std::function<void(const QString& address)> openUrl;
  RecordPickerServices pickers;
  PreferencesStore* preferences = nullptr;
  LandingPageBadgeMaker badge;
  // What the page editor's AI dialogs ask; none: the editor offers no AI.
  quelva::Actions* aiActions = nullptr;
};

class ProductLandingPagesResourcePage final : public QWidget {
  Q_OBJECT

 public:
  // The current store must be set; `productId` narrows the list to one product.
  explicit ProductLandingPagesResourcePage(LandingPagesServices services,
                                           std::optional<QString> productId = std::nullopt,
                                           QWidget* parent = nullptr);
  ~ProductLandingPagesResourcePage() override;

  [[nodiscard]] ProductLandingPagesBloc& holder() { return *holder_; }
  [[nodiscard]] ResourceView* resourceView() const { return view_; }
  [[nodiscard]] QList<LandingPageCard*> cards() const;
  [[nodiscard]] QToolButton* createButton() const { return create_; }
  // The number of grid columns for a window `width` logical pixels wide.
  [[nodiscard]] static int columnsForWidth(double width);

  // What the card menu's entries do.
  void edit(const quelva::ProductLandingPage& page);
  void duplicate(const quelva::ProductLandingPage& page);
  void preview(const quelva::ProductLandingPage& page);
  QCoro::Task<void> deleteOne(quelva::ProductLandingPage page);
  QCoro::Task<void> deleteMany(QList<quelva::ProductLandingPage> pages);
  // The menu of a card, as it opens.
  [[nodiscard]] QMenu* buildCardMenu(const quelva::ProductLandingPage& page, QWidget* parent);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  QWidget* buildGrid(const SharedRecordList<quelva::ProductLandingPage>& pages);
  void showNotice();
  void placeCreateButton();

  LandingPagesServices services_;
  QString storeId_;
  std::unique_ptr<ProductLandingPagesBloc> holder_;
  ResourceView* view_ = nullptr;
  QToolButton* create_ = nullptr;
  // Stands Create in the page's bottom end corner and keeps the grid's room.
  FloatingButton* createPlace_ = nullptr;
  quint64 shownNotice_ = 0;
  // The grid, kept while the list shows pages, with the cards in sight by
  // page id: what a card shows of its page, its public address, in which
  // language.
  struct CardStamp {
    SharedRecordStamp<quelva::ProductLandingPage> page;
    std::optional<QString> storeAddress;
    AppLocale language{};
    bool operator==(const CardStamp&) const = default;
  };
  QPointer<QScrollArea> gridScroll_;
  QPointer<WindowedRows> grid_;
};

// The pages "ProductLandingPagesResourcePage" and "ProductLandingPageEditorScreen".
void registerProductLandingPagesPages(PageRegistry& pages, std::function<LandingPagesServices()> services);

}  // namespace ravureda
