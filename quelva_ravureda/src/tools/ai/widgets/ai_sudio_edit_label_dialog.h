#pragma once
// Names one attachment of an AI prompt (a reference picture marked as the
// logo or the style to follow): a right-to-left field of at most 30
// characters. Save closes with the trimmed text, an empty one included (it
// clears the label); Cancel, Escape or a tap outside close with none. Enter
// in the field closes nothing.

#include "quelva_ravureda/src/widgets/modal_overlay.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ravureda {

class AiSudioEditLabelDialog final : public ModalOverlay {
  Q_OBJECT

 public:
  static constexpr int kMaxLength = 30;

  AiSudioEditLabelDialog(QWidget* context, const QString& initialLabel);

  // The text as typed, kept in step with the field.
  [[nodiscard]] const QString& text() const { return text_; }
  // The trimmed text after Save; none otherwise.
  [[nodiscard]] std::optional<QString> label() const;

  [[nodiscard]] QLineEdit* field() const { return field_; }
  [[nodiscard]] QAction* clearAction() const { return clear_; }
  [[nodiscard]] QLabel* countLabel() const { return count_; }
  [[nodiscard]] QPushButton* cancelButton() const { return cancel_; }
  [[nodiscard]] QPushButton* saveButton() const { return save_; }

 private:
  void render();

  QString text_;
  QLabel* title_ = nullptr;
  QLabel* description_ = nullptr;
  QLineEdit* field_ = nullptr;
  QAction* clear_ = nullptr;
  QLabel* count_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QPushButton* save_ = nullptr;
};

// Opens the dialog over `context` and completes with its label; none when
// it closed without Save or `context` went away.
QCoro::Task<std::optional<QString>> showAiSudioEditLabelDialog(QWidget* context, QString initialLabel);

}  // namespace ravureda
