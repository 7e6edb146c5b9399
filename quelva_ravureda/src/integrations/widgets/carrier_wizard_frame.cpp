/*
 * Builds the stepped wizard with its selectable tiles, and opens such wizards in a panel.
 * setHeader changes the step and animates the bars, while setBody swaps the content and animates a
 * separate slide. The slide takes its direction from the last step change, so setHeader has to
 * come before setBody when moving between steps. During a slide the stage places both bodies by
 * hand on each tick, and the leaving one is deleted at the end. The opening functions capture
 * copies and guarded pointers because their work may run after the caller has returned.
 */
#include "quelva_ravureda/src/integrations/widgets/carrier_wizard_frame.h"

#include "quelva/stores/store.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_desktop_update.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/widgets/animation_controller.h"
#include "quelva_ravureda/src/stores/bloc/reravuza_stores_bloc.h"
#include "quelva_ravureda/src/widgets/quelva_card.h"
#include "quelva_ravureda/src/widgets/side_panel.h"

#include <QEvent>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>
#include <QPen>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>

namespace ravureda {

namespace {

constexpr std::chrono::milliseconds kWizardStepMove{280};
constexpr std::chrono::milliseconds kWizardTileMove{220};
// How far a body slides, as a share of the body's width.
constexpr double kWizardBodySlide = 0.25;

// A widget that paints with the given function.
class WizardPainted final : public QWidget {
 public:
  explicit WizardPainted(std::function<void(QPainter&, const QRect&)> paint) : paint_(std::move(paint)) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paint_(painter, rect());
  }

 private:
  std::function<void(QPainter&, const QRect&)> paint_;
};

// Blends each channel linearly, alpha included: from alpha 0.2 to 1.0 at `t` 0.5 gives 0.6. Keep
// `t` within 0 to 1, since values beyond it can leave the range QColor accepts.
QColor wizardMix(const QColor& from, const QColor& to, double t) {
  return QColor::fromRgbF(from.redF() + (to.redF() - from.redF()) * t, from.greenF() + (to.greenF() - from.greenF()) * t,
                          from.blueF() + (to.blueF() - from.blueF()) * t,
                          from.alphaF() + (to.alphaF() - from.alphaF()) * t);
}

// A body's opacity while it moves; none once it stands still, so that its
// text is drawn directly.
void wizardSetOpacity(QWidget* widget, std::optional<double> opacity) {
  auto* effect = qobject_cast<QGraphicsOpacityEffect*>(widget->graphicsEffect());
  if (!opacity) {
    // Removing the effect also deletes it, so `effect` must not be used after this call.
    if (effect) widget->setGraphicsEffect(nullptr);
    return;
  }
  // Created on the first tick of a move and reused on the later ones; the widget owns it once it
  // is set.
  if (!effect) {
    effect = new QGraphicsOpacityEffect(widget);
    widget->setGraphicsEffect(effect);
  }
  effect->setOpacity(*opacity);
}

}  // namespace

// Holds the shown body and, while a step moves, the leaving one, each placed
// by hand at its offset; it asks the frame's layout for the shown body's size.
class CarrierWizardFrame::Stage final : public QWidget {
 public:
  explicit Stage(CarrierWizardFrame* frame) : frame_(frame) { setObjectName(QStringLiteral("carrierWizardStage")); }

  // The size hints come from the shown body alone. The leaving body has no say, so the layout
  // follows the new body from the start of a slide.
  [[nodiscard]] QSize sizeHint() const override { return frame_->body_ ? frame_->body_->sizeHint() : QSize(0, 0); }
  [[nodiscard]] QSize minimumSizeHint() const override {
    return frame_->body_ ? frame_->body_->minimumSizeHint() : QSize(0, 0);
  }
  [[nodiscard]] bool hasHeightForWidth() const override {
    return frame_->body_ && frame_->body_->hasHeightForWidth();
  }
  [[nodiscard]] int heightForWidth(int width) const override {
    return frame_->body_ ? frame_->body_->heightForWidth(width) : 0;
  }

