#pragma once
// A dialog drawn inside the program's window instead of as a window of its
// own: it covers the whole window (following its size), paints a barrier
// over what lies beneath and takes every input meant for the window. The
// popups and the update dialog are built on it; both run offscreen in tests
// without a nested event loop (open it with open(), follow finished()).
// Whoever opens one deletes it once finished: deleting it on close would
// drop the queued resumption of a coroutine awaiting finished().

#include <QColor>
#include <QDialog>
#include <QImage>
#include <QPointer>

namespace ravureda {

class WindowOverlayDialog : public QDialog {
  Q_OBJECT

 public:
  // Covers `window` (any widget; its top-level one is used). `barrier` is
  // painted over the backdrop.
  WindowOverlayDialog(QWidget* window, QColor barrier);
  ~WindowOverlayDialog() override;

  // Off: neither a tap on the barrier nor Escape closes the dialog; done()
  // still does.
  void setDismissible(bool dismissible) { dismissible_ = dismissible; }
  [[nodiscard]] bool isDismissible() const { return dismissible_; }
  // Off: taps on the barrier do nothing, Escape still closes (a dialog that
  // covers the window shows no barrier to tap).
  void setBarrierDismisses(bool dismisses) { barrierDismisses_ = dismisses; }
  // Painted beneath the barrier, stretched over the dialog (a blurred
  // picture of the window, for example).
  void setBackdrop(QImage backdrop);

  // A tap outside every child widget.
  void tapBarrier();
  void reject() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void follow();

  QPointer<QWidget> window_;
  QColor barrier_;
  QImage backdrop_;
  bool dismissible_ = true;
  bool barrierDismisses_ = true;
};

// A blurred copy of `image` (a Gaussian blur of about `sigma` logical pixels).
[[nodiscard]] QImage blurredImage(const QImage& image, double sigma);
// `widget` as it shows, blurred as blurredImage() blurs, at its size and
// pixel ratio; drawn straight at the smaller size the blur is made at, so a
// window's backdrop costs no picture of the whole window.
[[nodiscard]] QImage blurredPictureOf(QWidget* widget, double sigma);

}  // namespace ravureda
