#include "quelva_ravureda/src/widgets/side_panel.h"

#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_g.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/config/theme/theme_style_sheet.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/widgets/animation_controller.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/flow_layout.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/overlay_layer.h"
#include "quelva_ravureda/src/widgets/quelva_card.h"

#include <QHBoxLayout>
#include <algorithm>
#include <cmath>
#include <QLabel>
#include <QEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace ravureda {
namespace {

constexpr double kSidePanelFrom = 500;
// A sheet dragged down this far (logical pixels) closes.
constexpr double kSheetCloseDrag = 80;
constexpr std::chrono::milliseconds kPanelEntry{300};

// A side panel's card is as wide as it asks, or, in a window too narrow for
// that beside the margins and the close button, as wide as the window
// leaves: decided again on every resize of the window, so that a panel
// opened wide never reaches past a window made narrow.
// A sheet never grows shorter while it is open: when a part of its content
// hides (a switch turned off hides what it governs), its room stays blank
// rather than the sheet's top, and all it holds, moving down under the
// pointer that pressed.
class SheetHeightKeeper final : public QObject {
 public:
  explicit SheetHeightKeeper(QWidget* card) : QObject(card), card_(card) { card->installEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // A hidden card's resizes come before its first layout; from its show on
    // they are the sheet's.
    if (watched == card_ && (event->type() == QEvent::Show || (event->type() == QEvent::Resize && card_->isVisible()))) {
      const int height = card_->height();
      if (height > card_->minimumHeight()) card_->setMinimumHeight(std::min(height, card_->maximumHeight()));
    }
    return false;
  }

 private:
  QWidget* card_;
};

class PanelWidthKeeper final : public QObject {
 public:
  PanelWidthKeeper(QWidget* frame, QWidget* card, double width, QWidget* besides)
      : QObject(frame), frame_(frame), card_(card), width_(width), besides_(besides) {
    frame->installEventFilter(this);
    fit();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == frame_ && (event->type() == QEvent::Show || event->type() == QEvent::ParentChange)) watchWindow();
    if (watched == window_ && event->type() == QEvent::Resize) fit();
    return false;
  }

 private:
  void watchWindow() {
    QWidget* now = frame_->window();
    if (now == window_) return;
    if (window_) window_->removeEventFilter(this);
    window_ = now;
    if (window_ != frame_) window_->installEventFilter(this);
    fit();
  }
  void fit() {
    const UiScale& scale = UiScale::instance();
    int wanted = scale.px(width_);
    if (window_ && window_ != frame_) {
      const int beside = 2 * scale.px(12) + (besides_ ? besides_->sizeHint().width() : 0);
      wanted = std::max(scale.px(200), std::min(wanted, window_->width() - beside));
    }
    card_->setFixedWidth(wanted);
  }

  QWidget* frame_;
  QWidget* card_;
  double width_;
  QPointer<QWidget> besides_;
  QPointer<QWidget> window_;
};

// The chip of one action: icon-less label, red tint when destructive.
QPushButton* panelActionChip(const PanelAction& action) {
  auto* chip = new QPushButton;
  chip->setObjectName(QStringLiteral("panelActionChip"));
  bindTexts(chip, [chip, label = action.label] { chip->setText(label.text()); });
  const UiScale& scale = UiScale::instance();
  if (action.isDestructive) {
    const ThemeRoles& roles = currentTheme().roles;
    // As tall as the other chips: the buttons' least height holds the text,
    // so the padding is only across.
    chip->setStyleSheet(QStringLiteral("QPushButton { background: %1; border: 1px solid %2; color: %3;"
                                       " border-radius: %4px; padding: 0 %5px; }")
                            .arg(cssColor(ThemeRoles::tint(roles.danger, 10)), cssColor(ThemeRoles::tint(roles.danger, 30)),
                                 cssColor(currentTheme().readable(roles.dangerStrong, ThemeRoles::tint(roles.danger, 10))))
                            .arg(scale.px(8))
                            .arg(scale.px(12)));
  } else {
    setThemeRole(chip, ThemeRole::outlinedButton);
  }
  QObject::connect(chip, &QPushButton::clicked, chip, [run = action.onPressed] {
    if (run) run();
  });
  return chip;
}

