#pragma once
// What the product editor's AI tools send and how a returned product enters
// the editor's values. Pure rules, no request: the holder that asks the
// platform (ProductAiBloc) and the editor holder that applies a reply both
// use them.
//
// A reply is checked before anything of it is written: a key whose value
// has a type the editor cannot take refuses the whole reply, and the caller
// names that key to the merchant. Half an application, under a success
// message, would leave fields the merchant cannot tell apart from their own.

#include "quelva/attachments/attachment.h"
#include "quelva/core/json.h"
#include "quelva_ravureda/src/stores/views/product/product_editor_values.h"

#include <QList>
#include <QString>

#include <optional>

namespace ravureda {

// The product as saving would send it now, every key written (absent
// values as null): the create record with the visit's id in create mode,
// else the update record.
[[nodiscard]] quelva::Json productAiRecordJson(const ProductEditorValues& values, const QString& id,
                                               const QString& storeId, bool update);

// The "input" of an AI product update: the product's compact JSON as the
// merchant's overriding edits, then the instruction, then a line break.
[[nodiscard]] QString productAiInput(const quelva::Json& product, const QString& instruction);

// A JSON value in the plain text form the body generation shows the AI:
// maps as {key: value, key: value}, lists as [a, b], texts without quotes,
// null as null, numbers as the JSON writes them.
[[nodiscard]] QString plainJsonText(const quelva::Json& value);
// The text the body generation sends for the merchant's trimmed `prompt`:
// the product (in its plain text form) as context, then the request.
[[nodiscard]] QString productBodyAiPrompt(const quelva::Json& product, const QString& prompt);

// The instruction of an enhance button: `improve` when the field holds more
// than white space, else `generate`.
[[nodiscard]] QString effectiveAiPrompt(const std::optional<QString>& currentValue, const QString& improve,
                                        const QString& generate);
// The attachments an enhance request sends: those chosen in the prompt
// editor when it gave some, else the button's own (the product's pictures).
[[nodiscard]] QList<quelva::Attachment> mergeMediaWithAttachments(
    const std::optional<QList<quelva::Attachment>>& chosen, const QList<quelva::Attachment>& defaults);

// Which handler a reply goes to: the whole product (the assistant box and
// the name's "AI Assistant" dialog) or one field's enhance button.
enum class ProductAiTarget { whole, name, title, description, price };

// The instructions of a field's enhance button: `improve` for a field that
// holds something, `generate` for an empty one. Both empty for the whole
// product, whose instruction the merchant writes.
struct ProductFieldAiPrompts {
  QString improve;
  QString generate;
};
[[nodiscard]] ProductFieldAiPrompts productFieldAiPrompts(ProductAiTarget target);

// Writes the reply into `values` as `target` reads it. Returns the key whose
// value has a type that would stop the application; `values` is then left
// as it was. None when applied (a reply that holds nothing for the target
// applies, changing nothing).
[[nodiscard]] std::optional<QString> applyAiProductReply(ProductAiTarget target, ProductEditorValues& values,
                                                         const quelva::Json& product);

}  // namespace ravureda
