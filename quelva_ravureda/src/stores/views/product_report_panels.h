#pragma once
// The three panels of the product report screen, each drawn from the one
// report and the period on show: the period control (slider, playback
// button, progress), the summary cards with their change against a
// comparison value, and the spread of sales over the wilayas (the map of
// Algeria beside a ranked list). Their texts are the screen's fixed Arabic
// texts, the same in every language.

#include "quelva/reports/product_report.h"
#include "quelva_ravureda/src/features/map/models/state_model.h"
#include "quelva_ravureda/src/stores/views/product_report_figures.h"

#include <QColor>
#include <QList>
#include <QWidget>

#include <optional>

class QAbstractButton;
class QGridLayout;
class QLabel;
class QProgressBar;
class QSlider;
class QVBoxLayout;

namespace ravureda {

class LineIconWidget;
class RenderAlgeriaMap;
enum class LineIcon;

// The period control. Tells the screen what the merchant chose; shows what
// the screen says (setPeriod, setPlaying).
class TimelineController final : public QWidget {
  Q_OBJECT

 public:
  explicit TimelineController(QWidget* parent = nullptr);

  // Moves the slider to the period's stop without reporting a change.
  void setPeriod(ReportPeriod period);
  void setPlaying(bool playing);

  [[nodiscard]] QSlider* slider() const { return slider_; }
  [[nodiscard]] QProgressBar* progress() const { return progress_; }
  [[nodiscard]] QAbstractButton* playButton() const { return playButton_; }

 signals:
  void periodChanged(ravureda::ReportPeriod period);
  void startRequested();
  void stopRequested();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void applyTexts();
  void showPosition(int position);
  void placeBubble();

  ReportPeriod period_ = ReportPeriod::today;
  bool playing_ = false;
  QLabel* title_;
  QLabel* chip_;
  QSlider* slider_;
  QLabel* bubble_;
  QList<QLabel*> labels_;
  QProgressBar* progress_;
  QAbstractButton* playButton_;
};

// One figure of the summary: title, value, and the change badge.
class StatCard final : public QWidget {
  Q_OBJECT

 public:
  StatCard(LineIcon icon, QColor color, bool currency, QWidget* parent = nullptr);

  void setFigures(const QString& title, qint64 value, double change);

  [[nodiscard]] QString valueText() const;
  // None when the change is 0 and no badge shows.
  [[nodiscard]] std::optional<QString> badgeText() const;
  // Whether the badge is the green (rise) one.
  [[nodiscard]] bool badgeRises() const { return change_ >= 0; }

 private:
  bool currency_;
  QColor color_;
  double change_ = 0;
  QLabel* title_;
  QLabel* value_;
  QWidget* badge_;
  QLabel* badgeText_;
};

// The four cards: one column when narrow, two rows of two from medium, one
// row of four when wide.
class SummaryStatsWidget final : public QWidget {
  Q_OBJECT

 public:
  explicit SummaryStatsWidget(QWidget* parent = nullptr);

  void setData(const quelva::ProductReport& report, ReportPeriod period);

  // views, sales, revenue, profit.
  [[nodiscard]] const QList<StatCard*>& cards() const { return cards_; }
  // How many cards share a row now.
  [[nodiscard]] int columns() const { return columns_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void arrange();

  QLabel* chip_;
  QGridLayout* grid_;
  QList<StatCard*> cards_;
  int columns_ = 0;
};

// The ranked list beside the map: one row per entry, in the given order.
class StateStatsSection final : public QWidget {
  Q_OBJECT

 public:
  StateStatsSection(const QList<StateCount>& entries, CountRange range, QWidget* parent = nullptr);

  struct Row {
    QString title;
    double share;
    QString count;
  };
  [[nodiscard]] const QList<Row>& rows() const { return rows_; }

 private:
  QList<Row> rows_;
};

// The spread of the period's sales over the wilayas. Every draw builds the
// map afresh, so its zoom, pan, hover and selection start over.
class StateDistributionWidget final : public QWidget {
  Q_OBJECT

 public:
  explicit StateDistributionWidget(QWidget* parent = nullptr);

  void setData(const quelva::ProductReport& report, ReportPeriod period);

  // The wilaya tapped last, shown in the header's badge.
  [[nodiscard]] const std::optional<AlgeriaStateModel>& selectedState() const { return selected_; }
  // The map and list on show now; null when there are no counts.
  [[nodiscard]] RenderAlgeriaMap* map() const;
  [[nodiscard]] StateStatsSection* list() const;
  [[nodiscard]] QLabel* emptyText() const { return empty_; }
  [[nodiscard]] QLabel* badge() const { return badge_; }

 private:
  void draw();
  void select(const AlgeriaStateModel& state);

  std::optional<quelva::ProductReport> report_;
  ReportPeriod period_ = ReportPeriod::today;
  std::optional<AlgeriaStateModel> selected_;
  QLabel* badge_;
  QLabel* empty_;
  QWidget* emptyBox_;
  QVBoxLayout* body_;
  QWidget* content_ = nullptr;
};

}  // namespace ravureda
