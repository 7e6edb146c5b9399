/*
 * Loads a store's template into an editor controller, saves the edited data back and resets it to
 * the defaults. With a caller's controller, load() only reports ready and the caller's data is
 * used as it is. Otherwise load() fetches schema and defaults, merges in the template from the
 * store's metadata and builds the controller it owns. admit() lets a save through only once there
 * is something loaded to write. save() goes to the caller's onSave_ when there is one, else into
 * the metadata of the store that was loaded. Outcomes reach the screen as state, most with a
 * numbered notice.
 */
#include "quelva_ravureda/src/stores/bloc/template_editor_bloc.h"

#include "quelva/stores/store.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_template_editor.h"
#include "quelva_ravureda/src/core/app_log.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/integrations/integration_saver.h"
#include "quelva_ravureda/src/template/services/template_service.h"
#include "quelva_ravureda/src/template/template_merge.h"

#include <exception>
#include <utility>

namespace ravureda {

namespace {

// Read by storedTemplateOf() and written by save(); both must use the same key or a saved template
// would not be found at the next load.
const QString kTemplateDataKey = QStringLiteral("templateData");

// The schema's first page, and that page's first breakpoint: the editor opens there.
std::pair<QString, QString> templateEditorStart(const TemplateSchema& schema) {
  // A schema without pages opens at "home" and "sm", and a page without breakpoints keeps its own
  // name and takes "sm", so the editor gets non-empty names in both cases.
  if (schema.pages.isEmpty()) return {QStringLiteral("home"), QStringLiteral("sm")};
  const QString page = schema.pages.keys().first();
  const QStringList breakpoints = schema.pages.value(page)->layout.keys();
  return {page, breakpoints.isEmpty() ? QStringLiteral("sm") : breakpoints.first()};
}

}  // namespace

std::optional<quelva::Json> storedTemplateOf(const quelva::Store& store) {
  // A missing key is normal and means no template was saved yet. A value that is present but not
  // an object, such as a string, throws instead, so that load() fails rather than treating the
  // store as having no template.
  if (!store.metadata.contains(kTemplateDataKey)) return std::nullopt;
  quelva::Json stored = store.metadata.value(kTemplateDataKey);
  if (!stored.isObject())
    throw LocalizedFailure([](const Translations& tables) { return tables.templateEditor().storedUnreadable(); });
  return stored;
}

// hosted_ is settled here once, from whether a controller was given, and later calls rely on it
// rather than on the pointer.
TemplateEditorBloc::TemplateEditorBloc(TemplateEditorServices services, TemplateEditorHosting hosting,
                                       QObject* parent)
    : Bloc(TemplateEditorState{}, EventOrder::inOrder, parent),
      services_(std::move(services)),
      hosted_(bool(hosting.controller)),
      hostedController_(hosting.controller),
      onSave_(std::move(hosting.onSave)) {}

TemplateEditorBloc::~TemplateEditorBloc() { close(); }

// A hosted editor never falls back to owned_, so the result is null when the caller's pointer is;
// callers check for that.
TemplateEditorController* TemplateEditorBloc::controller() const {
  if (hosted_) return hostedController_.data();
  return owned_.get();
}

bool TemplateEditorBloc::admit(const TemplateEditorEvent& event) {
  // A save writes only what a load read: never the service's defaults over a
  // template that was not read. A caller's controller is the caller's read.
  if (std::holds_alternative<template_editor_event::Save>(event))
    return !state().saving && (hosted_ || state().status == TemplateEditorStatus::ready) && controller();
  if (std::holds_alternative<template_editor_event::Reset>(event)) return !state().resetting && controller();
  return true;
}

QCoro::Task<void> TemplateEditorBloc::handle(TemplateEditorEvent event, Run run) {
  if (std::holds_alternative<template_editor_event::Load>(event)) {
    co_await load(run);
  } else if (std::holds_alternative<template_editor_event::Save>(event)) {
    co_await save(run);
  } else {
    reset(run);
  }
}

QCoro::Task<void> TemplateEditorBloc::load(Run run) {
  if (hosted_) {
    // Nothing is fetched for a caller's controller; raising the generation still tells the screen
    // that a controller is ready.
    TemplateEditorState next = state();
    next.status = TemplateEditorStatus::ready;
    next.error.reset();
    next.controllerGeneration += 1;
    run.setState(std::move(next));
    co_return;
  }
  {
    TemplateEditorState next = state();
    next.status = TemplateEditorStatus::loading;
    next.error.reset();
    run.setState(std::move(next));
  }
  // The results are collected in locals and moved into the members only after success, so a load
  // that fails halfway changes no member but the state.
  std::exception_ptr failure;
  std::unique_ptr<TemplateEditorController> made;
  QString storeId;
  try {
    const TemplateService service = services_.templateServiceUrl.isEmpty()
                                        ? TemplateService()
                                        : TemplateService(services_.templateServiceUrl);
    QCoro::Task<TemplateFetchResult> fetching = service.fetchTemplateData();
    TemplateFetchResult fetched = co_await std::move(fetching);
    // The screen went while the service answered: nothing more happens.
    if (!run) co_return;
    // The stored template is the store's as read from the platform; without a
    // store read there is nothing to edit (the defaults alone would replace
    // the stored template at the first save).
    const std::optional<quelva::Store> store = services_.currentStore ? services_.currentStore() : std::nullopt;
    // Thrown inside the try block, so it ends as a failed status with a reason, like a failed
    // fetch.
    if (!store) throw LocalizedFailure([](const Translations& tables) { return tables.templateEditor().noStore(); });
    const std::optional<quelva::Json> stored = storedTemplateOf(*store);
    storeId = store->id;
    // The defaults are used twice: merged with the stored template as the data to edit, and alone
    // as what reset() goes back to.
    const quelva::Json merged = mergeTemplateData(stored, fetched.defaults);
    TemplateData data = TemplateData::fromJson(merged);
    TemplateData defaults = TemplateData::fromJson(fetched.defaults);
    // Worked out before the schema is moved into the controller below. The pair is page then
    // breakpoint, while the constructor takes the breakpoint first.
    const auto [page, breakpoint] = templateEditorStart(fetched.schema);
    made = std::make_unique<TemplateEditorController>(breakpoint, page, std::move(data), std::move(defaults),
                                                      std::move(fetched.rawSchema), std::move(fetched.schema));
  } catch (...) {
    failure = std::current_exception();
  }
  if (!run) co_return;
  TemplateEditorState next = state();
  if (failure) {
    QUELVA_CO_WARNING(lcApp).noquote() << "Error loading template:" << errorLogText(failure);
    // A controller from an earlier load stays in owned_, but this status makes admit() refuse to
    // save it.
    next.status = TemplateEditorStatus::failed;
    next.error = failureReason(failure);
  } else {
    // Replaces and destroys the earlier controller. The higher generation published below is the
    // sign that pointers to the old one must be fetched again.
    owned_ = std::move(made);
    // Kept with the controller, so a save goes to the store this template came from even if
    // another store becomes current.
    loadedStoreId_ = storeId;
    next.status = TemplateEditorStatus::ready;
    next.controllerGeneration += 1;
  }
  run.setState(std::move(next));
}

void TemplateEditorBloc::notify(const Run& run, TemplateEditorState next, TemplateEditorNotice::Kind kind,
                                QString text) {
  // The serial makes each notice new: saving twice with success gives the same kind and text but a
  // different number. Callers set their other changes in `next` first, so both are published
  // together.
  next.notice = TemplateEditorNotice{kind, std::move(text), ++noticeSerial_};
  run.setState(std::move(next));
}

QCoro::Task<void> TemplateEditorBloc::save(Run run) {
  TemplateEditorController* editor = controller();
  // Checked again although admit() did so, because the event may have waited and the controller
  // may have gone meanwhile.
  if (!editor) co_return;
  {
    TemplateEditorState next = state();
    next.saving = true;
    run.setState(std::move(next));
  }
  // Taken before the request, and the editor pointer is not used after the wait, so the controller
  // may go away while the save runs.
  const TemplateData data = editor->data();
  std::exception_ptr failure;
  try {
    // A caller's save replaces the store write entirely, so neither a loaded store id nor a saver
    // is needed on this path.
    if (onSave_) {
      QCoro::Task<void> hostSave = onSave_(data);
      co_await std::move(hostSave);
    } else {
      // Into the store whose template the load read, whichever is current now.
      if (loadedStoreId_.isEmpty() || !services_.saver)
        throw LocalizedFailure([](const Translations& tables) { return tables.templateEditor().noStore(); });
      const quelva::Json templateJson = data.toJson();
      // Built from the store as the platform holds it at the save, so that
      // keys another screen wrote meanwhile stay.
      IntegrationSaver::UpdateBuilder build = [templateJson](const quelva::Store& fresh) {
        quelva::StoreUpdate update;
        // Starts from all the metadata, since only one key changes: {"a": 1} becomes {"a": 1,
        // "templateData": ...}. An update holding the template alone would not carry "a" along.
        quelva::JsonObject metadata = fresh.metadata;
        metadata.set(kTemplateDataKey, templateJson);
        update.metadata = std::move(metadata);
        return update;
      };
      QCoro::Task<quelva::Store> storing = services_.saver->saveStore(loadedStoreId_, std::move(build));
      const quelva::Store saved = co_await std::move(storing);
      (void)saved;
    }
  } catch (...) {
    failure = std::current_exception();
  }
  if (!run) co_return;
  TemplateEditorState next = state();
  // Cleared for success and failure alike, since admit() refuses every save while it is set.
  next.saving = false;
  if (failure) {
    QUELVA_CO_WARNING(lcApp).noquote() << "Template save failed:" << errorLogText(failure);
    notify(run, std::move(next), TemplateEditorNotice::Kind::saveFailed, errorText(failure));
  } else if (onSave_) {
    // A successful save through the caller gives no notice here; a failed one does, by the branch
    // above.
    run.setState(std::move(next));
  } else {
    notify(run, std::move(next), TemplateEditorNotice::Kind::saved);
  }
}

// Runs without waiting and changes only the controller's data; the store keeps its template until
// a save.
void TemplateEditorBloc::reset(const Run& run) {
  TemplateEditorController* editor = controller();
  if (!editor) return;
  TemplateEditorState next = state();
  try {
    // The defaults go through JSON because updateData() takes that form. If it throws, the failure
    // becomes a notice and does not leave the handler.
    editor->updateData(editor->defaults().toJson());
  } catch (...) {
    const std::exception_ptr failure = std::current_exception();
    qCWarning(lcApp).noquote() << "DEBUG: Reset failed with error:" << errorLogText(failure);
    notify(run, std::move(next), TemplateEditorNotice::Kind::resetFailed, errorText(failure));
    return;
  }
  notify(run, std::move(next), TemplateEditorNotice::Kind::resetDone);
}

}  // namespace ravureda

#include "moc_template_editor_bloc.cpp"
