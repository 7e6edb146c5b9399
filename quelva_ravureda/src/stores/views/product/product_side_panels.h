#pragma once
// The pieces the product editor's side panels share: the panel's header row
// (icon, title, the "Optional" badge), the collapsible card of the advanced
// settings, whose header can hold its own control where the expand arrow
// would be, and the keeper that closes the panels with the editor.

#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/quelva_card.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QToolButton;
class QVBoxLayout;

namespace ravureda {

class PanelRoute;

// The panel body's column: it scrolls up and down only, 12 in from the
// edges, its rows `spacing` apart. Laid into `panel`.
[[nodiscard]] QVBoxLayout* productPanelScrollColumn(QWidget* panel, int spacing);
// Icon, title (read again at each change of language) and "Optional".
[[nodiscard]] QWidget* productPanelHeader(LineIcon icon, std::function<QString()> title, bool optionalFlag = true);

class ProductCollapsibleCard final : public QuelvaCard {
  Q_OBJECT

 public:
  // `trailing` (taken; may be null) stands where the expand arrow would.
  // Starts collapsed.
  ProductCollapsibleCard(LineIcon icon, QWidget* trailing = nullptr, QWidget* parent = nullptr);

  void setTitle(const QString& title);
  void setSubtitle(const QString& subtitle);
  // Where the card's content goes; shown while expanded.
  [[nodiscard]] QVBoxLayout* body() const { return body_; }
  [[nodiscard]] bool isExpanded() const { return expanded_; }
  void setExpanded(bool expanded);
  [[nodiscard]] QWidget* header() const { return header_; }

 private:
  QWidget* header_ = nullptr;
  QLabel* title_ = nullptr;
  QLabel* subtitle_ = nullptr;
  QToolButton* arrow_ = nullptr;
  QWidget* bodyHolder_ = nullptr;
  QVBoxLayout* body_ = nullptr;
  bool expanded_ = false;
};

// The panels the editor opens over the holders of its page. They lie in the
// window's overlay layer, not in the editor, so the keeper closes them when
// it goes with the editor: each is dismissed and deleted at once, not later
// (a closed one still waiting for its deletion too), so nothing of theirs
// draws or writes after the holders have gone. The editor is taken down by
// its router, its page or its window, never from inside one of these panels.
class PanelKeeper final {
 public:
  PanelKeeper() = default;
  PanelKeeper(const PanelKeeper&) = delete;
  PanelKeeper& operator=(const PanelKeeper&) = delete;
  ~PanelKeeper();

  // Returns `route` (may be null).
  PanelRoute* keep(PanelRoute* route);
  void closeAll();
  // The kept panels that are open.
  [[nodiscard]] int openCount() const;

 private:
  QList<QPointer<PanelRoute>> routes_;
};

}  // namespace ravureda
