#pragma once
// What the program's painting helpers draw, for the developer tools that
// check and capture the screens: drawDataText reports every text with the
// box it was given, paintLineIcon every icon. Nothing is reported until a
// tool installs a probe; without one a report costs the test of a pointer.

class QPainter;
class QRectF;
class QString;

namespace ravureda {

class PaintProbe {
 public:
  virtual ~PaintProbe() = default;
  // Text from data, `text`, drawn as `shown` (cut to the box, isolated) in
  // `box` of the painter's coordinates, with the alignment `flags`.
  virtual void dataText(const QPainter& painter, const QRectF& box, int flags, const QString& text,
                        const QString& shown) = 0;
  // The line icon of number `icon` (a LineIcon) drawn in `box`.
  virtual void lineIcon(const QPainter& painter, const QRectF& box, int icon) = 0;
};

// The installed probe; none in the program's own runs.
inline PaintProbe* activePaintProbe = nullptr;

}  // namespace ravureda
