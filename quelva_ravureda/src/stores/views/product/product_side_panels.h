#pragma once
// The pieces the product editor's side panels share: the panel's header row
// (icon, title, the "Optional" badge) and the collapsible card of the
// advanced settings, whose header can hold its own control where the expand
// arrow would be.

#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/quelva_card.h"

#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QToolButton;
class QVBoxLayout;

namespace ravureda {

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

}  // namespace ravureda
