/*
 * Paints a badge whose scale and glow follow one shared animation value, which runs forward and
 * back while the widget is visible. Each value change asks for a repaint, each finished leg starts
 * the opposite one, and the show and hide events start and stop the cycle. The drawing itself is
 * left to paintCompetitionBadge.
 */
#include "quelva_ravureda/src/orders/list/views/competition_badge.h"

#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_orders_view.h"
#include "quelva_ravureda/src/orders/list/views/order_list_delegate.h"
#include "quelva_ravureda/src/widgets/animation_controller.h"

#include <QPainter>

namespace ravureda {

CompetitionBadge::CompetitionBadge(QWidget* parent)
    : QWidget(parent), pulse_(new AnimationController(std::chrono::milliseconds(1500), this)) {
  setAttribute(Qt::WA_TransparentForMouseEvents, false);
  connect(pulse_, &AnimationController::valueChanged, this, qOverload<>(&QWidget::update));
  // Forwards and back again, for as long as it is shown.
  connect(pulse_, &AnimationController::finished, this, [this](AnimationController::Status status) {
    // A leg that ends while the badge is hidden starts no other; showEvent picks the cycle up
    // again.
    if (!isVisible()) return;
    if (status == AnimationController::Status::completed)
      pulse_->reverse();
    else
      pulse_->forward();
  });
}

CompetitionBadge::~CompetitionBadge() = default;

// Halfway along the eased curve this gives 1.0 + 0.15 * 0.5 = 1.075.
double CompetitionBadge::pulse() const { return 1.0 + 0.15 * easeInOutCurve().valueForProgress(pulse_->value()); }

double CompetitionBadge::glow() const { return 0.3 + 0.5 * easeInOutCurve().valueForProgress(pulse_->value()); }

void CompetitionBadge::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!pulse_->isAnimating()) pulse_->forward();
}

void CompetitionBadge::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  pulse_->stop();
}

void CompetitionBadge::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setLayoutDirection(layoutDirection());
  // Looked up at each paint, so a new language shows with the next repaint.
  const auto& texts = LocaleSettings::instance().currentTranslations().ordersView().orderStatus().competition();
  paintCompetitionBadge(&painter, rect(), pulse(), glow(), texts.confirmedByAnotherMember(), texts.beFaster());
}

}  // namespace ravureda

#include "moc_competition_badge.cpp"
