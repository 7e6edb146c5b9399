/*
 * Builds the analytics screen and keeps it in step with its holder. Buttons, chips and picker
 * dialogs only add events to the holder; its state change then calls render(), which hands the
 * folded filter to the cards and rebuilds the chips and the summary when their own data moved. The
 * product picker takes a longer way: it asks for the products first and opens from render() once
 * they have come. The page registration at the end creates holder and view together and ties their
 * lifetimes.
 */
#include "quelva_ravureda/src/stores/views/analytics_view.h"

#include "quelva/orders/order.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/i18n/locale_format.h"
#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_orders_distribution_map.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/router/page_registry.h"
#include "quelva_ravureda/src/router/router.h"
#include "quelva_ravureda/src/stores/analytics/analytics_bloc.h"
#include "quelva_ravureda/src/stores/views/stores_view_kit.h"
#include "quelva_ravureda/src/stores/views/widgets/analytics_summary_pie.h"
#include "quelva_ravureda/src/stores/views/widgets/financial_analytics_card.h"
#include "quelva_ravureda/src/stores/views/widgets/orders_distribution_map.h"
#include "quelva_ravureda/src/stores/views/widgets/remote_picture.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/filter/date_range_picker_content.h"
#include "quelva_ravureda/src/widgets/flow_layout.h"
#include "quelva_ravureda/src/widgets/layout_kit.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/menu.h"
#include "quelva_ravureda/src/widgets/modal_overlay.h"
#include "quelva_ravureda/src/widgets/pull_to_refresh.h"
#include "quelva_ravureda/src/widgets/quelva_animated_logo.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QBoxLayout>
#include <QPointer>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>

#include <algorithm>

