/*
 * Draws a store's Ecotrack figures as a card with two views, finance and statistics.
 * EcotrackSummaryCard owns a bloc: presses add events to it, and each state change comes back
 * through onState, which either builds the card again or, when nothing but the view differs, swaps
 * the section under a cross-fade. shown_ records the state last drawn and is what a new state is
 * compared with. Language and theme changes also build the card again, since colours and texts are
 * fixed when the labels are made. The small tile functions are stateless and turn figures into
 * widgets.
 */
#include "quelva_ravureda/src/integrations/widgets/ecotrack_summary_card.h"

#include "quelva/integrations/ecotrack/ecotrack_delivery_integration_api.h"
#include "quelva/integrations/store_integrations.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_integrations.h"
#include "quelva_ravureda/i18n/strings_app_pos.h"
#include "quelva_ravureda/i18n/strings_integrations.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/integrations/bloc/ecotrack_summary_bloc.h"
#include "quelva_ravureda/src/integrations/carrier_card_kit.h"
#include "quelva_ravureda/src/integrations/widgets/integration_card.h"
#include "quelva_ravureda/src/router/route_location.h"
#include "quelva_ravureda/src/widgets/animation_controller.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/quelva_animated_logo.h"
#include "quelva_ravureda/src/widgets/quelva_card.h"
#include "quelva_ravureda/src/widgets/data_text.h"

#include <QAbstractButton>
#include <QConicalGradient>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <chrono>
#include <cmath>

namespace ravureda {

// Drops the decimals toward zero instead of rounding: 1234.9 gives "1234" and -0.7 gives "0". No
// thousands separator is added.
QString ecotrackSummaryFigure(double figure) { return QString::number(static_cast<qint64>(std::trunc(figure))); }

// A whole of 0 gives "0.0%" rather than a division by zero. The result is not capped: 1 of 3 gives
// "33.3%", 3 of 2 gives "150.0%".
QString ecotrackRatioText(double part, double whole) {
  const double ratio = whole == 0 ? 0.0 : part / whole;
  return QString::number(ratio * 100, 'f', 1) + QLatin1Char('%');
}

namespace {

const Translations& ecoSummaryTexts() { return LocaleSettings::instance().currentTranslations(); }

// The two shares' bar: green then orange, in proportion, or "—" when both are 0.
class EcotrackDistributionBar final : public QWidget {
 public:
  // Fixes the height alone; the width comes from the layout, and the shares are worked out from it
  // at each paint.
  EcotrackDistributionBar(double a, double b) : a_(a), b_(b) { setFixedHeight(UiScale::instance().px(10)); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ThemeRoles& roles = currentTheme().roles;
    const double sum = a_ + b_;
    // Shares are rounded to a thousandth, and a sum of 0 leaves both at 0 so that the empty track
    // shows. With 1 and 2 they are 0.333 and 0.667.
    const double share = sum == 0 ? 0 : std::round(a_ / sum * 1000) / 1000;
    const double other = sum == 0 ? 0 : std::round(b_ / sum * 1000) / 1000;
    const QRectF all = rect();
    QPainterPath clip;
    clip.addRoundedRect(all, all.height() / 2, all.height() / 2);
    // Set before the fills, so that the track and both shares get the rounded ends without being
    // shaped themselves.
    painter.setClipPath(clip);
    painter.fillRect(all, withOpacity(currentTheme().colorScheme.outline, 12));
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const double first = all.width() * share;
    const double second = all.width() * other;
    // The green share starts at the reading side. At a width of 200 with shares 0.25 and 0.75,
    // green covers 0 to 50 and orange 50 to 200; right to left, green covers 150 to 200 and orange
    // 0 to 150.
    QRectF green(rtl ? all.right() - first : all.left(), all.top(), first, all.height());
    QRectF orange(rtl ? green.left() - second : green.right(), all.top(), second, all.height());
    painter.fillRect(green, withOpacity(roles.success, 85));
    painter.fillRect(orange, withOpacity(roles.warning, 85));
  }

