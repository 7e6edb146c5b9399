#include "tools/layout_audit/audit_checks.h"

#include "quelva_ravureda/i18n/locale_format.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/painted_shape.h"
#include "quelva_ravureda/src/widgets/trailing_icon.h"
#include "tools/layout_audit/amounts_in_text.h"
#include "tools/layout_audit/interface_texts.h"
#include "tools/screen_session/paint_record.h"

#include <QAbstractButton>
#include <QHash>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGridLayout>
#include <QImage>
#include <QPixmap>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTabBar>
#include <QToolButton>
#include <QTextDocumentFragment>
#include <QTextEdit>

#include <algorithm>
#include <functional>
#include <cmath>
#include <map>
#include <optional>

namespace layout_audit {

using screen_session::PaintedInk;
using screen_session::PaintedText;
using screen_session::PaintRecord;

namespace {

// How far text may pass its clip before it counts as cut: the advance of a
// last letter and its antialiasing reach a few pixels beyond what shows ink.
constexpr double kAuditSlack = 3.0;

constexpr char16_t kAuditIsolateOpen = u'\u2068';
constexpr char16_t kAuditIsolateClose = u'\u2069';

bool isArabicLetter(QChar c) {
  const char16_t u = c.unicode();
  return (u >= 0x0600 && u <= 0x06FF && c.isLetter()) || (u >= 0x0750 && u <= 0x077F) || (u >= 0x08A0 && u <= 0x08FF) ||
         (u >= 0xFB50 && u <= 0xFDFF) || (u >= 0xFE70 && u <= 0xFEFF);
}

bool hasArabicLetter(const QString& text) { return std::any_of(text.begin(), text.end(), isArabicLetter); }

// The text's first letter of a strong direction is Arabic.
bool startsArabic(const QString& text) {
  for (QChar c : text) {
    if (isArabicLetter(c)) return true;
    const QChar::Direction direction = c.direction();
    if (direction == QChar::DirL || direction == QChar::DirR) return false;
  }
  return false;
}

// The text's first letter of a strong direction is Latin (or the like), or
// a figure comes before any: a name, a key or an amount from data.
bool startsLatinOrFigure(const QString& text) {
  for (QChar c : text) {
    if (c.isDigit()) return true;
    const QChar::Direction direction = c.direction();
    if (direction == QChar::DirL) return true;
    if (direction == QChar::DirR || direction == QChar::DirAL) return false;
  }
  return false;
}

// Text typed into a field: the merchant's, not the interface's.
const QWidget* editorOf(const QWidget* widget) {
  for (const QWidget* up = widget; up; up = up->parentWidget()) {
    if (qobject_cast<const QLineEdit*>(up) || qobject_cast<const QAbstractSpinBox*>(up) ||
        qobject_cast<const QTextEdit*>(up) || qobject_cast<const QPlainTextEdit*>(up))
      return up;
    if (up->isWindow()) break;
  }
  return nullptr;
}

// An editor shows its placeholder, an interface text, only while empty.
bool showsTypedText(const QWidget* editor) {
  if (const auto* line = qobject_cast<const QLineEdit*>(editor)) return !line->text().isEmpty();
  if (const auto* box = qobject_cast<const QAbstractSpinBox*>(editor)) return !box->text().isEmpty();
  if (const auto* text = qobject_cast<const QTextEdit*>(editor)) return !text->document()->isEmpty();
  if (const auto* plain = qobject_cast<const QPlainTextEdit*>(editor)) return !plain->document()->isEmpty();
  return true;
}

bool isAncestorOf(const QWidget* ancestor, const QWidget* widget) {
  for (const QWidget* up = widget ? widget->parentWidget() : nullptr; up; up = up->parentWidget())
    if (up == ancestor) return true;
  return false;
}

QRectF windowRect(const QWidget& widget) {
  return QRectF(QRect(widget.mapTo(widget.window(), QPoint(0, 0)), widget.size()));
}

// The box around `widget` that shows it: its ancestors' rectangles up to the
// viewport of a scroll area, whose content scrolls, or the window.
std::pair<QRectF, const QWidget*> auditShownBox(const QWidget& widget) {
  QRectF box(-1e6, -1e6, 2e6, 2e6);
  const QWidget* cutter = nullptr;
  // A window (a menu) is shown whole, whatever the widget it belongs to.
  for (const QWidget* up = widget.isWindow() ? nullptr : widget.parentWidget(); up; up = up->parentWidget()) {
    if (screen_session::isScrollViewport(*up)) break;
    const QRectF rect = windowRect(*up);
    if (!cutter && (rect.left() > box.left() || rect.right() < box.right())) cutter = up;
    box &= rect;
    if (up->isWindow()) break;
  }
  return {box, cutter};
}

// What the window lets show of what `widget` paints: the painter's clip
// narrowed by its ancestors' rectangles up to the viewport of a scroll area
// (auditShownBox), as the window clips each child to its parent. A text in a
// scroll area is judged by whether it is whole in the content, not by the
// view that shows a part of the content now; the rows a view's viewport
// paints scroll in it, so nothing around the viewport cuts them.
QRectF auditShownClip(const QRectF& clip, const QWidget& widget) {
  if (screen_session::isScrollViewport(widget)) return clip;
  return clip & auditShownBox(widget).first;
}

// One line of text as a widget painted it: the runs on one baseline, next
// to each other.
struct AuditLine {
  const QWidget* widget = nullptr;
  std::vector<const PaintedText*> runs;
  QRectF rect;
  QString text;
  bool data = false;
  int lastOrder = 0;
};

// The runs of a line in reading order: from side to side in the line's
// direction, but a stretch of runs whose own letters read the other way (a
// Latin name, an amount or a figure in a right-to-left line, an Arabic word
// in a left-to-right one) reads the other way round inside it. A blank of
// the line's direction between two such runs parts them into two stretches
// (`parted`).
void auditReadingOrder(std::vector<const PaintedText*>& reading, bool rightToLeft,
                       const std::function<bool(const PaintedText&, const PaintedText&)>& parted) {
  std::stable_sort(reading.begin(), reading.end(), [&](const PaintedText* a, const PaintedText* b) {
    return rightToLeft ? a->rect.center().x() > b->rect.center().x() : a->rect.center().x() < b->rect.center().x();
  });
  const auto other = [&](const PaintedText* run) { return run->rightToLeftRun != rightToLeft; };
  for (std::size_t from = 0; from < reading.size();) {
    if (!other(reading[from])) {
      ++from;
      continue;
    }
    std::size_t to = from + 1;
    while (to < reading.size() && other(reading[to]) && !parted(*reading[to - 1], *reading[to])) ++to;
    std::reverse(reading.begin() + long(from), reading.begin() + long(to));
    from = to;
  }
}

std::vector<AuditLine> auditLines(const PaintRecord& record) {
  QHash<const QWidget*, std::vector<const screen_session::PaintedBlank*>> blanks;
  for (const screen_session::PaintedBlank& blank : record.blanks)
    if (blank.widget) blanks[blank.widget.data()].push_back(&blank);
  std::vector<AuditLine> lines;
  for (const PaintedText& run : record.texts) {
    if (!run.widget) continue;
    AuditLine* line = lines.empty() ? nullptr : &lines.back();
    const bool joins = line && line->widget == run.widget && !line->runs.empty() &&
                       std::abs(line->runs.back()->rect.center().y() - run.rect.center().y()) < run.rect.height() * 0.4 &&
                       run.rect.left() < line->rect.right() + run.rect.height() &&
                       line->rect.left() < run.rect.right() + run.rect.height() &&
                       line->runs.back()->fromData == run.fromData;
    if (!joins) {
      lines.push_back({});
      line = &lines.back();
      line->widget = run.widget;
      line->rect = run.rect;
    }
    line->runs.push_back(&run);
    line->rect |= run.rect;
    line->lastOrder = run.order;
  }
  for (AuditLine& line : lines) {
    std::vector<const PaintedText*> reading = line.runs;
    const bool rightToLeft = line.runs.front()->direction == Qt::RightToLeft;
    const auto lineBlanks = blanks.constFind(line.widget);
    const auto parted = [&](const PaintedText& a, const PaintedText& b) {
      if (lineBlanks == blanks.constEnd()) return false;
      const double left = std::min(a.rect.center().x(), b.rect.center().x());
      const double right = std::max(a.rect.center().x(), b.rect.center().x());
      return std::any_of(lineBlanks->begin(), lineBlanks->end(), [&](const screen_session::PaintedBlank* blank) {
        const QPointF at = blank->rect.center();
        return blank->rightToLeft == rightToLeft && at.x() > left && at.x() < right && at.y() > a.rect.top() &&
               at.y() < a.rect.bottom();
      });
    };
    auditReadingOrder(reading, rightToLeft, parted);
    // Words come as runs of their own, the blanks between them as gaps.
    QString text;
    const PaintedText* previous = nullptr;
    for (const PaintedText* run : reading) {
      if (previous) {
        // Neighbours in either order: an isolate reads the other way.
        const double gap = std::max(previous->rect.left() - run->rect.right(), run->rect.left() - previous->rect.right());
        // The painter leaves out the blanks between words: any gap is one.
        if (gap > std::max(1.0, run->rect.height() * 0.06)) text += u' ';
      }
      text += run->text;
      previous = run;
      if (run->fromData || run->text.contains(kAuditIsolateOpen)) line.data = true;
    }
    if (line.runs.front()->fromData) text = line.runs.front()->fullText;
    text.remove(kAuditIsolateOpen);
    text.remove(kAuditIsolateClose);
    line.text = text.simplified();
    if (dynamic_cast<const ravureda::DataLabel*>(line.widget)) line.data = true;
  }
  return lines;
}

// What lies over the line: the fills, pictures and texts that other widgets
// painted after it. Hidden when one of them covers it whole (a dialog's
// scrim, a panel over the page); covered when one covers a good part of it.
struct AuditCover {
  bool hidden = false;
  const QWidget* partly = nullptr;
};

QRectF auditViewsAround(const QWidget& widget);

// What the views of the scroll areas around a widget let show of it, by widget.
using AuditViews = std::function<QRectF(const QWidget&)>;

AuditCover auditCoverOf(const AuditLine& line, const QRectF& shown, const PaintRecord& record,
                        const std::vector<AuditLine>& lines, const AuditViews& viewOf) {
  AuditCover cover;
  const auto consider = [&](const QWidget* by, const QRectF& drawn, bool opaque) {
    if (!by || by == line.widget || cover.hidden) return;
    // Only what shows of it: a scrolled content passes beyond its view.
    const QRectF rect = drawn & viewOf(*by);
    const QRectF over = rect & shown;
    if (over.isEmpty()) return;
    if (rect.contains(shown.adjusted(1, 1, -1, -1)) && rect.width() * rect.height() > 4 * shown.width() * shown.height()) {
      cover.hidden = true;
      return;
    }
    if (!opaque || cover.partly) return;
    if (over.height() >= shown.height() * 0.5 && over.width() >= std::min(12.0, shown.width() * 0.3)) cover.partly = by;
  };
  for (const PaintedInk& ink : record.ink)
    if (ink.order > line.lastOrder) consider(ink.widget, ink.rect, ink.opaque);
  for (const AuditLine& other : lines)
    if (&other != &line && other.runs.front()->order > line.lastOrder && other.widget != line.widget)
      consider(other.widget, other.rect, true);
  return cover;
}

QString auditPx(double value) { return QString::number(qRound(value)); }

// The text as the program gave it, where the widget keeps it: a label's,
// or a text from data. Read back from the painted runs, the order of mixed
// runs and the kind of each blank are lost.
QString auditSourceText(const AuditLine& line) {
  if (line.runs.front()->fromData) return line.runs.front()->fullText;
  if (const auto* label = qobject_cast<const QLabel*>(line.widget); label && !label->text().isEmpty()) {
    if (label->textFormat() == Qt::PlainText || !Qt::mightBeRichText(label->text())) return label->text();
    return QTextDocumentFragment::fromHtml(label->text()).toPlainText();
  }
  return line.text;
}

// The scroll area whose viewport shows `widget` (or `widget` itself), if any.
const QAbstractScrollArea* auditScrollAreaOf(const QWidget* widget) {
  for (const QWidget* up = widget; up; up = up->parentWidget()) {
    if (screen_session::isScrollViewport(*up)) return qobject_cast<const QAbstractScrollArea*>(up->parentWidget());
    if (up->isWindow()) break;
  }
  return nullptr;
}

// Whether the area has more to show past the side of its viewport where
// `cover` lies, along `axis`: the content widget reaches past the viewport
// there, or (a list that scrolls its own rows) the bar is short of its end.
bool auditMoreBeyond(const QAbstractScrollArea& area, const QRect& coverRect, Qt::Orientation axis) {
  const QWidget* viewport = area.viewport();
  const QRect view(viewport->mapTo(viewport->window(), QPoint(0, 0)), viewport->size());
  const bool vertical = axis == Qt::Vertical;
  const bool farSide = vertical ? coverRect.center().y() >= view.center().y() : coverRect.center().x() >= view.center().x();
  if (const auto* scroll = qobject_cast<const QScrollArea*>(&area); scroll && scroll->widget()) {
    const QWidget* content = scroll->widget();
    const QRect shown(content->mapTo(content->window(), QPoint(0, 0)), content->size());
    if (vertical) return farSide ? shown.bottom() > view.bottom() + 1 : shown.top() < view.top() - 1;
    return farSide ? shown.right() > view.right() + 1 : shown.left() < view.left() - 1;
  }
  const QScrollBar* bar = vertical ? area.verticalScrollBar() : area.horizontalScrollBar();
  if (!bar || bar->maximum() <= bar->minimum()) return false;
  // A horizontal bar runs the other way in right-to-left text.
  const bool towardMaximum = vertical || area.layoutDirection() == Qt::LeftToRight ? farSide : !farSide;
  return towardMaximum ? bar->value() < bar->maximum() : bar->value() > bar->minimum();
}

// What the viewports of the scroll areas around `widget` let show: a row
// half scrolled out of one shows only its part inside.
QRectF auditViewsAround(const QWidget& widget) {
  QRectF view(-1e6, -1e6, 2e6, 2e6);
  for (const QAbstractScrollArea* area = auditScrollAreaOf(&widget); area; area = auditScrollAreaOf(area->parentWidget())) {
    const QWidget* viewport = area->viewport();
    view &= QRectF(QRect(viewport->mapTo(viewport->window(), QPoint(0, 0)), viewport->size()));
  }
  return view;
}

// Whether the text lies wholly outside the view of a scroll area around it
// (a card of a sideways strip scrolled off): it does not show, so nothing covers it.
bool auditOutOfView(const QWidget& text, const QRectF& shown) {
  for (const QAbstractScrollArea* area = auditScrollAreaOf(&text); area;
       area = auditScrollAreaOf(area->parentWidget())) {
    const QWidget* viewport = area->viewport();
    const QRectF view(QRect(viewport->mapTo(viewport->window(), QPoint(0, 0)), viewport->size()));
    if (!view.intersects(shown)) return true;
  }
  return false;
}

// Text of a scrolled content that passes under something fixed over it (the
// bottom navigation, the status strip, a scroll area's own arrows or edge
// fade) comes out from under it when scrolled on: no fault, unless the
// content is at its end there. The areas around the text up to the first
// that holds the cover may carry it out (a list as tall as its rows inside a
// scrolled column); a cover inside that area's scrolled content lies in the
// same page as the text, and overlapping it is a fault of the layout.
bool auditScrollsOutFrom(const QWidget& text, const QWidget& cover) {
  // The cover as a whole: the widget over the text's side that holds it (a
  // bar, not the button on it).
  const QWidget* whole = &cover;
  while (whole->parentWidget() && !whole->parentWidget()->isWindow() && !whole->parentWidget()->isAncestorOf(&text))
    whole = whole->parentWidget();
  const QRect coverRect(whole->mapTo(whole->window(), QPoint(0, 0)), whole->size());
  std::vector<const QAbstractScrollArea*> carriers;
  for (const QAbstractScrollArea* area = auditScrollAreaOf(&text); area;
       area = auditScrollAreaOf(area->parentWidget())) {
    if (area == &cover || area->viewport()->isAncestorOf(&cover)) return false;
    carriers.push_back(area);
    // Held by this area, outside its content: nothing further out moves the text from under it.
    if (area->isAncestorOf(&cover)) break;
  }
  // A bar across the area lets the content pass under it; a control floating
  // over it (a round scroll arrow, an add button) covers what lies under it
  // at rest, whatever comes after.
  return std::any_of(carriers.begin(), carriers.end(), [&](const QAbstractScrollArea* area) {
    const QSize view = area->viewport()->size();
    return (coverRect.width() >= view.width() / 2 && auditMoreBeyond(*area, coverRect, Qt::Vertical)) ||
           (coverRect.height() >= view.height() / 2 && auditMoreBeyond(*area, coverRect, Qt::Horizontal));
  });
}


// WCAG's relative luminance of an opaque colour.
double auditLuminance(const QColor& color) {
  const auto channel = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
  return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) + 0.0722 * channel(color.blueF());
}

double auditContrast(const QColor& a, const QColor& b) {
  const double la = auditLuminance(a);
  const double lb = auditLuminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// What is painted behind a text, read from the window's pixels in its box:
// the glyphs take a small part of it, so the half of the pixels farthest
// from the text's own colour is its ground (the mean of them, on a
// gradient).
std::optional<QColor> auditGroundOf(const QImage& image, const QRectF& box, const QColor& ink) {
  const QRect area = box.toAlignedRect() & image.rect();
  if (area.width() < 2 || area.height() < 2) return std::nullopt;
  const int step = std::max(1, static_cast<int>(std::sqrt(area.width() * area.height() / 1500.0)));
  std::vector<std::pair<int, QRgb>> samples;
  for (int y = area.top(); y <= area.bottom(); y += step) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = area.left(); x <= area.right(); x += step) {
      const QRgb pixel = row[x];
      const int dr = qRed(pixel) - ink.red(), dg = qGreen(pixel) - ink.green(), db = qBlue(pixel) - ink.blue();
      samples.emplace_back(dr * dr + dg * dg + db * db, pixel);
    }
  }
  if (samples.empty()) return std::nullopt;
  std::sort(samples.begin(), samples.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  const std::size_t half = std::max<std::size_t>(1, samples.size() / 2);
  double r = 0, g = 0, b = 0;
  for (std::size_t i = 0; i < half; ++i) {
    r += qRed(samples[i].second);
    g += qGreen(samples[i].second);
    b += qBlue(samples[i].second);
  }
  const double n = static_cast<double>(half);
  return QColor(qRound(r / n), qRound(g / n), qRound(b / n));
}

// The share of the pixels in `box` that differ from the ground around it.
// A pixel is ground when it is close to one of the four pixels two steps
// outside the box in its row and its column: the ground may be a gradient,
// and a rule may lie on the edge between two grounds.
std::optional<double> auditPaintedShare(const QImage& image, const QRect& box) {
  const QRect area = box & image.rect();
  if (area.width() < 2 || area.height() < 2) return std::nullopt;
  // Antialiasing and a gradient's slow drift stay within this of the ground.
  constexpr int kGroundReach = 16;
  const auto near = [&](QRgb pixel, int x, int y) {
    if (!image.rect().contains(x, y)) return false;
    const QRgb ground = image.pixel(x, y);
    return std::abs(qRed(pixel) - qRed(ground)) <= kGroundReach &&
           std::abs(qGreen(pixel) - qGreen(ground)) <= kGroundReach &&
           std::abs(qBlue(pixel) - qBlue(ground)) <= kGroundReach;
  };
  const QRect outer = area.adjusted(-2, -2, 2, 2);
  int painted = 0;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = area.left(); x <= area.right(); ++x) {
      const QRgb pixel = row[x];
      if (!near(pixel, x, outer.top()) && !near(pixel, x, outer.bottom()) && !near(pixel, outer.left(), y) &&
          !near(pixel, outer.right(), y))
        ++painted;
    }
  }
  return static_cast<double>(painted) / (static_cast<double>(area.width()) * area.height());
}

