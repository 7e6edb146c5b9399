#pragma once
// One snack bar on screen: slides up from one own height below its resting
// place while fading in, stays for its item's duration, then slides down and
// fades out along the same curve and reports that it has left.
//
// Its texts follow a language switch (the content's text sources, the
// action's label source): once the parts hold their new texts, the surface
// is measured again from the innermost layout out, so that it takes the
// size the same snack bar shown afresh in the new language takes.

#include "quelva_ravureda/src/widgets/snack_bar_queue.h"
#include "timing/clock.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QGraphicsOpacityEffect;
class QHBoxLayout;
class QToolButton;
class QPushButton;

namespace ravureda {

class AnimationController;

class SnackBarView final : public QWidget {
  Q_OBJECT

 public:
  // `overlay` becomes the parent; `onLeft` runs once the exit has finished.
  SnackBarView(QWidget* overlay, SnackBarItem item, const Theme& theme, std::function<void(SnackBarView*)> onLeft);
  ~SnackBarView() override;

  [[nodiscard]] const SnackBarItem& item() const { return item_; }
  [[nodiscard]] bool isExiting() const { return exiting_; }
  // Null when the item has none / shows none.
  [[nodiscard]] QPushButton* actionButton() const { return actionButton_; }
  [[nodiscard]] QToolButton* closeButton() const { return closeButton_; }
  [[nodiscard]] QWidget* content() const { return content_; }
  // The rectangle of the surface inside the overlay once it has slid in.
  [[nodiscard]] QRect restingRect() const;
  // 0 while below its place and invisible, 1 at rest.
  [[nodiscard]] double presence() const;

  // The item's shape at the interface's zoom.
  [[nodiscard]] RoundedShape zoomedShape() const;

  // Slides out; nothing when already leaving.
  void startExit();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void relayout();
  [[nodiscard]] int shadowMargin() const;

  SnackBarItem item_;
  std::function<void(SnackBarView*)> onLeft_;
  bool exiting_ = false;
  AnimationController* controller_;
  QGraphicsOpacityEffect* fade_;
  // Beneath the surface, in the same overlay.
  QPointer<QWidget> shadow_;
  // The item's duration on screen; it starts with the entry.
  timing::Timer stay_;
  QWidget* content_ = nullptr;
  QPushButton* actionButton_ = nullptr;
  QToolButton* closeButton_ = nullptr;
  QHBoxLayout* row_ = nullptr;
  QRect resting_;
};

}  // namespace ravureda
