#pragma once
// The sheet in which the merchant edits a product's body: it covers the
// product editor, reads the body into a document, keeps the Markdown of the
// document after every change, asks before throwing changes away and offers
// AI writing of the body.

#include "quelva_ravureda/rich_text_editor/editor_configs/demo_mobile_editing_android/quelva_product_body_editor.h"
#include "quelva_ravureda/src/stores/views/product/body_document.h"
#include "quelva_ravureda/src/widgets/modal_overlay.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace ravureda {

class ProductMediaPicker;

// Opens the AI writing dialog without waiting for it: `language` of the code,
// the current code (none starts it in create mode), what to run with the
// text the merchant applies and, when given, what turns the merchant's
// trimmed request into the text sent (none: the request itself).
using BodyAiPromptBuilder = std::function<QString(const QString& request)>;
using BodyAiDialogOpener = std::function<void(QWidget* context, QString language, std::optional<QString> currentCode,
                                              std::function<void(QString)> apply, BodyAiPromptBuilder buildPrompt)>;

struct ProductBodyEditorServices {
  BodyAiDialogOpener aiDialog;
  ProductMediaPicker* mediaPicker = nullptr;
  BodyImageEditOpener imageEdit;
};

// The Markdown the sheet keeps for a document: every image link on a line of
// its own, so that reading it again gives each image its own paragraph.
[[nodiscard]] QString productBodyMarkdown(const BodyDocument& document);

class ProductBodyEditor final : public ModalOverlay {
  Q_OBJECT

 public:
  ProductBodyEditor(QWidget* context, const QString& body, ProductBodyEditorServices services = {});

  [[nodiscard]] const QString& currentBody() const { return currentBody_; }
  [[nodiscard]] bool hasUnsavedChanges() const { return currentBody_ != initialBody_; }
  [[nodiscard]] BodyDocument& document() const { return *document_; }
  [[nodiscard]] QuelvaProductBodyEditor* editor() const { return editor_; }

  // Closes at once without changes, else after the merchant confirmed.
  QCoro::Task<void> closeEditor();
  void showAIDialog();
  // The applied AI text becomes the body and the document shown.
  void applyAiText(const QString& text);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  QString initialBody_;
  QString currentBody_;
  std::unique_ptr<BodyDocument> document_;
  QuelvaProductBodyEditor* editor_ = nullptr;
  ProductBodyEditorServices services_;
  bool applying_ = false;
  bool asking_ = false;
};

// Opens the sheet on `body` and completes with the text of "Update", or none
// when it was closed.
QCoro::Task<std::optional<QString>> showProductBodyEditor(QWidget* context, QString body,
                                                         ProductBodyEditorServices services = {});

}  // namespace ravureda
