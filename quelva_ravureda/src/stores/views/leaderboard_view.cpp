#include "quelva_ravureda/src/stores/views/leaderboard_view.h"

#include "quelva/leaderboard/leaderboard.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_leaderboard.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/router/page_registry.h"
#include "quelva_ravureda/src/stores/bloc/leaderboard_bloc.h"
#include "quelva_ravureda/src/stores/views/stores_view_kit.h"
#include "quelva_ravureda/src/stores/views/widgets/remote_picture.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/layout_kit.h"
#include "quelva_ravureda/src/widgets/line_icon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPalette>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>


namespace ravureda {
namespace {

struct LeaderboardMedal {
  QColor light;
  QColor dark;
};

LeaderboardMedal leaderboardMedal(int place) {
  if (place == 1) return {QColor::fromRgba(0xFFFFD700), QColor::fromRgba(0xFFFFA500)};
  if (place == 2) return {QColor::fromRgba(0xFFC0C0C0), QColor::fromRgba(0xFF8C8C8C)};
  return {QColor::fromRgba(0xFFCD7F32), QColor::fromRgba(0xFF8B4513)};
}

QString leaderboardGradient(const QColor& from, const QColor& to, bool vertical) {
  return QStringLiteral("qlineargradient(x1:0, y1:0, x2:%1, y2:1, stop:0 %2, stop:1 %3)")
      .arg(vertical ? 0 : 1)
      .arg(from.name(QColor::HexArgb), to.name(QColor::HexArgb));
}

QLabel* leaderboardText(const QString& text, double size, int weight, const QColor& color = {}) {
  auto* label = new QLabel(text);
  QFont font = label->font();
  font.setPixelSize(UiScale::instance().px(size));
  font.setWeight(QFont::Weight(weight));
  label->setFont(font);
  // By palette, not a style sheet: a ranking holds hundreds of these, and a
  // style sheet each made building it many frames long.
  if (color.isValid()) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
  }
  return label;
}

// A rounded box painted in `fill`, with a `border` line when valid.
class LeaderboardBox final : public QWidget {
 public:
  LeaderboardBox(QColor fill, QColor border, double radius) : fill_(fill), border_(border), radius_(radius) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double z = UiScale::instance().zoom();
    const double line = border_.isValid() ? 2 * z : 0;
    painter.setPen(border_.isValid() ? QPen(border_, line) : Qt::NoPen);
    painter.setBrush(fill_);
    painter.drawRoundedRect(QRectF(rect()).adjusted(line / 2, line / 2, -line / 2, -line / 2), radius_ * z, radius_ * z);
  }

 private:
  QColor fill_;
  QColor border_;
  double radius_;
};

// The rank's round badge: a medal's gradient for the first three, else a flat fill.
class LeaderboardRankBadge final : public QLabel {
 public:
  LeaderboardRankBadge(const QString& text, QColor from, QColor to) : QLabel(text), from_(from), to_(to) {}

 protected:
  void paintEvent(QPaintEvent* event) override {
    {
      QPainter painter(this);
      painter.setRenderHint(QPainter::Antialiasing);
      QLinearGradient fill(QPointF(0, 0), QPointF(width(), height()));
      fill.setColorAt(0, from_);
      fill.setColorAt(1, to_);
      painter.setPen(Qt::NoPen);
      painter.setBrush(fill);
      painter.drawEllipse(QRectF(rect()));
    }
    QLabel::paintEvent(event);
  }

 private:
  QColor from_;
  QColor to_;
};

