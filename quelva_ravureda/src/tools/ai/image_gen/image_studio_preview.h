#pragma once
// The image studio's preview: a welcome panel while there is no picture,
// else the picture in a zoom and pan viewer with two frosted button cards
// (change and clear, reset zoom and edit) and, while the conversation is
// running, a dark layer with the animated logo. The whole panel takes a
// dropped picture file. Drawn from the studio's state; the buttons call
// back the screen.

#include <QByteArray>
#include <QFuture>
#include <QImage>
#include <QPointF>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QStackedLayout;
class QToolButton;

namespace ravureda {

struct DroppedFile;
struct ImageStudioState;
class ProgressSpinner;
class QuelvaAnimatedLogo;
class UploadZone;

// `bytes` decoded on a worker of the global pool; a null image when they
// are no picture the program reads.
[[nodiscard]] QFuture<QImage> decodeStudioImageOffThread(QByteArray bytes);

// A picture fitted whole into the widget, which the merchant zooms with the
// wheel (0.25 to 5 times) and moves by dragging. The zoom and the offset
// stay when another picture is set, until reset.
class StudioImageViewer final : public QWidget {
  Q_OBJECT

 public:
  static constexpr double kMinScale = 0.25;
  static constexpr double kMaxScale = 5.0;

  explicit StudioImageViewer(QWidget* parent = nullptr);

  void setImage(QImage image);
  [[nodiscard]] const QImage& image() const { return image_; }
  [[nodiscard]] double scale() const { return scale_; }
  [[nodiscard]] QPointF offset() const { return offset_; }
  // Clamped to the allowed range, about the widget's centre.
  void setScale(double scale);
  void resetTransform();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QImage image_;
  double scale_ = 1.0;
  QPointF offset_;
  std::optional<QPointF> dragFrom_;
};

struct ImageStudioPreviewActions {
  std::function<void()> pick;
  std::function<void()> clear;
  std::function<void()> edit;
  // The first readable file of a drop (only picture types reach here).
  std::function<void(DroppedFile)> dropped;
};

class ImageStudioPreviewPanel final : public QWidget {
  Q_OBJECT

 public:
  ImageStudioPreviewPanel(ImageStudioPreviewActions actions, QWidget* parent = nullptr);
  ~ImageStudioPreviewPanel() override;

  void render(const ImageStudioState& state);

  // What the panel shows now.
  enum class Shown { welcome, loading, image, loadError, displayError };
  [[nodiscard]] Shown shown() const { return shown_; }
  [[nodiscard]] StudioImageViewer* viewer() const { return viewer_; }
  [[nodiscard]] UploadZone* dropZone() const { return zone_; }
  [[nodiscard]] QWidget* processingLayer() const { return processing_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void retranslate();
  void showPage(Shown what);
  void placeLayers();
  void showBytes(const QByteArray& bytes);
  void showAddress(const QString& url);

  ImageStudioPreviewActions actions_;
  Shown shown_ = Shown::welcome;
  UploadZone* zone_ = nullptr;
  QWidget* surface_ = nullptr;
  QStackedLayout* pages_ = nullptr;
  QWidget* welcome_ = nullptr;
  QLabel* welcomeTitle_ = nullptr;
  QLabel* welcomeHint_ = nullptr;
  QToolButton* selectImage_ = nullptr;
  QWidget* imagePage_ = nullptr;
  StudioImageViewer* viewer_ = nullptr;
  QWidget* loading_ = nullptr;
  QWidget* errorPage_ = nullptr;
  QLabel* errorText_ = nullptr;
  QWidget* startCard_ = nullptr;
  QWidget* endCard_ = nullptr;
  QToolButton* change_ = nullptr;
  QToolButton* clear_ = nullptr;
  QToolButton* resetZoom_ = nullptr;
  QToolButton* editImage_ = nullptr;
  QWidget* processing_ = nullptr;
  QLabel* processingText_ = nullptr;
  QuelvaAnimatedLogo* logo_ = nullptr;
  // What is on show, so that a late decode or download of an earlier
  // picture is dropped.
  std::optional<QByteArray> shownBytes_;
  std::optional<QString> shownUrl_;
  int serial_ = 0;
};

}  // namespace ravureda