// WCAG's large text: 18 points, or 14 points in bold.
bool auditLargeText(const QFont& font) {
  const double px = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * 96.0 / 72.0;
  return px >= 24.0 - 0.01 || (px >= 18.66 && font.weight() >= QFont::Bold);
}

class WindowAudit {
 public:
  WindowAudit(QWidget& window, const AuditScope& scope) : window_(window), scope_(scope) {}
  WindowAudit(const WindowAudit&) = delete;
  WindowAudit& operator=(const WindowAudit&) = delete;

  std::vector<AuditFinding> run() {
    image_ = window_.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const PaintRecord record = screen_session::recordPaint(window_);
    const std::vector<AuditLine> lines = auditLines(record);
    checkRowMenus(record, lines);
    checkSqueezed(record);
    checkTabs();
    checkPaintedShapes();
    for (const AuditLine& line : lines) checkLine(line, record, lines);
    if (scope_.language == u"ar") {
      checkRows(window_);
      if (const auto* menu = qobject_cast<const QMenu*>(&window_)) checkMenuColumns(*menu);
    }
    return std::move(findings_);
  }

 private:
  void add(const char* kind, const QWidget& widget, const QString& text, const QString& detail = {}) {
    AuditFinding finding{QString::fromLatin1(kind), scope_.route, scope_.language, scope_.width, widgetPath(widget), text,
                         detail};
    const QString key = finding.kind + u'\t' + finding.widget + u'\t' + finding.text;
    if (seen_.contains(key)) return;
    seen_.insert(key);
    findings_.push_back(std::move(finding));
  }

