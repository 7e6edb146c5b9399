/*
 * Builds the shared parts of the editor's side panels: a scrolling column, a header row, a
 * collapsible card and the keeper of open panels. The column and the header are made by free
 * functions that hand back what the caller goes on to fill or place. The card routes both its
 * arrow and a click on its header through setExpanded(), which keeps flag, body and arrow in step.
 * The keeper holds its panels by guarded pointers, so one that is deleted elsewhere simply drops
 * out.
 */
#include "quelva_ravureda/src/stores/views/product/product_side_panels.h"

#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/widgets/side_panel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace ravureda {
namespace {

// A plain scroll area keeps, as its size hint, the size its content had
// when it was set, and only up to a few lines of text: a sheet then stays
// as short as it opened while a list that arrived later needs more. This one
// asks its content again whenever that is laid out anew, so the sheet takes
// the room the content needs, up to the sheet's own limit.
class ProductPanelScrollArea final : public QScrollArea {
 public:
  // Only the height is replaced; the width stays the scroll area's own hint. The frame counts
  // twice, for top and bottom, and adds nothing under the NoFrame shape set below.
  [[nodiscard]] QSize sizeHint() const override {
    QSize size = QScrollArea::sizeHint();
    if (widget() != nullptr) size.setHeight(widget()->sizeHint().height() + 2 * frameWidth());
    return size;
  }

 protected:
  // QScrollArea installs itself as event filter on the widget given to setWidget(), so no
  // installation is needed here. updateGeometry() makes the surrounding layout ask sizeHint()
  // again. The base call must stay, since the scroll area follows its content's resizing through
  // the same filter.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == widget() && event->type() == QEvent::LayoutRequest) updateGeometry();
    return QScrollArea::eventFilter(watched, event);
  }
};

}  // namespace

// `panel` must not have a layout yet, as Qt refuses a second one. The content is resized with the
// viewport, so rows wrap to the panel's width; with the horizontal bar off, whatever cannot shrink
// that far is cut.
QVBoxLayout* productPanelScrollColumn(QWidget* panel, int spacing) {
  const UiScale& scale = UiScale::instance();
  auto* outer = new QVBoxLayout(panel);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new ProductPanelScrollArea;
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  outer->addWidget(scroll);
  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(scale.margins(12));
  column->setSpacing(scale.px(spacing));
  scroll->setWidget(content);
  return column;
}

// The header comes back without a parent; the caller's layout takes it. The title is a function,
// not a string, so that it can be read again later.
QWidget* productPanelHeader(LineIcon icon, std::function<QString()> title, bool optionalFlag) {
  const UiScale& scale = UiScale::instance();
  auto* header = new QWidget;
  header->setObjectName(QStringLiteral("productPanelHeader"));
  auto* row = new QHBoxLayout(header);
  row->setContentsMargins(scale.px(4), scale.px(4), scale.px(4), scale.px(4));
  row->setSpacing(scale.px(8));
  row->addWidget(new LineIconWidget(icon, currentTheme().colorScheme.primary, 22));
  auto* label = new QLabel;
  label->setTextFormat(Qt::PlainText);
  label->setFont(scale.font(currentTheme().textTheme.titleMedium));
  row->addWidget(label, 1);
  Flag* flag = nullptr;
  if (optionalFlag) {
    flag = new Flag([] { return LocaleSettings::instance().currentTranslations().app().general().optional(); });
    row->addWidget(flag);
  }
  bindTexts(header, [label, title = std::move(title)] { label->setText(title()); });
  return header;
}

namespace {

// Toggles its card when pressed anywhere outside the header's own controls.
class ProductCollapsibleHeaderFilter final : public QObject {
 public:
  ProductCollapsibleHeaderFilter(ProductCollapsibleCard* card, QObject* parent) : QObject(parent), card_(card) {}

 protected:
  // Labels and icons let the mouse event through to the header, where it is seen here; a button
  // accepts its own click, so pressing the arrow toggles once, not twice.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
      card_->setExpanded(!card_->isExpanded());
      return true;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  ProductCollapsibleCard* card_;
};

QuelvaCard::Options productCollapsibleOptions() {
  QuelvaCard::Options options;
  options.radius = 14;
  return options;
}

}  // namespace