 private:
  double a_, b_;
};

// The pixel size is given unscaled and scaled here. The colour passes through the theme's
// readable() and is then fixed in the label's style sheet, so a new theme reaches the label only
// when it is made again.
QLabel* ecoSummaryLine(const QString& text, const QColor& color, int pixels, bool bold) {
  auto* label = carrierTextLine(text);
  QFont font = label->font();
  font.setPixelSize(UiScale::instance().px(pixels));
  font.setBold(bold);
  label->setFont(font);
  label->setStyleSheet(QStringLiteral("color: %1;").arg(currentTheme().readable(color).name()));
  return label;
}

// The name goes to the tile's body and, with "Value" added, to the figure, so either can be found
// by object name.
QWidget* ecoMetricTile(const QString& name, const QString& label, double figure, const QColor& color) {
  auto* body = new QWidget;
  body->setObjectName(name);
  auto* column = new QVBoxLayout(body);
  auto* head = ecoSummaryLine(label, currentTheme().roles.mutedText, 12, false);
  head->setWordWrap(false);
  column->addWidget(head);
  auto* value = ecoSummaryLine(ecotrackSummaryFigure(figure), color, 20, true);
  value->setObjectName(name + QStringLiteral("Value"));
  // Under its caption: the digits would set it at the left in Arabic.
  placeDataTextAtStart(*value);
  column->addWidget(value);
  return new QuelvaCard(body);
}

QWidget* ecoProgressTile(const QString& name, const QString& label, double part, double whole, const QColor& color) {
  auto* body = new QWidget;
  body->setObjectName(name);
  auto* column = new QVBoxLayout(body);
  column->addWidget(ecoSummaryLine(QStringLiteral("↗ ") + label, currentTheme().roles.mutedText, 12, false));
  auto* row = new QHBoxLayout;
  auto* bar = new QProgressBar;
  // A thousand steps let the bar move by a tenth of a percent, the precision of the text beside
  // it.
  bar->setRange(0, 1000);
  const double ratio = whole == 0 ? 0 : part / whole;
  // The bar is held between empty and full while the text is not: 1 of 3 sets 333, and 3 of 2 sets
  // 1000 beside "150.0%".
  bar->setValue(static_cast<int>(std::min(1.0, std::max(0.0, ratio)) * 1000));
  bar->setTextVisible(false);
  bar->setMaximumHeight(UiScale::instance().px(6));
  row->addWidget(bar, 1);
  auto* value = ecoSummaryLine(ecotrackRatioText(part, whole), color, 18, true);
  value->setObjectName(name + QStringLiteral("Value"));
  row->addWidget(value);
  column->addLayout(row);
  return new QuelvaCard(body);
}

// Both shares are measured against a + b, not against an outside total: 30 and 10 read "75.0%" and
// "25.0%". When the sum is 0 the end label is a dash and both legends read "0.0%".
QWidget* ecoDistribution(const QString& aLabel, double a, const QString& bLabel, double b) {
  auto* body = new QWidget;
  auto* column = new QVBoxLayout(body);
  auto* row = new QHBoxLayout;
  row->addWidget(new EcotrackDistributionBar(a, b), 1);
  auto* end = carrierTextLine(a + b == 0 ? QStringLiteral("—") : QStringLiteral("100%"));
  end->setObjectName(QStringLiteral("ecotrackDistributionEnd"));
  row->addWidget(end);
  column->addLayout(row);
  const ThemeRoles& roles = currentTheme().roles;
  auto* legend = new QHBoxLayout;
  legend->addWidget(ecoSummaryLine(QStringLiteral("● ") + aLabel + QLatin1Char(' ') + ecotrackRatioText(a, a + b),
                                   roles.success, 12, false));
  legend->addWidget(ecoSummaryLine(QStringLiteral("● ") + bLabel + QLatin1Char(' ') + ecotrackRatioText(b, a + b),
                                   roles.warning, 12, false));
  legend->addStretch();
  column->addLayout(legend);
  return body;
}

// The header's round badge: the mark in white on a sweep of the account's
// colours, over a soft shadow. Painted, so that no style sheet can reshape it.
class EcotrackSummaryBadge final : public QAbstractButton {
 public:
  EcotrackSummaryBadge() {
    setObjectName(QStringLiteral("ecotrackSummaryBadge"));
    setFixedSize(UiScale::instance().px(44), UiScale::instance().px(44));
    setCursor(Qt::PointingHandCursor);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Theme& theme = currentTheme();
    const double shadow = UiScale::instance().px(2);
    // Leaves room for the shadow inside the widget. With a shadow of 2 in a 44 px square, the disc
    // is 40 px wide and high, from 2 across and 1 down; its shadow, moved down by 2, ends at 43
    // and is not cut off.
    const QRectF disc = QRectF(rect()).adjusted(shadow, shadow * 0.5, -shadow, -shadow * 1.5);
    painter.setPen(Qt::NoPen);
    painter.setBrush(withOpacity(theme.roles.shadow, 25));
    painter.drawEllipse(disc.translated(0, shadow));
    // The sweep begins at the top of the disc. Its first and last stops share one colour, so no
    // seam shows where the turn closes.
    QConicalGradient sweep(disc.center(), 90);
    sweep.setColorAt(0.0, theme.roles.info);
    sweep.setColorAt(0.4, theme.colorScheme.tertiary);
    sweep.setColorAt(0.75, theme.colorScheme.primary);
    sweep.setColorAt(1.0, theme.roles.info);
    painter.setBrush(sweep);
    painter.drawEllipse(disc);
    QFont font = painter.font();
    font.setPixelSize(static_cast<int>(disc.height() * 0.45));
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(theme.roles.onAccent);
    painter.drawText(disc, Qt::AlignCenter, QStringLiteral("E"));
  }
};

// One half of the view toggle: chosen, it is tinted and outlined in the
// primary colour with its icon and label in that colour; the other half is
// neutral and dimmed. The change moves over 250 ms.
class EcotrackSummarySegment final : public QPushButton {
 public:
  // The first state is set before the signals are connected, so a segment appears in its final
  // look without a move. For the same reason the property has to be set by hand here.
  EcotrackSummarySegment(const QString& label, LineIcon icon, bool chosen)
      : QPushButton(label), icon_(icon), chosenLevel_(std::chrono::milliseconds(250), this) {
    setCheckable(true);
    setChecked(chosen);
    chosenLevel_.setValue(chosen ? 1.0 : 0.0);
    setProperty("chosenLevel", chosen ? 1.0 : 0.0);
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(UiScale::instance().px(40));
    // The label's own width is left out of the layout, so the two halves stay equal however long
    // their texts are; paintEvent shortens a label that does not fit.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // Kept as a property too, so the move can be followed from outside.
    connect(&chosenLevel_, &AnimationController::valueChanged, this, [this](double level) {
      setProperty("chosenLevel", level);
      update();
    });
    // Follows toggled, not clicked, so a change made by setChecked in code moves as well. Setting
    // the value it already has emits nothing and starts no move.
    connect(this, &QAbstractButton::toggled, this, [this](bool on) {
      if (on) chosenLevel_.forward();
      else chosenLevel_.reverse();
    });
  }

