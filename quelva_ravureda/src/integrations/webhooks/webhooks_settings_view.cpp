#include "quelva_ravureda/src/integrations/webhooks/webhooks_settings_view.h"

#include "quelva/integrations/store_integrations.h"
#include "quelva/integrations/webhooks_integration.h"
#include "quelva/integrations/webhooks_service.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_integrations.h"
#include "quelva_ravureda/i18n/strings_integrations.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/config/theme/theme_style_sheet.h"
#include "quelva_ravureda/src/core/helpers/validators.h"
#include "quelva_ravureda/src/core/record_list_model.h"
#include "quelva_ravureda/src/core/record_list_sync.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/integrations/webhooks/webhooks_settings_controller.h"
#include "quelva_ravureda/src/router/page_registry.h"
#include "quelva_ravureda/src/stores/bloc/reravuza_stores_bloc.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "quelva_ravureda/src/widgets/icon_dialog.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/quelva_animated_logo.h"
#include "quelva_ravureda/src/widgets/record_card_delegate.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"
#include "quelva_ravureda/src/widgets/toggle_controls.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QHash>
#include <QHelpEvent>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTimer>
#include <QVBoxLayout>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace ravureda {
namespace {

const QColor kWebhookPurple(0x7B, 0x1F, 0xA2);
const QColor kWebhookGreen(0x2E, 0x7D, 0x32);
const QColor kWebhookGrey(0x9E, 0x9E, 0x9E);
const QColor kWebhookOrange(0xEF, 0x6C, 0x00);
const QColor kWebhookRed(0xC6, 0x28, 0x28);

const auto& webhookTexts() { return LocaleSettings::instance().currentTranslations().app().integrations().webhooks().page(); }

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

// `area` filled with `color` in bands of a few rows: the raster engine
// blends a translucent fill row by row and hands more than a hundred rows at
// once to worker threads, waiting for them.
void fillWebhookBand(QPainter& painter, const QRect& area, const QColor& color) {
  constexpr int kRows = 64;
  for (int top = area.top(); top <= area.bottom(); top += kRows)
    painter.fillRect(QRect(area.left(), top, area.width(), std::min(kRows, area.bottom() + 1 - top)), color);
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
    fillWebhookBand(painter, QRect(x + i, y + corner, 1, h - 2 * corner), sample.pixelColor(i, corner));
    fillWebhookBand(painter, QRect(x + w - 1 - i, y + corner, 1, h - 2 * corner), sample.pixelColor(side - 1 - i, corner));
  }
  fillWebhookBand(painter, QRect(x + corner, y + corner, w - 2 * corner, h - 2 * corner), sample.pixelColor(corner, corner));
}

// An outlined box of the page; `tint` fills it lightly when given.
class WebhookOutlinedBox final : public QFrame {
 public:
  explicit WebhookOutlinedBox(std::optional<QColor> tint = std::nullopt) : tint_(std::move(tint)) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const Theme& theme = currentTheme();
    QColor fill = tint_ ? *tint_ : theme.colorScheme.surface;
    if (tint_) fill.setAlphaF(0.12);
    QColor border = tint_ ? *tint_ : theme.colorScheme.outlineVariant;
    if (tint_) border.setAlphaF(0.5);
    paintWebhookBox(painter, rect(), UiScale::instance().px(12), fill, border);
  }

 private:
  std::optional<QColor> tint_;
};

QLabel* webhookLabel(const QString& text, int points = 0, bool bold = false, std::optional<QColor> color = {}) {
  auto* label = new QLabel(text);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  QFont font = label->font();
  if (points > 0) font.setPointSizeF(UiScale::instance().scaled(points));
  font.setBold(bold);
  label->setFont(font);
  if (color) label->setStyleSheet(QStringLiteral("color: %1;").arg(color->name()));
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
  painter.drawRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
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
    palette.setColor(QPalette::WindowText, color);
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
                           std::optional<QColor> color = {}) {
  auto* button = new QPushButton(text);
  button->setObjectName(objectName);
  setThemeRole(button, role);
  if (color)
    button->setStyleSheet(role == ThemeRole::filledButton
                              ? QStringLiteral("QPushButton { background: %1; color: white; }").arg(color->name())
                              : QStringLiteral("QPushButton { color: %1; border-color: %1; }").arg(color->name()));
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

}  // namespace

// ---- the open part of a webhook's card ----

struct WebhookCardBody::Data {
  quelva::WebhookConfig webhook;
};

WebhookCardBody::WebhookCardBody(const quelva::WebhookConfig& webhook, Look look, Actions actions, QWidget* parent)
    : QWidget(parent), data_(std::make_unique<Data>(Data{webhook})), look_(look), actions_(std::move(actions)) {
  setObjectName(QStringLiteral("webhookCardBody"));
  // The painted card shows through.
  setAttribute(Qt::WA_NoSystemBackground);
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(0, 0, 0, 0);
  build();
}

WebhookCardBody::~WebhookCardBody() = default;

const quelva::WebhookConfig& WebhookCardBody::webhook() const { return data_->webhook; }

void WebhookCardBody::setWebhook(const quelva::WebhookConfig& webhook, Look look) {
  if (webhook == data_->webhook && look == look_) return;
  data_->webhook = webhook;
  look_ = look;
  build();
}

