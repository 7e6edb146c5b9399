#pragma once
// The AI controls of the product editor.
//
// - ProductAiEditBox: the assistant's composer (attachments, prompt, voice
//   recording, Generate). In its plain form it runs a whole-product update
//   and shows it busy; in its callback form (all three callbacks given) it
//   closes the dialog that holds it at once and hands the returned product
//   to its caller.
// - ProductAiAssistantDialog: the box under the "AI Assistant" header, in a
//   dialog (the assistant of the route's query and the name's property edit).
// - ProductAiAssistantCard: the side column's collapsible assistant card.
// - InhanceProductPropertyWithAiIconButton: one field's enhance button. A
//   tap sends the field's instruction with the product's pictures, a long
//   press opens the prompt editor first (the reverse with promptOnTap). It
//   runs one request at a time.
// - EnhancePromptEditDialog: the prompt editor of an enhance button.
// - EditProductPropertyWithAiIconButton: the name's "AI Assistant" button.
//
// They own no data: the prompt text is shared through ProductAiPrompt, the
// attachments and requests belong to ProductAiBloc, and replies go back
// through the callbacks they are given.

#include "quelva/attachments/attachment.h"
#include "quelva/core/json.h"
#include "quelva_ravureda/src/tools/ai/widgets/attachment_strip.h"
#include "quelva_ravureda/src/tools/ai/widgets/record_audio_overlay.h"
#include "quelva_ravureda/src/widgets/fitted_button.h"
#include "quelva_ravureda/src/widgets/modal_overlay.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QStackedWidget;

namespace timing {
class Timer;
}

namespace ravureda {

class ComposerFieldCard;
class ComposerTextEdit;
class ProductAiBloc;
class ProgressSpinner;
class ToggleSwitch;

// What the composers need to pick and record attachments.
struct ProductAiComposerServices {
  AttachmentStripServices strip;
  RecordOverlayParams record;
};

// The composer the AI dialogs and the box use: the strip on top, the prompt
// at most 140 high, the record button at the start of the actions; `hint`
// replaces the product assistant's.
struct ProductAiComposerParts {
  ComposerFieldCard* card = nullptr;
  AttachmentStrip* strip = nullptr;
};
[[nodiscard]] ProductAiComposerParts productAiComposer(const ProductAiComposerServices& services,
                                                       QList<quelva::Attachment> attachments,
                                                       std::function<void(QList<quelva::Attachment>)> onChanged,
                                                       RecordOverlayCompletion onRecorded,
                                                       std::vector<QWidget*> trailing,
                                                       std::optional<QString> hint = std::nullopt);
// The AI dialogs' frame: the animated border around `content`, `width` wide
// at most and never wider than the window allows.
void productAiFrameDialog(ModalOverlay& dialog, QWidget* content, int width);

// The request of an enhance button: a prompt, the attachments (none: the
// button's own) and whether to search the web; the returned product or none.
using ProductAiFetch = std::function<QCoro::Task<std::optional<quelva::Json>>(
    QString prompt, std::optional<QList<quelva::Attachment>> attachments, bool useSearchGrounding)>;

// The assistant's prompt, one text for the card's box and the dialog's.
class ProductAiPrompt final : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;
  [[nodiscard]] const QString& text() const { return text_; }
  void setText(const QString& text);

 signals:
  void changed();

 private:
  QString text_;
};

struct ProductAiEditBoxOptions {
  // Plain form: close the dialog that holds the box after a product was applied.
  bool popOnSuccess = false;
  std::function<void(const quelva::Json& product)> onResult;
  std::function<void()> onStartLoad;
  std::function<void()> onEndLoad;

  [[nodiscard]] bool callbackForm() const { return onResult && onStartLoad && onEndLoad; }
};

// A filled button with a leading icon that a progress ring replaces while busy.
class ProductAiFilledButton final : public FittedButton {
  Q_OBJECT