  // Needs to run after any change of size, body or progress. With a width of 400 the slide is 100:
  // moving forward, left to right, at an eased `t` of 0.25 the new body stands at +75 with opacity
  // 0.25 and the leaving one at -25 with opacity 0.75.
  void place() {
    const bool moving = frame_->bodyMove_->isAnimating();
    // bodyMove() is plain progress; the easing is applied here. At rest `t` is 1, which gives the
    // body offset zero and no opacity effect.
    const double t = moving ? easeInOutCubicCurve().valueForProgress(frame_->bodyMove()) : 1.0;
    // Forward, the new body comes from the reading end.
    const int towardEnd = layoutDirection() == Qt::RightToLeft ? -1 : 1;
    // Direction and reading order multiply: going back in a right-to-left layout gives -1 times
    // -1, so the new body enters from the right, where reading starts.
    const int sign = (frame_->movingForward_ ? 1 : -1) * towardEnd;
    const double slide = width() * kWizardBodySlide;
    if (QWidget* body = frame_->body_) {
      body->setGeometry(rect().translated(qRound(sign * slide * (1.0 - t)), 0));
      wizardSetOpacity(body, moving ? std::optional<double>(t) : std::nullopt);
    }
    if (QWidget* leaving = frame_->leaving_) {
      leaving->setGeometry(rect().translated(qRound(-sign * slide * t), 0));
      wizardSetOpacity(leaving, 1.0 - t);
    }
  }

 protected:
  void resizeEvent(QResizeEvent*) override { place(); }
  bool event(QEvent* event) override {
    // The shown body's own layout changed: its size hint may have too.
    if (event->type() == QEvent::LayoutRequest) {
      // The stage has no layout of its own, so a change in a body's hint arrives as this event.
      // updateGeometry passes it on to the frame's column, and place() covers the case where the
      // stage's size stays the same.
      updateGeometry();
      place();
    }
    return QWidget::event(event);
  }

 private:
  CarrierWizardFrame* frame_;
};