// The rule of the header: of the open side panels of `layer`, only the
// topmost shows its floating close button (its children run from the bottom
// up).
void showOnlyTheTopSidePanelsClose(QWidget* layer) {
  if (layer == nullptr) return;
  bool top = true;
  const QObjectList& children = layer->children();
  for (auto it = children.crbegin(); it != children.crend(); ++it) {
    auto* route = qobject_cast<PanelRoute*>(*it);
    if (route == nullptr || route->isClosed() || !route->isSidePanel()) continue;
    if (auto* close = route->findChild<QWidget*>(QStringLiteral("panelCloseCard"))) close->setVisible(top);
    top = false;
  }
}

}  // namespace

bool opensSidePanel(double windowWidth, PanelMode mode) {
  return windowWidth >= kSidePanelFrom && mode != PanelMode::sheet;
}

double logicalWindowWidthOf(const QWidget* context) {
  return context->window()->width() / UiScale::instance().zoom();
}

double logicalWindowHeightOf(const QWidget* context) {
  return context->window()->height() / UiScale::instance().zoom();
}

PanelRoute::PanelRoute(QWidget* context, bool sidePanel, bool barrierDismissible)
    : ModalOverlay(context, barrierDismissible), sidePanel_(sidePanel) {
  setObjectName(sidePanel ? QStringLiteral("sidePanelRoute") : QStringLiteral("bottomSheetRoute"));
  setPaintsCardSurface(false);
  setPlacement(sidePanel ? Placement::trailingEdge : Placement::bottom);
  auto* layout = new QVBoxLayout(card());
  layout->setContentsMargins(0, 0, 0, 0);
}

void PanelRoute::setBody(QWidget* body) {
  body_ = body;
  card()->layout()->addWidget(body);
  if (!sidePanel_) return;
  // Only the topmost side panel shows its close button, from its opening to
  // its closing or its deletion.
  QWidget* layer = parentWidget();
  showOnlyTheTopSidePanelsClose(layer);
  connect(this, &ModalOverlay::closed, layer, [layer] { showOnlyTheTopSidePanelsClose(layer); });
  connect(this, &QObject::destroyed, layer, [layer] { showOnlyTheTopSidePanelsClose(layer); });
  // Slides in from fully outside the trailing edge.
  entry_ = new AnimationController(kPanelEntry, this);
  connect(entry_, &AnimationController::valueChanged, this, &PanelRoute::slide);
  connect(entry_, &AnimationController::finished, this, [this] {
    layout()->invalidate();
    layout()->activate();
  });
  card()->installEventFilter(this);
  entry_->forward();
  layout()->activate();
  slide();
}

bool PanelRoute::eventFilter(QObject* watched, QEvent* event) {
  // Whenever the layout puts the card at its place while it enters, it goes
  // back to where the entry has brought it.
  if (watched == card() && (event->type() == QEvent::Move || event->type() == QEvent::Resize) && !sliding_ &&
      entry_ != nullptr && entry_->isAnimating())
    slide();
  return ModalOverlay::eventFilter(watched, event);
}

double PanelRoute::entryOffset() const {
  if (entry_ == nullptr) return 0;
  return 1.0 - easeOutCubicCurve().valueForProgress(entry_->value());
}

void PanelRoute::slide() {
  // The place is the trailing edge itself: the layer has no margins here.
  const int shift = int(std::lround(entryOffset() * card()->width()));
  const bool rtl = layoutDirection() == Qt::RightToLeft;
  const int home = rtl ? 0 : width() - card()->width();
  sliding_ = true;
  card()->move(home + (rtl ? -shift : shift), card()->y());
  sliding_ = false;
}

void PanelRoute::mousePressEvent(QMouseEvent* event) {
  if (!sidePanel_ && card()->geometry().contains(event->position().toPoint())) {
    dragStart_ = event->position().toPoint();
    event->accept();
    return;
  }
  ModalOverlay::mousePressEvent(event);
}

void PanelRoute::mouseMoveEvent(QMouseEvent* event) {
  if (!dragStart_) return;
  // The sheet follows the pointer down, never up.
  const int down = std::max(0, event->position().toPoint().y() - dragStart_->y());
  card()->move(card()->x(), height() - card()->height() + down);
  event->accept();
}

void PanelRoute::mouseReleaseEvent(QMouseEvent* event) {
  if (!dragStart_) return;
  const int down = event->position().toPoint().y() - dragStart_->y();
  dragStart_.reset();
  event->accept();
  // Dragging down closes whatever barrierDismissible says.
  if (down >= UiScale::instance().px(kSheetCloseDrag)) {
    dismiss();
    return;
  }
  layout()->invalidate();
  layout()->activate();
}

