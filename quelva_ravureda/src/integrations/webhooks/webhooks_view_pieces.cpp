#include "quelva_ravureda/src/integrations/webhooks/webhooks_view_pieces.h"

#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_integrations.h"
#include "quelva_ravureda/i18n/strings_app_integrations.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/config/theme/theme_style_sheet.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/line_bands.h"
#include "quelva_ravureda/src/widgets/line_icon.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QtMath>

#include <utility>

namespace ravureda {
namespace {

// The rounded box of the page's cards as one antialiased path: `fill` inside
// a one-pixel `border`.
void paintWebhookBoxPath(QPainter& painter, const QRectF& box, qreal radius, const QColor& fill, const QColor& border) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath path;
  path.addRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
  painter.fillPath(path, fill);
  painter.setPen(QPen(border, 1));
  painter.drawPath(path);
  painter.restore();
}

// A small rounded badge of `color`: its text in the colour over a light
// fill inside a thin outline. Painted by itself: a style sheet per badge
// made each redrawn card polish every badge again.
class WebhookBadgeLabel final : public QLabel {
 public:
  WebhookBadgeLabel(const QString& text, const QColor& color) : QLabel(text), color_(color) {
    setTextFormat(Qt::PlainText);
    QPalette palette = this->palette();
    // On the badge's own light fill (paintWebhookBadgeSurface).
    palette.setColor(QPalette::WindowText, currentTheme().readable(color, withOpacity(color, 15)));
    setPalette(palette);
    const UiScale& scale = UiScale::instance();
    // The padding, one pixel inside the outline.
    setContentsMargins(scale.px(6) + 1, 2, scale.px(6) + 1, 2);
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    {
      QPainter painter(this);
      paintWebhookBadgeSurface(painter, rect(), color_);
    }
    QLabel::paintEvent(event);
  }

 private:
  QColor color_;
};

}  // namespace

const TranslationsAppIntegrationsWebhooksPageAr& webhookTexts() {
  return LocaleSettings::instance().currentTranslations().app().integrations().webhooks().page();
}

QString webhookEventText(quelva::WebhookEvent event) {
  const auto& t = webhookTexts();
  switch (event) {
    case quelva::WebhookEvent::orderCreated: return t.orderCreated();
    case quelva::WebhookEvent::orderUpdated: return t.orderUpdated();
    case quelva::WebhookEvent::orderDeleted: return t.orderDeleted();
  }
  return {};
}

const QList<quelva::WebhookEvent>& allWebhookEvents() {
  static const QList<quelva::WebhookEvent> events{quelva::WebhookEvent::orderCreated, quelva::WebhookEvent::orderUpdated,
                                                  quelva::WebhookEvent::orderDeleted};
  return events;
}

// The same box, drawn as the path would draw it but cheaply: a path as long
// as a wide card costs more to fill and stroke than the rest of the card,
// and the raster engine hands its long runs to worker threads and waits for
// them. Only the corners come from a small sample box drawn as a path (kept
// per look); the straight edges repeat the sample's middle row and column
// and the inside is plain rectangles. Scaled painters and boxes too small
// for their corners take the path.
void paintWebhookBox(QPainter& painter, const QRect& box, qreal radius, const QColor& fill, const QColor& border) {
  const int corner = qCeil(radius) + 1;
  const bool plainDevice = painter.device() == nullptr || painter.device()->devicePixelRatioF() == 1.0;
  if (!plainDevice || painter.transform().type() > QTransform::TxTranslate || box.width() < 2 * corner + 1 ||
      box.height() < 2 * corner + 1) {
    paintWebhookBoxPath(painter, QRectF(box), radius, fill, border);
    return;
  }
  const int side = 2 * corner + 1;
  static QHash<QString, QImage> samples;
  const QString key = QStringLiteral("%1/%2/%3").arg(qRound(radius * 64)).arg(fill.rgba()).arg(border.rgba());
  auto found = samples.constFind(key);
  if (found == samples.constEnd()) {
    if (samples.size() > 32) samples.clear();
    QImage sample(side, side, QImage::Format_ARGB32_Premultiplied);
    sample.fill(Qt::transparent);
    QPainter samplePainter(&sample);
    paintWebhookBoxPath(samplePainter, QRectF(0, 0, side, side), radius, fill, border);
    samplePainter.end();
    found = samples.insert(key, sample);
  }
  const QImage& sample = *found;
  const int x = box.x();
  const int y = box.y();
  const int w = box.width();
  const int h = box.height();
  painter.drawImage(QPoint(x, y), sample, QRect(0, 0, corner, corner));
  painter.drawImage(QPoint(x + w - corner, y), sample, QRect(corner + 1, 0, corner, corner));
  painter.drawImage(QPoint(x, y + h - corner), sample, QRect(0, corner + 1, corner, corner));
  painter.drawImage(QPoint(x + w - corner, y + h - corner), sample, QRect(corner + 1, corner + 1, corner, corner));
  for (int i = 0; i < corner; ++i) {
    painter.fillRect(QRect(x + corner, y + i, w - 2 * corner, 1), sample.pixelColor(corner, i));
    painter.fillRect(QRect(x + corner, y + h - 1 - i, w - 2 * corner, 1), sample.pixelColor(corner, side - 1 - i));
    fillRectInLineBands(painter, QRect(x + i, y + corner, 1, h - 2 * corner), sample.pixelColor(i, corner));
    fillRectInLineBands(painter, QRect(x + w - 1 - i, y + corner, 1, h - 2 * corner), sample.pixelColor(side - 1 - i, corner));
  }
  fillRectInLineBands(painter, QRect(x + corner, y + corner, w - 2 * corner, h - 2 * corner), sample.pixelColor(corner, corner));
}

