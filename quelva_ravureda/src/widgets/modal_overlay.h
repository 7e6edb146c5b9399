#pragma once
// A modal layer inside the window: it covers the overlay layer of its
// context with a scrim, takes all input away from what lies below and shows
// one card in its centre. A tap on the scrim (when allowed) or Escape closes
// it. Being a child widget rather than a second window, it can be shown,
// driven and grabbed offscreen. An overlay opened from inside a page (or
// over an overlay opened from one) closes once that page is gone.

#include <QColor>
#include <QFrame>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <optional>

class QGridLayout;
class QLabel;

namespace ravureda {

class TranslationsAppDesktopUpdateUnsavedOnQuitAr;

class ModalOverlay : public QWidget {
  Q_OBJECT

 public:
  // Covers the overlay layer of `context` (see overlayLayerOf).
  explicit ModalOverlay(QWidget* context, bool dismissOnTapOutside = true);

  // Where subclasses put their content.
  [[nodiscard]] QFrame* card() const { return card_; }
  [[nodiscard]] bool isClosed() const { return closed_; }
  // The page it was opened from, through any overlays between; null when
  // opened outside any page or once the page is gone.
  [[nodiscard]] QWidget* page() const { return page_; }

  // Closes once: hides, emits closed() and deletes itself later. Later calls
  // do nothing. dismissWith keeps it as the overlay's result.
  void dismiss();
  void dismissWith(QVariant result);
  // The value it closed with; none while open or when dismissed without one.
  [[nodiscard]] const std::optional<QVariant>& result() const { return result_; }

  // Where the card sits: in the centre at its own size, along the trailing
  // edge at full height (the right edge, the left one in right-to-left
  // text), along the bottom at full width, or over the whole layer.
  enum class Placement { centre, trailingEdge, bottom, fill };
  void setPlacement(Placement placement);
  [[nodiscard]] Placement placement() const { return placement_; }
  // Black at 54 % unless told.
  void setBarrierColor(const QColor& color);
  void setDismissOnTapOutside(bool dismiss) { dismissOnTapOutside_ = dismiss; }
  // Whether the overlay paints the card's rounded surface (on by default);
  // bodies that draw their own card turn it off.
  void setPaintsCardSurface(bool paints);

  // What the merchant types or chooses in an overlay is a draft from the
  // first edit until it closes (open_drafts.h). Every overlay says, where it
  // is made or in its own class, which it is:
  // - it edits: nameDraft names the draft by the title it shows, read when
  //   the quit or leave question is asked (so in the current language), as
  //   "Your changes in “title”"; one that shows no title fitting the
  //   question names it by a line of its own among the question's lines
  //   (nameDraftAs(&TranslationsAppDesktopUpdateUnsavedOnQuitAr::picture));
  // - it holds nothing a merchant could lose (a viewer, a progress, a
  //   question answered at once, a choice applied at once): holdsNoDraft,
  //   with the reason beside it; nothing pressed in it is then a draft.
  // scripts/editor-contract fails for an overlay that says neither.
  void nameDraft(std::function<QString()> title);
  void nameDraft(const QLabel* title);
  void nameDraftAs(QString (TranslationsAppDesktopUpdateUnsavedOnQuitAr::*line)() const);
  void holdsNoDraft();
  // The line nameDraft gives, for an editor inside an overlay that names its
  // own draft by the title it shows.
  [[nodiscard]] static QString draftLineTitled(const QString& title);

 signals:
  void closed();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void cover();

  void applyPlacement();

  QFrame* card_;
  QGridLayout* grid_;
  bool dismissOnTapOutside_;
  bool closed_ = false;
  bool paintsCardSurface_ = true;
  Placement placement_ = Placement::centre;
  QColor barrier_{0, 0, 0, 138};
  std::optional<QVariant> result_;
  QPointer<QWidget> page_;
};

}  // namespace ravureda
