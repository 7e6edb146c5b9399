/*
 * Draws the three panels of the report and the small painted parts they share. The period control
 * never decides anything itself: it emits the wish for a period or for playback, and its owner
 * answers through setPeriod() and setPlaying(). The summary turns each counter into a value and a
 * change and gives them to its cards, which it spreads over more or fewer columns as its width
 * changes. The distribution panel throws its card away and builds a new one, with maps and ranked
 * lists, whenever the report, the period or the tapped wilaya calls for it.
 */
#include "quelva_ravureda/src/stores/views/product_report_panels.h"

#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/locale_format.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_products_view.h"
#include "quelva_ravureda/services/wilaya_lookup.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/features/map/widgets/render_algeria_map.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/for_screen.h"
#include "quelva_ravureda/src/widgets/line_icon.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

namespace ravureda {

namespace {

// The current texts: the panels are built inside and outside the view tree.
const auto& reportTexts(const QObject*) { return LocaleSettings::instance().currentTranslations().productsView().report(); }

// The slider and the summary have separate texts for the same periods, hence two functions of the
// same shape.
QString reportTimelineLabel(const QObject* view, ReportPeriod period) {
  const auto& texts = reportTexts(view).timeline();
  switch (period) {
    case ReportPeriod::today: return texts.today();
    case ReportPeriod::yesterday: return texts.yesterday();
    case ReportPeriod::week: return texts.week();
    case ReportPeriod::month: return texts.month();
    case ReportPeriod::alltime: return texts.alltime();
  }
  return {};
}

QString reportSummaryLabel(const QObject* view, ReportPeriod period) {
  const auto& texts = reportTexts(view).summary();
  switch (period) {
    case ReportPeriod::today: return texts.today();
    case ReportPeriod::yesterday: return texts.yesterday();
    case ReportPeriod::week: return texts.week();
    case ReportPeriod::month: return texts.month();
    case ReportPeriod::alltime: return texts.alltime();
  }
  return {};
}

QColor reportWithAlpha(QColor color, double alpha) {
  color.setAlphaF(alpha);
  return color;
}

// A rounded tint behind a short label: the chips of the headers.
void styleReportChip(QLabel* chip) {
  // The colours are read inside the bound call, so each run takes those of the theme then current.
  bindTheme(chip, [chip] {
    const ColorScheme& scheme = currentTheme().colorScheme;
    chip->setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; border-radius: 10px; padding: 2px 10px; }")
                            .arg(scheme.primaryContainer.name(QColor::HexArgb), scheme.onPrimaryContainer.name()));
  });
}

// A panel's header: its glyph, its title and, at the end, `trailing`.
QHBoxLayout* reportPanelHeader(QWidget* panel, LineIcon icon, QLabel* title, QWidget* trailing) {
  // The row has no parent yet; the caller must add it to a layout of `panel`. The title must
  // already be a child of the panel.
  auto* row = new QHBoxLayout;
  row->setSpacing(UiScale::instance().px(8));
  row->addWidget(new LineIconWidget(icon, currentTheme().colorScheme.primary, 22, panel));
  QFont font = title->font();
  font.setBold(true);
  font.setPixelSize(UiScale::instance().px(16));
  title->setFont(font);
  row->addWidget(title);
  row->addStretch(1);
  if (trailing) row->addWidget(trailing);
  return row;
}