  void checkLine(const AuditLine& line, const PaintRecord& record, const std::vector<AuditLine>& lines) {
    const QWidget& widget = *line.widget;
    // The part of the line its clips let through; none: it does not show.
    QRectF shown;
    double cutBy = 0;
    bool cutTall = false;  // cut at its top or bottom (a line of a wrapped text below its room)
    double shownTall = 0;  // how much of its height its clips and its parents let show
    for (const PaintedText* run : line.runs) {
      const QRectF visible = run->rect & run->clip;
      if (visible.isEmpty()) continue;
      shown |= visible;
      cutBy = std::max({cutBy, run->clip.left() - run->rect.left(), run->rect.right() - run->clip.right()});
      // Above or below, what its parents let show: a wrapped label in a box
      // of a fixed height shows the lines that box holds.
      const QRectF within = auditShownClip(run->clip, widget);
      const double tall = std::max(within.top() - run->rect.top(), run->rect.bottom() - within.bottom());
      shownTall = std::max(shownTall, std::max(0.0, std::min(within.bottom(), run->rect.bottom()) -
                                                        std::max(within.top(), run->rect.top())));
      if (tall > run->rect.height() * 0.35 && tall > cutBy) {
        cutBy = tall;
        cutTall = true;
      }
    }
    if (shown.isEmpty() && !line.text.isEmpty()) {
      checkLostLine(line, record, lines);
      return;
    }
    // Nothing of it in the window (a row below its bottom edge): it does not show.
    if (shown.isEmpty() || line.text.isEmpty() || (shown & QRectF(window_.rect())).isEmpty()) return;
    const AuditCover cover =
        auditCoverOf(line, shown & QRectF(window_.rect()) & auditViewsAround(widget), record, lines, viewOf_);
    if (cover.hidden) return;

    const QWidget* editor = editorOf(&widget);
    const bool typed = editor && showsTypedText(editor);
    if (!editor) {
      // A squeezed control's cut label is told once, as the control's.
      const bool inSqueezed = std::any_of(squeezed_.begin(), squeezed_.end(), [&](const QWidget* control) {
        return control == &widget || control->isAncestorOf(&widget);
      });
      if (inSqueezed) {
      } else if (qobject_cast<const QTabBar*>(&widget)) {
        // A tab's label is judged by its tab and what shows of the bar (checkTabs).
      } else if (cutBy > kAuditSlack) {
        // A label is one text: its cut is told once, at its first line cut
        // (the lines below it are lost with it).
        if (qobject_cast<const QLabel*>(&widget) && cutLabels_.contains(&widget)) return;
        cutLabels_.insert(&widget);
        add(finding_kind::cutText, widget, line.text,
            cutTall ? QStringLiteral("%1 px tall, %2 px shown").arg(auditPx(line.rect.height()), auditPx(shownTall))
                    : QStringLiteral("%1 px wide, %2 px shown").arg(auditPx(line.rect.width()), auditPx(shown.width())));
      } else {
        const auto [box, cutter] = auditShownBox(widget);
        const double past = std::max(box.left() - shown.left(), shown.right() - box.right());
        if (past > kAuditSlack && !(box & shown).isEmpty())
          add(finding_kind::pastEdge, widget, line.text,
              QStringLiteral("%1 px past %2").arg(auditPx(past), cutter ? widgetPath(*cutter) : QStringLiteral("the window")));
        else if (past > kAuditSlack)
          return;  // wholly outside what shows
      }
      if (cover.partly && !auditOutOfView(widget, shown) && !auditScrollsOutFrom(widget, *cover.partly))
        add(finding_kind::covered, widget, line.text, QStringLiteral("under ") + widgetPath(*cover.partly));
    }
    // Read where the text shows: inside the views of the scroll areas
    // around it and the boxes of its ancestors, not beyond them (a bar the
    // content scrolls out from under, the veil beyond a panel).
    if (!cover.partly && !auditOutOfView(widget, shown))
      checkContrast(line, shown & QRectF(window_.rect()) & auditViewsAround(widget) & auditShownBox(widget).first);
    if (typed) return;

    if (scope_.language == u"ar") checkDirection(line, shown, record, lines);
    if (!line.data) {
      if (scope_.language != u"ar" && hasArabicLetter(line.text)) {
        add(finding_kind::arabicText, widget, line.text);
      } else if (const QString other = scope_.texts->otherLanguageOf(scope_.language, auditSourceText(line).simplified());
                 !other.isEmpty()) {
        add(finding_kind::otherLanguage, widget, line.text, QStringLiteral("a text of the %1 tables").arg(other));
      }
      checkRawKey(line);
    }
    const ravureda::AppLocale locale = ravureda::AppLocaleUtils::instance().match(scope_.language);
    for (const AmountInText& amount : amountsIn(auditSourceText(line)))
      if (!ravureda::isRecognisedAmountText(amount.text, locale))
        add(finding_kind::amountForm, widget, line.text, amount.text);
  }

