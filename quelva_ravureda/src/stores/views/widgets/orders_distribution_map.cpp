/*
 * Draws a store's order counts by wilaya twice from one query result: as shading on a map and as a
 * ranked list beside or below it. setPeriod and setFilter lead to fetch, whose answer comes back
 * as a state change of the query bloc and runs render, which restyles the map and builds the list
 * again. The map's style callback and the list both read the counts through counts(), so neither
 * holds a copy that could grow stale. Width picks between two layouts; crossing the limit or
 * changing the language rebuilds the rows without a new query.
 */
#include "quelva_ravureda/src/stores/views/widgets/orders_distribution_map.h"

#include "quelva/analytics/analytics.h"
#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_orders_distribution_map.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/services/wilaya_lookup.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/features/map/models/state_model.h"
#include "quelva_ravureda/src/features/map/widgets/render_algeria_map.h"
#include "quelva_ravureda/src/stores/analytics/analytics_query_bloc.h"
#include "quelva_ravureda/src/stores/views/stores_view_kit.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/layout_kit.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/quelva_card.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QBoxLayout>
#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QRegularExpression>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>
#include <functional>

namespace ravureda {
namespace {

// counts() returns a reference, so the empty case needs an object that outlives the call; a local
// map would dangle.
const QMap<QString, qint64> kDistributionNoCounts;

// One row of the ranked list: a tap brings its wilaya into view.
class DistributionRow final : public QWidget {
 public:
  // `share` is expected within 0 to 1. The key goes into the object name, from which rowKeys()
  // reads it back.
  DistributionRow(const QString& key, qint64 count, double share, std::function<void()> onTap)
      : onTap_(std::move(onTap)) {
    const Theme theme = currentTheme();
    setObjectName(QStringLiteral("distributionRow_") + key);
    setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(UiScale::instance().px(10), UiScale::instance().px(5), UiScale::instance().px(10),
                            UiScale::instance().px(5));
    row->setSpacing(UiScale::instance().px(8));
    auto* badge = new QLabel;
    badge->setFixedSize(UiScale::instance().size(25, 25));
    badge->setAlignment(Qt::AlignCenter);
    QColor tint = theme.colorScheme.primary;
    tint.setAlphaF(0.1);
    // The name must carry the alpha (HexArgb); the default form drops it and the badge would be
    // solid. A radius of 12.5 on the 25 px square makes a circle.
    badge->setStyleSheet(QStringLiteral("background:%1;border-radius:%2px;")
                             .arg(tint.name(QColor::HexArgb))
                             .arg(UiScale::instance().px(12.5)));
    badge->setPixmap(lineIcon(LineIcon::globe, theme.colorScheme.primary, 16).pixmap(UiScale::instance().size(16, 16)));
    row->addWidget(badge);
    auto* middle = new QVBoxLayout;
    middle->setSpacing(UiScale::instance().px(3));
    // The wilaya's name in the interface's script.
    const bool arabic = LocaleSettings::instance().currentLocale() == AppLocale::ar;
    // The name is worded once, here, so a change of language needs new rows rather than a repaint.
    auto* title = new DataLabel(distributionRowTitle(key, arabic ? AlgeriaScript::arabic : AlgeriaScript::latin));
    title->setObjectName(QStringLiteral("distributionRowTitle"));
    QFont bold = title->font();
    bold.setPixelSize(UiScale::instance().px(12));
    bold.setBold(true);
    title->setFont(bold);
    title->setMinimumHeight(QFontMetrics(bold).height() + UiScale::instance().px(2));
    middle->addWidget(title);
    auto* bar = new QProgressBar;
    bar->setObjectName(QStringLiteral("distributionRowBar"));
    // QProgressBar takes whole numbers only; a range of 1000 keeps a tenth of a percent, so a
    // share of 0.3756 becomes 376.
    bar->setRange(0, 1000);
    bar->setValue(int(std::lround(share * 1000)));
    bar->setTextVisible(false);
    bar->setFixedHeight(UiScale::instance().px(4));
    bar->setStyleSheet(QStringLiteral("QProgressBar{background:rgba(158,158,158,51);border:none;border-radius:2px;}"
                                      "QProgressBar::chunk{background:%1;border-radius:2px;}")
                           .arg(theme.colorScheme.primary.name()));
    middle->addWidget(bar);
    row->addLayout(middle, 1);
    QLabel* figure = storesLabel(QString::number(count), theme.textTheme.bodySmall);
    figure->setObjectName(QStringLiteral("distributionRowCount"));
    row->addWidget(figure);
  }

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override {
    // The release counts only inside the row, so a press that slides off before letting go does
    // nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap_) onTap_();
  }

