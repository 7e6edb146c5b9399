/*
 * Shows a product's landing pages as tabs beside its details and carries out the work on them. One
 * holder keeps the pages and the selection; chips, dialogs and the page editor call into it,
 * setView replaces the state and emits changed, and the body then renders again. Renames, saves
 * and deletions go through one queue per page, so requests for the same page run one after another
 * while other pages do not wait. The template for a page is fetched once per page id, and its
 * arrival redraws the body only while that page's loading panel is up.
 */
#include "quelva_ravureda/src/stores/views/product/product_editor_landing_pages.h"

#include "quelva/product_landing_pages/product_landing_page_repository.h"
#include "quelva/stores/store_extensions.h"
#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_g.h"
#include "quelva_ravureda/i18n/strings_merchant_store_products_create_view.h"
#include "quelva_ravureda/i18n/strings_product_landing_page.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/app_log.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/core/native_facilities.h"
#include "quelva_ravureda/src/core/url_launcher.h"
#include "quelva_ravureda/src/orders/list/views/product_landing_page/editor/product_landing_page_editor_bloc.h"
#include "quelva_ravureda/src/stores/views/template_editor_view.h"
#include "quelva_ravureda/src/template/models/template_data.h"
#include "quelva_ravureda/src/template/services/template_service.h"
#include "quelva_ravureda/src/template/template_editor_controller.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/progress_spinner.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"
#include "quelva_ravureda/src/widgets/tab_chip.h"
#include "timing/clock.h"

#include <QCoro/QCoroSignal>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QUrl>
#include <QVBoxLayout>

#include <exception>
#include <utility>