  // A line its widget draws wholly outside its clip, above or below it,
  // while another of its lines shows: a wrapped text taller than its room
  // shows the lines the room holds and loses the others without an
  // ellipsis. Told once, as the line lost.
  void checkLostLine(const AuditLine& line, const PaintRecord& record, const std::vector<AuditLine>& lines) {
    const QWidget& widget = *line.widget;
    if (screen_session::isScrollViewport(widget) || editorOf(&widget) || qobject_cast<const QTabBar*>(&widget)) return;
    const PaintedText& first = *line.runs.front();
    const QRectF clip = auditShownClip(first.clip, widget);
    // Beside its clip, not above or below it: a text scrolled sideways.
    if (first.rect.right() < clip.left() || first.rect.left() > clip.right()) return;
    for (const AuditLine& other : lines) {
      if (&other == &line || other.widget != line.widget) continue;
      const PaintedText& run = *other.runs.front();
      const QRectF visible = run.rect & auditShownClip(run.clip, widget) & QRectF(window_.rect());
      if (visible.height() < run.rect.height() * 0.65) continue;
      if (auditCoverOf(other, visible & auditViewsAround(widget), record, lines, viewOf_).hidden ||
          auditOutOfView(widget, visible))
        return;
      const bool inSqueezed = std::any_of(squeezed_.begin(), squeezed_.end(), [&](const QWidget* control) {
        return control == &widget || control->isAncestorOf(&widget);
      });
      if (!inSqueezed)
        add(finding_kind::cutText, widget, line.text,
            QStringLiteral("a line drawn %1 px %2 the %3 px shown")
                .arg(auditPx(first.rect.top() >= clip.bottom() ? first.rect.top() - clip.bottom()
                                                                : clip.top() - first.rect.bottom()),
                     first.rect.top() >= clip.bottom() ? QStringLiteral("below") : QStringLiteral("above"),
                     auditPx(std::max(0.0, clip.height()))));
      return;
    }
  }

