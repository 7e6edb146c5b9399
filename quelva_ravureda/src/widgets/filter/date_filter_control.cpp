/*
 * Offers a date range filter through one anchor widget: a chip when a bound is set, a plain
 * calendar button when none is. Pressing either runs open(), which picks the surface by window
 * width: a sheet on narrow windows, the card menu built in the constructor on wider ones. The
 * chosen range goes to the callback in spec_, through apply() from the card and the chip, directly
 * from the sheet. spec_ itself is not updated here, so the kind of anchor and the card's starting
 * range stay those given at construction.
 */
#include "quelva_ravureda/src/widgets/filter/date_filter_control.h"

#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/widgets/filter/active_filter_chip.h"
#include "quelva_ravureda/src/widgets/filter/date_picker_sheet.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/menu.h"

#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace ravureda {

namespace {

// The same instant in the local zone, which can move the calendar day: 23:30 UTC on 1 March is
// 00:30 on 2 March at UTC+1.
QDateTime dateControlLocal(const quelva::DateTime& value) { return value.toQDateTime().toLocalTime(); }

}  // namespace

DateFilterControl::DateFilterControl(DateFilterControlSpec spec, QWidget* parent)
    : QWidget(parent), spec_(std::move(spec)), controller_(new MenuController(this)) {
  const UiScale& scale = UiScale::instance();
  const Theme theme = currentTheme();
  const QColor ink = theme.colorScheme.onSurface;
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);

  QWidget* anchor = nullptr;
  // One bound is enough for the chip, so a range open at either end can still be cleared.
  if (spec_.start || spec_.end) {
    QPointer<DateFilterControl> self(this);
    chip_ = new ActiveFilterChip(lineIcon(LineIcon::calendar, ink, scale.px(16)), spec_.label,
                                 [self] {
                                   if (self) self->open();
                                 },
                                 [self] {
                                   if (self) self->apply(std::nullopt);
                                 });
    anchor = chip_;
  } else {
    button_ = new QToolButton;
    button_->setObjectName(QStringLiteral("orderFilterButton"));
    button_->setAutoRaise(true);
    button_->setIcon(lineIcon(LineIcon::calendar, ink, scale.px(20)));
    button_->setIconSize(scale.size(20, 20));
    button_->setToolTip(spec_.tooltip);
    connect(button_, &QToolButton::clicked, this, &DateFilterControl::open);
    anchor = button_;
  }

  auto* card = new QFrame;
  card->setObjectName(QStringLiteral("orderDateCard"));
  card->setStyleSheet(QStringLiteral("#orderDateCard{background:%1;border-radius:%2px;}")
                          .arg(theme.colorScheme.surface.name())
                          .arg(scale.px(12)));
  auto* shadow = new QGraphicsDropShadowEffect(card);
  shadow->setBlurRadius(scale.px(24));
  shadow->setOffset(0, scale.px(4));
  shadow->setColor(QColor(0, 0, 0, 90));
  card->setGraphicsEffect(shadow);
  card->setMinimumWidth(scale.px(360));
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(0, 0, 0, 0);
  QPointer<DateFilterControl> self(this);
  const auto toLocal = [](const std::optional<quelva::DateTime>& v) -> std::optional<QDateTime> {
    if (!v) return std::nullopt;
    return dateControlLocal(*v);
  };
  // The bounds and options are handed over here, once; the sheet in open() asks spec_.options
  // again each time it opens. Without an options function both use default options.
  cardPanel_ = new DateRangePickerContent(
      [self](std::optional<DateRange> range) {
        // The QPointer turns null when the control is destroyed, so a result that arrives after
        // that is dropped.
        if (!self) return;
        // The card closes first, then the range applies.
        self->controller_->close();
        self->apply(range);
      },
      toLocal(spec_.start), toLocal(spec_.end), card, spec_.options ? spec_.options() : DateRangePickerOptions{});
  // Cancel shuts the card only: the card is part of this screen, not a
  // page of its own that could be left.
  cardPanel_->setOnCancel([self] {
    if (self) self->controller_->close();
  });
  column->addWidget(cardPanel_);
  row->addWidget(new Menu(anchor, card, controller_, MenuAlignment::bottomLeft, this));
}

DateFilterControl::~DateFilterControl() = default;

void DateFilterControl::open() {
  const QWidget* top = window();
  // Measured on each call, so resizing the window can change what the next press opens. A width
  // equal to the scaled limit already gets the card.
  if (top && top->width() < UiScale::instance().px(kListDateMenuFrom)) {
    const auto toLocal = [](const std::optional<quelva::DateTime>& v) -> std::optional<QDateTime> {
      if (!v) return std::nullopt;
      return dateControlLocal(*v);
    };
    // The sheet outlives this control: the result goes to the screen
    // through the copy of the callback taken now.
    DatePickerSheet::open(window(), toLocal(spec_.start), toLocal(spec_.end),
                          [onRange = spec_.onRange](std::optional<DateRange> range) {
                            if (onRange) onRange(range);
                          },
                          spec_.options ? spec_.options() : DateRangePickerOptions{});
    return;
  }
  controller_->toggle();
}

// An absent range, as sent by the chip's clear button, is passed on like any other, so the
// callback has to handle it.
void DateFilterControl::apply(const std::optional<DateRange>& range) {
  if (spec_.onRange) spec_.onRange(range);
}

}  // namespace ravureda

#include "moc_date_filter_control.cpp"
