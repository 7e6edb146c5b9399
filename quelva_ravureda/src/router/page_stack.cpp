#include "quelva_ravureda/src/router/page_stack.h"

#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QResizeEvent>

namespace ravureda {

namespace {

constexpr double kSlideFraction = 0.3;

QEasingCurve easeOut() {
  QEasingCurve curve(QEasingCurve::BezierSpline);
  curve.addCubicBezierSegment(QPointF(0.0, 0.0), QPointF(0.58, 1.0), QPointF(1.0, 1.0));
  return curve;
}

}  // namespace

PageStack::PageStack(QWidget* parent) : QWidget(parent) {}

PageStack::~PageStack() {
  if (running_) running_->stop();
}

void PageStack::sync(qsizetype keep, const std::vector<QWidget*>& added) {
  keep = std::min(keep, count());
  if (keep == count() && added.empty()) return;
  finishTransition();
  std::vector<QPointer<QWidget>> removed(pages_.begin() + keep, pages_.end());
  pages_.resize(static_cast<size_t>(keep));
  for (QWidget* page : added) {
    page->setParent(this);
    page->setGeometry(rect());
    pages_.emplace_back(page);
  }

  if (!added.empty()) {
    if (animated_) {
      // The outgoing pages stay visible under the entering one until it is in
      // place.
      animate(added.back(), true, std::move(removed));
      return;
    }
    for (auto& page : removed) delete page.data();
    showOnlyTop();
    return;
  }
  if (removed.empty()) return;
  QPointer<QWidget> leaving = removed.back();
  showOnlyTop();
  if (animated_ && leaving) {
    leaving->show();
    leaving->raise();
    animate(leaving, false, std::move(removed));
    return;
  }
  for (auto& page : removed) delete page.data();
}

void PageStack::replacePage(qsizetype index, QWidget* page) {
  QPointer<QWidget>& slot = pages_.at(static_cast<size_t>(index));
  page->setParent(this);
  page->setGeometry(rect());
  page->setVisible(slot && slot->isVisible());
  delete slot.data();
  slot = page;
}

void PageStack::animate(QWidget* page, bool entering, std::vector<QPointer<QWidget>> discard) {
  leaving_ = std::move(discard);
  for (auto& old : leaving_) {
    if (old && old != page) old->show();
  }
  page->show();
  page->raise();

  auto* effect = new QGraphicsOpacityEffect(page);
  page->setGraphicsEffect(effect);
  const QPoint below(0, static_cast<int>(rect().height() * kSlideFraction));

  auto* group = new QParallelAnimationGroup(this);
  auto* fade = new QPropertyAnimation(effect, "opacity", group);
  auto* slide = new QPropertyAnimation(page, "pos", group);
  for (QPropertyAnimation* animation : {fade, slide}) {
    animation->setDuration(static_cast<int>(kTransition.count()));
    animation->setEasingCurve(easeOut());
  }
  fade->setStartValue(entering ? 0.0 : 1.0);
  fade->setEndValue(entering ? 1.0 : 0.0);
  slide->setStartValue(entering ? below : QPoint(0, 0));
  slide->setEndValue(entering ? QPoint(0, 0) : below);
  effect->setOpacity(entering ? 0.0 : 1.0);
  page->move(entering ? below : QPoint(0, 0));

  running_ = group;
  connect(group, &QAbstractAnimation::finished, this, [this, group] {
    if (running_ == group) finishTransition();
  });
  group->start();
}

void PageStack::finishTransition() {
  if (QParallelAnimationGroup* group = running_) {
    running_ = nullptr;
    group->stop();
    group->deleteLater();
  }
  for (auto& page : leaving_) delete page.data();
  leaving_.clear();
  for (auto& page : pages_) {
    if (!page) continue;
    page->setGraphicsEffect(nullptr);
    page->setGeometry(rect());
  }
  showOnlyTop();
}

void PageStack::showOnlyTop() {
  for (size_t i = 0; i < pages_.size(); ++i) {
    if (pages_[i]) pages_[i]->setVisible(i + 1 == pages_.size());
  }
}

void PageStack::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (running_) return;  // the transition places its pages; they are fitted when it ends
  for (auto& page : pages_) {
    if (page) page->setGeometry(rect());
  }
}

}  // namespace ravureda