  // Where the line may stand: the box the helper was given, or a label's
  // contents.
  static QRectF auditRoomOf(const AuditLine& line) {
    if (line.runs.front()->fromData && !line.runs.front()->room.isEmpty()) return line.runs.front()->room;
    if (const auto* label = qobject_cast<const QLabel*>(line.widget))
      return QRectF(QRect(label->mapTo(label->window(), label->contentsRect().topLeft()), label->contentsRect().size()));
    return {};
  }

  // Set at the left of its room with room to spare at the right: the end
  // of a right-to-left row.
  static std::optional<double> auditFreeAtTheRight(const QRectF& room, const QRectF& shown) {
    if (room.isEmpty()) return std::nullopt;
    const double leading = room.right() - shown.right();
    const double trailing = shown.left() - room.left();
    if (trailing <= 3 && leading > trailing + 6) return leading;
    return std::nullopt;
  }

  void checkDirection(const AuditLine& line, const QRectF& shown, const PaintRecord& record,
                      const std::vector<AuditLine>& lines) {
    const QWidget& widget = *line.widget;
    if (!startsArabic(line.text)) {
      checkDataSide(line, shown, lines);
      return;
    }
    if (const std::optional<double> free = auditFreeAtTheRight(auditRoomOf(line), shown))
      add(finding_kind::rtlAlignment, widget, line.text,
          QStringLiteral("set at the left, %1 px free at the right").arg(auditPx(*free)));
    // A button's icon leads its label: at the label's right in right to
    // left; one declared to close it (a forward arrow) at its left.
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget); button && !button->icon().isNull()) {
      const auto iconBeside = [&](bool left) {
        return std::any_of(record.ink.begin(), record.ink.end(), [&](const PaintedInk& ink) {
          // Right next to the label: an icon at the far end (a forward arrow)
          // closes the button on purpose.
          // An icon, not the button's own border: a line a pixel or two wide
          // down its side.
          if (ink.widget != button || !ink.opaque || ink.rect.width() < 4 || ink.rect.height() >= shown.height() * 3)
            return false;
          const double reach = shown.height() * 1.5;
          return left ? ink.rect.right() <= shown.left() + 2 && ink.rect.right() >= shown.left() - reach
                      : ink.rect.left() >= shown.right() - 2 && ink.rect.left() <= shown.right() + reach;
        });
      };
      const bool trailing = button->property(ravureda::kTrailingIconProperty).toBool();
      if (iconBeside(/*left=*/!trailing))
        add(finding_kind::rtlIconSide, widget, line.text,
            trailing ? QStringLiteral("the closing icon is at the label's right") : QStringLiteral("the icon is at the label's left"));
    }
  }

  // Text that starts with a Latin letter or a figure (a name, a key, an
  // amount) in a right-to-left widget starts where its row starts, at the
  // right, as the titles above it do: a label lays such a text out in its
  // own direction and sets it at the left unless told its side. The first
  // line of a wrapped text is the one that shows its side.
  void checkDataSide(const AuditLine& line, const QRectF& shown, const std::vector<AuditLine>& lines) {
    const QWidget& widget = *line.widget;
    if (!widget.isRightToLeft() || !startsLatinOrFigure(line.text)) return;
    // A side fixed whatever the direction is chosen on purpose (a count at
    // the left edge in both directions).
    if (const auto* label = qobject_cast<const QLabel*>(&widget); label && (label->alignment() & Qt::AlignAbsolute))
      return;
    const bool below = std::any_of(lines.begin(), lines.end(), [&](const AuditLine& other) {
      return &other != &line && other.widget == line.widget && other.rect.center().y() < line.rect.top();
    });
    if (below) return;
    if (const std::optional<double> free = auditFreeAtTheRight(auditRoomOf(line), shown))
      add(finding_kind::rtlAlignment, widget, line.text,
          QStringLiteral("starts with a Latin letter or a figure, set at the left, %1 px free at the right")
              .arg(auditPx(*free)));
  }

  void checkRawKey(const AuditLine& line) {
    // The whole text, not one line of it: the last word of a wrapped
    // sentence ("service") is no key.
    const QString text = auditSourceText(line).simplified();
    const InterfaceTexts& texts = *scope_.texts;
    if (texts.holds(scope_.language, text)) return;
    static const QRegularExpression snake(QStringLiteral("^[a-z][a-z0-9]*(?:_[a-z0-9]+)+$"));
    static const QRegularExpression kebab(QStringLiteral("^[a-z][a-z0-9]*(?:-[a-z0-9]+)+$"));
    static const QRegularExpression camel(QStringLiteral("^[A-Z][a-z0-9]+(?:[A-Z][a-z0-9]*)+$"));
    static const QRegularExpression dotted(QStringLiteral("^[a-z][a-zA-Z0-9]*(?:\\.[a-zA-Z0-9_]+)+$"));
    static const QRegularExpression lower(QStringLiteral("^[a-z]{3,}$"));
    static const QRegularExpression snakeWord(QStringLiteral("(?<![\\p{L}\\p{N}_.@/-])[a-z][a-z0-9]*(?:_[a-z0-9]+)+(?![\\p{L}\\p{N}_.@/-])"));
    QString key;
    if (snake.match(text).hasMatch() || kebab.match(text).hasMatch() ||
        (dotted.match(text).hasMatch() && text.contains(QRegularExpression(QStringLiteral("[A-Z]")))) ||
        (lower.match(text).hasMatch() && texts.isWireName(text)) || texts.isTypeName(text) ||
        (camel.match(text).hasMatch() && !texts.usesWord(scope_.language, text))) {
      key = text;
    } else if (const auto inside = snakeWord.match(text); inside.hasMatch()) {
      key = inside.captured();
    }
    // A record's id ("usr_merchant01", "ord_0120") is data, not a key.
    static const QRegularExpression recordId(QStringLiteral("^[a-z]{2,4}_[a-z0-9]*[0-9][a-z0-9]*$"));
    if (recordId.match(key).hasMatch()) key.clear();
    if (!key.isEmpty()) add(finding_kind::rawKey, *line.widget, text, key == text ? QString() : key);
  }

  // Rows of a layout in right to left: the first item at the right. One
  // finding for the outermost row that runs left to right.
  void checkRows(QWidget& top) {
    for (QWidget* widget : top.findChildren<QWidget*>()) {
      if (!widget->isVisible() || !widget->layout() || widget->isWindow()) continue;
      if (!rowRunsLeftToRight(*widget->layout())) continue;
      const bool inside = std::any_of(unmirrored_.begin(), unmirrored_.end(),
                                      [&](const QWidget* outer) { return isAncestorOf(outer, widget); });
      if (inside) continue;
      std::erase_if(unmirrored_, [&](const QWidget* inner) { return isAncestorOf(widget, inner); });
      unmirrored_.push_back(widget);
    }
    for (const QWidget* widget : unmirrored_)
      add(finding_kind::rtlRow, *widget, QString(), QStringLiteral("its items run from left to right"));
    unmirrored_.clear();
  }

  // A menu too long for one column lays its entries out in columns, which
  // Qt sets from left to right in right to left too: the first entry is to
  // stand in the rightmost column.
  void checkMenuColumns(const QMenu& menu) {
    std::vector<QRect> places;
    for (QAction* action : menu.actions())
      if (action->isVisible() && !action->isSeparator() && !menu.actionGeometry(action).isEmpty())
        places.push_back(menu.actionGeometry(action));
    if (places.size() < 2) return;
    const int rightmost = std::max_element(places.begin(), places.end(), [](const QRect& a, const QRect& b) {
                            return a.x() < b.x();
                          })->x();
    if (places.front().x() < rightmost)
      add(finding_kind::rtlRow, menu, menu.actions().first()->text(),
          QStringLiteral("its columns run from left to right"));
  }

  // Whether the shown items of one row of `layout` stand from left to right
  // in the order the layout holds them.
  static bool rowRunsLeftToRight(QLayout& layout) {
    const auto shownItem = [](QLayoutItem* item) -> QWidget* {
      QWidget* widget = item ? item->widget() : nullptr;
      return widget && widget->isVisible() && widget->width() > 0 ? widget : nullptr;
    };
    const auto leftToRight = [](const std::vector<QWidget*>& row) {
      if (row.size() < 2) return false;
      for (std::size_t i = 1; i < row.size(); ++i)
        if (row[i]->geometry().center().x() <= row[i - 1]->geometry().center().x()) return false;
      return true;
    };
    if (auto* box = qobject_cast<QBoxLayout*>(&layout)) {
      if (box->direction() == QBoxLayout::TopToBottom || box->direction() == QBoxLayout::BottomToTop) return false;
      std::vector<QWidget*> row;
      for (int i = 0; i < box->count(); ++i)
        if (QWidget* widget = shownItem(box->itemAt(i))) row.push_back(widget);
      return leftToRight(row);
    }
    if (auto* grid = qobject_cast<QGridLayout*>(&layout)) {
      for (int r = 0; r < grid->rowCount(); ++r) {
        std::vector<QWidget*> row;
        for (int c = 0; c < grid->columnCount(); ++c) {
          QLayoutItem* item = grid->itemAtPosition(r, c);
          QWidget* widget = shownItem(item);
          if (widget && (row.empty() || row.back() != widget)) row.push_back(widget);
        }
        if (leftToRight(row)) return true;
      }
      return false;
    }
    if (auto* form = qobject_cast<QFormLayout*>(&layout)) {
      for (int r = 0; r < form->rowCount(); ++r) {
        std::vector<QWidget*> row;
        for (const auto role : {QFormLayout::LabelRole, QFormLayout::FieldRole})
          if (QWidget* widget = shownItem(form->itemAt(r, role))) row.push_back(widget);
        if (leftToRight(row)) return true;
      }
    }
    return false;
  }

  // Buttons and tabs shown narrower than their content needs: the label is
  // cut or shortened ("Previou", a price without its word).
  void checkSqueezed(const PaintRecord& record) {
    QSet<const QWidget*> painted;
    for (const PaintedText& text : record.texts) painted.insert(text.widget.data());
    for (const PaintedInk& ink : record.ink) painted.insert(ink.widget.data());
    const auto paintedWithin = [&](const QWidget* control) {
      return std::any_of(painted.begin(), painted.end(),
                         [&](const QWidget* w) { return w && (w == control || control->isAncestorOf(w)); });
    };
    const auto labelOf = [](const QWidget* control) {
      if (const auto* button = qobject_cast<const QAbstractButton*>(control); button && !button->text().isEmpty())
        return QString(button->text()).remove(u'&').simplified();
      QStringList parts;
      for (const QLabel* label : control->findChildren<QLabel*>())
        if (label->isVisible() && !label->text().isEmpty()) parts.append(label->text().simplified());
      return parts.join(u' ');
    };
    for (QWidget* widget : window_.findChildren<QWidget*>()) {
      if (!widget->isVisible() || widget->visibleRegion().isEmpty() || !paintedWithin(widget)) continue;
      if (const auto* button = qobject_cast<QAbstractButton*>(widget)) {
        // What the label takes: its longest line and the icon beside it, or
        // the least of the layout of labels it holds. A button's own padding
        // may give way.
        int needed = 0;
        const auto* toolButton = qobject_cast<const QToolButton*>(button);
        // A tool button of an icon alone keeps its text for the tip.
        if (toolButton && toolButton->toolButtonStyle() == Qt::ToolButtonIconOnly && !button->icon().isNull()) continue;
        if (!button->text().isEmpty()) {
          for (const QString& part : QString(button->text()).remove(u'&').split(u'\n'))
            needed = std::max(needed, button->fontMetrics().horizontalAdvance(part));
          const auto* tool = qobject_cast<const QToolButton*>(button);
          const bool beside = !tool || tool->toolButtonStyle() == Qt::ToolButtonTextBesideIcon;
          if (!button->icon().isNull() && beside) needed += button->iconSize().width() + 4;
        } else if (button->layout()) {
          needed = button->layout()->minimumSize().width();
        }
        const QString label = labelOf(button);
        if (needed > 0 && button->width() < needed - 2 && !label.isEmpty() && !shownWhole(*button, label, record)) {
          squeezed_.push_back(button);
          add(finding_kind::squeezed, *button, label,
              QStringLiteral("%1 px wide, %2 px needed").arg(button->width()).arg(needed));
        }
      } else if (const auto* tabs = qobject_cast<QTabBar*>(widget)) {
        for (int i = 0; i < tabs->count(); ++i) {
          // The label alone, and a little room around it.
          const int needed = tabs->fontMetrics().horizontalAdvance(QString(tabs->tabText(i)).remove(u'&')) +
                             (tabs->tabIcon(i).isNull() ? 0 : tabs->iconSize().width()) + 8;
          if (tabs->isTabVisible(i) && tabs->tabRect(i).width() < needed - 2) {
            squeezed_.push_back(tabs);
            add(finding_kind::squeezed, *tabs, tabs->tabText(i),
                QStringLiteral("%1 px wide, %2 px needed").arg(tabs->tabRect(i).width()).arg(needed));
          }
        }
      }
    }
  }

  // A tab bar paints its labels itself, each in its tab with no clip of its
  // own: a label is judged by its tab (QTabBar::tabRect) and by what the
  // bar's parents show of that tab, not by the run the style drew. A tab
  // whose label passes the edge of what shows, or shows not at all while
  // the bar has no arrows in sight to bring it, is cut; a bar with its
  // arrows in sight scrolls its tabs into view. Told once, as the bar's.
  void checkTabs() {
    for (QTabBar* bar : window_.findChildren<QTabBar*>()) {
      if (!bar->isVisible() || bar->visibleRegion().isEmpty() || bar->count() == 0) continue;
      if (std::find(squeezed_.begin(), squeezed_.end(), bar) != squeezed_.end()) continue;
      const QRectF barRect = windowRect(*bar);
      const QRectF shown = barRect & auditShownBox(*bar).first & auditViewsAround(*bar);
      const auto arrows = bar->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly);
      const bool scrolls = std::any_of(arrows.begin(), arrows.end(), [&](const QToolButton* arrow) {
        return arrow->isVisible() && shown.contains(windowRect(*arrow).center());
      });
      if (scrolls) continue;
      const QFontMetrics metrics = bar->fontMetrics();
      for (int i = 0; i < bar->count(); ++i) {
        if (!bar->isTabVisible(i)) continue;
        const QString label = QString(bar->tabText(i)).remove(u'&');
        if (label.isEmpty()) continue;
        const QRectF tab = QRectF(bar->tabRect(i)).translated(barRect.topLeft());
        // The label as the style centres it in its tab, beside the icon.
        const double wide = metrics.horizontalAdvance(label) + (bar->tabIcon(i).isNull() ? 0 : bar->iconSize().width() + 4);
        const double tall = metrics.height();
        const QRectF text(tab.center().x() - wide / 2, tab.center().y() - tall / 2, wide, tall);
        const QRectF visible = text & shown;
        const double lostWide = text.width() - (visible.isEmpty() ? 0.0 : visible.width());
        const double lostTall = text.height() - (visible.isEmpty() ? 0.0 : visible.height());
        if (lostWide <= kAuditSlack && lostTall <= tall * 0.35) continue;
        add(finding_kind::cutText, *bar, label,
            QStringLiteral("a tab's label %1x%2 px, %3x%4 px shown")
                .arg(auditPx(wide), auditPx(tall), auditPx(wide - lostWide), auditPx(tall - lostTall)));
      }
    }
  }

  // Whether the control shows all of its label, on one line or more, and
  // none of it cut by a clip: then its narrow width is only a tight fit.
  static bool shownWhole(const QWidget& control, const QString& label, const PaintRecord& record) {
    const auto letters = [](QString text) {
      text.remove(kAuditIsolateOpen);
      text.remove(kAuditIsolateClose);
      text.remove(QRegularExpression(QStringLiteral("\\s")));
      return text;
    };
    QString painted;
    for (const PaintedText& run : record.texts) {
      if (!run.widget || (run.widget != &control && !control.isAncestorOf(run.widget))) continue;
      if (run.rect.left() < run.clip.left() - kAuditSlack || run.rect.right() > run.clip.right() + kAuditSlack)
        return false;
      painted += run.text;
    }
    const QString wanted = letters(label);
    const QString shown = letters(painted);
    return std::all_of(wanted.begin(), wanted.end(), [&](QChar c) { return shown.contains(c); }) &&
           shown.size() >= wanted.size();
  }

  // Each shown shape a widget declares it paints, by the window's pixels:
  // under a third of them off the ground around it is a shape not drawn (a
  // rounded box that lost its sides shows only its cap).
  // A row's menu ("⋮" that a list paints) is a control: lying under
  // something drawn after it, it is covered as a text would be.
  void checkRowMenus(const PaintRecord& record, const std::vector<AuditLine>& lines) {
    for (const screen_session::PaintedIcon& icon : record.icons) {
      if (!icon.widget || icon.icon != static_cast<int>(ravureda::LineIcon::moreVertical)) continue;
      const QRectF shown = icon.rect & QRectF(window_.rect()) & auditViewsAround(*icon.widget);
      if (shown.isEmpty()) continue;
      AuditLine menu;
      menu.widget = icon.widget;
      menu.rect = icon.rect;
      menu.text = QStringLiteral("⋮");
      menu.lastOrder = icon.order;
      const AuditCover cover = auditCoverOf(menu, shown, record, lines, viewOf_);
      if (cover.partly && !auditScrollsOutFrom(*icon.widget, *cover.partly))
        add(finding_kind::covered, *icon.widget, menu.text, QStringLiteral("under ") + widgetPath(*cover.partly));
    }
  }

  void checkPaintedShapes() {
    for (const QWidget* widget : window_.findChildren<QWidget*>()) {
      if (!widget->isVisible() || !widget->property(ravureda::kPaintedShapeProperty).toBool()) continue;
      const QRect box = (windowRect(*widget) & auditViewsAround(*widget)).toAlignedRect();
      const std::optional<double> share = auditPaintedShare(image_, box);
      if (!share || *share >= 1.0 / 3) continue;
      add(finding_kind::unpainted, *widget, QString(),
          QStringLiteral("%1% of %2x%3 px painted").arg(qRound(*share * 100)).arg(box.width()).arg(box.height()));
    }
  }

  // Text against its ground, by the window's pixels, enabled or not: 4.5:1,
  // 3:1 for large text.
  void checkContrast(const AuditLine& line, const QRectF& shown) {
    const PaintedText& first = *line.runs.front();
    if (!first.color.isValid() || first.color.alpha() == 0) return;
    // A colour emoji is drawn in its own colours, not the pen's.
    const QList<uint> points = line.text.toUcs4();
    if (std::any_of(points.begin(), points.end(), [](uint c) { return c >= 0x1F000; })) return;
    const std::optional<QColor> ground = auditGroundOf(image_, shown, first.color);
    if (!ground) return;
    // A see-through pen shows its ground through it.
    const double alpha = first.color.alphaF();
    const QColor ink = QColor::fromRgbF(static_cast<float>(first.color.redF() * alpha + ground->redF() * (1 - alpha)),
                                        static_cast<float>(first.color.greenF() * alpha + ground->greenF() * (1 - alpha)),
                                        static_cast<float>(first.color.blueF() * alpha + ground->blueF() * (1 - alpha)));
    const double needed = auditLargeText(first.font) ? 3.0 : 4.5;
    const double ratio = auditContrast(ink, *ground);
    if (ratio >= needed - 0.005) return;
    add(finding_kind::contrast, *line.widget, line.text,
        QStringLiteral("%1:1 (%2:1 needed), %3 on %4%5")
            .arg(QString::number(ratio, 'f', 2), QString::number(needed, 'f', 1), ink.name(), ground->name(),
                 line.widget->isEnabled() ? QString() : QStringLiteral(", disabled")));
  }

  QWidget& window_;
  QImage image_;
  const AuditScope& scope_;
  std::vector<AuditFinding> findings_;
  QSet<QString> seen_;
  QSet<const QWidget*> cutLabels_;  // labels whose cut is told
  std::vector<const QWidget*> unmirrored_;
  std::vector<const QWidget*> squeezed_;
  // The views around each widget that paints, found once a window.
  QHash<const QWidget*, QRectF> views_;
  const AuditViews viewOf_ = [this](const QWidget& widget) {
    const auto known = views_.constFind(&widget);
    if (known != views_.constEnd()) return *known;
    return *views_.insert(&widget, auditViewsAround(widget));
  };
};

}  // namespace

