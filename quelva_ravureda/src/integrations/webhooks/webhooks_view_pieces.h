#pragma once
// What the parts of the webhooks page share: its colours and texts, the
// events' names, the painted rounded boxes and badges, and the small labels,
// notices, buttons and icon places its cards and dialogs are built of.

#include "quelva/integrations/webhooks_integration.h"

#include <QColor>
#include <QFrame>
#include <QList>
#include <QRect>
#include <QString>

#include <optional>

class QLabel;
class QPainter;
class QPaintEvent;
class QPushButton;
class QWidget;

namespace ravureda {

class TranslationsAppIntegrationsWebhooksPageAr;
enum class LineIcon;
enum class ThemeRole;

inline const QColor kWebhookPurple(0x7B, 0x1F, 0xA2);
inline const QColor kWebhookGreen(0x2E, 0x7D, 0x32);
inline const QColor kWebhookGrey(0x9E, 0x9E, 0x9E);
inline const QColor kWebhookOrange(0xEF, 0x6C, 0x00);
inline const QColor kWebhookRed(0xC6, 0x28, 0x28);

[[nodiscard]] const TranslationsAppIntegrationsWebhooksPageAr& webhookTexts();

[[nodiscard]] QString webhookEventText(quelva::WebhookEvent event);
[[nodiscard]] const QList<quelva::WebhookEvent>& allWebhookEvents();

// The rounded box of the page's cards: `fill` inside a one-pixel `border`,
// drawn cheaply (corners from a small sample, plain edges and inside).
void paintWebhookBox(QPainter& painter, const QRect& box, qreal radius, const QColor& fill, const QColor& border);

// An outlined box of the page; `tint` fills it lightly when given.
class WebhookOutlinedBox final : public QFrame {
 public:
  explicit WebhookOutlinedBox(std::optional<QColor> tint = std::nullopt);

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  std::optional<QColor> tint_;
};

[[nodiscard]] QLabel* webhookLabel(const QString& text, int points = 0, bool bold = false,
                                   std::optional<QColor> color = {});

// The surface of a badge of `color`: a light fill inside a thin outline.
void paintWebhookBadgeSurface(QPainter& painter, const QRect& box, const QColor& color);

// A small rounded badge of `color`: its text in the colour over a light fill.
[[nodiscard]] QLabel* webhookBadge(const QString& text, const QColor& color);

// A light box with an icon and a line, for the notices of a card.
[[nodiscard]] QWidget* webhookNotice(LineIcon icon, const QString& text, const QColor& color,
                                     const QString& objectName);

[[nodiscard]] QPushButton* webhookButton(const QString& objectName, const QString& text, ThemeRole role,
                                         std::optional<QColor> color = {});

// An icon's place in a layout, whose icon changes with the state.
[[nodiscard]] QWidget* webhookIconSlot(double size);
void showWebhookIcon(QWidget* slot, LineIcon icon, const QColor& color, double size, bool on);

}  // namespace ravureda
