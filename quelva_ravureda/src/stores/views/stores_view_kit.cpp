/*
 * Builds the small widgets the stores screens are put together from, and clears layouts so that a
 * screen can be filled again. The widgets come back without a parent, so the layout or parent a
 * caller puts them in takes them over. Label colours and box borders are read from the current
 * theme once, when the widget is made, so a change of theme reaches them only when the widget is
 * built again.
 */
#include "quelva_ravureda/src/stores/views/stores_view_kit.h"

#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/theme_style_sheet.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"

#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QEvent>
#include <QFontMetrics>
#include <QVBoxLayout>

#include <algorithm>

namespace ravureda {

QLabel* storesLabel(const QString& text, const TextStyle& style, int weight, double size, double opacity) {
  auto* label = new QLabel(text);
  // Names and messages can hold "<" or "&"; as plain text they show as typed and are not read as
  // markup.
  label->setTextFormat(Qt::PlainText);
  TextStyle own = style;
  if (weight > 0) own.weight = weight;
  if (size > 0) own.size = size;
  label->setFont(UiScale::instance().font(own));
  // At full opacity the palette is left alone, so the label keeps the text colour it inherits.
  if (opacity < 1.0) {
    QColor color = currentTheme().colorScheme.onSurface;
    color.setAlphaF(opacity);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, currentTheme().readable(color));
    label->setPalette(palette);
  }
  return label;
}

QLabel* storesElidedLabel(const QString& text, const TextStyle& style, int weight, double size, double opacity) {
  // A throwaway label works out the font and palette, so both kinds of label follow the same
  // rules. It never gets a parent, which is why it can be deleted at once.
  QLabel* plain = storesLabel(QString(), style, weight, size, opacity);
  auto* label = new DataLabel(text);
  label->setFont(plain->font());
  label->setPalette(plain->palette());
  delete plain;
  return label;
}

namespace {
QPushButton* storesButton(const QString& text, ThemeRole role) {
  auto* button = new QPushButton(text);
  setThemeRole(button, role);
  button->setCursor(Qt::PointingHandCursor);
  return button;
}
}  // namespace

QPushButton* storesFilledButton(const QString& text) { return storesButton(text, ThemeRole::filledButton); }
QPushButton* storesOutlinedButton(const QString& text) { return storesButton(text, ThemeRole::outlinedButton); }
QPushButton* storesTextButton(const QString& text) { return storesButton(text, ThemeRole::textButton); }

namespace {

class StoresChipButton final : public QPushButton {
 public:
  explicit StoresChipButton(const QString& text) : QPushButton(text) {
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    // Never squeezed below its text: the row scrolls instead.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  }

  [[nodiscard]] QSize sizeHint() const override {
    // How far the ink reaches past the advance at either end; the label is
    // centred, so each side gets half of what is added.
    const QRect ink = fontMetrics().tightBoundingRect(text());
    // QRect::right() is the last pixel inside the rectangle, hence the + 1. With an advance of 40,
    // ink from -2 to 44 gives max(0, 2, 44 + 1 - 40) = 5, and the hint grows by 10; ink within the
    // advance adds nothing.
    const int overhang = std::max({0, -ink.left(), ink.right() + 1 - fontMetrics().horizontalAdvance(text())});
    return QPushButton::sizeHint() + QSize(2 * overhang, 0);
  }
  [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  bool event(QEvent* event) override {
    // The base class goes first, so that the width measured below already has the new style or
    // font.
    const bool handled = QPushButton::event(event);
    // A style sheet's min-width becomes the button's minimum width, below
    // which a row short of room would squeeze the label: the minimum is the
    // whole chip.
    if (event->type() == QEvent::Polish || event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange)
      setMinimumWidth(sizeHint().width());
    return handled;
  }
};

}  // namespace

QPushButton* storesChipButton(const QString& text) { return new StoresChipButton(text); }

QString storesFailureMessage(std::exception_ptr error) {
  return firstValidationMessage(error).value_or(LocaleSettings::instance().currentTranslations().app().general().error());
}

QWidget* storesFailureWithRetry(const QString& message, std::function<void()> retry) {
  const Theme theme = currentTheme();
  auto* box = new QWidget;
  box->setObjectName(QStringLiteral("storesFailure"));
  auto* column = new QVBoxLayout(box);
  column->addStretch(1);
  QLabel* text = storesLabel(message, theme.textTheme.bodyMedium);
  text->setObjectName(QStringLiteral("storesFailureText"));
  text->setWordWrap(true);
  text->setAlignment(Qt::AlignCenter);
  column->addWidget(text);
  QPushButton* again = storesOutlinedButton(LocaleSettings::instance().currentTranslations().app().general().retry());
  again->setObjectName(QStringLiteral("storesFailureRetry"));
  // With the box as the connection's context, `retry` cannot be called once the box is destroyed.
  // It must hold a callable: an empty std::function throws when called.
  QObject::connect(again, &QPushButton::clicked, box, std::move(retry));
  column->addWidget(again, 0, Qt::AlignHCenter);
  column->addStretch(1);
  return box;
}

namespace {

void clearStoresLayoutItems(QLayout* layout) {
  while (QLayoutItem* item = layout->takeAt(0)) {
    if (QWidget* child = item->widget()) {
      // deleteLater() acts only when control returns to the event loop; hidden now, the old widget
      // does not show among its replacements until then. The delay also lets a button clear the
      // layout it sits in from its own click.
      child->hide();
      child->deleteLater();
    }
    // A nested layout is the item itself: its widgets go with it, and it is
    // deleted once, below.
    if (QLayout* inner = item->layout()) clearStoresLayoutItems(inner);
    // takeAt() hands the item to the caller. Deleting a widget's item frees only the wrapper, not
    // the widget.
    delete item;
  }
}

}  // namespace

void clearStoresLayout(QWidget* widget) {
  // The emptied layout stays on the widget, ready to be filled again; a widget without a layout is
  // left as it is.
  if (QLayout* layout = widget->layout()) clearStoresLayoutItems(layout);
}

void paintCoverImage(QPainter& painter, const QImage& image, const QPainterPath& shape) {
  if (image.isNull()) return;
  const QRectF box = shape.boundingRect();
  // The longer fit wins and the excess is cut on both sides: a 400x200 image over a 100x100 box
  // becomes 200x100 and starts 50 to the left of the box.
  const QSizeF cover = QSizeF(image.size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
  painter.save();
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  // Intersecting keeps a clip the caller has already set; save() and restore() take this one off
  // again.
  painter.setClipPath(shape, Qt::IntersectClip);
  painter.drawImage(QRectF(box.center().x() - cover.width() / 2, box.center().y() - cover.height() / 2, cover.width(),
                           cover.height()),
                    image);
  painter.restore();
}

QWidget* storesOutlinedBox(const QString& objectName) {
  auto* box = new QWidget;
  box->setObjectName(objectName);
  box->setAttribute(Qt::WA_StyledBackground);
  // The "#name" selector keeps the border off the widgets placed inside, so `objectName` has to be
  // usable as a style sheet identifier.
  box->setStyleSheet(QStringLiteral("#%1{border:1px solid %2;border-radius:12px;}")
                         .arg(objectName, currentTheme().colorScheme.outlineVariant.name()));
  return box;
}

}  // namespace ravureda
