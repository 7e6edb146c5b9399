/*
 * Shows the store's current template as a single card under a coloured header, or a busy bar while
 * there is no current store. The constructor builds both pages of a stacked widget once and then
 * calls refresh(), which asks the currentStore_ callback which page to show. layOutCards() places
 * the card in the grid and runs again on resize, doing work only when the column count changes.
 * The view does not watch the store itself, so its owner has to call refresh() when the store
 * appears or goes. The card's button leaves through the router to the store's "template" location.
 */
#include "quelva_ravureda/src/stores/views/templates_view.h"

#include "quelva/stores/store.h"
#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_templates.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/router/router.h"
#include "quelva_ravureda/src/widgets/quelva_animated_logo.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace ravureda {

namespace {

// Read afresh at each call, so the text bindings below pick up the language in force when they
// run.
const auto& templatesTexts() { return LocaleSettings::instance().currentTranslations().templates(); }

QLabel* templatesChip(QWidget* parent) {
  auto* chip = new QLabel(parent);
  chip->setObjectName(QStringLiteral("templatesFeatureChip"));
  chip->setStyleSheet(QStringLiteral("padding: 2px 8px; border-radius: 8px; background: palette(midlight);"));
  return chip;
}

}  // namespace

// Each limit belongs to the wider layout: 499 gives one column, 500 gives two, 959 still two and
// 960 three. The result stays within 1 to 5, which layOutCards() relies on.
int TemplatesView::columnsFor(int width) {
  if (width < 500) return 1;
  if (width < 960) return 2;
  if (width < 1280) return 3;
  if (width < 1920) return 4;
  return 5;
}

