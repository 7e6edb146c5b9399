#pragma once
// Secondary content in a panel that enters from the trailing side of the
// window or, on narrow windows, in a bottom sheet: showPanel chooses, and
// the body frames give the content its card, close button or drag handle.
//
// The bodies here word their own texts when drawn, through bindTexts: the
// close button's tip, PanelContent's title, description, badge and action
// chips follow a change of language while the panel stays open. A text the
// caller gives as a FormText that words itself follows with them; one given
// as a fixed text (data) stays as given.

#include "quelva_ravureda/src/widgets/form_text.h"
#include "quelva_ravureda/src/widgets/modal_overlay.h"

#include <QColor>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QToolButton;

namespace ravureda {

class QuelvaCard;

// automatic and panel behave alike: a side panel when the window is wide
// enough, else a sheet; sheet always gives a sheet.
enum class PanelMode { automatic, panel, sheet };

// A side panel from 500 logical pixels of window width, unless `mode` asks
// for a sheet.
[[nodiscard]] bool opensSidePanel(double windowWidth, PanelMode mode);
// The window width of `context` in logical pixels.
[[nodiscard]] double logicalWindowWidthOf(const QWidget* context);
[[nodiscard]] double logicalWindowHeightOf(const QWidget* context);

// The route of one panel or sheet. It closes with a value through
// dismissWith(value), or with none through the barrier, the close button or a
// drag of the sheet; closed() then fires once and result() holds the value.
// Side panels opened over one another stand at the same trailing edge, so
// the floating close button of one below would show beside the top one's,
// or half under it: of the open side panels of one overlay layer only the
// topmost shows its close button, the others keep its room and show it
// again once the panels above them have closed or gone.
class PanelRoute final : public ModalOverlay {
  Q_OBJECT

 public:
  PanelRoute(QWidget* context, bool sidePanel, bool barrierDismissible);

  [[nodiscard]] bool isSidePanel() const { return sidePanel_; }
  // Puts the body into the route, which owns it.
  void setBody(QWidget* body);
  [[nodiscard]] QWidget* body() const { return body_; }
  // How far the side panel still lies outside its place, 0 .. 1 of its width.
  [[nodiscard]] double entryOffset() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void slide();

  bool sidePanel_;
  QWidget* body_ = nullptr;
  class AnimationController* entry_ = nullptr;
  bool sliding_ = false;
  std::optional<QPoint> dragStart_;
};

// Opens `builder`'s body as a side panel or a sheet over the overlay layer
// of `context`. The barrier is black at 54 % unless told; a tap on it closes
// only when `barrierDismissible`, while a sheet can always be dragged down.
PanelRoute* showPanel(QWidget* context, const std::function<QWidget*(PanelRoute& route)>& builder,
                      PanelMode mode = PanelMode::automatic, bool barrierDismissible = true,
                      std::optional<QColor> barrierColor = std::nullopt);

// The frame around a panel's card: as a side panel, full height and `width`
// wide with the floating close button (when `closeButton`) on the side
// towards the window's centre; as a sheet, the drag handle above the card at
// full width, at most 80 % of `windowHeight` high, and never a close button;
// a sheet never grows shorter while open (a part of it that hides leaves its
// room), so that what lies above that part stays under the pointer.
// `onClose` runs on the close button. Takes `card`.
[[nodiscard]] QWidget* framePanelCard(QuelvaCard* card, bool sidePanel, double width, double windowHeight,
                                      bool closeButton, std::function<void()> onClose);
// The round close button of the frames (tooltip "Close" of the current language).
[[nodiscard]] QToolButton* panelCloseButton(std::function<void()> onClose);
// The card of the panel bodies: radius 28, clipped, frosted at alpha 200.
[[nodiscard]] QuelvaCard* panelCard(QWidget* child);

// The general body: `child` above an optional row of `actions` at the end.
class StandardPanelContent final : public QWidget {
  Q_OBJECT

 public:
  struct Options {
    PanelMode mode = PanelMode::automatic;
    double width = 400;
    bool showCloseButton = true;
    std::function<void()> onClose;  // closes the route when absent
    QList<QWidget*> actions;
  };
  // Takes `child` and the actions.
  StandardPanelContent(PanelRoute& route, QWidget* child, Options options);

  [[nodiscard]] bool isSideFrame() const { return side_; }
  [[nodiscard]] QWidget* actionRow() const { return actionRow_; }
  [[nodiscard]] QToolButton* closeButton() const { return closeButton_; }

 private:
  bool side_;
  QWidget* actionRow_ = nullptr;
  QToolButton* closeButton_ = nullptr;
};

struct PanelAction {
  FormText label;
  std::function<void()> onPressed;
  bool isDestructive = false;
};

// The detail body of an integration: logo, name, description, the "Active"
// badge or a trailing view, and the action chips.
class PanelContent final : public QWidget {
  Q_OBJECT

 public:
  // Takes `leading` and `trailing` (either may be null).
  PanelContent(PanelRoute& route, QWidget* leading, FormText title, FormText description, bool isActive,
               QWidget* trailing, const QList<PanelAction>& actions);
};

}  // namespace ravureda