 private:
  std::function<void()> onTap_;
};

}  // namespace

// Parsing and printing the ref again drops leading zeros and outer spaces, so "01" gives "1". A
// ref that is missing or not a number gives an empty key.
QString distributionCountKey(const AlgeriaStateModel& state) {
  bool number = false;
  const qint64 ref = state.properties.ref.value_or(QString()).trimmed().toLongLong(&number);
  return number ? QString::number(ref) : QString();
}

// Counts may be keyed by number or by name: the number is tried first, then the English name, then
// the plain name, and the first hit wins. A state without an entry gets 0, just like one whose
// count is 0.
qint64 distributionCount(const QMap<QString, qint64>& counts, const AlgeriaStateModel& state) {
  for (const QString& key : {distributionCountKey(state), state.properties.nameEn.value_or(QString()),
                             state.properties.name.value_or(QString())}) {
    const auto found = counts.constFind(key);
    if (found != counts.cend()) return *found;
  }
  return 0;
}

// Gives the fill's opacity, from 0.1 to 1.0, by where the count lies between the least and the
// most. With counts from 10 to 50, a state with 30 gets (30 - 10) / 40 = 0.5. A state with no
// entry counts as 0, which gives -0.25 and is raised to 0.1, so it stays faintly visible.
double distributionShade(const QMap<QString, qint64>& counts, const AlgeriaStateModel& state) {
  if (counts.isEmpty()) return 0.1;
  const auto [least, most] = std::minmax_element(counts.cbegin(), counts.cend());
  // Equal counts, a single entry among them, would make the divisor below zero.
  if (*least == *most) return 0.1;
  const double ratio = double(distributionCount(counts, state) - *least) / double(*most - *least);
  return std::clamp(ratio, 0.1, 1.0);
}

QList<QPair<QString, qint64>> distributionEntries(const QMap<QString, qint64>& counts) {
  QList<QPair<QString, qint64>> entries;
  for (auto it = counts.cbegin(); it != counts.cend(); ++it) entries.append({it.key(), it.value()});
  // The sort must be stable: the map hands out its keys in string order, so ties keep that order
  // ("10" before "2") and the list doesn't shuffle between renderings.
  std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
  return entries;
}

QString distributionRowTitle(const QString& key, AlgeriaScript script) {
  bool number = false;
  const int code = key.toInt(&number);
  // Keys that are names, or numbers outside 1 to 58, are shown as they came; the lookup is made
  // only for codes in that range.
  if (!number || code < 1 || code > 58) return key;
  if (const std::optional<Wilaya> wilaya = getStateByCode(key, script)) return wilaya->name;
  return key;
}

OrdersDistributionMap::OrdersDistributionMap(quelva::Analytics& analytics, QString storeId, QWidget* parent,
                                             AlgeriaStatesService* service)
    : QWidget(parent) {
  setObjectName(QStringLiteral("OrdersDistributionMap"));
  // Made before the map because the style callback reads it through counts(). The fetch callback
  // keeps a reference to `analytics`, which must therefore outlive this widget.
  counts_ = new AnalyticsQueryBloc<quelva::OrdersCountByField>(
      [&analytics](quelva::AnalyticsFilter filter, quelva::CancelToken token) {
        return analytics.getStoreOrdersCountByField(std::move(filter), token);
      },
      std::move(storeId), std::chrono::seconds(2'592'000), this);
  auto* card = new QuelvaCard(nullptr);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* content = new QWidget;
  body_ = new QBoxLayout(QBoxLayout::TopToBottom, content);
  body_->setContentsMargins(UiScale::instance().margins(8));
  body_->setSpacing(UiScale::instance().px(8));
  RenderAlgeriaMap::Options options;
  options.onStateTap = [this](const AlgeriaStateModel&) { update(); };
  options.styleBuilder = [this](const QWidget*, const AlgeriaStateModel& state, bool hovered, bool selected) {
    const Theme theme = currentTheme();
    StateStyle style;
    style.fillColor = theme.colorScheme.primary;
    // The counts are read anew at each styling, so render() has only to ask the map to restyle;
    // nothing is handed over.
    style.fillColor.setAlphaF(distributionShade(counts(), state));
    if (hovered || selected) {
      style.borderColor = theme.colorScheme.primary;
      style.borderWidth = 2;
    } else {
      style.borderColor = theme.colorScheme.outline;
      style.borderColor.setAlphaF(0.5);
      style.borderWidth = 1;
    }
    return style;
  };
  options.showLabels = true;
  options.labelMinScale = 2.0;
  options.initialScale = 1.0;
  options.minScale = 0.5;
  options.maxScale = 10.0;
  map_ = new RenderAlgeriaMap(options, nullptr, service);
  map_->setObjectName(QStringLiteral("distributionMap"));
  map_->setFixedHeight(UiScale::instance().px(300));
  body_->addWidget(map_, 2);
  listHolder_ = new QWidget;
  listHolder_->setObjectName(QStringLiteral("distributionList"));
  auto* listColumn = new QVBoxLayout(listHolder_);
  listColumn->setContentsMargins(0, 0, 0, 0);
  body_->addWidget(listHolder_, 1);
  loading_ = new LoadingBox(content, false);
  card->contentLayout()->addWidget(loading_);
  outer->addWidget(card);
  // Connected once the loading box, map and list holder exist, since render() uses all three. The
  // direct call below then draws the state the bloc starts with.
  connect(counts_, &BlocBase::stateChanged, this, &OrdersDistributionMap::render);
  // The counts read stay: a new language words them again.
  onLanguageChange(this, [this] { renderList(); });
  render();
}

OrdersDistributionMap::~OrdersDistributionMap() = default;

bool OrdersDistributionMap::isLoading() const { return counts_->state().loading || counts_->isBusy(); }

const QMap<QString, qint64>& OrdersDistributionMap::counts() const {
  const auto& data = counts_->state().data;
  return data ? data->counts : kDistributionNoCounts;
}

void OrdersDistributionMap::setPeriod(std::optional<quelva::DateTime> from, std::optional<quelva::DateTime> to) {
  // Until a first fetch has run, equal values don't stop the call: an open period (both ends
  // empty) must still load the counts once.
  if (started_ && from == from_ && to == to_) return;
  from_ = from;
  to_ = to;
  fetch();
}

// Filters are told apart by `fold` alone, never compared, so a caller must pass a different fold
// whenever the filter differs, or the new one is ignored.
void OrdersDistributionMap::setFilter(const OrderAnalyticsFilter& filter, quint64 fold) {
  if (filter_ && fold == fold_) return;
  filter_ = filter;
  fold_ = fold;
  fetch();
}

void OrdersDistributionMap::fetch() {
  started_ = true;
  // The filter's dates go before the card's own period.
  OrderAnalyticsFilter query = filter_.value_or(OrderAnalyticsFilter{});
  // Each end is filled in on its own: a filter with only a start takes its end from the card's
  // period. This works on a copy, so filter_ keeps its gaps and a later setPeriod still takes
  // effect.
  if (!query.from) query.from = from_;
  if (!query.to) query.to = to_;
  counts_->add(AnalyticsQueryFetch{query});
}

QStringList OrdersDistributionMap::rowKeys() const {
  QStringList keys;
  // The underscore in the pattern matters: it keeps out the title, bar and count labels inside a
  // row, whose names also begin with "distributionRow".
  for (const auto* row : listHolder_->findChildren<QWidget*>(QRegularExpression(QStringLiteral("^distributionRow_"))))
    keys.append(row->objectName().mid(QStringLiteral("distributionRow_").size()));
  return keys;
}

void OrdersDistributionMap::animateToState(const QString& key) {
  if (!map_) return;
  // A key that the map can't match to a state leaves the view where it is.
  if (const std::optional<AlgeriaStateModel> state = map_->findStateByCode(key)) {
    map_->animateToState(*state);
    update();
  }
}

void OrdersDistributionMap::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const bool wide = width() >= UiScale::instance().px(500);
  // Nothing is rebuilt while the width stays on the same side of the limit. A first resize, which
  // has no valid old size, always goes through, so the layout is set even if wide_ already
  // matches.
  if (wide == wide_ && body_->count() > 0 && event->oldSize().isValid()) return;
  wide_ = wide;
  body_->setDirection(wide_ ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
  listHolder_->setFixedHeight(wide_ ? UiScale::instance().px(300) : QWIDGETSIZE_MAX);
  // Must follow setFixedHeight, which sets the minimum as well as the maximum. Without it the
  // narrow list would demand QWIDGETSIZE_MAX; wide, 300 px remains as an upper limit only.
  listHolder_->setMinimumHeight(0);
  renderList();
}

void OrdersDistributionMap::render() {
  const auto& state = counts_->state();
  loading_->setLoading(state.loading);
  // render() runs at every state change, while `failures` is a running count. Remembering the last
  // one shown gives one message per new failure instead of one at each later change.
  if (state.failures > shownFailures_) {
    shownFailures_ = state.failures;
    SnackbarContextX::showErrorSnackBar(this, LocaleSettings::instance().currentTranslations().ordersDistributionMap().error().loadStatesFailed(
                                state.error ? failureText(*state.error, LocaleSettings::instance().currentTranslations())
                                            : QString()));
  }
  // New counts shade the map at once.
  map_->restyle();
  renderList();
}

void OrdersDistributionMap::renderList() {
  const Theme theme = currentTheme();
  auto* column = static_cast<QVBoxLayout*>(listHolder_->layout());
  // The list is built again from a resize too, which may come while Qt walks
  // the widgets (a new zoom's style): the old rows go once the loop turns,
  // hidden at once.
  while (QLayoutItem* item = column->takeAt(0)) {
    // Stretches and spacings have no widget. takeAt hands over the item but deleting it leaves its
    // widget alive, hence the separate steps.
    if (QWidget* widget = item->widget()) {
      widget->hide();
      widget->deleteLater();
    }
    delete item;
  }
  const QMap<QString, qint64>& counts = this->counts();
  const QList<QPair<QString, qint64>> entries = distributionEntries(counts);
  // This must come before back() and front() below, which need at least one entry.
  if (entries.isEmpty()) {
    if (!wide_) return;
    column->addStretch(1);
    auto* icon = new QLabel;
    icon->setPixmap(lineIcon(LineIcon::globe, QColor::fromRgba(0xFFBDBDBD), 32).pixmap(UiScale::instance().size(32, 32)));
    column->addWidget(icon, 0, Qt::AlignHCenter);
    column->addSpacing(UiScale::instance().px(16));
    QLabel* none = storesLabel(
        LocaleSettings::instance().currentTranslations().ordersDistributionMap().noData().noData(), theme.textTheme.bodyMedium);
    none->setObjectName(QStringLiteral("distributionNoData"));
    none->setStyleSheet(QStringLiteral("color:#757575;"));
    column->addWidget(none, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return;
  }
  // The entries are sorted from most to least, so the two ends are the extremes. They span all
  // entries, not just the rows shown, so the last visible bar needn't be empty.
  qint64 least = entries.back().second;
  qint64 most = entries.front().second;
  const int rows = int(std::min<qsizetype>(entries.size(), wide_ ? kWideRows : kNarrowRows));
  // Wide, the rows scroll within the map's height (ten rows need more than
  // its 300 px and were squeezed over one another); narrow, the five stand
  // in the column.
  QVBoxLayout* rowsColumn = column;
  if (wide_) {
    auto* rowsBox = new QWidget;
    rowsColumn = new QVBoxLayout(rowsBox);
    rowsColumn->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new ScrollableArea(rowsBox, Qt::Vertical);
    scroll->setObjectName(QStringLiteral("distributionListScroll"));
    column->addWidget(scroll);
  }
  for (int index = 0; index < rows; ++index) {
    const auto& [key, count] = entries[index];
    // Counts of 50, 30 and 10 give shares of 1, 0.5 and 0. If all are equal there is no span to
    // divide by, and each bar is half full.
    const double share = most == least ? 0.5 : double(count - least) / double(most - least);
    // The key is copied into the callback, since `entries` is gone by the time a row is tapped.
    rowsColumn->addWidget(new DistributionRow(key, count, share, [this, key = key] { animateToState(key); }));
  }
  rowsColumn->addStretch(1);
}

}  // namespace ravureda

#include "moc_orders_distribution_map.cpp"