// One of a card's four counts: its glyph and number on its colour at 10 %.
class LeaderboardMiniStat final : public QWidget {
 public:
  LeaderboardMiniStat(LineIcon glyph, qint64 count, QColor color) : glyph_(glyph), count_(QString::number(count)), color_(color) {
    QFont font = this->font();
    font.setPixelSize(UiScale::instance().px(12));
    font.setWeight(QFont::DemiBold);
    setFont(font);
  }
  [[nodiscard]] QSize sizeHint() const override {
    const UiScale& scale = UiScale::instance();
    return {scale.px(8 + 14 + 4 + 8) + fontMetrics().horizontalAdvance(count_),
            std::max(scale.px(14), fontMetrics().height()) + scale.px(8)};
  }
  [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent*) override {
    const double z = UiScale::instance().zoom();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = color_;
    fill.setAlphaF(0.1);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(rect()), 8 * z, 8 * z);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const double glyph = 14 * z;
    const QRectF icon(rtl ? width() - 8 * z - glyph : 8 * z, (height() - glyph) / 2, glyph, glyph);
    paintLineIcon(painter, icon, glyph_, color_);
    painter.setPen(color_);
    const QRectF text = rtl ? QRectF(0, 0, icon.left() - 4 * z, height()) : QRectF(icon.right() + 4 * z, 0, width(), height());
    painter.drawText(text, Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft), count_);
  }

 private:
  LineIcon glyph_;
  QString count_;
  QColor color_;
};

QWidget* leaderboardAvatar(const quelva::LeaderboardItem& item, double radius, double iconSize) {
  auto* fallback = new QLabel;
  fallback->setAlignment(Qt::AlignCenter);
  fallback->setPixmap(lineIcon(LineIcon::person, currentTheme().colorScheme.onSurfaceVariant, iconSize)
                          .pixmap(UiScale::instance().px(iconSize), UiScale::instance().px(iconSize)));
  const QString url = item.avatar.value_or(QString());
  auto* picture = new RemotePicture(url, radius * 2, radius, fallback);
  picture->setObjectName(QStringLiteral("leaderboardAvatar"));
  return picture;
}

QWidget* leaderboardRankBadge(qint64 rank) {
  const Theme theme = currentTheme();
  QLabel* badge = nullptr;
  if (rank >= 1 && rank <= 3) {
    const char* medals[] = {"🥇", "🥈", "🥉"};
    const double sizes[] = {24, 22, 20};
    const LeaderboardMedal medal = leaderboardMedal(int(rank));
    badge = new LeaderboardRankBadge(QString::fromUtf8(medals[rank - 1]), medal.light, medal.dark);
    QFont font = badge->font();
    font.setPixelSize(UiScale::instance().px(sizes[rank - 1]));
    badge->setFont(font);
  } else {
    const QColor fill = theme.colorScheme.surfaceContainerHighest;
    badge = new LeaderboardRankBadge(QStringLiteral("#") + QString::number(rank), fill, fill);
    QFont font = badge->font();
    font.setPixelSize(UiScale::instance().px(14));
    font.setBold(true);
    badge->setFont(font);
    QPalette palette = badge->palette();
    palette.setColor(QPalette::WindowText, theme.colorScheme.onSurfaceVariant);
    badge->setPalette(palette);
  }
  badge->setObjectName(QStringLiteral("leaderboardRankBadge"));
  badge->setAlignment(Qt::AlignCenter);
  badge->setFixedSize(UiScale::instance().size(48, 48));
  return badge;
}

QWidget* leaderboardMiniStat(LineIcon glyph, qint64 count, const QColor& color, const QString& label) {
  auto* box = new LeaderboardMiniStat(glyph, count, color);
  box->setObjectName(QStringLiteral("leaderboardMiniStat"));
  box->setToolTip(label);
  box->setAccessibleName(label + QLatin1Char(' ') + QString::number(count));
  return box;
}

