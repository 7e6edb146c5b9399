#pragma once
// Text that comes from data (store, customer and product names, addresses,
// device names, the platform's messages) is shown as text: never read as rich
// text or as a menu shortcut, isolated in direction so that right-to-left or
// override marks inside it cannot reorder the text around it, and cut with an
// ellipsis where its box is narrower than the text.

#include <QLabel>
#include <QString>
#include <QStringList>

class QFontMetrics;
class QPainter;
class QRect;
class QWidget;

namespace ravureda {

// The text between a first-strong isolate and its closing mark: the text takes
// the direction of its own first strong letter, and every embedding or
// override it opens ends with it.
[[nodiscard]] QString isolatedText(const QString& text);

// The text cut with an ellipsis to `width` pixels of `metrics`, then isolated.
[[nodiscard]] QString elidedDataText(const QString& text, const QFontMetrics& metrics, int width,
                                     Qt::TextElideMode mode = Qt::ElideRight);

// A tooltip text that shows `text` literally: tooltips guess rich text, so the
// text goes in already escaped.
[[nodiscard]] QString dataToolTip(const QString& text);
void setDataToolTip(QWidget* widget, const QString& text);

// A menu entry's text: its "&" kept as a character, cut to `maxWidth` pixels
// of the menu's font, isolated.
[[nodiscard]] QString dataMenuText(const QString& text, const QFontMetrics& metrics, int maxWidth);

// The side of `widget` where its lines start, or end, as fixed alignment
// flags (the right in right to left): a painter takes the application's
// direction, not the widget's, and mirrors a plain left or right by it; a
// text isolated in its own direction does not follow it either.
[[nodiscard]] Qt::Alignment startSide(const QWidget& widget);
[[nodiscard]] Qt::Alignment endSide(const QWidget& widget);
// The same for lines laid out in `direction` where no widget holds them (a
// delegate's card, a document's paragraphs).
[[nodiscard]] Qt::Alignment startSide(Qt::LayoutDirection direction);
[[nodiscard]] Qt::Alignment endSide(Qt::LayoutDirection direction);

// Draws `text` in `box` with the painter's font, on one line, cut to the box and
// isolated; `flags` are alignment flags. Returns the rectangle drawn.
QRect drawDataText(QPainter& painter, const QRect& box, int flags, const QString& text,
                   Qt::TextElideMode mode = Qt::ElideRight);
// The same with `shown`, `text` as elidedDataText already cut it for the box's
// width and the painter's font (a painter that keeps its cuts).
QRect drawCutDataText(QPainter& painter, const QRect& box, int flags, const QString& text, const QString& shown);

// A label for text from data: plain text, isolated, cut to its width on its last
// line (`lines` lines at most), the whole text in its tooltip and accessible
// name while it is cut. Its minimum width is 0, so a layout can always narrow it.
//
// Given parts, it shows one line of them joined by a separator (a name, a
// phone, a status): each part isolated, so a name in one script and a number
// beside it keep their own order, the line read in the interface's direction
// and set at its reading side whatever the parts' first letters (one part: a
// name that starts where its neighbours do).
class DataLabel : public QLabel {
 public:
  explicit DataLabel(const QString& text = {}, int lines = 1, QWidget* parent = nullptr);

  void setDataText(const QString& text);
  void setDataParts(const QStringList& parts, const QString& separator = QStringLiteral(" • "));
  [[nodiscard]] const QString& dataText() const noexcept { return full_; }
  // Whether the shown text is cut.
  [[nodiscard]] bool isElided() const noexcept { return elided_; }

  [[nodiscard]] QSize minimumSizeHint() const override;
  [[nodiscard]] QSize sizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void refit();
  [[nodiscard]] QString fittedParts(const QFontMetrics& metrics, int width);

  QString full_;
  // Parts mode while not empty.
  QStringList parts_;
  QString separator_;
  int lines_;
  bool elided_ = false;
};

// Sets `label` at the start edge of its direction (the right in Arabic)
// whatever the direction of its text, as the captions around it are: a label
// otherwise places a Latin name at the left. It follows later changes of the
// label's direction (joining a right-to-left window, a change of language).
void placeDataTextAtStart(QLabel& label);

}  // namespace ravureda