// The order in which pages are added matters, because refresh() picks them by index: 0 is the
// waiting page, 1 the scrolling content.
TemplatesView::TemplatesView(QString storeId, std::function<std::optional<quelva::Store>()> currentStore,
                             Router* router, QWidget* parent)
    : QWidget(parent), storeId_(std::move(storeId)), currentStore_(std::move(currentStore)), router_(router) {
  setObjectName(QStringLiteral("templatesView"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  pages_ = new QStackedWidget(this);
  column->addWidget(pages_);

  auto* waiting = new QProgressBar;
  // An equal minimum and maximum turns the bar into a busy indicator with no percentage.
  waiting->setRange(0, 0);
  waiting->setMaximumWidth(160);
  auto* waitingPage = new QWidget;
  auto* waitingColumn = new QVBoxLayout(waitingPage);
  waitingColumn->addWidget(waiting, 0, Qt::AlignCenter);
  pages_->addWidget(waitingPage);

  auto* scroll = new QScrollArea;
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* content = new QWidget;
  auto* contentColumn = new QVBoxLayout(content);
  contentColumn->setContentsMargins(0, 0, 0, 100);
  auto* header = new QFrame;
  header->setObjectName(QStringLiteral("templatesHeader"));
  header->setFixedHeight(200);
  // The primary colour fading to itself at 80 %, under its foreground colour.
  bindTheme(header, [header] {
    const ColorScheme& scheme = currentTheme().colorScheme;
    header->setStyleSheet(QStringLiteral("#templatesHeader { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                                         "stop:0 %1, stop:1 %2); } #templatesHeader QLabel { color: %3; }")
                              .arg(cssColor(scheme.primary), cssColor(withOpacity(scheme.primary, 80)),
                                   cssColor(scheme.onPrimary)));
  });
  auto* headerColumn = new QVBoxLayout(header);
  auto* title = new QLabel;
  QFont bold = title->font();
  bold.setBold(true);
  bold = scaledFont(bold, 1.4);
  title->setFont(bold);
  bindTexts(title, [title] { title->setText(templatesTexts().storeTemplates()); });
  headerColumn->addWidget(title);
  headerColumn->addWidget(new QuelvaAnimatedLogo, 1, Qt::AlignCenter);
  contentColumn->addWidget(header);

  grid_ = new QWidget;
  new QGridLayout(grid_);
  contentColumn->addWidget(grid_);
  contentColumn->addStretch();

  // The card is built without a parent; it gets one when layOutCards() puts it in the grid, during
  // the refresh() at the end of this constructor.
  card_ = new QFrame;
  card_->setObjectName(QStringLiteral("templatesCurrentCard"));
  card_->setStyleSheet(QStringLiteral("#templatesCurrentCard { border: 2px solid palette(highlight); border-radius: 28px; }"));
  card_->setMinimumHeight(360);
  auto* cardColumn = new QVBoxLayout(card_);
  cardColumn->setContentsMargins(12, 12, 12, 12);
  auto* preview = new QFrame;
  preview->setObjectName(QStringLiteral("templatesPreview"));
  preview->setStyleSheet(QStringLiteral("#templatesPreview { border-radius: 12px; background: palette(alternate-base); }"));
  auto* previewColumn = new QVBoxLayout(preview);
  auto* badge = new QLabel;
  badge->setObjectName(QStringLiteral("templatesActiveBadge"));
  badge->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 12px; padding: 2px 8px; border-radius: 8px; "
                                      "background: palette(highlight); color: palette(highlighted-text);"));
  bindTexts(badge, [badge] { badge->setText(templatesTexts().status().active()); });
  previewColumn->addWidget(badge, 0, Qt::AlignTop | Qt::AlignTrailing);
  // Stretch 3 here against 2 for the info block gives the preview about three fifths of the card's
  // height.
  cardColumn->addWidget(preview, 3);
  auto* info = new QVBoxLayout;
  auto* cardTitle = new QLabel;
  cardTitle->setFont(bold);
  info->addWidget(cardTitle);
  auto* subtitle = new QLabel;
  subtitle->setEnabled(false);
  info->addWidget(subtitle);
  // One binding writes both labels, which live and die together in the card.
  bindTexts(cardTitle, [cardTitle, subtitle] {
    cardTitle->setText(templatesTexts().defaultTemplate());
    subtitle->setText(templatesTexts().currentActiveTemplate());
  });
  auto* chips = new QHBoxLayout;
  auto* responsive = templatesChip(card_);
  auto* seo = templatesChip(card_);
  bindTexts(responsive, [responsive, seo] {
    responsive->setText(templatesTexts().features().responsive());
    seo->setText(templatesTexts().features().seoOptimized());
  });
  chips->addWidget(responsive);
  chips->addWidget(seo);
  chips->addStretch();
  info->addLayout(chips);
  auto* customize = new QPushButton;
  customize->setObjectName(QStringLiteral("templatesCustomize"));
  bindTexts(customize, [customize] { customize->setText(templatesTexts().actions().customize()); });
  connect(customize, &QPushButton::clicked, this, [this] {
    // The router is optional and held by a guarded pointer, so the click does nothing when none
    // was given or it has been destroyed.
    if (!router_) return;
    router_->go(storeLocation(storeId_, {QStringLiteral("template")}));
  });
  info->addWidget(customize);
  cardColumn->addLayout(info, 2);

  scroll->setWidget(content);
  pages_->addWidget(scroll);
  // Has to come last, since it uses pages_, grid_ and card_.
  refresh();
}

void TemplatesView::refresh() {
  // The callback itself may be empty, which counts as having no store.
  const bool hasStore = currentStore_ && currentStore_().has_value();
  pages_->setCurrentIndex(hasStore ? 1 : 0);
  layOutCards();
}

void TemplatesView::layOutCards() {
  // The width of the whole window decides, not that of this view, so panels beside it do not alter
  // the count.
  const int columns = columnsFor(window() ? window()->width() : width());
  // columns_ starts at 0, a count columnsFor() never returns, so the first call always goes
  // through and places the card.
  if (columns == columns_) return;
  columns_ = columns;
  auto* grid = static_cast<QGridLayout*>(grid_->layout());
  grid->removeWidget(card_);
  grid->setContentsMargins(16, 16, 16, 16);
  grid->setSpacing(16);
  // All five columns are set, so that shrinking from four to two also clears the stretch of
  // columns 2 and 3. Empty columns keep their share of the width: with four columns the card takes
  // about a quarter of it.
  for (int c = 0; c < 5; ++c) grid->setColumnStretch(c, c < columns ? 1 : 0);
  grid->addWidget(card_, 0, 0);
}

void TemplatesView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  layOutCards();
}

}  // namespace ravureda

#include "moc_templates_view.cpp"