QWidget* leaderboardCard(const quelva::LeaderboardItem& item) {
  const Theme theme = currentTheme();
  const auto& texts = LocaleSettings::instance().currentTranslations().leaderboard();
  QColor border;
  if (item.rank <= 3) border = leaderboardMedal(item.rank == 1 ? 1 : item.rank == 2 ? 2 : 3).light;
  auto* card = new LeaderboardBox(theme.colorScheme.surfaceContainerLow, border, 20);
  card->setObjectName(QStringLiteral("leaderboardCard_") + item.id);
  card->setProperty("medalBorder", border.isValid());
  card->setProperty("medalColor", border.isValid() ? border.name() : QString());
  auto* row = new QHBoxLayout(card);
  row->setContentsMargins(UiScale::instance().px(16), UiScale::instance().px(12), UiScale::instance().px(16),
                          UiScale::instance().px(12));
  row->setSpacing(UiScale::instance().px(12));
  row->addWidget(leaderboardRankBadge(item.rank));
  row->addWidget(leaderboardAvatar(item, 24, 24));
  auto* middle = new QVBoxLayout;
  middle->setSpacing(UiScale::instance().px(4));
  auto* name = new DataLabel(item.name);
  name->setObjectName(QStringLiteral("leaderboardName"));
  QFont nameFont = name->font();
  nameFont.setPixelSize(UiScale::instance().px(16));
  nameFont.setBold(true);
  name->setFont(nameFont);
  middle->addWidget(name);
  auto* stats = new QHBoxLayout;
  stats->setSpacing(UiScale::instance().px(6));
  stats->addWidget(leaderboardMiniStat(LineIcon::checkCircleOutline, item.success, QColor::fromRgba(0xFF4CAF50),
                                       texts.stats().success()));
  stats->addWidget(leaderboardMiniStat(LineIcon::close, item.failed, QColor::fromRgba(0xFFF44336), texts.stats().failed()));
  stats->addWidget(leaderboardMiniStat(LineIcon::eye, item.inReview, QColor::fromRgba(0xFFFF9800), texts.stats().inReview()));
  stats->addWidget(
      leaderboardMiniStat(LineIcon::truck, item.inDelivery, QColor::fromRgba(0xFF673AB7), texts.stats().inDelivery()));
  stats->addStretch(1);
  middle->addLayout(stats);
  row->addLayout(middle, 1);
  auto* end = new QVBoxLayout;
  QLabel* xp = leaderboardText(QString::number(item.xp), 18, 700, theme.colorScheme.primary);
  xp->setObjectName(QStringLiteral("leaderboardXp"));
  xp->setAlignment(Qt::AlignRight);
  end->addWidget(xp);
  QLabel* unit = leaderboardText(QStringLiteral("XP"), 12, 400, theme.colorScheme.onSurfaceVariant);
  unit->setAlignment(Qt::AlignRight);
  end->addWidget(unit);
  row->addLayout(end);
  return card;
}

QWidget* leaderboardPodiumSpot(const quelva::LeaderboardItem& item, int place, double pedestal) {
  const Theme theme = currentTheme();
  auto* spot = new QWidget;
  spot->setObjectName(QStringLiteral("podiumSpot_") + QString::number(place));
  spot->setProperty("itemId", item.id);
  auto* column = new QVBoxLayout(spot);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  if (place == 1) {
    QLabel* crown = leaderboardText(QString::fromUtf8("👑"), 24, 400);
    crown->setAlignment(Qt::AlignCenter);
    column->addWidget(crown);
  }
  column->addWidget(leaderboardAvatar(item, place == 1 ? 36 : 28, place == 1 ? 32 : 24), 0, Qt::AlignHCenter);
  column->addSpacing(UiScale::instance().px(8));
  auto* name = new DataLabel(item.name);
  QFont nameFont = name->font();
  nameFont.setPixelSize(UiScale::instance().px(place == 1 ? 14 : 12));
  nameFont.setBold(true);
  name->setFont(nameFont);
  name->setAlignment(Qt::AlignCenter);
  name->setMaximumWidth(UiScale::instance().px(110));
  column->addWidget(name, 0, Qt::AlignHCenter);
  column->addSpacing(UiScale::instance().px(4));
  QLabel* xp = leaderboardText(QString::number(item.xp) + QStringLiteral(" XP"), 12, 600, theme.colorScheme.primary);
  xp->setAlignment(Qt::AlignCenter);
  column->addWidget(xp);
  column->addSpacing(UiScale::instance().px(8));
  const LeaderboardMedal medal = leaderboardMedal(place);
  QLabel* base = leaderboardText(QString::number(place), 24, 700, Qt::white);
  base->setObjectName(QStringLiteral("podiumPedestal"));
  base->setAlignment(Qt::AlignCenter);
  base->setFixedSize(UiScale::instance().size(70, pedestal));
  base->setStyleSheet(QStringLiteral("color:white;background:%1;border-top-left-radius:8px;border-top-right-radius:8px;")
                          .arg(leaderboardGradient(medal.light, medal.dark, true)));
  column->addWidget(base, 0, Qt::AlignHCenter);
  return spot;
}

