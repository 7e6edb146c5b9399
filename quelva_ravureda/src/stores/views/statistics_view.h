#pragma once
// A store screen of fixed sample figures beside the map of Algeria: picking
// a wilaya names it in the heading and shows the sample cards. Nothing is
// loaded; only the wilaya shapes and the picked name come from data.

#include "quelva_ravureda/src/features/map/models/state_model.h"

#include <QWidget>

#include <optional>

class QBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace ravureda {

class PageRegistry;
class RenderAlgeriaMap;
class AlgeriaStatesService;

class StatisticsView final : public QWidget {
  Q_OBJECT

 public:
  // From this window width the map and the figures stand side by side.
  static constexpr int kSideBySideWidth = 1200;

  // `service` none: the process's one service over the packaged outlines.
  explicit StatisticsView(QWidget* parent = nullptr, AlgeriaStatesService* service = nullptr);

  [[nodiscard]] bool isSideBySide() const;
  [[nodiscard]] RenderAlgeriaMap* map() const { return map_; }
  [[nodiscard]] const QString& selectedTimeRange() const { return timeRange_; }
  // What a tap on a wilaya does.
  void selectState(const AlgeriaStateModel& state);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void renderFigures();
  void renderChips();

  std::optional<AlgeriaStateModel> selected_;
  QString timeRange_ = QStringLiteral("today");
  bool insightsExpanded_ = false;
  QBoxLayout* body_ = nullptr;
  QWidget* chips_ = nullptr;
  RenderAlgeriaMap* map_ = nullptr;
  QWidget* figures_ = nullptr;
  QVBoxLayout* figuresLayout_ = nullptr;
};

void registerStatisticsPage(PageRegistry& pages);

}  // namespace ravureda
