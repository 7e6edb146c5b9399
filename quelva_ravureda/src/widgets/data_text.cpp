#include "quelva_ravureda/src/widgets/data_text.h"

#include "quelva_ravureda/src/core/paint_probe.h"

#include <QEvent>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <QRect>
#include <QTextDocument>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace ravureda {

namespace {

constexpr char16_t kFirstStrongIsolate = u'\u2068';
constexpr char16_t kPopDirectionalIsolate = u'\u2069';

// Line breaks inside a one-line text would draw a second line outside the box.
QString dataTextOnOneLine(const QString& text) {
  QString line = text;
  for (QChar& c : line)
    if (c == u'\n' || c == u'\r' || c == u'\u2028' || c == u'\u2029') c = u' ';
  return line;
}

}  // namespace

QString isolatedText(const QString& text) {
  if (text.isEmpty()) return text;
  return QChar(kFirstStrongIsolate) + text + QChar(kPopDirectionalIsolate);
}

QString elidedDataText(const QString& text, const QFontMetrics& metrics, int width, Qt::TextElideMode mode) {
  return isolatedText(metrics.elidedText(dataTextOnOneLine(text), mode, std::max(width, 1)));
}

QString dataToolTip(const QString& text) {
  if (text.isEmpty()) return text;
  return Qt::convertFromPlainText(isolatedText(text), Qt::WhiteSpaceNormal);
}

void setDataToolTip(QWidget* widget, const QString& text) { widget->setToolTip(dataToolTip(text)); }

QString dataMenuText(const QString& text, const QFontMetrics& metrics, int maxWidth) {
  QString shown = metrics.elidedText(dataTextOnOneLine(text), Qt::ElideRight, std::max(maxWidth, 1));
  shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
  // A tab would start the entry's shortcut column.
  shown.replace(QLatin1Char('\t'), QLatin1Char(' '));
  return isolatedText(shown);
}

Qt::Alignment startSide(Qt::LayoutDirection direction) {
  return Qt::AlignAbsolute | (direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft);
}

Qt::Alignment endSide(Qt::LayoutDirection direction) {
  return Qt::AlignAbsolute | (direction == Qt::RightToLeft ? Qt::AlignLeft : Qt::AlignRight);
}

Qt::Alignment startSide(const QWidget& widget) { return startSide(widget.layoutDirection()); }

Qt::Alignment endSide(const QWidget& widget) { return endSide(widget.layoutDirection()); }

QRect drawDataText(QPainter& painter, const QRect& box, int flags, const QString& text, Qt::TextElideMode mode) {
  return drawCutDataText(painter, box, flags, text, elidedDataText(text, painter.fontMetrics(), box.width(), mode));
}

QRect drawCutDataText(QPainter& painter, const QRect& box, int flags, const QString& text, const QString& shown) {
  QRect drawn;
  painter.drawText(box, (flags & ~Qt::TextWordWrap) | Qt::TextSingleLine, shown, &drawn);
  if (activePaintProbe) activePaintProbe->dataText(painter, box, flags, text, shown);
  return drawn;
}

DataLabel::DataLabel(const QString& text, int lines, QWidget* parent) : QLabel(parent), lines_(std::max(lines, 1)) {
  setTextFormat(Qt::PlainText);
  setTextInteractionFlags(Qt::NoTextInteraction);
  setWordWrap(lines_ > 1);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  setDataText(text);
}

void DataLabel::setDataText(const QString& text) {
  parts_.clear();
  full_ = text;
  setAccessibleName(full_);
  refit();
  updateGeometry();
}

void DataLabel::setDataParts(const QStringList& parts, const QString& separator) {
  parts_.clear();
  for (const QString& part : parts) parts_.append(dataTextOnOneLine(part));
  separator_ = separator;
  full_ = parts_.join(separator_);
  setAccessibleName(full_);
  refit();
  updateGeometry();
}

QSize DataLabel::minimumSizeHint() const { return {0, QLabel::minimumSizeHint().height()}; }

QSize DataLabel::sizeHint() const {
  const QMargins margins = contentsMargins();
  // The cut measures with fractional advances; the whole-pixel advance can
  // fall short of it, and the label would cut its own text at the width it
  // asked for. One pixel over the exact width keeps it whole.
  const int natural = int(std::ceil(QFontMetricsF(font()).horizontalAdvance(dataTextOnOneLine(full_)))) + 1 +
                      margins.left() + margins.right();
  const int lineHeight = fontMetrics().height();
  const int height = lines_ == 1 ? QLabel::sizeHint().height() : lineHeight * lines_ + margins.top() + margins.bottom();
  return {natural, std::max(height, lineHeight)};
}

void DataLabel::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  refit();
}

void DataLabel::changeEvent(QEvent* event) {
  QLabel::changeEvent(event);
  if (event->type() == QEvent::FontChange || event->type() == QEvent::LayoutDirectionChange) refit();
}

