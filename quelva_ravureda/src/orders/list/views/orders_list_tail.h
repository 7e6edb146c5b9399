#pragma once
// The end of the orders list: the loading logo, how many orders could not
// be shown, a failed load with Retry, "Load More", and the empty list.

#include <QWidget>

class QLabel;
class QPushButton;

namespace ravureda {

struct OrdersState;

class OrdersListTail final : public QWidget {
  Q_OBJECT

 public:
  explicit OrdersListTail(QWidget* parent = nullptr);

  void render(const OrdersState& state);
  // The loaded list is empty: the tail shows its message and wants the page.
  [[nodiscard]] bool showsEmpty() const { return showsEmpty_; }
  // A bar stands under the rows: "Load More", a failed page or the
  // unreadable orders' count (the small loading logo is no bar).
  [[nodiscard]] bool showsBar() const { return showsBar_; }

 signals:
  // "Load More" or Retry: the holder's LoadMore.
  void loadMoreRequested();

 private:
  QWidget* loading_ = nullptr;
  QLabel* unreadable_ = nullptr;
  QLabel* failure_ = nullptr;
  QPushButton* retry_ = nullptr;
  QPushButton* loadMore_ = nullptr;
  QLabel* emptyTitle_ = nullptr;
  QLabel* emptyLine_ = nullptr;
  bool showsEmpty_ = false;
  bool showsBar_ = false;
  // What the texts say, kept so a language change writes them again.
  qint64 unreadableCount_ = 0;
  qint64 failedPage_ = 0;

  void applyTexts();
};

}  // namespace ravureda
