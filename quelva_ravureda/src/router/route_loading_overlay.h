#pragma once
// The layer shown over the whole window while a route group loads: a black
// veil at 26 % opacity that takes every input meant for the window, with an
// indeterminate progress bar along its top edge. It cannot be dismissed; its
// owner removes it when the load ends.

#include <QPointer>
#include <QWidget>

class QProgressBar;

namespace ravureda {

class RouteLoadingOverlay final : public QWidget {
  Q_OBJECT

 public:
  // Covers `window` (a top-level widget) and follows its size.
  explicit RouteLoadingOverlay(QWidget* window);
  ~RouteLoadingOverlay() override;

  [[nodiscard]] QProgressBar* progressBar() const { return progress_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  QPointer<QWidget> window_;
  QProgressBar* progress_ = nullptr;
};

}  // namespace ravureda