WebhookOutlinedBox::WebhookOutlinedBox(std::optional<QColor> tint) : tint_(std::move(tint)) {}

void WebhookOutlinedBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const Theme& theme = currentTheme();
  QColor fill = tint_ ? *tint_ : theme.colorScheme.surface;
  if (tint_) fill.setAlphaF(0.12);
  QColor border = tint_ ? *tint_ : theme.colorScheme.outlineVariant;
  if (tint_) border.setAlphaF(0.5);
  paintWebhookBox(painter, rect(), UiScale::instance().px(12), fill, border);
}

QLabel* webhookLabel(const QString& text, int points, bool bold, std::optional<QColor> color) {
  auto* label = new QLabel(text);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  // "Webhooks Integration", "Webhooks مفعل": a text that starts with the
  // Latin name still starts at the reading side.
  placeDataTextAtStart(*label);
  QFont font = label->font();
  if (points > 0) font.setPointSizeF(UiScale::instance().scaled(points));
  font.setBold(bold);
  label->setFont(font);
  if (color) label->setStyleSheet(QStringLiteral("color: %1;").arg(currentTheme().readable(*color).name()));
  return label;
}

// The surface of a badge of `color`: a light fill inside a thin outline.
void paintWebhookBadgeSurface(QPainter& painter, const QRect& box, const QColor& color) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  QColor fill = color;
  fill.setAlphaF(0.15);
  const qreal radius = UiScale::instance().px(8);
  painter.setPen(QPen(color, 1));
  painter.setBrush(fill);
  // A badge is taller than the lines the raster engine draws on the painting
  // thread: in bands, or each chip of a card waits for its thread pool.
  drawRoundedRectInLineBands(painter, QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
  painter.restore();
}

QLabel* webhookBadge(const QString& text, const QColor& color) {
  auto* badge = new WebhookBadgeLabel(text, color);
  QFont font = badge->font();
  font.setPointSizeF(UiScale::instance().scaled(9));
  badge->setFont(font);
  badge->setAlignment(Qt::AlignCenter);
  // As tall as its text with the padding: a row never squeezes it.
  badge->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  badge->setMinimumHeight(QFontMetrics(font).height() + UiScale::instance().px(6));
  return badge;
}

// A light box with an icon and a line, for the notices of a card.
QWidget* webhookNotice(LineIcon icon, const QString& text, const QColor& color, const QString& objectName) {
  auto* box = new WebhookOutlinedBox(color);
  box->setObjectName(objectName);
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(UiScale::instance().margins(10, 8, 10, 8));
  row->addWidget(new LineIconWidget(icon, color, 18));
  QLabel* line = webhookLabel(text, 10, false, color);
  line->setObjectName(objectName + QStringLiteral("Text"));
  row->addWidget(line, 1);
  return box;
}

QPushButton* webhookButton(const QString& objectName, const QString& text, ThemeRole role,
                           std::optional<QColor> color) {
  auto* button = new QPushButton(text);
  button->setObjectName(objectName);
  setThemeRole(button, role);
  if (color)
    button->setStyleSheet(role == ThemeRole::filledButton
                              ? QStringLiteral("QPushButton { background: %1; color: white; }").arg(color->name())
                              : QStringLiteral("QPushButton { color: %1; border-color: %2; }")
                                    .arg(currentTheme().readable(*color).name(), color->name()));
  return button;
}

// An icon's place in a layout, whose icon changes with the state.
QWidget* webhookIconSlot(double size) {
  auto* slot = new QWidget;
  auto* layout = new QHBoxLayout(slot);
  layout->setContentsMargins(0, 0, 0, 0);
  slot->setFixedSize(UiScale::instance().px(size), UiScale::instance().px(size));
  return slot;
}

void showWebhookIcon(QWidget* slot, LineIcon icon, const QColor& color, double size, bool on) {
  // Drawn once per state: a render that changes nothing leaves it.
  const QVariant shown = slot->property("on");
  if (shown.isValid() && shown.toBool() == on && slot->property("icon").toInt() == static_cast<int>(icon)) return;
  while (QLayoutItem* item = slot->layout()->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  auto* drawn = new LineIconWidget(icon, color, size);
  slot->layout()->addWidget(drawn);
  slot->setProperty("on", on);
  slot->setProperty("icon", static_cast<int>(icon));
}

}  // namespace ravureda
