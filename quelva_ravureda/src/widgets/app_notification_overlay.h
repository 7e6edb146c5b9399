#pragma once
// Process-wide channels for code without a view of its own: short in-app
// notifications, drawn by the overlay placed once around the application as
// a dark bar at the bottom of the window, and app-wide dialogs, which no part
// sends yet and whose overlay passes its child through.

#include "timing/clock.h"

#include <QObject>
#include <QString>
#include <QWidget>

#include <chrono>
#include <optional>

class QLabel;
class QToolButton;

namespace ravureda {

struct AppNotification {
  QString message;
  std::chrono::milliseconds duration;
};

class AppNotificationManager final : public QObject {
  Q_OBJECT

 public:
  [[nodiscard]] static AppNotificationManager& instance();

  // Announces at once; a notification sent while no overlay listens is lost.
  void show(const QString& message, std::chrono::milliseconds duration = std::chrono::seconds(3));

 signals:
  void notified(const ravureda::AppNotification& notification);

 private:
  AppNotificationManager() = default;
};

// The base of the app-wide dialogs; none has fields of its own yet.
struct AppDialog {
  virtual ~AppDialog() = default;
};

class AppDialogManager final : public QObject {
  Q_OBJECT

 public:
  [[nodiscard]] static AppDialogManager& instance();
  // Null means no dialog.
  void show(std::shared_ptr<const AppDialog> dialog);

 signals:
  void dialogChanged(std::shared_ptr<const ravureda::AppDialog> dialog);

 private:
  AppDialogManager() = default;
};

// Shows its child and, over it, the notification on screen: no queue, a new
// one replaces it at once and gets its full duration.
class AppNotificationOverlay final : public QWidget {
  Q_OBJECT

 public:
  // Takes `child` (may be null).
  explicit AppNotificationOverlay(QWidget* child, QWidget* parent = nullptr);
  // Takes `child` where it was made without one; a child made in place
  // (this as its parent) is not moved, so it is not styled again.
  void setChild(QWidget* child);

  [[nodiscard]] const std::optional<AppNotification>& current() const { return current_; }
  [[nodiscard]] QWidget* bar() const { return bar_; }
  [[nodiscard]] bool hasPendingTimer() const { return hide_.isActive(); }
  // The bar's close button: clears at once.
  void clear();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void present(const AppNotification& notification);
  void placeBar();

  QWidget* bar_;
  QLabel* message_;
  QToolButton* close_;
  std::optional<AppNotification> current_;
  timing::Timer hide_;
};

// Keeps the latest app-wide dialog value and shows only its child.
class AppDialogOverlay final : public QWidget {
  Q_OBJECT

 public:
  explicit AppDialogOverlay(QWidget* child, QWidget* parent = nullptr);
  [[nodiscard]] const std::shared_ptr<const AppDialog>& latest() const { return latest_; }

 private:
  std::shared_ptr<const AppDialog> latest_;
};

}  // namespace ravureda