 public:
  explicit ProductAiFilledButton(QWidget* parent = nullptr);
  void setLabel(const QString& text);
  [[nodiscard]] QString label() const;
  void setBusy(bool busy);
  [[nodiscard]] bool isBusy() const { return busy_; }
  [[nodiscard]] QSize sizeHint() const override;

 private:
  void restyle();
  QStackedWidget* lead_ = nullptr;
  QLabel* icon_ = nullptr;
  QLabel* text_ = nullptr;
  bool busy_ = false;
};

class ProductAiEditBox final : public QWidget {
  Q_OBJECT

 public:
  // `ai` and `prompt` outlive the box.
  ProductAiEditBox(ProductAiBloc& ai, ProductAiPrompt& prompt, ProductAiComposerServices services,
                   ProductAiEditBoxOptions options, QWidget* parent = nullptr);

  // Generate pressed.
  void generate();

  [[nodiscard]] ComposerFieldCard* card() const { return card_; }
  [[nodiscard]] ComposerTextEdit* editor() const;
  [[nodiscard]] AttachmentStrip* strip() const { return strip_; }
  [[nodiscard]] ProductAiFilledButton* generateButton() const { return generate_; }

 private:
  void render();
  static QCoro::Task<void> runPlain(QPointer<ProductAiEditBox> self, QPointer<ProductAiBloc> ai, QString prompt,
                                    bool popOnSuccess);
  static QCoro::Task<void> runWithResult(QPointer<ProductAiBloc> ai, QString prompt, ProductAiEditBoxOptions options);

  ProductAiBloc& ai_;
  ProductAiPrompt& prompt_;
  ProductAiEditBoxOptions options_;
  ComposerFieldCard* card_ = nullptr;
  AttachmentStrip* strip_ = nullptr;
  ProductAiFilledButton* generate_ = nullptr;
  bool syncing_ = false;
};

// The sparkle, the title "AI Assistant" and the subtitle, as one header.
[[nodiscard]] QWidget* productAiAssistantHeader(QWidget* trailing = nullptr);

// 500 wide (less on a narrow window), framed by the animated border.
class ProductAiAssistantDialog final : public ModalOverlay {
  Q_OBJECT

 public:
  ProductAiAssistantDialog(QWidget* context, ProductAiBloc& ai, ProductAiPrompt& prompt,
                           ProductAiComposerServices services, ProductAiEditBoxOptions options);
  [[nodiscard]] ProductAiEditBox* box() const { return box_; }

 private:
  ProductAiEditBox* box_ = nullptr;
};

// Collapsed at first; opened, it shows the assistant box in its plain form.
class ProductAiAssistantCard final : public QWidget {
  Q_OBJECT

 public:
  ProductAiAssistantCard(ProductAiBloc& ai, ProductAiPrompt& prompt, ProductAiComposerServices services,
                         QWidget* parent = nullptr);
  void setOpen(bool open);
  [[nodiscard]] bool isOpen() const;
  // The assistant's box, built when the card first opens or the box is
  // first asked for: closed at first, the card shows its header only, and
  // the box (the composer, its attachments, its menus) was a third of
  // opening a product.
  [[nodiscard]] ProductAiEditBox* box();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  ProductAiBloc& ai_;
  ProductAiPrompt& prompt_;
  ProductAiComposerServices services_;
  QWidget* header_ = nullptr;
  QWidget* body_ = nullptr;
  QLabel* chevron_ = nullptr;
  ProductAiEditBox* box_ = nullptr;
};

// The face of the AI icon buttons: the sparkle in the animated mask, or a
// 20 by 20 progress ring while busy.
class ProductAiIconFace final : public QWidget {
  Q_OBJECT

 public:
  explicit ProductAiIconFace(QWidget* parent = nullptr);
  void setBusy(bool busy);
  [[nodiscard]] bool isBusy() const;

 private:
  QStackedWidget* faces_ = nullptr;
  ProgressSpinner* spinner_ = nullptr;
};

