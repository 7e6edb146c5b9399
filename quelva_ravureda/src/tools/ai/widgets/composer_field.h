#pragma once
// The prompt composer of the AI screens. ComposerField is a borderless text
// field that grows with its text up to a height and then scrolls; while it is
// empty its placeholder fades in word by word, stays, and fades out, in a
// 4.2 s cycle. ComposerFieldCard frames it in a rounded card with an
// optional attachment strip above the text and a bar of actions laid over
// the bottom, where a fade band lets the text scroll out of sight.

#include <QColor>
#include <QMargins>
#include <QPlainTextEdit>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

class QScrollArea;

namespace ravureda {

class AnimationController;

// The opacity of word `i` of `n` at `t` (0 to 1) of the placeholder cycle:
// the words fade in one after another over the first half, all stay until
// 0.75 and fade out together over the last quarter.
[[nodiscard]] double wordOpacity(int i, int n, double t);
// A point of the cycle where every word shows whole.
inline constexpr double kComposerHintWhole = 0.6;

// The placeholder's length of one cycle.
inline constexpr std::chrono::milliseconds kComposerHintCycle{4200};

struct ComposerFieldOptions {
  QString hintText;
  // Around the text area inside its scrolling view.
  QMargins padding;
  // Room kept free around the caret when it is scrolled into view.
  int scrollPadding = 20;
  // Called on every press outside the field (callers drop the focus).
  std::function<void()> onTapOutside;
  // Takes Ctrl+V / Cmd+V over: only onPaste runs, the field pastes nothing.
  // The context menu's paste is left alone.
  bool interceptPaste = false;
  std::function<void()> onPaste;
  // None: the text area takes the height it is given.
  std::optional<int> maxHeight;
  // Inside the text and the placeholder; callers give a bottom that keeps
  // the last lines clear of an actions bar.
  QMargins contentPadding;
};

// The text widget of the field: the paste take-over lives here.
class ComposerTextEdit final : public QPlainTextEdit {
  Q_OBJECT

 public:
  explicit ComposerTextEdit(QWidget* parent = nullptr);
  void setContentPadding(const QMargins& padding) { setViewportMargins(padding); }
  void setPasteTakeOver(bool on, std::function<void()> onPaste);

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  [[nodiscard]] bool takesOver(const QKeyEvent* key) const;
  bool takeOver_ = false;
  std::function<void()> onPaste_;
};

class ComposerField final : public QWidget {
  Q_OBJECT

 public:
  explicit ComposerField(ComposerFieldOptions options, QWidget* parent = nullptr);
  ~ComposerField() override;

  // The prompt: read it, set it, watch it here.
  [[nodiscard]] ComposerTextEdit* editor() const { return editor_; }
  [[nodiscard]] QScrollArea* scrollArea() const { return scroll_; }
  // The placeholder's animation, 0 to 1 over a cycle.
  [[nodiscard]] AnimationController* hintController() const { return hint_; }
  [[nodiscard]] bool hintShown() const;
  [[nodiscard]] QWidget* hintView() const { return hintView_; }
  // Another placeholder: a new language, or the studio's ask for edits
  // while a picture is on show.
  void setHintText(const QString& hint);
  [[nodiscard]] const ComposerFieldOptions& options() const { return options_; }

  [[nodiscard]] QSize sizeHint() const override;
  [[nodiscard]] QSize minimumSizeHint() const override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void updateHintAnimation();
  void updateHeights();
  void placeHint();

  ComposerFieldOptions options_;
  ComposerTextEdit* editor_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  QWidget* inner_ = nullptr;
  QWidget* hintView_ = nullptr;
  AnimationController* hint_ = nullptr;
  int textHeight_ = 0;
};

struct ComposerFieldCardOptions {
  // Shown above the text when given; the card takes it over.
  QWidget* attachmentStrip = nullptr;
  ComposerFieldOptions field;
  std::optional<int> minHeight;
  // Controls at the start and at the end of the actions bar; the card takes
  // them over.
  std::vector<QWidget*> leadingActions;
  std::vector<QWidget*> trailingActions;
  int borderRadius = 28;
  // None: the theme's (surface container in dark, lowest in light).
  std::optional<QColor> backgroundColor;
};

class ComposerFieldCard final : public QWidget {
  Q_OBJECT

 public:
  explicit ComposerFieldCard(ComposerFieldCardOptions options, QWidget* parent = nullptr);
  ~ComposerFieldCard() override;

  [[nodiscard]] ComposerField* field() const { return field_; }
  [[nodiscard]] QWidget* attachmentStrip() const { return strip_; }
  // None when there are no actions.
  [[nodiscard]] QWidget* actionsBar() const { return actions_; }
  [[nodiscard]] QWidget* fadeBand() const { return fade_; }
  [[nodiscard]] QScrollArea* leadingRow() const { return leadingRow_; }
  [[nodiscard]] QColor backgroundColor() const;

  static constexpr int kActionsHeight = 40;
  static constexpr int kFadeHeight = 90;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void placeOverlays();

  ComposerFieldCardOptions options_;
  ComposerField* field_ = nullptr;
  QWidget* strip_ = nullptr;
  QWidget* fade_ = nullptr;
  QWidget* actions_ = nullptr;
  QScrollArea* leadingRow_ = nullptr;
};

}  // namespace ravureda
