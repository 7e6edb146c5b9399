/*
 * Lays one child out edge to edge and lets widgets below find the nearest provider through their
 * parent chain.
 */
#include "quelva_ravureda/src/widgets/notification_provider.h"

#include <QVBoxLayout>

namespace ravureda {

NotificationProvider::NotificationProvider(QWidget* child, QWidget* parent) : QWidget(parent), child_(child) {
  setObjectName(QStringLiteral("notificationProvider"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  if (child_) layout->addWidget(child_);
}

// Deletes the views while the tables still exist, ahead of QWidget's own removal of children; the
// QPointer check skips views already gone.
NotificationProvider::~NotificationProvider() {
  for (const QPointer<QWidget>& view : std::as_const(views_))
    if (view) delete view.data();
  views_.clear();
  closing_.clear();
  notifications_.clear();
}

NotificationProvider* NotificationProvider::of(const QWidget* widget) {
  for (const QWidget* at = widget; at; at = at->parentWidget())
    if (auto* provider = qobject_cast<NotificationProvider*>(const_cast<QWidget*>(at))) return provider;
  return nullptr;
}

}  // namespace ravureda

#include "moc_notification_provider.cpp"