// A glyph drawn in its own box: the arrows of the badges, turned for
// down, and the map pin.
class ReportGlyph final : public QWidget {
 public:
  enum class Kind { up, down, pin };
  ReportGlyph(Kind kind, QColor color, double size, QWidget* parent = nullptr)
      : QWidget(parent), kind_(kind), color_(std::move(color)) {
    // `size` is in unscaled units and is converted each time the binding runs.
    UiScale::instance().bind(this, [this, size] { setFixedSize(UiScale::instance().size(size, size)); });
  }
  void setColor(const QColor& color) {
    color_ = color;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = rect();
    if (kind_ == Kind::pin) {
      // The path below is written on a grid of 24 by 24 units and scaled to the box.
      const double k = box.width() / 24;
      painter.scale(k, k);
      QPainterPath drop;
      drop.moveTo(12, 22);
      drop.cubicTo(7, 16.5, 5, 13, 5, 9.5);
      // Starts at the left edge and sweeps clockwise over the top to the right edge, from (5, 9.5)
      // to (19, 9.5).
      drop.arcTo(QRectF(5, 2.5, 14, 14), 180, -180);
      drop.cubicTo(19, 13, 17, 16.5, 12, 22);
      drop.addEllipse(QPointF(12, 9.5), 2.6, 2.6);
      // With the odd-even rule the inner circle becomes a hole, whatever direction it is drawn in.
      drop.setFillRule(Qt::OddEvenFill);
      painter.fillPath(drop, color_);
      return;
    }
    if (kind_ == Kind::down) {
      // Turns the painter half round about the centre of the box, so the up arrow below also
      // serves as the down arrow.
      painter.translate(box.center());
      painter.rotate(180);
      painter.translate(-box.center());
    }
    paintLineIcon(painter, box, LineIcon::arrowUp, color_, 2.5);
  }

 private:
  Kind kind_;
  QColor color_;
};

// The round playback button: a start or a stop glyph, white on the primary colour.
class ReportPlayButton final : public QAbstractButton {
 public:
  explicit ReportPlayButton(QWidget* parent) : QAbstractButton(parent) {
    setCursor(Qt::PointingHandCursor);
    UiScale::instance().bind(this, [this] { setFixedSize(UiScale::instance().size(40, 40)); });
  }
  // Changes the glyph only. A click does not switch it; the control calls this when it is told the
  // playing state.
  void setPlaying(bool playing) {
    playing_ = playing;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = currentTheme().colorScheme.primary;
    if (isDown()) fill = fill.darker(112);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawEllipse(QRectF(rect()));
    // The glyph takes half of the button: 20 of 40 units, with 10 free on each side.
    const double side = width() * 0.5;
    const QRectF glyph(QPointF((width() - side) / 2, (height() - side) / 2), QSizeF(side, side));
    paintLineIcon(painter, glyph, playing_ ? LineIcon::stop : LineIcon::play, Qt::white);
  }

 private:
  bool playing_ = false;
};

// The thin share bar of a ranked row, on a light grey track.
class ReportShareBar final : public QWidget {
 public:
  // Shares can lie outside 0 to 1, and the clamp keeps the filled part within the track.
  ReportShareBar(double share, QWidget* parent) : QWidget(parent), share_(std::clamp(share, 0.0, 1.0)) {
    setFixedHeight(UiScale::instance().px(4));
    setMinimumWidth(UiScale::instance().px(40));
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track = rect();
    const double radius = track.height() / 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(158, 158, 158, 51));
    painter.drawRoundedRect(track, radius, radius);
    QRectF filled = track;
    filled.setWidth(track.width() * share_);
    // In a right-to-left layout the bar fills from the right: a share of 0.4 on a track 100 wide
    // covers 60 to 100.
    if (layoutDirection() == Qt::RightToLeft) filled.moveRight(track.right());
    painter.setBrush(currentTheme().colorScheme.primary);
    painter.drawRoundedRect(filled, radius, radius);
  }

 private:
  double share_;
};

}  // namespace

// ---- TimelineController ----------------------------------------------------