QString DataLabel::fittedParts(const QFontMetrics& metrics, int width) {
  // The line is cut as a whole; the parts then take what is left of it, each
  // in its own isolate, and the ellipsis follows outside them.
  const QString cut = metrics.elidedText(full_, Qt::ElideRight, width);
  elided_ = cut != full_;
  // A font without the ellipsis character gets three dots.
  const qsizetype mark = cut.endsWith(QChar(0x2026)) ? 1 : cut.endsWith(QLatin1String("...")) ? 3 : 0;
  qsizetype room = elided_ ? std::max<qsizetype>(0, cut.size() - mark) : full_.size();
  QString line;
  for (qsizetype i = 0; i < parts_.size() && room > 0; ++i) {
    if (i > 0) {
      const QString separator = separator_.left(room);
      line += separator;
      room -= separator.size();
    }
    const QString part = parts_[i].left(room);
    line += isolatedText(part);
    room -= part.size();
  }
  if (elided_) line += QChar(0x2026);
  const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
  // A label places plain text by the text's own first strong letter, and an
  // isolate has none: the mark makes the line's direction the interface's,
  // and the side is fixed so a caller's alignment cannot move it.
  setAlignment(Qt::AlignAbsolute | (rightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
  return QChar(rightToLeft ? 0x200F : 0x200E) + line;
}

namespace {

constexpr char kDataTextAtStart[] = "dataTextAtStart";

// A label places plain text by its first strong letter outside isolates, and
// an isolated text has none: it would sit at the left in Arabic too. A label
// left at its default side is set at the start of the interface's direction
// instead, again whenever it refits; a side the caller chose stays.
void keepDataTextAtStart(QLabel& label) {
  const Qt::Alignment side = label.alignment() & (Qt::AlignHorizontal_Mask | Qt::AlignAbsolute);
  const bool placedHere = label.property(kDataTextAtStart).toBool() &&
                          (side == (Qt::AlignLeft | Qt::AlignAbsolute) || side == (Qt::AlignRight | Qt::AlignAbsolute));
  if (side != Qt::AlignLeft && !placedHere) return;
  label.setProperty(kDataTextAtStart, true);
  placeDataTextAtStart(label);
}

}  // namespace

void DataLabel::refit() {
  const QFontMetrics metrics(font());
  const int width = std::max(1, contentsRect().width());
  QString shown;
  if (!parts_.isEmpty()) {
    shown = fittedParts(metrics, width);
  } else if (lines_ == 1) {
    const QString line = dataTextOnOneLine(full_);
    const QString cut = metrics.elidedText(line, Qt::ElideRight, width);
    elided_ = cut != line;
    shown = isolatedText(cut);
  } else {
    // Whole lines as they fit, the last one cut.
    QString rest = dataTextOnOneLine(full_);
    for (int line = 0; line < lines_ && !rest.isEmpty(); ++line) {
      if (line == lines_ - 1) {
        const QString cut = metrics.elidedText(rest, Qt::ElideRight, width);
        elided_ = cut != rest;
        shown += isolatedText(cut);
        break;
      }
      qsizetype fit = rest.size();
      while (fit > 1 && metrics.horizontalAdvance(rest.left(fit)) > width) --fit;
      // Break after the last space that fits, so words stay whole; a word
      // longer than the line is still broken where the line ends.
      if (fit < rest.size() && !rest.at(fit).isSpace()) {
        qsizetype space = fit - 1;
        while (space > 0 && !rest.at(space).isSpace()) --space;
        if (space > 0) fit = space + 1;
      }
      shown += isolatedText(rest.left(fit).trimmed());
      rest = rest.mid(fit).trimmed();
      elided_ = false;
      if (!rest.isEmpty()) shown += u'\n';
    }
  }
  if (parts_.isEmpty()) keepDataTextAtStart(*this);
  if (shown != text()) setText(shown);
  setToolTip(elided_ ? dataToolTip(full_) : QString());
}

namespace {

void alignAtStart(QLabel& label) {
  label.setAlignment(startSide(label) | (label.alignment() & Qt::AlignVertical_Mask));
}

// Sets the label at its start edge again when its direction changes: a label
// is often made before it joins the right-to-left window that holds it. A
// side the caller chose since (centred, say) stays.
class StartEdgeKeeper final : public QObject {
 public:
  explicit StartEdgeKeeper(QLabel* label) : QObject(label) { setObjectName(kName); }

  // Known by its name: a class without its own meta-object would match any
  // child of the label (the binding of its texts, say) in a typed search.
  static constexpr const char* kName = "startEdgeKeeper";

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::LayoutDirectionChange) return false;
    auto& label = *static_cast<QLabel*>(watched);
    const Qt::Alignment side = label.alignment() & (Qt::AlignHorizontal_Mask | Qt::AlignAbsolute);
    if (side == (Qt::AlignLeft | Qt::AlignAbsolute) || side == (Qt::AlignRight | Qt::AlignAbsolute)) alignAtStart(label);
    return false;
  }
};

}  // namespace

void placeDataTextAtStart(QLabel& label) {
  alignAtStart(label);
  if (!label.findChild<QObject*>(QString::fromLatin1(StartEdgeKeeper::kName), Qt::FindDirectChildrenOnly))
    label.installEventFilter(new StartEdgeKeeper(&label));
}

}  // namespace ravureda
