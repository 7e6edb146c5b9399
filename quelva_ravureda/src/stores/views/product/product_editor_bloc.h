#pragma once
// The holder of one visit of the product editor: the product being made or
// changed, its read in update mode and its save. Views send the merchant's
// edits as changes of the values and render the state.
//
// Events run in order, so a change typed just before Save is in the saved
// record. Save is taken only while the editor is idle, never twice, and in
// update mode only once the product was read: an update built from the empty
// first values would clear the stored product's fields.

#include "quelva_ravureda/src/core/bloc.h"
#include "quelva_ravureda/src/stores/views/product/product_ai_edits.h"
#include "quelva_ravureda/src/stores/views/product/product_editor_values.h"
#include "quelva_ravureda/src/stores/views/product/product_modifiers.h"

#include <QString>

#include <exception>
#include <functional>
#include <optional>
#include <variant>

namespace quelva {
class ProductRepository;
}

namespace ravureda {

struct ProductEditorSaveOutcome {
  enum class Kind { created, updated, failed };
  Kind kind = Kind::failed;
  // The product saved; after a create, the one to open.
  QString productId;
  // Shown through errorText: a refusal's messages one per line.
  std::exception_ptr failure;
  // Raised at every outcome, so that a view tells each one once.
  quint64 serial = 0;

  friend bool operator==(const ProductEditorSaveOutcome&, const ProductEditorSaveOutcome&) = default;
};

// What became of the last AI reply given to the editor: applied, or refused
// whole because of one key's value.
struct ProductAiEditOutcome {
  // None: applied.
  std::optional<QString> refusedKey;
  // Raised at every outcome, so that a view tells each one once.
  quint64 serial = 0;

  friend bool operator==(const ProductAiEditOutcome&, const ProductAiEditOutcome&) = default;
};

struct ProductEditorState {
  enum class Phase {
    editing,
    reading,     // update mode: the product is being read
    readFailed,  // update mode: the read failed; nothing can be saved until a retry reads it
    saving,
  };

  QString storeId;
  // Set in update mode: the product being changed.
  std::optional<QString> productId;
  // The product's id: the update's path, or the id a create sends. Drawn once
  // per visit, so a retried create sends the same id.
  QString id;
  Phase phase = Phase::editing;
  ProductEditorValues values;
  // The product as read; absent in create mode and until the read succeeded.
  std::optional<quelva::Product> product;
  std::exception_ptr readFailure;
  std::optional<ProductEditorSaveOutcome> saved;
  // Raised when the values are replaced from outside the typing (the read),
  // so that every field shows the values again.
  quint64 formRevision = 0;
  // Raised when an AI reply replaced the variant tree, the offers or the
  // add-ons, so that the modifiers panel builds its editors from them again.
  quint64 modifiersRevision = 0;
  // The last AI reply of the assistant or a field's enhance button.
  std::optional<ProductAiEditOutcome> aiEdit;

  [[nodiscard]] bool isUpdate() const { return productId.has_value(); }
  [[nodiscard]] bool canSave() const { return phase == Phase::editing && (!isUpdate() || product.has_value()); }

  friend bool operator==(const ProductEditorState&, const ProductEditorState&) = default;
};

namespace product_editor_event {
// Reads the product (update mode); again after a failure, as Retry.
struct Read {};
// One edit of the values, applied to the values current when it is handled.
struct Change {
  std::function<void(ProductEditorValues&)> apply;
};
struct Save {};
// An AI reply for one section of the modifiers: only that section's key is
// read. A reply without it, or with one the record reader refuses, changes
// nothing and raises no revision.
struct ApplyModifiersReply {
  ModifierSection section = ModifierSection::variants;
  quelva::Json reply;
};
// An AI reply for the whole product or one field. It is checked first: a
// reply with a value of the wrong type changes nothing. Applied or not, the
// outcome is told through aiEdit; applied, the fields show the values again.
struct ApplyAiReply {
  ProductAiTarget target = ProductAiTarget::whole;
  quelva::Json reply;
};
}  // namespace product_editor_event

using ProductEditorEvent =
    std::variant<product_editor_event::Read, product_editor_event::Change, product_editor_event::Save,
                 product_editor_event::ApplyModifiersReply, product_editor_event::ApplyAiReply>;

class ProductEditorBloc final : public Bloc<ProductEditorState, ProductEditorEvent> {
  Q_OBJECT

 public:
  // `products` outlives the holder. Without `productId` it creates a product
  // in `storeId`; with one it reads that product (the Read is queued here).
  ProductEditorBloc(quelva::ProductRepository& products, QString storeId, std::optional<QString> productId,
                    QObject* parent = nullptr);
  ~ProductEditorBloc() override;

  // The state a new visit starts from: a fresh id, and in create mode a
  // fresh slug so that the product has an address before it has a name.
  [[nodiscard]] static ProductEditorState initialState(QString storeId, std::optional<QString> productId);

 protected:
  QCoro::Task<void> handle(ProductEditorEvent event, Run run) override;
  bool admit(const ProductEditorEvent& event) override;

 private:
  QCoro::Task<void> read(Run run);
  QCoro::Task<void> save(Run run);
  void applyModifiersReply(const product_editor_event::ApplyModifiersReply& event, const Run& run);
  void applyAiReply(const product_editor_event::ApplyAiReply& event, const Run& run);

  quelva::ProductRepository& products_;
  bool saveQueued_ = false;
};

}  // namespace ravureda
