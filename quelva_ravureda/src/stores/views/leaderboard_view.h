#pragma once
// The store's confirmers ranked for a period: period chips, the first three
// on a podium, then a card per confirmer with XP and four order counts.

#include <QWidget>

class QVBoxLayout;
class QScrollArea;

namespace quelva {
class HttpClient;
struct LeaderboardItem;
}

namespace ravureda {

class LeaderboardBloc;
class PageRegistry;

class LeaderboardView final : public QWidget {
  Q_OBJECT

 public:
  // Starts the first load; `leaderboard` outlives the view.
  explicit LeaderboardView(LeaderboardBloc& leaderboard, QWidget* parent = nullptr);

  // The body for `items` (the podium from three on, then the heading and a
  // card each).
  [[nodiscard]] static QWidget* buildRanking(const QList<quelva::LeaderboardItem>& items);

 private:
  void render();

  LeaderboardBloc& leaderboard_;
  QWidget* chips_ = nullptr;
  QScrollArea* scroll_ = nullptr;
};

// "LeaderboardView", over `client` (the platform client's HTTP client, which outlives the pages).
void registerLeaderboardPage(PageRegistry& pages, quelva::HttpClient& client);

}  // namespace ravureda
