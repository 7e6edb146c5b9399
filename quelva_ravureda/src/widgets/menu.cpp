#include "quelva_ravureda/src/widgets/menu.h"

#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/widgets/animation_controller.h"
#include "quelva_ravureda/src/widgets/overlay_layer.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace ravureda {
namespace {

constexpr std::chrono::milliseconds kMenuAnimation{200};

Qt::Alignment mirrored(Qt::Alignment point) {
  Qt::Alignment result = point & Qt::AlignVertical_Mask;
  const Qt::Alignment horizontal = point & Qt::AlignHorizontal_Mask;
  if (horizontal == Qt::AlignLeft) return result | Qt::AlignRight;
  if (horizontal == Qt::AlignRight) return result | Qt::AlignLeft;
  return point;
}

}  // namespace

void MenuController::open() {
  if (open_) return;
  open_ = true;
  emit changed();
}

void MenuController::close() {
  if (!open_) return;
  open_ = false;
  emit changed();
}

void MenuController::toggle() { open_ ? close() : open(); }

MenuAttachment menuAttachment(MenuAlignment alignment, Qt::LayoutDirection direction) {
  MenuAttachment ltr;
  switch (alignment) {
    case MenuAlignment::bottomLeft: ltr = {Qt::AlignBottom | Qt::AlignLeft, Qt::AlignTop | Qt::AlignLeft}; break;
    case MenuAlignment::bottomRight: ltr = {Qt::AlignBottom | Qt::AlignRight, Qt::AlignTop | Qt::AlignRight}; break;
    case MenuAlignment::topLeft: ltr = {Qt::AlignTop | Qt::AlignLeft, Qt::AlignBottom | Qt::AlignLeft}; break;
    case MenuAlignment::topRight: ltr = {Qt::AlignTop | Qt::AlignRight, Qt::AlignBottom | Qt::AlignRight}; break;
    case MenuAlignment::bottomCenter: ltr = {Qt::AlignBottom | Qt::AlignHCenter, Qt::AlignTop | Qt::AlignHCenter}; break;
    case MenuAlignment::topCenter: ltr = {Qt::AlignTop | Qt::AlignHCenter, Qt::AlignBottom | Qt::AlignHCenter}; break;
    case MenuAlignment::centerLeft: ltr = {Qt::AlignVCenter | Qt::AlignLeft, Qt::AlignVCenter | Qt::AlignLeft}; break;
    case MenuAlignment::centerRight: ltr = {Qt::AlignVCenter | Qt::AlignRight, Qt::AlignVCenter | Qt::AlignRight}; break;
    case MenuAlignment::center: ltr = {Qt::AlignCenter, Qt::AlignCenter}; break;
  }
  if (direction == Qt::LeftToRight) return ltr;
  return {mirrored(ltr.anchorPoint), mirrored(ltr.cardPoint)};
}

QPoint alignmentPoint(const QRect& rect, Qt::Alignment point) {
  int x = rect.center().x();
  int y = rect.center().y();
  if (point & Qt::AlignLeft) x = rect.left();
  if (point & Qt::AlignRight) x = rect.left() + rect.width();
  if (point & Qt::AlignTop) y = rect.top();
  if (point & Qt::AlignBottom) y = rect.top() + rect.height();
  return {x, y};
}

QRect menuCardGeometry(const QRect& anchor, QSize cardSize, const QSize& layerSize, MenuAlignment alignment,
                       Qt::LayoutDirection direction) {
  cardSize = cardSize.boundedTo(QSize(int(layerSize.width() * 0.9), int(layerSize.height() * 0.8)));
  const MenuAttachment attachment = menuAttachment(alignment, direction);
  const QPoint meet = alignmentPoint(anchor, attachment.anchorPoint);
  const QPoint own = alignmentPoint(QRect(QPoint(0, 0), cardSize), attachment.cardPoint);
  QRect card(meet - own, cardSize);
  // Past the layer's bottom edge (an anchor low in the window, such as the
  // store switcher at the foot of the sidebar): a card hanging below its
  // anchor opens above it where there is room, else it is lifted to fit.
  if (card.top() + card.height() > layerSize.height()) {
    const int above = anchor.top() - cardSize.height();
    if ((attachment.cardPoint & Qt::AlignTop) && above >= 0)
      card.moveTop(above);
    else
      card.moveTop(std::max(0, layerSize.height() - cardSize.height()));
  }
  return card;
}