 protected:
  // Replaces the push button's painting altogether, so the look depends on the level and the
  // theme, not on the widget style.
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Theme& theme = currentTheme();
    const double level = std::clamp(chosenLevel_.value(), 0.0, 1.0);
    // Blends each channel, alpha included, in a straight line: level 0 gives the first colour, 1
    // the second, 0.5 the midpoint.
    const auto mix = [level](const QColor& from, const QColor& to) {
      return QColor::fromRgbF(static_cast<float>(from.redF() + (to.redF() - from.redF()) * level),
                              static_cast<float>(from.greenF() + (to.greenF() - from.greenF()) * level),
                              static_cast<float>(from.blueF() + (to.blueF() - from.blueF()) * level),
                              static_cast<float>(from.alphaF() + (to.alphaF() - from.alphaF()) * level));
    };
    const QColor primary = theme.colorScheme.primary;
    const QColor fill = mix(withOpacity(theme.colorScheme.outline, 8), withOpacity(primary, 12));
    // Starts from the primary colour at no opacity, not from transparent black, so the outline
    // fades in without passing through a darker tint.
    const QColor border = mix(withOpacity(primary, 0), primary);
    const QColor ink = mix(theme.roles.mutedText, primary);
    const double radius = UiScale::instance().px(10);
    // Half a pixel in on each side keeps the one-pixel outline inside the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(border, 1));
    painter.setBrush(fill);
    painter.drawRoundedRect(box, radius, radius);

