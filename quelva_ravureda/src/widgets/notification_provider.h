#pragma once
// The layer of stacked notifications above a screen (the stores list): it
// holds its child and keeps, per notification id, the notification, the
// view it shows, and the close under way. The views below reach it through
// of(). When it goes, every view it shows goes with it and its tables are
// emptied. Nothing in the program shows a notification through it yet, so
// it stays empty; app-wide notices go through the notification overlay.

#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace ravureda {

// One stacked notification: its title and text, shown as plain text.
struct SonnerNotification {
  QString id;
  QString title;
  QString description;
};

class NotificationProvider final : public QWidget {
  Q_OBJECT

 public:
  // Takes `child`.
  explicit NotificationProvider(QWidget* child, QWidget* parent = nullptr);
  ~NotificationProvider() override;

  // The nearest provider around `widget` (itself included), or none.
  [[nodiscard]] static NotificationProvider* of(const QWidget* widget);

  [[nodiscard]] QWidget* child() const { return child_; }
  [[nodiscard]] qsizetype count() const { return notifications_.size(); }
  [[nodiscard]] bool isEmpty() const { return notifications_.isEmpty(); }

 private:
  QWidget* child_;
  QHash<QString, SonnerNotification> notifications_;
  // The view each notification shows over the child, and whether its close
  // is under way.
  QHash<QString, QPointer<QWidget>> views_;
  QHash<QString, bool> closing_;
};

}  // namespace ravureda
