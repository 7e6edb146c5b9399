/*
 * Keeps the state of one product editing visit and changes it by handling queued events one at a
 * time. Handlers copy the current state, alter the copy and publish it whole, so a handler that
 * gives up midway leaves nothing half changed. Update mode starts in the reading phase and reaches
 * editing through a successful read; a save passes through the saving phase and returns to editing
 * whether it succeeded or failed.
 */
#include "quelva_ravureda/src/stores/views/product/product_editor_bloc.h"

#include "quelva/core/client_id.h"
#include "quelva/products/product_repository.h"
#include "quelva_ravureda/src/core/error_text.h"

#include <QDebug>

#include <utility>

namespace ravureda {

ProductEditorBloc::ProductEditorBloc(quelva::ProductRepository& products, QString storeId,
                                     std::optional<QString> productId, QObject* parent)
    : Bloc(initialState(std::move(storeId), std::move(productId)), EventOrder::inOrder, parent), products_(products) {
  if (state().isUpdate()) add(product_editor_event::Read{});
}

// Closed before this class's members go, as handlers use them.
ProductEditorBloc::~ProductEditorBloc() { close(); }

ProductEditorState ProductEditorBloc::initialState(QString storeId, std::optional<QString> productId) {
  ProductEditorState state;
  state.storeId = std::move(storeId);
  state.productId = std::move(productId);
  state.id = state.productId ? *state.productId : quelva::makeClientId();
  state.values.slug = quelva::makeClientId();
  // Set before the queued Read has run, so that canSave is already false in the gap between
  // construction and the read. The fresh slug set above is replaced with the other values once the
  // product arrives.
  if (state.isUpdate()) state.phase = ProductEditorState::Phase::reading;
  return state;
}

bool ProductEditorBloc::admit(const ProductEditorEvent& event) {
  if (!std::holds_alternative<product_editor_event::Save>(event)) return true;
  // The phase turns to saving only when the event is handled, which can be later if other events
  // are queued before it. In that gap a second click would still find canSave true; saveQueued_
  // refuses it.
  if (saveQueued_ || !state().canSave()) return false;
  saveQueued_ = true;
  return true;
}

QCoro::Task<void> ProductEditorBloc::handle(ProductEditorEvent event, Run run) {
  if (std::holds_alternative<product_editor_event::Read>(event)) {
    co_await read(run);
  } else if (const auto* change = std::get_if<product_editor_event::Change>(&event)) {
    // A Change without a function is ignored, as calling an empty std::function would throw.
    if (!change->apply) co_return;
    ProductEditorState next = state();
    change->apply(next.values);
    run.setState(std::move(next));
  } else if (const auto* reply = std::get_if<product_editor_event::ApplyModifiersReply>(&event)) {
    applyModifiersReply(*reply, run);
  } else if (const auto* aiReply = std::get_if<product_editor_event::ApplyAiReply>(&event)) {
    applyAiReply(*aiReply, run);
  } else {
    // From here the phase guards instead of the flag: save sets it to saving before its first
    // wait. Clearing the flag also lets a later save in after a failure.
    saveQueued_ = false;
    co_await save(run);
  }
}

void ProductEditorBloc::applyModifiersReply(const product_editor_event::ApplyModifiersReply& event, const Run& run) {
  ProductEditorState next = state();
  switch (event.section) {
    case ModifierSection::variants: {
      std::optional<quelva::ProductVariant> variant = variantFromAiReply(event.reply);
      // An unusable reply returns before the state is published, so only the local copy is
      // dropped.
      if (!variant) return;
      next.values.variant = std::move(variant);
      break;
    }
    case ModifierSection::offers: {
      std::optional<QList<quelva::ProductOffer>> offers = offersFromAiReply(event.reply);
      if (!offers) return;
      next.values.offers = std::move(offers);
      break;
    }
    case ModifierSection::addons: {
      std::optional<QList<quelva::ProductAddon>> addons = addonsFromAiReply(event.reply);
      if (!addons) return;
      next.values.addons = std::move(addons);
      break;
    }
  }
  // Both revisions rise: the form's, as the values changed from outside the typing, and the
  // panel's, as its editors must be built again.
  ++next.formRevision;
  ++next.modifiersRevision;
  run.setState(std::move(next));
}

void ProductEditorBloc::applyAiReply(const product_editor_event::ApplyAiReply& event, const Run& run) {
  ProductEditorState next = state();
  ProductAiEditOutcome outcome;
  // Counts 1, 2, 3 over the visit. Two refusals for the same key would otherwise give equal
  // states, and the second could not be told from the first.
  outcome.serial = next.aiEdit ? next.aiEdit->serial + 1 : 1;
  outcome.refusedKey = applyAiProductReply(event.target, next.values, event.reply);
  if (outcome.refusedKey) {
    qInfo().noquote() << QStringLiteral("An AI reply was not applied; the value of") << *outcome.refusedKey
                      << QStringLiteral("has the wrong type");
  } else {
    ++next.formRevision;
  }
  next.aiEdit = outcome;
  run.setState(std::move(next));
}

QCoro::Task<void> ProductEditorBloc::read(Run run) {
  // Once a product is present, another Read does nothing, so it cannot overwrite the merchant's
  // edits with stored values.
  if (!state().isUpdate() || state().product) co_return;
  ProductEditorState reading = state();
  reading.phase = ProductEditorState::Phase::reading;
  reading.readFailure = nullptr;
  run.setState(reading);
  const QString id = state().id;
  std::optional<quelva::Product> found;
  std::exception_ptr failure;
  try {
    auto request = products_.find(id, run.token());
    const quelva::Product product = co_await std::move(request);
    found = product;
  } catch (...) {
    failure = std::current_exception();
  }
  if (!run) co_return;
  ProductEditorState next = state();
  if (failure) {
    qInfo().noquote() << QStringLiteral("The product could not be read:") << errorLogText(failure);
    next.phase = ProductEditorState::Phase::readFailed;
    next.readFailure = failure;
  } else {
    next.phase = ProductEditorState::Phase::editing;
    next.product = found;
    next.values = productEditorValuesFrom(*found);
    next.formRevision += 1;
  }
  run.setState(std::move(next));
}

QCoro::Task<void> ProductEditorBloc::save(Run run) {
  if (!state().canSave()) co_return;
  const ProductEditorState before = state();
  ProductEditorState saving = before;
  saving.phase = ProductEditorState::Phase::saving;
  run.setState(saving);

  ProductEditorSaveOutcome outcome;
  outcome.serial = before.saved ? before.saved->serial + 1 : 1;
  try {
    if (before.isUpdate()) {
      quelva::ProductUpdate body = productUpdateFrom(before.values, before.storeId);
      // Unlike the read, the save request is not given the run's token.
      auto request = products_.update(std::move(body), before.id);
      const quelva::Product product = co_await std::move(request);
      outcome.kind = ProductEditorSaveOutcome::Kind::updated;
      outcome.productId = product.id;
    } else {
      quelva::ProductCreate body = productCreateFrom(before.values, before.id, before.storeId);
      auto request = products_.create(std::move(body));
      const quelva::Product product = co_await std::move(request);
      outcome.kind = ProductEditorSaveOutcome::Kind::created;
      outcome.productId = product.id;
    }
  } catch (...) {
    outcome.kind = ProductEditorSaveOutcome::Kind::failed;
    outcome.failure = std::current_exception();
    qInfo().noquote() << QStringLiteral("The product could not be saved:") << errorLogText(outcome.failure);
  }
  if (!run) co_return;
  ProductEditorState next = state();
  // A failed save returns to editing as well, with the values and the id kept, so the merchant can
  // correct them and try again.
  next.phase = ProductEditorState::Phase::editing;
  next.saved = outcome;
  run.setState(std::move(next));
}

}  // namespace ravureda

#include "moc_product_editor_bloc.cpp"