PanelRoute* showPanel(QWidget* context, const std::function<QWidget*(PanelRoute& route)>& builder, PanelMode mode,
                      bool barrierDismissible, std::optional<QColor> barrierColor) {
  const bool side = opensSidePanel(logicalWindowWidthOf(context), mode);
  auto* route = new PanelRoute(context, side, barrierDismissible);
  if (barrierColor) route->setBarrierColor(*barrierColor);
  route->setBody(builder(*route));
  return route;
}

QToolButton* panelCloseButton(std::function<void()> onClose) {
  auto* button = new QToolButton;
  button->setObjectName(QStringLiteral("panelCloseButton"));
  setThemeRole(button, ThemeRole::iconButton);
  bindTexts(button, [button] { button->setToolTip(LocaleSettings::instance().currentTranslations().g().close()); });
  const Theme theme = currentTheme();
  UiScale::instance().bind(button, [button, theme] {
    const int size = UiScale::instance().px(20);
    button->setIcon(lineIcon(LineIcon::close, theme.colorScheme.onSurface, size));
    button->setIconSize(QSize(size, size));
  });
  QObject::connect(button, &QToolButton::clicked, button, [onClose = std::move(onClose)] {
    if (onClose) onClose();
  });
  return button;
}

QuelvaCard* panelCard(QWidget* child) {
  QuelvaCard::Options options;
  options.radius = 28;
  options.clip = ClipBehavior::hardEdge;
  options.blur = 5;
  // A frosted panel hides the screen behind it; without a live blur a
  // translucent fill let that screen show through sharp under the panel's
  // own texts, so the fill is opaque.
  options.backgroundAlpha = 255;
  return new QuelvaCard(child, options);
}

QWidget* framePanelCard(QuelvaCard* card, bool sidePanel, double width, double windowHeight, bool closeButton,
                        std::function<void()> onClose) {
  auto* frame = new QWidget;
  frame->setObjectName(sidePanel ? QStringLiteral("sidePanelFrame") : QStringLiteral("sheetFrame"));
  const UiScale& scale = UiScale::instance();
  if (sidePanel) {
    // Laid out from the start edge, so the close button comes first and sits
    // on the side towards the window's centre in either direction.
    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    QWidget* besides = nullptr;
    if (closeButton) {
      QuelvaCard::Options small;
      small.blur = 10;
      auto* holder = new QuelvaCard(panelCloseButton(std::move(onClose)), small);
      besides = holder;
      holder->setObjectName(QStringLiteral("panelCloseCard"));
      // Hidden while another side panel lies over this one, it keeps its room.
      QSizePolicy keepsRoom = holder->sizePolicy();
      keepsRoom.setRetainSizeWhenHidden(true);
      holder->setSizePolicy(keepsRoom);
      holder->contentLayout()->setContentsMargins(scale.margins(4));
      auto* column = new QVBoxLayout;
      column->setContentsMargins(0, scale.px(24), 0, 0);
      column->addWidget(holder);
      column->addStretch(1);
      row->addLayout(column);
    }
    new PanelWidthKeeper(frame, card, width, besides);
    auto* margin = new QVBoxLayout;
    margin->setContentsMargins(scale.margins(12));
    margin->addWidget(card);
    row->addLayout(margin);
    return frame;
  }
  auto* column = new QVBoxLayout(frame);
  column->setContentsMargins(scale.px(12), 0, scale.px(12), scale.px(12));
  column->setSpacing(0);
  column->addWidget(new ButtomSheetHandler);
  card->setMaximumHeight(scale.px(windowHeight * 0.8));
  new SheetHeightKeeper(card);
  column->addWidget(card);
  return frame;
}