QString AuditFinding::line() const {
  const auto flat = [](QString text) {
    text.replace(u'\t', u' ');
    text.replace(u'\n', u' ');
    return text;
  };
  return QStringList{kind, route, language, QString::number(width), widget, flat(text), flat(detail)}.join(u'\t');
}

QString widgetPath(const QWidget& widget) {
  const auto name = [](const QWidget& w) {
    QString type = QString::fromLatin1(w.metaObject()->className());
    if (const qsizetype colons = type.lastIndexOf(QStringLiteral("::")); colons >= 0) type = type.mid(colons + 2);
    return w.objectName().isEmpty() || w.objectName().startsWith(QStringLiteral("qt_")) ? type : type + u'#' + w.objectName();
  };
  // From the page the widget stands on (the child of a page stack), or from
  // the window's child for what lies over the pages.
  QStringList parts{name(widget)};
  for (const QWidget* up = widget.parentWidget(); up && !up->isWindow(); up = up->parentWidget()) {
    const bool own = QByteArray(up->metaObject()->className()).startsWith("ravureda::");
    const bool named = !up->objectName().isEmpty() && !up->objectName().startsWith(QStringLiteral("qt_"));
    const QWidget* parent = up->parentWidget();
    const bool page = parent && (QByteArray(parent->metaObject()->className()) == "ravureda::PageStack" ||
                                 parent->isWindow() || qobject_cast<const QMenu*>(parent));
    if (own || named || page) parts.prepend(name(*up));
    if (page) break;
  }
  return parts.join(u'/');
}

std::vector<AuditFinding> auditWindow(QWidget& window, const AuditScope& scope) {
  std::vector<AuditFinding> findings = WindowAudit(window, scope).run();
  // Menus are windows of their own, over this one.
  for (QWidget* top : QApplication::topLevelWidgets()) {
    auto* menu = qobject_cast<QMenu*>(top);
    if (!menu || !menu->isVisible()) continue;
    std::vector<AuditFinding> more = WindowAudit(*menu, scope).run();
    findings.insert(findings.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
  }
  return findings;
}

}  // namespace layout_audit