// Two controllers of equal length run independently: `move_` follows the step number and
// `bodyMove_` the body's identity, so either can move without the other.
CarrierWizardFrame::CarrierWizardFrame(int stepCount, QWidget* parent)
    : QWidget(parent),
      stepCount_(stepCount),
      bodyMove_(new AnimationController(kWizardStepMove, this)),
      move_(new AnimationController(kWizardStepMove, this)) {
  setObjectName(QStringLiteral("carrierWizard"));
  const UiScale& scale = UiScale::instance();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(scale.px(16), scale.px(16), scale.px(16), scale.px(16));
  column->setSpacing(scale.px(12));

  auto* head = new QHBoxLayout;
  head->setSpacing(scale.px(12));
  // The colour and glyph are read at paint time, so setHeader only has to store them and ask for
  // an update.
  icon_ = new WizardPainted([this](QPainter& painter, const QRect& area) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(withOpacity(iconColor_, 15));
    // Drawn one pixel in on each side so that the smoothed edge is not cut off by the widget's
    // bounds.
    painter.drawEllipse(area.adjusted(1, 1, -1, -1));
    painter.setPen(iconColor_);
    QFont font = painter.font();
    font.setPixelSize(area.height() / 2);
    painter.setFont(font);
    painter.drawText(area, Qt::AlignCenter, glyph_);
  });
  icon_->setFixedSize(scale.px(44), scale.px(44));
  head->addWidget(icon_, 0, Qt::AlignTop);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(scale.px(2));
  title_ = new QLabel;
  title_->setObjectName(QStringLiteral("carrierWizardTitle"));
  title_->setWordWrap(true);
  QFont big = title_->font();
  big.setPixelSize(scale.px(18));
  big.setBold(true);
  title_->setFont(big);
  subtitle_ = new QLabel;
  subtitle_->setObjectName(QStringLiteral("carrierWizardSubtitle"));
  subtitle_->setWordWrap(true);
  texts->addWidget(title_);
  texts->addWidget(subtitle_);
  head->addLayout(texts, 1);
  pill_ = new QLabel;
  pill_->setObjectName(QStringLiteral("carrierWizardPill"));
  pill_->setAlignment(Qt::AlignCenter);
  pill_->setContentsMargins(scale.px(10), scale.px(4), scale.px(10), scale.px(4));
  head->addWidget(pill_, 0, Qt::AlignTop);
  // Adding the row to the column also gives its labels and icon this frame as their parent, which
  // then owns them.
  column->addLayout(head);

  bars_ = new WizardPainted([this](QPainter& painter, const QRect& area) {
    const ColorScheme& scheme = currentTheme().colorScheme;
    const double t = move_->isAnimating() ? move_->value() : 1.0;
    const double gap = UiScale::instance().px(6);
    // The step count must be at least 1, as it divides here. Three bars in 312 pixels with gaps of
    // 6 are (312 - 12) / 3 = 100 wide and start at 0, 106 and 212.
    const double width = (area.width() - gap * (stepCount_ - 1)) / stepCount_;
    const QColor off = withOpacity(scheme.outline, 20);
    for (int i = 0; i < stepCount_; ++i) {
      // Each bar blends from its look under `shownStep_` to its look under `step_`. Going from
      // step 0 to 1 at `t` 0.5, bar 0 stays primary and shrinks from 5 to 4.5 before scaling, bar
      // 1 is half coloured and grows from 4 to 4.5, and bar 2 does not change.
      const bool wasOn = i <= shownStep_;
      const bool on = i <= step_;
      const double fromHeight = i == shownStep_ ? 5 : 4;
      const double toHeight = i == step_ ? 5 : 4;
      const double height = UiScale::instance().px(fromHeight + (toHeight - fromHeight) * t);
      const QColor color = wizardMix(wasOn ? scheme.primary : off, on ? scheme.primary : off, t);
      QPainterPath bar;
      // The bars fill from the reading start.
      const double lead = i * (width + gap);
      // Mirrored for right-to-left: in the same 312 pixels bar 0 starts at 212 instead of 0.
      const double x = layoutDirection() == Qt::RightToLeft ? area.width() - lead - width : lead;
      bar.addRoundedRect(QRectF(x, (area.height() - height) / 2, width, height), height / 2, height / 2);
      painter.fillPath(bar, color);
    }
  });
  bars_->setObjectName(QStringLiteral("carrierWizardBars"));
  bars_->setFixedHeight(scale.px(8));
  column->addWidget(bars_);
  connect(move_, &AnimationController::valueChanged, bars_, [this] { bars_->update(); });

  stage_ = new Stage(this);
  stage_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
  column->addWidget(stage_, 1);
  connect(bodyMove_, &AnimationController::valueChanged, stage_, [this] { stage_->place(); });
  // The leaving body is kept until the slide ends, then hidden and deleted. The last place()
  // leaves the shown body at offset zero and, with the controller idle, without its opacity
  // effect.
  connect(bodyMove_, &AnimationController::finished, stage_, [this] {
    if (leaving_) {
      leaving_->hide();
      leaving_->deleteLater();
      leaving_ = nullptr;
    }
    stage_->place();
  });

  auto* barBody = new QWidget;
  auto* bar = new QHBoxLayout(barBody);
  back_ = new QPushButton;
  back_->setObjectName(QStringLiteral("carrierWizardBack"));
  back_->setFlat(true);
  forward_ = new QPushButton;
  forward_->setObjectName(QStringLiteral("carrierWizardForward"));
  forward_->setDefault(true);
  bar->addWidget(back_);
  bar->addStretch();
  bar->addWidget(forward_);
  column->addWidget(new QuelvaCard(barBody));
}

CarrierWizardFrame::~CarrierWizardFrame() = default;