void WebhookCardBody::build() {
  // The content goes at once; a press in it may be what rebuilds it, so the
  // old one is deleted later. Out of the layout and hidden, it stays a child
  // until it goes: handing it to no parent walks the focus chain of the
  // whole window.
  if (content_) {
    column_->removeWidget(content_);
    content_->hide();
    content_->deleteLater();
  }
  content_ = new QWidget;
  column_->addWidget(content_);
  auto* column = new QVBoxLayout(content_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(UiScale::instance().px(8));
  const auto& t = webhookTexts();
  const quelva::WebhookConfig& webhook = data_->webhook;
  const UiScale& scale = UiScale::instance();

  // The switch of this webhook.
  auto* switchRow = new QHBoxLayout;
  switchRow->setSpacing(scale.px(10));
  switchRow->addWidget(new LineIconWidget(LineIcon::feedback, webhook.active ? kWebhookGreen : kWebhookGrey, 20));
  auto* switchTexts = new QVBoxLayout;
  switchTexts->addWidget(webhookLabel(t.switchTitle(), 0, true));
  QLabel* switchSubtitle = webhookLabel(webhook.active ? t.switchOnSubtitle() : t.switchOffSubtitle(), 10);
  switchSubtitle->setObjectName(QStringLiteral("webhookSwitchSubtitle"));
  switchTexts->addWidget(switchSubtitle);
  switchRow->addLayout(switchTexts, 1);
  auto* toggle = new ToggleSwitch;
  toggle->setObjectName(QStringLiteral("webhookSwitch"));
  toggle->setChecked(webhook.active);
  toggle->setEnabled(!look_.busy);
  const Actions actions = actions_;
  const quelva::WebhookConfig shown = webhook;
  connect(toggle, &ToggleSwitch::toggled, this, [actions, shown](bool on) {
    if (actions.setActive) actions.setActive(shown, on);
  });
  switchRow->addWidget(toggle);
  column->addLayout(switchRow);

  if (webhook.secret) {
    auto* secretRow = new QHBoxLayout;
    secretRow->addWidget(new LineIconWidget(LineIcon::shield, currentTheme().colorScheme.onSurfaceVariant, 18));
    QLabel* secret = webhookLabel(t.secretKey() + QStringLiteral("••••••••••••"), 10);
    secret->setObjectName(QStringLiteral("webhookSecret"));
    secretRow->addWidget(secret, 1);
    column->addLayout(secretRow);
  }
  if (!look_.integrationOn)
    column->addWidget(
        webhookNotice(LineIcon::infoOutline, t.integrationOffNotice(), kWebhookOrange, QStringLiteral("webhookNotice")));
  else if (!webhook.active)
    column->addWidget(webhookNotice(LineIcon::pause, t.webhookOffNotice(), kWebhookRed, QStringLiteral("webhookNotice")));

  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(scale.px(8));
  QPushButton* test = nullptr;
  if (look_.testingThis) {
    test = webhookButton(QStringLiteral("webhookTest"), QString(), ThemeRole::outlinedButton);
    auto* inner = new QHBoxLayout(test);
    inner->setContentsMargins(scale.margins(8, 0, 8, 0));
    auto* logo = new QuelvaAnimatedLogo;
    logo->setFixedSize(scale.px(18), scale.px(18));
    inner->addStretch(1);
    inner->addWidget(logo);
    inner->addWidget(webhookLabel(t.testing(), 10));
    inner->addStretch(1);
    test->setMinimumHeight(scale.px(36));
    test->setEnabled(false);
  } else {
    test = webhookButton(QStringLiteral("webhookTest"), t.test(), ThemeRole::outlinedButton);
    test->setEnabled(!look_.busy && look_.integrationOn);
    connect(test, &QPushButton::clicked, this, [actions, shown] {
      if (actions.test) actions.test(shown);
    });
  }
  QPushButton* edit = webhookButton(QStringLiteral("webhookEdit"), t.edit(), ThemeRole::outlinedButton);
  edit->setEnabled(!look_.busy);
  connect(edit, &QPushButton::clicked, this, [actions, shown] {
    if (actions.edit) actions.edit(shown);
  });
  QPushButton* remove = webhookButton(QStringLiteral("webhookDelete"), t.delete_(), ThemeRole::outlinedButton, kWebhookRed);
  remove->setEnabled(!look_.busy);
  connect(remove, &QPushButton::clicked, this, [actions, shown] {
    if (actions.remove) actions.remove(shown);
  });
  for (QPushButton* button : {test, edit, remove}) buttons->addWidget(button, 1);
  column->addLayout(buttons);
}

// ---- the painted cards ----

namespace {

// Lengths in logical pixels, as the widget cards had them.
constexpr double kWebhookCardGap = 8;
constexpr double kWebhookCardSide = 14;
constexpr double kWebhookCardEdge = 10;
constexpr double kWebhookCardRadius = 12;
constexpr double kWebhookDotSize = 12;
constexpr double kWebhookFoldSize = 18;
constexpr double kWebhookHeadSpacing = 10;
constexpr double kWebhookLineSpacing = 4;
constexpr double kWebhookBadgeSpacing = 6;
constexpr double kWebhookChipSpacing = 4;
constexpr double kWebhookBodySpacing = 8;

// The height of a label's line of `font`: the text layout's line, which can
// be a pixel over the metrics' height.
int webhookLabelLine(const QFont& font) {
  return QFontMetrics(font).boundingRect(QRect(0, 0, 4096, 4096), Qt::TextSingleLine, QStringLiteral("x")).height();
}

}  // namespace

// The fonts and line heights of a card's head, from the list's font. The
// name's line is as tall as a badge, whether the card has one or not: every
// collapsed card is as tall as the others. (Not in the anonymous namespace:
// the card delegate, a class the view's header names, keeps one.)
struct WebhookHeadMetrics {
  explicit WebhookHeadMetrics(const QFont& base) : name(base), url(base), badge(base) {
    const UiScale& scale = UiScale::instance();
    name.setBold(true);
    badge.setPointSizeF(scale.scaled(9));
    badgeHeight = QFontMetrics(badge).height() + scale.px(6);
    titleHeight = std::max(webhookLabelLine(name), badgeHeight);
    urlHeight = webhookLabelLine(url);
    headHeight = std::max(scale.px(kWebhookDotSize),
                          titleHeight + urlHeight + badgeHeight + 2 * scale.px(kWebhookLineSpacing));
    // The card above its body, with the gap below it.
    collapsedRow = headHeight + 2 * scale.px(kWebhookCardEdge) + scale.px(kWebhookCardGap);
  }

  QFont name;
  QFont url;
  QFont badge;
  int badgeHeight = 0;
  int titleHeight = 0;
  int urlHeight = 0;
  int headHeight = 0;
  int collapsedRow = 0;
};

namespace {

// Where the parts of a card's head go, as if left to right.
struct WebhookHeadPlaces {
  WebhookHeadPlaces(const QRect& card, const WebhookHeadMetrics& metrics) {
    const UiScale& scale = UiScale::instance();
    const int left = card.left() + scale.px(kWebhookCardSide);
    const int right = card.right() + 1 - scale.px(kWebhookCardSide);
    const int top = card.top() + scale.px(kWebhookCardEdge);
    head = QRect(card.left(), card.top(), card.width(), metrics.headHeight + 2 * scale.px(kWebhookCardEdge));
    dot = QRect(left, top, scale.px(kWebhookDotSize), scale.px(kWebhookDotSize));
    const int fold = scale.px(kWebhookFoldSize);
    this->fold = QRect(right - fold, top + (metrics.headHeight - fold) / 2, fold, fold);
    const int textLeft = dot.right() + 1 + scale.px(kWebhookHeadSpacing);
    const int width = std::max(0, this->fold.left() - scale.px(kWebhookHeadSpacing) - textLeft);
    title = QRect(textLeft, top, width, metrics.titleHeight);
    url = QRect(textLeft, title.bottom() + 1 + scale.px(kWebhookLineSpacing), width, metrics.urlHeight);
    chips = QRect(textLeft, url.bottom() + 1 + scale.px(kWebhookLineSpacing), width, metrics.badgeHeight);
    body = QRect(left, head.bottom() + 1 - scale.px(kWebhookCardEdge) + scale.px(kWebhookBodySpacing),
                 right - left, 0);
  }

  QRect head;  // the part of the card a press opens or closes
  QRect dot;
  QRect fold;
  QRect title;
  QRect url;
  QRect chips;
  QRect body;  // its top and width: where an open card's body goes
};

struct WebhookBadgeMark {
  QString text;
  QColor color;
};

// The badges beside a webhook's name.
QList<WebhookBadgeMark> webhookHeadBadges(const WebhookCardRow& row) {
  const auto& t = webhookTexts();
  QList<WebhookBadgeMark> badges;
  if (!row.webhook.active) badges.append({t.disabled(), kWebhookRed});
  if (!row.look.integrationOn) badges.append({t.integrationDisabled(), kWebhookOrange});
  return badges;
}

// A badge's width: its text and its padding, one pixel inside the outline.
int webhookBadgeWidth(const QFontMetrics& metrics, const QString& text) {
  return metrics.horizontalAdvance(text) + 2 * (UiScale::instance().px(6) + 1);
}

// The name's width in the title line: all of it while it fits beside the
// badges, one pixel over its exact width as a data label asks.
int webhookNameWidth(const QFont& font, const QString& name, int room) {
  const int natural = int(std::ceil(QFontMetricsF(font).horizontalAdvance(name))) + 1;
  return std::min(natural, std::max(0, room));
}

}  // namespace

class WebhookCardDelegate final : public RecordCardDelegateBase {
 public:
  explicit WebhookCardDelegate(WebhookCardList* list)
      : RecordCardDelegateBase(Metrics{0, kWebhookCardGap, 0}, list), list_(list) {}

  [[nodiscard]] const WebhookHeadMetrics& metrics(const QFont& font) const {
    const double zoom = UiScale::instance().scaled(1);
    if (!metrics_ || font != metricsFont_ || zoom != metricsZoom_) {
      metrics_.emplace(font);
      metricsFont_ = font;
      metricsZoom_ = zoom;
    }
    return *metrics_;
  }
  [[nodiscard]] int collapsedRowHeight() const { return metrics(list_->font()).collapsedRow; }
  // The card of the row drawn in `rowRect`, without the gap below it.
  [[nodiscard]] static QRect cardOf(const QRect& rowRect) {
    return rowRect.adjusted(0, 0, 0, -UiScale::instance().px(kWebhookCardGap));
  }
  [[nodiscard]] WebhookHeadPlaces places(const QRect& rowRect) const {
    return WebhookHeadPlaces(cardOf(rowRect), metrics(list_->font()));
  }

  [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override {
    int height = collapsedRowHeight();
    if (index.row() == list_->expandedRow())
      height += UiScale::instance().px(kWebhookBodySpacing) + std::max(0, list_->bodyHeight_);
    return {0, height};
  }

  void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex&) const override {
    QRect body = places(option.rect).body;
    body.setHeight(std::max(0, list_->bodyHeight_));
    editor->setGeometry(QStyle::visualRect(option.direction, cardOf(option.rect), body));
  }

 protected:
  void paintSurface(QPainter* painter, const RecordCardPaint& card) const override {
    const Theme& theme = currentTheme();
    painter->save();
    // The box's runs are whole pixels; its corners come antialiased.
    painter->setRenderHint(QPainter::Antialiasing, false);
    paintWebhookBox(*painter, card.card, card.px(kWebhookCardRadius), theme.colorScheme.surface,
                    theme.colorScheme.outlineVariant);
    painter->restore();
  }

  void paintRow(QPainter* painter, const RecordCardPaint& card, const QModelIndex& index) const override {
    const auto* row = index.data(RecordListModelBase::RecordRole).value<const WebhookCardRow*>();
    if (!row) return;
    const Theme& theme = currentTheme();
    const WebhookHeadMetrics& metrics = this->metrics(card.font);
    const WebhookHeadPlaces at(card.card, metrics);
    const auto place = [&card](const QRect& logical) { return QStyle::visualRect(card.direction, card.card, logical); };
    const UiScale& scale = *card.scale;

    // The active mark.
    painter->setPen(Qt::NoPen);
    painter->setBrush(row->webhook.active && row->look.integrationOn ? kWebhookGreen : kWebhookGrey);
    painter->drawEllipse(place(at.dot));

    // The name and its badges.
    const QList<WebhookBadgeMark> badges = webhookHeadBadges(*row);
    const QFontMetrics badgeMetrics(metrics.badge);
    int badgesWidth = 0;
    for (const WebhookBadgeMark& badge : badges)
      badgesWidth += scale.px(kWebhookBadgeSpacing) + webhookBadgeWidth(badgeMetrics, badge.text);
    const int nameWidth = webhookNameWidth(metrics.name, row->webhook.name, at.title.width() - badgesWidth);
    painter->setFont(metrics.name);
    painter->setPen(card.palette.color(QPalette::WindowText));
    drawDataText(*painter, place(QRect(at.title.left(), at.title.top(), nameWidth, at.title.height())),
                 Qt::AlignLeading | Qt::AlignVCenter, row->webhook.name);
    int x = at.title.left() + nameWidth;
    const int badgeTop = at.title.top() + (at.title.height() - metrics.badgeHeight) / 2;
    for (const WebhookBadgeMark& badge : badges) {
      x += scale.px(kWebhookBadgeSpacing);
      const QRect box(x, badgeTop, webhookBadgeWidth(badgeMetrics, badge.text), metrics.badgeHeight);
      paintBadge(painter, place(box), badge.text, badge.color, metrics.badge);
      x = box.right() + 1;
    }

    // The address, at the start of its line as the name is.
    painter->setFont(metrics.url);
    painter->setPen(card.palette.color(QPalette::WindowText));
    drawDataText(*painter, place(at.url), Qt::AlignLeading | Qt::AlignVCenter, row->webhook.url);

    // The event chips; those that do not fit are counted in a last chip.
    const QList<quelva::WebhookEvent>& events = row->webhook.events;
    QStringList chips;
    for (quelva::WebhookEvent event : events) chips.append(webhookEventText(event));
    const int spacing = scale.px(kWebhookChipSpacing);
    int shown = 0;
    int used = 0;
    for (; shown < chips.size(); ++shown) {
      const int width = webhookBadgeWidth(badgeMetrics, chips.at(shown)) + (shown > 0 ? spacing : 0);
      const bool last = shown == chips.size() - 1;
      const int rest = last ? 0 : spacing + webhookBadgeWidth(badgeMetrics, QStringLiteral("+%1").arg(chips.size() - shown - 1));
      if (used + width + rest > at.chips.width()) break;
      used += width;
    }
    if (shown < chips.size()) chips = chips.mid(0, shown) << QStringLiteral("+%1").arg(chips.size() - shown);
    const QColor chipColor = theme.colorScheme.primary;
    x = at.chips.left();
    for (const QString& chip : std::as_const(chips)) {
      const QRect box(x, at.chips.top(), webhookBadgeWidth(badgeMetrics, chip), metrics.badgeHeight);
      paintBadge(painter, place(box), chip, chipColor, metrics.badge);
      x = box.right() + 1 + spacing;
    }

    paintLineIcon(*painter, QRectF(place(at.fold)), LineIcon::unfold, theme.colorScheme.onSurfaceVariant);

    // The current card while the keyboard moves through the list.
    if (list_->hasFocus() && list_->currentIndex() == index &&
        list_->window()->testAttribute(Qt::WA_KeyboardFocusChange)) {
      painter->save();
      painter->setRenderHint(QPainter::Antialiasing);
      const qreal width = scale.scaled(2);
      painter->setPen(QPen(theme.colorScheme.primary, width));
      painter->setBrush(Qt::NoBrush);
      const qreal radius = scale.px(kWebhookCardRadius);
      painter->drawRoundedRect(QRectF(card.card).adjusted(width / 2, width / 2, -width / 2, -width / 2), radius, radius);
      painter->restore();
    }
  }

  bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                 const QModelIndex& index) override {
    if (event->type() != QEvent::ToolTip) return false;
    const auto* row = index.data(RecordListModelBase::RecordRole).value<const WebhookCardRow*>();
    if (!row) return false;
    // The whole name or address over its line while it is cut.
    const WebhookHeadMetrics& metrics = this->metrics(option.font);
    const QRect card = cardOf(option.rect);
    const WebhookHeadPlaces at(card, metrics);
    const QFontMetrics nameMetrics(metrics.name);
    const QFontMetrics urlMetrics(metrics.url);
    QString tip;
    if (QStyle::visualRect(option.direction, card, at.title).contains(event->pos()) &&
        nameMetrics.horizontalAdvance(row->webhook.name) > at.title.width())
      tip = dataToolTip(row->webhook.name);
    else if (QStyle::visualRect(option.direction, card, at.url).contains(event->pos()) &&
             urlMetrics.horizontalAdvance(row->webhook.url) > at.url.width())
      tip = dataToolTip(row->webhook.url);
    return showPartToolTip(event, view, tip);
  }

 private:
  static void paintBadge(QPainter* painter, const QRect& box, const QString& text, const QColor& color,
                         const QFont& font) {
    paintWebhookBadgeSurface(*painter, box, color);
    painter->setFont(font);
    painter->setPen(color);
    painter->drawText(box, Qt::AlignCenter, text);
  }

  WebhookCardList* list_;
  mutable std::optional<WebhookHeadMetrics> metrics_;
  mutable QFont metricsFont_;
  mutable double metricsZoom_ = 0;
};

