#pragma once
// The shared pieces of the integration screens: the card of one integration
// on the hub and in the onboarding, the head of its panel, and the tappable
// rows of a panel. Texts from data go in as plain text.
//
// A label capped at a number of lines (a tile's subtitle) shows exactly the
// lines the layout measured for it: its text broken at its width and at its
// own line breaks, the last line ending in an ellipsis when more would
// follow, and its height for a width is that many lines. It is never cut
// without an ellipsis, and what the window shows is what the layout and its
// audit read. A text that must be read whole (a warning) is not capped.

#include "quelva_ravureda/src/widgets/form_text.h"

#include <QFrame>
#include <QList>
#include <QString>

#include <functional>

class QHBoxLayout;
class QLabel;
class QPixmap;
class QPushButton;
class QVBoxLayout;

namespace ravureda {

class IntegrationCard final : public QFrame {
  Q_OBJECT

 public:
  struct Options {
    QWidget* logo = nullptr;  // shown in a 48 by 48 box; taken
    QString title;
    QString description;
    // A filled button at the top end when both are given.
    QString actionLabel;
    std::function<void()> onAction;
    bool actionEnabled = true;
    // In the action's place when there is no action; taken.
    QList<QWidget*> trailing;
    std::function<void()> onTap;
  };

  explicit IntegrationCard(Options options, QWidget* parent = nullptr);

  [[nodiscard]] QPushButton* actionButton() const { return action_; }
  [[nodiscard]] QString title() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // The action beside the logo while its whole label fits there, else on
  // its own line under the texts, as wide as the card.
  void placeAction();

  std::function<void()> onTap_;
  QLabel* title_ = nullptr;
  QPushButton* action_ = nullptr;
  QWidget* logoBox_ = nullptr;
  QHBoxLayout* topRow_ = nullptr;
  QVBoxLayout* column_ = nullptr;
  bool actionBelow_ = false;
};

// The head of an integration panel: the logo in a small card, the title with
// the "Enabled" badge while `enabled`, the description centred under it. Its
// texts are worded when drawn (bindTexts): the badge, and a title or
// description that words itself, follow a change of language.
class IntegrationHeader final : public QWidget {
  Q_OBJECT

 public:
  IntegrationHeader(QWidget* logo, FormText title, FormText description, bool enabled, QWidget* parent = nullptr);
};

// A row of a panel: icon, title, an optional subtitle of at most
// `subtitleLines` lines cut with an ellipsis (0: whole, for a warning), a
// chevron towards the reading end.
class IntegrationActionTile final : public QFrame {
  Q_OBJECT

 public:
  IntegrationActionTile(QWidget* icon, const QString& title, const QString& subtitle, std::function<void()> onTap,
                        QWidget* parent = nullptr, int subtitleLines = 2);

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  std::function<void()> onTap_;
};

// The drawn mark of a carrier or another company, whose own pictures are not
// ours to ship: the initials of `name` in a rounded square of `color`. Every
// card that shows a company draws it from here; a name that words itself
// (a company's name written in the interface's script) follows a change of
// language.
[[nodiscard]] QWidget* carrierMark(FormText name, const QColor& color);
// The same mark as a picture `side` pixels square, for a label or an icon.
[[nodiscard]] QPixmap carrierMarkPixmap(const QString& name, const QColor& color, int side);
// The one or two letters the mark shows.
[[nodiscard]] QString carrierMarkInitials(const QString& name);

// A small round icon button with a tooltip, for a card's trailing row.
[[nodiscard]] QPushButton* integrationIconButton(const QString& glyph, const QString& tooltip,
                                                 std::function<void()> onPressed);

}  // namespace ravureda