void CarrierWizardFrame::setHeader(const QString& glyph, const QColor& color, const QString& title,
                                   const QString& subtitle, int step) {
  glyph_ = glyph;
  iconColor_ = color;
  icon_->update();
  title_->setText(title);
  subtitle_->setText(subtitle);
  const QColor muted = currentTheme().roles.mutedText;
  // The name carries the alpha (HexArgb) because a plain colour name would drop it and show the
  // muted text opaque. The styles are set on each call, so they take the theme current at that
  // time.
  subtitle_->setStyleSheet(QStringLiteral("color: %1;").arg(muted.name(QColor::HexArgb)));
  const QColor primary = currentTheme().colorScheme.primary;
  pill_->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 10px; font-weight: bold;")
                           .arg(withOpacity(primary, 12).name(QColor::HexArgb), primary.name(QColor::HexArgb)));
  // Calling again with the same step refreshes texts and colours but leaves the bars' move and the
  // slide direction as they were.
  if (step != step_) {
    movingForward_ = step > step_;
    // The old step has to be saved before it is overwritten, as the bars blend away from it.
    shownStep_ = step_;
    step_ = step;
    move_->setValue(0);
    move_->forward();
  }
  pill_->setText(pillText());
  bars_->update();
}

// Steps count from zero and the pill from one: step 0 of 3 reads "1/3".
QString CarrierWizardFrame::pillText() const { return QStringLiteral("%1/%2").arg(step_ + 1).arg(stepCount_); }

// `body` must not be null, and must be a new widget rather than the one shown, since the shown one
// is deleted. Pointers into the previous body are not to be kept after this call.
void CarrierWizardFrame::setBody(QWidget* body, const QString& identity) {
  // A move still under way ends here: its leaving body goes at once.
  if (leaving_) {
    leaving_->hide();
    leaving_->deleteLater();
    leaving_ = nullptr;
  }
  QWidget* old = body_;
  // The first body has nothing to replace, so it appears without a slide whatever its identity.
  const bool moves = old && identity != identity_;
  body_ = body;
  identity_ = identity;
  // The stage becomes the owner, and the new child lies above the leaving one while they overlap.
  body->setParent(stage_);
  if (moves) {
    // It may still be pressed while it leaves; nothing on it should act.
    old->setEnabled(false);
    leaving_ = old;
    bodyMove_->setValue(0);
    bodyMove_->forward();
  } else if (old) {
    old->hide();
    // Deleted later rather than at once, because this call may come from a signal of a button
    // inside the old body.
    old->deleteLater();
  }
  // Changing the parent hides a widget, so it has to be shown again explicitly.
  body->show();
  // The hints now come from the new body, so the column has to ask for them again; place() then
  // sets its geometry without waiting for a tick or a resize.
  stage_->updateGeometry();
  stage_->place();
}

double CarrierWizardFrame::bodyMove() const { return bodyMove_->isAnimating() ? bodyMove_->value() : 1.0; }

CarrierWizardTile::CarrierWizardTile(const QString& text, bool selected, int minimumHeight)
    : QPushButton(text), move_(new AnimationController(kWizardTileMove, this)) {
  setCheckable(true);
  setChecked(selected);
  setMinimumHeight(UiScale::instance().px(minimumHeight));
  setCursor(Qt::PointingHandCursor);
  // The check state and the value are set before `toggled` is connected, so a tile created as
  // selected starts out finished instead of animating.
  move_->setValue(selected ? 1.0 : 0.0);
  connect(this, &QAbstractButton::toggled, this, [this](bool on) {
    if (on)
      move_->forward();
    else
      move_->reverse();
  });
  connect(move_, &AnimationController::valueChanged, this, [this] { update(); });
}

CarrierWizardTile::~CarrierWizardTile() = default;

double CarrierWizardTile::selection() const { return move_->value(); }

// Measures every line in bold, the widest case, so choosing a tile does not change its hint. The
// 56 added to the width are three gaps of 12 and the check's 20: at scale 1 a line of 100 gives
// 156, and one of 500 is capped at 360 and gives 416.
QSize CarrierWizardTile::sizeHint() const {
  const UiScale& scale = UiScale::instance();
  QFont bold = font();
  bold.setBold(true);
  const QFontMetrics metrics(bold);
  const QStringList lines = text().split(QLatin1Char('\n'));
  int width = 0;
  for (const QString& line : lines) width = std::max(width, metrics.horizontalAdvance(line));
  const int height = lines.size() * metrics.height() + scale.px(24);
  return {std::min(width, scale.px(360)) + scale.px(24 + 20 + 12), std::max(height, minimumHeight())};
}

