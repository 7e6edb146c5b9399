#pragma once
// The AI prompt bar over the editor's main page: a frosted field with a
// position toggle, the prompt and a send button, 100 px from the bottom or
// the top of the page. From 520 px of width it is the field alone, centred
// and at most 400 wide; below, the field with a second toggle under it.
//
// It holds no state of its own: it follows `isGenerating` (the field's border
// turns purple, the prompt is read-only, send is dimmed and does nothing) and
// `isAtTop` (which both toggles flip); the prompt field is the prompt's text
// and focus. Moves, the border and the send button's dimming take 260 ms.
// It covers its parent but takes the pointer only on its own parts.

#include <QPointer>
#include <QWidget>

#include <functional>

class QLineEdit;

namespace ravureda {

class AnimationController;
class FrostedGlassPane;
class ImageEditorCanvas;
class ObservableFlag;

class AiImageToolbarWidget final : public QWidget {
  Q_OBJECT

 public:
  // Logical pixels.
  static constexpr int kWideFrom = 520;
  static constexpr int kMaxFieldWidth = 400;
  static constexpr int kEdgeGap = 100;
  static constexpr int kSideGap = 16;

  // `canvas` gives what the field's glass blurs; none gives the translucent fill alone.
  AiImageToolbarWidget(ObservableFlag* isGenerating, ObservableFlag* isAtTop, std::function<void()> onSend,
                       std::function<ImageEditorCanvas*()> canvas = {}, QWidget* parent = nullptr);
  ~AiImageToolbarWidget() override;

  [[nodiscard]] QLineEdit* promptField() const { return prompt_; }
  [[nodiscard]] bool wideLayout() const;
  // The toolbar's parts, where they stand now (in this widget's coordinates).
  [[nodiscard]] QWidget* field() const;
  [[nodiscard]] QWidget* sendButton() const { return send_; }
  [[nodiscard]] QWidget* fieldToggle() const { return fieldToggle_; }
  [[nodiscard]] QWidget* belowToggle() const { return belowToggle_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void place();
  void send();

  QPointer<ObservableFlag> isGenerating_;
  QPointer<ObservableFlag> isAtTop_;
  std::function<void()> onSend_;
  FrostedGlassPane* field_ = nullptr;
  QLineEdit* prompt_ = nullptr;
  QWidget* send_ = nullptr;
  QWidget* fieldToggle_ = nullptr;
  QWidget* belowToggle_ = nullptr;
  AnimationController* position_ = nullptr;
  AnimationController* busy_ = nullptr;
};

}  // namespace ravureda
