#include "quelva_ravureda/src/widgets/first_start/typing_greeting_widget.h"

#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/widgets/animation_controller.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>

namespace ravureda {
namespace {

using namespace std::chrono_literals;

constexpr double kGreetingFontSize = 24;

}  // namespace

TypingGreetingWidget::TypingGreetingWidget(QStringList greetings, QWidget* parent)
    : QWidget(parent),
      greetings_(std::move(greetings)),
      cursor_(new AnimationController(530ms, this)),
      fadeIn_(new AnimationController(300ms, this)),
      fadeOut_(new AnimationController(400ms, this)) {
  setObjectName(QStringLiteral("typingGreeting"));
  QFont greetingFont = font();
  greetingFont.setPixelSize(UiScale::instance().px(kGreetingFontSize));
  greetingFont.setWeight(QFont::Bold);
  setFont(greetingFont);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

  // The cursor runs back and forth for as long as the widget lives.
  connect(cursor_, &AnimationController::finished, this, [this](AnimationController::Status status) {
    if (status == AnimationController::Status::completed) {
      cursor_->reverse();
    } else {
      cursor_->forward();
    }
  });
  for (AnimationController* controller : {fadeIn_, fadeOut_}) {
    connect(controller, &AnimationController::valueChanged, this, qOverload<>(&QWidget::update));
  }
  // The cursor's run only blinks it: a frame of the run that leaves it as
  // it was drawn has nothing new to draw.
  connect(cursor_, &AnimationController::valueChanged, this, [this] {
    if (isCursorShown() != cursorDrawn_) update();
  });
  connect(fadeIn_, &AnimationController::finished, this, [this](AnimationController::Status status) {
    if (status == AnimationController::Status::completed) startTyping();
  });
  connect(fadeOut_, &AnimationController::finished, this, [this](AnimationController::Status status) {
    if (status != AnimationController::Status::completed) return;
    fadeOut_->setValue(0);
    index_ = (index_ + 1) % greetings_.size();
    phase_ = GreetingPhase::fadeIn;
    fadeIn_->setValue(0);
    fadeIn_->forward();
    update();
  });
  cursor_->forward();
  fadeIn_->forward();
}

TypingGreetingWidget::~TypingGreetingWidget() = default;

void TypingGreetingWidget::startTyping() {
  phase_ = GreetingPhase::typing;
  typed_ = 0;
  step_ = timing::clock().singleShot(120ms, this, [this] { typeNext(); });
  update();
}

void TypingGreetingWidget::typeNext() {
  if (typed_ < greetings_.at(index_).size()) {
    ++typed_;
    step_ = timing::clock().singleShot(120ms, this, [this] { typeNext(); });
    update();
    return;
  }
  phase_ = GreetingPhase::hold;
  step_ = timing::clock().singleShot(800ms, this, [this] {
    phase_ = GreetingPhase::fadeOut;
    fadeOut_->setValue(0);
    fadeOut_->forward();
    update();
  });
  update();
}

QString TypingGreetingWidget::shownText() const {
  const QString& greeting = greetings_.at(index_);
  if (phase_ != GreetingPhase::typing) return greeting;
  return greeting.left(std::clamp(typed_, 0, static_cast<int>(greeting.size())));
}

double TypingGreetingWidget::opacity() const {
  switch (phase_) {
    case GreetingPhase::fadeIn: return fadeIn_->value();
    case GreetingPhase::fadeOut: return 1.0 - fadeOut_->value();
    case GreetingPhase::typing:
    case GreetingPhase::hold: break;
  }
  return 1.0;
}

bool TypingGreetingWidget::isCursorShown() const {
  return (phase_ == GreetingPhase::typing || phase_ == GreetingPhase::hold) && cursor_->value() > 0.5;
}

QSize TypingGreetingWidget::sizeHint() const {
  return {fontMetrics().horizontalAdvance(greetings_.at(index_)), qRound(1.6 * font().pixelSize())};
}

void TypingGreetingWidget::setEntranceOpacity(double opacity) {
  if (opacity == entranceOpacity_) return;
  entranceOpacity_ = opacity;
  update();
}

void TypingGreetingWidget::layOut(const QString& text, const QPainter& painter) {
  if (layout_ && text == laidOutText_ && painter.font() == laidOutFont_ &&
      painter.layoutDirection() == laidOutDirection_)
    return;
  laidOutText_ = text;
  laidOutFont_ = painter.font();
  laidOutDirection_ = painter.layoutDirection();
  laidOutWidth_ = fontMetrics().horizontalAdvance(text);
  // As drawText lays a single line out: left-aligned on an unbounded line in
  // the painter's direction, placed by the caller.
  layout_ = std::make_unique<QTextLayout>(text, laidOutFont_);
  QTextOption option;
  option.setTextDirection(laidOutDirection_);
  layout_->setTextOption(option);
  // The shaped glyphs stay with the layout instead of going at endLayout.
  layout_->setCacheEnabled(true);
  if (text.isEmpty()) return;
  layout_->beginLayout();
  QTextLine line = layout_->createLine();
  line.setLineWidth(0x01000000);
  line.setPosition(QPointF(0, 0));
  layout_->endLayout();
}

void TypingGreetingWidget::drawText(QPainter& painter, const QRectF& box) const {
  if (laidOutText_.isEmpty() || layout_->lineCount() == 0) return;
  const QTextLine line = layout_->lineAt(0);
  // Unrounded, as drawText centres it (height() is rounded up).
  const double lineHeight = line.ascent() + line.descent();
  const QPointF origin(box.x() + (box.width() - line.horizontalAdvance()) / 2,
                       box.y() + (box.height() - lineHeight) / 2);
  // drawText clips to its box when the text's extent does not fit in it.
  const QRectF bounds(box.x() + (box.width() - line.naturalTextWidth()) / 2, origin.y(), line.naturalTextWidth(),
                      lineHeight);
  const bool clip = !box.contains(bounds);
  if (clip) {
    painter.save();
    painter.setClipRect(box, Qt::IntersectClip);
  }
  line.draw(&painter, origin);
  if (clip) painter.restore();
}

void TypingGreetingWidget::changeEvent(QEvent* event) {
  // A new font (also what another screen's density gives) or style
  // measures anew.
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) layout_.reset();
  QWidget::changeEvent(event);
}

void TypingGreetingWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setOpacity(opacity() * entranceOpacity_);
  painter.setFont(font());
  const QColor color = palette().color(QPalette::WindowText);
  const double size = font().pixelSize();
  const bool cursor = phase_ == GreetingPhase::typing || phase_ == GreetingPhase::hold;
  // Each greeting is written in its own direction, whatever the window's
  // ("Comment ça va?" keeps its question mark at the end in an Arabic
  // window), and the cursor sits where its next character goes: after the
  // text in a left-to-right greeting, before it in a right-to-left one; 4 apart.
  const double cursorWidth = 0.65 * size;
  const double cursorHeight = 1.2 * size;
  const double gap = 4 + 2;
  const bool rtl = greetings_.at(index_).isRightToLeft();
  painter.setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
  layOut(shownText(), painter);
  const double textWidth = laidOutWidth_;
  const double rowWidth = textWidth + (cursor ? gap + cursorWidth : 0);
  double x = (width() - rowWidth) / 2;
  const QRectF textBox(rtl && cursor ? x + gap + cursorWidth : x, 0, textWidth, height());
  painter.setPen(color);
  drawText(painter, textBox);
  cursorDrawn_ = isCursorShown();
  if (!cursorDrawn_) return;
  const double cursorX = rtl ? x : textBox.right() + gap;
  QPainterPath path;
  path.addRoundedRect(QRectF(cursorX, (height() - cursorHeight) / 2, cursorWidth, cursorHeight), 2, 2);
  painter.fillPath(path, color);
}

}  // namespace ravureda

#include "moc_typing_greeting_widget.cpp"
