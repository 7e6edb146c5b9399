#pragma once
// The layer around the main area and the status strip from which a user
// sends a feedback report: it takes the screenshot of what it shows, opens
// the feedback dialog over the window and sends the report.

#include "quelva_ravureda/src/feedback/feedback_submission.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <chrono>
#include <optional>

class QVBoxLayout;

namespace ravureda {

// Announces the capture's start and end, the screenshot and the dialog's
// closing; nothing in the system listens yet.
class FeedbackController final : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
  void announce() { emit changed(); }
 signals:
  void changed();
};

class ScreenshotFeedbackWrapper final : public QWidget {
  Q_OBJECT

 public:
  explicit ScreenshotFeedbackWrapper(FeedbackServices services, QWidget* parent = nullptr);

  // The area captured; put the main area and the status strip in it.
  [[nodiscard]] QWidget* content() const { return content_; }
  [[nodiscard]] FeedbackController& controller() const { return *controller_; }
  [[nodiscard]] const FeedbackServices& services() const { return services_; }

  // The wait before the capture, so that the frame after the click is drawn.
  void setCaptureDelay(std::chrono::milliseconds delay) { captureDelay_ = delay; }

  // The PNG of the content at one image pixel per logical pixel, or none
  // (logged as "Error capturing screenshot: ...").
  QCoro::Task<std::optional<QByteArray>> captureScreenshot();
  // The size of the application area as the screens see it.
  [[nodiscard]] QSizeF logicalSize() const;

 private:
  FeedbackServices services_;
  FeedbackController* controller_;
  QWidget* content_;
  std::chrono::milliseconds captureDelay_{100};
};

// The wrapper above `context` (itself included), or null.
class FeedbackProvider {
 public:
  [[nodiscard]] static ScreenshotFeedbackWrapper* of(const QWidget* context);
};

class ScreenshotFeedbackHelper {
 public:
  // Captures, opens the dialog (with its holder) over the window and
  // completes when it has closed. Throws std::runtime_error when no wrapper
  // lies above `context`.
  static QCoro::Task<void> showFeedbackDialog(QWidget* context);
};

}  // namespace ravureda
