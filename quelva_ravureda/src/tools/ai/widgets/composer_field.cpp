/*
 * Draws and sizes the text input of an AI composer, with a placeholder whose words fade in one by
 * one, and the rounded card around it. Text, hint, theme and width changes all end in
 * updateHeights, which measures the text, fixes the editor's height and then places the
 * placeholder over the editor. The editor never scrolls by itself: it is as tall as its content,
 * and the scroll area around it moves. The card stacks an optional strip above the field and lays
 * a fade and an action bar over its bottom edge, outside the layout, so they must be placed again
 * on each resize.
 */
#include "quelva_ravureda/src/tools/ai/widgets/composer_field.h"

#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/widgets/animation_controller.h"
#include "quelva_ravureda/src/widgets/layout_kit.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QStaticText>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <vector>

namespace ravureda {

// Opacity of word i of n at cycle position t, 0 to 1. The first half is shared out among the
// words, each fading in during its own step; all then hold until 0.75 and fade out together. With
// n = 4 a step is 0.125: word 2 starts at 0.25 and is full at 0.375, and the last word is full at
// 0.5.
double wordOpacity(int i, int n, double t) {
  // Without words the division below would be by zero.
  if (n <= 0) return 0;
  const double step = 0.5 / n;
  const double start = i * step;
  double opacity = 0;
  if (t < start) {
    opacity = 0;
  } else if (t < start + step) {
    static const QEasingCurve easeOut = easeOutCurve();
    opacity = easeOut.valueForProgress((t - start) / step);
  } else if (t < 0.75) {
    opacity = 1;
  } else {
    static const QEasingCurve easeIn = easeInCurve();
    opacity = 1 - easeIn.valueForProgress(std::clamp((t - 0.75) / 0.25, 0.0, 1.0));
  }
  return std::clamp(opacity, 0.0, 1.0);
}

namespace {

// The placeholder: the words in a wrapping row, 6 apart, each line centred,
// each word at its own opacity. Only the lines that fit above the bottom
// padding are drawn: a field held to its height limit is shorter than a long
// placeholder, and what lies below the text (the card's fade, its actions)
// covers that padding. The last line drawn then ends in an ellipsis. The
// layout is kept until the size, the font or the words change, so a frame
// only paints.
class ComposerHintView final : public QWidget {
 public:
  ComposerHintView(QString hint, QMargins padding, AnimationController* controller, QWidget* parent)
      : QWidget(parent), padding_(padding), controller_(controller) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setHint(hint);
  }
  // Any run of whitespace separates words, so line breaks in the hint are lost and a blank hint
  // leaves no words.
  void setHint(const QString& hint) {
    words_.clear();
    const QStringList words = hint.trimmed().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    for (const QString& word : words) words_.push_back({word, QStaticText(word), {}, true});
    // Plain text keeps a word that looks like markup from being drawn as rich text.
    for (auto& w : words_) w.text.setTextFormat(Qt::PlainText);
    // A default QSize is invalid and equals no widget's size, so the next paint has to lay out
    // again.
    laidOut_ = {};
    update();
  }
  void refreshStyle() {
    const Theme theme = currentTheme();
    setFont(UiScale::instance().font(theme.textTheme.bodyLarge));
    color_ = theme.colorScheme.onSurfaceVariant;
    laidOut_ = {};
    update();
  }
  [[nodiscard]] int wordCount() const { return static_cast<int>(words_.size()); }

 protected:
  void paintEvent(QPaintEvent*) override {
    if (words_.empty()) return;
    // Must come before the loop: it sets each word's position and whether it is shown.
    layOut();
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(color_);
    const double t = controller_->value();
    // Counts the cut words too, so the fade keeps its timing however many lines fit.
    const int n = wordCount();
    for (int i = 0; i < n; ++i) {
      if (!words_[static_cast<std::size_t>(i)].shown) continue;
      const double opacity = wordOpacity(i, n, t);
      if (opacity <= 0) continue;
      painter.setOpacity(opacity);
      painter.drawStaticText(words_[static_cast<std::size_t>(i)].at, words_[static_cast<std::size_t>(i)].text);
    }
  }