// The width may shrink far below the text because painting elides each line; the height may not,
// so no line is lost.
QSize CarrierWizardTile::minimumSizeHint() const {
  return {UiScale::instance().px(96), std::max(minimumHeight(), sizeHint().height())};
}

void CarrierWizardTile::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const UiScale& scale = UiScale::instance();
  const Theme& theme = currentTheme();
  const QColor primary = theme.colorScheme.primary;
  const QColor outline = withOpacity(theme.colorScheme.outline, 40);
  const double t = easeInOutCurve().valueForProgress(selection());
  if (!isEnabled()) painter.setOpacity(0.5);
  const double border = scale.px(1) * (1.0 + t);
  const double radius = scale.px(12);
  // The larger bottom margin leaves room for the shadow, which is the same box moved down by 2.
  const QRectF box = QRectF(rect()).adjusted(scale.px(2), scale.px(1), -scale.px(2), -scale.px(3));
  painter.setPen(Qt::NoPen);
  if (t > 0) {
    painter.setBrush(withOpacity(theme.roles.shadow, 14 * t));
    painter.drawRoundedRect(box.translated(0, scale.px(2)), radius, radius);
  }
  // The card colour goes over the shadow, leaving only the strip below the box visible. The tint
  // has to follow, or this fill would cover it.
  painter.setBrush(theme.cardColor);
  painter.drawRoundedRect(box, radius, radius);
  const double tint = 8 * t + (underMouse() ? 3 : 0);
  if (tint > 0) {
    painter.setBrush(withOpacity(primary, tint));
    painter.drawRoundedRect(box, radius, radius);
  }
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(wizardMix(outline, primary, t), border));
  // A pen is centred on its path, so the box shrinks by half the border: a width of 2 moves it in
  // by 1 and the outer edge stays put as the border grows.
  const double inset = border / 2;
  painter.drawRoundedRect(box.adjusted(inset, inset, -inset, -inset), radius, radius);

  // The check at the reading end: an empty ring that fills when chosen.
  const bool rtl = layoutDirection() == Qt::RightToLeft;
  const double mark = scale.px(20);
  const double pad = scale.px(12);
  const QRectF check(rtl ? box.left() + pad : box.right() - pad - mark, box.center().y() - mark / 2, mark, mark);
  painter.setPen(QPen(wizardMix(outline, primary, t), scale.px(1.5)));
  painter.setBrush(withOpacity(primary, 100 * t));
  painter.drawEllipse(check.adjusted(1, 1, -1, -1));
  if (t > 0) {
    painter.setPen(withOpacity(theme.colorScheme.onPrimary, 100 * t));
    QFont small = font();
    small.setPixelSize(static_cast<int>(mark * 0.6));
    small.setBold(true);
    painter.setFont(small);
    painter.drawText(check, Qt::AlignCenter, QStringLiteral("✓"));
  }

  // The title, bold once chosen, and the dimmed subtitle, each on one line.
  const QStringList lines = text().split(QLatin1Char('\n'));
  // Leaves out the check and a gap beside it. At scale 1, a left-to-right tile 200 wide has its
  // box from 2 to 198, the words from 14 to 154 and the check from 166 to 186.
  const QRectF words = box.adjusted(rtl ? pad + mark + pad : pad, pad / 2, rtl ? -pad : -(pad + mark + pad), -pad / 2);
  QFont title = font();
  // The weight cannot be blended, so it switches halfway through the move.
  title.setBold(t >= 0.5);
  QFont subtitle = font();
  // QFontInfo gives a real pixel size even for a font set in points, where the font itself reports
  // -1. The lower limit of 1 keeps setPixelSize valid.
  subtitle.setPixelSize(std::max(1, QFontInfo(font()).pixelSize() - scale.px(1)));
  const QFontMetricsF titleMetrics(title);
  const QFontMetricsF subtitleMetrics(subtitle);
  // The lines are centred as one block: a title of 16 and a subtitle of 14 make 30, so the first
  // line starts 15 above the centre.
  double height = titleMetrics.height();
  for (int i = 1; i < lines.size(); ++i) height += subtitleMetrics.height();
  double y = words.center().y() - height / 2;
  // Resolves left to right or left for the layout direction and marks it absolute, so that
  // painting does not flip it a second time.
  const Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), Qt::AlignLeft | Qt::AlignVCenter);
  for (int i = 0; i < lines.size(); ++i) {
    const bool first = i == 0;
    const QFontMetricsF& metrics = first ? titleMetrics : subtitleMetrics;
    painter.setFont(first ? title : subtitle);
    painter.setPen(first ? wizardMix(theme.colorScheme.onSurface, primary, t * 0.6) : theme.roles.mutedText);
    const QRectF line(words.left(), y, words.width(), metrics.height());
    painter.drawText(line, align, metrics.elidedText(lines[i], Qt::ElideRight, words.width()));
    y += metrics.height();
  }
}

