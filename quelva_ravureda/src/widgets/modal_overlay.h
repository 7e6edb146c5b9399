#pragma once
// A modal layer inside the window: it covers the overlay layer of its
// context with a scrim, takes all input away from what lies below and shows
// one card in its centre. A tap on the scrim (when allowed) or Escape closes
// it. Being a child widget rather than a second window, it can be shown,
// driven and grabbed offscreen.

#include <QFrame>
#include <QWidget>

namespace ravureda {

class ModalOverlay : public QWidget {
  Q_OBJECT

 public:
  // Covers the overlay layer of `context` (see overlayLayerOf).
  explicit ModalOverlay(QWidget* context, bool dismissOnTapOutside = true);

  // Where subclasses put their content.
  [[nodiscard]] QFrame* card() const { return card_; }
  [[nodiscard]] bool isClosed() const { return closed_; }

  // Closes once: hides, emits closed() and deletes itself later. Later calls
  // do nothing.
  void dismiss();

 signals:
  void closed();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void cover();

  QFrame* card_;
  bool dismissOnTapOutside_;
  bool closed_ = false;
};

}  // namespace ravureda
