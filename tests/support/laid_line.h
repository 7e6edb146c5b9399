#pragma once
// Where each cursor position of a text falls when the text is laid out as one
// line in a given direction: how a test tells which character is drawn before
// which, whatever the bidirectional algorithm did to them.

#include <QFont>
#include <QList>
#include <QString>
#include <QTextLayout>
#include <QTextOption>

namespace test_support {

// The x of every cursor position 0 .. text.size() on one line of `width`.
inline QList<qreal> cursorXs(const QString& text, const QFont& font, Qt::LayoutDirection direction,
                             qreal width = 100000) {
  QTextLayout layout(text, font);
  QTextOption option;
  option.setTextDirection(direction);
  layout.setTextOption(option);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  line.setLineWidth(width);
  layout.endLayout();
  QList<qreal> xs;
  xs.reserve(text.size() + 1);
  for (int at = 0; at <= int(text.size()); ++at) xs.append(line.cursorToX(at));
  return xs;
}

}  // namespace test_support
