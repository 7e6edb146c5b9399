#pragma once
// What a button that lays out its own content hides of it.
//
// Rule: every label the button holds shows its text whole (a label on one
// line at least as wide as its text, a wrapping one as tall as its lines at
// its width), and every widget it holds lies inside the button: a button
// squeezed below what it holds cuts its label ("Contin...") or lets its
// content run past its edge.

#include <QAbstractButton>
#include <QLabel>
#include <QString>
#include <QStringList>

namespace test_support {

// One line for each piece the button hides; empty when it shows all it holds.
inline QStringList hiddenButtonContent(const QAbstractButton& button) {
  QStringList found;
  const QString name = button.objectName().isEmpty() ? QString::fromLatin1(button.metaObject()->className())
                                                     : button.objectName();
  for (const QWidget* child : button.findChildren<QWidget*>()) {
    if (!child->isVisibleTo(&button)) continue;
    const QRect place(child->mapTo(&button, QPoint(0, 0)), child->size());
    if (!button.rect().contains(place))
      found.append(QStringLiteral("%1: %2 at (%3,%4 %5x%6) runs past the button's %7x%8")
                       .arg(name, child->objectName().isEmpty() ? QString::fromLatin1(child->metaObject()->className())
                                                                 : child->objectName())
                       .arg(place.x())
                       .arg(place.y())
                       .arg(place.width())
                       .arg(place.height())
                       .arg(button.width())
                       .arg(button.height()));
    const auto* label = qobject_cast<const QLabel*>(child);
    if (!label || label->text().isEmpty()) continue;
    const bool cut = label->wordWrap() ? label->height() < label->heightForWidth(label->width())
                                       : label->width() < label->minimumSizeHint().width();
    if (cut)
      found.append(QStringLiteral("%1: \"%2\" is cut (%3x%4 for %5x%6)")
                       .arg(name, label->text())
                       .arg(label->width())
                       .arg(label->height())
                       .arg(label->minimumSizeHint().width())
                       .arg(label->wordWrap() ? label->heightForWidth(label->width()) : label->minimumSizeHint().height()));
  }
  return found;
}

}  // namespace test_support