WebhookCardList::WebhookCardList(QWidget* parent)
    : QListView(parent),
      model_(new RecordListModel<WebhookCardRow>([](const WebhookCardRow& row) { return row.key; }, this)),
      delegate_(new WebhookCardDelegate(this)) {
  setObjectName(QStringLiteral("webhookCards"));
  model_->setDisplayText([](const WebhookCardRow& row) { return row.webhook.name; });
  setModel(model_);
  // The page is the list's background.
  delegate_->installInPage(this);
  // The open card is taller than the others.
  setUniformItemSizes(false);
  viewport()->setCursor(Qt::PointingHandCursor);
  // Tab brings the keyboard to the cards; a press opens a card without
  // ringing it.
  setFocusPolicy(Qt::TabFocus);
  // The height follows the rows at once, not at the view's next layout.
  for (const auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
    connect(model_, signal, this, [this] {
      followOpenRow();
      updateGeometries();
    });
  connect(model_, &QAbstractItemModel::modelReset, this, [this] {
    followOpenRow();
    updateGeometries();
  });
  connect(model_, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& first, const QModelIndex& last) {
    const int open = expandedRow();
    if (open >= first.row() && open <= last.row()) followOpenRow();
  });
}

WebhookCardList::~WebhookCardList() = default;

void WebhookCardList::setRows(const QList<WebhookCardRow>& rows) {
  syncRecordList<WebhookCardRow>(*model_, rows, [](const WebhookCardRow& row) { return row.key; }, {});
}

