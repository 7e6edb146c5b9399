/*
 * Loads one landing page, fetches the template service's schema and builds from both the
 * controller that the editor works on. An event runs handle, which finds the page by its id when
 * the state holds none and then goes on to prepare; the state ends as ready, or as failed with a
 * reason. save works beside the events: it writes the given template data to the page's defaults
 * and tells the outcome as a notice, leaving the status as it was. After a wait the run is tested
 * before the state or the controller is touched.
 */
#include "quelva_ravureda/src/orders/list/views/product_landing_page/editor/product_landing_page_editor_bloc.h"

#include "quelva/product_landing_pages/landing_page_defaults.h"
#include "quelva/product_landing_pages/product_landing_page_repository.h"
#include "quelva_ravureda/src/core/app_log.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/template/models/template_data.h"
#include "quelva_ravureda/src/template/models/template_schema.h"
#include "quelva_ravureda/src/template/services/template_service.h"
#include "quelva_ravureda/src/template/template_editor_controller.h"

#include <QDebug>

namespace ravureda {

namespace {
const QString kLandingEditorDefaultPage = QStringLiteral("landing_page");
}

ProductLandingPageEditorBloc::ProductLandingPageEditorBloc(quelva::ProductLandingPageRepository& repository,
                                                           QString pageId,
                                                           std::optional<quelva::ProductLandingPage> page,
                                                           QUrl templateServiceUrl, QObject* parent)
    : Bloc(LandingPageEditorState{}, EventOrder::inOrder, parent),
      repository_(repository),
      pageId_(std::move(pageId)),
      templateServiceUrl_(std::move(templateServiceUrl)) {
  // A page handed in spares the lookup: handle finds it in the state and goes straight to prepare.
  // An event is still needed to start that.
  if (page) {
    LandingPageEditorState start;
    start.status = LandingPageEditorStatus::preparing;
    start.page = std::move(page);
    guard().setState(std::move(start));
  }
}

// Closes here, while this class's own members still exist; by the time the base destructor runs
// they are gone.
ProductLandingPageEditorBloc::~ProductLandingPageEditorBloc() { close(); }

// The data's pages come first, in their order: with data pages "home" and "landing_page" and a
// schema that knows only the second, the second is chosen. An empty schema still yields the
// default key, so the result may name a page the schema lacks; chooseBreakpoint copes with that.
QString ProductLandingPageEditorBloc::chooseTemplatePage(const TemplateSchema& schema, const QStringList& dataPages) {
  for (const QString& key : dataPages)
    if (schema.pages.contains(key)) return key;
  if (schema.pages.contains(kLandingEditorDefaultPage)) return kLandingEditorDefaultPage;
  if (!schema.pages.isEmpty()) return schema.pages.entryAt(0).first;
  return kLandingEditorDefaultPage;
}

QString ProductLandingPageEditorBloc::chooseBreakpoint(const TemplateSchema& schema, const QString& pageKey) {
  const TemplatePageSchema* page = schema.pages.find(pageKey);
  if (!page || page->layout.isEmpty()) return QStringLiteral("sm");
  return page->layout.entryAt(0).first;
}

TemplateData ProductLandingPageEditorBloc::pageContent(const quelva::JsonObject& page) {
  // The platform creates an AI page with empty content: it is an empty
  // landing page, never the storefront's template (whose home and product
  // pages a save would then write into the page).
  const bool empty = !page.isObject() || page.size() == 0;
  return TemplateData::fromJson(empty ? quelva::Json(quelva::emptyLandingPageDefaults()) : quelva::Json(page));
}

QCoro::Task<void> ProductLandingPageEditorBloc::handle(LandingPageEditorEvent, Run run) {
  // After a failed lookup the page is still unset, so another event looks again; after a failed
  // prepare the page is kept and only the preparing is repeated.
  if (!state().page) {
    std::exception_ptr failure;
    std::optional<quelva::ProductLandingPage> found;
    try {
      auto finding = repository_.find(pageId_, run.token());
      found = co_await std::move(finding);
    } catch (...) {
      failure = std::current_exception();
    }
    // Tested before the failure is looked at, so a run that has ended neither logs nor shows its
    // error.
    if (!run) co_return;
    LandingPageEditorState next = state();
    if (failure) {
      QUELVA_CO_WARNING(lcApp).noquote() << "Landing page not loaded:" << pageId_ << errorLogText(failure);
      next.status = LandingPageEditorStatus::failed;
      next.error = failureReason(failure);
      run.setState(std::move(next));
      co_return;
    }
    next.page = std::move(found);
    next.status = LandingPageEditorStatus::preparing;
    run.setState(std::move(next));
  }
  co_await prepare(run);
}

QCoro::Task<void> ProductLandingPageEditorBloc::prepare(Run run) {
  // A copy, because the state may be replaced while the fetch below is awaited.
  const quelva::ProductLandingPage page = *state().page;
  std::exception_ptr failure;
  std::unique_ptr<TemplateEditorController> made;
  try {
    // The service's schema is fetched even for a page with its own, so that a
    // service that is down shows the same way for every page.
    const TemplateService service =
        templateServiceUrl_.isEmpty() ? TemplateService() : TemplateService(templateServiceUrl_);
    auto fetching = service.fetchTemplateData();
    const TemplateFetchResult fetched = co_await std::move(fetching);
    if (run) {
      // A missing schema, one that is not an object and an empty {} all count as none, and the
      // service's schema is used instead.
      const bool ownSchema = page.schema && page.schema->isObject() && page.schema->size() > 0;
      const quelva::Json schemaMap = ownSchema ? quelva::Json(*page.schema) : fetched.rawSchema;
      const TemplateSchema schema = TemplateSchema::fromMap(schemaMap);
      const TemplateData data = pageContent(page.defaults);
      const QString pageKey = chooseTemplatePage(schema, data.pages.keys());
      const QString breakpoint = chooseBreakpoint(schema, pageKey);
      made = std::make_unique<TemplateEditorController>(breakpoint, pageKey, data, data, schemaMap, schema);
    }
  } catch (...) {
    failure = std::current_exception();
  }
  if (!run) co_return;
  LandingPageEditorState next = state();
  if (failure) {
    QUELVA_CO_WARNING(lcApp).noquote() << "Landing page editor not prepared:" << pageId_ << errorLogText(failure);
    next.status = LandingPageEditorStatus::failed;
    next.error = failureReason(failure);
    run.setState(std::move(next));
    co_return;
  }
  // Stored before the state says ready, so whoever reacts to that status finds the new controller.
  controller_ = std::move(made);
  next.status = LandingPageEditorStatus::ready;
  next.error.reset();
  run.setState(std::move(next));
}

// Takes the data by value, so that the coroutine has its own copy across the wait.
QCoro::Task<void> ProductLandingPageEditorBloc::save(TemplateData data) {
  const Run run = guard();
  if (!state().page) co_return;
  std::exception_ptr failure;
  try {
    quelva::ProductLandingPageUpdate update;
    update.defaults = quelva::JsonObject(data.toJson());
    auto updating = repository_.update(std::move(update), state().page->id, {}, run.token());
    const quelva::ProductLandingPage saved = co_await std::move(updating);
    (void)saved;
  } catch (...) {
    failure = std::current_exception();
  }
  if (!run) co_return;
  LandingPageEditorState next = state();
  if (failure) {
    QUELVA_CO_WARNING(lcApp).noquote() << "Landing page save failed:" << pageId_ << errorLogText(failure);
    next.notice = LandingPageEditorNotice{LandingPageEditorNotice::Kind::saveFailed, errorText(failure), ++noticeSerial_};
  } else {
    // The serial tells two notices of the same kind apart, such as those of two successful saves
    // in a row.
    next.notice = LandingPageEditorNotice{LandingPageEditorNotice::Kind::saved, QString(), ++noticeSerial_};
  }
  run.setState(std::move(next));
}

}  // namespace ravureda

#include "moc_product_landing_page_editor_bloc.cpp"
