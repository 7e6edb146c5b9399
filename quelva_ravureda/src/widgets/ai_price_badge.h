#pragma once
// The price of a generation beside the action text of the AI tools' paid
// buttons. The estimate is the caller's; these only show it, as a whole
// number of dinars in a pill.
//
// Both measure themselves as drawn: their size hints polish them first (a
// style sheet may give a label built before it shows another font), and the
// label places its badge again whenever its font or direction changes, so a
// button sized from the hint keeps its badge where a fresh one would stand.
//
// The AI screens' generate buttons hold their label in a holder inside the
// button's row; showGenerateLabel is the one way to put a label there. The
// row's layout then keeps the button as wide as the whole label needs, from
// the label's hint as it stands now, not as it was measured when built: a
// label built before its page shows (or before a language switch reaches its
// font) widens its button once its hint changes.

#include <QString>
#include <QWidget>

#include <optional>

namespace ravureda {

// The colour scheme of the pill; every value but onFilled draws the neutral look.
enum class AiPriceBadgeTone {
  onFilled,  // on a filled button in the primary colour
  neutral,   // on an ordinary surface
};

class AiPriceBadge final : public QWidget {
  Q_OBJECT

 public:
  // `currencyLabel` is kept for the caller's locale and not drawn: the pill
  // stays narrow enough to sit inside a button.
  AiPriceBadge(double priceDzd, QString currencyLabel, AiPriceBadgeTone tone, QWidget* parent = nullptr);

  [[nodiscard]] double priceDzd() const { return priceDzd_; }
  [[nodiscard]] const QString& currencyLabel() const { return currencyLabel_; }
  [[nodiscard]] AiPriceBadgeTone tone() const { return tone_; }
  [[nodiscard]] QString text() const { return text_; }

  [[nodiscard]] QSize sizeHint() const override;
  [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  [[nodiscard]] QFont amountFont() const;

  double priceDzd_;
  QString currencyLabel_;
  AiPriceBadgeTone tone_;
  QString text_;
};

// The label of a paid generate button: the action text and, `spacing` after
// it, the badge; the text gives way (with "…") so the badge stays whole. No
// badge when there is no estimate, nor for a free one when `hideWhenFree`.
class AiGenerateLabelWithPrice final : public QWidget {
  Q_OBJECT

 public:
  AiGenerateLabelWithPrice(QString label, std::optional<double> priceDzd, QString currencyLabel,
                           bool hideWhenFree = false, AiPriceBadgeTone tone = AiPriceBadgeTone::onFilled,
                           double spacing = 8, QWidget* parent = nullptr);

  // Null when only the label shows.
  [[nodiscard]] AiPriceBadge* badge() const { return badge_; }
  [[nodiscard]] const QString& label() const { return label_; }
  // The label as drawn, cut to the width it has.
  [[nodiscard]] QString shownLabel() const;

  [[nodiscard]] QSize sizeHint() const override;
  [[nodiscard]] QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // The width left to the text once the badge and the gap have theirs.
  [[nodiscard]] int textWidth() const;
  void placeBadge();

  QString label_;
  double spacing_;
  AiPriceBadgeTone tone_;
  AiPriceBadge* badge_ = nullptr;
};

// Puts `label` into `holder` (a widget of the button's row, the only item of
// its own layout) in place of the one shown before, and has the row's layout
// keep the button at least as wide as the row with the whole label.
void showGenerateLabel(QWidget* holder, QWidget* label);

}  // namespace ravureda
