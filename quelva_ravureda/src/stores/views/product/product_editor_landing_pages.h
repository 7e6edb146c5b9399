#pragma once
// The landing pages of a product inside its editor (update mode only): the
// header's tabs ("Product Details", one per page with its menu, "New
// Page"), the new-page wizard, and the storefront template editor of the
// selected page with its save, rename and delete.
//
// The holder owns the pages and the requests. One page's requests (save,
// rename, delete) run one after the other, each after the reply of the one
// before, so two quick renames end with the second name both shown and
// stored. The storefront template is fetched once per page per visit; the
// pending fetch is shared, so tab changes never fetch again.

#include "quelva/product_landing_pages/product_landing_page.h"
#include "quelva/products/product.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/stores/views/product/product_panel_rules.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QStackedWidget;
class QToolButton;

namespace quelva {
class Actions;
class ProductLandingPageRepository;
}

namespace ravureda {

class TabChip;
class TabChipRow;
class TemplateEditorView;
struct TemplateFetchResult;

struct ProductLandingPagesServices {
  // None: no page is listed and the landing-page side stays empty.
  quelva::ProductLandingPageRepository* repository = nullptr;
  std::function<std::optional<quelva::Store>()> currentStore;
  QUrl templateServiceUrl;  // empty: the deployment's
  // What the page editor's AI dialogs ask; none: the editor offers no AI.
  quelva::Actions* aiActions = nullptr;
  // The new-page wizard for the product, reporting a page it made or the
  // merchant's leaving; none: the new-page side stays empty.
  std::function<QWidget*(const std::optional<quelva::Product>& product,
                         std::function<void(const quelva::ProductLandingPage&)> onCreated,
                         std::function<void()> onCancel)>
      wizard;
  // The page editor's back button (the editor's own leaving, which asks
  // first); none: the button does nothing.
  std::function<void()> leave;
  // Opens a public address; none: the system's browser.
  std::function<void(const QString&)> openUrl;
};

class ProductEditorLandingPages final : public QObject {
  Q_OBJECT

 public:
  // A page's storefront template, shared by every build of its editor.
  struct TemplateFetch {
    bool finished = false;
    std::shared_ptr<TemplateFetchResult> result;
    // Why it could not be fetched; worded by each build that shows it.
    std::optional<FailureReason> failure;
  };

  // Without `productId` (create mode) nothing is ever listed.
  ProductEditorLandingPages(ProductLandingPagesServices services, std::optional<QString> productId,
                            QObject* parent = nullptr);
  ~ProductEditorLandingPages() override;

  [[nodiscard]] const ProductLandingPagesView& view() const { return view_; }
  [[nodiscard]] bool isUpdate() const { return productId_.has_value(); }
  [[nodiscard]] const ProductLandingPagesServices& services() const { return services_; }
  [[nodiscard]] const quelva::ProductLandingPage* page(const QString& id) const;
  // The page's public address; none without a current store.
  [[nodiscard]] std::optional<QString> publicAddress(const QString& id) const;

  // GET the product's pages of the current store, once at start; a failure
  // leaves the list empty and tells nothing.
  QCoro::Task<void> load();

  // The tabs.
  void showDetails();
  void showPage(const QString& id);
  // "New Page": update mode with a current store only.
  void startNewPage();
  // The wizard's outcomes.
  void pageCreated(const quelva::ProductLandingPage& page);
  void newPageCancelled();

  // The rename dialog's result: trimmed, and sent only when it differs from
  // the current name.
  void rename(const QString& id, const QString& typed);
  // The page editor's save: PUT with the page's name and the content;
  // completes once the reply (or failure) was handled.
  QCoro::Task<void> save(const QString& id, quelva::JsonObject defaults);
  // After the merchant confirmed.
  void remove(const QString& id);

  // The page's fetch, started the first time it is asked for.
  [[nodiscard]] std::shared_ptr<const TemplateFetch> templateFetch(const QString& id);
  [[nodiscard]] int templateFetchesStarted() const { return fetchesStarted_; }

 signals:
  void changed();
  void fetched(const QString& id);
  // A success or failure message for the merchant.
  void noticed(bool success, const QString& text);
  // The queued job `ticket` has run.
  void jobFinished(quint64 ticket);

 private:
  void setView(ProductLandingPagesView next);
  // Runs `job` after every earlier job of page `id`; jobFinished tells its
  // ticket once it ran.
  quint64 enqueue(const QString& id, std::function<QCoro::Task<void>()> job);
  QCoro::Task<void> drain(QString id);
  QCoro::Task<void> fetch(QString id, std::shared_ptr<TemplateFetch> into);

  ProductLandingPagesServices services_;
  std::optional<QString> productId_;
  ProductLandingPagesView view_;
  QHash<QString, QList<std::pair<std::function<QCoro::Task<void>()>, quint64>>> queues_;
  QSet<quint64> finished_;
  quint64 tickets_ = 0;
  QSet<QString> running_;
  QHash<QString, std::shared_ptr<TemplateFetch>> fetches_;
  int fetchesStarted_ = 0;
};

// Fills `row` with the editor's tabs: "Product Details", one chip per page
// (its name, its menu at the end), "New Page". The chips that still read the
// same stay, selected or not in place.
void buildProductEditorTabs(TabChipRow& row, ProductEditorLandingPages& pages, QWidget* menuContext);

// What the editor's body shows on the landing-page side: the wizard while a
// new page is being made, else the selected page's editor (a loading or an
// error view while its template is not there).
class ProductLandingPagesBody final : public QWidget {
  Q_OBJECT

 public:
  ProductLandingPagesBody(ProductEditorLandingPages& pages, std::function<std::optional<quelva::Product>()> product,
                          QWidget* parent = nullptr);

  // The page's editor while one is shown.
  [[nodiscard]] TemplateEditorView* editor() const;
  [[nodiscard]] QWidget* wizard() const { return wizard_; }
  // Builds what the holder's state asks for; a page's editor is made anew
  // each time the side is shown again.
  void render();

 private:
  void clear();

  ProductEditorLandingPages& pages_;
  std::function<std::optional<quelva::Product>()> product_;
  QString shownKey_;
  QWidget* content_ = nullptr;
  QPointer<TemplateEditorView> editor_;
  QPointer<QWidget> wizard_;
};

// The tab's menu: Rename, Preview, Delete.
QCoro::Task<void> showRenameLandingPageDialog(QWidget* context, ProductEditorLandingPages& pages, QString id);
QCoro::Task<void> confirmDeleteLandingPage(QWidget* context, ProductEditorLandingPages& pages, QString id);

}  // namespace ravureda