    QFont font = this->font();
    // Weight is not blended; it switches halfway through the move. The metrics below are taken
    // from this same font, so the shortened label fits in either weight.
    font.setBold(level >= 0.5);
    painter.setFont(font);
    const int iconSize = UiScale::instance().px(18);
    const int gap = UiScale::instance().px(6);
    const int padding = UiScale::instance().px(8);
    const QFontMetrics metrics(font);
    // What is left for the label, not below 0. At scale 1 a width of 120 leaves 120 - 16 - 18 - 6
    // = 80.
    const int room = std::max(0, width() - 2 * padding - iconSize - gap);
    const QString label = metrics.elidedText(text(), Qt::ElideRight, room);
    const int used = iconSize + gap + metrics.horizontalAdvance(label);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const int start = (width() - used) / 2;
    // Icon and label are centred as one group, mirrored right to left. At width 120 with a 60 px
    // label the group is 84 wide and starts at 18: the icon is at 18 and the text at 42, or the
    // text at 18 and the icon at 84.
    const QRect iconBox(rtl ? width() - start - iconSize : start, (height() - iconSize) / 2, iconSize, iconSize);
    paintLineIcon(painter, iconBox, icon_, ink);
    const QRect textBox(rtl ? start : start + iconSize + gap, 0, used - iconSize - gap, height());
    painter.setPen(ink);
    painter.drawText(textBox, Qt::AlignVCenter | startSide(*this) | Qt::TextSingleLine, label);
  }

