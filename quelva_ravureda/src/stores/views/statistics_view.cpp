/*
 * Shows the statistics page: a row of time-range chips, a map of Algeria and a column of figure
 * cards for the state picked on it. The constructor builds the chips and the map once, while the
 * cards are thrown away and built again by renderFigures() whenever the state, the language or the
 * insights toggle changes. What must survive such a rebuild therefore lives in the view's fields:
 * the picked state, the range key and the expanded flag. resizeEvent() puts map and figures side
 * by side or one above the other. The two chart widgets paint fixed sample values.
 */
#include "quelva_ravureda/src/stores/views/statistics_view.h"

#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/locale_format.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_dashboard.h"
#include "quelva_ravureda/i18n/strings_app_orders.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/features/map/widgets/render_algeria_map.h"
#include "quelva_ravureda/src/router/page_registry.h"
#include "quelva_ravureda/src/stores/views/stores_view_kit.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/layout_kit.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/side_panel.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QToolButton>

#include <iterator>
#include <tuple>

namespace ravureda {
namespace {

// Fetched anew on each call, for lambdas that run after the constructor: they then read the
// language in use at that moment.
const auto& statisticsTexts() {
  return LocaleSettings::instance().currentTranslations().app().dashboard().sections().statistics();
}

// The orders card's sample line: a curve through seven fixed points.
class StatisticsLineChart final : public QWidget {
 public:
  StatisticsLineChart() {
    setObjectName(QStringLiteral("statisticsLineChart"));
    // An explicit direction stops the widget from inheriting right-to-left from its parents; the
    // time axis runs from left to right in any language.
    setLayoutDirection(Qt::LeftToRight);
    setFixedHeight(UiScale::instance().px(100));
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    static const QPointF points[] = {{0, 3}, {2.6, 2}, {4.9, 5}, {6.8, 3.1}, {8, 4}, {9.5, 3}, {11, 4}};
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The highest and lowest points lie exactly on the edges of this area, so the 4 px inset keeps
    // the 2 px stroke from being cut off there.
    const QRectF area = QRectF(rect()).adjusted(4, 4, -4, -4);
    const auto place = [&](const QPointF& p) {
      // Maps x from 0..11 to the full width and y from 2..5 to the full height, with y turned over
      // because widget coordinates grow downwards. In an area 92 px high, a y of 3 lies a third of
      // the way up, about 31 px above the bottom. Points outside these ranges would fall outside
      // the area.
      return QPointF(area.left() + p.x() / 11 * area.width(), area.bottom() - (p.y() - 2) / 3 * area.height());
    };
    QPainterPath line(place(points[0]));
    for (std::size_t i = 1; i < std::size(points); ++i) {
      const QPointF from = place(points[i - 1]);
      const QPointF to = place(points[i]);
      // Both control points keep the height of their own end point, 35% of the gap away from it:
      // for a gap of 100 px they are at 35 and 65. The curve is therefore level at each point and
      // does not overshoot the values between them.
      const double dx = (to.x() - from.x()) * 0.35;
      line.cubicTo(from + QPointF(dx, 0), to - QPointF(dx, 0), to);
    }
    const QColor primary = currentTheme().colorScheme.primary;
    // The area is a copy of the curve, taken before it is closed. Closing `line` itself would make
    // the pen also draw the sides and the baseline.
    QPainterPath fill = line;
    // Index 6 is the last of the seven points and has to follow if the array changes length.
    fill.lineTo(place(points[6]).x(), area.bottom());
    fill.lineTo(place(points[0]).x(), area.bottom());
    fill.closeSubpath();
    QColor faint = primary;
    faint.setAlphaF(0.1);
    // Filled before the line is stroked, so the faint area does not tint the line.
    painter.fillPath(fill, faint);
    painter.setPen(QPen(primary, 2));
    painter.drawPath(line);
  }
};

// The revenue card's sample bars.
class StatisticsBarChart final : public QWidget {
 public:
  StatisticsBarChart() {
    setObjectName(QStringLiteral("statisticsBarChart"));
    setLayoutDirection(Qt::LeftToRight);
    setFixedHeight(UiScale::instance().px(100));
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    static const double heights[] = {8, 10, 14, 15, 13, 10};
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = QRectF(rect()).adjusted(4, 4, -4, -4);
    // The 6 here and in the loop is the length of `heights`; the three have to change together.
    const double slot = area.width() / 6;
    // Bars are at most 8 px wide. The limit takes over once a slot is wider than about 13 px; a
    // slot of 10 px gives a bar of 6, so neighbours keep a gap in a narrow card.
    const double width = std::min(8.0, slot * 0.6);
    painter.setPen(Qt::NoPen);
    painter.setBrush(currentTheme().colorScheme.primary);
    for (int i = 0; i < 6; ++i) {
      // 15 is the largest sample, so that bar fills the whole height. In an area 92 px high the
      // first one, 8, becomes about 49 px. A larger sample would need a larger divisor.
      const double h = heights[i] / 15 * area.height();
      // The 0.5 puts each bar in the middle of its slot: bar 0 is centred half a slot from the
      // left edge, bar 5 half a slot from the right.
      painter.drawRoundedRect(QRectF(area.left() + slot * (i + 0.5) - width / 2, area.bottom() - h, width, h), 2, 2);
    }
  }
};

// `name` serves both as object name and as the "#" selector, so it must be a plain identifier. The
// selector keeps the background and the round corners to the card itself; without it they would
// spread to the widgets inside.
QWidget* statisticsCard(const QString& name) {
  auto* card = new QWidget;
  card->setObjectName(name);
  // Lets a bare QWidget paint the background its style sheet asks for.
  card->setAttribute(Qt::WA_StyledBackground);
  card->setStyleSheet(QStringLiteral("#%1{background:%2;border-radius:12px;}")
                          .arg(name, currentTheme().colorScheme.surfaceContainerLow.name(QColor::HexArgb)));
  return card;
}

QLabel* statisticsIcon(LineIcon glyph, const QColor& color, double size) {
  auto* icon = new QLabel;
  // `size` is given in unscaled units and goes through px() here, so callers must not scale it
  // first. The colour is baked into the pixmap and changes only when the icon is built again.
  icon->setPixmap(lineIcon(glyph, color, size).pixmap(UiScale::instance().px(size), UiScale::instance().px(size)));
  return icon;
}

// Stacks the head, the chart and the figure. `chart` may be null, as for the customers card;
// otherwise the layout gives it to the card, which deletes it with itself.
QWidget* statisticsMetricCard(const QString& name, LineIcon glyph, const QColor& color, const QString& title,
                              const QString& subtitle, QWidget* chart, const QString& value) {
  const Theme theme = currentTheme();
  QWidget* card = statisticsCard(name);
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(UiScale::instance().margins(16));
  column->setSpacing(UiScale::instance().px(8));
  auto* head = new QHBoxLayout;
  head->addWidget(statisticsIcon(glyph, color, 24));
  auto* names = new QVBoxLayout;
  names->addWidget(storesLabel(title, theme.textTheme.titleMedium));
  QLabel* sub = storesLabel(subtitle, theme.textTheme.bodySmall);
  sub->setStyleSheet(QStringLiteral("color:%1;").arg(theme.colorScheme.onSurfaceVariant.name()));
  names->addWidget(sub);
  // The stretch belongs to the names, so the icon keeps its own width and the text takes the rest.
  head->addLayout(names, 1);
  column->addLayout(head);
  if (chart) column->addWidget(chart);
  QLabel* figure = storesLabel(value, theme.textTheme.headlineMedium, 700);
  figure->setObjectName(QStringLiteral("statisticsValue"));
  column->addWidget(figure);
  return card;
}

}  // namespace

// `service` is only passed on to the map. The chips must be in place before renderChips(), and the
// row's height is measured after it, because the style sheets set there change the chips' size.
StatisticsView::StatisticsView(QWidget* parent, AlgeriaStatesService* service) : QWidget(parent) {
  setObjectName(QStringLiteral("StatisticsView"));
  const Theme theme = currentTheme();
  const auto& texts = LocaleSettings::instance().currentTranslations().app().dashboard().sections().statistics();
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea;
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  outer->addWidget(scroll);
  auto* page = new QWidget;
  scroll->setWidget(page);
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(UiScale::instance().margins(16));
  column->setSpacing(UiScale::instance().px(16));
  chips_ = new QWidget;
  chips_->setObjectName(QStringLiteral("statisticsChips"));
  auto* chipRow = new QHBoxLayout(chips_);
  chipRow->setContentsMargins(0, 0, 0, 0);
  chipRow->setSpacing(UiScale::instance().px(8));
  using StatisticsTexts = std::decay_t<decltype(texts)>;
  using RangeText = QString (*)(const StatisticsTexts&);
  // Each range is a key and a function that picks its text. Lambdas without captures convert to
  // plain function pointers, so a chip can hold one and apply it later to the texts of another
  // language, which a finished string would not allow.
  const std::pair<QString, RangeText> ranges[] = {
      {QStringLiteral("today"), [](const StatisticsTexts& t) { return QString(t.metrics().today()); }},
      {QStringLiteral("week"), [](const StatisticsTexts& t) { return QString(t.metrics().week()); }},
      {QStringLiteral("month"), [](const StatisticsTexts& t) { return QString(t.metrics().month()); }},
      {QStringLiteral("lastMonth"), [](const StatisticsTexts& t) { return QString(t.metrics().lastMonth()); }},
      {QStringLiteral("custom"), [](const StatisticsTexts& t) { return QString(t.metrics().customRange()); }}};
  for (const auto& [key, label] : ranges) {
    QPushButton* chip = storesChipButton(label(texts));
    // The chip is held at its whole width: measured again with the new words.
    onLanguageChange(chip, [chip, label] {
      // Both captures are copies, since `ranges` is gone once the constructor returns and this
      // runs long after it.
      chip->setText(label(statisticsTexts()));
      chip->setMinimumWidth(chip->sizeHint().width());
    });
    // renderChips() recognises the picked chip by this name, so prefix and key must be put
    // together in the same way there.
    chip->setObjectName(QStringLiteral("statisticsChip_") + key);
    connect(chip, &QPushButton::clicked, this, [this, key] {
      // The key is stored first because renderChips() reads it to decide which chip is on.
      timeRange_ = key;
      renderChips();
    });
    chipRow->addWidget(chip);
  }
  chipRow->addStretch(1);
  renderChips();
  // Sideways by its arrows when the chips do not fit: no scroll bar to take
  // their height; as tall as the chips as renderChips() styled them.
  auto* chipScroll = new ScrollableArea(chips_, Qt::Horizontal);
  chipScroll->setFixedHeight(chips_->sizeHint().height() + UiScale::instance().px(4));
  column->addWidget(chipScroll);

  // A QBoxLayout rather than a QVBoxLayout, because resizeEvent() turns its direction while the
  // same two widgets stay in it.
  body_ = new QBoxLayout(QBoxLayout::TopToBottom);
  body_->setSpacing(UiScale::instance().px(16));
  column->addLayout(body_);
  column->addStretch(1);

  QWidget* mapCard = statisticsCard(QStringLiteral("statisticsMapCard"));
  auto* mapColumn = new QVBoxLayout(mapCard);
  mapColumn->setContentsMargins(UiScale::instance().margins(16));
  auto* mapHead = new QHBoxLayout;
  mapHead->addWidget(statisticsIcon(LineIcon::globe, theme.colorScheme.primary, 24));
  QLabel* mapTitle = storesLabel(texts.ordersDistribution(), theme.textTheme.titleLarge);
  bindTexts(mapTitle, [mapTitle] { mapTitle->setText(statisticsTexts().ordersDistribution()); });
  mapHead->addWidget(mapTitle, 1);
  mapColumn->addLayout(mapHead);
  RenderAlgeriaMap::Options options;
  // A tap goes to selectState(), which keeps the state and rebuilds the cards.
  options.onStateTap = [this](const AlgeriaStateModel& state) { selectState(state); };
  options.styleBuilder = [](const QWidget*, const AlgeriaStateModel&, bool hovered, bool selected) {
    // Read on each call instead of being captured, so states drawn after a theme change get the
    // new colours.
    const Theme current = currentTheme();
    StateStyle style;
    QColor hover = current.colorScheme.primary;
    hover.setAlphaF(0.3);
    // Being selected wins over being hovered for the fill, while the border looks only at the
    // hover: a selected state under the pointer has the full primary colour and the 2 px border.
    style.fillColor = selected  ? current.colorScheme.primary
                      : hovered ? hover
                                : current.colorScheme.surfaceContainerHighest;
    style.borderColor = current.colorScheme.outline;
    style.borderWidth = hovered ? 2 : 1;
    if (selected) {
      // A theme may leave its shadow colour unset; black stands in, since an invalid colour would
      // carry no usable shadow.
      QColor shadow = current.colorScheme.shadow.isValid() ? current.colorScheme.shadow : QColor(Qt::black);
      shadow.setAlphaF(0.3);
      style.shadow = StateStyle::Shadow{shadow, QPointF(0, 0), 8};
    }
    return style;
  };
  options.showLabels = false;
  options.labelMinScale = 1.5;
  options.initialScale = 1;
  options.minScale = 0.5;
  options.maxScale = 10;
  map_ = new RenderAlgeriaMap(options, nullptr, service);
  map_->setObjectName(QStringLiteral("statisticsMap"));
  // Holds until the first resize, when setFixedHeight() replaces both the minimum and the maximum.
  map_->setMinimumHeight(UiScale::instance().px(240));
  mapColumn->addWidget(map_, 1);
  // The stretch of 2 here against 1 for the figures is the two thirds that resizeEvent() counts
  // with; change them together. Aligned to the top, the card keeps its own height beside a taller
  // column of figures.
  body_->addWidget(mapCard, 2, Qt::AlignTop);

  figures_ = new QWidget;
  figures_->setObjectName(QStringLiteral("statisticsFigures"));
  figuresLayout_ = new QVBoxLayout(figures_);
  figuresLayout_->setContentsMargins(0, 0, 0, 0);
  figuresLayout_->setSpacing(UiScale::instance().px(12));
  body_->addWidget(figures_, 1, Qt::AlignTop);
  // The figures are built from the texts of the moment: built again in a new language.
  bindTexts(figures_, [this] { renderFigures(); });
}

bool StatisticsView::isSideBySide() const { return body_->direction() == QBoxLayout::LeftToRight; }

void StatisticsView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The window's width decides, not the view's own, and a window of exactly kSideBySideWidth
  // already counts as wide.
  const bool side = logicalWindowWidthOf(this) >= kSideBySideWidth;
  body_->setDirection(side ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
  // The map keeps 16:9 of the width it is given.
  const int mapWidth = side ? width() * 2 / 3 : width();
  // The 48 taken off leaves room for the card's other content, and 200 is the least height. At a
  // scale of 1, a side-by-side view 1200 wide gives the map 800, then 450 - 48 = 402. A stacked
  // view 400 wide gives 225 - 48 = 177, which is raised to 200.
  map_->setFixedHeight(std::max(UiScale::instance().px(200), mapWidth * 9 / 16 - UiScale::instance().px(48)));
}

void StatisticsView::selectState(const AlgeriaStateModel& state) {
  // The state is copied, so the choice does not depend on how long the map keeps its own model.
  selected_ = state;
  renderFigures();
}

void StatisticsView::renderChips() {
  const Theme theme = currentTheme();
  // Every push button below chips_ is taken for a chip; another kind of button placed there would
  // be restyled as well.
  for (auto* chip : chips_->findChildren<QPushButton*>()) {
    const bool on = chip->objectName() == QStringLiteral("statisticsChip_") + timeRange_;
    chip->setChecked(on);
    chip->setStyleSheet(on ? QStringLiteral("QPushButton{background:%1;color:%2;border-radius:8px;padding:6px 12px;}")
                                 .arg(theme.colorScheme.primary.name(), theme.colorScheme.onPrimary.name())
                           : QStringLiteral("QPushButton{border:1px solid %1;border-radius:8px;padding:6px 12px;color:%2;}")
                                 .arg(theme.colorScheme.outlineVariant.name(), theme.colorScheme.onSurface.name()));
  }
}

// Empties the column and builds it again from the fields, so it may be called at any time after
// the constructor has made figuresLayout_.
void StatisticsView::renderFigures() {
  const Theme theme = currentTheme();
  const auto& texts = LocaleSettings::instance().currentTranslations().app().dashboard().sections().statistics();
  // takeAt() hands over the layout item but does not delete it, so the item is deleted by hand and
  // its widget separately. The loop ends when the layout is empty and returns null.
  while (QLayoutItem* item = figuresLayout_->takeAt(0)) {
    // Hidden at once: the old cards must not show under the new ones until deleted.
    if (item->widget()) {
      item->widget()->hide();
      // Not deleted on the spot: the rebuild can be started by the click of the insights button,
      // which sits in one of these cards and is still sending its signal. Until the event loop
      // runs, old and new cards exist side by side under the same object names.
      item->widget()->deleteLater();
    }
    delete item;
  }
  QWidget* heading = statisticsCard(QStringLiteral("statisticsHeading"));
  auto* headColumn = new QVBoxLayout(heading);
  headColumn->setContentsMargins(UiScale::instance().margins(16));
  auto* headRow = new QHBoxLayout;
  headRow->addWidget(statisticsIcon(LineIcon::barChart, theme.colorScheme.primary, 24));
  headRow->addWidget(storesLabel(texts.metrics().keyMetrics(), theme.textTheme.titleLarge), 1);
  headColumn->addLayout(headRow);
  if (selected_) {
    // A state without a name gives an empty string, and the line still appears.
    const QString name = selected_->properties.name.value_or(QString());
    QLabel* picked = storesLabel(QString(texts.selectedState()).replace(QStringLiteral("{state}"), isolatedText(name)),
                                 theme.textTheme.titleMedium);
    picked->setObjectName(QStringLiteral("statisticsSelectedState"));
    headColumn->addWidget(picked);
  }
  figuresLayout_->addWidget(heading);
  // With no state picked the column ends after the heading and this prompt; the code below can
  // rely on a selection.
  if (!selected_) {
    QWidget* prompt = statisticsCard(QStringLiteral("statisticsPrompt"));
    auto* column = new QVBoxLayout(prompt);
    column->setContentsMargins(UiScale::instance().margins(24));
    column->addWidget(statisticsIcon(LineIcon::search, theme.colorScheme.primary, 48), 0, Qt::AlignHCenter);
    QLabel* text = storesLabel(texts.selectStateViewStatistics(), theme.textTheme.titleMedium);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    column->addWidget(text);
    figuresLayout_->addWidget(prompt);
    return;
  }
  figuresLayout_->addWidget(statisticsMetricCard(QStringLiteral("statisticsOrders"), LineIcon::shoppingBag,
                                                 theme.colorScheme.primary, texts.orders().orders(),
                                                 QStringLiteral("+15% vs last period"), new StatisticsLineChart,
                                                 QStringLiteral("150")));
  figuresLayout_->addWidget(statisticsMetricCard(QStringLiteral("statisticsRevenue"), LineIcon::payments,
                                                 QColor::fromRgba(0xFF4CAF50), texts.revenue().revenue(),
                                                 QStringLiteral("+25% vs last period"), new StatisticsBarChart,
                                                 moneyText(MoneyForm::statisticsFigure, qint64(45000), QStringLiteral("DZD"))));
  figuresLayout_->addWidget(statisticsMetricCard(QStringLiteral("statisticsCustomers"), LineIcon::person,
                                                 theme.colorScheme.primary, texts.customers().customers(),
                                                 QStringLiteral("+5% new customers"), nullptr, QStringLiteral("250")));
  QWidget* insights = statisticsCard(QStringLiteral("statisticsInsights"));
  auto* column = new QVBoxLayout(insights);
  column->setContentsMargins(UiScale::instance().margins(16));
  auto* head = new QHBoxLayout;
  head->addWidget(statisticsIcon(LineIcon::sparkle, theme.colorScheme.primary, 24));
  head->addWidget(storesLabel(texts.insights().insights(), theme.textTheme.titleMedium), 1);
  auto* expand = new QToolButton;
  expand->setObjectName(QStringLiteral("statisticsInsightsToggle"));
  expand->setAutoRaise(true);
  // The button is new after each rebuild, so its arrow is taken from the field: up while the rows
  // are open, down while they are closed.
  expand->setArrowType(insightsExpanded_ ? Qt::UpArrow : Qt::DownArrow);
  connect(expand, &QToolButton::clicked, this, [this] {
    insightsExpanded_ = !insightsExpanded_;
    renderFigures();
  });
  head->addWidget(expand);
  column->addLayout(head);
  if (insightsExpanded_) {
    const std::tuple<LineIcon, QString, QString> rows[] = {
        {LineIcon::star, texts.insights().trendingProducts(), QStringLiteral("Product A, Product B, Product C")},
        {LineIcon::calendar, texts.insights().peakShoppingHours(), QStringLiteral("2 PM - 5 PM")},
        {LineIcon::globe, texts.insights().popularStates(), QStringLiteral("Algiers, Oran, Constantine")}};
    for (const auto& [glyph, title, text] : rows) {
      auto* row = new QHBoxLayout;
      // Held at the top, so the icon stands beside the title and not halfway between the title and
      // the detail below it.
      row->addWidget(statisticsIcon(glyph, theme.colorScheme.primary, 20), 0, Qt::AlignTop);
      auto* words = new QVBoxLayout;
      words->addWidget(storesLabel(title, theme.textTheme.titleSmall));
      QLabel* detail = storesLabel(text, theme.textTheme.bodyMedium);
      detail->setStyleSheet(QStringLiteral("color:%1;").arg(theme.colorScheme.onSurfaceVariant.name()));
      words->addWidget(detail);
      row->addLayout(words, 1);
      column->addLayout(row);
    }
  }
  figuresLayout_->addWidget(insights);
}

// Makes the view available under a name. The factory builds a new view on each request and passes
// only the parent, which then owns it; the map's service is left to its default.
void registerStatisticsPage(PageRegistry& pages) {
  pages.registerPage(QStringLiteral("StatisticsView"), [](const PageRequest& request) -> QWidget* {
    return new StatisticsView(request.parent);
  });
}

}  // namespace ravureda

#include "moc_statistics_view.cpp"