ProductCollapsibleCard::ProductCollapsibleCard(LineIcon icon, QWidget* trailing, QWidget* parent)
    : QuelvaCard(nullptr, productCollapsibleOptions(), parent) {
  const UiScale& scale = UiScale::instance();
  QVBoxLayout* column = contentLayout();
  column->setContentsMargins(scale.margins(10));
  column->setSpacing(scale.px(8));
  header_ = new QWidget;
  header_->setObjectName(QStringLiteral("productCollapsibleHeader"));
  header_->setCursor(Qt::PointingHandCursor);
  auto* row = new QHBoxLayout(header_);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(scale.px(10));
  row->addWidget(new LineIconWidget(icon, currentTheme().colorScheme.primary, 22));
  auto* texts = new QVBoxLayout;
  texts->setSpacing(0);
  title_ = new QLabel;
  title_->setTextFormat(Qt::PlainText);
  QFont bold = title_->font();
  bold.setBold(true);
  title_->setFont(bold);
  subtitle_ = new QLabel;
  subtitle_->setTextFormat(Qt::PlainText);
  subtitle_->setVisible(false);
  subtitle_->setStyleSheet(QStringLiteral("color: %1;").arg(currentTheme().roles.mutedText.name(QColor::HexArgb)));
  texts->addWidget(title_);
  texts->addWidget(subtitle_);
  row->addLayout(texts, 1);
  // With a trailing control arrow_ stays null, which setExpanded() has to allow for.
  if (trailing) {
    row->addWidget(trailing, 0, Qt::AlignVCenter);
  } else {
    arrow_ = new QToolButton;
    arrow_->setAutoRaise(true);
    arrow_->setObjectName(QStringLiteral("productCollapsibleArrow"));
    connect(arrow_, &QToolButton::clicked, this, [this] { setExpanded(!expanded_); });
    row->addWidget(arrow_, 0, Qt::AlignVCenter);
  }
  header_->installEventFilter(new ProductCollapsibleHeaderFilter(this, header_));
  column->addWidget(header_);
  bodyHolder_ = new QWidget;
  bodyHolder_->setObjectName(QStringLiteral("productCollapsibleBody"));
  body_ = new QVBoxLayout(bodyHolder_);
  body_->setContentsMargins(0, scale.px(4), 0, 0);
  body_->setSpacing(scale.px(10));
  column->addWidget(bodyHolder_);
  // Comes last because it needs bodyHolder_ and arrow_: it hides the body and gives the arrow its
  // first sign.
  setExpanded(false);
}

void ProductCollapsibleCard::setTitle(const QString& title) { title_->setText(title); }

// An empty subtitle hides its label, so the title does not share the header with a blank line.
void ProductCollapsibleCard::setSubtitle(const QString& subtitle) {
  subtitle_->setText(subtitle);
  subtitle_->setVisible(!subtitle.isEmpty());
}

void ProductCollapsibleCard::setExpanded(bool expanded) {
  expanded_ = expanded;
  bodyHolder_->setVisible(expanded);
  if (arrow_) arrow_->setText(expanded ? QStringLiteral("▴") : QStringLiteral("▾"));
}

PanelKeeper::~PanelKeeper() { closeAll(); }

// Entries whose route is gone are dropped first, so the list does not grow with each panel opened.
// A closed route not yet deleted stays listed, for closeAll() to delete.
PanelRoute* PanelKeeper::keep(PanelRoute* route) {
  routes_.removeIf([](const QPointer<PanelRoute>& kept) { return kept.isNull(); });
  if (route != nullptr) routes_.append(route);
  return route;
}

// The list is emptied before anything is dismissed, so a call back into the keeper cannot disturb
// the loop. The newest panel goes first, and each pointer is checked in its turn, as closing one
// panel may delete another.
void PanelKeeper::closeAll() {
  const QList<QPointer<PanelRoute>> routes = std::exchange(routes_, {});
  for (auto it = routes.crbegin(); it != routes.crend(); ++it) {
    QPointer<PanelRoute> route = *it;
    if (!route) continue;
    route->dismiss();
    // If dismiss() already deleted the route, the pointer is null and delete does nothing. A
    // deletion still queued for it is dropped by Qt with the object.
    delete route.data();
  }
}

// With three kept routes, one open, one closed but not yet deleted and one gone, this gives 1.
int PanelKeeper::openCount() const {
  return int(std::count_if(routes_.cbegin(), routes_.cend(),
                           [](const QPointer<PanelRoute>& route) { return route && !route->isClosed(); }));
}

}  // namespace ravureda

#include "moc_product_side_panels.cpp"
