#pragma once
// The small view elements the store settings editors share: the add row at
// the foot of a list, the empty and the failed placeholders, and the panel
// that lets the merchant pick one item out of a searchable list. They show
// what they are given and report through the actions they are given.

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace ravureda {

enum class LineIcon;

// A text read again on every language change.
using SettingsText = std::function<QString()>;

// One full-width row: a tinted square with a plus, then the label in the
// primary colour. Without an action the row looks the same and ignores taps.
class SettingsAddButton final : public QWidget {
  Q_OBJECT

 public:
  SettingsAddButton(SettingsText label, std::function<void()> onTap, QWidget* parent = nullptr);

  [[nodiscard]] bool hasAction() const { return bool(onTap_); }
  [[nodiscard]] QString label() const;

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  std::function<void()> onTap_;
  QLabel* label_;
};

// The outlined card shown in place of an empty list. The button shows only
// when both its label and its action are given.
class SettingsEmptyState final : public QWidget {
  Q_OBJECT

 public:
  SettingsEmptyState(LineIcon icon, SettingsText message, SettingsText actionLabel = {},
                     std::function<void()> onAction = {}, QWidget* parent = nullptr);

  [[nodiscard]] QPushButton* actionButton() const { return action_; }

 private:
  QPushButton* action_ = nullptr;
};

// The card tinted with the error container colour, with "Retry".
class SettingsErrorState final : public QWidget {
  Q_OBJECT

 public:
  SettingsErrorState(SettingsText message, std::function<void()> onRetry, QWidget* parent = nullptr);

  [[nodiscard]] QPushButton* retryButton() const { return retry_; }

 private:
  QPushButton* retry_;
};

// Builds the view of the item at `index`; `select` closes the panel with it.
using SettingsItemBuilder = std::function<QWidget*(qsizetype index, std::function<void()> select)>;

// The panel's content: the title, the search field ("Search") and the items
// whose search text holds the query (see matchesSettingsSearch), or "No
// results found". The query starts empty on every opening.
class SettingsSearchableListContent final : public QWidget {
  Q_OBJECT

 public:
  SettingsSearchableListContent(SettingsText title, QStringList searchTexts, SettingsItemBuilder build,
                                std::function<void(qsizetype index)> onSelect, QWidget* parent = nullptr);

  [[nodiscard]] QLineEdit* searchField() const { return search_; }
  // The indexes shown for the current query, in order.
  [[nodiscard]] const QList<qsizetype>& shownIndexes() const { return shown_; }
  [[nodiscard]] QWidget* itemWidget(qsizetype shownRow) const;

 private:
  void rebuild();

  QStringList searchTexts_;
  SettingsItemBuilder build_;
  std::function<void(qsizetype)> onSelect_;
  QLineEdit* search_;
  QWidget* list_;
  QVBoxLayout* rows_;
  QWidget* noResults_;
  QList<qsizetype> shown_;
  bool shownOnce_ = false;
  // One row per item, in item order.
  QList<QWidget*> rowWidgets_;
};

// Opens the content in a standard panel (automatic mode, close button,
// dismissible barrier); the index of the item picked, or none when the panel
// closes without a pick.
QCoro::Task<std::optional<qsizetype>> showSettingsSearchableListPanel(QWidget* context, SettingsText title,
                                                                      QStringList searchTexts,
                                                                      SettingsItemBuilder build);

}  // namespace ravureda
