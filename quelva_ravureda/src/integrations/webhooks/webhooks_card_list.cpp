#include "quelva_ravureda/src/integrations/webhooks/webhooks_settings_view.h"

#include "quelva/integrations/store_integrations.h"
#include "quelva/integrations/webhooks_integration.h"
#include "quelva/integrations/webhooks_service.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_integrations.h"
#include "quelva_ravureda/i18n/strings_app_pos.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/config/theme/theme_style_sheet.h"
#include "quelva_ravureda/src/core/helpers/validators.h"
#include "quelva_ravureda/src/core/record_list_model.h"
#include "quelva_ravureda/src/core/record_list_sync.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/integrations/webhooks/webhooks_settings_controller.h"
#include "quelva_ravureda/src/integrations/webhooks/webhooks_view_pieces.h"
#include "quelva_ravureda/src/router/page_registry.h"
#include "quelva_ravureda/src/stores/bloc/reravuza_stores_bloc.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "quelva_ravureda/src/widgets/icon_dialog.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/quelva_animated_logo.h"
#include "quelva_ravureda/src/widgets/record_card_delegate.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>

#include <algorithm>
#include <cmath>

namespace ravureda {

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
    // On the badge's own light fill (paintWebhookBadgeSurface).
    painter->setPen(currentTheme().readable(color, withOpacity(color, 15)));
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

}  // namespace ravureda
