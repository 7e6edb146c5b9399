#pragma once
// What a window paints, as the developer tools read it: every shown widget
// is painted once more, on its own, into a recorder that keeps each run of
// text with the box it takes and the clip it was drawn in, every fill and
// picture as a box (strokes, such as outlines and underlines, hide nothing),
// and what the program's painting helpers report through the paint probe
// (the box a text from data was given, the line icons). Everything is in the
// window's coordinates.

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

namespace screen_session {

struct PaintedText {
  QPointer<QWidget> widget;  // whose paint drew it
  int order = 0;             // place in the window's paint order (ink included)
  QString text;              // the run as drawn
  QRectF rect;               // its advance and line height
  // Where it can show: the painter's clip, and the widget's own rectangle
  // unless the widget is a view's viewport (whose rows scroll out of it).
  QRectF clip;
  QFont font;
  // The pen's colour, the painter's opacity folded into its alpha.
  QColor color;
  // The direction of the line the run was laid out in, as the window paints
  // it: the painter's, or a label's text's own (a label lays out its text in
  // the direction of its first strong letter).
  Qt::LayoutDirection direction = Qt::LeftToRight;
  // The run's own letters read from right to left (Arabic, or a figure's
  // neighbour of Arabic): inside a line of the other direction, a stretch
  // of such runs reads the other way.
  bool rightToLeftRun = false;
  // Set when drawn by drawDataText: the whole text, the box it was given and
  // the alignment asked for.
  bool fromData = false;
  QString fullText;
  QRectF room;
  int flags = 0;
};

struct PaintedIcon {
  QPointer<QWidget> widget;
  int icon = 0;  // a LineIcon
  QRectF rect;
  int order = 0;  // as a text's
};

// A fill or picture, clipped: what can lie over a text drawn before.
struct PaintedInk {
  QPointer<QWidget> widget;
  int order = 0;
  QRectF rect;
  // A picture, or a fill in a solid colour without transparency.
  bool opaque = false;
};

// A blank between two words, as the line was laid out: its direction tells
// whether it joins the runs on its two sides into one stretch of their own
// direction, or parts them. In a right-to-left line "23000 DA" shows as
// "DA 23000" and reads from the right, the figure first; "Caftan brodé"
// shows and reads as one stretch from the left.
struct PaintedBlank {
  QPointer<QWidget> widget;
  QRectF rect;
  bool rightToLeft = false;
};

struct PaintRecord {
  std::vector<PaintedText> texts;
  std::vector<PaintedBlank> blanks;
  std::vector<PaintedIcon> icons;
  std::vector<PaintedInk> ink;
};

// Paints every shown widget of `window` (a top-level widget) into the
// recorder, parents before children and siblings in their stacking order,
// as the window itself paints them. Graphics effects are off meanwhile, so
// that what they would draw as a picture comes as text.
[[nodiscard]] PaintRecord recordPaint(QWidget& window);

// The widget is the viewport of a scroll area (a list's rows scroll in it).
[[nodiscard]] bool isScrollViewport(const QWidget& widget);

}  // namespace screen_session