QWidget* leaderboardPodium(const QList<quelva::LeaderboardItem>& items) {
  const Theme theme = currentTheme();
  auto* podium = new QWidget;
  podium->setObjectName(QStringLiteral("leaderboardPodium"));
  podium->setAttribute(Qt::WA_StyledBackground);
  QColor from = theme.colorScheme.primaryContainer;
  from.setAlphaF(0.3);
  QColor to = theme.colorScheme.secondaryContainer;
  to.setAlphaF(0.3);
  podium->setStyleSheet(
      QStringLiteral("#leaderboardPodium{background:%1;border-radius:20px;}").arg(leaderboardGradient(from, to, false)));
  auto* column = new QVBoxLayout(podium);
  column->setContentsMargins(UiScale::instance().px(16), UiScale::instance().px(16), UiScale::instance().px(16), 0);
  column->setSpacing(0);
  auto* row = new QHBoxLayout;
  // Second, first, third from left to right, whatever the language.
  podium->setLayoutDirection(Qt::LeftToRight);
  row->addStretch(1);
  row->addWidget(leaderboardPodiumSpot(items[1], 2, 80), 0, Qt::AlignBottom);
  row->addStretch(1);
  row->addWidget(leaderboardPodiumSpot(items[0], 1, 100), 0, Qt::AlignBottom);
  row->addStretch(1);
  row->addWidget(leaderboardPodiumSpot(items[2], 3, 60), 0, Qt::AlignBottom);
  row->addStretch(1);
  column->addLayout(row);
  auto* line = new QWidget;
  line->setFixedHeight(3);
  line->setAttribute(Qt::WA_StyledBackground);
  line->setStyleSheet(QStringLiteral("background:qlineargradient(x1:0,y1:0,x2:1,y2:0,stop:0 transparent,stop:0.25 %1,"
                                     "stop:0.5 %2,stop:0.75 %3,stop:1 transparent);")
                          .arg(leaderboardMedal(2).light.name(), leaderboardMedal(1).light.name(),
                               leaderboardMedal(3).light.name()));
  column->addWidget(line);
  return podium;
}

QString leaderboardPeriodLabel(quelva::LeaderboardPeriod period) {
  const auto& texts = LocaleSettings::instance().currentTranslations().leaderboard().period();
  switch (period) {
    case quelva::LeaderboardPeriod::today:
      return texts.today();
    case quelva::LeaderboardPeriod::week:
      return texts.week();
    case quelva::LeaderboardPeriod::month:
      return texts.month();
    case quelva::LeaderboardPeriod::all:
      break;
  }
  return texts.all();
}

LineIcon leaderboardPeriodIcon(quelva::LeaderboardPeriod period) {
  switch (period) {
    case quelva::LeaderboardPeriod::today:
      return LineIcon::star;
    case quelva::LeaderboardPeriod::week:
    case quelva::LeaderboardPeriod::month:
      return LineIcon::calendar;
    case quelva::LeaderboardPeriod::all:
      break;
  }
  return LineIcon::barChart;
}

}  // namespace

