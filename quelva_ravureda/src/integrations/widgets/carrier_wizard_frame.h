#pragma once
// The frame of the carriers' three-step connection wizards: a header with
// the step's mark, title and subtitle and an "n/3" pill, the step bars that
// fill up to the current step (their colour and height move over 280 ms),
// the step's body (sliding and fading into the next over 280 ms), and the
// bottom bar with the back button at the start and the step's one forward
// button at the end. The wizard owns its steps and tells the frame what to
// show.

#include <QColor>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QVBoxLayout;

namespace quelva {
struct Store;
}

namespace ravureda {

class AnimationController;
class PanelRoute;
class ReravuzaStoresBloc;

// A choice of a wizard step: a checkable tile, outlined, and when chosen
// outlined twice as wide in the primary colour, tinted, with a soft shadow,
// its first line in bold and a filled check; the change moves over 220 ms.
// A second line of `text` (after "\n") is its dimmed subtitle.
class CarrierWizardTile final : public QPushButton {
  Q_OBJECT

 public:
  CarrierWizardTile(const QString& text, bool selected, int minimumHeight);
  ~CarrierWizardTile() override;

  // 0 unselected, 1 selected; between while the change moves.
  [[nodiscard]] double selection() const;
  [[nodiscard]] QSize sizeHint() const override;
  [[nodiscard]] QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  AnimationController* move_;
};

[[nodiscard]] QPushButton* carrierWizardTile(const QString& objectName, const QString& text, bool selected,
                                             int minimumHeight);

// Opens `body` in the carriers' panel over `context`: 520 wide where the
// window leaves 500, the panel's default otherwise.
void showCarrierPanel(QWidget* context, const std::function<QWidget*(PanelRoute& route)>& body);

// Closes `route`, then, right after, runs `open` for the holder's store as it
// is then, while `opener` is still shown: a settings panel hands over to its
// wizard with what is stored, not with what was typed.
void reopenOnStoredStore(PanelRoute* route, QWidget* opener, ReravuzaStoresBloc& holder,
                         std::function<void(QWidget* opener, ReravuzaStoresBloc& holder)> open);

class CarrierWizardFrame final : public QWidget {
  Q_OBJECT

 public:
  explicit CarrierWizardFrame(int stepCount, QWidget* parent = nullptr);
  ~CarrierWizardFrame() override;

  // `glyph` is drawn in `color` on a circle of the same colour, faint.
  void setHeader(const QString& glyph, const QColor& color, const QString& title, const QString& subtitle, int step);
  // Replaces the step's body (taken); the old one goes. A body of another
  // `identity` than the shown one slides in over 280 ms, fading in, while the
  // old one slides out fading: forward, the new body comes from the reading
  // end; back, from the reading start; within a step, as the last move did.
  // The same identity swaps at once (a step drawn again).
  void setBody(QWidget* body, const QString& identity);

  [[nodiscard]] QPushButton* backButton() const { return back_; }
  [[nodiscard]] QPushButton* forwardButton() const { return forward_; }
  [[nodiscard]] QWidget* body() const { return body_; }
  [[nodiscard]] int step() const { return step_; }
  [[nodiscard]] QString pillText() const;
  // The body on its way out while a step moves; null otherwise.
  [[nodiscard]] QWidget* leavingBody() const { return leaving_; }
  // Where the body move stands, 1 when none runs.
  [[nodiscard]] double bodyMove() const;

 private:
  int stepCount_;
  int step_ = 0;
  int shownStep_ = 0;  // the bars' step before the move
  QColor iconColor_;
  QString glyph_;
  QLabel* title_;
  QLabel* subtitle_;
  QLabel* pill_;
  QWidget* bars_;
  QWidget* icon_;
  class Stage;
  Stage* stage_;
  QWidget* body_ = nullptr;
  QPointer<QWidget> leaving_;
  QString identity_;
  bool movingForward_ = true;  // the direction of the last step change
  AnimationController* bodyMove_;
  QPushButton* back_;
  QPushButton* forward_;
  AnimationController* move_;
};

// The body of a carrier's connection wizard: its frame fills the panel, and
// the frame's back and forward buttons call the wizard's own moves.
class CarrierWizardPanel : public QWidget {
 public:
  CarrierWizardPanel(const QString& objectName, ReravuzaStoresBloc& holder, PanelRoute& route);
  ~CarrierWizardPanel() override;

 protected:
  virtual void goBack() = 0;
  virtual void goForward() = 0;

  ReravuzaStoresBloc* holder_;
  QPointer<PanelRoute> route_;
  CarrierWizardFrame* frame_;
};

// Opens the wizard `make` builds in the carriers' panel over `context`, for
// `store` as it is now.
void showCarrierWizard(QWidget* context, ReravuzaStoresBloc& holder, const quelva::Store& store,
                       std::function<QWidget*(ReravuzaStoresBloc& holder, const quelva::Store& store, PanelRoute& route)>
                           make);

}  // namespace ravureda