StandardPanelContent::StandardPanelContent(PanelRoute& route, QWidget* child, Options options)
    : side_(opensSidePanel(logicalWindowWidthOf(&route), options.mode)) {
  setObjectName(QStringLiteral("standardPanelContent"));
  auto* body = new QWidget;
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(child, 1);
  if (!options.actions.isEmpty()) {
    actionRow_ = new QWidget;
    actionRow_->setObjectName(QStringLiteral("panelActionRow"));
    auto* row = new QHBoxLayout(actionRow_);
    row->setContentsMargins(UiScale::instance().margins(12));
    // Aligned to the end, unless one action is a row of its own that asks
    // for the whole width (and lays out its parts itself).
    const bool oneFullRow = options.actions.size() == 1 &&
                            (int(options.actions.first()->sizePolicy().horizontalPolicy()) & int(QSizePolicy::ExpandFlag)) != 0;
    if (!oneFullRow) row->addStretch(1);
    for (QWidget* action : options.actions) row->addWidget(action);
    column->addWidget(actionRow_);
  }
  QPointer<PanelRoute> routePointer(&route);
  std::function<void()> onClose = options.onClose ? options.onClose : [routePointer] {
    if (routePointer) routePointer->dismiss();
  };
  QWidget* frame = framePanelCard(panelCard(body), side_, options.width, logicalWindowHeightOf(&route),
                                  options.showCloseButton, std::move(onClose));
  closeButton_ = frame->findChild<QToolButton*>(QStringLiteral("panelCloseButton"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(frame);
}

PanelContent::PanelContent(PanelRoute& route, QWidget* leading, FormText title, FormText description, bool isActive,
                           QWidget* trailing, const QList<PanelAction>& actions) {
  setObjectName(QStringLiteral("panelContent"));
  const Theme theme = currentTheme();
  const UiScale& scale = UiScale::instance();
  const bool wide = logicalWindowWidthOf(&route) >= kSidePanelFrom;
  if (wide) {
    setFixedWidth(scale.px(480));
  } else {
    setMaximumHeight(scale.px(logicalWindowHeightOf(&route) * 0.9));
  }
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet(QStringLiteral("QWidget#panelContent { background: %1; border-top-left-radius: %2px;"
                               " border-top-right-radius: %2px; }")
                    .arg(cssColor(theme.colorScheme.surface))
                    .arg(wide ? 0 : scale.px(20)));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(scale.margins(20));
  column->setSpacing(0);

  auto* top = new QHBoxLayout;
  QPointer<PanelRoute> routePointer(&route);
  top->addWidget(panelCloseButton([routePointer] {
    if (routePointer) routePointer->dismiss();
  }));
  top->addStretch(1);
  if (isActive) {
    auto* badge = new QLabel;
    badge->setObjectName(QStringLiteral("panelActiveBadge"));
    bindTexts(badge, [badge] {
      badge->setText(QStringLiteral("✓ ") + LocaleSettings::instance().currentTranslations().g().active());
    });
    TextStyle style = theme.textTheme.labelSmall;
    style.size = 12;
    style.weight = 600;
    badge->setFont(scale.font(style));
    badge->setStyleSheet(QStringLiteral("color: %1; background: %2; border-radius: %3px; padding: %4px %5px;")
                             .arg(cssColor(theme.readable(theme.roles.successStrong, ThemeRoles::tint(theme.roles.success, 15))),
                                  cssColor(ThemeRoles::tint(theme.roles.success, 15)))
                             .arg(scale.px(6))
                             .arg(scale.px(4))
                             .arg(scale.px(8)));
    top->addWidget(badge);
  } else if (trailing != nullptr) {
    top->addWidget(trailing);
  }
  column->addLayout(top);
  column->addSpacing(scale.px(16));
  if (leading != nullptr) {
    leading->setFixedSize(scale.size(64, 64));
    column->addWidget(leading, 0, Qt::AlignHCenter);
  }
  column->addSpacing(scale.px(16));
  auto* name = new QLabel;
  name->setObjectName(QStringLiteral("panelTitle"));
  name->setTextFormat(Qt::PlainText);
  TextStyle headline = theme.textTheme.headlineSmall;
  headline.weight = 600;
  name->setFont(scale.font(headline));
  column->addWidget(name);
  column->addSpacing(scale.px(8));
  auto* about = new QLabel;
  about->setTextFormat(Qt::PlainText);
  about->setWordWrap(true);
  about->setFont(scale.font(theme.textTheme.bodyMedium));
  about->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(theme.colorScheme.onSurfaceVariant)));
  column->addWidget(about);
  // The name on the reading side of the language of the moment, whatever
  // script it is written in: a label aligns by its text's own direction,
  // which would put a Latin name at the left of an Arabic panel.
  const PanelRoute* side = &route;
  bindTexts(this, [name, about, side, title = std::move(title), description = std::move(description)] {
    name->setAlignment(startSide(*side) | Qt::AlignVCenter);
    name->setText(title.text());
    about->setText(description.text());
  });
  if (!actions.isEmpty()) {
    column->addSpacing(scale.px(16));
    // The chips go on to further lines rather than cut their labels.
    auto* chips = new FlowLayout(scale.px(8), scale.px(8));
    for (const PanelAction& action : actions) chips->addWidget(panelActionChip(action));
    column->addLayout(chips);
  }
  column->addStretch(1);
}

}  // namespace ravureda

#include "moc_side_panel.cpp"
