/*
 * Builds a store's overview page from the overview holder's state and turns the user's choice of
 * period into the dates the holder loads. The page waits behind a logo until the source has a
 * current store; buildSoon() then queues one build(), which makes every card and leaves it to
 * layOut() to share them between one or two columns as the width changes. A period chosen in the
 * header goes through applyFilter() to the holder, whose state change comes back through
 * onOverviewChanged() and redraws only the figures card. A new language runs build() again,
 * keeping the two cards that hold data they have loaded.
 */
#include "quelva_ravureda/src/stores/views/overview.h"

#include "quelva_ravureda/src/stores/views/widgets/orders_distribution_map.h"

#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_dashboard.h"
#include "quelva_ravureda/i18n/strings_app_date_filter.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_app_stores.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/theme_style_sheet.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/integrations/widgets/ecotrack_summary_card.h"
#include "quelva_ravureda/src/stores/overview/store_overview_bloc.h"
#include "quelva_ravureda/src/stores/views/stores_view_kit.h"
#include "quelva_ravureda/src/stores/views/widgets/analytics_summary_pie.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/for_screen.h"
#include "quelva_ravureda/src/widgets/layout_kit.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/modal_overlay.h"
#include "quelva_ravureda/src/widgets/quelva_animated_logo.h"
#include "quelva_ravureda/src/widgets/quelva_card.h"
#include "quelva_ravureda/src/widgets/side_panel.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/router/route_location.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"

#include <QDateEdit>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace ravureda {
namespace {

constexpr qint64 kMicrosPerSecond = 1'000'000;

// Looked up at each call instead of being kept, so that a rebuild after a language change gets the
// new texts.
const Translations& overviewTexts() { return LocaleSettings::instance().currentTranslations(); }

// The calendar day in the computer's time zone: 23:30 UTC on 4 May is already 5 May at UTC+1. The
// division by 1000 turns microseconds into the milliseconds Qt takes.
QDate localDateOf(const quelva::DateTime& value) {
  return QDateTime::fromMSecsSinceEpoch(value.microsecondsSinceEpoch() / 1000).toLocalTime().date();
}

quelva::DateTime startOfLocalDay(QDate date) { return quelva::DateTime::local(date.year(), date.month(), date.day()); }

// Two date fields and OK over the page; the first day may not come before
// 2024 nor the last after today.
void pickSummaryRange(QWidget* context, std::function<void(QDate, QDate)> chosen) {
  auto* dialog = new ModalOverlay(context);
  dialog->setObjectName(QStringLiteral("summaryRangePicker"));
  // A period for the figures only.
  dialog->holdsNoDraft();
  auto* column = new QVBoxLayout(dialog->card());
  column->setContentsMargins(UiScale::instance().margins(16));
  const QDate today = localDateOf(quelva::DateTime::now());
  // The picker opens on the last seven days up to today. Closing it without the button calls
  // nothing, so the period stays as it was.
  auto* first = new QDateEdit(today.addDays(-7));
  auto* last = new QDateEdit(today);
  for (QDateEdit* edit : {first, last}) {
    edit->setCalendarPopup(true);
    edit->setDateRange(QDate(2024, 1, 1), today);
    column->addWidget(edit);
  }
  QPushButton* ok = storesFilledButton(overviewTexts().app().general().confirm());
  QObject::connect(ok, &QPushButton::clicked, dialog, [dialog, first, last, chosen] {
    // The two fields are independent, so the days may be picked in reverse: 9 May and 2 May give 2
    // May to 9 May.
    const QDate a = std::min(first->date(), last->date());
    const QDate b = std::max(first->date(), last->date());
    // The dates were read before this because the fields belong to the dialog being dismissed.
    dialog->dismiss();
    chosen(a, b);
  });
  column->addWidget(ok);
  dialog->show();
}

// Without an action the row is a plain heading with an icon; with one it is a button. Either way
// it is returned without a parent, and the caller has to put it in a layout.
QWidget* overviewListRow(LineIcon icon, const QString& text, std::function<void()> onTap = {}) {
  const Theme theme = currentTheme();
  if (!onTap) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(UiScale::instance().margins(8, 4, 8, 4));
    layout->addWidget(new LineIconWidget(icon, theme.colorScheme.onSurface, 20));
    layout->addWidget(storesLabel(text, theme.textTheme.titleSmall, 600), 1);
    return row;
  }
  QPushButton* button = storesTextButton(text);
  button->setIcon(lineIcon(icon, theme.colorScheme.primary, UiScale::instance().px(20)));
  // The button is the connection's context as well as its sender, so the action is dropped
  // together with it.
  QObject::connect(button, &QPushButton::clicked, button, std::move(onTap));
  return button;
}

}  // namespace