namespace ravureda {
namespace {

// Asked for at each use, so the first call after a change of language already gives the new texts.
const auto& analyticsScreenTexts() { return LocaleSettings::instance().currentTranslations().ordersDistributionMap().analytics(); }

struct AnalyticsStatusRow {
  const char* name;
  QRgb color;
  LineIcon glyph;
};

// The order here is the order of the status picker's rows, and the picker's answer is used as an
// index into this table. The names are the values put into the filter, not texts to show; the
// colours are alpha, red, green, blue.
constexpr AnalyticsStatusRow kAnalyticsStatuses[] = {
    {"draft", 0xFFFF9800, LineIcon::edit},        {"pending", 0xFF2196F3, LineIcon::calendar},
    {"review", 0xFF9C27B0, LineIcon::eye},        {"accepted", 0xFF4CAF50, LineIcon::check},
    {"processing", 0xFFFFC107, LineIcon::truck},  {"completed", 0xFF009688, LineIcon::checkCircleOutline},
    {"cancelled", 0xFFF44336, LineIcon::close}};

QColor analyticsStatusColor(const QString& status) {
  for (const auto& row : kAnalyticsStatuses)
    if (status == QLatin1String(row.name)) return QColor::fromRgba(row.color);
  // A status the table does not know still gets a colour, a neutral grey.
  return QColor::fromRgba(0xFF9E9E9E);
}

QString analyticsPresetLabel(AnalyticsDateFilter preset) {
  const auto& texts = analyticsScreenTexts().filters().date();
  switch (preset) {
    case AnalyticsDateFilter::today:
      return texts.today();
    case AnalyticsDateFilter::yesterday:
      return texts.yesterday();
    case AnalyticsDateFilter::lastWeek:
      return texts.lastWeek();
    case AnalyticsDateFilter::lastMonth:
      return texts.lastMonth();
    case AnalyticsDateFilter::custom:
      break;
  }
  return texts.custom();
}

// A custom range's two days, "MMM dd" each in the interface language.
QString analyticsCustomRangeLabel(const quelva::DateTime& start, const quelva::DateTime& end) {
  // A default-constructed QLocale is the one last given to QLocale::setDefault, so the month names
  // follow the interface language as long as that default is kept in step. The first to the
  // fifteenth of January reads "Jan 01 - Jan 15" in English.
  const QLocale locale;
  return locale.toString(start.toQDateTime().date(), QStringLiteral("MMM dd")) + QStringLiteral(" - ") +
         locale.toString(end.toQDateTime().date(), QStringLiteral("MMM dd"));
}

// A chip's label in the current language: a preset period, a status and the
// custom range the holder keeps are worded each time; the data's own names
// (products, tags, members) keep the text they were applied with.
QString analyticsChipLabel(const AppliedFilter& filter, const AnalyticsState& state) {
  if (const std::optional<AnalyticsDateFilter> preset = filter.preset()) {
    if (*preset != AnalyticsDateFilter::custom) return analyticsPresetLabel(*preset);
    // With either day missing, the chip falls through to its stored label, which
    // applyCustomRange() leaves empty.
    if (state.customStart && state.customEnd) return analyticsCustomRangeLabel(*state.customStart, *state.customEnd);
  }
  if (filter.type == AnalyticsFilterType::status) return analyticsStatusLabel(filter.text());
  return filter.label;
}

LineIcon analyticsTypeIcon(AnalyticsFilterType type) {
  switch (type) {
    case AnalyticsFilterType::dateRange:
      return LineIcon::calendar;
    case AnalyticsFilterType::status:
      return LineIcon::label;
    case AnalyticsFilterType::product:
      return LineIcon::box;
    case AnalyticsFilterType::tag:
      return LineIcon::badge;
    case AnalyticsFilterType::confirmer:
      break;
  }
  return LineIcon::person;
}

// One row of a picker dialog. The rows are built as aggregates in member order, so a new member
// belongs at the end and needs a default, or the lists in the pickers below stop matching.
struct AnalyticsPickerRow {
  enum class Lead { glyph, avatar, disc };
  LineIcon glyph;
  QColor color;
  QString title;
  QString subtitle;
  // The glyph alone, the glyph in a round avatar (or `photoUrl`'s picture), or a disc of `color`.
  Lead lead = Lead::glyph;
  // Read only for an avatar; the disc and the bare glyph return before it is looked at.
  QString photoUrl = QString();
};

// Makes the picture at the start of a row, in up to three steps: a disc is painted and returned, a
// glyph is returned bare, and an avatar gets a tinted round background and, with an address, the
// remote picture. The widget has no parent yet; the layout it is added to gives it one.
QWidget* analyticsPickerLead(const AnalyticsPickerRow& row) {
  const UiScale& scale = UiScale::instance();
  auto* icon = new QLabel;
  icon->setAlignment(Qt::AlignCenter);
  if (row.lead == AnalyticsPickerRow::Lead::disc) {
    // Allocated in device pixels and then told its ratio, so the painting below stays in logical
    // units and the disc is sharp. At ratio 2 and an interface scale of 1, the 16 by 16 disc has a
    // 32 by 32 bitmap.
    QPixmap disc(scale.size(16, 16) * icon->devicePixelRatioF());
    disc.setDevicePixelRatio(icon->devicePixelRatioF());
    // A new pixmap holds undefined pixels, so the corners around the disc have to be cleared.
    disc.fill(Qt::transparent);
    QPainter painter(&disc);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(row.color);
    painter.drawEllipse(QRectF(QPointF(0, 0), QSizeF(scale.size(16, 16))));
    // The painter must let go of the pixmap before the label takes it.
    painter.end();
    icon->setPixmap(disc);
    return icon;
  }
  icon->setPixmap(lineIcon(row.glyph, row.color, 20).pixmap(scale.size(20, 20)));
  if (row.lead == AnalyticsPickerRow::Lead::glyph) return icon;
  QColor fill = row.color;
  fill.setAlphaF(0.1);
  // The radius of 20 is half the side of 40 set below, which makes the square label a circle.
  icon->setStyleSheet(QStringLiteral("background:%1;border-radius:%2px;").arg(fill.name(QColor::HexArgb)).arg(scale.px(20)));
  icon->setFixedSize(scale.size(40, 40));
  if (row.photoUrl.isEmpty()) return icon;
  return new RemotePicture(row.photoUrl, 40, 20, icon);
}

// A list dialog with its title and Cancel; `chosen` gets the row tapped,
// after the dialog has closed.
void showAnalyticsPicker(QWidget* context, const QString& title, int height, const QList<AnalyticsPickerRow>& rows,
                         std::function<void(int)> chosen) {
  // The rows are turned into widgets here and not kept. The caller gets back only an index, so it
  // must hold its own copy of the data the rows were made from, in the same order.
  const Theme theme = currentTheme();
  auto* overlay = new ModalOverlay(context);
  overlay->setObjectName(QStringLiteral("analyticsPicker"));
  // A row pressed applies to the figures at once.
  overlay->holdsNoDraft();
  auto* column = new QVBoxLayout(overlay->card());
  column->setContentsMargins(UiScale::instance().margins(20));
  column->setSpacing(UiScale::instance().px(12));
  QLabel* heading = storesLabel(title, theme.textTheme.titleLarge, 700);
  heading->setObjectName(QStringLiteral("analyticsPickerTitle"));
  column->addWidget(heading);
  auto* list = new QWidget;
  auto* listColumn = new QVBoxLayout(list);
  listColumn->setContentsMargins(0, 0, 0, 0);
  listColumn->setSpacing(0);
  for (int index = 0; index < rows.size(); ++index) {
    const AnalyticsPickerRow& row = rows[index];
    auto* button = new QPushButton;
    button->setObjectName(QStringLiteral("analyticsPickerRow_%1").arg(index));
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    // A second line of text needs the taller row.
    button->setMinimumHeight(UiScale::instance().px(row.subtitle.isEmpty() ? 44 : 56));
    auto* line = new QHBoxLayout(button);
    line->setContentsMargins(UiScale::instance().px(8), 0, UiScale::instance().px(8), 0);
    line->addWidget(analyticsPickerLead(row));
    auto* words = new QVBoxLayout;
    words->setSpacing(0);
    // Set on the row's side; a name from data keeps its own direction inside.
    QLabel* name = storesLabel(isolatedText(row.title), theme.textTheme.bodyLarge);
    name->setAlignment(startSide(*context) | Qt::AlignVCenter);
    name->setObjectName(QStringLiteral("analyticsPickerRowTitle"));
    words->addWidget(name);
    if (!row.subtitle.isEmpty()) words->addWidget(storesLabel(row.subtitle, theme.textTheme.bodySmall, 0, 0, 0.7));
    line->addLayout(words, 1);
    // The index becomes the dialog's result and travels through the closed signal below; nothing
    // is applied while the dialog is still open.
    QObject::connect(button, &QPushButton::clicked, overlay, [overlay, index] { overlay->dismissWith(index); });
    listColumn->addWidget(button);
  }
  // Takes up the spare height, so that a short list stays at the top instead of spreading its
  // rows.
  listColumn->addStretch(1);
  auto* scroll = new QScrollArea;
  scroll->setWidget(list);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  // Fixed height, the dialog's width (never wider than a narrow window).
  scroll->setFixedHeight(UiScale::instance().px(height));
  // At scale 1 a view 400 wide gives min(360, 304), so 304, and one 800 wide gives 360. The zero
  // keeps a view narrower than 96 from asking for a negative width.
  scroll->setMinimumWidth(std::min(UiScale::instance().px(360), std::max(0, context->width() - UiScale::instance().px(96))));
  column->addWidget(scroll);
  QPushButton* cancel = storesTextButton(analyticsScreenTexts().filters().cancel());
  cancel->setObjectName(QStringLiteral("analyticsPickerCancel"));
  QObject::connect(cancel, &QPushButton::clicked, overlay, [overlay] { overlay->dismiss(); });
  column->addWidget(cancel, 0, Qt::AlignRight);
  // Runs however the dialog was closed, but only a row press leaves an int as the result, so
  // Cancel ends here without a choice. With `context` as the receiver, the connection is gone once
  // that widget is destroyed.
  QObject::connect(overlay, &ModalOverlay::closed, context, [overlay, chosen = std::move(chosen)] {
    if (overlay->result() && overlay->result()->canConvert<int>()) chosen(overlay->result()->toInt());
  });
  overlay->show();
}

// Builds one bordered figure of the summary: icon and caption above, value below. `name` becomes
// the object name, and with it the selector of the border's rule, so it has to be a plain
// identifier.
QWidget* analyticsFigureCard(const QString& title, const QString& value, LineIcon glyph, const QColor& color,
                             const char* name) {
  const Theme theme = currentTheme();
  auto* card = new QWidget;
  card->setObjectName(QString::fromLatin1(name));
  // Lets a plain QWidget paint the border its style sheet asks for.
  card->setAttribute(Qt::WA_StyledBackground);
  // The rule is bound to the card's own name, since a bare border rule would pass down to the
  // labels inside.
  card->setStyleSheet(QStringLiteral("#%1{border:1px solid %2;border-radius:12px;}")
                          .arg(card->objectName(), theme.colorScheme.outlineVariant.name()));
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(UiScale::instance().margins(12));
  auto* head = new QHBoxLayout;
  auto* icon = new QLabel;
  icon->setPixmap(lineIcon(glyph, color, 20).pixmap(UiScale::instance().size(20, 20)));
  head->addWidget(icon);
  head->addWidget(storesLabel(title, theme.textTheme.bodySmall, 600), 1);
  column->addLayout(head);
  QLabel* figure = storesLabel(value, theme.textTheme.titleMedium, 700, 18);
  figure->setObjectName(QStringLiteral("analyticsFigureValue"));
  // The figure in its colour taken far enough to read on the page (the
  // blue, green and teal of the chart read at under 3:1 as they are).
  figure->setStyleSheet(QStringLiteral("color:%1;").arg(theme.readable(color).name()));
  // Under its caption: a figure's digits would set it at the left in Arabic.
  placeDataTextAtStart(*figure);
  column->addWidget(figure);
  return card;
}

}  // namespace

// The success rate of `total` orders with `completed` done: one decimal, in
// the interface language's percent form.
QString analyticsSuccessRate(qint64 completed, qint64 total) {
  // No orders gives 0 instead of a division by zero. With 3 completed of 8 the rate is 37.5. The
  // cast comes before the division, which would otherwise be a whole-number one and give 0.
  const double rate = total > 0 ? double(completed) / double(total) * 100 : 0.0;
  return analyticsScreenTexts().pie().percent(formatDecimal(LocaleSettings::instance().currentLocale(), rate, 1));
}

// Builds the widgets in page order, then connects to the holder and asks it to open the store.
// That order matters: render() uses nearly every member widget without a null check, so all of
// them must exist before the first state change can arrive. `analytics` is kept by reference and
// must live as long as the view.
AnalyticsView::AnalyticsView(AnalyticsBloc& analytics, QString storeId, std::function<void(const QString&)> go,
                             QWidget* parent)
    : QWidget(parent), analytics_(analytics), storeId_(std::move(storeId)), go_(std::move(go)) {
  setObjectName(QStringLiteral("AnalyticsView"));
  const Theme theme = currentTheme();
  const auto& texts = analyticsScreenTexts();
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* bar = new QHBoxLayout;
  bar->setContentsMargins(UiScale::instance().px(16), UiScale::instance().px(8), UiScale::instance().px(16), 0);
  QLabel* title = storesLabel(texts.title(), theme.textTheme.titleLarge, 700);
  title->setObjectName(QStringLiteral("analyticsTitle"));
  bar->addWidget(title, 1);
  auto* refresh = new QToolButton;
  refresh->setObjectName(QStringLiteral("analyticsRefresh"));
  refresh->setAutoRaise(true);
  refresh->setIcon(lineIcon(LineIcon::refresh, theme.colorScheme.onSurface, 20));
  refresh->setToolTip(texts.refresh());
  connect(refresh, &QToolButton::clicked, this, [this] { analytics_.add(analytics_event::Refresh{}); });
  bar->addWidget(refresh);
  outer->addLayout(bar);

  auto* scroll = new QScrollArea;
  scroll_ = scroll;
  scroll->setObjectName(QStringLiteral("analyticsScroll"));
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  outer->addWidget(scroll, 1);
  auto* page = new QWidget;
  scroll->setWidget(page);
  // Pulling the page down past its top refreshes, as the refresh button does.
  pull_ = new PullToRefresh(*scroll, this);
  connect(pull_, &PullToRefresh::refreshRequested, this, [this] { analytics_.add(analytics_event::Refresh{}); });
  // Input over a scroll area reaches its viewport and not this view, so the filter is what lets
  // eventFilter() offer those events to the pull gesture.
  scroll->viewport()->installEventFilter(this);
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(UiScale::instance().margins(16));
  column->setSpacing(UiScale::instance().px(16));

  // The filter bar.
  QWidget* filters = storesOutlinedBox(QStringLiteral("analyticsFilterBar"));
  auto* filterColumn = new QVBoxLayout(filters);
  filterColumn->setContentsMargins(UiScale::instance().margins(16));
  auto* head = new QHBoxLayout;
  auto* filterIcon = new QLabel;
  filterIcon->setPixmap(lineIcon(LineIcon::filter, theme.colorScheme.primary, 20).pixmap(UiScale::instance().size(20, 20)));
  head->addWidget(filterIcon);
  QLabel* filtersTitle = storesLabel(texts.filters().title(), theme.textTheme.titleSmall, 700);
  head->addWidget(filtersTitle, 1);
  menu_ = new MenuController(this);
  auto* add = storesOutlinedButton(texts.filters().add());
  add->setObjectName(QStringLiteral("analyticsAddFilter"));
  add->setIcon(lineIcon(LineIcon::add, theme.colorScheme.primary, 16));
  connect(add, &QPushButton::clicked, menu_, &MenuController::toggle);
  auto* entries = new QWidget;
  entries->setObjectName(QStringLiteral("analyticsFilterMenu"));
  auto* entryColumn = new QVBoxLayout(entries);
  entryColumn->setContentsMargins(UiScale::instance().margins(4));
  // The language handler at the end of this constructor words these entries again by position, so
  // its list of labels must keep this order.
  const std::pair<AnalyticsFilterType, QString> types[] = {
      {AnalyticsFilterType::dateRange, texts.filters().type().dateRange()},
      {AnalyticsFilterType::status, texts.filters().type().status()},
      {AnalyticsFilterType::product, texts.filters().type().product()},
      {AnalyticsFilterType::tag, texts.filters().type().tag()},
      {AnalyticsFilterType::confirmer, texts.filters().type().confirmer()}};
  QList<QPushButton*> typeEntries;
  for (const auto& [type, label] : types) {
    auto* entry = new QPushButton(label);
    typeEntries.append(entry);
    entry->setObjectName(QStringLiteral("analyticsFilterType_%1").arg(int(type)));
    entry->setFlat(true);
    entry->setIcon(lineIcon(analyticsTypeIcon(type), theme.colorScheme.onSurface, 16));
    // `type` is copied by the capture, because the binding refers to the local array, which is
    // gone by the time an entry is clicked.
    connect(entry, &QPushButton::clicked, this, [this, type = type] {
      // The menu goes first, so that it does not stay open beneath the picker.
      menu_->close();
      switch (type) {
        case AnalyticsFilterType::dateRange:
          return showDatePicker();
        case AnalyticsFilterType::status:
          return showStatusPicker();
        case AnalyticsFilterType::product:
          return showProductPicker();
        case AnalyticsFilterType::tag:
          return showTagPicker();
        case AnalyticsFilterType::confirmer:
          return showConfirmerPicker();
      }
    });
    entryColumn->addWidget(entry);
  }
  head->addWidget(new Menu(add, entries, menu_, MenuAlignment::bottomRight));
  busy_ = new QuelvaAnimatedLogo;
  busy_->setObjectName(QStringLiteral("analyticsBusy"));
  busy_->setFixedSize(UiScale::instance().size(16, 16));
  head->addSpacing(UiScale::instance().px(16));
  head->addWidget(busy_);
  filterColumn->addLayout(head);
  chips_ = new QWidget;
  chips_->setObjectName(QStringLiteral("analyticsChips"));
  // Made with chips_ as its parent, the flow is the layout that renderChips() later empties and
  // fills again.
  auto* chipFlow = new FlowLayout(UiScale::instance().px(8), UiScale::instance().px(8), chips_);
  // 16 between the heading and the chips, only while there are chips.
  chipFlow->setContentsMargins(0, UiScale::instance().px(16), 0, 0);
  filterColumn->setSpacing(0);
  filterColumn->addWidget(chips_);
  column->addWidget(filters);

  errorCard_ = new QWidget;
  errorCard_->setObjectName(QStringLiteral("analyticsErrorCard"));
  errorCard_->setAttribute(Qt::WA_StyledBackground);
  errorCard_->setStyleSheet(QStringLiteral("#analyticsErrorCard{background:#FFEBEE;border-radius:12px;}"));
  auto* errorRow = new QHBoxLayout(errorCard_);
  errorRow->setContentsMargins(UiScale::instance().margins(16));
  auto* errorIcon = new QLabel;
  errorIcon->setPixmap(lineIcon(LineIcon::errorOutline, QColor::fromRgba(material::red), 24).pixmap(UiScale::instance().size(24, 24)));
  errorRow->addWidget(errorIcon);
  errorText_ = new QLabel;
  errorText_->setObjectName(QStringLiteral("analyticsErrorText"));
  // Keeps the label from reading markup in a failure's text.
  errorText_->setTextFormat(Qt::PlainText);
  errorText_->setWordWrap(true);
  errorText_->setStyleSheet(QStringLiteral("color:#D32F2F;"));
  errorRow->addWidget(errorText_, 1);
  column->addWidget(errorCard_);

  sections_ = new QWidget;
  auto* sectionColumn = new QVBoxLayout(sections_);
  sectionColumn->setContentsMargins(0, 0, 0, 0);
  sectionColumn->setSpacing(UiScale::instance().px(16));
  // The holder's services must carry an analytics object: it is dereferenced unchecked, and the
  // three cards below are built on the same one.
  quelva::Analytics& queries = *analytics_.services().analytics;
  financial_ = new FinancialAnalyticsCard(queries, storeId_);
  sectionColumn->addWidget(financial_);
  const QString path = storeLocation(storeId_, {QStringLiteral("analytics")});
  // The pie reports the status that was picked, and the path of this store's analytics page is the
  // base of the location to open. Without a go_ function the pick leads nowhere.
  pie_ = new AnalyticsSummaryPie(queries, storeId_, [this, path](const QString& status) {
    if (go_) go_(analyticsOrdersLocation(path, status));
  });
  sectionColumn->addWidget(pie_);
  summary_ = storesOutlinedBox(QStringLiteral("analyticsOrdersSummary"));
  // The new layout installs itself on the box and stays empty until figures come. render() casts
  // it back to QVBoxLayout, so the type here must not change alone.
  new QVBoxLayout(summary_);
  sectionColumn->addWidget(summary_);
  QWidget* distributionCard = storesOutlinedBox(QStringLiteral("analyticsDistributionCard"));
  auto* distributionColumn = new QVBoxLayout(distributionCard);
  distributionColumn->setContentsMargins(UiScale::instance().margins(16));
  QLabel* distributionTitle = storesLabel(texts.distributionTitle(), theme.textTheme.titleMedium, 700);
  distributionColumn->addWidget(distributionTitle);
  distribution_ = new OrdersDistributionMap(queries, storeId_);
  distributionColumn->addWidget(distribution_);
  sectionColumn->addWidget(distributionCard);
  column->addWidget(sections_);
  column->addStretch(1);

  // Texts set above, the chips and the summary card built from the figures
  // follow a change of language while the screen is open.
  onLanguageChange(this, [this, title, refresh, filtersTitle, add, typeEntries, distributionTitle] {
    const auto& now = analyticsScreenTexts();
    title->setText(now.title());
    refresh->setToolTip(now.refresh());
    filtersTitle->setText(now.filters().title());
    add->setText(now.filters().add());
    const QString labels[] = {now.filters().type().dateRange(), now.filters().type().status(),
                              now.filters().type().product(), now.filters().type().tag(),
                              now.filters().type().confirmer()};
    // Bounded by both lists, so a type added to only one of them cannot read past the end of the
    // other.
    for (qsizetype i = 0; i < typeEntries.size() && i < qsizetype(std::size(labels)); ++i)
      typeEntries[i]->setText(labels[i]);
    distributionTitle->setText(now.distributionTitle());
    // Called directly, because render() redraws the chips only for a new fold and a change of
    // language brings none.
    renderChips();
    // No count of orders is -1, so the render() below sees a difference and rebuilds the summary
    // in the new language although its figures are the same.
    shownTotal_ = -1;
    render();
  });
  connect(&analytics_, &BlocBase::stateChanged, this, &AnalyticsView::render);
  // Added after the connection above, so the state changes it causes reach render(). The screen
  // starts on the last month; the direct call that follows draws whatever state the holder has by
  // then.
  analytics_.add(analytics_event::Open{storeId_, analyticsPresetLabel(AnalyticsDateFilter::lastMonth), theme.colorScheme.primary});
  render();
}

AnalyticsView::~AnalyticsView() = default;

// Called for every change of the holder's state, of whatever kind. Showing and hiding is cheap and
// done each time; the chips and the summary card are rebuilt only when their remembered key
// differs, which spares the screen needless flicker and work.
void AnalyticsView::render() {
  const Theme theme = currentTheme();
  const auto& texts = analyticsScreenTexts();
  const AnalyticsState& state = analytics_.state();
  busy_->setVisible(state.loading);
  // Every change of the chips comes with a new fold.
  if (state.fold != chipsFold_ || state.fold == 0) {
    // While the fold is still 0 the chips are drawn at each call, since the number cannot yet tell
    // one set from another.
    chipsFold_ = state.fold;
    renderChips();
  }
  // Error card and sections exclude each other: a failure hides all the cards, whose contents stay
  // as they were and show again once the error is cleared.
  errorCard_->setVisible(state.error.has_value());
  sections_->setVisible(!state.error);
  if (state.error)
    errorText_->setText(texts.loadError() + failureText(*state.error, LocaleSettings::instance().currentTranslations()));
  // Before the first fold there is no combined filter to hand on, so the three cards are left
  // alone.
  if (state.fold > 0) {
    financial_->setFilter(state.folded, state.fold);
    pie_->setFilter(state.folded, state.fold);
    distribution_->setFilter(state.folded, state.fold);
  }
  financial_->setVisible(state.financial.has_value());
  summary_->setVisible(state.orders.has_value());
  if (state.orders && (state.orders->totalOrders != shownTotal_ || state.orders->statusCounts != shownCounts_)) {
    // Both values are remembered because the total alone is not enough: an order going from
    // pending to completed leaves the total as it was but changes the completed count and the
    // success rate.
    shownTotal_ = state.orders->totalOrders;
    shownCounts_ = state.orders->statusCounts;
    clearStoresLayout(summary_);
    // Only the contents were cleared; the layout made in the constructor is used again.
    auto* column = static_cast<QVBoxLayout*>(summary_->layout());
    column->setContentsMargins(UiScale::instance().margins(16));
    auto* head = new QHBoxLayout;
    auto* icon = new QLabel;
    icon->setPixmap(lineIcon(LineIcon::barChart, theme.colorScheme.primary, 20).pixmap(UiScale::instance().size(20, 20)));
    head->addWidget(icon);
    head->addWidget(storesLabel(texts.summary().title(), theme.textTheme.titleSmall, 700), 1);
    column->addLayout(head);
    const qint64 total = state.orders->totalOrders;
    if (total < 1) {
      QLabel* none = storesLabel(texts.summary().noOrders(), theme.textTheme.bodyMedium);
      none->setObjectName(QStringLiteral("analyticsSummaryEmpty"));
      none->setAlignment(Qt::AlignCenter);
      none->setStyleSheet(QStringLiteral("color:#757575;"));
      column->addWidget(none);
    } else {
      // A status without an entry in the counts is shown as 0.
      const qint64 completed = state.orders->statusCounts.value(QStringLiteral("completed"), 0);
      const qint64 cancelled = state.orders->statusCounts.value(QStringLiteral("cancelled"), 0);
      auto* first = new QHBoxLayout;
      first->setSpacing(UiScale::instance().px(8));
      first->addWidget(analyticsFigureCard(texts.summary().totalOrders(), QString::number(total), LineIcon::shoppingBag,
                                           QColor::fromRgba(0xFF2196F3), "analyticsTotalOrders"), 1);
      // The rate is of all the orders, cancelled and open ones included: 3 completed, 1 cancelled
      // and 4 pending give 3 of 8.
      first->addWidget(analyticsFigureCard(texts.summary().successRate(), analyticsSuccessRate(completed, total),
                                           LineIcon::star, QColor::fromRgba(0xFF4CAF50), "analyticsSuccessRate"), 1);
      column->addLayout(first);
      auto* second = new QHBoxLayout;
      second->setSpacing(UiScale::instance().px(8));
      second->addWidget(analyticsFigureCard(texts.summary().completed(), QString::number(completed),
                                            LineIcon::checkCircleOutline, QColor::fromRgba(0xFF009688),
                                            "analyticsCompleted"), 1);
      second->addWidget(analyticsFigureCard(texts.summary().cancelled(), QString::number(cancelled), LineIcon::close,
                                            QColor::fromRgba(0xFFF44336), "analyticsCancelled"), 1);
      column->addLayout(second);
    }
  }
  // The product picker opens once its rows have come.
  if (productsWanted_ && state.productsAsked > productsSeen_) {
    // Both marks move before the picker opens, so a further state change finds nothing wanted and
    // cannot open a second one. With 2 seen and 3 asked the picker opens once; a later change that
    // still says 3 does nothing.
    productsSeen_ = state.productsAsked;
    productsWanted_ = false;
    openProductPickerWith();
  }
}

// Throws away all chips and makes them anew from the holder's filters, in their order. It relies
// on render() to call it for a new fold and on the language handler to call it for new words.
void AnalyticsView::renderChips() {
  const AnalyticsState& state = analytics_.state();
  QLayout* row = chips_->layout();
  while (QLayoutItem* item = row->takeAt(0)) {
    // Hidden at once: the old chips must not show beside the new ones until deleted.
    if (item->widget()) {
      item->widget()->hide();
      // Deleted later and not at once, because this can run from the click of a chip's own remove
      // button, which must outlive its handler.
      item->widget()->deleteLater();
    }
    // takeAt() hands over the layout's item, which is separate from the widget and has to be freed
    // here.
    delete item;
  }
  // Hiding the empty row also takes away its top margin, so the filter bar closes up.
  chips_->setVisible(!state.filters.isEmpty());
  for (const AppliedFilter& filter : state.filters) {
    auto* chip = new QWidget;
    chip->setObjectName(QStringLiteral("analyticsChip_") + filter.key);
    chip->setAttribute(Qt::WA_StyledBackground);
    // The chip's background is its filter's colour at a tenth of the strength; border and icon use
    // it in full.
    QColor fill = filter.color;
    fill.setAlphaF(0.1);
    chip->setStyleSheet(QStringLiteral("#%1{border:1px solid %2;background:%3;border-radius:8px;}")
                            .arg(chip->objectName(), filter.color.name(), fill.name(QColor::HexArgb)));
    auto* line = new QHBoxLayout(chip);
    line->setContentsMargins(UiScale::instance().px(8), UiScale::instance().px(4), UiScale::instance().px(4),
                             UiScale::instance().px(4));
    auto* icon = new QLabel;
    icon->setPixmap(lineIcon(analyticsTypeIcon(filter.type), filter.color, 16).pixmap(UiScale::instance().size(16, 16)));
    line->addWidget(icon);
    auto* label = new DataLabel(analyticsChipLabel(filter, state));
    label->setObjectName(QStringLiteral("analyticsChipLabel"));
    QFont small = label->font();
    small.setPixelSize(UiScale::instance().px(12));
    label->setFont(small);
    line->addWidget(label);
    // The default period carries no remove button; each other chip can be taken off by its key.
    if (filter.key != u"default_date") {
      auto* remove = new QToolButton;
      remove->setObjectName(QStringLiteral("analyticsChipRemove"));
      remove->setAutoRaise(true);
      remove->setIcon(lineIcon(LineIcon::close, filter.color, 16));
      // The key is copied, since the filter belongs to a state that may be replaced before the
      // click.
      connect(remove, &QToolButton::clicked, this, [this, key = filter.key] { analytics_.add(analytics_event::Remove{key}); });
      line->addWidget(remove);
    }
    row->addWidget(chip);
  }
}

void AnalyticsView::showDatePicker() {
  const auto& texts = analyticsScreenTexts().filters().picker();
  QList<AnalyticsPickerRow> rows;
  // One list serves for the rows and for the answer: the callback keeps a copy and looks the
  // pressed row up in it.
  const QList<AnalyticsDateFilter> presets = analyticsDateFilters();
  for (const AnalyticsDateFilter preset : presets)
    rows.append({LineIcon::calendar, currentTheme().colorScheme.primary, analyticsPresetLabel(preset), texts.dateSubtitle()});
  // The callback runs after the dialog has closed, and by then the view may be gone; the guarded
  // pointer turns null in that case and the choice is dropped. The other pickers do the same.
  QPointer<AnalyticsView> self(this);
  showAnalyticsPicker(this, texts.dateTitle(), 350, rows, [self, presets](int index) {
    if (!self) return;
    const AnalyticsDateFilter preset = presets[index];
    // A custom period has no days yet, so it leads to a second dialog and adds no event here.
    if (preset == AnalyticsDateFilter::custom) {
      self->showCustomRangePicker();
      return;
    }
    self->analytics_.add(analytics_event::ApplyDate{AppliedFilter{QStringLiteral("date_") + analyticsDateFilterName(preset),
                                                                  AnalyticsFilterType::dateRange, analyticsPresetLabel(preset),
                                                                  preset, currentTheme().colorScheme.primary}});
  });
}

void AnalyticsView::showCustomRangePicker() {
  const AnalyticsState& state = analytics_.state();
  const QDateTime now = localNow();
  // Opens on the custom range in use, or on the 30 days up to now when there is none. Each end
  // falls back on its own.
  const QDateTime start = state.customStart ? state.customStart->toQDateTime() : now.addDays(-30);
  const QDateTime end = state.customEnd ? state.customEnd->toQDateTime() : now;
  auto* overlay = new ModalOverlay(this);
  overlay->setObjectName(QStringLiteral("analyticsRangePicker"));
  // A period for the figures only.
  overlay->holdsNoDraft();
  auto* column = new QVBoxLayout(overlay->card());
  QPointer<AnalyticsView> self(this);
  DateRangePickerOptions options;
  options.cancel = analyticsScreenTexts().filters().cancel();
  auto* picker = new DateRangePickerContent(
      [self, overlay](std::optional<DateRange> range) {
        // A missing range or an invalid day changes nothing; the dialog is closed either way.
        if (self && range && range->first.isValid() && range->second.isValid())
          self->applyCustomRange(range->first.date(), range->second.date());
        overlay->dismiss();
      },
      start, end, nullptr, options);
  picker->setOnCancel([overlay] { overlay->dismiss(); });
  column->addWidget(picker);
  overlay->show();
}

void AnalyticsView::applyCustomRange(const QDate& start, const QDate& end) {
  // The earliest day a year back, the latest today.
  const QDate today = localNow().date();
  // A range from 400 days ago to 5 days ahead becomes 365 days ago to today. The limits are
  // applied here, after the picker, so they hold whatever range it returns.
  const QDate first = std::max(start, today.addDays(-365));
  const QDate last = std::min(end, today);
  // The chip carries no text: the view words the holder's range as it draws it.
  analytics_.add(analytics_event::ApplyCustom{
      AppliedFilter{QStringLiteral("date_custom"), AnalyticsFilterType::dateRange, QString(), AnalyticsDateFilter::custom,
                    currentTheme().colorScheme.primary},
      quelva::DateTime::local(first.year(), first.month(), first.day()),
      quelva::DateTime::local(last.year(), last.month(), last.day())});
}

void AnalyticsView::showStatusPicker() {
  const auto& texts = analyticsScreenTexts().filters().picker();
  QList<AnalyticsPickerRow> rows;
  for (const auto& status : kAnalyticsStatuses)
    rows.append({status.glyph, QColor::fromRgba(status.color), analyticsStatusLabel(QString::fromLatin1(status.name)),
                 texts.statusSubtitle()});
  QPointer<AnalyticsView> self(this);
  showAnalyticsPicker(this, texts.statusTitle(), 400, rows, [self](int index) {
    if (!self) return;
    // The rows were made in the table's order, so the index fits it again. The table is constant,
    // and nothing has to be copied into the callback.
    const QString status = QString::fromLatin1(kAnalyticsStatuses[index].name);
    // The raw status name is both the end of the key and the filter's value; the worded label is
    // only for show.
    self->analytics_.add(analytics_event::Apply{AppliedFilter{QStringLiteral("status_") + status,
                                                              AnalyticsFilterType::status, analyticsStatusLabel(status),
                                                              status, analyticsStatusColor(status)}});
  });
}

// Only asks for the products. The picker itself is opened by render(), through
// openProductPickerWith(), when the holder's count of product requests has passed the last one
// seen.
void AnalyticsView::showProductPicker() {
  // A missing currentStore function is treated like having no open store.
  const auto store = analytics_.services().currentStore ? analytics_.services().currentStore() : std::nullopt;
  if (!store) {
    SnackbarContextX::showSnackBar(this, analyticsScreenTexts().filters().picker().noStore());
    return;
  }
  // Set before the event is added, so that an answer arriving at once still finds the picker
  // wanted.
  productsWanted_ = true;
  analytics_.add(analytics_event::LoadProducts{});
}

void AnalyticsView::openProductPickerWith() {
  const auto& texts = analyticsScreenTexts().filters().picker();
  const AnalyticsState& state = analytics_.state();
  // The failure is tested before the empty list; the other way round, a failed load could be
  // reported as a store without products.
  if (state.productsError) {
    SnackbarContextX::showSnackBar(this, texts.productsFailed() +
                                             failureText(*state.productsError, LocaleSettings::instance().currentTranslations()));
    return;
  }
  if (state.products.isEmpty()) {
    SnackbarContextX::showSnackBar(this, texts.noProducts());
    return;
  }
  QList<AnalyticsPickerRow> rows;
  for (const AnalyticsProductChoice& product : state.products)
    rows.append({LineIcon::box, currentTheme().colorScheme.primary, product.name,
                 moneyTextAsGiven(MoneyForm::analyticsProductPrice, product.price, texts.priceSuffix()),
                 AnalyticsPickerRow::Lead::avatar, product.photoUrl});
  // Copied for the callback, because the holder may replace its list while the dialog is open and
  // the index must still mean the row that was shown.
  const QList<AnalyticsProductChoice> products = state.products;
  QPointer<AnalyticsView> self(this);
  showAnalyticsPicker(this, texts.productTitle(), 400, rows, [self, products](int index) {
    if (!self) return;
    const AnalyticsProductChoice& product = products[index];
    // The id picks the product, so two products of the same name stay apart; the name is only the
    // chip's label.
    self->analytics_.add(analytics_event::Apply{AppliedFilter{QStringLiteral("product_") + product.id,
                                                              AnalyticsFilterType::product, product.name, product.id,
                                                              QColor::fromRgba(0xFF2196F3)}});
  });
}

void AnalyticsView::showTagPicker() {
  const auto& texts = analyticsScreenTexts().filters().picker();
  const auto store = analytics_.services().currentStore ? analytics_.services().currentStore() : std::nullopt;
  // No open store and a store without tags both end in the same message, as the list is empty in
  // either case.
  const QList<quelva::CustomOrderTag> tags = store ? quelva::customOrderTags(store->metadata) : QList<quelva::CustomOrderTag>{};
  if (tags.isEmpty()) {
    SnackbarContextX::showSnackBar(this, texts.noTags());
    return;
  }
  QList<AnalyticsPickerRow> rows;
  // The stored colour is narrowed to its low 32 bits and read as alpha, red, green and blue:
  // 0xFF2196F3 is an opaque blue.
  for (const quelva::CustomOrderTag& tag : tags)
    rows.append({LineIcon::label, QColor::fromRgba(QRgb(quint32(tag.color))), tag.name, tag.note.value_or(QString()),
                 AnalyticsPickerRow::Lead::disc});
  QPointer<AnalyticsView> self(this);
  showAnalyticsPicker(this, texts.tagTitle(), 300, rows, [self, tags](int index) {
    if (!self) return;
    const quelva::CustomOrderTag& tag = tags[index];
    // The name is key, label and value at once, so a renamed tag is another filter.
    self->analytics_.add(analytics_event::Apply{AppliedFilter{QStringLiteral("tag_") + tag.name, AnalyticsFilterType::tag,
                                                              tag.name, tag.name, QColor::fromRgba(QRgb(quint32(tag.color)))}});
  });
}

void AnalyticsView::showConfirmerPicker() {
  const auto& texts = analyticsScreenTexts().filters().picker();
  const auto store = analytics_.services().currentStore ? analytics_.services().currentStore() : std::nullopt;
  // A picker answers with a row number, so the member map is flattened into a list, the key beside
  // the name: the key becomes the filter's value and the name its label. The owner is offered only
  // when listed among the members.
  QList<QPair<QString, QString>> members;
  if (store)
    for (auto it = store->members.cbegin(); it != store->members.cend(); ++it) members.append({it.key(), it.value().name});
  if (members.isEmpty()) {
    SnackbarContextX::showSnackBar(this, texts.noMembers());
    return;
  }
  QList<AnalyticsPickerRow> rows;
  for (const auto& [key, name] : members)
    rows.append({LineIcon::person, currentTheme().colorScheme.primary, name, texts.teamMember(),
                 AnalyticsPickerRow::Lead::avatar});
  QPointer<AnalyticsView> self(this);
  showAnalyticsPicker(this, texts.confirmerTitle(), 300, rows, [self, members](int index) {
    if (!self) return;
    const auto& [key, name] = members[index];
    self->analytics_.add(analytics_event::Apply{AppliedFilter{QStringLiteral("confirmer_") + key,
                                                              AnalyticsFilterType::confirmer, name, key,
                                                              currentTheme().colorScheme.secondary}});
  });
}

// Returning true ends the event here, which happens only when the pull gesture has taken it;
// everything else goes on to the page as usual. pull_ is tested first and is created after
// scroll_, so scroll_ is set whenever it is read.
bool AnalyticsView::eventFilter(QObject* watched, QEvent* event) {
  if (pull_ && watched == scroll_->viewport() && pull_->handleViewportEvent(event)) return true;
  return QWidget::eventFilter(watched, event);
}

void registerAnalyticsPage(PageRegistry& pages, std::function<AnalyticsBlocServices()> services) {
  // Each request gets a fresh holder and view, with the services asked for at that moment and not
  // at registration.
  pages.registerPage(QStringLiteral("AnalyticsView"), [services](const PageRequest& request) -> QWidget* {
    auto* holder = new AnalyticsBloc(services());
    // Guarded, because the view's callback may be called after the router has gone; the navigation
    // is then dropped.
    QPointer<Router> router(request.router);
    auto* view = new AnalyticsView(*holder, request.match.pathParameter(QStringLiteral("storeId")),
                                   [router](const QString& location) {
                                     if (router) router->go(location);
                                   },
                                   request.parent);
    // The view needs the holder at its construction, so ownership can only be settled afterwards.
    // As the view's child, the holder is deleted with it, and the reference inside the view stays
    // good for as long as the view lives.
    holder->setParent(view);
    return view;
  });
}

}  // namespace ravureda

#include "moc_analytics_view.cpp"
