#pragma once
// The custom component's two hand editors: the raw JSON editor of its props
// schema, which refuses what is not a JSON object, and the code editor, a
// JavaScript panel in the coding font. Both only give the edited value back;
// the caller writes it.

#include "quelva/core/json.h"
#include "quelva_ravureda/src/widgets/modal_overlay.h"

#include <qcorotask.h>

#include <QFont>
#include <QString>
#include <QSyntaxHighlighter>

#include <functional>
#include <optional>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace ravureda {

class PanelRoute;

// What "Apply" makes of the editor's text: the object, or what is wrong with
// it (for a text that is no JSON, with the reader's own message), worded
// when shown.
struct PropsSchemaParse {
  enum class Problem { notAnObject, invalidJson };
  std::optional<quelva::Json> schema;
  std::optional<Problem> problem;
  QString readerMessage;
};
[[nodiscard]] PropsSchemaParse parsePropsSchemaText(const QString& text);
// The problem of a parse that gave no object, in the interface language.
[[nodiscard]] QString propsSchemaProblemText(const PropsSchemaParse& parsed);

class PropsSchemaEditorDialog final : public ModalOverlay {
  Q_OBJECT

 public:
  PropsSchemaEditorDialog(QWidget* context, const quelva::Json& schema);

  [[nodiscard]] QPlainTextEdit* editor() const { return editor_; }
  [[nodiscard]] QLabel* errorLabel() const { return error_; }
  [[nodiscard]] QPushButton* applyButton() const { return apply_; }
  [[nodiscard]] QPushButton* cancelButton() const { return cancel_; }
  // The schema "Apply" gave; none when cancelled.
  [[nodiscard]] const std::optional<quelva::Json>& answer() const { return answer_; }
  void apply();

 private:
  QPlainTextEdit* editor_ = nullptr;
  QLabel* error_ = nullptr;
  QPushButton* apply_ = nullptr;
  QPushButton* cancel_ = nullptr;
  std::optional<quelva::Json> answer_;
};

QCoro::Task<std::optional<quelva::Json>> showPropsSchemaEditorDialog(QWidget* context, quelva::Json schema);

// Keywords, strings, numbers and comments of JavaScript.
class JavaScriptHighlighter final : public QSyntaxHighlighter {
  Q_OBJECT

 public:
  explicit JavaScriptHighlighter(QTextDocument* document);

 protected:
  void highlightBlock(const QString& text) override;
};

// JetBrains Mono when the system has it (added once from its font file),
// else the system's fixed font.
[[nodiscard]] QFont templateCodeFont(int pixelSize);

// Opens the code editor on `code` in a side panel or sheet; `narrow` keeps
// the panel at its default width rather than 720. The route is returned so
// that tests can drive it; `onDone` gets the text of "Apply" or none.
PanelRoute* openComponentCodeEditor(QWidget* context, const QString& code, bool narrow,
                                    std::function<void(std::optional<QString>)> onDone);
QCoro::Task<std::optional<QString>> showComponentCodeEditorDialog(QWidget* context, QString code, bool narrow);

}  // namespace ravureda
