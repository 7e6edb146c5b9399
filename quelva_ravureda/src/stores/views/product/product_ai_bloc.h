#pragma once
// The AI requests of one visit of the product editor: the assistant box's
// attachments and busy flags, and the one way to ask the platform for a
// rewritten product. Every request sends the product as saving would send
// it at that moment (the unsaved edits included) with an instruction; the
// returned product goes to the editor holder, which checks and applies it.
//
// A failed request changes nothing; its reason (the reply's error, else its
// message) is told through `failure`, kept as a reason and worded when
// shown. Requests of different places may overlap: each reply is applied
// when it comes, the later one winning.
// Closing the holder cancels the requests; their replies reach no one.

#include "quelva/attachments/attachment.h"
#include "quelva/core/json.h"
#include "quelva_ravureda/src/core/bloc.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/stores/views/product/product_ai_edits.h"

#include <QList>
#include <QString>

#include <optional>
#include <variant>

namespace quelva {
class Actions;
}

namespace ravureda {

class ProductEditorBloc;

// Kept as its reason and worded when told (productAiFailureText), in the
// language of that moment.
struct ProductAiFailure {
  // Why the request failed (aiFailureReason), or the reply's own message;
  // none for a reply that gave no product and no reason.
  std::optional<FailureReason> reason;
  // Raised at every failure, so that a view tells each one once.
  quint64 serial = 0;

  friend bool operator==(const ProductAiFailure&, const ProductAiFailure&) = default;
};

[[nodiscard]] QString productAiFailureText(const ProductAiFailure& failure, const Translations& texts);

struct ProductAiState {
  // The assistant box's attachments, kept after every run.
  QList<quelva::Attachment> attachments;
  // A run of the assistant box is going on.
  bool busy = false;
  // A run of the name's property-edit dialog is going on.
  bool propertyBusy = false;
  std::optional<ProductAiFailure> failure;

  friend bool operator==(const ProductAiState&, const ProductAiState&) = default;
};

namespace product_ai_event {
struct SetAttachments {
  QList<quelva::Attachment> attachments;
};
// A recording's attachments after the current ones.
struct AppendAttachments {
  QList<quelva::Attachment> attachments;
};
struct SetPropertyBusy {
  bool busy = false;
};
}  // namespace product_ai_event

using ProductAiEvent =
    std::variant<product_ai_event::SetAttachments, product_ai_event::AppendAttachments, product_ai_event::SetPropertyBusy>;

class ProductAiBloc final : public Bloc<ProductAiState, ProductAiEvent> {
  Q_OBJECT

 public:
  // `actions` and `editor` outlive the holder.
  ProductAiBloc(quelva::Actions& actions, ProductEditorBloc& editor, QObject* parent = nullptr);
  ~ProductAiBloc() override;

  // Sends `prompt` as it is with `attachments` (none when absent or empty);
  // web search only when asked. The returned product, or none after a
  // failure (told through `failure`).
  QCoro::Task<std::optional<quelva::Json>> fetchWithPrompt(QString prompt,
                                                           std::optional<QList<quelva::Attachment>> attachments,
                                                           bool useSearchGrounding);
  // The assistant box's request: its prompt trimmed and its attachments,
  // never web search. None without a request while both are empty.
  QCoro::Task<std::optional<quelva::Json>> fetchBoxUpdate(QString prompt);
  // The assistant box's whole run: busy while it lasts, the returned
  // product applied to the whole editor. True when a product was applied.
  QCoro::Task<bool> runBoxUpdate(QString prompt);

  // Gives a returned product to the editor for `target`. False when the
  // editor will refuse it (a value of the wrong type; the editor names it).
  bool apply(ProductAiTarget target, const quelva::Json& product);

  // The warning of an empty assistant box: no prompt and no attachment.
  [[nodiscard]] bool boxIsEmpty(const QString& prompt) const;

 protected:
  QCoro::Task<void> handle(ProductAiEvent event, Run run) override;

 private:
  void fail(const Run& own, std::optional<FailureReason> reason);

  quelva::Actions& actions_;
  ProductEditorBloc& editor_;
};

}  // namespace ravureda