// The tile has no parent yet; the caller has to put it in a layout or take charge of deleting it.
QPushButton* carrierWizardTile(const QString& objectName, const QString& text, bool selected, int minimumHeight) {
  auto* tile = new CarrierWizardTile(text, selected, minimumHeight);
  tile->setObjectName(objectName);
  return tile;
}

void showCarrierPanel(QWidget* context, const std::function<QWidget*(PanelRoute& route)>& body) {
  QPointer<QWidget> opener(context);
  showPanel(context, [opener, body](PanelRoute& route) -> QWidget* {
    route.nameDraftAs(&TranslationsAppDesktopUpdateUnsavedOnQuitAr::carrierSettings);
    StandardPanelContent::Options options;
    // If the opener is already gone when the panel is built, its window cannot be measured and the
    // narrower width is used.
    options.width = opener && opener->window()->width() >= UiScale::instance().px(500) ? 520 : 400;
    return new StandardPanelContent(route, body(route), options);
  });
}

CarrierWizardPanel::CarrierWizardPanel(const QString& objectName, ReravuzaStoresBloc& holder, PanelRoute& route)
    : holder_(&holder), route_(&route), frame_(new CarrierWizardFrame(3)) {
  setObjectName(objectName);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(frame_);
  // The virtual moves are reached only on a click, when the derived wizard is fully built; calling
  // them from this constructor would not reach its overrides.
  connect(frame_->backButton(), &QPushButton::clicked, this, [this] { goBack(); });
  connect(frame_->forwardButton(), &QPushButton::clicked, this, [this] { goForward(); });
}

CarrierWizardPanel::~CarrierWizardPanel() = default;

void showCarrierWizard(QWidget* context, ReravuzaStoresBloc& holder, const quelva::Store& store,
                       std::function<QWidget*(ReravuzaStoresBloc& holder, const quelva::Store& store, PanelRoute& route)>
                           make) {
  ReravuzaStoresBloc* holderPtr = &holder;
  // Copied so that the builder does not depend on the caller's reference. The holder is kept by
  // address and has to outlive the panel.
  const quelva::Store opened = store;
  showCarrierPanel(context, [holderPtr, opened, make = std::move(make)](PanelRoute& route) -> QWidget* {
    return make(*holderPtr, opened, route);
  });
}

void reopenOnStoredStore(PanelRoute* route, QWidget* opener, ReravuzaStoresBloc& holder,
                         std::function<void(QWidget* opener, ReravuzaStoresBloc& holder)> open) {
  QPointer<QWidget> guard(opener);
  ReravuzaStoresBloc* holderPtr = &holder;
  if (route) route->dismiss();
  // A zero timer runs after the current event handler has returned, so the caller can be a button
  // inside the panel being closed. With the holder as context, the call is dropped if the holder
  // is destroyed first.
  QTimer::singleShot(0, &holder, [guard, holderPtr, open = std::move(open)] {
    // Checked when the timer fires, not when it is set: nothing opens if the opener was destroyed
    // or the holder has no store by then.
    if (!guard || !holderPtr->state().store) return;
    open(guard, *holderPtr);
  });
}

}  // namespace ravureda

#include "moc_carrier_wizard_frame.cpp"