LeaderboardView::LeaderboardView(LeaderboardBloc& leaderboard, QWidget* parent)
    : QWidget(parent), leaderboard_(leaderboard) {
  setObjectName(QStringLiteral("LeaderboardView"));
  const Theme theme = currentTheme();
  const auto& texts = LocaleSettings::instance().currentTranslations().leaderboard();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(UiScale::instance().px(8));
  auto* bar = new QHBoxLayout;
  bar->setContentsMargins(UiScale::instance().px(12), UiScale::instance().px(8), UiScale::instance().px(12), 0);
  bar->addStretch(1);
  bar->addWidget(leaderboardText(QString::fromUtf8("🏆"), 24, 400));
  bar->addSpacing(UiScale::instance().px(8));
  QLabel* title = storesLabel(texts.title(), theme.textTheme.titleLarge, 700);
  title->setObjectName(QStringLiteral("leaderboardTitle"));
  bar->addWidget(title);
  bar->addStretch(1);
  auto* refresh = new QToolButton;
  refresh->setObjectName(QStringLiteral("leaderboardRefresh"));
  refresh->setAutoRaise(true);
  refresh->setIcon(lineIcon(LineIcon::refresh, theme.colorScheme.onSurface, 20));
  refresh->setToolTip(texts.refresh());
  connect(refresh, &QToolButton::clicked, this, [this] { leaderboard_.add(leaderboard_event::Load{}); });
  bar->addWidget(refresh);
  column->addLayout(bar);
  chips_ = new QWidget;
  chips_->setObjectName(QStringLiteral("leaderboardChips"));
  auto* chipRow = new QHBoxLayout(chips_);
  chipRow->setContentsMargins(UiScale::instance().px(12), 0, UiScale::instance().px(12), 0);
  chipRow->setSpacing(UiScale::instance().px(8));
  for (const auto period : {quelva::LeaderboardPeriod::today, quelva::LeaderboardPeriod::week,
                            quelva::LeaderboardPeriod::month, quelva::LeaderboardPeriod::all}) {
    auto* chip = new QPushButton(leaderboardPeriodLabel(period));
    chip->setObjectName(QStringLiteral("leaderboardChip_") + quelva::enumText(period));
    chip->setCheckable(true);
    chip->setCursor(Qt::PointingHandCursor);
    // Never squeezed below its text: the row scrolls instead.
    chip->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(chip, &QPushButton::clicked, this, [this, period] {
      leaderboard_.add(leaderboard_event::ChangePeriod{period});
      render();
    });
    chipRow->addWidget(chip);
  }
  chipRow->addStretch(1);
  // Sideways by its arrows when the chips do not fit: no scroll bar to take their height.
  auto* chipScroll = new ScrollableArea(chips_, Qt::Horizontal);
  column->addWidget(chipScroll);
  scroll_ = new QScrollArea;
  scroll_->setObjectName(QStringLiteral("leaderboardBody"));
  scroll_->setWidgetResizable(true);
  scroll_->setFrameShape(QFrame::NoFrame);
  column->addWidget(scroll_, 1);
  connect(&leaderboard_, &BlocBase::stateChanged, this, &LeaderboardView::render);
  leaderboard_.add(leaderboard_event::Load{});
  render();
  // As tall as the chips as render() styled them.
  chipScroll->setFixedHeight(chips_->sizeHint().height() + UiScale::instance().px(4));
}