namespace ravureda {
namespace {

const Translations& landingTabsTexts() { return LocaleSettings::instance().currentTranslations(); }

// Sends `update` of page `id`; the text of what went wrong, or nothing.
QCoro::Task<std::optional<QString>> sendLandingPageUpdate(quelva::ProductLandingPageRepository& repository,
                                                          quelva::ProductLandingPageUpdate update, QString id) {
  // Turns an exception into text, because the queued jobs that call this have to end normally for
  // their queue to go on.
  std::exception_ptr failure;
  try {
    auto updating = repository.update(std::move(update), id);
    const quelva::ProductLandingPage saved = co_await std::move(updating);
    (void)saved;
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) co_return errorText(failure);
  co_return std::nullopt;
}

}  // namespace

// ---- the holder -----------------------------------------------------------------

ProductEditorLandingPages::ProductEditorLandingPages(ProductLandingPagesServices services,
                                                     std::optional<QString> productId, QObject* parent)
    : QObject(parent), services_(std::move(services)), productId_(std::move(productId)) {}

ProductEditorLandingPages::~ProductEditorLandingPages() = default;

// The pointer leads into view_.pages and is valid only until the view is replaced. Callers copy
// what they need, such as the name, before they wait or call setView.
const quelva::ProductLandingPage* ProductEditorLandingPages::page(const QString& id) const {
  for (const quelva::ProductLandingPage& entry : view_.pages)
    if (entry.id == id) return &entry;
  return nullptr;
}

std::optional<QString> ProductEditorLandingPages::publicAddress(const QString& id) const {
  // The store is asked for at each call. Without one there is no address, and the preview action
  // then does nothing.
  const std::optional<quelva::Store> store = services_.currentStore ? services_.currentStore() : std::nullopt;
  if (!store) return std::nullopt;
  return quelva::getPublicUrl(*store, false, QStringLiteral("/plp/") + id);
}

void ProductEditorLandingPages::setView(ProductLandingPagesView next) {
  // An equal view emits nothing, so a click on the tab already selected does not make the body
  // render again.
  if (next == view_) return;
  view_ = std::move(next);
  emit changed();
}

QCoro::Task<void> ProductEditorLandingPages::load() {
  // A product not saved yet has no id to list by, so the view stays without pages.
  if (!productId_ || !services_.repository) co_return;
  const std::optional<quelva::Store> store = services_.currentStore ? services_.currentStore() : std::nullopt;
  if (!store) co_return;
  QPointer<ProductEditorLandingPages> self(this);
  quelva::ListOptions options;
  options.params = quelva::Json::object();
  options.params.set(QStringLiteral("store_id"), quelva::Json(store->id));
  options.params.set(QStringLiteral("product_id"), quelva::Json(*productId_));
  try {
    auto listing = services_.repository->list(std::move(options));
    const quelva::ListResponse<quelva::ProductLandingPage> reply = co_await std::move(listing);
    if (!self) co_return;
    // The view is copied after the reply, not before the request, so a tab chosen during the wait
    // stays selected; only the pages are replaced.
    ProductLandingPagesView next = view_;
    next.pages = reply.data;
    setView(std::move(next));
  } catch (...) {
    // No tabs: the merchant sees the product alone.
    if (self) QUELVA_CO_WARNING(lcApp).noquote() << "Landing pages of the product not listed:" << errorLogText(std::current_exception());
  }
}

void ProductEditorLandingPages::showDetails() {
  ProductLandingPagesView next = view_;
  // Tab 0 is the product's details and 1 stands for any landing page; which page it is comes from
  // selectedId. That id is left as it was here, and readers test the tab before using it.
  next.selectedTab = 0;
  next.creatingNewPage = false;
  setView(std::move(next));
}

void ProductEditorLandingPages::showPage(const QString& id) {
  ProductLandingPagesView next = view_;
  next.selectedTab = 1;
  next.selectedId = id;
  next.creatingNewPage = false;
  setView(std::move(next));
}

void ProductEditorLandingPages::startNewPage() {
  // A landing page needs a saved product and a store with an id. In create mode the chip with the
  // lock therefore leads here and changes nothing.
  if (!productId_) return;
  const std::optional<quelva::Store> store = services_.currentStore ? services_.currentStore() : std::nullopt;
  if (!store || store->id.isEmpty()) return;
  ProductLandingPagesView next = view_;
  next.creatingNewPage = true;
  next.selectedTab = 1;
  // The new page has no id yet; clearing the old one keeps the previous page from counting as
  // selected.
  next.selectedId.reset();
  setView(std::move(next));
}

void ProductEditorLandingPages::pageCreated(const quelva::ProductLandingPage& page) {
  ProductLandingPagesView next = view_;
  landingPageCreated(next, page);
  setView(std::move(next));
}

void ProductEditorLandingPages::newPageCancelled() {
  ProductLandingPagesView next = view_;
  // Cancelling returns to the details, not to the page that was open before, as startNewPage has
  // dropped its id.
  next.creatingNewPage = false;
  next.selectedTab = 0;
  setView(std::move(next));
}

// Appends the job and starts the queue if it is idle. The coroutine starts at once, so a job that
// never waits can finish, and its ticket be reported, before this returns. Callers must look in
// finished_ before they wait for jobFinished.
quint64 ProductEditorLandingPages::enqueue(const QString& id, std::function<QCoro::Task<void>()> job) {
  const quint64 ticket = ++tickets_;
  queues_[id].append({std::move(job), ticket});
  if (!running_.contains(id)) drain(id);
  return ticket;
}

// Runs the jobs of one page in the order they were queued. A job must handle its own failures: an
// exception leaving it would end the loop with the id still in running_, and later jobs of the
// page would never start.
QCoro::Task<void> ProductEditorLandingPages::drain(QString id) {
  QPointer<ProductEditorLandingPages> self(this);
  running_.insert(id);
  while (self && !queues_[id].isEmpty()) {
    // The job is moved out of the queue into this frame and stays here while it runs. A coroutine
    // lambda reads its captures from the function object, so that object has to outlive the wait;
    // the queue itself may grow meanwhile.
    auto [job, ticket] = queues_[id].takeFirst();
    co_await job();
    // The job may have taken long enough for the holder to be gone; its sets and signals must not
    // be touched then, and the jobs still queued are not started.
    if (!self) co_return;
    finished_.insert(ticket);
    emit jobFinished(ticket);
  }
  if (self) running_.remove(id);
}

void ProductEditorLandingPages::rename(const QString& id, const QString& typed) {
  const quelva::ProductLandingPage* current = page(id);
  if (!current || !services_.repository) return;
  // No target means that the typed name calls for no rename, so no request is sent and no notice
  // shown.
  const std::optional<QString> name = landingPageRenameTarget(current->name, typed);
  if (!name) return;
  QPointer<ProductEditorLandingPages> self(this);
  quelva::ProductLandingPageRepository* repository = services_.repository;
  enqueue(id, [self, repository, id, name = *name]() -> QCoro::Task<void> {
    quelva::ProductLandingPageUpdate update;
    update.name = name;
    const std::optional<QString> failure = co_await sendLandingPageUpdate(*repository, std::move(update), id);
    // With the holder gone the request has still been sent; only the notice and the local change
    // are dropped.
    if (!self) co_return;
    const auto& fixed = landingTabsTexts().merchantStoreProductsCreateView().fixedTexts();
    if (failure) {
      emit self->noticed(false, fixed.landingRenameFailed(*failure));
      co_return;
    }
    // Copied after the reply, so changes made to the view during the request are kept. The name
    // changes locally only once the repository has accepted it.
    ProductLandingPagesView next = self->view_;
    landingPageRenamed(next, id, name);
    self->setView(std::move(next));
    emit self->noticed(true, landingTabsTexts().productLandingPage().stepper().renamed(name));
  });
}

// Queues the save and completes when its job has ended, whether it succeeded or failed; the
// outcome is told through noticed and not through the task. The id comes by reference, so the job
// takes a copy and nothing reads the reference after the wait.
QCoro::Task<void> ProductEditorLandingPages::save(const QString& id, quelva::JsonObject defaults) {
  if (!services_.repository || !page(id)) co_return;
  QPointer<ProductEditorLandingPages> self(this);
  quelva::ProductLandingPageRepository* repository = services_.repository;
  const quint64 ticket = enqueue(
      id,
      [self, repository, id, defaults]() -> QCoro::Task<void> {
        if (!self) co_return;
        const quelva::ProductLandingPage* current = self->page(id);
        // A deletion queued earlier may have removed the page by the time this job runs; the save
        // then ends without a request or a notice.
        if (!current) co_return;
        // The name the page has now: a rename queued before this save stays.
        const QString name = current->name;
        quelva::ProductLandingPageUpdate update;
        update.name = name;
        update.defaults = defaults;
        const std::optional<QString> failure = co_await sendLandingPageUpdate(*repository, std::move(update), id);
        if (!self) co_return;
        const auto& fixed = landingTabsTexts().merchantStoreProductsCreateView().fixedTexts();
        if (failure) {
          emit self->noticed(false, fixed.landingUpdateFailed(*failure));
          co_return;
        }
        // The same defaults that were sent are recorded, so a later build of this page's editor
        // starts from the saved content.
        ProductLandingPagesView next = self->view_;
        landingPageSaved(next, id, defaults);
        // The editor on screen holds this content already: it is not rebuilt.
        self->view_ = std::move(next);
        emit self->noticed(true, fixed.landingUpdated(name));
      });
  // The caller (the page editor's Save) waits for the reply.
  while (self && !finished_.contains(ticket)) co_await qCoro(this, &ProductEditorLandingPages::jobFinished);
  // The ticket is taken out once it has been seen. The loop above tests the set again at each
  // signal, because jobs of other pages and earlier jobs of this one emit it too.
  if (self) finished_.remove(ticket);
}

void ProductEditorLandingPages::remove(const QString& id) {
  const quelva::ProductLandingPage* current = page(id);
  if (!current || !services_.repository) return;
  // Copied now, because the success notice names the page after it has left the view.
  const QString name = current->name;
  QPointer<ProductEditorLandingPages> self(this);
  quelva::ProductLandingPageRepository* repository = services_.repository;
  enqueue(id, [self, repository, id, name]() -> QCoro::Task<void> {
    std::exception_ptr failure;
    try {
      auto removing = repository->remove(id);
      co_await std::move(removing);
    } catch (...) {
      failure = std::current_exception();
    }
    if (!self) co_return;
    const auto& fixed = landingTabsTexts().merchantStoreProductsCreateView().fixedTexts();
    if (failure) {
      emit self->noticed(false, fixed.landingDeleteFailed(errorText(failure)));
      co_return;
    }
    // The page leaves the view only after the repository confirmed the deletion; a failed one
    // keeps its tab.
    ProductLandingPagesView next = self->view_;
    landingPageDeleted(next, id);
    self->setView(std::move(next));
    emit self->noticed(true, fixed.landingDeleted(name));
  });
}

std::shared_ptr<const ProductEditorLandingPages::TemplateFetch> ProductEditorLandingPages::templateFetch(
    const QString& id) {
  // An entry is returned whatever its condition: loading, done or failed. Selecting a page again
  // therefore starts no second fetch, also not after a failure.
  if (auto found = fetches_.value(id)) return found;
  auto entry = std::make_shared<TemplateFetch>();
  // Stored before the fetch starts, as the coroutine runs at once and a lookup made during it must
  // find this entry.
  fetches_.insert(id, entry);
  ++fetchesStarted_;
  fetch(id, entry);
  return entry;
}

QCoro::Task<void> ProductEditorLandingPages::fetch(QString id, std::shared_ptr<TemplateFetch> into) {
  QPointer<ProductEditorLandingPages> self(this);
  try {
    // The service address is read before the first wait, while the holder surely exists. The
    // result goes into the shared entry, which stays valid even if the holder is destroyed
    // meanwhile.
    const TemplateService service =
        services_.templateServiceUrl.isEmpty() ? TemplateService() : TemplateService(services_.templateServiceUrl);
    auto fetching = service.fetchTemplateData();
    into->result = std::make_shared<TemplateFetchResult>(co_await std::move(fetching));
  } catch (...) {
    into->failure = failureReason(std::current_exception());
  }
  // Set before the signal, because the body reads it to choose between the loading panel and the
  // editor.
  into->finished = true;
  if (self) emit self->fetched(id);
}

// ---- the tabs -------------------------------------------------------------------

void buildProductEditorTabs(TabChipRow& row, ProductEditorLandingPages& pages, QWidget* menuContext) {
  const Translations& texts = landingTabsTexts();
  const ProductLandingPagesView& view = pages.view();
  QPointer<ProductEditorLandingPages> holder(&pages);
  QPointer<QWidget> context(menuContext);
  // A chip shown now that still reads the same (what it stands for, its
  // name) stays and is selected or unselected in place: a change of tab
  // builds nothing, a rename or a new page builds one chip of hundreds.
  QHash<QString, TabChip*> shown;
  // The object name serves as the key: fixed for the details and new-page chips, made from the
  // page id for the others. A renamed page keeps its key but fails the name comparison, so its
  // chip alone is built again.
  for (TabChip* chip : row.chips()) shown.insert(chip->objectName(), chip);
  const timing::SteadyTime now = timing::clock().steadyNow();
  const auto keep = [&shown, now](const QString& objectName, const QString& name, bool selected) -> TabChip* {
    TabChip* chip = shown.value(objectName);
    if (!chip || chip->name() != name) return nullptr;
    chip->setSelected(selected, now);
    return chip;
  };
  QList<TabChip*> chips;
  // Room for the pages and the two fixed chips: three pages give five.
  chips.reserve(view.pages.size() + 2);
  const QString detailsName = texts.merchantStoreProductsCreateView().fixedTexts().productDetails();
  if (TabChip* details = keep(QStringLiteral("productEditorTab_details"), detailsName, view.selectedTab == 0)) {
    chips.append(details);
  } else {
    chips.append(new TabChip(detailsName, std::nullopt, QIcon(), view.selectedTab == 0, std::nullopt, [holder] {
      if (holder) holder->showDetails();
    }));
    chips.last()->setObjectName(QStringLiteral("productEditorTab_details"));
  }
  for (const quelva::ProductLandingPage& page : view.pages) {
    const QString id = page.id;
    // The new-page flag outranks the selected id, so a page chip is not lit together with the
    // new-page chip.
    const bool selected = !view.creatingNewPage && view.selectedTab != 0 && view.selectedId == id;
    if (TabChip* same = keep(QStringLiteral("productEditorTab_") + id, page.name, selected)) {
      chips.append(same);
      continue;
    }
    auto* chip = new TabChip(page.name, std::nullopt, QIcon(), selected, std::nullopt, [holder, id] {
      if (holder) holder->showPage(id);
    });
    chip->setObjectName(QStringLiteral("productEditorTab_") + id);
    chip->setGlyph(LineIcon::globe);
    // The menu handler belongs to the chip itself, and the chip can be replaced; a weak pointer
    // lets the handler notice that.
    const QPointer<TabChip> shown(chip);
    chip->setMenuMark(texts.merchantStoreProductsCreateView().fixedTexts().landingMoreOptions(),
                      [shown, holder, context, id](QPoint at) {
      if (!shown || !holder || !context) return;
      const Translations& t = landingTabsTexts();
      auto* menu = new QMenu(shown);
      menu->setObjectName(QStringLiteral("landingPageTabMenuList"));
      // A menu is built at each opening with the texts and address of that moment. Without this
      // attribute the closed ones would pile up as children of the chip.
      menu->setAttribute(Qt::WA_DeleteOnClose);
      const std::optional<QString> address = holder->publicAddress(id);
      QObject::connect(menu->addAction(t.productLandingPage().stepper().rename()), &QAction::triggered, context.data(),
                       [holder, context, id] {
                         if (holder && context) showRenameLandingPageDialog(context, *holder, id);
                       });
      QObject::connect(menu->addAction(t.g().preview()), &QAction::triggered, context.data(), [holder, address] {
        // Without an address nothing opens. A supplied openUrl takes the place of the system's
        // launcher.
        if (!holder || !address) return;
        if (holder->services().openUrl) {
          holder->services().openUrl(*address);
        } else {
          static_cast<void>(nativeUrlLauncher().open(QUrl(*address)));
        }
      });
      QObject::connect(menu->addAction(t.g().delete_()), &QAction::triggered, context.data(), [holder, context, id] {
        if (holder && context) confirmDeleteLandingPage(context, *holder, id);
      });
      menu->popup(at);
    });
    chips.append(chip);
  }
  const QString newPageName = texts.productLandingPage().stepper().newPage();
  TabChip* newPage = nullptr;
  // The name alone does not show whether the chip is locked, so the lock is kept as a property and
  // compared too. A chip built in create mode, with the lock, is replaced once the holder is in
  // update mode.
  if (TabChip* same = keep(QStringLiteral("productEditorTab_new"), newPageName, view.creatingNewPage);
      same && same->property("productEditorTabLocked").toBool() == !pages.isUpdate()) {
    newPage = same;
  } else {
    newPage = new TabChip(newPageName, std::nullopt, QIcon(), view.creatingNewPage, std::nullopt, [holder] {
      if (holder) holder->startNewPage();
    });
    newPage->setGlyph(pages.isUpdate() ? LineIcon::add : LineIcon::lock);
    newPage->setObjectName(QStringLiteral("productEditorTab_new"));
    newPage->setProperty("productEditorTabLocked", !pages.isUpdate());
  }
  chips.append(newPage);
  row.setChips(chips);
}

// ---- the dialogs ------------------------------------------------------------------

QCoro::Task<void> showRenameLandingPageDialog(QWidget* context, ProductEditorLandingPages& pages, QString id) {
  const quelva::ProductLandingPage* page = pages.page(id);
  if (!page) co_return;
  const Translations& texts = landingTabsTexts();
  const auto& fixed = texts.merchantStoreProductsCreateView().fixedTexts();
  // The name is copied because the page pointer may not be used after the dialog's wait.
  const QString current = page->name;
  // Shared between the builder, which fills it, and the submit handler, which reads it. The inner
  // weak pointer turns null when the dialog destroys its field.
  auto field = std::make_shared<QPointer<FormTextField>>();
  FormDialog::Options options;
  options.form.title = texts.productLandingPage().stepper().renameTitle();
  options.form.submitLabel = texts.g().save();
  const QString label = fixed.landingNameLabel();
  const QString required = fixed.landingNameRequired();
  options.form.builder = [field, current, label, required](FormKey& key) -> QWidget* {
    auto* name = new FormTextField(key, label, QStringLiteral("landingPageName"),
                                   [required](const QString& text) -> std::optional<QString> {
                                     // A name of spaces alone counts as missing. The submitted
                                     // text is trimmed as well, so " Sale " is passed on as
                                     // "Sale".
                                     if (text.trimmed().isEmpty()) return required;
                                     return std::nullopt;
                                   });
    name->edit()->setText(current);
    name->edit()->setFocus();
    *field = name;
    return name;
  };
  options.form.onSubmit = [field]() -> QCoro::Task<QVariant> {
    co_return QVariant(*field ? (*field)->text().trimmed() : QString());
  };
  QPointer<ProductEditorLandingPages> holder(&pages);
  QPointer<FormDialog> dialog(new FormDialog(context, std::move(options)));
  dialog->setObjectName(QStringLiteral("renameLandingPageDialog"));
  // The field is there only if the dialog has already run its builder. Return in the field then
  // submits through the form's own submit, as its button does.
  if (*field) {
    QPointer<FormDialog> submitting = dialog;
    QObject::connect((*field)->edit(), &QLineEdit::returnPressed, dialog.data(), [submitting] {
      if (submitting) submitting->shell().submit();
    });
  }
  std::optional<QVariant> result;
  // Connected before the wait below, so this slot runs first and takes the result while the dialog
  // still exists. After resuming, only the copy is used.
  QObject::connect(dialog.data(), &ModalOverlay::closed, dialog.data(), [&result, dialog] {
    if (dialog) result = dialog->result();
  });
  co_await qCoro(dialog.data(), &ModalOverlay::closed);
  // No result means the dialog was closed without submitting, and the page keeps its name.
  if (!holder || !result) co_return;
  holder->rename(id, result->toString());
}

QCoro::Task<void> confirmDeleteLandingPage(QWidget* context, ProductEditorLandingPages& pages, QString id) {
  const quelva::ProductLandingPage* page = pages.page(id);
  if (!page) co_return;
  const auto& fixed = landingTabsTexts().merchantStoreProductsCreateView().fixedTexts();
  // The page's name goes into the question before the wait; afterwards only the id is used, and
  // remove looks the page up again.
  SnackbarContextX::ConfirmTexts asked{fixed.landingDeleteTitle(), fixed.landingDeleteConfirm(page->name),
                                       landingTabsTexts().g().cancel(), landingTabsTexts().g().delete_()};
  QPointer<ProductEditorLandingPages> holder(&pages);
  const bool confirmed = co_await SnackbarContextX::confirm(context, std::move(asked));
  if (!holder || !confirmed) co_return;
  holder->remove(id);
}

// ---- the body -------------------------------------------------------------------

ProductLandingPagesBody::ProductLandingPagesBody(ProductEditorLandingPages& pages,
                                                 std::function<std::optional<quelva::Product>()> product,
                                                 QWidget* parent)
    : QWidget(parent), pages_(pages), product_(std::move(product)) {
  setObjectName(QStringLiteral("productLandingPagesBody"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  connect(&pages_, &ProductEditorLandingPages::changed, this, [this] { render(); });
  connect(&pages_, &ProductEditorLandingPages::fetched, this, [this](const QString& id) {
    // The arrival of another page's template changes nothing on screen. If p1 finishes while p2 is
    // shown, p1 is built from the cached entry when it is selected.
    if (shownKey_ == QStringLiteral("page:") + id + QStringLiteral(":loading")) render();
  });
}

TemplateEditorView* ProductLandingPagesBody::editor() const { return editor_; }

void ProductLandingPagesBody::clear() {
  // Rendering can be started from a callback of the very widget being removed, such as the wizard
  // reporting its new page. Deletion is therefore left to the event loop, and hiding takes the
  // widget off the screen until then.
  if (content_) {
    content_->hide();
    content_->deleteLater();
    content_ = nullptr;
  }
  // Both can point at the widget held by content_, so they are reset with it and not deleted
  // separately.
  editor_ = nullptr;
  wizard_ = nullptr;
  shownKey_.clear();
}

// Brings the body in line with the view. shownKey_ names what is on screen, and an equal key
// leaves the widgets alone, so a change of the view elsewhere, such as a rename, does not throw
// away text being typed in the wizard or the page editor.
void ProductLandingPagesBody::render() {
  const ProductLandingPagesView& view = pages_.view();
  if (view.selectedTab == 0) {
    clear();
    return;
  }
  if (view.creatingNewPage) {
    if (shownKey_ == u"new") return;
    clear();
    // Set before the test for a wizard, so without one the area stays empty and later renders
    // return at the check above.
    shownKey_ = QStringLiteral("new");
    const ProductLandingPagesServices& services = pages_.services();
    if (!services.wizard) return;
    QPointer<ProductEditorLandingPages> holder(&pages_);
    content_ = services.wizard(
        product_ ? product_() : std::nullopt,
        [holder](const quelva::ProductLandingPage& page) {
          if (holder) holder->pageCreated(page);
        },
        [holder] {
          if (holder) holder->newPageCancelled();
        });
    wizard_ = content_;
    if (content_) layout()->addWidget(content_);
    return;
  }
  const QString id = view.selectedId.value_or(QString());
  const quelva::ProductLandingPage* page = pages_.page(id);
  // The selected page can be missing, for instance after its deletion; the area is then emptied.
  if (!page) {
    clear();
    return;
  }
  const std::shared_ptr<const ProductEditorLandingPages::TemplateFetch> fetch = pages_.templateFetch(id);
  // The state of the fetch is part of the key: "page:p1:loading" becomes "page:p1:done" when the
  // template arrives, and that difference replaces the spinner. A failed fetch ends in ":done" as
  // well.
  const QString key = QStringLiteral("page:") + id + (fetch->finished ? QStringLiteral(":done") : QStringLiteral(":loading"));
  if (key == shownKey_) return;
  clear();
  shownKey_ = key;
  const auto& fixed = landingTabsTexts().merchantStoreProductsCreateView().fixedTexts();
  const Theme& theme = currentTheme();
  // Makes the box the current content, so that clear() can remove it. It adds only the stretch
  // above; callers add the one below after their widgets, which centres them vertically.
  const auto centred = [this](const QString& name) {
    auto* box = new QWidget;
    box->setObjectName(name);
    auto* column = new QVBoxLayout(box);
    column->addStretch(1);
    content_ = box;
    layout()->addWidget(box);
    return column;
  };
  if (!fetch->finished) {
    QVBoxLayout* column = centred(QStringLiteral("landing_page_schema_") + id);
    column->addWidget(new ProgressSpinner(32), 0, Qt::AlignHCenter);
    auto* text = new QLabel(fixed.landingSchemaLoading());
    text->setAlignment(Qt::AlignCenter);
    column->addWidget(text);
    column->addStretch(1);
    return;
  }
  QString failure =
      fetch->failure ? failureText(*fetch->failure, LocaleSettings::instance().currentTranslations()) : QString();
  std::unique_ptr<TemplateEditorController> controller;
  // The controller is built only from a fetch that gave a result and no failure text. Exceptions
  // while choosing the page and breakpoint or reading the content end in the same failure panel as
  // a failed fetch.
  if (failure.isEmpty() && fetch->result) {
    try {
      const TemplateFetchResult& fetched = *fetch->result;
      const QString pageKey = ProductLandingPageEditorBloc::chooseTemplatePage(fetched.schema, {});
      const QString breakpoint = ProductLandingPageEditorBloc::chooseBreakpoint(fetched.schema, pageKey);
      const TemplateData data = ProductLandingPageEditorBloc::pageContent(page->defaults);
      controller = std::make_unique<TemplateEditorController>(breakpoint, pageKey, data, data, fetched.rawSchema,
                                                              fetched.schema);
    } catch (...) {
      failure = errorText(std::current_exception());
    }
  }
  if (!controller) {
    QVBoxLayout* column = centred(QStringLiteral("landing_page_schema_") + id);
    auto* icon = new LineIconWidget(LineIcon::errorOutline, theme.colorScheme.error, 48);
    column->addWidget(icon, 0, Qt::AlignHCenter);
    auto* title = new QLabel(fixed.landingSchemaFailed());
    title->setObjectName(QStringLiteral("landingSchemaFailedTitle"));
    title->setAlignment(Qt::AlignCenter);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    column->addWidget(title);
    auto* reason = new QLabel(isolatedText(failure));
    // The reason can contain text from outside; as plain text, any markup in it is shown and not
    // interpreted.
    reason->setTextFormat(Qt::PlainText);
    reason->setWordWrap(true);
    reason->setAlignment(Qt::AlignCenter);
    column->addWidget(reason);
    column->addStretch(1);
    return;
  }
  TemplateEditorServices editorServices;
  editorServices.currentStore = pages_.services().currentStore;
  editorServices.templateServiceUrl = pages_.services().templateServiceUrl;
  TemplateEditorOptions options;
  options.showReset = true;
  // Worked out once for this editor; it stays as it is until the editor is built again.
  options.previewUrl = pages_.publicAddress(id);
  options.aiActions = pages_.services().aiActions;
  if (pages_.services().leave) options.onClose = pages_.services().leave;
  options.hosting.controller = controller.get();
  QPointer<ProductEditorLandingPages> holder(&pages_);
  options.hosting.onSave = [holder, id](TemplateData data) -> QCoro::Task<void> {
    if (!holder) co_return;
    // The editor's save waits for the page's queue, so it also waits for a rename queued before
    // it.
    co_await holder->save(id, quelva::JsonObject(data.toJson()));
  };
  auto* editor = new TemplateEditorView(std::move(editorServices), std::move(options), nullptr);
  editor->setObjectName(id);
  // Ownership passes to the view: first the parent is set, then the unique_ptr lets go. Until then
  // the controller would still be freed if building the view threw. The options hold only a plain
  // pointer to it, so it has to live as long as the view.
  controller->setParent(editor);
  controller.release();
  content_ = editor;
  editor_ = editor;
  layout()->addWidget(editor);
}

}  // namespace ravureda

#include "moc_product_editor_landing_pages.cpp"
