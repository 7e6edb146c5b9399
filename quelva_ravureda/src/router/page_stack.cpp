#include "quelva_ravureda/src/router/page_stack.h"

#include "quelva_ravureda/src/widgets/animation_controller.h"
#include "quelva_ravureda/src/widgets/overlay_layer.h"

#include <QCoreApplication>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPixmap>
#include <QResizeEvent>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <utility>

namespace ravureda {

namespace {

constexpr double kSlideFraction = 0.3;

// The fade of a page in transition, drawn from one picture of the page taken
// as it first draws: the toolkit draws a widget's effect from the widget
// drawn anew, whole, on every frame, which for a screen such as the stores
// list was a hundred milliseconds of the 300 ms. What changes on the page
// during its transition shows as the transition ends, when the fade goes.
class PageFade final : public QGraphicsOpacityEffect {
 public:
  using QGraphicsOpacityEffect::QGraphicsOpacityEffect;

 protected:
  void draw(QPainter* painter) override {
    if (opacity() <= 0) return;
    if (picture_.isNull()) picture_ = sourcePixmap(Qt::LogicalCoordinates, &offset_, QGraphicsEffect::NoPad);
    if (picture_.isNull()) return;
    painter->save();
    painter->setOpacity(painter->opacity() * opacity());
    painter->drawPixmap(offset_, picture_);
    painter->restore();
  }
  void sourceChanged(ChangeFlags flags) override {
    QGraphicsOpacityEffect::sourceChanged(flags);
    picture_ = QPixmap();
  }

 private:
  QPixmap picture_;
  QPoint offset_;
};

}  // namespace

PageStack::PageStack(QWidget* parent) : QWidget(parent) {}

PageStack::~PageStack() = default;

void PageStack::sync(qsizetype keep, const std::vector<QWidget*>& added) {
  keep = std::min(keep, count());
  if (keep == count() && added.empty()) return;
  finishTransition();
  std::vector<QPointer<QWidget>> removed(pages_.begin() + keep, pages_.end());
  pages_.resize(static_cast<size_t>(keep));
  for (QWidget* page : added) {
    markPageRoot(page);
    // A page built inside the stack stays as it is (see page_registry.h).
    if (page->parentWidget() != this) page->setParent(this);
    page->setGeometry(rect());
    pages_.emplace_back(page);
  }

  if (!added.empty()) {
    // The first page of an empty stack is simply there: there is nothing for
    // it to come in over.
    const bool shownBefore =
        keep > 0 || std::any_of(removed.begin(), removed.end(), [](const QPointer<QWidget>& page) { return page; });
    if (animated_ && shownBefore) {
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
  markPageRoot(page);
  if (page->parentWidget() != this) page->setParent(this);
  page->setGeometry(rect());
  // Shown as the page it replaces was, by its own flag: a stack that is not
  // on screen yet (a dashboard still loading its store) shows it when it is.
  showPage(page, slot && !slot->isHidden());
  delete slot.data();
  slot = page;
}

void PageStack::animate(QWidget* page, bool entering, std::vector<QPointer<QWidget>> discard) {
  leaving_ = std::move(discard);
  for (auto& old : leaving_) {
    if (old && old != page) showPage(old, true);
  }
  showPage(page, true);
  page->raise();

  // The toolkit cannot draw an effect inside another: the page's own rest
  // while its fade runs, and their widgets draw as themselves.
  for (QWidget* part : page->findChildren<QWidget*>()) {
    QGraphicsEffect* inner = part->graphicsEffect();
    if (inner == nullptr || !inner->isEnabled()) continue;
    inner->setEnabled(false);
    resting_.emplace_back(inner);
  }
  auto* effect = new PageFade(page);
  page->setGraphicsEffect(effect);
  const QPoint below(0, static_cast<int>(rect().height() * kSlideFraction));

  effect->setOpacity(entering ? 0.0 : 1.0);
  page->move(entering ? below : QPoint(0, 0));

  auto* transition = new AnimationController(kTransition, this);
  transition_ = transition;
  connect(transition, &AnimationController::valueChanged, this,
          [moving = QPointer<QWidget>(page), fade = QPointer<QGraphicsOpacityEffect>(effect), entering, below,
           curve = easeOutCurve()](double value) {
            const double eased = curve.valueForProgress(value);
            const double shown = entering ? eased : 1 - eased;
            if (fade) fade->setOpacity(shown);
            if (moving) moving->move(0, static_cast<int>(std::lround(below.y() * (1 - shown))));
          });
  connect(transition, &AnimationController::finished, this, [this, transition] {
    if (transition_ == transition) finishTransition();
  });
  transition->forward();
}

void PageStack::finishTransition() {
  // Later: this may run inside the controller's own signal.
  if (AnimationController* transition = std::exchange(transition_, nullptr)) {
    transition->stop();
    transition->deleteLater();
  }
  for (auto& page : leaving_) delete page.data();
  leaving_.clear();
  for (auto& page : pages_) {
    if (!page) continue;
    page->setGraphicsEffect(nullptr);
    page->setGeometry(rect());
  }
  for (auto& inner : std::exchange(resting_, {}))
    if (inner) inner->setEnabled(true);
  showOnlyTop();
}

void PageStack::showOnlyTop() {
  for (size_t i = 0; i < pages_.size(); ++i) {
    if (pages_[i]) showPage(pages_[i], i + 1 == pages_.size());
  }
}

void PageStack::showPage(QWidget* page, bool shown) {
  if (shown) releaseLanguageChange(page);
  page->setVisible(shown);
}

bool PageStack::event(QEvent* event) {
  if (event->type() != QEvent::LanguageChange) return QWidget::event(event);
  // As QWidget hands the change on to its children, but for the pages
  // beneath: each takes it on a later turn, or as it shows.
  changeEvent(event);
  const QObjectList parts = children();
  for (QObject* child : parts) {
    auto* page = qobject_cast<QWidget*>(child);
    const bool beneath = page && page->isHidden() &&
                         std::any_of(pages_.begin(), pages_.end(), [page](const QPointer<QWidget>& p) { return p == page; });
    if (beneath)
      holdLanguageChange(page);
    else
      QCoreApplication::sendEvent(child, event);
  }
  update();
  return true;
}

void PageStack::holdLanguageChange(QWidget* page) {
  if (std::find(languageHeld_.begin(), languageHeld_.end(), page) != languageHeld_.end()) return;
  std::erase_if(languageHeld_, [](const QPointer<QWidget>& held) { return held.isNull(); });
  languageHeld_.emplace_back(page);
  QTimer::singleShot(0, page, [this, page] { releaseLanguageChange(page); });
}

void PageStack::releaseLanguageChange(QWidget* page) {
  const auto held = std::find(languageHeld_.begin(), languageHeld_.end(), page);
  if (held == languageHeld_.end()) return;
  languageHeld_.erase(held);
  QEvent change(QEvent::LanguageChange);
  QCoreApplication::sendEvent(page, &change);
}

void PageStack::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (transition_) return;  // the transition places its pages; they are fitted when it ends
  for (auto& page : pages_) {
    if (page) page->setGeometry(rect());
  }
}

}  // namespace ravureda

#include "moc_page_stack.cpp"