void WebhookCardList::setActions(WebhookCardBody::Actions actions) { actions_ = std::move(actions); }

int WebhookCardList::count() const { return model_->rowCount(); }

const quelva::WebhookConfig& WebhookCardList::webhookAt(int row) const { return model_->recordAt(row).webhook; }

WebhookCardBody* WebhookCardList::expand(int row) {
  if (row < 0 || row >= model_->rowCount()) return nullptr;
  if (row != expandedRow()) {
    collapse();
    openKey_ = model_->idAt(row);
    followOpenRow();
  }
  return body_.data();
}

void WebhookCardList::collapse() {
  const int row = expandedRow();
  openKey_.clear();
  if (row < 0) return;
  // The view deletes the body later.
  setIndexWidget(model_->index(row, 0), nullptr);
  body_ = nullptr;
  bodyHeight_ = 0;
  emit delegate_->sizeHintChanged(model_->index(row, 0));
  updateGeometries();
}

int WebhookCardList::expandedRow() const { return openKey_.isEmpty() ? -1 : model_->rowOfId(openKey_); }

void WebhookCardList::toggle(int row) {
  if (row == expandedRow())
    collapse();
  else
    expand(row);
}

// The open card's body shows its row's webhook: built when the card opens,
// told each change of the row, and gone with the row.
void WebhookCardList::followOpenRow() {
  const int row = expandedRow();
  if (row < 0) {
    openKey_.clear();
    // The view released the body with its row.
    body_ = nullptr;
    bodyHeight_ = 0;
    return;
  }
  const WebhookCardRow& shown = model_->recordAt(row);
  const QModelIndex index = model_->index(row, 0);
  if (body_ && indexWidget(index) == body_) {
    body_->setWebhook(shown.webhook, shown.look);
  } else {
    body_ = new WebhookCardBody(shown.webhook, shown.look, actions_, viewport());
    body_->installEventFilter(this);
    bodyHeight_ = -1;
    setIndexWidget(index, body_);
  }
  // Tab goes from the cards into the open card's switch and buttons: the
  // widgets of a body built later join the end of the window's chain.
  QWidget* before = this;
  for (QWidget* widget : body_->findChildren<QWidget*>()) {
    if (!widget->isVisibleTo(body_) || !(widget->focusPolicy() & Qt::TabFocus)) continue;
    setTabOrder(before, widget);
    before = widget;
  }
  measureBody();
}

