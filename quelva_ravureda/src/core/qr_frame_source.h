#pragma once
// Where the wallet scanner's pictures come from, and its torch: the camera
// that the host's scanner plugin opens, or what a test feeds.

#include <QImage>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace ravureda {

// Signals are emitted on the UI thread.
class QRFrameSource : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

  virtual void start() = 0;
  virtual void stop() = 0;
  [[nodiscard]] virtual bool isTorchSupported() const = 0;
  [[nodiscard]] virtual bool isTorchOn() const = 0;
  virtual void setTorch(bool on) = 0;

 signals:
  // The picture runs: the first frame is on its way.
  void started();
  void frameReady(const QImage& frame);
  void torchChanged(bool on);
  // The source's own words (the camera facility's text).
  void errorOccurred(const QString& message);
};

// Opens a frame source; null when there is no camera to open.
using QRFrameSourceFactory = std::function<std::unique_ptr<QRFrameSource>()>;

}  // namespace ravureda
