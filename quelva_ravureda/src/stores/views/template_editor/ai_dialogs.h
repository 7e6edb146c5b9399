#pragma once
// The template editor's two AI dialogs. AICodeGenerationDialog turns a
// description into one piece of HTML, CSS, JavaScript or Markdown through
// the platform's code action and shows it for copying or applying;
// AICustomComponentDialog makes or changes a whole custom component (code,
// props schema, props, title, slots) from a description and attachments.
// Both keep one request at a time and drop a reply that comes after they
// closed.

#include "quelva/actions/actions.h"
#include "quelva/attachments/attachment.h"
#include "quelva/core/json.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/stores/views/product/product_ai_widgets.h"
#include "quelva_ravureda/src/stores/views/template_editor/canvas.h"
#include "quelva_ravureda/src/widgets/modal_overlay.h"

#include <qcorotask.h>

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QPlainTextEdit;

namespace ravureda {

class ComposerTextEdit;

struct TemplateAiServices {
  // What the dialogs ask; outlives them. None: a generation fails as one
  // over an unreachable server does.
  quelva::Actions* actions = nullptr;
  std::function<std::optional<quelva::Store>()> currentStore;
  ProductAiComposerServices composer;
};

// One example prompt: the chip's title and the text it puts in the box.
struct TemplateAiExample {
  QString title;
  QString prompt;
};
[[nodiscard]] QList<TemplateAiExample> templateCodeExamples(quelva::GenerateSimpleCodeLanguage language,
                                                            quelva::AICodeGenerationMode mode);
[[nodiscard]] QList<TemplateAiExample> templateComponentExamples(quelva::AICodeGenerationMode mode);

// The attachments the component action is sent: images, links and products
// with a value, trimmed, the label only when not blank.
[[nodiscard]] QList<quelva::Json> templateAttachmentsPayload(const QList<quelva::Attachment>& attachments);
// What a reply with a payload gives the opener. Slot lists whose maps do not
// read as components throw, so that nothing is applied; a slot layout that
// cannot be read is left out.
[[nodiscard]] TemplateAiComponentResult templateAiComponentResult(const quelva::AICustomComponentResponse& reply);

// The pill of the create / edit switch.
class TemplateAiModeTab final : public QPushButton {
  Q_OBJECT

 public:
  TemplateAiModeTab(const QString& label, bool selected, QWidget* parent = nullptr);
  void setSelected(bool selected);
};

// What the two AI dialogs share: the prompt in its composer card, the
// create / edit switch, the example chips, the generate button and the error
// box, and the one request at a time.
class TemplateAiDialog : public ModalOverlay {
  Q_OBJECT

 public:
  [[nodiscard]] quelva::AICodeGenerationMode mode() const { return mode_; }
  [[nodiscard]] bool createOnly() const { return createOnly_; }
  // The failure in the error box, as it is worded now.
  [[nodiscard]] std::optional<QString> error() const;
  [[nodiscard]] bool generating() const { return generating_; }
  [[nodiscard]] ComposerTextEdit* promptEditor() const { return prompt_; }
  [[nodiscard]] virtual QList<TemplateAiExample> examples() const = 0;
  [[nodiscard]] virtual QString hint() const = 0;

  void useExample(int index);

 protected:
  TemplateAiDialog(QWidget* context, TemplateAiServices services, quelva::AICodeGenerationMode mode, bool createOnly);