void WebhookCardList::measureBody() {
  if (!body_) return;
  const int width = delegate_->places(QRect(0, 0, viewport()->width(), 0)).body.width();
  const int height = body_->hasHeightForWidth() ? body_->heightForWidth(width) : body_->sizeHint().height();
  if (height == bodyHeight_) return;
  bodyHeight_ = height;
  if (const int row = expandedRow(); row >= 0) emit delegate_->sizeHintChanged(model_->index(row, 0));
  updateGeometries();
}

QRect WebhookCardList::headRect(int row) const {
  if (row < 0 || row >= model_->rowCount()) return {};
  const QRect rowRect = visualRect(model_->index(row, 0));
  return QStyle::visualRect(layoutDirection(), WebhookCardDelegate::cardOf(rowRect), delegate_->places(rowRect).head);
}

QStringList WebhookCardList::badgesAt(int row) const {
  QStringList texts;
  if (row < 0 || row >= model_->rowCount()) return texts;
  for (const WebhookBadgeMark& badge : webhookHeadBadges(model_->recordAt(row))) texts.append(badge.text);
  return texts;
}

bool WebhookCardList::isLiveAt(int row) const {
  if (row < 0 || row >= model_->rowCount()) return false;
  const WebhookCardRow& shown = model_->recordAt(row);
  return shown.webhook.active && shown.look.integrationOn;
}

// Rows of one height but the open one: the height is known without laying
// them out. The last card's gap is left out, as the page's spacing follows.
int WebhookCardList::rowsHeight() const {
  const int rows = model_->rowCount();
  if (rows == 0) return 0;
  int height = rows * delegate_->collapsedRowHeight() - UiScale::instance().px(kWebhookCardGap);
  if (body_) height += UiScale::instance().px(kWebhookBodySpacing) + std::max(0, bodyHeight_);
  return height;
}

QSize WebhookCardList::sizeHint() const { return {QListView::sizeHint().width(), rowsHeight()}; }

QSize WebhookCardList::minimumSizeHint() const { return {0, rowsHeight()}; }

void WebhookCardList::updateGeometries() {
  QListView::updateGeometries();
  // The list scrolls with the page, never by itself: the last row's gap
  // below its bottom edge gives it no range.
  verticalScrollBar()->setRange(0, 0);
  if (rowsHeight() == laidOutHeight_) return;
  laidOutHeight_ = rowsHeight();
  updateGeometry();
}

void WebhookCardList::scrollTo(const QModelIndex& index, ScrollHint) {
  // The page's scroll area brings the row the keyboard reached into view;
  // a press leaves the page where it is.
  if (!hasFocus()) return;
  for (QWidget* up = parentWidget(); up; up = up->parentWidget()) {
    auto* area = qobject_cast<QScrollArea*>(up);
    if (!area || !area->widget()) continue;
    const QRect rect = visualRect(index);
    const QPoint centre = viewport()->mapTo(area->widget(), rect.center());
    area->ensureVisible(centre.x(), centre.y(), rect.width() / 2, rect.height() / 2);
    return;
  }
}

void WebhookCardList::keyPressEvent(QKeyEvent* event) {
  const int row = currentIndex().isValid() ? currentIndex().row() : -1;
  if (row >= 0 && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space)) {
    toggle(row);
    return;
  }
  QListView::keyPressEvent(event);
}

// A press and release on one card's head opens or closes it. The list
// takes it itself: the view hands a row with a widget no press.
void WebhookCardList::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  const int row = indexAt(at).row();
  pressedHead_ = event->button() == Qt::LeftButton && headRect(row).contains(at) ? row : -1;
  QListView::mousePressEvent(event);
}

void WebhookCardList::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  const int row = pressedHead_;
  pressedHead_ = -1;
  QListView::mouseReleaseEvent(event);
  if (event->button() == Qt::LeftButton && row >= 0 && indexAt(at).row() == row && headRect(row).contains(at)) toggle(row);
}

void WebhookCardList::resizeEvent(QResizeEvent* event) {
  QListView::resizeEvent(event);
  // The open body wraps its lines to the new width.
  if (event->size().width() != event->oldSize().width()) measureBody();
}

bool WebhookCardList::eventFilter(QObject* watched, QEvent* event) {
  if (watched == body_ && event->type() == QEvent::LayoutRequest) measureBody();
  return QListView::eventFilter(watched, event);
}

// ---- the page ----