namespace {

// The card's own surface: a menu is read over whatever lies behind it, so it
// is opaque even when its content paints nothing of its own.
class MenuCardSurface final : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal radius = UiScale::instance().px(13);
    painter.setPen(QPen(currentTheme().colorScheme.surfaceContainerHigh, 1));
    painter.setBrush(currentTheme().cardColor);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
  }
};

}  // namespace

// The full-layer area with the card above it. While animating it paints
// a picture of the card, scaled about its attachment point and faded, and
// takes every press outside the card (closing the menu); the card itself
// shows once it has fully grown. Open and still, the layer is the card's
// place alone (its mask): a press elsewhere closes the menu and goes on to
// what it lands on, as a desktop menu lets it, except on the anchor, whose
// own press toggles the menu shut.
//
// A layer speaks to its menu only while it is the menu's layer: taken off
// (leave()), it hears no event from then on, though its deletion waits for a
// later turn, and a menu that goes before that turn takes it along. A layer
// left behind would place itself, on the next event of any widget, from a
// menu that is gone.
class Menu::Layer final : public QWidget {
 public:
  Layer(QWidget* overlay, Menu& menu) : QWidget(overlay), menu_(menu), card_(new MenuCardSurface(this)) {
    qApp->installEventFilter(this);
    setObjectName(QStringLiteral("menuLayer"));
    setAttribute(Qt::WA_NoMousePropagation);
    card_->setObjectName(QStringLiteral("menuCard"));
    card_->setCursor(Qt::ArrowCursor);
    // A press inside the card that its controls leave must not close it.
    card_->setAttribute(Qt::WA_NoMousePropagation);
    auto* layout = new QVBoxLayout(card_);
    layout->setContentsMargins(0, 0, 0, 0);
    overlay->installEventFilter(this);
    setGeometry(overlay->rect());
  }
  [[nodiscard]] QWidget* card() const { return card_; }

  void place() {
    QWidget* anchor = menu_.anchor();
    const bool onScreen = anchor->isVisible();
    const QRect anchorRect(anchor->mapTo(parentWidget(), QPoint(0, 0)), anchor->size());
    // Measured as it will show: the card stays hidden while it grows, and
    // its content takes the theme's fonts and paddings only once polished,
    // which would leave it narrower than its texts (a button's label cut,
    // a row's name over its picture).
    card_->ensurePolished();
    card_->setGeometry(menuCardGeometry(anchorRect, card_->sizeHint(), size(), menu_.alignment_,
                                        anchor->layoutDirection()));
    card_->setVisible(onScreen && !animating());
    fitMask();
    update();
  }
  ~Layer() override { qApp->removeEventFilter(this); }

  // Off the window and deaf from now on: no longer the menu's layer.
  void leave() {
    qApp->removeEventFilter(this);
    if (parentWidget()) parentWidget()->removeEventFilter(this);
    hide();
  }

  void frame() {
    const bool moving = animating();
    if (moving && picture_.isNull()) {
      // The card's picture at full size, taken once per run.
      card_->show();
      picture_ = card_->grab();
    }
    card_->setVisible(!moving && menu_.anchor()->isVisible());
    if (!moving) picture_ = QPixmap();
    fitMask();
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    if (!animating() || picture_.isNull()) return;
    const double t = menu_.animation_->value();
    const double scale = QEasingCurve(QEasingCurve::OutBack).valueForProgress(t);
    const double opacity = easeOutCurve().valueForProgress(t);
    const MenuAttachment attachment = menuAttachment(menu_.alignment_, menu_.anchor()->layoutDirection());
    const QPoint origin = alignmentPoint(card_->geometry(), attachment.cardPoint);
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setOpacity(std::clamp(opacity, 0.0, 1.0));
    painter.translate(origin);
    painter.scale(std::max(0.0, scale), std::max(0.0, scale));
    painter.translate(-origin);
    painter.drawPixmap(card_->geometry(), picture_);
  }
  void mousePressEvent(QMouseEvent* event) override {
    // Outside the card: close, and keep the press from what lies below.
    event->accept();
    if (menu_.controller_) menu_.controller_->close();
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
      setGeometry(parentWidget()->rect());
      place();
    }
    // What the card holds asks for another size (a text, a font, a row):
    // the card is measured and placed again.
    if (watched == card_ && event->type() == QEvent::LayoutRequest) place();
    if ((event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) &&
        watched->isWidgetType())
      closeOnPressElsewhere(static_cast<QWidget*>(watched));
    return QWidget::eventFilter(watched, event);
  }

 private:
  [[nodiscard]] bool animating() const { return menu_.animation_->isAnimating(); }

  void fitMask() {
    if (!animating() && card_->isVisible()) setMask(QRegion(card_->geometry()));
    else clearMask();
  }

  // A press that passed the layer by (outside the card, in this window)
  // closes the menu; the press itself goes on. One in another menu's layer
  // (a menu opened from this one's card) leaves it open.
  void closeOnPressElsewhere(QWidget* target) {
    if (target->window() != window()) return;
    for (const QWidget* up = target; up != nullptr; up = up->parentWidget())
      if (up->objectName() == QLatin1String("menuLayer")) return;
    QWidget* anchor = menu_.anchor();
    if (anchor == target || anchor->isAncestorOf(target)) return;
    if (menu_.controller_) menu_.controller_->close();
  }

  Menu& menu_;
  QWidget* card_;
  QPixmap picture_;
};