// Turns a filter into a start and an end relative to `now`, which is passed in so that the result
// depends on nothing but the arguments and the local time zone.
SummaryPeriod summaryPeriod(StoreSummaryFilter filter, const quelva::DateTime& now) {
  const quelva::DateTime today = startOfLocalDay(localDateOf(now));
  switch (filter) {
    case StoreSummaryFilter::yesterday:
      // 86,400 seconds before the last local midnight, up to that midnight.
      return {today.addMicroseconds(-86'400 * kMicrosPerSecond), today};
    case StoreSummaryFilter::lastWeek:
      // Seven days back, then down to the start of that day: at 15:30 on 10 May the period runs
      // from 00:00 on 3 May to 15:30 on 10 May, so the first day counts in full.
      return {startOfLocalDay(localDateOf(now.addMicroseconds(-604'800 * kMicrosPerSecond))), now};
    case StoreSummaryFilter::lastMonth:
      // A month is 30 days here, whatever the calendar month: from 15:30 on 31 May it reaches back
      // to 00:00 on 1 May.
      return {startOfLocalDay(localDateOf(now.addMicroseconds(-2'592'000 * kMicrosPerSecond))), now};
    case StoreSummaryFilter::today:
    // Custom dates go through customSummaryPeriod(); here the value is treated like today, from
    // midnight to now.
    case StoreSummaryFilter::custom:
      break;
  }
  return {today, now};
}

// Both days count in full. The end is the midnight after the last day less 1,000 microseconds: 1
// March to 3 March ends at 23:59:59.999 on 3 March.
SummaryPeriod customSummaryPeriod(QDate first, QDate last) {
  return {startOfLocalDay(first), startOfLocalDay(last.addDays(1)).addMicroseconds(-1000)};
}

StoreOverview::StoreOverview(StoresViewServices services, StoreOverviewBloc& overview, QWidget* parent)
    : QWidget(parent),
      services_(std::move(services)),
      overview_(overview),
      storeId_(overview.storeId()),
      pickRange_(&pickSummaryRange) {
  setObjectName(QStringLiteral("storeOverview"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  auto* waiting = new QuelvaAnimatedLogo;
  waiting->setObjectName(QStringLiteral("overviewWaiting"));
  waiting->setFixedSize(UiScale::instance().size(40, 40));
  column->addWidget(waiting, 0, Qt::AlignCenter);
  // Before the page exists a change of the source may bring the store it waits for; afterwards
  // only the greeting is drawn again from it.
  connect(services_.source, &StoresViewSource::stateChanged, this, [this] {
    if (!built_) return buildSoon();
    renderGreeting();
  });
  connect(&overview_, &BlocBase::stateChanged, this, &StoreOverview::onOverviewChanged);
  // Covers a source that already has its store and may report no further change.
  buildSoon();
  // Every part of the page sets its texts as it is built: a new language
  // builds it again from the holders' state, and the cards that hold what
  // they read from the platform stay (no request is made).
  onLanguageChange(this, [this] {
    if (built_) build(true);
  });
  // Started last, once the connections stand, so that a state change made during the start is not
  // missed.
  overview_.start();
}

std::optional<quelva::DateTime> StoreOverview::from() const { return overview_.state().from; }
std::optional<quelva::DateTime> StoreOverview::to() const { return overview_.state().to; }

// Notices the moment a load ends by comparing with the waiting flag of the call before. loading
// followed by any other value emits summaryLoaded() once, after a failure too; the figures are
// drawn first, so a listener finds them in place.
void StoreOverview::onOverviewChanged() {
  const bool waiting = overview_.state().summaryLoad == OverviewLoad::loading;
  const bool settled = summaryWaiting_ && !waiting;
  summaryWaiting_ = waiting;
  if (built_) renderFigures();
  if (settled) emit summaryLoaded();
}

// Queues at most one build, and only once there is a store. Several state changes within one event
// loop turn therefore cost a single build.
void StoreOverview::buildSoon() {
  if (built_ || buildQueued_ || !services_.source->currentStore()) return;
  buildQueued_ = true;
  QTimer::singleShot(0, this, [this] {
    buildQueued_ = false;
    // Checked again because the store may have gone, or the page may have been built, since the
    // timer was set.
    if (!built_ && services_.source->currentStore()) build();
  });
}

// Makes the whole page anew from the present state. With `keepCards` the distribution map and the
// ecotrack card are carried over, provided the store is still the one they were made for.
void StoreOverview::build(bool keepCards) {
  built_ = true;
  const std::optional<quelva::Store> store = services_.source->currentStore();
  // Kept for the same store only: they stay in the page that goes (deleted
  // later) until the new one takes them in.
  const bool keep = keepCards && store && store->id == builtFor_;
  if (!keep) {
    // Letting go of the pointers makes the code below create new cards; the old ones go with the
    // old page.
    distribution_.clear();
    ecotrack_.clear();
  }
  builtFor_ = store ? store->id : QString();
  // Takes away the waiting logo on the first build and the previous page on a later one.
  clearStoresLayout(this);
  const UiScale& scale = UiScale::instance();
  // The frame goes into the page first, empty, and each part joins it once:
  // a part that joins a parent is styled again with all it holds (the
  // application has a style sheet), so parts put together outside and then
  // moved in, level by level, were styled three and four times over.
  auto* scroll = new QScrollArea;
  scroll->setObjectName(QStringLiteral("overviewScroll"));
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* page = new QWidget;
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(scale.margins(0, 8, 16, 16));
  column->setSpacing(scale.px(16));
  scroll->setWidget(page);
  layout()->addWidget(scroll);
  column->addWidget(header());

  figures_ = new QuelvaCard(nullptr);
  figures_->setObjectName(QStringLiteral("overviewFigures"));
  static_cast<QuelvaCard*>(figures_)->contentLayout()->setContentsMargins(scale.margins(8));

  // A map that was kept is used as it is. A new one needs both the analytics service and a store;
  // without them a placeholder card stands in its place.
  if (!distribution_ && services_.analytics && store) {
    auto* distribution = new OrdersDistributionMap(*services_.analytics, store->id);
    distribution->setPeriod(std::nullopt, std::nullopt);
    distribution_ = distribution;
  }
  QWidget* map = distribution_ ? distribution_.data() : placeholderCard(QStringLiteral("OrdersDistributionMap"));
  QWidget* chart = new StoreOrdersCountLineChart(overview_);
  if (!ecotrack_) ecotrack_ = ecotrackSummaryCard(store, services_.go);
  QWidget* ecotrack = ecotrack_;
  // This card, like the import one, comes from an optional function of the services and is made
  // anew at each build.
  QWidget* tiktok = store && services_.tiktokPixelCard ? services_.tiktokPixelCard(*store)
                                                       : placeholderCard(QStringLiteral("TiktokPixelIntegrationCard"));
  QWidget* import = store && services_.importToolsCard ? services_.importToolsCard(*store)
                                                       : placeholderCard(QStringLiteral("ImportToolsCard"));
  QWidget* tutorials = tutorialLinks();
  QWidget* quick = quickLinks();
  // The order of each list is the order on the screen. With one column the tiktok card is left
  // out; it appears only in the end column of the wide layout.
  singleItems_ = {figures_, map, chart, ecotrack, import, tutorials, quick};
  startItems_ = {figures_, ecotrack};
  // With two columns the map is shown only for a store whose selected country is "DZ"; a store
  // without configs counts as another country.
  const bool dz = store && store->configs && store->configs->selectedCountry == QStringLiteral("DZ");
  endItems_ = {chart, tiktok, import, tutorials, quick};
  if (dz) endItems_.prepend(map);

  // Every card, including those that neither column shows, so that layOut() can give each of them
  // a parent and hide the ones left over.
  items_ = {figures_, map, chart, ecotrack, tiktok, import, tutorials, quick};

  content_ = new QWidget;
  auto* row = new QHBoxLayout(content_);
  row->setContentsMargins(scale.margins(16, 0, 0, 0));
  row->setSpacing(scale.px(16));
  for (int index = 0; index < 2; ++index) {
    auto* side = new QWidget;
    // layOut() finds the two columns by these names, so they have to match there.
    side->setObjectName(index == 0 ? QStringLiteral("overviewStart") : QStringLiteral("overviewEnd"));
    auto* sideColumn = new QVBoxLayout(side);
    sideColumn->setContentsMargins(0, 0, 0, 0);
    sideColumn->setSpacing(scale.px(16));
    // The stretch stays last because layOut() inserts the cards from index 0, ahead of it.
    sideColumn->addStretch(1);
    row->addWidget(side, 1, Qt::AlignTop);
  }
  column->addWidget(content_);
  column->addStretch(1);
  // No layout has zero columns, so the call below cannot mistake the new, empty page for one
  // already laid out.
  columns_ = 0;
  // The content's own width decides, not the window's.
  layOut(forScreen<int>(width() / UiScale::instance().zoom(), ScreenValues<int>{1, 2}).value_or(1));
  // Once the card is in its column: its figures join it there.
  renderFigures();
}

// Until the page is built only the logo is there, and neither the back button nor the columns
// exist.
void StoreOverview::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (!built_) return;
  placeBackButton();
  // The width is divided by the zoom before it is judged: 1200 pixels at a zoom of 1.5 count as
  // 800. If no value fits, one column is used.
  layOut(forScreen<int>(event->size().width() / UiScale::instance().zoom(), ScreenValues<int>{1, 2}).value_or(1));
}

// Moves the existing cards between the columns instead of making them again, so they keep what
// they hold. A resize that leaves the number of columns unchanged ends at the first line.
void StoreOverview::layOut(int columns) {
  if (columns == columns_ || content_ == nullptr) return;
  columns_ = columns;
  QWidget* start = content_->findChild<QWidget*>(QStringLiteral("overviewStart"));
  QWidget* end = content_->findChild<QWidget*>(QStringLiteral("overviewEnd"));
  const QList<QWidget*>& starting = columns == 1 ? singleItems_ : startItems_;
  const QList<QWidget*> ending = columns == 1 ? QList<QWidget*>() : endItems_;
  // Each part goes straight to its column (see build); one that no column
  // shows waits, hidden, in the content.
  for (QWidget* item : items_) {
    // A card leaves its old layout before it is placed again. After a rebuild that may be a column
    // of the old page, which a kept card has to leave before that page is deleted.
    if (QWidget* holder = item->parentWidget(); holder && holder->layout()) holder->layout()->removeWidget(item);
    if (starting.contains(item) || ending.contains(item)) continue;
    item->hide();
    if (item->parentWidget() != content_) item->setParent(content_);
  }
  auto place = [](QWidget* side, const QList<QWidget*>& items) {
    auto* column = static_cast<QVBoxLayout*>(side->layout());
    int at = 0;
    for (QWidget* item : items) {
      // Inserting also makes the column the card's parent. It is shown explicitly because an
      // earlier layout may have hidden it.
      column->insertWidget(at++, item);
      item->show();
    }
  };
  place(start, starting);
  place(end, ending);
  // In a single column the empty end side is hidden, so that it takes no half of the row.
  end->setVisible(columns != 1);
}

QWidget* StoreOverview::header() {
  const Theme theme = currentTheme();
  const UiScale& scale = UiScale::instance();
  const Translations& texts = overviewTexts();
  auto* row = new QWidget;
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  // Both are made; the window's width, known only once the page is shown in
  // it, decides which one shows (see placeBackButton).
  back_ = new QToolButton;
  back_->setObjectName(QStringLiteral("overviewBack"));
  setThemeRole(back_, ThemeRole::iconButton);
  back_->setText(QStringLiteral("←"));
  connect(back_, &QToolButton::clicked, this, [this] {
    if (services_.back) services_.back();
  });
  layout->addWidget(back_);
  // Takes the back button's place where that is hidden, so that the greeting does not touch the
  // edge.
  backGap_ = new QWidget;
  backGap_->setFixedWidth(scale.px(16));
  layout->addWidget(backGap_);
  placeBackButton();
  // Its heights for a width are remembered: the page's layouts ask them over
  // and over while it is built and shown, and each answer lays the greeting
  // out again, its colour emoji read afresh from the font every time.
  greeting_ = new WrappedLabel;
  greeting_->setObjectName(QStringLiteral("overviewGreeting"));
  greeting_->setTextFormat(Qt::RichText);
  greeting_->setFont(scale.font(theme.textTheme.titleLarge));
  renderGreeting();
  // The greeting wraps in whatever the period button leaves: a button's
  // least width is the style's 60 pixels, not its text, so a greeting that
  // asked for its own width squeezed the button's word ("Personnalisé") at
  // 400 pixels.
  greeting_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  layout->addWidget(greeting_, 1);
  QPushButton* period = storesOutlinedButton(texts.app().dateFilter().custom());
  period->setObjectName(QStringLiteral("overviewPeriod"));
  auto* menu = new QMenu(period);
  const auto& filters = texts.app().dateFilter();
  const std::pair<StoreSummaryFilter, QString> entries[] = {{StoreSummaryFilter::today, filters.today()},
                                                            {StoreSummaryFilter::yesterday, filters.yesterday()},
                                                            {StoreSummaryFilter::lastWeek, filters.week()},
                                                            {StoreSummaryFilter::lastMonth, filters.month()},
                                                            {StoreSummaryFilter::custom, filters.custom()}};
  for (const auto& [filter, label] : entries) {
    QAction* action = menu->addAction(label);
    // The filter is copied under its own name because C++17 does not let a lambda capture a
    // structured binding directly.
    connect(action, &QAction::triggered, this, [this, filter = filter] { applyFilter(filter); });
  }
  period->setMenu(menu);
  layout->addWidget(period);
  return row;
}

// Called from header() and again at each resize. The button shows when the window is under 500
// logical pixels wide, the gap from 500 on, so exactly one of them is visible.
void StoreOverview::placeBackButton() {
  if (back_ == nullptr) return;
  const bool narrow = logicalWindowWidthOf(this) < 500;
  back_->setVisible(narrow);
  backGap_->setVisible(!narrow);
  // The arrow points to where the reading starts: right in a right-to-left layout, left otherwise.
  back_->setText(layoutDirection() == Qt::RightToLeft ? QStringLiteral("→") : QStringLiteral("←"));
}

// Does nothing before header() has made the label. Without a user, or with one who has no name,
// the greeting is the welcome word and the hand alone.
void StoreOverview::renderGreeting() {
  if (greeting_ == nullptr) return;
  const Translations& texts = overviewTexts();
  const std::optional<quelva::User> user = services_.source->signedInUser();
  // The name is data inside a sentence: escaped, and isolated so that its own
  // direction marks cannot reorder the greeting around it.
  const QString name = user && user->name ? isolatedText(*user->name).toHtmlEscaped() : QString();
  // The label shows rich text, so the translated words are escaped as well. The three values are
  // put in by one arg() call, which does not search inserted text again: a name containing "%3"
  // stays as it is.
  greeting_->setText(QStringLiteral("<span style=\"font-weight:200\">%1</span> <span style=\"font-weight:900\">%2 👋</span>"
                                    "<br><span style=\"font-size:12px; font-weight:300\">%3</span>")
                         .arg(texts.app().dashboard().welcome().toHtmlEscaped(), name,
                              texts.app().dashboard().sections().overview().overview().toHtmlEscaped()));
}

// Sends the holder a new period; the figures follow through its state change, not from here.
void StoreOverview::applyFilter(StoreSummaryFilter filter) {
  if (filter == StoreSummaryFilter::custom) {
    // The picker answers after this function has returned, perhaps when the holder is gone; the
    // guarded pointer then lets the answer drop.
    QPointer<StoreOverviewBloc> holder(&overview_);
    pickRange_(this, [holder](QDate first, QDate last) {
      if (!holder) return;
      const SummaryPeriod period = customSummaryPeriod(first, last);
      holder->add(overview_event::ChangePeriod{period.from, period.to});
    });
    return;
  }
  // The clock is read at the tap, so today's period ends at that moment and does not move on until
  // a filter is chosen again.
  const SummaryPeriod period = summaryPeriod(filter, quelva::DateTime::now());
  overview_.add(overview_event::ChangePeriod{period.from, period.to});
}

// Empties the figures card and fills it from the holder's state, so it may be called as often as
// that changes. The cast holds because build() makes figures_ a QuelvaCard.
void StoreOverview::renderFigures() {
  if (figures_ == nullptr) return;
  auto* card = static_cast<QuelvaCard*>(figures_);
  clearStoresLayout(card);
  const StoreOverviewState& state = overview_.state();
  if (state.summaryLoad == OverviewLoad::failed) {
    // The retry button holds a guarded pointer to the holder and not to this page, since the
    // holder is all it needs.
    QPointer<StoreOverviewBloc> holder(&overview_);
    card->contentLayout()->addWidget(storesFailureWithRetry(
        state.summaryError ? failureText(*state.summaryError, LocaleSettings::instance().currentTranslations()) : QString(),
        [holder] {
      if (holder) holder->add(overview_event::RetrySummary{});
    }));
    // The figures it had stay below the failure.
    if (!state.summary) return;
  }
  QPointer<StoreOverview> self(this);
  // A status picked in the pie opens the orders page filtered by it. The status is encoded so that
  // a space or an "&" in it stays part of the value; nothing happens if the page has gone or no
  // navigation was given.
  card->contentLayout()->addWidget(new SummaryPie(state.summary, [self](const QString& status) {
    if (self && self->services_.go)
      self->services_.go(storeLocation(self->storeId_, {QStringLiteral("orders")}) + QStringLiteral("?status=") +
                         encodeQueryComponent(status));
  }));
}

// Stands in for a card whose service or store is not there. It takes the name it is given, so it
// can be found under that name.
QWidget* StoreOverview::placeholderCard(const QString& name) {
  auto* card = new QuelvaCard(nullptr);
  card->setObjectName(name);
  card->contentLayout()->setContentsMargins(UiScale::instance().margins(16));
  QLabel* label = storesLabel(overviewTexts().app().stores().dashboard().comingSoon(),
                              currentTheme().textTheme.bodyMedium, 0, 0, 0.5);
  label->setAlignment(Qt::AlignCenter);
  card->contentLayout()->addWidget(label);
  return card;
}

QWidget* StoreOverview::tutorialLinks() {
  const Theme theme = currentTheme();
  const auto& dashboard = overviewTexts().app().stores().dashboard();
  auto* box = new QWidget;
  box->setObjectName(QStringLiteral("overviewTutorials"));
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  // The tutorials share the quick links' heading; their icons tell them apart.
  column->addWidget(overviewListRow(LineIcon::file,
                                    overviewTexts().app().dashboard().sections().overview().quickLinks().quickLinks()));
  auto* card = new QuelvaCard(nullptr);
  auto* chips = new QWidget;
  // One under the other: three in a row do not fit the column of a
  // 1000-pixel window, and a cut label cannot be read.
  auto* row = new QVBoxLayout(chips);
  row->setSpacing(UiScale::instance().px(8));
  const std::pair<QString, const char*> videos[] = {
      {dashboard.tiktokPixelSetup(), "https://www.youtube.com/watch?v=quelvaTiktokPixel"},
      {dashboard.pixelCapiSetup(), "https://www.youtube.com/watch?v=quelvaPixelCapi"},
      {dashboard.createFreeStore(), "https://www.youtube.com/watch?v=quelvaFreeStore"}};
  for (const auto& [label, url] : videos) {
    // "&" in a button's text marks a shortcut key; doubled it shows as itself.
    QPushButton* chip = storesOutlinedButton(QString(label).replace(u'&', QStringLiteral("&&")));
    chip->setStyleSheet(QStringLiteral("border-radius: 16px; padding: 4px 12px; font-size: 12px;"));
    // The address is turned into a string owned by the lambda. The opener is optional, and without
    // one the button does nothing.
    connect(chip, &QPushButton::clicked, this, [this, url = QString::fromLatin1(url)] {
      if (services_.openUrl) services_.openUrl(url);
    });
    row->addWidget(chip, 0, Qt::AlignLeading);
  }
  card->contentLayout()->addWidget(chips);
  column->addWidget(card);
  return box;
}

// Each row leads to a page under this store's path. The paths are put together here once, which is
// enough because storeId_ is taken from the holder when the page is constructed.
QWidget* StoreOverview::quickLinks() {
  const auto& links = overviewTexts().app().dashboard().sections().overview().quickLinks();
  auto* box = new QWidget;
  box->setObjectName(QStringLiteral("overviewQuickLinks"));
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(overviewListRow(LineIcon::attachFile, links.quickLinks()));
  auto* card = new QuelvaCard(nullptr);
  const QString base = storeLocation(storeId_);
  const std::tuple<LineIcon, QString, QString, const char*> rows[] = {
      {LineIcon::edit, links.addProduct(), base + QStringLiteral("/products/create"), "quickAddProduct"},
      {LineIcon::trash, links.abandonedCarts(), base + QStringLiteral("/orders?status=draft"), "quickAbandonedCarts"},
      {LineIcon::image, links.changeTheme(), base + QStringLiteral("/settings"), "quickChangeTheme"},
      {LineIcon::store, links.storeSettings(), base + QStringLiteral("/settings"), "quickStoreSettings"}};
  for (const auto& [icon, label, target, name] : rows) {
    // Each row keeps its own copy of the target, as the array ends with this function and the tap
    // comes later.
    QWidget* rowWidget = overviewListRow(icon, label, [this, target = target] {
      if (services_.go) services_.go(target);
    });
    rowWidget->setObjectName(QString::fromLatin1(name));
    card->contentLayout()->addWidget(rowWidget);
  }
  column->addWidget(card);
  return box;
}

}  // namespace ravureda

#include "moc_overview.cpp"
