#pragma once
// The tab element of the list screens' status strips (orders, products) and
// of the product editor.
//
// Rule of the strips: a strip builds its chips again only when what they
// read or how they look changes (names, colours, the selection, the
// language, the theme); a count that moves alone (the holder's counts after
// a realtime change, a reply's total) is set in place on the chips shown
// (TabChip::setCount), so that a burst of changes builds no widget.

#include "quelva_ravureda/src/widgets/layout_kit.h"
#include "quelva_ravureda/src/widgets/frame_clock.h"
#include "timing/clock.h"

#include <QColor>
#include <QIcon>
#include <QList>
#include <QScrollArea>
#include <QWidget>

#include <functional>
#include <optional>

namespace ravureda {

enum class LineIcon;

// One painted tab: a rounded box (filled in its colour while selected),
// icon, label, an optional count badge, and an indicator bar under it that
// grows to 50 while selected and shrinks away when not, over 300 ms. Without
// a colour the theme's primary colour is used.
class TabChip final : public QWidget {
  Q_OBJECT

 public:
  TabChip(QString name, std::optional<QColor> color, QIcon icon, bool selected, std::optional<qint64> count,
          std::function<void()> onTap, QWidget* parent = nullptr);
  // The count badge's fill; the chip's colour at 20 % unless set.
  void setBadgeColor(QColor color);
  // The icon as a line glyph drawn in the tab's ink, in place of the given
  // icon: the colour on the fill while selected, the tab's colour when not,
  // so a tab selected in place keeps its icon readable.
  void setGlyph(LineIcon glyph);
  // A menu mark painted at the end of the box (a tab's own menu): a tap on
  // it calls `onMenu` with the mark's lower start corner on the screen,
  // instead of the tab's tap, and hovering it shows `toolTip`. The chip grows
  // by the mark's width. Painted, not a child button: a row holds hundreds.
  void setMenuMark(QString toolTip, std::function<void(QPoint)> onMenu);
  [[nodiscard]] bool hasMenuMark() const { return static_cast<bool>(onMenu_); }
  // Where the mark is, in the chip's own coordinates; empty without one.
  [[nodiscard]] QRect menuMarkRect() const;
  // As a tap on the mark.
  void openMenu();

  [[nodiscard]] const QString& name() const { return name_; }
  [[nodiscard]] const QColor& color() const { return color_; }
  [[nodiscard]] bool isSelected() const { return selected_; }
  [[nodiscard]] const std::optional<qint64>& count() const { return count_; }
  [[nodiscard]] bool isHovered() const { return hovered_; }
  void tap();

  // What the indicator bar and the count badge show now, in device pixels;
  // between two looks while the tab moves from one to the other.
  [[nodiscard]] double indicatorWidth() const;
  [[nodiscard]] double badgeWidth() const;
  // The widths the tab moves to.
  [[nodiscard]] double targetIndicatorWidth() const;
  [[nodiscard]] double targetBadgeWidth() const;
  // Carries on the move of `earlier`, the tab of the same name in the last
  // build: the same move when it goes to the same look, else a new one from
  // what it shows now, starting at `now`.
  void continueFrom(const TabChip& earlier, timing::SteadyTime now);
  // Selects or unselects the tab in place, moving from what it shows now.
  void setSelected(bool selected, timing::SteadyTime now);
  // Shows `count` in place (none: no badge), the badge moving from the
  // width it shows now; the row gives the chip its new width.
  void setCount(std::optional<qint64> count, timing::SteadyTime now);
  // Redraws for `now`; false once the move is over.
  bool advance(timing::SteadyTime now);

  [[nodiscard]] QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  bool event(QEvent* event) override;

 private:
  [[nodiscard]] QRect boxRect() const;
  [[nodiscard]] double progress() const;

  QString name_;
  QColor color_;
  QIcon icon_;
  std::optional<LineIcon> glyph_;
  bool selected_ = false;
  std::optional<qint64> count_;
  std::optional<QColor> badgeColor_;
  std::function<void()> onTap_;
  std::function<void(QPoint)> onMenu_;
  QString menuToolTip_;
  bool hovered_ = false;
  double indicatorFrom_ = 0;
  double badgeFrom_ = 0;
  timing::SteadyTime movedFrom_;
  double progress_ = 1;
};

// The row of a status strip: its chips side by side, scrolling sideways
// when they do not fit (by the wheel or a swipe, with no scroll bar to take
// room under them). A chip whose name was in the last build carries on its
// move from there.
class TabChipRow final : public SidewaysScrollArea {
  Q_OBJECT

 public:
  explicit TabChipRow(QWidget* parent = nullptr);

  [[nodiscard]] QList<TabChip*> chips() const;
  // Shows `next`, in order. A chip of `next` already in the row stays (its
  // owner has brought its look up to date, e.g. with setSelected or
  // setCount); only new
  // chips are placed and only the ones left out are deleted, once the loop
  // turns: a chip's own tap may be what led here. A row of hundreds of the
  // same tabs is neither built nor laid out again for a change of tab.
  void setChips(const QList<TabChip*>& next);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // Moves the chips on, frame by frame, while one of them moves.
  void followMotion(bool moving);
  // Gives the row's content the width its chips take now.
  void refit();

  FrameSubscription motionTicker_;
  QWidget* row_ = nullptr;
};

}  // namespace ravureda