 public:
  // The height the words take in a view `width` wide, its padding included;
  // 0 without words.
  [[nodiscard]] int heightFor(int width) const {
    if (words_.empty()) return 0;
    const std::size_t lines = breakLines(width - padding_.left() - padding_.right()).size();
    const double words = static_cast<double>(lines) * QFontMetricsF(font()).height();
    return padding_.top() + static_cast<int>(std::ceil(words)) + padding_.bottom();
  }

 private:
  struct Word {
    QString word;
    QStaticText text;  // the word as drawn: with the ellipsis on a cut line's last word
    QPointF at;
    bool shown = true;
  };
  // The words from begin up to but not including end; width counts the gaps between them, with
  // none after the last.
  struct Line {
    std::size_t begin = 0;
    std::size_t end = 0;
    double width = 0;
  };

  // Lines of word indices, each no wider than `room` (a longer word stands
  // alone on its line).
  [[nodiscard]] std::vector<Line> breakLines(double room) const {
    const QFontMetricsF metrics(font());
    const double gap = UiScale::instance().px(6);
    std::vector<Line> lines;
    Line line;
    for (std::size_t i = 0; i < words_.size(); ++i) {
      const double w = metrics.horizontalAdvance(words_[i].word);
      // The first word of a line takes no gap. With room 100, a gap of 6 and words of 40, 50 and
      // 30: 40, then 96, then 132, which is too wide, so the third word opens a new line.
      const double next = i == line.begin ? w : line.width + gap + w;
      if (i > line.begin && next > room) {
        line.end = i;
        lines.push_back(line);
        line = Line{i, i, w};
      } else {
        line.width = next;
      }
    }
    // The loop stores a line only when the next one starts, so the last is closed here. Without
    // words this gives one empty line, which is why callers check for words first.
    line.end = words_.size();
    lines.push_back(line);
    return lines;
  }

  // Gives every word its place for the current size; does nothing while the size is the one last
  // laid out.
  void layOut() {
    const int width = this->width() - padding_.left() - padding_.right();
    if (size() == laidOut_) return;
    laidOut_ = size();
    const QFontMetricsF metrics(font());
    const double lineHeight = metrics.height();
    const double gap = UiScale::instance().px(6);
    std::vector<Line> lines = breakLines(width);
    // The lines that fit above the bottom padding, at least one.
    const double room = height() - padding_.top() - padding_.bottom();
    const auto fit = static_cast<std::size_t>(std::max(1.0, std::floor((room + 0.5) / lineHeight)));
    const bool cut = lines.size() > fit;
    if (cut) lines.resize(fit);
    // Undoes the previous layout: takes an old ellipsis off again and hides every word until a
    // line that is drawn claims it.
    for (auto& w : words_) {
      w.text.setText(w.word);
      w.shown = false;
    }
    if (cut) {
      // The last line drawn ends in an ellipsis; a word gives way to it
      // where the line would grow too wide for its room.
      static const QString ellipsis(QChar(0x2026));
      Line& last = lines.back();
      for (;;) {
        const QString& word = words_[last.end - 1].word;
        const bool ends = word.endsWith(ellipsis) || word.endsWith(QStringLiteral("..."));
        const QString with = ends ? word : word + ellipsis;
        const double grows = metrics.horizontalAdvance(with) - metrics.horizontalAdvance(word);
        // Ends in every case, as a word alone on the line is accepted even when too wide. With
        // width 100, a line of 40 + 6 + 50 = 96 and an ellipsis of 10, 106 is too wide; the last
        // word goes, and the first takes the ellipsis at 50.
        if (last.width + grows <= width || last.end - last.begin == 1) {
          words_[last.end - 1].text.setText(with);
          last.width += grows;
          break;
        }
        --last.end;
        // The end has already moved back, so this index is the word just dropped; its width goes
        // together with the gap before it.
        last.width -= gap + metrics.horizontalAdvance(words_[last.end].word);
      }
    }
    // Prepared with the font that paintEvent sets, so the text layout is done here and not while a
    // frame is drawn.
    for (auto& w : words_) w.text.prepare(QTransform(), font());
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    double y = padding_.top();
    for (const Line& line : lines) {
      double x = padding_.left() + (width - line.width) / 2.0;
      // Right to left, the reading order runs from the right end of the line.
      if (rtl) x = padding_.left() + width - (width - line.width) / 2.0;
      for (std::size_t i = line.begin; i < line.end; ++i) {
        // Measured from the text as drawn, so an added ellipsis counts.
        const double w = metrics.horizontalAdvance(words_[i].text.text());
        // Right to left, x is the right edge of the next word and moves left. A line of 100 in a
        // width of 200 starts at 150 plus the left padding.
        words_[i].at = rtl ? QPointF(x - w, y) : QPointF(x, y);
        words_[i].shown = true;
        x += rtl ? -(w + gap) : w + gap;
      }
      y += lineHeight;
    }
  }