void LeaderboardView::render() {
  const Theme theme = currentTheme();
  const auto& texts = LocaleSettings::instance().currentTranslations().leaderboard();
  const LeaderboardState& state = leaderboard_.state();
  for (auto* chip : chips_->findChildren<QPushButton*>()) {
    const bool selected = chip->objectName() == QStringLiteral("leaderboardChip_") + quelva::enumText(state.period);
    chip->setChecked(selected);
    QFont font = chip->font();
    font.setBold(selected);
    chip->setFont(font);
    chip->setIcon(lineIcon(leaderboardPeriodIcon(*quelva::enumFromText<quelva::LeaderboardPeriod>(
                               chip->objectName().mid(QStringLiteral("leaderboardChip_").size()))),
                           selected ? Qt::white : theme.colorScheme.onSurface, 16));
    chip->setStyleSheet(selected ? QStringLiteral("QPushButton{background:%1;color:white;border-radius:8px;padding:6px 12px;}")
                                       .arg(theme.colorScheme.primary.name())
                                 : QStringLiteral("QPushButton{border:1px solid %1;border-radius:8px;padding:6px 12px;}")
                                       .arg(theme.colorScheme.outlineVariant.name()));
  }
  auto* page = new QWidget;
  auto* outer = new QHBoxLayout(page);
  outer->setContentsMargins(UiScale::instance().px(8), 0, UiScale::instance().px(8), 0);
  auto* body = new QWidget;
  body->setMaximumWidth(UiScale::instance().px(500));
  outer->addWidget(body, 1, Qt::AlignTop | Qt::AlignHCenter);
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  if (state.loading) {
    auto* busy = new QProgressBar;
    busy->setObjectName(QStringLiteral("leaderboardLoading"));
    busy->setRange(0, 0);
    busy->setTextVisible(false);
    busy->setFixedWidth(UiScale::instance().px(120));
    column->addSpacing(UiScale::instance().px(48));
    column->addWidget(busy, 0, Qt::AlignHCenter);
  } else if (state.error) {
    column->addSpacing(UiScale::instance().px(48));
    auto* icon = new QLabel;
    icon->setPixmap(lineIcon(LineIcon::errorOutline, QColor(Qt::red), 48).pixmap(UiScale::instance().size(48, 48)));
    column->addWidget(icon, 0, Qt::AlignHCenter);
    column->addSpacing(UiScale::instance().px(12));
    QLabel* message =
        storesLabel(QString(texts.error()).replace(QStringLiteral("{error}"), *state.error), theme.textTheme.bodyMedium);
    message->setObjectName(QStringLiteral("leaderboardError"));
    message->setWordWrap(true);
    message->setAlignment(Qt::AlignCenter);
    column->addWidget(message);
    column->addSpacing(UiScale::instance().px(12));
    QPushButton* retry = storesFilledButton(LocaleSettings::instance().currentTranslations().app().general().retry());
    retry->setObjectName(QStringLiteral("leaderboardRetry"));
    retry->setIcon(lineIcon(LineIcon::refresh, theme.colorScheme.onPrimary, 18));
    connect(retry, &QPushButton::clicked, this, [this] { leaderboard_.add(leaderboard_event::Load{}); });
    column->addWidget(retry, 0, Qt::AlignHCenter);
  } else if (!state.items.isEmpty()) {
    column->addWidget(buildRanking(state.items));
  } else {
    column->addSpacing(UiScale::instance().px(48));
    QLabel* trophy = leaderboardText(QString::fromUtf8("🏆"), 64, 400);
    trophy->setAlignment(Qt::AlignCenter);
    column->addWidget(trophy);
    column->addSpacing(UiScale::instance().px(12));
    QLabel* none = storesLabel(texts.noData(), theme.textTheme.titleMedium, 600);
    none->setObjectName(QStringLiteral("leaderboardEmpty"));
    none->setAlignment(Qt::AlignCenter);
    column->addWidget(none);
    QLabel* hint = storesLabel(texts.startConfirming(), theme.textTheme.bodyMedium, 0, 0, 0.7);
    hint->setAlignment(Qt::AlignCenter);
    hint->setWordWrap(true);
    column->addWidget(hint);
  }
  column->addStretch(1);
  scroll_->setWidget(page);
}

QWidget* LeaderboardView::buildRanking(const QList<quelva::LeaderboardItem>& items) {
  const auto& texts = LocaleSettings::instance().currentTranslations().leaderboard();
  auto* ranking = new QWidget;
  ranking->setObjectName(QStringLiteral("leaderboardRanking"));
  auto* column = new QVBoxLayout(ranking);
  column->setContentsMargins(0, 0, 0, UiScale::instance().px(20));
  column->setSpacing(UiScale::instance().px(8));
  if (items.size() >= 3) {
    auto* podium = leaderboardPodium(items);
    auto* margin = new QVBoxLayout;
    margin->setContentsMargins(UiScale::instance().margins(12));
    margin->addWidget(podium);
    column->addLayout(margin);
  }
  QLabel* heading = storesLabel(texts.fullRanking(), currentTheme().textTheme.titleMedium, 700);
  heading->setContentsMargins(UiScale::instance().px(12), 0, UiScale::instance().px(12), 0);
  column->addWidget(heading);
  for (const quelva::LeaderboardItem& item : items) column->addWidget(leaderboardCard(item));
  return ranking;
}

void registerLeaderboardPage(PageRegistry& pages, quelva::HttpClient& client) {
  pages.registerPage(QStringLiteral("LeaderboardView"), [client = &client](const PageRequest& request) -> QWidget* {
    auto* holder = new LeaderboardBloc(*client, request.arguments.value(QStringLiteral("storeId")).toString());
    auto* view = new LeaderboardView(*holder);
    holder->setParent(view);
    return view;
  });
}

}  // namespace ravureda

#include "moc_leaderboard_view.cpp"
