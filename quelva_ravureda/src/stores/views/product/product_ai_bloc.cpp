/*
 * Runs the AI requests of the product editor and hands their replies back to it. A run of the
 * assistant box goes from runBoxUpdate() through fetchBoxUpdate() to fetchWithPrompt(), which
 * sends the product with the instruction, and ends in apply(), which passes the returned product
 * to the editor as an event. Failures are stored in the state by fail() on the way. After each
 * wait the code tests its run guard before it touches the state, since the holder may have closed
 * meanwhile.
 */
#include "quelva_ravureda/src/stores/views/product/product_ai_bloc.h"

#include "quelva/actions/actions.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_merchant_store_products_create_view.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/core/ai_failure_reason.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/stores/views/product/product_editor_bloc.h"

#include <QDebug>

#include <utility>

namespace ravureda {
namespace {

// Why a reply without a product failed: the reader's reason, else the
// reply's own message; a successful reply without a product has neither
// worth showing as a failure.
std::optional<FailureReason> productAiFailureReason(const quelva::AiProductUpdateResult& reply) {
  if (reply.success) return std::nullopt;
  return aiFailureReasonOrMessage(reply);
}

}  // namespace

// No reason means that the reply claimed success but held no product, which has its own sentence.
QString productAiFailureText(const ProductAiFailure& failure, const Translations& texts) {
  if (failure.reason) return failureText(*failure.reason, texts);
  return texts.merchantStoreProductsCreateView().aiAssistant().aiNoProduct();
}

ProductAiBloc::ProductAiBloc(quelva::Actions& actions, ProductEditorBloc& editor, QObject* parent)
    : Bloc(ProductAiState{}, EventOrder::inOrder, parent), actions_(actions), editor_(editor) {}

// Closes while this class's own members still exist, before the base class is destroyed.
ProductAiBloc::~ProductAiBloc() { close(); }

QCoro::Task<void> ProductAiBloc::handle(ProductAiEvent event, Run run) {
  // Each event changes its own part of a copy of the current state, so the other parts carry over.
  ProductAiState next = state();
  if (auto* set = std::get_if<product_ai_event::SetAttachments>(&event)) {
    next.attachments = std::move(set->attachments);
  } else if (auto* append = std::get_if<product_ai_event::AppendAttachments>(&event)) {
    next.attachments.append(append->attachments);
  } else if (auto* busy = std::get_if<product_ai_event::SetPropertyBusy>(&event)) {
    next.propertyBusy = busy->busy;
  }
  run.setState(std::move(next));
  co_return;
}

bool ProductAiBloc::boxIsEmpty(const QString& prompt) const {
  return prompt.trimmed().isEmpty() && state().attachments.isEmpty();
}

// The serial makes two failures with the same reason differ: after a failure with serial 3 the
// next one gets 4, and the first gets 1. Without it the new state would equal the old one.
void ProductAiBloc::fail(const Run& own, std::optional<FailureReason> reason) {
  ProductAiState next = state();
  const quint64 serial = next.failure ? next.failure->serial + 1 : 1;
  next.failure = ProductAiFailure{std::move(reason), serial};
  own.setState(std::move(next));
}

QCoro::Task<std::optional<quelva::Json>> ProductAiBloc::fetchWithPrompt(
    QString prompt, std::optional<QList<quelva::Attachment>> attachments, bool useSearchGrounding) {
  const Run own = guard();
  // The product as saving would send it now, unsaved edits included.
  const ProductEditorState& editing = editor_.state();
  // Built before the first wait, so the request carries a fixed picture of the product; edits made
  // while it runs are not in it.
  const quelva::Json product =
      productAiRecordJson(editing.values, editing.id, editing.storeId, editing.isUpdate());
  QString input = productAiInput(product, prompt);
  QString mode = editing.isUpdate() ? QStringLiteral("update") : QStringLiteral("create");
  std::optional<QString> productId;
  // The id goes along only for an existing product; in "create" mode the argument stays empty.
  if (editing.isUpdate()) productId = editing.id;
  QString storeId = editing.storeId;
  // An empty list is sent as no attachments at all.
  if (attachments && attachments->isEmpty()) attachments.reset();
  std::optional<quelva::AiProductUpdateResult> reply;
  try {
    auto request = actions_.updateProductUsingAi(std::move(attachments), std::move(input), std::move(mode),
                                                 std::move(productId), std::move(storeId), useSearchGrounding,
                                                 own.token());
    const quelva::AiProductUpdateResult result = co_await std::move(request);
    reply = result;
  } catch (const std::exception&) {
    // Only a cancelled request gets here (the action reports every other
    // failure in its result): the holder has closed.
  }
  if (!own || !reply) co_return std::nullopt;
  qDebug().noquote() << QStringLiteral("resp: success=%1 mode=%2 message=%3 error=%4")
                            .arg(reply->success ? QStringLiteral("true") : QStringLiteral("false"), reply->mode,
                                 reply->message, reply->error.value_or(QStringLiteral("null")));
  // Success without a product is a failure too; it is stored without a reason.
  if (!reply->success || !reply->product) {
    fail(own, productAiFailureReason(*reply));
    co_return std::nullopt;
  }
  const quelva::Json returned(*reply->product);
  co_return returned;
}

QCoro::Task<std::optional<quelva::Json>> ProductAiBloc::fetchBoxUpdate(QString prompt) {
  if (boxIsEmpty(prompt)) co_return std::nullopt;
  std::optional<QList<quelva::Attachment>> attachments;
  if (!state().attachments.isEmpty()) attachments = state().attachments;
  auto request = fetchWithPrompt(prompt.trimmed(), std::move(attachments), false);
  const std::optional<quelva::Json> product = co_await std::move(request);
  co_return product;
}

QCoro::Task<bool> ProductAiBloc::runBoxUpdate(QString prompt) {
  // A second run is refused while one is going on, and false is returned without a failure being
  // stored.
  if (boxIsEmpty(prompt) || state().busy) co_return false;
  const Run own = guard();
  ProductAiState busy = state();
  busy.busy = true;
  own.setState(std::move(busy));
  auto request = fetchBoxUpdate(std::move(prompt));
  const std::optional<quelva::Json> product = co_await std::move(request);
  if (!own) co_return false;
  const bool applied = product && apply(ProductAiTarget::whole, *product);
  // Read again after the wait: attachments or a failure may have been stored meanwhile, and
  // writing back the earlier copy would undo them.
  ProductAiState idle = state();
  idle.busy = false;
  own.setState(std::move(idle));
  co_return applied;
}

bool ProductAiBloc::apply(ProductAiTarget target, const quelva::Json& product) {
  // A refusal depends on the reply's types only, not on the values it meets.
  ProductEditorValues trial = editor_.state().values;
  // A dry run on a copy tells whether the reply fits without changing the editor. The event is
  // sent in either case, so the editor handles a refusal itself.
  const bool accepted = !applyAiProductReply(target, trial, product).has_value();
  editor_.add(product_editor_event::ApplyAiReply{target, product});
  return accepted;
}

}  // namespace ravureda

#include "moc_product_ai_bloc.cpp"