  QMargins padding_;
  AnimationController* controller_;
  std::vector<Word> words_;
  QColor color_;
  // The size the positions were computed for; reset to an invalid size when the words or the font
  // change.
  QSize laidOut_;
};

// The modifiers must match exactly, apart from the keypad flag: Control+Shift+V is not taken as a
// paste key.
bool composerIsPasteKey(const QKeyEvent* key) {
  if (key->key() != Qt::Key_V) return false;
  const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
  // Control+V, and Command+V (Meta under Linux and Windows keyboards).
  return mods == Qt::ControlModifier || mods == Qt::MetaModifier;
}

}  // namespace

// Both scroll bars are off because ComposerField makes the editor as tall as its text and scrolls
// it from outside.
ComposerTextEdit::ComposerTextEdit(QWidget* parent) : QPlainTextEdit(parent) {
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  setStyleSheet(QStringLiteral("QPlainTextEdit { background: transparent; border: none; }"));
  viewport()->setAutoFillBackground(false);
}

// While on, the paste key never reaches the editor's own paste; with an empty callback the key is
// still consumed.
void ComposerTextEdit::setPasteTakeOver(bool on, std::function<void()> onPaste) {
  takeOver_ = on;
  onPaste_ = std::move(onPaste);
}

bool ComposerTextEdit::takesOver(const QKeyEvent* key) const { return takeOver_ && composerIsPasteKey(key); }

bool ComposerTextEdit::event(QEvent* event) {
  // Claimed before any shortcut of the window can take the keys.
  if (event->type() == QEvent::ShortcutOverride && takesOver(static_cast<QKeyEvent*>(event))) {
    // Accepting the override makes Qt deliver the key as an ordinary press, which keyPressEvent
    // then handles, instead of running a shortcut.
    event->accept();
    return true;
  }
  return QPlainTextEdit::event(event);
}

void ComposerTextEdit::keyPressEvent(QKeyEvent* event) {
  // Held-key repeats come here as presses too.
  if (takesOver(event)) {
    event->accept();
    if (onPaste_) onPaste_();
    return;
  }
  QPlainTextEdit::keyPressEvent(event);
}