WebhooksSettingsView::WebhooksSettingsView(ReravuzaStoresBloc& holder, QString storeId, QWidget* parent)
    : QWidget(parent),
      holder_(holder),
      storeId_(std::move(storeId)),
      controller_(new WebhooksSettingsController(holder, storeId_, this)) {
  setObjectName(QStringLiteral("WebhooksSettingsView"));
  const UiScale& scale = UiScale::instance();
  const auto& t = webhookTexts();
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);

  appBar_ = new QWidget;
  appBar_->setObjectName(QStringLiteral("webhooksAppBar"));
  setThemeRole(appBar_, ThemeRole::appBar);
  auto* bar = new QHBoxLayout(appBar_);
  bar->setContentsMargins(scale.margins(16, 12, 16, 12));
  QLabel* title = webhookLabel(t.title(), 16, true);
  title->setObjectName(QStringLiteral("webhooksTitle"));
  bar->addWidget(title);
  bar->addStretch(1);
  outer->addWidget(appBar_);

  loading_ = new QWidget;
  auto* loadingColumn = new QVBoxLayout(loading_);
  auto* logo = new QuelvaAnimatedLogo;
  logo->setObjectName(QStringLiteral("webhooksLoading"));
  loadingColumn->addStretch(1);
  loadingColumn->addWidget(logo, 0, Qt::AlignCenter);
  loadingColumn->addStretch(1);
  outer->addWidget(loading_, 1);

  scroll_ = new QScrollArea;
  scroll_->setObjectName(QStringLiteral("webhooksScroll"));
  scroll_->setWidgetResizable(true);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* body = new QWidget;
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(scale.margins(16));
  column->setSpacing(scale.px(16));

  // The error card.
  errorCard_ = new WebhookOutlinedBox(currentTheme().colorScheme.error);
  errorCard_->setObjectName(QStringLiteral("webhooksError"));
  auto* errorRow = new QHBoxLayout(errorCard_);
  errorRow->setContentsMargins(scale.margins(12, 10, 8, 10));
  errorRow->addWidget(new LineIconWidget(LineIcon::errorOutline, kWebhookRed, 20));
  errorText_ = webhookLabel(QString(), 0, false, QColor(0xB7, 0x1C, 0x1C));
  errorText_->setObjectName(QStringLiteral("webhooksErrorText"));
  errorRow->addWidget(errorText_, 1);
  auto* close = new QPushButton;
  close->setObjectName(QStringLiteral("webhooksErrorClose"));
  setThemeRole(close, ThemeRole::iconButton);
  close->setFlat(true);
  auto* closeLayout = new QHBoxLayout(close);
  closeLayout->setContentsMargins(0, 0, 0, 0);
  closeLayout->addWidget(new LineIconWidget(LineIcon::close, kWebhookRed, 18), 0, Qt::AlignCenter);
  close->setFixedSize(scale.px(32), scale.px(32));
  connect(close, &QPushButton::clicked, this, [this] { controller_->dismissError(); });
  errorRow->addWidget(close);
  column->addWidget(errorCard_);

  // The header card.
  headerCard_ = new WebhookOutlinedBox;
  headerCard_->setObjectName(QStringLiteral("webhooksHeader"));
  auto* header = new QVBoxLayout(headerCard_);
  header->setContentsMargins(scale.margins(16));
  header->setSpacing(scale.px(8));
  auto* headerRow = new QHBoxLayout;
  headerRow->setSpacing(scale.px(12));
  headerIcon_ = webhookIconSlot(32);
  headerIcon_->setObjectName(QStringLiteral("webhooksHeaderIcon"));
  headerRow->addWidget(headerIcon_, 0, Qt::AlignTop);
  auto* headerTexts = new QVBoxLayout;
  headerTexts->addWidget(webhookLabel(t.headerTitle(), 14, true));
  headerTexts->addWidget(webhookLabel(t.headerSubtitle(), 10));
  headerRow->addLayout(headerTexts, 1);
  header->addLayout(headerRow);
  enableButton_ = webhookButton(QStringLiteral("webhooksEnable"), t.enable(), ThemeRole::filledButton);
  connect(enableButton_, &QPushButton::clicked, this, [this] { controller_->enable(); });
  header->addWidget(enableButton_, 0, Qt::AlignLeading);
  column->addWidget(headerCard_);

  // What the record shows.
  record_ = new QWidget;
  auto* recordColumn = new QVBoxLayout(record_);
  recordColumn->setContentsMargins(0, 0, 0, 0);
  recordColumn->setSpacing(scale.px(12));
  auto* countRow = new QHBoxLayout;
  countTitle_ = webhookLabel(QString(), 13, true);
  countTitle_->setObjectName(QStringLiteral("webhooksCount"));
  // Wraps rather than runs past the edge beside the add button.
  countTitle_->setWordWrap(true);
  countRow->addWidget(countTitle_, 1);
  offBadge_ = webhookBadge(t.disabled(), kWebhookOrange);
  offBadge_->setObjectName(QStringLiteral("webhooksOffBadge"));
  countRow->addWidget(offBadge_);
  countRow->addStretch(1);
  QPushButton* add = webhookButton(QStringLiteral("webhooksAdd"), t.add(), ThemeRole::filledButton);
  connect(add, &QPushButton::clicked, this, [this] {
    const QPointer<WebhooksSettingsController> controller(controller_);
    showWebhookDialog(this, std::nullopt, [controller](const quelva::WebhookDraft& draft) {
      if (controller) controller->add(draft);
    });
  });
  countRow->addWidget(add);
  recordColumn->addLayout(countRow);
  cards_ = new WebhookCardList;
  cards_->setActions(cardActions());
  recordColumn->addWidget(cards_);

  emptyCard_ = new WebhookOutlinedBox;
  emptyCard_->setObjectName(QStringLiteral("webhooksEmpty"));
  auto* empty = new QVBoxLayout(emptyCard_);
  empty->setContentsMargins(scale.margins(24));
  empty->addWidget(new LineIconWidget(LineIcon::link, kWebhookGrey, 48), 0, Qt::AlignCenter);
  QLabel* emptyTitle = webhookLabel(t.emptyTitle(), 13, true);
  emptyTitle->setAlignment(Qt::AlignCenter);
  empty->addWidget(emptyTitle);
  QLabel* emptySubtitle = webhookLabel(t.emptySubtitle(), 10);
  emptySubtitle->setAlignment(Qt::AlignCenter);
  empty->addWidget(emptySubtitle);
  recordColumn->addWidget(emptyCard_);

  allSwitchCard_ = new WebhookOutlinedBox;
  allSwitchCard_->setObjectName(QStringLiteral("webhooksAllSwitchCard"));
  auto* allRow = new QHBoxLayout(allSwitchCard_);
  allRow->setContentsMargins(scale.margins(16, 12, 16, 12));
  allRow->setSpacing(scale.px(12));
  allSwitchIcon_ = webhookIconSlot(28);
  allRow->addWidget(allSwitchIcon_);
  auto* allTexts = new QVBoxLayout;
  allSwitchTitle_ = webhookLabel(QString(), 0, true);
  allSwitchTitle_->setObjectName(QStringLiteral("webhooksAllSwitchTitle"));
  allSwitchSubtitle_ = webhookLabel(QString(), 10);
  allSwitchSubtitle_->setObjectName(QStringLiteral("webhooksAllSwitchSubtitle"));
  allTexts->addWidget(allSwitchTitle_);
  allTexts->addWidget(allSwitchSubtitle_);
  allRow->addLayout(allTexts, 1);
  allSwitch_ = new ToggleSwitch;
  allSwitch_->setObjectName(QStringLiteral("webhooksAllSwitch"));
  connect(allSwitch_, &ToggleSwitch::clicked, this, [this](bool on) { controller_->setAllActive(on); });
  allRow->addWidget(allSwitch_);
  recordColumn->addWidget(allSwitchCard_);

  auto* danger = new WebhookOutlinedBox;
  danger->setObjectName(QStringLiteral("webhooksDanger"));
  auto* dangerRow = new QHBoxLayout(danger);
  dangerRow->setContentsMargins(scale.margins(16, 12, 16, 12));
  dangerRow->setSpacing(scale.px(12));
  dangerRow->addWidget(new LineIconWidget(LineIcon::warning, kWebhookRed, 24));
  auto* dangerTexts = new QVBoxLayout;
  dangerTexts->addWidget(webhookLabel(t.dangerZone(), 0, true, kWebhookRed));
  dangerTexts->addWidget(webhookLabel(t.dangerSubtitle(), 10));
  dangerRow->addLayout(dangerTexts, 1);
  QPushButton* deleteAll =
      webhookButton(QStringLiteral("webhooksDeleteAll"), t.deleteAll(), ThemeRole::outlinedButton, kWebhookRed);
  connect(deleteAll, &QPushButton::clicked, this, [this] { askDeleteAll(); });
  dangerRow->addWidget(deleteAll);
  recordColumn->addWidget(danger);
  column->addWidget(record_);
  column->addStretch(1);
  scroll_->setWidget(body);
  outer->addWidget(scroll_, 1);

  const QPointer<WebhooksSettingsView> self(this);
  controller_->setResultShower([self](const quelva::WebhookConfig& webhook, const quelva::WebhookTestResult& result) {
    if (self) showWebhookTestResult(self, webhook, result);
  });
  connect(&holder_, &ReravuzaStoresBloc::stateChanged, this, [this] { render(); });
  connect(controller_, &WebhooksSettingsController::stateChanged, this, [this] { render(); });
  render();
}