Menu::Menu(QWidget* anchor, QWidget* content, MenuController* controller, MenuAlignment alignment, QWidget* parent)
    : QWidget(parent),
      anchor_(anchor),
      content_(content),
      alignment_(alignment),
      animation_(new AnimationController(kMenuAnimation, this)) {
  setObjectName(QStringLiteral("menu"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(anchor_);
  content_->setParent(this);
  content_->hide();
  connect(animation_, &AnimationController::valueChanged, this, [this] {
    if (layer_) layer_->frame();
  });
  connect(animation_, &AnimationController::finished, this, [this](AnimationController::Status status) {
    if (status == AnimationController::Status::dismissed) removeLayer();
    else if (layer_) layer_->frame();
  });
  setController(controller);
}

Menu::~Menu() {
  watchAnchorChain(false);
  // At once, without the closing animation.
  if (layer_) {
    content_->setParent(this);
    delete layer_.data();
  }
  // Taken off and not deleted yet: it goes with the menu it refers to.
  delete leaving_.data();
}

QWidget* Menu::card() const { return layer_ ? layer_->card() : nullptr; }

QWidget* Menu::layer() const { return layer_.data(); }

void Menu::setController(MenuController* controller) {
  if (controller_ == controller) return;
  if (controller_) disconnect(controller_, nullptr, this, nullptr);
  controller_ = controller;
  if (controller_) connect(controller_, &MenuController::changed, this, &Menu::onControllerChanged);
  onControllerChanged();
}

void Menu::onControllerChanged() {
  const bool open = controller_ && controller_->isOpen();
  if (open && !layer_) showLayer();
  else if (!open && layer_ && animation_->status() != AnimationController::Status::reverse) hideLayer();
  // Opening again while the layer closes changes nothing on screen: the
  // layer goes when its run back has ended.
}

void Menu::showLayer() {
  layer_ = new Layer(overlayLayerOf(anchor_), *this);
  layer_->card()->layout()->addWidget(content_);
  content_->show();
  layer_->show();
  layer_->raise();
  layer_->place();
  watchAnchorChain(true);
  animation_->setValue(0);
  animation_->forward();
  layer_->frame();
}

void Menu::hideLayer() {
  animation_->reverse();
  if (layer_) layer_->frame();
}

void Menu::removeLayer() {
  if (!layer_) return;
  watchAnchorChain(false);
  content_->hide();
  content_->setParent(this);
  // Off the window and deaf at once: until it is deleted (on a later turn)
  // it would still take the presses meant for what lies beneath, and place
  // itself from this menu on every event.
  layer_->leave();
  layer_->deleteLater();
  delete leaving_.data();
  leaving_ = std::exchange(layer_, nullptr);
  // Open again in the meantime: a new layer now.
  if (controller_ && controller_->isOpen()) showLayer();
}

void Menu::watchAnchorChain(bool watch) {
  for (const QPointer<QWidget>& widget : watched_)
    if (widget) widget->removeEventFilter(this);
  watched_.clear();
  if (!watch || !layer_) return;
  // The anchor moves when any of its ancestors below the layer moves (a scroll).
  for (QWidget* widget = anchor_; widget != nullptr && widget != layer_->parentWidget();
       widget = widget->parentWidget()) {
    widget->installEventFilter(this);
    watched_.append(widget);
  }
}

bool Menu::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
      if (layer_ && watched != layer_) layer_->place();
      break;
    default:
      break;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace ravureda

#include "moc_menu.cpp"
