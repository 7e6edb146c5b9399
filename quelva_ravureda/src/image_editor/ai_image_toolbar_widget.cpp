/*
 * Draws and places a floating prompt bar that slides between the bottom and the top of its widget.
 * Two outside flags hold the state, and two animation controllers running from 0 to 1 follow them:
 * one drives position and arrow, the other the dimmed, busy look. Clicking a toggle only flips the
 * position flag; the flag's change signal starts the motion, and each step of it calls place().
 * Send and the Return key both end in send(), which calls the owner's callback unless an edit is
 * running.
 */
#include "quelva_ravureda/src/image_editor/ai_image_toolbar_widget.h"

#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/core/observable_flag.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/image_editor/frosted_glass_pane.h"
#include "quelva_ravureda/src/image_editor/image_editor_texts.h"
#include "quelva_ravureda/src/widgets/animation_controller.h"
#include "quelva_ravureda/src/widgets/line_icon.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>

#include <chrono>
#include <functional>
#include <cmath>

namespace ravureda {

namespace {

constexpr std::chrono::milliseconds kAiToolbarMotion{260};

// Blends two colours; `t` from 0 (a) to 1 (b).
QColor aiToolbarBlend(const QColor& a, const QColor& b, double t) {
  // Works per channel and in both directions, as the difference may be negative: an alpha going
  // from 46 to 128 is 87 at t = 0.5.
  const auto mix = [t](int x, int y) { return int(std::lround(x + (y - x) * t)); };
  return QColor(mix(a.red(), b.red()), mix(a.green(), b.green()), mix(a.blue(), b.blue()), mix(a.alpha(), b.alpha()));
}

// A button the toolbar draws itself: the position toggle and send.
class AiToolbarButton final : public QAbstractButton {
 public:
  using Painter = std::function<void(QPainter&, const AiToolbarButton&)>;
  // The paint function is kept and run at each repaint, so it must only capture things that
  // outlive the button. It reads its state at that moment; whoever changes that state has to call
  // update().
  AiToolbarButton(QSize size, Painter paint, QWidget* parent) : QAbstractButton(parent), paint_(std::move(paint)) {
    setFixedSize(size);
    setCursor(Qt::PointingHandCursor);
    // A click leaves the keyboard focus where it was, so the user can go on typing in the prompt.
    setFocusPolicy(Qt::NoFocus);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paint_(painter, *this);
  }