TimelineController::TimelineController(QWidget* parent)
    : QWidget(parent),
      title_(new QLabel(this)),
      chip_(new QLabel(this)),
      slider_(new QSlider(Qt::Horizontal, this)),
      bubble_(new QLabel(this)),
      progress_(new QProgressBar(this)),
      playButton_(new ReportPlayButton(this)) {
  const UiScale& scale = UiScale::instance();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(scale.margins(16));
  column->setSpacing(scale.px(12));
  styleReportChip(chip_);
  column->addLayout(reportPanelHeader(this, LineIcon::calendar, title_, chip_));

  // The slider's value is the place of the period in kReportPeriods, 0 to 4; the code below turns
  // one into the other by index.
  slider_->setRange(0, int(kReportPeriods.size()) - 1);
  slider_->setSingleStep(1);
  slider_->setPageStep(1);
  slider_->setTickPosition(QSlider::TicksBelow);
  slider_->setTickInterval(1);
  slider_->setObjectName(QStringLiteral("reportPeriodSlider"));
  auto* sliderRow = new QHBoxLayout;
  sliderRow->setSpacing(scale.px(12));
  sliderRow->addWidget(slider_, 1);
  sliderRow->addWidget(playButton_);
  column->addLayout(sliderRow);

  auto* labelsRow = new QHBoxLayout;
  labelsRow->setSpacing(0);
  for (std::size_t i = 0; i < kReportPeriods.size(); ++i) {
    auto* label = new QLabel(this);
    label->setAlignment(Qt::AlignCenter);
    labels_.append(label);
    // Equal stretch gives each period the same width, whatever the length of its name.
    labelsRow->addWidget(label, 1);
  }
  column->addLayout(labelsRow);

  // 100 for each step between periods: (5 - 1) x 100. It must agree with the factor in
  // showPosition() and with the number of periods.
  progress_->setRange(0, 400);
  progress_->setTextVisible(false);
  progress_->setFixedHeight(scale.px(4));
  column->addWidget(progress_);

  // The bubble is in no layout, as it floats over the control; placeBubble() moves it by hand.
  bubble_->setAlignment(Qt::AlignCenter);
  bubble_->hide();
  styleReportChip(bubble_);

  connect(slider_, &QSlider::valueChanged, this, [this](int value) {
    // The control shows the new position at once, before the owner hears of it and answers.
    showPosition(value);
    emit periodChanged(kReportPeriods[std::size_t(value)]);
  });
  connect(slider_, &QSlider::sliderPressed, this, [this] {
    // Shown before it is placed, because placeBubble() does nothing for a hidden bubble.
    bubble_->show();
    bubble_->raise();
    placeBubble();
  });
  connect(slider_, &QSlider::sliderReleased, bubble_, &QWidget::hide);
  connect(playButton_, &QAbstractButton::clicked, this, [this] {
    // Only a request goes out; `playing_` changes when setPlaying() is called.
    if (playing_) {
      emit stopRequested();
    } else {
      emit startRequested();
    }
  });
  bindTexts(this, [this] { applyTexts(); });
  onThemeChanged(this, [this] { applyTexts(); });
  // The slider already stands at 0 and sends no valueChanged for it, so the first position is
  // drawn by hand.
  showPosition(0);
}

void TimelineController::setPeriod(ReportPeriod period) {
  // Without the blocker a period set by the owner would come back to it as periodChanged, as if
  // the user had chosen it.
  const QSignalBlocker blocker(slider_);
  slider_->setValue(reportPeriodIndex(period));
  // The blocked signal would have done this, so it is called directly.
  showPosition(slider_->value());
}

void TimelineController::setPlaying(bool playing) {
  playing_ = playing;
  // The cast rests on the constructor having created a ReportPlayButton.
  static_cast<ReportPlayButton*>(playButton_)->setPlaying(playing);
  const auto& texts = reportTexts(this).timeline();
  playButton_->setToolTip(playing ? texts.stop() : texts.play());
  playButton_->setAccessibleName(playButton_->toolTip());
}

void TimelineController::showPosition(int position) {
  period_ = kReportPeriods[std::size_t(std::clamp(position, 0, int(kReportPeriods.size()) - 1))];
  // Place 2, the week, gives 200 of 400, half of the bar.
  progress_->setValue(position * 100);
  // Comes before placeBubble(), which centres the bubble by the width its new text gives it.
  applyTexts();
  placeBubble();
}

void TimelineController::applyTexts() {
  const ColorScheme& scheme = currentTheme().colorScheme;
  title_->setText(reportTexts(this).timeline().title());
  chip_->setText(reportTimelineLabel(this, period_));
  bubble_->setText(reportTimelineLabel(this, period_));
  // No layout sizes the bubble, so it must be fitted to its text here.
  bubble_->adjustSize();
  for (int i = 0; i < labels_.size(); ++i) {
    const bool selected = kReportPeriods[std::size_t(i)] == period_;
    QLabel* label = labels_[i];
    label->setText(reportTimelineLabel(this, kReportPeriods[std::size_t(i)]));
    QFont font = label->font();
    font.setBold(selected);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, selected ? scheme.primary : currentTheme().roles.mutedText);
    label->setPalette(palette);
  }
  // Sets the button's tooltip and accessible name again in the current language; the playing state
  // stays as it was.
  setPlaying(playing_);
}