  // The create / edit pills (empty when the dialog only creates), each
  // calling `setMode` of the dialog.
  [[nodiscard]] QWidget* buildModeTabs(bool centred);
  // The example chips, put in place of the old ones when there are.
  QWidget* buildChips();
  // Takes the composer card's prompt.
  void adoptPrompt(class ComposerField* field);
  // The looks every render shares: pills, hint, button and error box.
  void renderPrompt();
  virtual void render() = 0;
  virtual void setMode(quelva::AICodeGenerationMode mode) = 0;
  // Why a request of the dialog failed, worded when shown.
  struct Failure {
    enum class Kind { codeNoStore, componentNoStore, codeEmptyPrompt, componentNothing, codeFailed, componentFailed,
                      reason };
    Kind kind = Kind::reason;
    // For `reason`, and inside the sentence of `codeFailed` and `componentFailed`.
    FailureReason reason;
  };
  // The current store, or none with `noStore` shown as the failure (or the
  // unreachable server's failure when the dialog has no actions to ask).
  [[nodiscard]] std::optional<quelva::Store> storeOrFail(Failure::Kind noStore);
  // Ends a request with `failure` in the error box.
  void failRequest(Failure failure);

  TemplateAiServices services_;
  quelva::AICodeGenerationMode mode_;
  bool createOnly_;
  std::optional<Failure> failure_;
  bool generating_ = false;

  ComposerTextEdit* prompt_ = nullptr;
  class ComposerField* field_ = nullptr;
  QList<TemplateAiModeTab*> tabs_;
  ProductAiFilledButton* generateButton_ = nullptr;
  QWidget* chips_ = nullptr;
  QLabel* errorBox_ = nullptr;
};

class AICodeGenerationDialog final : public TemplateAiDialog {
  Q_OBJECT

 public:
  using PromptWrapper = std::function<std::optional<QString>(const QString&)>;
  AICodeGenerationDialog(QWidget* context, TemplateAiServices services, quelva::GenerateSimpleCodeLanguage language,
                         std::optional<QString> currentCode, std::function<void(QString)> onApply,
                         PromptWrapper promptWrapper = {});
  ~AICodeGenerationDialog() override;

  [[nodiscard]] QList<TemplateAiExample> examples() const override;
  [[nodiscard]] const std::optional<QString>& successMessage() const { return success_; }
  [[nodiscard]] const std::optional<QString>& generatedCode() const { return code_; }
  [[nodiscard]] QString hint() const override;

  void setMode(quelva::AICodeGenerationMode mode) override;
  QCoro::Task<void> generate();
  void copyToClipboard();
  void applyGenerated();

 private:
  void render() override;

  quelva::GenerateSimpleCodeLanguage language_;
  std::optional<QString> currentCode_;
  std::function<void(QString)> onApply_;
  PromptWrapper promptWrapper_;
  std::optional<QString> success_;
  std::optional<QString> code_;
  bool applied_ = false;

  QWidget* composer_ = nullptr;
  QLabel* successBox_ = nullptr;
  QWidget* preview_ = nullptr;
  QPlainTextEdit* previewText_ = nullptr;
};

class AICustomComponentDialog final : public TemplateAiDialog {
  Q_OBJECT

 public:
  AICustomComponentDialog(QWidget* context, TemplateAiServices services, TemplateAiComponentRequest request,
                          std::function<void(TemplateAiComponentResult)> onApplied);
  ~AICustomComponentDialog() override;

  [[nodiscard]] const QList<quelva::Attachment>& attachments() const { return attachments_; }
  // Also what the strip shows.
  void setAttachments(QList<quelva::Attachment> attachments);
  [[nodiscard]] QList<TemplateAiExample> examples() const override;
  [[nodiscard]] QString hint() const override;

  void setMode(quelva::AICodeGenerationMode mode) override;
  QCoro::Task<void> generate();

 private:
  void render() override;

  TemplateAiComponentRequest request_;
  std::function<void(TemplateAiComponentResult)> onApplied_;
  QList<quelva::Attachment> attachments_;
  class AttachmentStrip* strip_ = nullptr;
};

// The editor's opener of the component dialog.
class TemplateAiDialogOpener final : public TemplateAiComponentOpener {
 public:
  explicit TemplateAiDialogOpener(TemplateAiServices services) : services_(std::move(services)) {}
  void open(QWidget* over, TemplateAiComponentRequest request,
            std::function<void(TemplateAiComponentResult)> onResult) override;

 private:
  TemplateAiServices services_;
};

}  // namespace ravureda
