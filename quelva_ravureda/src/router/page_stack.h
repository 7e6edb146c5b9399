#pragma once
// A stack of pages filling one area; only the top one is seen once its
// transition has ended. A page that enters fades in (opacity 0 to 1) while it
// slides up from 30 % of its own height below its place, 300 ms, ease-out;
// the page beneath does not move. A page that leaves plays the same backwards.
// The fade draws the page from one picture taken as the transition starts,
// not from the page drawn anew on each frame: what changes on the page in
// those 300 ms shows as the transition ends.
// Pages beneath stay alive (and keep their state) while covered. A language
// switch reaches the page on show at once; each page beneath takes it on a
// later turn, in an event of its own, or as it shows if that comes first: the
// switch does not wait for screens the user does not see.

#include <QPointer>
#include <QWidget>

#include <chrono>
#include <vector>


class QGraphicsEffect;

namespace ravureda {

class AnimationController;

class PageStack final : public QWidget {
  Q_OBJECT

 public:
  static constexpr std::chrono::milliseconds kTransition{300};

  explicit PageStack(QWidget* parent = nullptr);
  ~PageStack() override;

  // Off: pages change at once (tests, reduced motion).
  void setAnimated(bool animated) { animated_ = animated; }
  [[nodiscard]] bool isAnimated() const { return animated_; }

  // Keeps the bottom `keep` pages, removes the others and puts `added` on
  // top, last on top. The new top enters with the transition, unless the
  // stack showed no page before; when nothing is added, the removed top
  // leaves with it. Takes ownership of `added`.
  void sync(qsizetype keep, const std::vector<QWidget*>& added);
  // Swaps the page at `index` without a transition (same page, new input).
  void replacePage(qsizetype index, QWidget* page);

  [[nodiscard]] qsizetype count() const { return static_cast<qsizetype>(pages_.size()); }
  [[nodiscard]] QWidget* page(qsizetype index) const { return pages_.at(static_cast<size_t>(index)); }
  [[nodiscard]] QWidget* topPage() const { return pages_.empty() ? nullptr : pages_.back().data(); }
  // A transition is running.
  [[nodiscard]] bool isTransitioning() const { return transition_ != nullptr; }

 protected:
  bool event(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void holdLanguageChange(QWidget* page);
  // Hands a held language switch to the page, if it holds one.
  void releaseLanguageChange(QWidget* page);
  void showPage(QWidget* page, bool shown);
  void finishTransition();
  void showOnlyTop();
  void animate(QWidget* page, bool entering, std::vector<QPointer<QWidget>> discard);

  std::vector<QPointer<QWidget>> pages_;
  // Removed pages still shown while the running transition plays.
  std::vector<QPointer<QWidget>> leaving_;
  AnimationController* transition_ = nullptr;
  // The entering or leaving page's own effects, off while its fade runs.
  std::vector<QPointer<QGraphicsEffect>> resting_;
  bool animated_ = true;
  // Pages beneath that have not taken the last language switch.
  std::vector<QPointer<QWidget>> languageHeld_;
};

}  // namespace ravureda
