#pragma once
// The frosted action bar over the editor's main page: a top bar with close,
// the undo and redo pill and done, and, while no tool page is open, a bottom
// bar of the eight editing actions. It holds no state: it draws the editor's
// (can undo, can redo, a tool page open) each time the editor announces a
// change, and calls the editor's operations or its two callbacks.
//
// It covers the page but takes the pointer only on its bars: elsewhere the
// canvas beneath gets it. On a tool page its top bar stands for the tool
// page's own (close discards the tool's changes, done keeps them).

#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

class QHBoxLayout;
class QScrollArea;
class QToolButton;

namespace ravureda {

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

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  struct EditorAction;
  void render();
  void place();

  QPointer<ImageEditorPage> editor_;
  QWidget* topBar_ = nullptr;
  FrostedGlassPane* bottomBar_ = nullptr;
  QScrollArea* actionsScroll_ = nullptr;
  QToolButton* undo_ = nullptr;
  QToolButton* redo_ = nullptr;
  std::vector<QToolButton*> items_;
  bool labelsShown_ = false;
  bool itemsStyled_ = false;
};

}  // namespace ravureda