// Nests the editor in an inner widget inside a scroll area. The placeholder is a child of that
// inner widget, so it scrolls with the text, but it is not in the layout; placeHint positions it.
ComposerField::ComposerField(ComposerFieldOptions options, QWidget* parent)
    : QWidget(parent), options_(std::move(options)), hint_(new AnimationController(kComposerHintCycle, this)) {
  setObjectName(QStringLiteral("composerField"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  scroll_ = new QScrollArea;
  scroll_->setObjectName(QStringLiteral("composerFieldScroll"));
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setWidgetResizable(true);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
  scroll_->viewport()->setAutoFillBackground(false);
  inner_ = new QWidget;
  inner_->setAutoFillBackground(false);
  auto* innerColumn = new QVBoxLayout(inner_);
  innerColumn->setContentsMargins(options_.padding);
  editor_ = new ComposerTextEdit;
  editor_->setObjectName(QStringLiteral("composerFieldEditor"));
  editor_->setContentPadding(options_.contentPadding);
  editor_->setPasteTakeOver(options_.interceptPaste, options_.onPaste);
  editor_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  innerColumn->addWidget(editor_);
  // Takes up spare height, so the fixed-height editor stays at the top.
  innerColumn->addStretch(1);
  scroll_->setWidget(inner_);
  column->addWidget(scroll_);

  auto* hintView = new ComposerHintView(options_.hintText, options_.contentPadding, hint_, inner_);
  hintView->setObjectName(QStringLiteral("composerFieldHint"));
  hintView_ = hintView;
  connect(hint_, &AnimationController::valueChanged, hintView_, qOverload<>(&QWidget::update));
  bindTheme(this, [this, hintView] {
    // Both fonts are set before the heights are computed, since the text and the placeholder are
    // measured with them.
    editor_->setFont(UiScale::instance().font(currentTheme().textTheme.bodyLarge));
    hintView->refreshStyle();
    updateHeights();
  });
  connect(editor_, &QPlainTextEdit::textChanged, this, [this] {
    updateHintAnimation();
    updateHeights();
  });
  // The editor has no scrolling of its own to follow the caret, so the caret's centre is mapped to
  // the inner widget and the outer area scrolls there, keeping scrollPadding around it.
  connect(editor_, &QPlainTextEdit::cursorPositionChanged, this, [this] {
    const QRect caret = editor_->cursorRect();
    const QPoint centre = editor_->viewport()->mapTo(inner_, caret.center());
    scroll_->ensureVisible(centre.x(), centre.y(), options_.scrollPadding, options_.scrollPadding);
  });
  editor_->installEventFilter(this);
  if (options_.onTapOutside) new PressOutsideWatcher(this, options_.onTapOutside);
  updateHintAnimation();
  updateHeights();
}

ComposerField::~ComposerField() = default;

void ComposerField::setHintText(const QString& hint) {
  if (options_.hintText == hint) return;
  options_.hintText = hint;
  // The cast holds because the constructor stores nothing but a ComposerHintView in hintView_.
  static_cast<ComposerHintView*>(hintView_)->setHint(hint);
  updateHintAnimation();
  updateHeights();
}

// A typed space or line break already hides the placeholder, since the document is then no longer
// empty; a blank hint never shows.
bool ComposerField::hintShown() const {
  return !options_.hintText.trimmed().isEmpty() && editor_->document()->isEmpty();
}

void ComposerField::updateHintAnimation() {
  const bool move = hintShown();
  // Started only when idle, so a new hint text does not throw a running cycle back to its start.
  if (move && !hint_->isAnimating()) hint_->repeat();
  if (!move && hint_->isAnimating()) hint_->setValue(0);
  hintView_->setVisible(move);
  // While the animated words show, the editor's own placeholder is empty, or the hint would be
  // drawn twice.
  editor_->setPlaceholderText(move ? QString() : options_.hintText);
}

// Computes the editor's height from the text and, while empty, the placeholder, then passes it on
// to the scroll area, the size hints and the placeholder's place.
void ComposerField::updateHeights() {
  // The text's height at the editor's width, laid out like the editor does.
  const int width = std::max(1, editor_->viewport()->width());
  // Measured in a separate document, because the layout of a QPlainTextEdit reports its height in
  // lines and not in pixels. Font, margin and width must match the editor's, or lines would wrap
  // elsewhere.
  QTextDocument measure;
  measure.setDefaultFont(editor_->font());
  measure.setDocumentMargin(editor_->document()->documentMargin());
  measure.setPlainText(editor_->toPlainText().isEmpty() ? QStringLiteral(" ") : editor_->toPlainText());
  measure.setTextWidth(width);
  const QMargins content = options_.contentPadding;
  int height = static_cast<int>(std::ceil(measure.size().height())) + content.top() + content.bottom();
  // While empty, the field is as tall as its placeholder, so that no line of
  // it runs under what lies below the text (an actions bar); at most as tall
  // as the scrolling view shows, since a placeholder is nothing to scroll to.
  if (hintShown()) {
    const int four = UiScale::instance().px(4);
    // Mirrors placeHint: the view is narrower than the editor by four on each side and starts four
    // above it. A placeholder needing 64 thus fits an editor 60 high when four is 4.
    const int hintWidth = std::max(1, editor_->width() - 2 * four);
    int hintHeight = static_cast<const ComposerHintView*>(hintView_)->heightFor(hintWidth) - four;
    if (options_.maxHeight)
      hintHeight = std::min(hintHeight, *options_.maxHeight - options_.padding.top() - options_.padding.bottom());
    height = std::max(height, hintHeight);
  }
  textHeight_ = height;
  editor_->setFixedHeight(height);
  const QMargins pad = options_.padding;
  if (options_.maxHeight) {
    scroll_->setFixedHeight(std::min(*options_.maxHeight, height + pad.top() + pad.bottom()));
  }
  // sizeHint reads textHeight_, so the surrounding layout has to be told to ask again.
  updateGeometry();
  placeHint();
}

void ComposerField::placeHint() {
  const QRect field = editor_->geometry();
  const int four = UiScale::instance().px(4);
  hintView_->setGeometry(field.adjusted(four, -four, -four, 0));
  hintView_->raise();
}

QSize ComposerField::sizeHint() const {
  const QMargins pad = options_.padding;
  const int height = textHeight_ + pad.top() + pad.bottom();
  return {QWidget::sizeHint().width(), options_.maxHeight ? std::min(*options_.maxHeight, height) : height};
}

// With a height limit the field may not be squeezed below its content, up to that limit; without
// one it may shrink to nothing and scroll.
QSize ComposerField::minimumSizeHint() const {
  return {0, options_.maxHeight ? std::min(*options_.maxHeight, sizeHint().height()) : 0};
}

void ComposerField::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  updateHeights();
}

bool ComposerField::eventFilter(QObject* watched, QEvent* event) {
  // The editor gets its width from the layout after the field's resize: the
  // placeholder and the text's height follow it.
  if (watched == editor_ && event->type() == QEvent::Resize) {
    const auto* resize = static_cast<QResizeEvent*>(event);
    if (resize->size().width() != resize->oldSize().width()) {
      // Deferred because the filter runs before the editor handles its resize, when the viewport
      // still has its old width. Only a width change leads here: updateHeights sets the height
      // itself and would otherwise keep triggering itself.
      QTimer::singleShot(0, this, [this] { updateHeights(); });
    }
    placeHint();
  }
  if (watched == editor_ && event->type() == QEvent::Move) placeHint();
  return QWidget::eventFilter(watched, event);
}

ComposerFieldCard::ComposerFieldCard(ComposerFieldCardOptions options, QWidget* parent)
    : QWidget(parent), options_(std::move(options)) {
  setObjectName(QStringLiteral("composerFieldCard"));
  const UiScale& scale = UiScale::instance();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  if (options_.minHeight) setMinimumHeight(*options_.minHeight);
  if (options_.attachmentStrip != nullptr) {
    strip_ = options_.attachmentStrip;
    column->addWidget(strip_);
  }
  field_ = new ComposerField(options_.field);
  // With a height limit the field keeps its own height and the stretch below takes the rest;
  // without one the field fills the card.
  column->addWidget(field_, options_.field.maxHeight ? 0 : 1);
  if (options_.field.maxHeight) column->addStretch(1);

  // Blends the text into the card's colour towards the bottom, fully covering it from 70 percent
  // of the height down. It lets the mouse through, so the text below stays clickable.
  class CardFade final : public QWidget {
   public:
    explicit CardFade(ComposerFieldCard* card) : QWidget(card), card_(card) {
      setAttribute(Qt::WA_TransparentForMouseEvents);
    }

   protected:
    void paintEvent(QPaintEvent*) override {
      QPainter painter(this);
      QLinearGradient fade(0, 0, 0, height());
      QColor clear = card_->backgroundColor();
      // The same colour with zero alpha, so the gradient changes only in opacity and not in tint.
      clear.setAlpha(0);
      fade.setColorAt(0, clear);
      fade.setColorAt(0.7, card_->backgroundColor());
      fade.setColorAt(1, card_->backgroundColor());
      painter.fillRect(rect(), fade);
    }

   private:
    ComposerFieldCard* card_;
  };
  fade_ = new CardFade(this);
  fade_->setObjectName(QStringLiteral("composerFieldFade"));

  if (!options_.leadingActions.empty() || !options_.trailingActions.empty()) {
    actions_ = new QWidget(this);
    actions_->setObjectName(QStringLiteral("composerFieldActions"));
    auto* bar = new QHBoxLayout(actions_);
    bar->setContentsMargins(scale.margins(8, 0, 8, 8));
    bar->setSpacing(scale.px(6));
    leadingRow_ = new QScrollArea;
    leadingRow_->setObjectName(QStringLiteral("composerFieldLeading"));
    leadingRow_->setFrameShape(QFrame::NoFrame);
    leadingRow_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    leadingRow_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    leadingRow_->setWidgetResizable(true);
    leadingRow_->setStyleSheet(
        QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    auto* leading = new QWidget;
    auto* leadingLayout = new QHBoxLayout(leading);
    leadingLayout->setContentsMargins(0, 0, 0, 0);
    leadingLayout->setSpacing(scale.px(6));
    for (QWidget* action : options_.leadingActions) leadingLayout->addWidget(action, 0, Qt::AlignVCenter);
    leadingLayout->addStretch(1);
    leadingRow_->setWidget(leading);
    // Added even when there are no leading actions: its stretch pushes the trailing ones to the
    // far end. When space is short this row gives way, and the trailing actions keep their width.
    bar->addWidget(leadingRow_, 1);
    if (!options_.trailingActions.empty()) {
      auto* trailing = new QHBoxLayout;
      trailing->setSpacing(scale.px(6));
      for (QWidget* action : options_.trailingActions) trailing->addWidget(action, 0, Qt::AlignVCenter);
      bar->addLayout(trailing);
    }
  }
  bindTheme(this, [this] { update(); });
  placeOverlays();
}

ComposerFieldCard::~ComposerFieldCard() = default;

// A colour from the options wins over the theme. In a light theme the lowest container colour is
// used if it is valid, else the plain surface.
QColor ComposerFieldCard::backgroundColor() const {
  if (options_.backgroundColor) return *options_.backgroundColor;
  const Theme theme = currentTheme();
  const ColorScheme& scheme = theme.colorScheme;
  if (theme.brightness == Brightness::dark) return scheme.surfaceContainer;
  return scheme.surfaceContainerLowest.isValid() ? scheme.surfaceContainerLowest : scheme.surface;
}

void ComposerFieldCard::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const double radius = UiScale::instance().px(options_.borderRadius);
  QPainterPath shape;
  shape.addRoundedRect(QRectF(rect()), radius, radius);
  painter.fillPath(shape, backgroundColor());
}

void ComposerFieldCard::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  placeOverlays();
  // The content is clipped to the rounded corners.
  const double radius = UiScale::instance().px(options_.borderRadius);
  QPainterPath shape;
  shape.addRoundedRect(QRectF(rect()), radius, radius);
  // The mask also clips the child widgets, which the rounded fill in paintEvent cannot do. It is
  // made for one size, so each resize builds it anew.
  setMask(QRegion(shape.toFillPolygon().toPolygon()));
}

void ComposerFieldCard::placeOverlays() {
  const UiScale& scale = UiScale::instance();
  // Never taller than the card, so on a low card the fade starts at the top edge instead of above
  // it.
  const int fadeHeight = std::min(height(), scale.px(kFadeHeight));
  fade_->setGeometry(0, height() - fadeHeight, width(), fadeHeight);
  fade_->raise();
  if (actions_ != nullptr) {
    const int barHeight = scale.px(kActionsHeight + 8);
    actions_->setGeometry(0, height() - barHeight, width(), barHeight);
    // Raised after the fade, so that the buttons lie above it and are not painted over.
    actions_->raise();
  }
}

}  // namespace ravureda

#include "moc_composer_field.cpp"