// Centres the bubble over the slider's handle, wherever the current style draws that.
void TimelineController::placeBubble() {
  if (!bubble_->isVisible()) return;
  // The option is filled by hand because QSlider's own initStyleOption() is protected. The range
  // and the position are what the style needs to find the handle.
  QStyleOptionSlider option;
  option.initFrom(slider_);
  option.orientation = Qt::Horizontal;
  option.minimum = slider_->minimum();
  option.maximum = slider_->maximum();
  option.sliderPosition = slider_->sliderPosition();
  option.sliderValue = slider_->value();
  const QRect handle = slider_->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider_);
  // The handle's rectangle is in the slider's coordinates, the bubble moves in the control's.
  const QPoint centre = slider_->mapTo(this, handle.center());
  // With the handle's centre at 120 and a bubble 50 wide, the left edge lands at 95; the bubble
  // ends 2 pixels above the slider.
  bubble_->move(centre.x() - bubble_->width() / 2, slider_->mapTo(this, QPoint(0, 0)).y() - bubble_->height() - 2);
}

void TimelineController::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // A new width moves the handle, even though its value stays.
  placeBubble();
}

// ---- StatCard --------------------------------------------------------------

StatCard::StatCard(LineIcon icon, QColor color, bool currency, QWidget* parent)
    : QWidget(parent),
      currency_(currency),
      color_(std::move(color)),
      title_(new QLabel(this)),
      value_(new QLabel(this)),
      badge_(new QWidget(this)),
      badgeText_(new QLabel(badge_)) {
  const UiScale& scale = UiScale::instance();
  // Lets a plain widget paint the background and border its style sheet gives it.
  setAttribute(Qt::WA_StyledBackground, true);
  // The style sheet below selects by this name, so the border stays off the labels inside the
  // card.
  setObjectName(QStringLiteral("reportStatCard"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(scale.margins(14));
  column->setSpacing(scale.px(8));
  auto* top = new QHBoxLayout;
  top->setSpacing(scale.px(6));
  top->addWidget(new LineIconWidget(icon, color_, 20, this));
  top->addWidget(title_, 1);
  auto* badgeRow = new QHBoxLayout(badge_);
  badgeRow->setContentsMargins(scale.margins(6, 2, 6, 2));
  badgeRow->setSpacing(scale.px(2));
  auto* up = new ReportGlyph(ReportGlyph::Kind::up, QColor(0xFF1B5E20), 12, badge_);
  auto* down = new ReportGlyph(ReportGlyph::Kind::down, QColor(0xFFB71C1C), 12, badge_);
  // setFigures() finds the two arrows by these names; rename them in both places.
  up->setObjectName(QStringLiteral("badgeUp"));
  down->setObjectName(QStringLiteral("badgeDown"));
  badgeRow->addWidget(up);
  badgeRow->addWidget(down);
  badgeRow->addWidget(badgeText_);
  badge_->setAttribute(Qt::WA_StyledBackground, true);
  top->addWidget(badge_);
  column->addLayout(top);
  QFont valueFont = value_->font();
  valueFont.setBold(true);
  valueFont.setPixelSize(scale.px(24));
  value_->setFont(valueFont);
  // A figure or an amount starts where the card's title does.
  placeDataTextAtStart(*value_);
  QPalette palette = value_->palette();
  // The figure in the card's colour, as dark as its tint needs to read.
  palette.setColor(QPalette::WindowText, currentTheme().readable(color_, reportWithAlpha(color_, 0.08)));
  value_->setPalette(palette);
  column->addWidget(value_);
  bindTheme(this, [this] {
    setStyleSheet(QStringLiteral("#reportStatCard { background: %1; border: 1px solid %2; border-radius: 14px; }")
                      .arg(reportWithAlpha(color_, 0.08).name(QColor::HexArgb),
                           reportWithAlpha(color_, 0.25).name(QColor::HexArgb)));
  });
  // Stays hidden until setFigures() brings a change other than 0.
  badge_->hide();
}

// Fills the card for one period. `change` is in percent and signed; its sign picks the arrow and
// the colours, and the badge text shows the amount alone.
void StatCard::setFigures(const QString& title, qint64 value, double change) {
  change_ = change;
  title_->setText(title);
  value_->setText(currency_ ? moneyText(MoneyForm::productReportAmount, value) : compactNumberText(value, QLocale()));
  const bool rises = change >= 0;
  // A change of 0 counts as a rise in the line above, but it shows no badge at all.
  badge_->setVisible(change != 0);
  badge_->findChild<QWidget*>(QStringLiteral("badgeUp"))->setVisible(rises);
  badge_->findChild<QWidget*>(QStringLiteral("badgeDown"))->setVisible(!rises);
  badgeText_->setText(changeBadgeText(change));
  QPalette palette = badgeText_->palette();
  palette.setColor(QPalette::WindowText, rises ? QColor(0xFF1B5E20) : QColor(0xFFB71C1C));
  badgeText_->setPalette(palette);
  badge_->setStyleSheet(QStringLiteral("QWidget { background: %1; border-radius: 8px; }")
                            .arg(rises ? QStringLiteral("#E8F5E9") : QStringLiteral("#FFEBEE")));
}

QString StatCard::valueText() const { return value_->text(); }

std::optional<QString> StatCard::badgeText() const {
  // Goes by the stored change and not by isVisible(), which is also false while the card itself is
  // off screen.
  if (change_ == 0) return std::nullopt;
  return badgeText_->text();
}

// ---- SummaryStatsWidget ----------------------------------------------------

SummaryStatsWidget::SummaryStatsWidget(QWidget* parent) : QWidget(parent), chip_(new QLabel(this)) {
  const UiScale& scale = UiScale::instance();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(scale.px(12));
  styleReportChip(chip_);
  auto* title = new QLabel(this);
  column->addLayout(reportPanelHeader(this, LineIcon::barChart, title, chip_));
  grid_ = new QGridLayout;
  grid_->setSpacing(scale.px(12));
  column->addLayout(grid_);
  // The order must match the figures in setData(), which pairs the two lists by index. The flag
  // marks the cards that print an amount of money instead of a compact count.
  cards_ = {new StatCard(LineIcon::eye, QColor(material::blue), false, this),
            new StatCard(LineIcon::shoppingBag, QColor(material::green), false, this),
            new StatCard(LineIcon::payments, QColor(0xFFFFA000), true, this),
            new StatCard(LineIcon::wallet, QColor(material::purple), true, this)};
  bindTexts(this, [this, title] { title->setText(reportTexts(this).summary().title()); });
  // Places the cards in the grid, which is still empty here.
  arrange();
}

void SummaryStatsWidget::setData(const quelva::ProductReport& report, ReportPeriod period) {
  const auto& texts = reportTexts(this).summary();
  chip_->setText(reportSummaryLabel(this, period));
  // Points into `report`, which is needed only until the loop ends.
  const std::pair<const quelva::TimeFrameTotals*, QString> figures[] = {
      {&report.totals.views, texts.views()},
      {&report.totals.sales, texts.sales()},
      {&report.totals.revenue, texts.revenue()},
      {&report.totals.profit, texts.profit()}};
  for (int i = 0; i < 4; ++i) {
    // With 12 views today and 72 in the week, the comparison is (72 - 12) / 6 = 10 and the card
    // shows 12 with a rise of 20.0%.
    const qint64 value = reportPeriodValue(*figures[i].first, period);
    const qint64 comparison = reportComparisonValue(*figures[i].first, period);
    cards_[i]->setFigures(figures[i].second, value, reportChangePercent(value, comparison));
  }
}

void SummaryStatsWidget::arrange() {
  // The width is divided by the zoom so that the choice is made in unscaled units. Without a value
  // for the width, the cards stand in one column.
  const int columns = forScreen<int>(width() / UiScale::instance().zoom(), {1, 2, 4, std::nullopt, std::nullopt}).value_or(1);
  // Resize events come often; the grid is touched only when the number of columns changes.
  if (columns == columns_) return;
  columns_ = columns;
  // Takes the card out of the grid without deleting it; it is added again below.
  for (StatCard* card : std::as_const(cards_)) grid_->removeWidget(card);
  // Clears the stretch of all four possible columns. Going from four to two, the emptied columns
  // would otherwise keep their share of the width.
  for (int c = 0; c < 4; ++c) grid_->setColumnStretch(c, 0);
  // With two columns the last card, i = 3, goes to row 1, column 1.
  for (int i = 0; i < cards_.size(); ++i) grid_->addWidget(cards_[i], i / columns, i % columns);
  for (int c = 0; c < columns; ++c) grid_->setColumnStretch(c, 1);
}

void SummaryStatsWidget::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  arrange();
}

// ---- StateStatsSection -----------------------------------------------------

StateStatsSection::StateStatsSection(const QList<StateCount>& entries, CountRange range, QWidget* parent)
    : QWidget(parent) {
  // StateDistributionWidget::list() finds the section by this name.
  setObjectName(QStringLiteral("reportStateList"));
  const UiScale& scale = UiScale::instance();
  const auto& texts = reportTexts(this).distribution();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(scale.margins(8));
  column->setSpacing(scale.px(6));
  const QColor primary = currentTheme().colorScheme.primary;
  // The wilaya's name in the interface's script, the count in the form its
  // language gives that number.
  const AppLocale locale = LocaleSettings::instance().currentLocale();
  const AlgeriaScript script = locale == AppLocale::ar ? AlgeriaScript::arabic : AlgeriaScript::latin;
  for (const StateCount& entry : entries) {
    // A key that is no known code, such as a name, is shown as it came.
    const std::optional<Wilaya> wilaya = getStateByCode(entry.key, script);
    // The share is taken over the range passed in, which spans the counts of the whole period and
    // not just the rows listed here.
    Row row{texts.wilaya(isolatedText(wilaya ? wilaya->name : entry.key)), stateCountShare(entry.count, range),
            countedText(locale, texts.orders(), entry.count, compactNumberText(entry.count, QLocale()))};
    rows_.append(row);
    auto* line = new QHBoxLayout;
    line->setSpacing(scale.px(8));
    auto* badge = new QWidget(this);
    // A box of 26 with a radius of 13 makes a circle.
    badge->setFixedSize(scale.size(26, 26));
    badge->setStyleSheet(QStringLiteral("background: %1; border-radius: %2px;")
                             .arg(reportWithAlpha(primary, 0.12).name(QColor::HexArgb))
                             .arg(scale.px(13)));
    auto* badgeLayout = new QHBoxLayout(badge);
    badgeLayout->setContentsMargins(0, 0, 0, 0);
    badgeLayout->addWidget(new ReportGlyph(ReportGlyph::Kind::pin, primary, 14, badge), 0, Qt::AlignCenter);
    line->addWidget(badge);
    auto* middle = new QVBoxLayout;
    middle->setSpacing(scale.px(4));
    auto* title = new QLabel(row.title, this);
    // The title can hold a key from the server, which must not be read as markup.
    title->setTextFormat(Qt::PlainText);
    middle->addWidget(title);
    middle->addWidget(new ReportShareBar(row.share, this));
    line->addLayout(middle, 1);
    auto* count = new QLabel(row.count, this);
    QFont bold = count->font();
    bold.setBold(true);
    count->setFont(bold);
    line->addWidget(count);
    column->addLayout(line);
  }
  // Keeps the rows together at the top when the section is taller than they need.
  column->addStretch(1);
}

// ---- StateDistributionWidget -----------------------------------------------

StateDistributionWidget::StateDistributionWidget(QWidget* parent)
    : QWidget(parent), badge_(new QLabel(this)), empty_(new QLabel(this)), emptyBox_(new QWidget(this)) {
  const UiScale& scale = UiScale::instance();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(scale.px(12));
  styleReportChip(badge_);
  badge_->setTextFormat(Qt::PlainText);
  badge_->hide();
  auto* title = new QLabel(this);
  column->addLayout(reportPanelHeader(this, LineIcon::globe, title, badge_));
  // Holds the empty box and, when there are counts, the card that draw() builds; one of them shows
  // at a time.
  body_ = new QVBoxLayout;
  body_->setContentsMargins(0, 0, 0, 0);
  column->addLayout(body_);
  auto* emptyColumn = new QVBoxLayout(emptyBox_);
  emptyColumn->setContentsMargins(scale.margins(24));
  emptyColumn->addWidget(new ReportGlyph(ReportGlyph::Kind::pin, QColor(material::grey), 40, emptyBox_), 0,
                         Qt::AlignHCenter);
  // The label was created as a child of the panel; moving it into the box lets it hide and show
  // with the box.
  empty_->setParent(emptyBox_);
  empty_->setAlignment(Qt::AlignCenter);
  empty_->setWordWrap(true);
  emptyColumn->addWidget(empty_);
  body_->addWidget(emptyBox_);
  emptyBox_->hide();
  bindTexts(this, [this, title] { title->setText(reportTexts(this).distribution().title()); });
}

// The card holds one map for each of its two forms; this returns the one in the form now chosen,
// or null without a card.
RenderAlgeriaMap* StateDistributionWidget::map() const {
  auto* screens = content_ ? content_->findChild<ForScreen*>() : nullptr;
  return screens && screens->current() ? screens->current()->findChild<RenderAlgeriaMap*>() : nullptr;
}

StateStatsSection* StateDistributionWidget::list() const {
  auto* screens = content_ ? content_->findChild<ForScreen*>() : nullptr;
  if (!screens || !screens->current()) return nullptr;
  const QList<QWidget*> lists = content_->findChildren<QWidget*>(QStringLiteral("reportStateList"));
  // Both forms hold a list of the same name, so the one inside the current form is picked. The
  // cast rests on StateStatsSection alone setting that name.
  for (QWidget* list : lists)
    if (screens->current()->isAncestorOf(list)) return static_cast<StateStatsSection*>(list);
  return nullptr;
}

void StateDistributionWidget::setData(const quelva::ProductReport& report, ReportPeriod period) {
  // The owner calls this on each state change, also when only playback starts or stops. Drawing
  // again for the same data would replace the maps and start them at their initial scale.
  if (report_ && *report_ == report && period_ == period && content_) return;
  report_ = report;
  period_ = period;
  draw();
}

void StateDistributionWidget::select(const AlgeriaStateModel& state) {
  selected_ = state;
  // The map that was tapped is still inside its own handler: the new one
  // comes in a later turn of the event loop.
  QTimer::singleShot(0, this, [this] { draw(); });
}

void StateDistributionWidget::draw() {
  if (content_) {
    // Hidden at once, so the old card does not show beside the new one, and deleted later, from
    // the event loop. Clearing the pointer makes map() and list() stop finding it.
    content_->hide();
    content_->deleteLater();
    content_ = nullptr;
  }
  badge_->setVisible(selected_.has_value());
  if (selected_) badge_->setText(selected_->properties.nameAr.value_or(QString()));
  if (!report_) return;
  const QList<StateCount> counts = reportStateCounts(report_->totals.states, period_);
  const std::optional<CountRange> range = stateCountRange(counts);
  // No counts for the period: the text names the period, and `content_` stays null, so the next
  // setData() draws again even for equal data.
  if (!range) {
    empty_->setText(reportTexts(this).distribution().empty(reportSummaryLabel(this, period_)));
    emptyBox_->show();
    return;
  }
  emptyBox_->hide();
  const QList<StateCount> ranked = rankedStateCounts(counts);

  // The style function outlives this call and is copied into both maps; the shared pointer lets
  // the copies use one table.
  auto lookup = std::make_shared<QHash<QString, qint64>>();
  for (const StateCount& c : counts) lookup->insert(c.key, c.count);
  const CountRange span = *range;
  const auto style = [lookup, span](const QWidget*, const AlgeriaStateModel& state, bool isHovered, bool isSelected) {
    const Properties& p = state.properties;
    qint64 count = 0;
    // The server's key may be a code or a name, so the code is tried first, then the two names;
    // the first hit wins. A wilaya found under none of them counts as 0.
    for (const std::optional<QString>* key : {&p.ref, &p.nameEn, &p.name}) {
      const auto found = lookup->constFind(key->value_or(QString()));
      if (found != lookup->constEnd()) {
        count = *found;
        break;
      }
    }
    const Theme& theme = currentTheme();
    const QColor mixed = stateFillMix(theme.colorScheme.primary, stateCountShare(count, span));
    StateStyle result;
    // Selection wins over hovering, here and in the width of the border.
    result.fillColor = isSelected ? theme.colorScheme.secondary : isHovered ? reportWithAlpha(mixed, 0.8) : mixed;
    result.borderColor = reportWithAlpha(theme.colorScheme.outline, 0.5);
    result.borderWidth = isSelected ? 2 : isHovered ? 1.5 : 1;
    if (isSelected) {
      // A theme may leave its shadow colour unset; black stands in for it.
      const QColor shadow = theme.colorScheme.shadow.isValid() ? theme.colorScheme.shadow : QColor(Qt::black);
      result.shadow = StateStyle::Shadow{reportWithAlpha(shadow, 0.5), QPointF(2, 2), 8};
    }
    return result;
  };
  // Builds a new map on each call, because the two forms each need their own: a widget has one
  // parent.
  const auto makeMap = [this, style](QWidget* parent) {
    RenderAlgeriaMap::Options options;
    options.styleBuilder = style;
    // The map sits inside the card, a child of this panel, so it does not outlive the captured
    // `this`.
    options.onStateTap = [this](const AlgeriaStateModel& state) { select(state); };
    options.showLabels = false;
    options.labelMinScale = 1.5;
    options.initialScale = 1.0;
    options.minScale = 0.5;
    options.maxScale = 10.0;
    auto* map = new RenderAlgeriaMap(std::move(options), parent);
    map->setFixedHeight(UiScale::instance().px(300));
    return map;
  };

  const UiScale& scale = UiScale::instance();
  // A new card each time, since the style function and the lists are tied to the counts of this
  // one drawing.
  content_ = new QWidget(this);
  content_->setObjectName(QStringLiteral("reportDistributionCard"));
  content_->setAttribute(Qt::WA_StyledBackground, true);
  content_->setStyleSheet(QStringLiteral("#reportDistributionCard { border: 1px solid %1; border-radius: 14px; }")
                              .arg(reportWithAlpha(currentTheme().colorScheme.outline, 0.5).name(QColor::HexArgb)));
  auto* cardLayout = new QVBoxLayout(content_);
  cardLayout->setContentsMargins(scale.margins(8));

  auto* narrow = new QWidget;
  auto* narrowColumn = new QVBoxLayout(narrow);
  narrowColumn->setContentsMargins(0, 0, 0, 0);
  narrowColumn->addWidget(makeMap(narrow));
  // Under the map go the five highest counts, or fewer when the period has fewer. The shares still
  // use the full range, so the top row's bar is full unless all counts are equal, when each bar is
  // half full.
  narrowColumn->addWidget(new StateStatsSection(ranked.mid(0, 5), span, narrow));

  auto* medium = new QWidget;
  auto* mediumRow = new QHBoxLayout(medium);
  mediumRow->setContentsMargins(0, 0, 0, 0);
  // Beside the list, the map takes two thirds of the spare width; there is room here for ten rows.
  mediumRow->addWidget(makeMap(medium), 2);
  mediumRow->addWidget(new StateStatsSection(ranked.mid(0, 10), span, medium), 1);

  auto* screens = new ForScreen(narrow, medium, nullptr, ForScreen::WidthOf::layoutBuilder, content_);
  cardLayout->addWidget(screens);
  body_->addWidget(content_);
  // A child added to a widget that is already on screen stays hidden until it is shown.
  content_->show();
  screens->choose();
}

}  // namespace ravureda

#include "moc_product_report_panels.cpp"
