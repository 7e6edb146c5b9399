#pragma once
// A store's first page: the greeting, the period of the figures, the orders
// by status and per day, cards that lead to other tools, tutorial and quick
// links. The figures and the series come from the page's overview holder;
// the page lives as long as its store stays open, so opening a tool of the
// store above it asks for nothing again.

#include "quelva/core/date_time.h"
#include "quelva_ravureda/src/router/page_registry.h"
#include "quelva_ravureda/src/stores/views/stores_view_source.h"

#include <QDate>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QGridLayout;
class QLabel;
class QToolButton;
class QVBoxLayout;

namespace ravureda {

enum class StoreSummaryFilter { today, yesterday, lastWeek, lastMonth, custom };

struct SummaryPeriod {
  quelva::DateTime from;
  quelva::DateTime to;
};

// The period of a preset at `now` (local time); not for `custom`.
[[nodiscard]] SummaryPeriod summaryPeriod(StoreSummaryFilter filter, const quelva::DateTime& now);
// A picked range of whole days: from the start of the first day to the end
// of the last, so the last day's orders count.
[[nodiscard]] SummaryPeriod customSummaryPeriod(QDate first, QDate last);

class StoreOverviewBloc;

class StoreOverview final : public QWidget, public RoutedPage {
  Q_OBJECT

 public:
  // Asks the user for a range of days and calls back only when one is chosen.
  using RangePicker = std::function<void(QWidget* context, std::function<void(QDate first, QDate last)> chosen)>;

  // `overview` outlives the page (the page builder makes the page its parent).
  StoreOverview(StoresViewServices services, StoreOverviewBloc& overview, QWidget* parent = nullptr);

  void applyFilter(StoreSummaryFilter filter);
  void setRangePicker(RangePicker picker) { pickRange_ = std::move(picker); }
  [[nodiscard]] int columnCount() const { return columns_; }
  [[nodiscard]] std::optional<quelva::DateTime> from() const;
  [[nodiscard]] std::optional<quelva::DateTime> to() const;
  // A tool of the same store opened above the page: nothing to fetch again.
  void routeChanged(const PageRequest&) override {}

 signals:
  // A summary request has settled, well or not.
  void summaryLoaded();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  // The page is built on the next turn of the event loop, once the shell
  // has taken it into its window, and only for a current store. Built at
  // once, it was styled and measured again when the shell placed it, all in
  // the one event that opened the store.
  void buildSoon();
  // `keepCards`: the cards that read the platform themselves (the wilaya
  // counts, Ecotrack's figures) stay, each re-worded by itself.
  void build(bool keepCards = false);
  void renderFigures();
  void renderGreeting();
  // The back button on narrow windows, else a gap.
  void placeBackButton();
  void layOut(int columns);
  void onOverviewChanged();
  [[nodiscard]] QWidget* header();
  [[nodiscard]] QWidget* tutorialLinks();
  [[nodiscard]] QWidget* quickLinks();
  [[nodiscard]] QWidget* placeholderCard(const QString& name);

  StoresViewServices services_;
  StoreOverviewBloc& overview_;
  QString storeId_;
  // The store the page was last built for.
  QString builtFor_;
  bool summaryWaiting_ = true;
  RangePicker pickRange_;
  int columns_ = 0;
  QLabel* greeting_ = nullptr;
  QToolButton* back_ = nullptr;
  QWidget* backGap_ = nullptr;
  QWidget* figures_ = nullptr;
  QWidget* content_ = nullptr;
  QPointer<QWidget> distribution_;
  QPointer<QWidget> ecotrack_;
  // Every part of the content, whichever column shows it.
  QList<QWidget*> items_;
  QList<QWidget*> startItems_;
  QList<QWidget*> endItems_;
  QList<QWidget*> singleItems_;
  bool built_ = false;
  bool buildQueued_ = false;
};

}  // namespace ravureda
