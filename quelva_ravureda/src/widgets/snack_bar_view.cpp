/*
 * Puts one snack bar on an overlay widget and runs its life from entry to exit. The constructor
 * builds the row of content and button, then starts the entry animation and the stay timer. While
 * the animation runs, its value goes through presence() into relayout(), which derives place,
 * slide and opacity from it. The timer, a button or the queue ends the stay through startExit(),
 * and once the reversed animation is done the onLeft_ callback hands the view back to its creator.
 * The shadow is a sibling on the same overlay that reads item, presence and shape from the view.
 */
#include "quelva_ravureda/src/widgets/snack_bar_view.h"

#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/widgets/animation_controller.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace ravureda {

// The soft shadow around a snack bar's surface, a widget of its own beneath
// it: presses on it reach what lies below, as on any shadow, and only the
// surface itself takes them.
class SnackBarShadow final : public QWidget {
 public:
  // Keeps a reference to the view, whose destructor deletes this shadow, so the reference does not
  // outlive its target.
  SnackBarShadow(QWidget* overlay, const SnackBarView& snack) : QWidget(overlay), snack_(snack) {
    setObjectName(QStringLiteral("snackBarShadow"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    const double elevation = snack_.item().elevation;
    if (elevation <= 0) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(std::clamp(snack_.presence(), 0.0, 1.0));
    painter.setPen(Qt::NoPen);
    // relayout() makes this widget larger than the view by shadowMargin() on each side, so half
    // the difference in width gives that margin back: a view 300 wide with a shadow 318 wide gives
    // 9.
    const int margin = (width() - snack_.width()) / 2;
    const QRectF surface = QRectF(rect()).adjusted(margin, margin, -margin, -margin);
    const RoundedShape shape = snack_.zoomedShape();
    // A little below the surface, deeper with the elevation.
    const int layers = std::max(1, margin);
    // Stacks faint outlines from the widest inwards; where they overlap the shade adds up, so it
    // is darkest near the surface. With a margin of 9 there are nine layers of alpha 3, the widest
    // reaching 2.25 above, 4.5 to the sides and 6.75 below, all inside the margin.
    for (int i = layers; i >= 1; --i) {
      const double spread = i;
      painter.setBrush(QColor(0, 0, 0, static_cast<int>(std::lround(30.0 / layers))));
      painter.drawPath(shape.path(surface.adjusted(-spread / 2, -spread / 4, spread / 2, spread * 0.75)));
    }
  }

 private:
  const SnackBarView& snack_;
};

// `item` and `onLeft` are moved into the members, so the body must read item_ and onLeft_. The
// view becomes a child of `overlay`, whose size it follows through the event filter.
SnackBarView::SnackBarView(QWidget* overlay, SnackBarItem item, const Theme& theme,
                           std::function<void(SnackBarView*)> onLeft)
    : QWidget(overlay),
      item_(std::move(item)),
      onLeft_(std::move(onLeft)),
      controller_(new AnimationController(SnackBarQueue::kEnterDuration, this)),
      fade_(new QGraphicsOpacityEffect(this)),
      shadow_(new SnackBarShadow(overlay, *this)) {
  setObjectName(QStringLiteral("snackBar"));
  setAttribute(Qt::WA_TranslucentBackground);
  const UiScale& scale = UiScale::instance();
  const SnackBarTheme snackTheme = snackBarThemeOf(theme);
  const QColor foreground = SnackbarContextX::getContrastColor(item_.background);

  row_ = new QHBoxLayout(this);
  row_->setSpacing(0);
  const SnackBarLook look{foreground, snackTheme.contentStyle.value_or(theme.textTheme.bodyMedium)};
  // An item without a content builder gets an empty widget, so that content_ can be used without a
  // null check.
  content_ = item_.content ? item_.content(look) : new QWidget;
  content_->setParent(this);
  row_->addWidget(content_, 1);
  // An action takes the place of the close button: an item with an action shows none, even when
  // showCloseIcon is true.
  if (item_.action) {
    actionButton_ = new QPushButton(item_.action->label, this);
    if (item_.action->labelSource)
      bindTexts(actionButton_, [button = actionButton_, source = item_.action->labelSource] { button->setText(source()); });
    actionButton_->setObjectName(QStringLiteral("snackBarAction"));
    actionButton_->setCursor(Qt::PointingHandCursor);
    actionButton_->setStyleSheet(
        QStringLiteral("QPushButton { background: transparent; border: none; color: %1; font-weight: 600;"
                       " padding: %2px %3px; min-width: 0; min-height: 0; }")
            .arg(cssColor(foreground))
            .arg(scale.px(6))
            .arg(scale.px(12)));
    row_->addWidget(actionButton_, 0, Qt::AlignVCenter);
    connect(actionButton_, &QPushButton::clicked, this, [this] {
      // The button can still be clicked while the snack bar slides out; without this check a
      // second click would run the action twice.
      if (exiting_) return;
      if (item_.action->onPressed) item_.action->onPressed();
      startExit();
    });
  } else if (item_.showCloseIcon) {
    closeButton_ = new QToolButton(this);
    closeButton_->setObjectName(QStringLiteral("snackBarClose"));
    closeButton_->setCursor(Qt::PointingHandCursor);
    const QColor iconColor = item_.closeIconColor.value_or(snackTheme.closeIconColor.value_or(foreground));
    closeButton_->setIcon(lineIcon(LineIcon::close, iconColor, scale.px(20)));
    closeButton_->setIconSize(scale.size(20, 20));
    closeButton_->setMinimumSize(scale.size(36, 36));
    closeButton_->setStyleSheet(QStringLiteral("QToolButton { background: transparent; border: none; padding: %1px; }")
                                    .arg(scale.px(8)));
    row_->addWidget(closeButton_, 0, Qt::AlignVCenter);
    connect(closeButton_, &QToolButton::clicked, this, &SnackBarView::startExit);
  }

  // The parts take their new texts after this widget hears of the change:
  // measured again once they have.
  onLanguageChange(this, [this] {
    // Passing `this` as context drops the call if the view is destroyed before it runs.
    QTimer::singleShot(0, this, [this] {
      // A part's own layout (an icon row) tells its parent of its new size
      // only when it is laid out: the innermost go first, so that the row
      // reads the new sizes rather than those it kept.
      const QList<QWidget*> parts = findChildren<QWidget*>();
      // findChildren lists a parent before its own children, so walking the list backwards reaches
      // the innermost layouts first.
      for (auto part = parts.crbegin(); part != parts.crend(); ++part)
        if ((*part)->layout() != nullptr) (*part)->layout()->activate();
      relayout();
    });
  });
  // The effect fades the view with its children but not the shadow, a sibling, which applies
  // presence() in its own painting.
  fade_->setOpacity(0);
  setGraphicsEffect(fade_);
  overlay->installEventFilter(this);
  connect(controller_, &AnimationController::valueChanged, this, [this] { relayout(); });
  connect(controller_, &AnimationController::finished, this, [this](AnimationController::Status status) {
    // The entry ends in this signal too, hence the check for an exit. The callback is moved out
    // and the member emptied before the call, so it runs at most once.
    if (exiting_ && status == AnimationController::Status::dismissed && onLeft_) {
      auto onLeft = std::move(onLeft_);
      onLeft_ = nullptr;
      onLeft(this);
    }
  });
  // Placed before show(), so that it does not appear at a default position first. raise() lifts
  // just the view above its siblings, so the shadow has to be put directly beneath it again
  // afterwards.
  relayout();
  show();
  raise();
  shadow_->stackUnder(this);
  controller_->forward();
  // The stay counts from here, not from the end of the entry: of the default 3000 ms, the first
  // 250 are spent sliding in.
  stay_ = timing::clock().singleShot(item_.duration, this, [this] {
    if (!exiting_) startExit();
  });
}

SnackBarView::~SnackBarView() {
  if (parentWidget() != nullptr) parentWidget()->removeEventFilter(this);
  // The overlay is the shadow's parent, so the shadow would otherwise outlive this view.
  delete shadow_.data();
}

// Room for the shadow on each side, 1.5 times the elevation before scaling: elevation 6 gives 9. A
// negative elevation counts as 0.
int SnackBarView::shadowMargin() const { return UiScale::instance().px(std::max(0.0, item_.elevation) * 1.5); }

QRect SnackBarView::restingRect() const { return resting_; }

// Eased progress, 0 when away and 1 at rest; slide, fade and shadow share it and so stay in step.
double SnackBarView::presence() const { return easeOutCubicCurve().valueForProgress(controller_->value()); }

// Repeated calls change nothing, so the timer, the buttons and the queue may all ask. It merely
// begins the exit; the controller's finished signal reports its end. The shorter exit duration is
// set before the animation reverses.
void SnackBarView::startExit() {
  if (exiting_) return;
  exiting_ = true;
  stay_.cancel();
  controller_->setDuration(SnackBarQueue::kExitDuration);
  controller_->reverse();
}

// The shadow shows and hides with its surface.
void SnackBarView::showEvent(QShowEvent* event) {
  if (shadow_) {
    shadow_->show();
    shadow_->stackUnder(this);
  }
  QWidget::showEvent(event);
}

void SnackBarView::hideEvent(QHideEvent* event) {
  // On dismissal the queue hides the view at once but deletes it later; the shadow, being no child
  // of it, would stay visible until then.
  if (shadow_) shadow_->hide();
  QWidget::hideEvent(event);
}

bool SnackBarView::eventFilter(QObject* watched, QEvent* event) {
  // Passing the event on to the base class lets the overlay still handle its own resize.
  if (watched == parentWidget() && event->type() == QEvent::Resize) relayout();
  return QWidget::eventFilter(watched, event);
}

void SnackBarView::relayout() {
  QWidget* overlay = parentWidget();
  if (overlay == nullptr) return;
  const UiScale& scale = UiScale::instance();
  const QMarginsF inset = item_.insetPadding.value_or(QMarginsF(16, 16, 16, 16));
  const int margin = shadowMargin();
  const int padding = scale.px(8);
  row_->setContentsMargins(padding, padding, padding, padding);

  const int available =
      std::max(0, overlay->width() - scale.px(inset.left()) - scale.px(inset.right()));
  // At scale 1 with insets of 16, an overlay 1000 wide leaves 968 and the default limit of 400
  // holds; one 300 wide leaves 268, which becomes the limit.
  const int maxWidth = std::min(available, scale.px(item_.maxWidth.value_or(400)));
  // The surface hugs its content up to the maximum width.
  const int natural = row_->sizeHint().width();
  // The lower bound of 48 gives way to maxWidth when that is smaller, since std::clamp needs its
  // bounds in order. With a limit of 400, a natural width of 250 stays, 900 becomes 400 and 20
  // becomes 48.
  const int width = std::clamp(natural, std::min(maxWidth, scale.px(48)), maxWidth);
  // Wrapped text grows taller as it narrows, so the height is asked for only after the width is
  // settled.
  const int height = row_->hasHeightForWidth() ? row_->heightForWidth(width) : row_->sizeHint().height();

  // Centred between the insets, so unequal left and right insets shift it off the overlay's
  // middle.
  const int left = scale.px(inset.left()) + (available - width) / 2;
  const int bottom = overlay->height() - scale.px(inset.bottom());
  resting_ = QRect(left, bottom - height, width, height);
  const double v = presence();
  // Starts one full height below the resting place and closes in: at height 52, a presence of 0.75
  // leaves 13 pixels to go.
  const int slide = static_cast<int>(std::lround((1 - v) * height));
  setGeometry(resting_.translated(0, slide));
  fade_->setOpacity(std::clamp(v, 0.0, 1.0));
  if (shadow_) {
    shadow_->setGeometry(geometry().adjusted(-margin, -margin, margin, margin));
    // The shadow's opacity changes with presence even where its size does not, so a repaint is
    // requested explicitly.
    shadow_->update();
  }
}

// Scales the corner radii alone, 8 becoming 12 at a zoom of 1.5; the border width stays logical
// and paintEvent() scales it.
RoundedShape SnackBarView::zoomedShape() const {
  const double zoom = UiScale::instance().zoom();
  RoundedShape shape = item_.shape;
  shape.radii = {shape.radii.topLeft * zoom, shape.radii.topRight * zoom, shape.radii.bottomRight * zoom,
                 shape.radii.bottomLeft * zoom};
  return shape;
}

void SnackBarView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const RoundedShape shape = zoomedShape();
  painter.setBrush(item_.background);
  if (shape.side) {
    painter.setPen(QPen(shape.side->color, shape.side->width * UiScale::instance().zoom()));
  } else {
    // Without this the painter's default pen would draw an outline around a shape that has no
    // border.
    painter.setPen(Qt::NoPen);
  }
  painter.drawPath(shape.path(QRectF(rect())));
}

}  // namespace ravureda

#include "moc_snack_bar_view.cpp"
