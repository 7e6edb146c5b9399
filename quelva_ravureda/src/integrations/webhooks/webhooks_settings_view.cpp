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
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/integrations/webhooks/webhooks_settings_controller.h"
#include "quelva_ravureda/src/router/page_registry.h"
#include "quelva_ravureda/src/stores/bloc/reravuza_stores_bloc.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "quelva_ravureda/src/widgets/icon_dialog.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/quelva_animated_logo.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"
#include "quelva_ravureda/src/widgets/toggle_controls.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <QtMath>

#include <algorithm>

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
      painter.setRenderHint(QPainter::Antialiasing);
      QColor fill = color_;
      fill.setAlphaF(0.15);
      const qreal radius = UiScale::instance().px(8);
      painter.setPen(QPen(color_, 1));
      painter.setBrush(fill);
      painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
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

// The head of a webhook's card: its whole surface takes the press.
class WebhookCardHead final : public QWidget {
 public:
  std::function<void()> onPress;

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onPress) {
      // The press rebuilds the card, this head included: run it after the event.
      QTimer::singleShot(0, this, [press = onPress] { press(); });
    }
  }
};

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

// ---- one webhook's card ----

struct WebhookCard::Data {
  quelva::WebhookConfig webhook;
};

WebhookCard::WebhookCard(const quelva::WebhookConfig& webhook, Look look, Actions actions, QWidget* parent)
    : QWidget(parent), data_(std::make_unique<Data>(Data{webhook})), look_(look), actions_(std::move(actions)) {
  setObjectName(QStringLiteral("webhookCard"));
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(UiScale::instance().margins(14, 10, 14, 10));
  build();
}

WebhookCard::~WebhookCard() = default;

const quelva::WebhookConfig& WebhookCard::webhook() const { return data_->webhook; }

void WebhookCard::setWebhook(const quelva::WebhookConfig& webhook, Look look) {
  if (webhook == data_->webhook && look == look_) return;
  data_->webhook = webhook;
  look_ = look;
  build();
}

void WebhookCard::setExpanded(bool expanded) {
  if (expanded == expanded_) return;
  expanded_ = expanded;
  build();
}

void WebhookCard::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const Theme& theme = currentTheme();
  paintWebhookBox(painter, rect(), UiScale::instance().px(12), theme.colorScheme.surface, theme.colorScheme.outlineVariant);
}

void WebhookCard::build() {
  // The whole body goes at once; a press on the head may be what rebuilds
  // it, so the old one is deleted later.
  // Out of the layout and hidden, it stays a child until it goes: handing
  // it to no parent walks the focus chain of the whole window.
  if (body_) {
    column_->removeWidget(body_);
    body_->hide();
    body_->deleteLater();
  }
  body_ = new QWidget;
  column_->addWidget(body_);
  auto* column = new QVBoxLayout(body_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(UiScale::instance().px(8));
  const auto& t = webhookTexts();
  const quelva::WebhookConfig& webhook = data_->webhook;
  const UiScale& scale = UiScale::instance();

  // The head: a press opens or closes the card.
  auto* head = new WebhookCardHead;
  head->setObjectName(QStringLiteral("webhookCardHead"));
  head->setCursor(Qt::PointingHandCursor);
  auto* headRow = new QHBoxLayout(head);
  headRow->setContentsMargins(0, 0, 0, 0);
  headRow->setSpacing(scale.px(10));
  auto* dot = new QLabel;
  dot->setObjectName(QStringLiteral("webhookDot"));
  const bool live = webhook.active && look_.integrationOn;
  dot->setProperty("live", live);
  dot->setFixedSize(scale.px(12), scale.px(12));
  dot->setStyleSheet(QStringLiteral("background: %1; border-radius: %2px;")
                         .arg((live ? kWebhookGreen : kWebhookGrey).name())
                         .arg(scale.px(6)));
  headRow->addWidget(dot, 0, Qt::AlignTop);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(scale.px(4));
  auto* titleRow = new QHBoxLayout;
  titleRow->setSpacing(scale.px(6));
  auto* name = new DataLabel(webhook.name);
  name->setObjectName(QStringLiteral("webhookName"));
  QFont bold = name->font();
  bold.setBold(true);
  name->setFont(bold);
  titleRow->addWidget(name);
  if (!webhook.active) {
    QLabel* off = webhookBadge(t.disabled(), kWebhookRed);
    off->setObjectName(QStringLiteral("webhookOffBadge"));
    titleRow->addWidget(off);
  }
  if (!look_.integrationOn) {
    QLabel* off = webhookBadge(t.integrationDisabled(), kWebhookOrange);
    off->setObjectName(QStringLiteral("webhookIntegrationOffBadge"));
    titleRow->addWidget(off);
  }
  titleRow->addStretch(1);
  texts->addLayout(titleRow);
  auto* url = new DataLabel(webhook.url);
  url->setObjectName(QStringLiteral("webhookUrl"));
  texts->addWidget(url);
  auto* chips = new QHBoxLayout;
  chips->setSpacing(scale.px(4));
  for (quelva::WebhookEvent event : webhook.events) {
    QLabel* chip = webhookBadge(webhookEventText(event), currentTheme().colorScheme.primary);
    chip->setObjectName(QStringLiteral("webhookEventChip"));
    chips->addWidget(chip);
  }
  chips->addStretch(1);
  texts->addLayout(chips);
  headRow->addLayout(texts, 1);
  auto* chevron = new LineIconWidget(LineIcon::unfold, currentTheme().colorScheme.onSurfaceVariant, 18);
  headRow->addWidget(chevron, 0, Qt::AlignVCenter);
  const QPointer<WebhookCard> self(this);
  head->onPress = [self] {
    if (self) self->setExpanded(!self->expanded_);
  };
  column->addWidget(head);
  if (!expanded_) return;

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
  countTitle_->setWordWrap(false);
  countRow->addWidget(countTitle_);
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
  cardsColumn_ = new QVBoxLayout;
  cardsColumn_->setSpacing(scale.px(8));
  recordColumn->addLayout(cardsColumn_);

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

QList<WebhookCard*> WebhooksSettingsView::cards() const { return cards_; }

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

void WebhooksSettingsView::syncCards(const QList<quelva::WebhookConfig>& webhooks, bool integrationOn) {
  const WebhooksSettingsState& state = controller_->state();
  const QPointer<WebhooksSettingsView> self(this);
  WebhookCard::Actions actions;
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
  for (qsizetype index = 0; index < webhooks.size(); ++index) {
    const quelva::WebhookConfig& webhook = webhooks.at(index);
    WebhookCard::Look look;
    look.integrationOn = integrationOn;
    look.busy = state.busy;
    look.testingThis = state.testing && state.testingWebhookId == webhook.id;
    if (index < cards_.size() && cards_.at(index)->webhook().id == webhook.id) {
      cards_.at(index)->setWebhook(webhook, look);
      continue;
    }
    auto* card = new WebhookCard(webhook, look, actions);
    if (index < cards_.size()) {
      WebhookCard* old = cards_.at(index);
      cardsColumn_->replaceWidget(old, card);
      old->deleteLater();
      cards_[index] = card;
    } else {
      cardsColumn_->addWidget(card);
      cards_.append(card);
    }
  }
  while (cards_.size() > webhooks.size()) {
    WebhookCard* gone = cards_.takeLast();
    cardsColumn_->removeWidget(gone);
    gone->deleteLater();
  }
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
    fields->secret->edit()->setEchoMode(QLineEdit::Password);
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
