/*
 * Carries notifications and dialog values from anywhere in the process to overlay widgets through
 * the signals of two singletons. The notification overlay lays out its child normally but keeps
 * its bar outside that layout, so the bar floats above the child and has to be placed by hand.
 * Each notification sets the text, restarts the hide timer, then places and raises the bar. The
 * dialog overlay only stores the last value it was sent.
 */
#include "quelva_ravureda/src/widgets/app_notification_overlay.h"

#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/config/theme/theme_style_sheet.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/widgets/line_icon.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace ravureda {

AppNotificationManager& AppNotificationManager::instance() {
  // Created on first use and never deleted, so it is still there for objects destroyed late in
  // shutdown.
  static AppNotificationManager* manager = new AppNotificationManager;
  return *manager;
}

void AppNotificationManager::show(const QString& message, std::chrono::milliseconds duration) {
  emit notified(AppNotification{message, duration});
}

AppDialogManager& AppDialogManager::instance() {
  static AppDialogManager* manager = new AppDialogManager;
  return *manager;
}

// The manager keeps no copy: an overlay built after this call starts with a null latest().
void AppDialogManager::show(std::shared_ptr<const AppDialog> dialog) { emit dialogChanged(std::move(dialog)); }

AppNotificationOverlay::AppNotificationOverlay(QWidget* child, QWidget* parent)
    : QWidget(parent), bar_(new QWidget(this)), message_(new QLabel), close_(new QToolButton) {
  setObjectName(QStringLiteral("appNotificationOverlay"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  if (child != nullptr) layout->addWidget(child);

  // The callback below outlives the constructor, so it holds copies of the theme and colours; a
  // scale change restyles the bar with those same values.
  const Theme theme = currentTheme();
  const QColor background = theme.roles.notification;
  const QColor foreground = theme.roles.onNotification;
  bar_->setObjectName(QStringLiteral("appNotificationBar"));
  bar_->setAttribute(Qt::WA_StyledBackground);
  auto* shadow = new QGraphicsDropShadowEffect(bar_);
  shadow->setColor(theme.roles.shadow);
  shadow->setOffset(0, 2);
  shadow->setBlurRadius(8);
  bar_->setGraphicsEffect(shadow);
  auto* row = new QHBoxLayout(bar_);
  message_->setObjectName(QStringLiteral("appNotificationText"));
  // Keeps a message that looks like markup from being rendered as rich text.
  message_->setTextFormat(Qt::PlainText);
  message_->setWordWrap(true);
  message_->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(cssColor(foreground)));
  close_->setObjectName(QStringLiteral("appNotificationClose"));
  setThemeRole(close_, ThemeRole::iconButton);
  row->addWidget(message_, 1);
  row->addWidget(close_);
  connect(close_, &QToolButton::clicked, this, &AppNotificationOverlay::clear);
  UiScale::instance().bind(this, [this, row, background, foreground, theme] {
    const UiScale& scale = UiScale::instance();
    row->setContentsMargins(scale.margins(16, 12, 16, 12));
    // The object name in the selector keeps the background and rounded corners off the label and
    // button inside the bar.
    bar_->setStyleSheet(QStringLiteral("QWidget#appNotificationBar { background: %1; border-radius: %2px; }")
                            .arg(cssColor(background))
                            .arg(scale.px(8)));
    message_->setFont(scale.font(theme.textTheme.bodyMedium));
    close_->setIcon(lineIcon(LineIcon::close, foreground, scale.px(20)));
    close_->setIconSize(scale.size(20, 20));
    placeBar();
  });
  bar_->hide();
  connect(&AppNotificationManager::instance(), &AppNotificationManager::notified, this,
          &AppNotificationOverlay::present);
}

void AppNotificationOverlay::setChild(QWidget* child) { layout()->addWidget(child); }

void AppNotificationOverlay::present(const AppNotification& notification) {
  current_ = notification;
  message_->setText(notification.message);
  // The new timer replaces the running one, which the assignment cancels.
  hide_ = timing::clock().singleShot(notification.duration, this, [this] { clear(); });
  // Follows setText(), because the bar's height depends on how the new message wraps.
  placeBar();
  bar_->show();
  // A child added after the bar was created would otherwise be stacked above it.
  bar_->raise();
}

void AppNotificationOverlay::clear() {
  // When the close button leads here the timer is still running and would fire later for a bar
  // already gone.
  hide_.cancel();
  current_.reset();
  bar_->hide();
}

void AppNotificationOverlay::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  placeBar();
}

void AppNotificationOverlay::placeBar() {
  const int margin = UiScale::instance().px(16);
  const int width = std::max(0, this->width() - 2 * margin);
  // A layout without height for width returns -1, and the size hint is used instead. With a margin
  // of 16 in an overlay of 400 by 300, the bar is 368 wide, and a height of 48 puts its top at 300
  // - 16 - 48 = 236.
  const int height = bar_->layout()->heightForWidth(width) > 0 ? bar_->layout()->heightForWidth(width)
                                                                : bar_->sizeHint().height();
  bar_->setGeometry(margin, this->height() - margin - height, width, height);
}

AppDialogOverlay::AppDialogOverlay(QWidget* child, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("appDialogOverlay"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  if (child != nullptr) layout->addWidget(child);
  // Storing the pointer shares ownership, so a dialog lives at least until the next value, null
  // included, replaces it.
  connect(&AppDialogManager::instance(), &AppDialogManager::dialogChanged, this,
          [this](std::shared_ptr<const AppDialog> dialog) { latest_ = std::move(dialog); });
}

}  // namespace ravureda

#include "moc_app_notification_overlay.cpp"