 private:
  Painter paint_;
};

// The position toggle: a small frosted square with an arrow up, turned half a
// turn (down) while the toolbar sits at the top.
QAbstractButton* aiToolbarToggle(AnimationController* turn, QWidget* parent) {
  return new AiToolbarButton(UiScale::instance().size(32, 32), [turn](QPainter& painter, const AiToolbarButton& button) {
    const qreal radius = UiScale::instance().scaled(9);
    painter.setPen(QPen(QColor(255, 255, 255, 40), 1));
    painter.setBrush(QColor(255, 255, 255, button.isDown() ? 50 : 26));
    // The half pixel inset puts the one pixel outline on pixel centres, which keeps it sharp and
    // inside the button.
    painter.drawRoundedRect(QRectF(button.rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    painter.translate(button.width() / 2.0, button.height() / 2.0);
    // The origin has just been moved to the button's centre, so the arrow turns in place. The
    // curve is the one place() uses, which keeps arrow and bar in step.
    painter.rotate(180 * easeOutCubicCurve().valueForProgress(turn->value()));
    const qreal side = button.width() * 0.55;
    paintLineIcon(painter, QRectF(-side / 2, -side / 2, side, side), LineIcon::arrowUp, Qt::white);
  }, parent);
}

// The send button: a 40 × 40 rounded square with a violet-to-blue diagonal and
// a white paper plane, drawn at 40 % while an edit runs.
QAbstractButton* aiToolbarSendButton(AnimationController* busy, QWidget* parent) {
  return new AiToolbarButton(UiScale::instance().size(40, 40), [busy](QPainter& painter, const AiToolbarButton& button) {
    // Set before anything is drawn, so background and icon fade together: 1.0 at rest, 0.7
    // halfway, 0.4 when busy.
    painter.setOpacity(1.0 - 0.6 * busy->value());
    QLinearGradient gradient(0, 0, button.width(), button.height());
    gradient.setColorAt(0, QColor(material::deepPurple));
    gradient.setColorAt(1, QColor(material::blue));
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    const qreal radius = UiScale::instance().scaled(12);
    painter.drawRoundedRect(QRectF(button.rect()), radius, radius);
    const qreal side = button.width() * 0.5;
    paintLineIcon(painter, QRectF((button.width() - side) / 2, (button.height() - side) / 2, side, side),
                  LineIcon::send, Qt::white);
  }, parent);
}

}  // namespace

// Both flags are read here and must not be null. The starting values are set on the controllers
// directly, so the bar appears in its final place and look without a first animation.
AiImageToolbarWidget::AiImageToolbarWidget(ObservableFlag* isGenerating, ObservableFlag* isAtTop,
                                           std::function<void()> onSend,
                                           std::function<ImageEditorCanvas*()> canvas, QWidget* parent)
    : QWidget(parent), isGenerating_(isGenerating), isAtTop_(isAtTop), onSend_(std::move(onSend)) {
  setObjectName(QStringLiteral("aiImageToolbar"));
  setAttribute(Qt::WA_TranslucentBackground);
  const UiScale& scale = UiScale::instance();
  position_ = new AnimationController(kAiToolbarMotion, this);
  busy_ = new AnimationController(kAiToolbarMotion, this);
  position_->setValue(isAtTop->value() ? 1 : 0);
  busy_->setValue(isGenerating->value() ? 1 : 0);

  field_ = new FrostedGlassPane(FrostedGlassPane::CanvasSource(std::move(canvas)), this);
  field_->setObjectName(QStringLiteral("aiImageToolbarField"));
  field_->setRadius(16);
  auto* row = new QHBoxLayout(field_);
  row->setContentsMargins(scale.px(6), scale.px(4), scale.px(4), scale.px(4));
  row->setSpacing(scale.px(6));
  fieldToggle_ = aiToolbarToggle(position_, field_);
  fieldToggle_->setObjectName(QStringLiteral("aiImageToolbarToggle"));
  row->addWidget(fieldToggle_);
  prompt_ = new QLineEdit;
  prompt_->setObjectName(QStringLiteral("aiImageToolbarPrompt"));
  prompt_->setFrame(false);
  prompt_->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; color: white; }"));
  QPalette palette = prompt_->palette();
  palette.setColor(QPalette::PlaceholderText, QColor(255, 255, 255, 120));
  prompt_->setPalette(palette);
  // The hint is Arabic in the Arabic interface: it reads from its own side.
  bindTexts(prompt_, [this] {
    prompt_->setPlaceholderText(imageEditorTexts().aiToolbar().promptHint());
    prompt_->setLayoutDirection(LocaleSettings::instance().currentLocale() == AppLocale::ar ? Qt::RightToLeft
                                                                                         : Qt::LeftToRight);
  });
  row->addWidget(prompt_, 1);
  send_ = aiToolbarSendButton(busy_, field_);
  send_->setObjectName(QStringLiteral("aiImageToolbarSend"));
  row->addWidget(send_);
  // A child of the toolbar, not of the field, since it sits underneath the field in the narrow
  // layout. It shares position_ with the other toggle, so both arrows point the same way.
  belowToggle_ = aiToolbarToggle(position_, this);
  belowToggle_->setObjectName(QStringLiteral("aiImageToolbarToggleBelow"));
  bindTexts(this, [this] {
    const auto& texts = imageEditorTexts().aiToolbar();
    send_->setToolTip(texts.send());
    fieldToggle_->setToolTip(texts.move());
    belowToggle_->setToolTip(texts.move());
  });

  for (QWidget* toggle : {fieldToggle_, belowToggle_}) {
    connect(static_cast<QAbstractButton*>(toggle), &QAbstractButton::clicked, this, [this] {
      if (isAtTop_) isAtTop_->toggle();
    });
  }
  connect(static_cast<QAbstractButton*>(send_), &QAbstractButton::clicked, this, &AiImageToolbarWidget::send);
  connect(prompt_, &QLineEdit::returnPressed, this, &AiImageToolbarWidget::send);
  // Following the flag and not the click means that a change made elsewhere moves the bar in the
  // same way.
  connect(isAtTop, &ObservableFlag::changed, this, [this](bool atTop) { atTop ? position_->forward() : position_->reverse(); });
  const auto followBusy = [this](bool generating) {
    prompt_->setReadOnly(generating);
    send_->setEnabled(!generating);
    generating ? busy_->forward() : busy_->reverse();
  };
  connect(isGenerating, &ObservableFlag::changed, this, followBusy);
  // The signal reports only later changes, so the current state is applied by hand; the next line
  // then puts the controller at its end value.
  followBusy(isGenerating->value());
  busy_->setValue(isGenerating->value() ? 1 : 0);
  connect(position_, &AnimationController::valueChanged, this, [this] { place(); });
  // The border goes from faint white to half transparent purple. The send button reads busy_ while
  // painting and needs a repaint at each step.
  connect(busy_, &AnimationController::valueChanged, this, [this](double value) {
    field_->setBorderColor(aiToolbarBlend(QColor(255, 255, 255, 46),
                                          QColor(QColor(material::purple).red(), QColor(material::purple).green(),
                                                 QColor(material::purple).blue(), 128),
                                          value));
    send_->update();
  });
  // The controller got its value before the slot above was connected, so the signal is raised once
  // by hand to give the border its first colour.
  emit busy_->valueChanged(busy_->value());
  place();
}

AiImageToolbarWidget::~AiImageToolbarWidget() = default;

QWidget* AiImageToolbarWidget::field() const { return field_; }

bool AiImageToolbarWidget::wideLayout() const { return width() >= UiScale::instance().px(kWideFrom); }

void AiImageToolbarWidget::send() {
  // Read-only and dimmed while an edit runs: a press then starts nothing.
  if (!isGenerating_ || isGenerating_->value() || !onSend_) return;
  // The prompt's text is neither passed on nor cleared here; the callback takes no arguments.
  onSend_();
}

void AiImageToolbarWidget::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The position depends on the width and height of the widget, and the wide or narrow layout on
  // its width.
  place();
}

void AiImageToolbarWidget::place() {
  const UiScale& scale = UiScale::instance();
  const bool wide = wideLayout();
  const int side = scale.px(kSideGap);
  const int fieldHeight = field_->sizeHint().height();
  // Wide: as broad as the side gaps allow, up to the maximum. Narrow: the full width between the
  // gaps.
  const int fieldWidth = wide ? std::min(width() - 2 * side, scale.px(kMaxFieldWidth)) : width() - 2 * side;
  // In the narrow layout the lower toggle and its gap count towards the height, so at the bottom
  // the toggle, not the field, rests on the edge gap.
  const int below = wide ? 0 : scale.px(8) + belowToggle_->height();
  const int total = fieldHeight + below;
  const int bottomY = height() - scale.px(kEdgeGap) - total;
  const int topY = scale.px(kEdgeGap);
  const double t = easeOutCubicCurve().valueForProgress(position_->value());
  // For instance, with a height of 600, an edge gap of 16 and a total of 60, the field's top runs
  // from 524 down to 16, and is 270 at t = 0.5.
  const int y = int(std::lround(bottomY + (topY - bottomY) * t));
  // A widget narrower than its two side gaps gives a negative width, which is raised to 0.
  field_->setGeometry((width() - fieldWidth) / 2, y, std::max(0, fieldWidth), fieldHeight);
  belowToggle_->setVisible(!wide);
  belowToggle_->move((width() - belowToggle_->width()) / 2, y + fieldHeight + scale.px(8));
  // The arrows' angle comes from position_, which the buttons don't watch themselves, so each step
  // asks for their repaint.
  fieldToggle_->update();
  belowToggle_->update();
  // The pointer reaches the canvas everywhere but on the toolbar's parts.
  QRegion taken(field_->geometry());
  if (!wide) taken += belowToggle_->geometry();
  setMask(taken);
}

}  // namespace ravureda

#include "moc_ai_image_toolbar_widget.cpp"