WebhooksSettingsView::~WebhooksSettingsView() = default;

void WebhooksSettingsView::render() {
  const std::optional<quelva::Store>& store = holder_.state().store;
  appBar_->setVisible(store.has_value());
  const bool waiting = !store || controller_->state().busy;
  loading_->setVisible(waiting);
  scroll_->setVisible(!waiting);
  if (!waiting) renderContent();
}

void WebhooksSettingsView::renderContent() {
  const quelva::Store& store = *holder_.state().store;
  const auto& t = webhookTexts();
  const WebhooksSettingsState& state = controller_->state();
  errorCard_->setVisible(state.error.has_value());
  errorText_->setText(state.error.value_or(QString()));
  const std::optional<quelva::WebhooksIntegration>& record = store.integrations.webhooks;
  const bool on = record && record->active;
  showWebhookIcon(headerIcon_, LineIcon::link, on ? kWebhookPurple : kWebhookGrey, 32, on);
  enableButton_->setVisible(!record);
  record_->setVisible(record.has_value());
  if (!record) {
    syncCards({}, false);
    return;
  }
  countTitle_->setText(t.count(QString::number(quelva::activeWebhookCount(*record)), QString::number(record->webhooks.size())));
  offBadge_->setVisible(!record->active);
  syncCards(record->webhooks, record->active);
  emptyCard_->setVisible(record->webhooks.isEmpty());
  showWebhookIcon(allSwitchIcon_, LineIcon::tune, on ? kWebhookGreen : kWebhookGrey, 28, on);
  allSwitchTitle_->setText(on ? t.allOn() : t.allOff());
  allSwitchSubtitle_->setText(on ? t.allOnSubtitle() : t.allOffSubtitle());
  const QSignalBlocker quiet(allSwitch_);
  allSwitch_->setChecked(record->active);
}

WebhookCardBody::Actions WebhooksSettingsView::cardActions() {
  const QPointer<WebhooksSettingsView> self(this);
  WebhookCardBody::Actions actions;
  actions.setActive = [self](const quelva::WebhookConfig& webhook, bool active) {
    if (self) self->controller_->setWebhookActive(webhook, active);
  };
  actions.test = [self](const quelva::WebhookConfig& webhook) {
    if (!self) return;
    if (webhook.active) {
      self->controller_->test(webhook);
      return;
    }
    const auto& t = webhookTexts();
    const QPointer<WebhooksSettingsController> controller(self->controller_);
    // Activated first, and tested only once the platform holds it.
    SnackbarContextX::ConfirmTexts texts{t.inactiveTitle(), t.inactiveText(), t.cancel(), t.activateAndTest()};
    QCoro::connect(SnackbarContextX::confirm(self, texts), self.data(), [controller, webhook](bool yes) {
      if (yes && controller) controller->activateAndTest(webhook);
    });
  };
  actions.edit = [self](const quelva::WebhookConfig& webhook) {
    if (!self) return;
    const QPointer<WebhooksSettingsController> controller(self->controller_);
    showWebhookDialog(self, webhook, [controller, webhook](const quelva::WebhookDraft& draft) {
      if (controller) controller->edit(webhook, draft);
    });
  };
  actions.remove = [self](const quelva::WebhookConfig& webhook) {
    if (!self) return;
    const auto& t = webhookTexts();
    const QPointer<WebhooksSettingsController> controller(self->controller_);
    SnackbarContextX::ConfirmTexts texts{t.confirmDeleteTitle(), t.confirmDelete(webhook.name), t.cancel(), t.delete_()};
    QCoro::connect(SnackbarContextX::confirm(self, texts), self.data(), [controller, webhook](bool yes) {
      if (yes && controller) controller->remove(webhook);
    });
  };
  return actions;
}

void WebhooksSettingsView::syncCards(const QList<quelva::WebhookConfig>& webhooks, bool integrationOn) {
  const WebhooksSettingsState& state = controller_->state();
  QList<WebhookCardRow> rows;
  rows.reserve(webhooks.size());
  // A repeated id gets its repeat count: the rows stay apart.
  QHash<QString, int> repeats;
  for (const quelva::WebhookConfig& webhook : webhooks) {
    WebhookCardRow row;
    const int repeat = repeats[webhook.id]++;
    row.key = repeat == 0 ? webhook.id : webhook.id + u'\n' + QString::number(repeat);
    row.webhook = webhook;
    row.look.integrationOn = integrationOn;
    row.look.busy = state.busy;
    row.look.testingThis = state.testing && state.testingWebhookId == webhook.id;
    rows.append(std::move(row));
  }
  cards_->setRows(rows);
  cards_->setVisible(!rows.isEmpty());
}

void WebhooksSettingsView::askDeleteAll() {
  const auto& t = webhookTexts();
  const QPointer<WebhooksSettingsController> controller(controller_);
  SnackbarContextX::ConfirmTexts texts{t.confirmDeleteTitle(), t.confirmDeleteAll(), t.cancel(), t.deleteAll()};
  QCoro::connect(SnackbarContextX::confirm(this, texts), this, [controller](bool yes) {
    if (yes && controller) controller->removeAll();
  });
}