 private:
  LineIcon icon_;
  AnimationController chosenLevel_;
};

// Over the section while the view changes: the old section's picture fading
// out as the new one's fades in. Clicks pass to the new section beneath.
class EcotrackSummaryCrossFade final : public QWidget {
 public:
  EcotrackSummaryCrossFade(QPixmap from, QWidget* parent) : QWidget(parent), from_(std::move(from)) {
    setObjectName(QStringLiteral("ecotrackSummaryCrossFade"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }
  void setPictures(QPixmap to) { to_ = std::move(to); }
  // 0 shows the old picture alone, 1 the new one alone.
  void setProgress(double progress) {
    progress_ = progress;
    update();
  }
  [[nodiscard]] double progress() const { return progress_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    // The card's own surface under both pictures, so neither shows through.
    painter.fillRect(rect(), currentTheme().cardColor);
    // The new picture is laid over the already faded old one. At 0.5 a pixel is half new picture,
    // a quarter old one and a quarter card surface.
    painter.setOpacity(1.0 - progress_);
    painter.drawPixmap(0, 0, from_);
    painter.setOpacity(progress_);
    painter.drawPixmap(0, 0, to_);
  }

 private:
  QPixmap from_;
  QPixmap to_;
  double progress_ = 0;
};

constexpr std::chrono::milliseconds kEcotrackSummaryCrossFade{350};

// The card draws its holder's state; its segments, "Refresh", the badge and
// the open button send events or open the integrations page.
class EcotrackSummaryCard final : public QWidget {
 public:
  // The state signal is connected before Load is added, so no answer can slip by. The first render
  // comes after Load, when the bloc can already report itself busy and the card can show the
  // loading box.
  EcotrackSummaryCard(quelva::Store store, std::function<void(const QString&)> open)
      : bloc_(new EcotrackSummaryBloc(std::move(store), this)),
        open_(std::move(open)),
        fade_(new AnimationController(kEcotrackSummaryCrossFade, this)) {
    setObjectName(QStringLiteral("ecotrackSummaryCard"));
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    connect(bloc_, &BlocBase::stateChanged, this, [this] { onState(); });
    // The controller runs evenly and the easing is applied here. Its value also changes when no
    // overlay exists, so the pointer is checked.
    connect(fade_, &AnimationController::valueChanged, this, [this](double value) {
      if (crossFade_) crossFade_->setProgress(easeInOutCurve().valueForProgress(value));
    });
    connect(fade_, &AnimationController::finished, this, [this] { endCrossFade(); });
    bloc_->add(ecotrack_summary_event::Load{});
    // The texts and colours are set as the card is built: a new language or
    // theme builds it again.
    onLanguageChange(this, [this] { render(); });
    onThemeChanged(this, [this] { render(); });
    render();
  }

 private:
  // The cross-fade needs a section already on screen and figures equal to those drawn. Switching
  // to statistics on unchanged figures fades; new figures, a load or an error build the whole card
  // again, even if the view changed at the same time.
  void onState() {
    const EcotrackSummaryState& state = bloc_->state();
    const bool onlyTheView = section_ && !state.loading && !state.error && state.finance == shown_.finance &&
                             state.stats == shown_.stats && !shown_.loading && !shown_.error;
    if (onlyTheView && state.view != shown_.view) {
      // Must come first: crossFadeSection reads the new view from shown_.
      shown_ = state;
      crossFadeSection();
      return;
    }
    render();
  }

  // Ends a running fade first, then forgets the section and its layout, which go away with the
  // card's body.
  void clear() {
    endCrossFade();
    section_ = nullptr;
    sections_ = nullptr;
    // takeAt hands over the layout item but not its widget, so the two are released separately.
    // The widget is hidden at once and deleted later, as it may still be handling the click that
    // led here.
    while (QLayoutItem* item = column_->takeAt(0)) {
      if (QWidget* widget = item->widget()) {
        widget->hide();
        widget->deleteLater();
      }
      delete item;
    }
  }

  // The height is an unscaled minimum, so a longer text can make the box taller. The stretches
  // keep the content in the middle.
  QWidget* stateBox(int height, QWidget* content) {
    auto* box = new QWidget;
    auto* inner = new QVBoxLayout(box);
    inner->addStretch();
    inner->addWidget(content, 0, Qt::AlignCenter);
    inner->addStretch();
    box->setMinimumHeight(UiScale::instance().px(height));
    return new QuelvaCard(box);
  }

  // Clears the card and builds one of four forms, tested in this order: loading, error, no
  // figures, figures. Each early form returns, so the last part can rely on both sets of figures
  // being there.
  void render() {
    clear();
    const EcotrackSummaryState& state = bloc_->state();
    // Set before the parts are built, because toggle() takes the chosen segment from it.
    shown_ = state;
    const auto& f = ecoSummaryTexts().app().integrations().ecotrack().finance();
    const ThemeRoles& roles = currentTheme().roles;
    // Before the first answer the card is loading too.
    if (state.loading || (!state.error && !state.finance && !state.stats && bloc_->isBusy())) {
      auto* content = new QWidget;
      auto* lines = new QVBoxLayout(content);
      auto* logo = new QuelvaAnimatedLogo;
      logo->setFixedSize(UiScale::instance().px(48), UiScale::instance().px(48));
      lines->addWidget(logo, 0, Qt::AlignCenter);
      auto* text = ecoSummaryLine(f.loadingFinancialData(), roles.mutedText, 13, false);
      text->setObjectName(QStringLiteral("ecotrackSummaryLoading"));
      lines->addWidget(text, 0, Qt::AlignCenter);
      column_->addWidget(stateBox(140, content));
      return;
    }
    if (state.error) {
      auto* content = new QWidget;
      auto* lines = new QVBoxLayout(content);
      lines->addWidget(ecoSummaryLine(QStringLiteral("⚠"), roles.warning, 24, false), 0, Qt::AlignCenter);
      auto* text = ecoSummaryLine(f.failedLoadFinancialData(), roles.danger, 13, false);
      text->setObjectName(QStringLiteral("ecotrackSummaryError"));
      lines->addWidget(text, 0, Qt::AlignCenter);
      auto* refresh = new QPushButton(QStringLiteral("⟳ ") + f.refresh());
      refresh->setObjectName(QStringLiteral("ecotrackSummaryRefresh"));
      refresh->setFlat(true);
      // Sends the same event as the constructor, so a retry takes the same path as the first load.
      connect(refresh, &QPushButton::clicked, this, [this] { bloc_->add(ecotrack_summary_event::Load{}); });
      lines->addWidget(refresh, 0, Qt::AlignCenter);
      column_->addWidget(stateBox(140, content));
      return;
    }
    // One set of figures is not enough: the toggle offers both views, and sectionOf dereferences
    // the one asked for.
    if (!state.finance || !state.stats) {
      column_->addWidget(stateBox(120, ecoSummaryLine(f.noFinancialDataAvailable(), roles.mutedText, 13, false)));
      return;
    }
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setSpacing(UiScale::instance().px(10));
    column->addLayout(header());
    column->addLayout(toggle());
    // The section has a layout to itself, so that it can be replaced while the header and the
    // toggle stay in place.
    sections_ = new QVBoxLayout;
    sections_->setContentsMargins(0, 0, 0, 0);
    section_ = sectionOf(state);
    sections_->addWidget(section_);
    column->addLayout(sections_);
    auto* card = new QuelvaCard(body);
    card->setObjectName(QStringLiteral("ecotrackSummaryFigures"));
    column_->addWidget(card);
  }

  // Call it only with a state that holds both finance and stats; neither is checked here.
  QWidget* sectionOf(const EcotrackSummaryState& state) {
    return state.view == EcotrackSummaryView::stats ? statsSection(*state.stats) : financeSection(*state.finance);
  }

  // The new section takes the old one's place at once; a picture of each
  // covers it while the one fades into the other.
  void crossFadeSection() {
    // A second switch during a fade ends that fade, so at most one overlay exists.
    endCrossFade();
    QWidget* old = section_;
    QWidget* host = old->parentWidget();
    // The picture and the position must be taken while the old section is still laid out and
    // visible.
    const QPixmap from = old->grab();
    const QPoint at = old->pos();
    section_ = sectionOf(shown_);
    sections_->replaceWidget(old, section_);
    old->hide();
    old->deleteLater();
    // The segments outlive the switch, so their checked state is brought in line here, which
    // starts their own move. render() has no need of this, as it makes new segments.
    for (QPushButton* segment : segments_)
      if (segment) segment->setChecked(segment->property("stats").toBool() == (shown_.view == EcotrackSummaryView::stats));
    // Lays the new section out now instead of at the next event loop pass; its size and picture
    // are needed just below.
    host->layout()->activate();
    crossFade_ = new EcotrackSummaryCrossFade(from, host);
    // A pixmap's size is in device pixels, so it is divided by its ratio: 800 wide at ratio 2 is
    // 400. The overlay takes the larger of both sizes, so an old section of 400 by 300 and a new
    // one of 400 by 380 give 400 by 380.
    const QSize size = section_->size().expandedTo(from.size() / from.devicePixelRatio());
    crossFade_->setGeometry(QRect(at, size));
    crossFade_->setPictures(section_->grab());
    crossFade_->show();
    crossFade_->raise();
    // The previous fade left the value at its end or partway, so it is rewound first. The overlay
    // is already in crossFade_ and follows from the first step.
    fade_->setValue(0);
    fade_->forward();
  }

  // Serves both the natural end of a fade and an early stop. Without an overlay it does nothing,
  // so callers need not check.
  void endCrossFade() {
    if (!crossFade_) return;
    fade_->stop();
    crossFade_->hide();
    crossFade_->deleteLater();
    crossFade_ = nullptr;
  }

  QHBoxLayout* header() {
    const auto& f = ecoSummaryTexts().app().integrations().ecotrack().finance();
    auto* row = new QHBoxLayout;
    row->setSpacing(UiScale::instance().px(12));
    auto* badge = new EcotrackSummaryBadge;
    row->addWidget(badge, 0, Qt::AlignVCenter);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(UiScale::instance().px(2));
    auto* title = ecoSummaryLine(ecoSummaryTexts().app().integrations().ecotrack().ecotrack(),
                                 currentTheme().colorScheme.onSurface, 17, true);
    QFont heavy = title->font();
    heavy.setWeight(QFont::ExtraBold);
    title->setFont(heavy);
    title->setObjectName(QStringLiteral("ecotrackSummaryTitle"));
    titles->addWidget(title);
    titles->addWidget(ecoSummaryLine(f.financialSummary(), currentTheme().roles.mutedText, 12, false));
    row->addLayout(titles, 1);
    // Shared by the badge and the icon button. With no open function given, a press does nothing.
    auto openIntegrations = [this] {
      if (open_) open_(storeLocation(bloc_->storeId(), {QStringLiteral("integrations")}));
    };
    // The cards' own round icon button.
    QPushButton* go = integrationIconButton(QStringLiteral("⧉"),
                                            ecoSummaryTexts().app().integrations().integrations(), openIntegrations);
    go->setObjectName(QStringLiteral("ecotrackSummaryOpen"));
    connect(badge, &QAbstractButton::clicked, this, openIntegrations);
    row->addWidget(go);
    return row;
  }

  QHBoxLayout* toggle() {
    const auto& t = ecoSummaryTexts().app().integrations().ecotrack();
    auto* row = new QHBoxLayout;
    // The entries left from the last build point to segments that are going away.
    segments_.clear();
    auto segment = [this, row](const QString& name, const QString& label, LineIcon icon, EcotrackSummaryView view) {
      auto* button = new EcotrackSummarySegment(label, icon, shown_.view == view);
      button->setObjectName(name);
      // Read back by crossFadeSection to tell which view a segment stands for.
      button->setProperty("stats", view == EcotrackSummaryView::stats);
      // A checkable button has already flipped itself when clicked arrives. It is put back to
      // match shown_, and the bloc's answer to Show then moves both segments together; pressing
      // the chosen one leaves it on.
      connect(button, &QPushButton::clicked, this, [this, view, button] {
        // The state, not the press, says which segment is on.
        button->setChecked(shown_.view == view);
        bloc_->add(ecotrack_summary_event::Show{view});
      });
      segments_.append(button);
      row->addWidget(button, 1);
    };
    segment(QStringLiteral("ecotrackSummaryFinanceTab"), t.finance().financialSummary(), LineIcon::wallet,
            EcotrackSummaryView::finance);
    segment(QStringLiteral("ecotrackSummaryStatsTab"), t.statistics().statistics(), LineIcon::barChart,
            EcotrackSummaryView::stats);
    return row;
  }

  // The three tiles show net figures, while the rate and the bar use the amounts before fees, so
  // the percentages need not match the tiles. Amounts of 750 collected and 250 not collected give
  // "75.0%".
  QWidget* financeSection(const quelva::EcotrackFinanceData& d) {
    const auto& f = ecoSummaryTexts().app().integrations().ecotrack().finance();
    const ThemeRoles& roles = currentTheme().roles;
    auto* section = new QWidget;
    auto* grid = new QGridLayout(section);
    grid->setContentsMargins(0, 0, 0, 0);
    // The two tiles of a row share it equally.
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    grid->addWidget(ecoMetricTile(QStringLiteral("ecotrackCollected"), f.totalCollected(), d.encaissed, roles.success), 0, 0);
    grid->addWidget(ecoMetricTile(QStringLiteral("ecotrackNotCollected"), f.notCollected(), d.notEncaissed, roles.warning), 0, 1);
    grid->addWidget(ecoMetricTile(QStringLiteral("ecotrackReceived"), f.receivedFunds(), d.paymentReady, roles.info), 1, 0);
    grid->addWidget(ecoProgressTile(QStringLiteral("ecotrackCollectionRate"), f.collectionRate(), d.amountsEncaissed,
                                    d.amountsEncaissed + d.amountsNotEncaissed, currentTheme().colorScheme.tertiary),
                    1, 1);
    grid->addWidget(ecoDistribution(f.totalCollected(), d.amountsEncaissed, f.notCollected(), d.amountsNotEncaissed), 2,
                    0, 1, 2);
    return section;
  }

  QWidget* statsSection(const quelva::EcotrackStatisticsData& stats) {
    const auto& t = ecoSummaryTexts().app().integrations().ecotrack();
    const ThemeRoles& roles = currentTheme().roles;
    const quelva::EcotrackGlobalStats& g = stats.global;
    const quelva::EcotrackTodayActivity& today = stats.todayAct;
    auto* section = new QWidget;
    auto* grid = new QGridLayout(section);
    grid->setContentsMargins(0, 0, 0, 0);
    // The two tiles of a row share it equally.
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    // Counts become doubles because the tile functions take doubles. A total of 0 gives rates of
    // "0.0%".
    const double total = double(g.total);
    grid->addWidget(ecoMetricTile(QStringLiteral("ecotrackTotal"), t.statistics().total(), total, roles.info), 0, 0);
    grid->addWidget(ecoMetricTile(QStringLiteral("ecotrackDelivered"), t.statistics().delivered(), double(g.livred),
                                  roles.success), 0, 1);
    grid->addWidget(ecoMetricTile(QStringLiteral("ecotrackReturns"), t.statistics().returns(), double(g.retours),
                                  roles.warning), 1, 0);
    grid->addWidget(ecoMetricTile(QStringLiteral("ecotrackProcessing"), t.statistics().processing(),
                                  double(g.enTraitement), currentTheme().colorScheme.tertiary), 1, 1);
    grid->addWidget(ecoProgressTile(QStringLiteral("ecotrackDeliveryRate"), t.finance().deliveryRate(), double(g.livred),
                                    total, currentTheme().colorScheme.primary), 2, 0);
    grid->addWidget(ecoProgressTile(QStringLiteral("ecotrackReturnRate"), t.finance().returnRate(), double(g.retours),
                                    total, roles.danger), 2, 1);
    // Today's deliveries are measured against today's expedie count, not the overall total, so 12
    // against 10 reads "120.0%" beside a full bar.
    grid->addWidget(ecoProgressTile(QStringLiteral("ecotrackTodaySuccess"), t.finance().todaySuccess(),
                                    double(today.delivered), double(today.expedie), roles.info), 3, 0, 1, 2);
    // These shares are of delivered plus returned, unlike the two rates above. With a total of
    // 100, 60 delivered and 20 returned, the rates read "60.0%" and "20.0%" but the bar's legend
    // "75.0%" and "25.0%".
    grid->addWidget(ecoDistribution(t.statistics().delivered(), double(g.livred), t.statistics().returns(),
                                    double(g.retours)), 4, 0, 1, 2);
    return section;
  }

  // A child of the card, like fade_, so both are deleted with it.
  EcotrackSummaryBloc* bloc_;
  std::function<void(const QString&)> open_;
  AnimationController* fade_;
  QVBoxLayout* column_;
  // What the card draws now, to tell a change of view from new figures.
  EcotrackSummaryState shown_;
  // Set while the figures are drawn; null in the loading, error and empty forms.
  QVBoxLayout* sections_ = nullptr;
  QPointer<QWidget> section_;
  QPointer<EcotrackSummaryCrossFade> crossFade_;
  // Weak pointers, because a rebuild deletes the buttons while the list still names them until
  // toggle() fills it again.
  QList<QPointer<QPushButton>> segments_;
};

}  // namespace

// Without a store or an Ecotrack entry it gives an empty widget of no size instead of null, so the
// caller can place the result without a check. An entry that is not active still gets the full
// card. The result has no parent yet, and the caller takes it over.
QWidget* ecotrackSummaryCard(const std::optional<quelva::Store>& store, std::function<void(const QString&)> open) {
  if (!store || !store->integrations.ecotrack) {
    auto* none = new QWidget;
    none->setObjectName(QStringLiteral("ecotrackSummaryNone"));
    none->setFixedSize(0, 0);
    return none;
  }
  return new EcotrackSummaryCard(*store, std::move(open));
}

}  // namespace ravureda
