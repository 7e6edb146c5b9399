#pragma once
// The frosted action bar over the editor's main page: a top bar with close,
// the undo and redo pill and done, and, while no tool page is open, a bottom
// bar of the eight editing actions. It holds no state: it draws the editor's
// (can undo, can redo, a tool page open) each time the editor announces a
// change, and calls the editor's operations or its two callbacks.
//
// It covers the page but takes the pointer only on its bars: elsewhere the
// canvas beneath gets it. On a tool page its top bar stands for the tool
// page's own (close discards the tool's changes, done keeps them), and its
// centre pill turns from undo and redo into the tool's title: the pill moves
// to its new width over the tool's transition (none for tune, 150 ms for
// text) and back when the tool page closes. Pressed buttons ripple.
//
// The bottom bar's items take their style and their one width on every
// placing: each resize and each change of their labels (a language switch),
// never only when the labels turn on or off, so that the longest label of
// the language shown always fits and a shorter language gives the room back.

#include <QPointer>
#include <QWidget>

#include <chrono>
#include <functional>
#include <vector>

class QHBoxLayout;
class QLabel;
class QScrollArea;
class QToolButton;

namespace ravureda {

class AnimationController;
class FrostedGlassPane;
class ImageEditorPage;

class CustomFrostedGlassActionBar final : public QWidget {
  Q_OBJECT

 public:
  // Logical pixels: the gap at the sides of both bars, and the width of the
  // bottom bar's row per action from which the labels are shown.
  static constexpr int kSideGap = 12;
  static constexpr int kLabelWidthPerAction = 64;
  static constexpr int kActionCount = 8;

  CustomFrostedGlassActionBar(ImageEditorPage* editor, std::function<void()> onOpenStickers,
                              std::function<void()> onPickImage, QWidget* parent = nullptr);

  [[nodiscard]] QWidget* topBar() const { return topBar_; }
  [[nodiscard]] QWidget* bottomBar() const;
  // The width the bottom bar's row has, in device-independent pixels.
  [[nodiscard]] int availableRowWidth() const;
  [[nodiscard]] bool labelsShown() const { return labelsShown_; }
  // How far the top bar has moved from the main page's look (0) to a tool
  // page's (1), and the transition used for a tool page (an ImageEditorPage::Tool).
  [[nodiscard]] double toolPageProgress() const;
  [[nodiscard]] static std::chrono::milliseconds toolPageTransition(int tool);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  struct EditorAction;
  void render();
  void place();
  void placePill();

  QPointer<ImageEditorPage> editor_;
  QWidget* topBar_ = nullptr;
  FrostedGlassPane* bottomBar_ = nullptr;
  QScrollArea* actionsScroll_ = nullptr;
  QToolButton* undo_ = nullptr;
  QToolButton* redo_ = nullptr;
  FrostedGlassPane* pill_ = nullptr;
  QLabel* toolTitle_ = nullptr;
  AnimationController* toolPage_ = nullptr;
  bool onToolPage_ = false;
  int lastTool_ = 0;  // the tool page last opened, whose move the way back takes
  std::vector<QToolButton*> items_;
  bool labelsShown_ = false;
  // Built: a change of the labels places the bar again.
  bool placed_ = false;
};

}  // namespace ravureda
