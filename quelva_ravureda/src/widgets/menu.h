#pragma once
// A floating card anchored to a small control (a filter chip), driven by a
// controller that the anchor's owner creates: the anchor's tap toggles it,
// the content's own buttons close it. The card lives in the overlay layer,
// follows the anchor, grows and fades in over 200 ms and back out, and any
// tap outside it closes it without reaching what lies below.

#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>

namespace ravureda {

class AnimationController;

class MenuController final : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

  [[nodiscard]] bool isOpen() const { return open_; }
  // Each changes the flag and notifies only when it is not so already.
  void open();
  void close();
  void toggle();

 signals:
  void changed();

 private:
  bool open_ = false;
};

// Where the card hangs from the anchor. Left and right are exchanged in
// right-to-left text.
enum class MenuAlignment { bottomLeft, bottomRight, topLeft, topRight, bottomCenter, topCenter, centerLeft, centerRight, center };

// The point on the anchor and the card's own point (also where it grows
// from) that meet, as absolute alignments.
struct MenuAttachment {
  Qt::Alignment anchorPoint;
  Qt::Alignment cardPoint;
};
[[nodiscard]] MenuAttachment menuAttachment(MenuAlignment alignment, Qt::LayoutDirection direction);
[[nodiscard]] QPoint alignmentPoint(const QRect& rect, Qt::Alignment point);
// The card's place for an anchor at `anchor` in the layer of `layerSize`:
// its natural size, at most 90 % of the layer's width and 80 % of its height.
[[nodiscard]] QRect menuCardGeometry(const QRect& anchor, QSize cardSize, const QSize& layerSize,
                                     MenuAlignment alignment, Qt::LayoutDirection direction);

class Menu final : public QWidget {
  Q_OBJECT

 public:
  // Shows `anchor` in place; `content` goes into the card while open. Takes
  // both widgets; `controller` must outlive the menu or be replaced first.
  Menu(QWidget* anchor, QWidget* content, MenuController* controller,
       MenuAlignment alignment = MenuAlignment::bottomLeft, QWidget* parent = nullptr);
  ~Menu() override;

  void setController(MenuController* controller);
  [[nodiscard]] QWidget* anchor() const { return anchor_; }
  [[nodiscard]] QWidget* content() const { return content_; }
  // The layer on screen; it stays until the closing animation has ended.
  [[nodiscard]] QWidget* layer() const;
  // The card inside the layer; null while closed.
  [[nodiscard]] QWidget* card() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  class Layer;

  void onControllerChanged();
  void showLayer();
  void hideLayer();
  void removeLayer();
  void watchAnchorChain(bool watch);

  QWidget* anchor_;
  QWidget* content_;
  QPointer<MenuController> controller_;
  MenuAlignment alignment_;
  AnimationController* animation_;
  QPointer<Layer> layer_;
  // The layer taken off at the end of the last closing run, until its
  // deletion on a later turn.
  QPointer<Layer> leaving_;
  QList<QPointer<QWidget>> watched_;
};

}  // namespace ravureda
