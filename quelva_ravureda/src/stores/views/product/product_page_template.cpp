/*
 * Fetches the storefront template, opens its product page in a full-size editor dialog and writes
 * the result into the product's metadata. Opening and resetting are coroutines that share the busy
 * flag as a gate and the prepared page as a cache. A save in the dialog runs through keep() into
 * storePage(), and a reset stores a freshly built default page by the same way. Both coroutines
 * can be suspended when the holder or the calling widget is destroyed, so they hold guarded
 * pointers to the two and check them after waiting.
 */
#include "quelva_ravureda/src/stores/views/product/product_page_template.h"

#include "quelva/stores/store.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_merchant_store_products_create_view.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/stores/views/product/product_editor_bloc.h"
#include "quelva_ravureda/src/stores/views/template_editor_view.h"
#include "quelva_ravureda/src/template/services/template_service.h"
#include "quelva_ravureda/src/template/template_editor_controller.h"
#include "quelva_ravureda/src/widgets/modal_overlay.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QCoro/QCoroSignal>
#include <QFrame>
#include <QVBoxLayout>

#include <memory>
#include <utility>

namespace ravureda {

namespace {

const Translations& productPageTemplateTexts() { return LocaleSettings::instance().currentTranslations(); }

// The URL is taken by value and the service is a local, so both sit in the coroutine frame and
// stay alive until the awaited fetch is done.
QCoro::Task<TemplateFetchResult> productPageTemplateFetch(QUrl url) {
  const TemplateService service = url.isEmpty() ? TemplateService() : TemplateService(std::move(url));
  auto fetching = service.fetchTemplateData();
  TemplateFetchResult fetched = co_await std::move(fetching);
  co_return fetched;
}

}  // namespace

ProductPageTemplateHolder::ProductPageTemplateHolder(ProductEditorBloc& editor, ProductPageTemplateServices services,
                                                     QObject* parent)
    : QObject(parent), editor_(editor), services_(std::move(services)) {}

ProductPageTemplateHolder::~ProductPageTemplateHolder() {
  // The dialog is opened over the caller's widget and is not a child of the holder, so it has to
  // be dismissed here. The pointer is null when no dialog is open.
  if (dialog_) dialog_->dismiss();
}

ModalOverlay* ProductPageTemplateHolder::editorDialog() const { return dialog_; }

TemplateEditorView* ProductPageTemplateHolder::editorView() const { return view_; }

void ProductPageTemplateHolder::setBusy(bool busy) {
  // The signal is sent on real changes only, and after the flag is set, so a slot that reads
  // busy() sees the new value.
  if (busy_ == busy) return;
  busy_ = busy;
  emit busyChanged(busy);
}

void ProductPageTemplateHolder::setEnabled(bool enabled) {
  // Touches the switch alone. The stored page stays in the metadata, so switching off and on again
  // brings the same page back.
  editor_.add(product_editor_event::Change{[enabled](ProductEditorValues& values) {
    values.metadata.set(QString::fromLatin1(kProductTemplateEnabledKey), quelva::Json(enabled));
  }});
}

void ProductPageTemplateHolder::storePage(const quelva::Json& json) {
  // Both keys change in one event, so no state in between has the new page with the switch still
  // off.
  editor_.add(product_editor_event::Change{[json](ProductEditorValues& values) {
    values.metadata.set(QString::fromLatin1(kProductTemplateDataKey), json);
    values.metadata.set(QString::fromLatin1(kProductTemplateEnabledKey), quelva::Json(true));
  }});
}

void ProductPageTemplateHolder::keep(const TemplateData& data) {
  const quelva::Json json = data.toJson();
  storePage(json);
  // Brings the cached page up to what was just saved, so the next openEditor(), which does not
  // fetch again, starts from it. Dismissing comes last because it ends the wait in openEditor().
  if (prepared_) {
    prepared_->data = data;
    prepared_->dataJson = json;
  }
  if (dialog_) dialog_->dismiss();
}

QCoro::Task<void> ProductPageTemplateHolder::openEditor(QWidget* context) {
  if (busy_) co_return;
  setBusy(true);
  QPointer<ProductPageTemplateHolder> self(this);
  QPointer<QWidget> over(context);
  // The error is carried out of the catch block, so success and failure share one ending: holder
  // check, snack bar, busy flag off.
  std::exception_ptr failure;
  try {
    // The fetch happens while nothing is prepared. If it or the preparation throws, the cache
    // stays empty and the next press tries again.
    if (!prepared_) {
      const quelva::Json metadata = editor_.state().values.metadata;
      auto fetching = productPageTemplateFetch(services_.templateServiceUrl);
      const TemplateFetchResult fetched = co_await std::move(fetching);
      if (!self) co_return;
      std::optional<quelva::Json> saved;
      const quelva::Json stored = metadata.value(QString::fromLatin1(kProductTemplateDataKey));
      // A stored value that is not an object counts as no saved page, and the template's defaults
      // are used.
      if (stored.isObject()) saved = stored;
      prepared_ = prepareProductPageTemplate(fetched, saved, productPageTemplateTexts());
    }
    // If the calling widget went away during the fetch, no dialog opens, but the prepared page is
    // kept and the busy flag is still cleared below.
    if (over) {
      const ProductPageTemplate& page = *prepared_;
      auto controller = std::make_unique<TemplateEditorController>(page.breakpoint, page.pageId, page.data, page.data,
                                                                   page.schemaJson, page.schema);
      auto* dialog = new ModalOverlay(over, false);
      dialog->setObjectName(QStringLiteral("productTemplateEditorDialog"));
      // The template editor it holds answers for its draft itself.
      dialog->holdsNoDraft();
      dialog->setPlacement(ModalOverlay::Placement::fill);
      dialog->setPaintsCardSurface(false);
      dialog->card()->setStyleSheet(
          QStringLiteral("QFrame { background: %1; }").arg(currentTheme().colorScheme.surface.name(QColor::HexArgb)));
      auto* layout = new QVBoxLayout(dialog->card());
      layout->setContentsMargins(0, 0, 0, 0);
      TemplateEditorServices editorServices;
      editorServices.currentStore = services_.currentStore;
      editorServices.templateServiceUrl = services_.templateServiceUrl;
      TemplateEditorOptions options;
      options.hosting.controller = controller.get();
      // The save callback holds the guarded pointer, so a save that arrives after the holder is
      // gone does nothing.
      options.hosting.onSave = [self](TemplateData data) -> QCoro::Task<void> {
        if (self) self->keep(data);
        co_return;
      };
      options.onClose = [dialog] { dialog->dismiss(); };
      options.aiActions = services_.aiActions;
      auto* view = new TemplateEditorView(std::move(editorServices), std::move(options), nullptr, dialog->card());
      layout->addWidget(view);
      // The controller lives as long as the dialog's editor.
      controller->setParent(view);
      // Ownership has passed to the view by now; without the release the unique pointer would
      // delete the controller at the end of this block. Until this point it frees the controller
      // if something throws.
      controller.release();
      dialog_ = dialog;
      view_ = view;
      dialog->show();
      // Keeps the coroutine, and with it the busy flag, going until the dialog closes.
      co_await qCoro(dialog, &ModalOverlay::closed);
      if (!self) co_return;
    }
  } catch (...) {
    failure = std::current_exception();
  }
  // Needed again here, since an exception skips the checks inside the try block and the holder may
  // have gone during the wait.
  if (!self) co_return;
  if (failure && over)
    SnackbarContextX::showErrorSnackBar(
        over, productPageTemplateTexts().merchantStoreProductsCreateView().errors().failedOpenTemplateEditor(
                  errorText(failure)));
  setBusy(false);
}

QCoro::Task<void> ProductPageTemplateHolder::reset(QWidget* context) {
  if (busy_) co_return;
  setBusy(true);
  QPointer<ProductPageTemplateHolder> self(this);
  QPointer<QWidget> over(context);
  std::exception_ptr failure;
  try {
    // Both the stored page and the cached one are replaced only after fetching and building
    // succeeded, so a failure leaves them as they were.
    auto fetching = productPageTemplateFetch(services_.templateServiceUrl);
    const TemplateFetchResult fetched = co_await std::move(fetching);
    if (!self) co_return;
    std::optional<QString> pageId;
    // Reuses the page id of the earlier preparation, so the reset applies to the page that was
    // being edited; without one the id is picked from the schema.
    if (prepared_) pageId = prepared_->pageId;
    ProductPageTemplate page = resetProductPageTemplate(fetched, pageId, productPageTemplateTexts());
    storePage(page.dataJson);
    prepared_ = std::move(page);
  } catch (...) {
    failure = std::current_exception();
  }
  if (!self) co_return;
  if (failure && over)
    SnackbarContextX::showErrorSnackBar(
        over, productPageTemplateTexts().merchantStoreProductsCreateView().errors().failedResetTemplate(
                  errorText(failure)));
  setBusy(false);
}

}  // namespace ravureda

#include "moc_product_page_template.cpp"
