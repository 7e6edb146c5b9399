#pragma once
// A quick filter of a list screen that chooses from a menu: an icon button
// while its field is empty, the active chip with the chosen value while it
// is set.

#include <QIcon>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QAction;
class QMenu;
class QToolButton;

namespace ravureda {

class ActiveFilterChip;

// One menu control: the icon button or the active chip, with the menu of
// entries that either opens below it.
class FilterMenuButton final : public QWidget {
  Q_OBJECT

 public:
  struct Chip {
    QIcon icon;
    QString label;
    std::function<void()> onClear;
  };

  // `entries` fills the menu each time it opens.
  FilterMenuButton(const QIcon& icon, const QString& tooltip, std::function<QList<QAction*>(QMenu* menu)> entries,
                   std::optional<Chip> activeChip, QWidget* parent = nullptr);

  [[nodiscard]] bool isActive() const { return chip_ != nullptr; }
  [[nodiscard]] ActiveFilterChip* chip() const { return chip_; }
  [[nodiscard]] QToolButton* button() const { return button_; }
  [[nodiscard]] QMenu* menu() const { return menu_; }
  // Opens the menu when it is closed, closes it when it is open.
  void toggleMenu();

 private:
  void fillMenu();

  std::function<QList<QAction*>(QMenu*)> entries_;
  // The entries of the last opening; replaced at each opening.
  QList<QPointer<QObject>> entryActions_;
  QMenu* menu_ = nullptr;
  QToolButton* button_ = nullptr;
  ActiveFilterChip* chip_ = nullptr;
};

}  // namespace ravureda
