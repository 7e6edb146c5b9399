#pragma once
// The card of one element of a list of objects in the inspector: a header
// (chevron, drag handle, title in bold, remove), a divider and the element's
// fields, which fade in over 160 ms when the card opens and take no room once
// it has closed. A tap on the header opens or closes the card; the handle
// starts a drag into a new place at once, a long press on the header too.
// The drop lands between the list's cards.

#include "timing/clock.h"

#include <QFrame>
#include <QPointer>
#include <QString>

#include <chrono>
#include <functional>

class QGraphicsOpacityEffect;
class QLabel;
class QToolButton;

namespace ravureda {

class AnimationController;
class TemplateItemReorder;

struct TemplateItemCardSpec {
  int index = 0;
  QString title;
  bool expanded = true;
  std::function<void(bool)> onToggle;  // given the new open flag
  std::function<void()> onRemove;
  QWidget* body = nullptr;  // the element's fields
  int key = 0;              // the element's identity in its list
};

class TemplateArrayItemCard final : public QFrame {
  Q_OBJECT

 public:
  static constexpr auto kFade = std::chrono::milliseconds(160);
  static constexpr auto kLongPress = std::chrono::milliseconds(500);

  TemplateArrayItemCard(TemplateItemCardSpec spec, TemplateItemReorder& reorder, QWidget* parent = nullptr);
  ~TemplateArrayItemCard() override;

  [[nodiscard]] int index() const { return index_; }
  [[nodiscard]] int key() const { return key_; }
  [[nodiscard]] bool expanded() const { return expanded_; }
  // Opens with the fade, closes by fading out and then folding away.
  void setExpanded(bool expanded);
  [[nodiscard]] QWidget* header() const { return header_; }
  [[nodiscard]] QWidget* handle() const;
  [[nodiscard]] QWidget* body() const { return body_; }
  [[nodiscard]] QToolButton* toggle() const { return toggle_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void showOpenness(double value);

  TemplateItemReorder& reorder_;
  int index_;
  int key_;
  bool expanded_;
  std::function<void(bool)> onToggle_;
  QWidget* header_ = nullptr;
  QLabel* handle_ = nullptr;
  QToolButton* toggle_ = nullptr;
  QWidget* body_ = nullptr;
  QGraphicsOpacityEffect* fade_ = nullptr;
  AnimationController* openness_ = nullptr;
  bool headerPressed_ = false;
  QPoint pressAt_;
  timing::Timer longPress_;
};

// Moves the cards of one list: the dragged card dims, a line shows where it
// goes, the release reports the move (`from` and the insertion place before
// which it lands, 0 to the card count); Escape cancels.
class TemplateItemReorder final : public QObject {
  Q_OBJECT

 public:
  TemplateItemReorder(QWidget* list, std::function<void(int from, int to)> onMove);
  ~TemplateItemReorder() override;

  void begin(TemplateArrayItemCard* card);
  void move(QPoint global);
  void release();
  void cancel();
  [[nodiscard]] bool dragging() const { return dragged_ != nullptr; }
  // Where a release now would put the card, or -1 while no drag runs.
  [[nodiscard]] int dropIndex() const { return dropIndex_; }
  [[nodiscard]] QWidget* indicator() const { return indicator_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void end();
  [[nodiscard]] QList<TemplateArrayItemCard*> cards() const;

  QPointer<QWidget> list_;
  std::function<void(int, int)> onMove_;
  QPointer<TemplateArrayItemCard> dragged_;
  int dropIndex_ = -1;
  QFrame* indicator_ = nullptr;
};

}  // namespace ravureda
