#pragma once
// The wallet's QR scanner: a bottom sheet with the live camera picture and a
// scan window, that reads receive codes (QRCodePayload) and hands the first
// valid one back. Anything else in front of the camera shows a read error and
// scanning goes on.
//
// Pictures come from a QRFrameSource (the camera of the host's scanner
// plugin, or what a test feeds). Without a camera the sheet still opens and
// reads codes from picture files; no camera is asked for.
// Decoding runs on the thread pool, one frame at a time: frames that arrive
// while one is being read are dropped, so a slow machine reads fewer frames
// rather than falling behind. A picture chosen from a file is read the same
// way as a camera frame.

#include "quelva_ravureda/src/core/qr_frame_source.h"
#include "quelva_ravureda/src/partner/widgets/qr_code_payload.h"

#include <QImage>
#include <QObject>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

template <typename T>
class QFutureWatcher;
class QLabel;
class QToolButton;

namespace QCoro {
template <typename T>
class Task;
}

namespace ravureda {

class ProgressSpinner;

// The default camera through Qt Multimedia, what the host's scanner plugin
// carries. Without a camera it reports the scanner's no-camera text as its
// error when started.
[[nodiscard]] std::unique_ptr<QRFrameSource> makeCameraFrameSource();
// True while the system lists a camera.
[[nodiscard]] bool cameraListed();

// The texts of the QR codes found in `image`, in the decoder's reading order;
// empty when there is none (or the reader's module does not load). Safe on
// any thread.
[[nodiscard]] QStringList readQRCodes(const QImage& image);

// Reads one image at a time on the thread pool and reports each on the UI
// thread; offer() refuses (drops) an image while one is being read.
class QRCodeReader final : public QObject {
  Q_OBJECT

 public:
  explicit QRCodeReader(QObject* parent = nullptr);
  ~QRCodeReader() override;

  // False, and the image is dropped, while another one is being read.
  bool offer(const QImage& image);
  [[nodiscard]] bool isReading() const;
  // Images taken and read since creation (dropped ones not counted).
  [[nodiscard]] int taken() const { return taken_; }

 signals:
  void read(const QStringList& codes);

 private:
  std::unique_ptr<QFutureWatcher<QStringList>> watcher_;
  int taken_ = 0;
  // From offer() until the read is reported.
  bool reading_ = false;
};

struct QRScannerOptions {
  // The host's camera when unset (openNativeCamera). A null source: no
  // camera, only picture files.
  QRFrameSourceFactory frameSource;
  // Asks for a picture file; an empty text when none was chosen. A file
  // dialog when unset.
  std::function<QString(QWidget* parent)> pickPicture;
};

class QRScannerWidget final : public QWidget {
  Q_OBJECT

 public:
  // A null `source`: no camera; the torch is hidden and only picture files
  // are read.
  QRScannerWidget(std::unique_ptr<QRFrameSource> source, QRScannerOptions options, QWidget* parent = nullptr);
  ~QRScannerWidget() override;

  // A capture: the texts of the codes seen in one picture. Ignored while a
  // code is being handled; only the first code counts.
  void handleDetect(const QStringList& codes);
  // Shows the read error for `error` and takes captures again.
  void handleError(const QString& error);
  // Reads a picture file as a capture.
  void readPictureFile(const QString& path);

  [[nodiscard]] bool isProcessing() const { return processing_; }
  [[nodiscard]] bool isCameraRunning() const { return running_; }
  [[nodiscard]] bool hasCamera() const { return source_ != nullptr; }
  [[nodiscard]] QRCodeReader& reader() const { return *reader_; }
  [[nodiscard]] QToolButton* closeButton() const { return close_; }
  [[nodiscard]] QToolButton* torchButton() const { return torch_; }
  [[nodiscard]] QToolButton* pictureButton() const { return picture_; }
  [[nodiscard]] QLabel* titleLabel() const { return title_; }
  // The scan window inside the camera area, in this widget's coordinates.
  [[nodiscard]] QRect scanWindow() const;

  // The text the read-error snack bar shows for `error`.
  [[nodiscard]] static QString readErrorText(const QString& error);

 signals:
  // A wallet payload was read; the sheet closes with it.
  void scanned(const ravureda::QRCodePayload& payload);
  // The close button.
  void closeRequested();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  class CameraArea;

  void renderTorch();
  void setProcessing(bool processing);
  void pickPicture();

  std::unique_ptr<QRFrameSource> source_;
  QRScannerOptions options_;
  QRCodeReader* reader_;
  CameraArea* area_ = nullptr;
  QToolButton* close_ = nullptr;
  QToolButton* torch_ = nullptr;
  QToolButton* picture_ = nullptr;
  QLabel* title_ = nullptr;
  bool processing_ = false;
  bool running_ = false;
  std::optional<int> pressY_;
  quint64 errorSnackBar_ = 0;
};

// Opens the scanner as a bottom sheet over `context`; completes with the
// payload read, or nothing when the sheet was closed any other way (its
// close button, a tap outside, a drag of its handle down, Escape).
QCoro::Task<std::optional<QRCodePayload>> showQRScanner(QWidget* context, QRScannerOptions options = {});

}  // namespace ravureda