struct EnhanceAiButtonOptions {
  QString improvePrompt;
  QString generatePrompt;
  // The field's value now (none: empty); it chooses the instruction.
  std::function<std::optional<QString>()> currentValue;
  std::function<void(const quelva::Json& product)> onResult;
  ProductAiFetch fetch;
  // The pictures sent when the prompt editor chose none.
  std::function<QList<quelva::Attachment>()> attachments;
  bool useSearchGrounding = false;
  // False: a tap sends, a long press opens the prompt editor; true: the reverse.
  bool promptOnTap = false;
  ProductAiComposerServices composer;
};

class InhanceProductPropertyWithAiIconButton final : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kLongPressMs = 500;

  explicit InhanceProductPropertyWithAiIconButton(EnhanceAiButtonOptions options, QWidget* parent = nullptr);
  ~InhanceProductPropertyWithAiIconButton() override;

  [[nodiscard]] QString effectivePrompt() const;
  [[nodiscard]] bool isBusy() const { return busy_; }
  // What a tap and a long press do, by promptOnTap.
  void tap();
  void longPress();
  void runEnhance();
  void openEditPromptDialog();

  [[nodiscard]] QSize sizeHint() const override;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  static QCoro::Task<void> runEnhanceWithPrompt(QPointer<InhanceProductPropertyWithAiIconButton> self, QString prompt,
                                                std::optional<QList<quelva::Attachment>> attachments,
                                                std::optional<bool> useSearchGrounding);
  static QCoro::Task<void> editThenRun(QPointer<InhanceProductPropertyWithAiIconButton> self);
  void setBusy(bool busy);

  EnhanceAiButtonOptions options_;
  ProductAiIconFace* face_ = nullptr;
  std::unique_ptr<timing::Timer> hold_;
  bool held_ = false;
  bool busy_ = false;
  // The prompt editor is open: a second press opens no second one.
  bool editing_ = false;
};

struct EnhancePromptResult {
  QString instruction;
  QList<quelva::Attachment> attachments;
  bool useSearchGrounding = false;
};

// At most 520 wide; closed by a tap outside or its close button without a
// result, by "Enhance with AI" with one.
class EnhancePromptEditDialog final : public ModalOverlay {
  Q_OBJECT

 public:
  EnhancePromptEditDialog(QWidget* context, const QString& instruction, QList<quelva::Attachment> attachments,
                          bool useSearchGrounding, ProductAiComposerServices services);

  // Opens the dialog and waits for it; none when closed without a result.
  static QCoro::Task<std::optional<EnhancePromptResult>> ask(QWidget* context, QString instruction,
                                                             QList<quelva::Attachment> attachments,
                                                             bool useSearchGrounding,
                                                             ProductAiComposerServices services);

  void onGenerate();
  [[nodiscard]] const std::optional<EnhancePromptResult>& outcome() const { return outcome_; }
  [[nodiscard]] const QList<quelva::Attachment>& attachments() const { return attachments_; }
  [[nodiscard]] bool useSearchGrounding() const { return useSearchGrounding_; }
  [[nodiscard]] ComposerTextEdit* editor() const;
  [[nodiscard]] AttachmentStrip* strip() const { return strip_; }
  [[nodiscard]] ToggleSwitch* searchSwitch() const { return search_; }

 private:
  QList<quelva::Attachment> attachments_;
  bool useSearchGrounding_ = false;
  std::optional<EnhancePromptResult> outcome_;
  ComposerFieldCard* card_ = nullptr;
  AttachmentStrip* strip_ = nullptr;
  ToggleSwitch* search_ = nullptr;
};

class EditProductPropertyWithAiIconButton final : public QWidget {
  Q_OBJECT

 public:
  explicit EditProductPropertyWithAiIconButton(std::function<void()> onPressed, QWidget* parent = nullptr);
  // Busy: the ring shows and presses do nothing.
  void setBusy(bool busy);
  [[nodiscard]] bool isBusy() const;
  void press();
  [[nodiscard]] QSize sizeHint() const override;

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  std::function<void()> onPressed_;
  ProductAiIconFace* face_ = nullptr;
};

}  // namespace ravureda