// ---- the dialogs ----

FormDialog* showWebhookDialog(QWidget* context, const std::optional<quelva::WebhookConfig>& webhook,
                              std::function<void(const quelva::WebhookDraft&)> save) {
  const auto& t = webhookTexts();
  const bool editing = webhook.has_value();
  // The dialog's own values, from opening to closing.
  struct Fields {
    FormTextField* name = nullptr;
    FormTextField* url = nullptr;
    FormTextField* secret = nullptr;
    QList<quelva::WebhookEvent> events;
  };
  auto fields = std::make_shared<Fields>();
  if (editing) fields->events = webhook->events;
  FormDialog::Options options;
  options.form.title = editing ? t.editTitle() : t.addTitle();
  options.form.submitLabel = editing ? t.saveButton() : t.addButton();
  options.form.builder = [fields, webhook, editing](FormKey& key) -> QWidget* {
    const auto& texts = webhookTexts();
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("webhookDialog"));
    body->setMinimumWidth(UiScale::instance().px(400));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(UiScale::instance().px(12));
    fields->name = new FormTextField(key, texts.nameLabel(), QStringLiteral("name"), fieldValidator({requiredCheck()}));
    fields->name->setObjectName(QStringLiteral("webhookNameField"));
    if (!editing) fields->name->edit()->setPlaceholderText(texts.nameHint());
    fields->url = new FormTextField(key, texts.urlLabel(), QStringLiteral("url"),
                                    fieldValidator({requiredCheck(), webAddressCheck()}));
    fields->url->setObjectName(QStringLiteral("webhookUrlField"));
    fields->url->edit()->setPlaceholderText(texts.urlHint());
    fields->secret = new FormTextField(key, texts.secretLabel(), QStringLiteral("secret"));
    fields->secret->setObjectName(QStringLiteral("webhookSecretField"));
    fields->secret->makeSecret();
    if (!editing) fields->secret->edit()->setPlaceholderText(texts.secretHint());
    if (editing) {
      fields->name->edit()->setText(webhook->name);
      fields->url->edit()->setText(webhook->url);
      fields->secret->edit()->setText(webhook->secret.value_or(QString()));
    }
    column->addWidget(fields->name);
    column->addWidget(fields->url);
    column->addWidget(fields->secret);
    QLabel* heading = webhookLabel(editing ? texts.events() : texts.requiredEvents(), 0, true);
    column->addWidget(heading);
    QWidget* notice = webhookNotice(LineIcon::warning, texts.noEventNotice(), kWebhookRed,
                                    QStringLiteral("webhookNoEventNotice"));
    for (quelva::WebhookEvent event : allWebhookEvents()) {
      auto* box = new QCheckBox(webhookEventText(event));
      box->setObjectName(QStringLiteral("webhookEvent_") + quelva::enumText(event));
      box->setChecked(fields->events.contains(event));
      QObject::connect(box, &QCheckBox::toggled, box, [fields, event, notice](bool ticked) {
        fields->events = quelva::withEventTicked(fields->events, event, ticked);
        notice->setVisible(fields->events.isEmpty());
      });
      column->addWidget(box);
    }
    column->addWidget(notice);
    notice->setVisible(fields->events.isEmpty());
    // With no event ticked the press does nothing: the notice says why.
    key.addValidator([fields] { return !fields->events.isEmpty(); });
    return body;
  };
  options.form.onSubmit = [fields, save]() -> QCoro::Task<QVariant> {
    quelva::WebhookDraft draft;
    draft.name = fields->name->text();
    draft.url = fields->url->text();
    draft.secret = fields->secret->text();
    draft.events = fields->events;
    // The dialog closes at once; the page shows the save's failure.
    if (save) save(draft);
    QVariant done(true);
    co_return done;
  };
  return new FormDialog(context, std::move(options));
}

IconDialog* showWebhookTestResult(QWidget* context, const quelva::WebhookConfig& webhook,
                                  const quelva::WebhookTestResult& result) {
  const auto& t = webhookTexts();
  auto* title = new QWidget;
  auto* titleRow = new QHBoxLayout(title);
  titleRow->setContentsMargins(0, 0, 0, 0);
  titleRow->addWidget(new LineIconWidget(result.success ? LineIcon::checkCircleOutline : LineIcon::errorOutline,
                                         result.success ? kWebhookGreen : kWebhookRed, 24));
  QLabel* heading = webhookLabel(result.success ? t.testPassed() : t.testFailedTitle(), 14, true);
  heading->setObjectName(QStringLiteral("webhookResultTitle"));
  titleRow->addWidget(heading, 1);
  auto* content = new QWidget;
  content->setObjectName(QStringLiteral("webhookResult"));
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  QLabel* name = webhookLabel(t.resultWebhook(isolatedText(webhook.name)));
  name->setObjectName(QStringLiteral("webhookResultName"));
  column->addWidget(name);
  QLabel* status = webhookLabel(t.resultStatus(result.statusCode ? QString::number(*result.statusCode) : t.unknownStatus()));
  status->setObjectName(QStringLiteral("webhookResultStatus"));
  column->addWidget(status);
  QLabel* time = webhookLabel(t.resultTime(QString::number(result.responseTime)));
  time->setObjectName(QStringLiteral("webhookResultTime"));
  column->addWidget(time);
  if (!result.success) {
    QLabel* error = webhookLabel(t.resultError(isolatedText(result.message)), 0, false, kWebhookRed);
    error->setObjectName(QStringLiteral("webhookResultError"));
    column->addWidget(error);
  }
  auto* ok = webhookButton(QStringLiteral("webhookResultOk"), t.ok(), ThemeRole::filledButton);
  IconDialog* dialog = SnackbarContextX::showIconDialog(context, title, content, {ok});
  const QPointer<IconDialog> guard(dialog);
  QObject::connect(ok, &QPushButton::clicked, ok, [guard] {
    if (guard) guard->dismiss();
  });
  return dialog;
}

void registerWebhooksSettingsView(PageRegistry& pages, ReravuzaStoresBloc& stores) {
  pages.registerPage(QStringLiteral("WebhooksSettingsView"), [stores = &stores](const PageRequest& request) -> QWidget* {
    return new WebhooksSettingsView(*stores, request.arguments.value(QStringLiteral("storeId")).toString());
  });
}

}  // namespace ravureda

#include "moc_webhooks_settings_view.cpp"
