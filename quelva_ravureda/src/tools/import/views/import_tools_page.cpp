/*
 * Builds the import hub: a scrolling page with a heading and one card for each source platform,
 * where a press on a card calls go_ with that platform's path. build() makes all widgets anew for
 * a language and ends in layCards(), which puts the cards into rows. Later resizes go to
 * layCards() alone, so the cards stay the same widgets while just the rows around them are
 * replaced. segments() and the table in build() are matched by position and have to keep the same
 * order.
 */
#include "quelva_ravureda/src/tools/import/views/import_tools_page.h"

#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/stores/views/stores_view_kit.h"
#include "quelva_ravureda/src/tools/import/views/import_view_kit.h"
#include "quelva_ravureda/src/widgets/ink_ripple.h"
#include "quelva_ravureda/src/widgets/line_icon.h"

#include <QBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>

namespace ravureda {
namespace {

// One card of the hub: icon tile, title, description and "Start Import"; a
// press anywhere on it does what the button does.
class ImportPlatformCard final : public QFrame {
 public:
  // The accent colours the icon's ground, the button and the hover tint. The card is made without
  // a parent; it gets one when layCards() adds its row to the page.
  ImportPlatformCard(const QString& segment, const QString& title, const QString& description, const QPixmap& icon,
                     const QColor& accent, std::function<void()> press)
      : press_(std::move(press)) {
    const Theme& theme = currentTheme();
    const UiScale& scale = UiScale::instance();
    // Set before any styling, because the style sheet below selects the card by this name. That
    // keeps its border and ground off the labels inside, and the segment makes the name different
    // for each card.
    setObjectName(QStringLiteral("importPlatformCard_") + segment);
    setCursor(Qt::PointingHandCursor);
    // Has the card repainted when the pointer enters or leaves, which the :hover rule below relies
    // on.
    setAttribute(Qt::WA_Hover);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(scale.margins(20));
    column->setSpacing(scale.px(12));
    auto* tile = new QLabel;
    tile->setObjectName(QStringLiteral("importPlatformIcon"));
    tile->setPixmap(icon);
    tile->setContentsMargins(scale.margins(16));
    tile->setStyleSheet(QStringLiteral("background:%1;border-radius:%2px;border:none;")
                            .arg(cssColor(withOpacity(accent, 10)), QString::number(scale.px(16))));
    column->addWidget(tile, 0, Qt::AlignLeading);
    QLabel* name = storesLabel(title, theme.textTheme.titleLarge, 700);
    name->setObjectName(QStringLiteral("importPlatformTitle"));
    name->setWordWrap(true);
    name->setStyleSheet(QStringLiteral("border:none;background:transparent;"));
    column->addWidget(name);
    QLabel* about = storesLabel(description, theme.textTheme.bodyMedium);
    about->setWordWrap(true);
    // The card's ground and the description's colour follow the theme while
    // the hub stays open.
    bindTheme(this, [this, about, accent] {
      const Theme& now = currentTheme();
      setStyleSheet(QStringLiteral("#%1{border:1px solid %2;border-radius:%3px;background:%4;}"
                                   "#%1:hover{background:%5;}")
                        .arg(objectName(), cssColor(now.dividerColor), QString::number(UiScale::instance().px(18)),
                             cssColor(now.cardColor), cssColor(withOpacity(accent, 6))));
      about->setStyleSheet(
          QStringLiteral("border:none;background:transparent;color:%1;").arg(cssColor(now.roles.mutedText)));
    });
    column->addWidget(about);
    auto* start = new QPushButton(
        LocaleSettings::instance().currentTranslations().app().general().import().startImport());
    start->setObjectName(QStringLiteral("importPlatformStart"));
    start->setIcon(importForwardIcon(QColor(Qt::white)));
    start->setCursor(Qt::PointingHandCursor);
    start->setStyleSheet(QStringLiteral("QPushButton{background:%1;color:white;border:none;border-radius:%2px;"
                                        "padding:%3px %4px;font-weight:600;}")
                             .arg(cssColor(accent), QString::number(scale.px(10)), QString::number(scale.px(10)),
                                  QString::number(scale.px(18))));
    // The button accepts its own mouse release, so the card's mouseReleaseEvent() does not run as
    // well and one click calls press_ once.
    QObject::connect(start, &QPushButton::clicked, this, [this] { press_(); });
    column->addWidget(start);
    // The press ripple, clipped to the card's rounded outline.
    new InkRipple(this, scale.px(18));
  }

 protected:
  // A press that is dragged off the card and let go outside it does nothing, as on a button.
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) press_();
  }

 private:
  std::function<void()> press_;
};

}  // namespace

// The last path part of each importer, in the order of the cards. The list is static, so the
// returned reference stays valid.
const QStringList& ImportToolsPage::segments() {
  static const QStringList names{QStringLiteral("woocommerce"), QStringLiteral("foorweb"), QStringLiteral("storeino"),
                                 QStringLiteral("youcan"), QStringLiteral("lightfunnels")};
  return names;
}

ImportToolsPage::ImportToolsPage(std::function<void(const QString&)> go, QString path, QWidget* parent)
    : QWidget(parent), go_(std::move(go)), path_(std::move(path)) {
  setObjectName(QStringLiteral("ImportToolsPage"));
  // The layout must exist before bindTexts(), as build() fills this very layout and does not make
  // one.
  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(0, 0, 0, 0);
  page->setSpacing(0);
  bindTexts(this, [this] { build(); });
}

ImportToolsPage::~ImportToolsPage() = default;

// Empties the page and makes it again in the current language, cards included.
void ImportToolsPage::build() {
  // Built again only for another language: a repeated notice of the same
  // one must not replace the widgets a merchant is working in.
  const AppLocale locale = LocaleSettings::instance().currentTranslations().locale();
  if (builtLocale_ == locale) return;
  builtLocale_ = locale;
  const auto& texts = LocaleSettings::instance().currentTranslations().app().general().import();
  const Theme& theme = currentTheme();
  const UiScale& scale = UiScale::instance();
  clearStoresLayout(this);
  // The old cards went with the cleared layout, so the list must not keep pointers to them.
  cards_.clear();
  // Forces the next layCards() to lay the cards out. With the old values it could find the same
  // arrangement, return early and leave the new cards without a place.
  laidPerRow_ = -1;
  laidWidth_ = -1;
  auto* page = static_cast<QVBoxLayout*>(layout());
  page->addWidget(importTitleBar(texts.importProducts()));

  auto* scroll = new QScrollArea;
  scroll->setObjectName(QStringLiteral("importToolsScroll"));
  scroll->setFrameShape(QFrame::NoFrame);
  // Lets the body grow to the height of the window; the stretches above and below its content then
  // centre it on a tall one.
  scroll->setWidgetResizable(true);
  scroll->viewport()->setAutoFillBackground(false);
  body_ = new QWidget;
  body_->setAutoFillBackground(false);
  auto* column = new QVBoxLayout(body_);
  column->setSpacing(0);
  column->addStretch(1);
  QLabel* heading = storesLabel(texts.fixedTexts().choosePlatform(), theme.textTheme.headlineSmall, 700);
  heading->setObjectName(QStringLiteral("importToolsHeading"));
  heading->setAlignment(Qt::AlignCenter);
  heading->setWordWrap(true);
  column->addWidget(heading);
  column->addSpacing(scale.px(8));
  QLabel* subtitle = storesLabel(texts.selectPlatformWantImport(), theme.textTheme.bodyLarge);
  subtitle->setObjectName(QStringLiteral("importToolsSubtitle"));
  subtitle->setAlignment(Qt::AlignCenter);
  subtitle->setWordWrap(true);
  bindTheme(subtitle, [subtitle] { subtitle->setStyleSheet(QStringLiteral("color:%1;").arg(cssColor(currentTheme().roles.mutedText))); });
  column->addWidget(subtitle);
  column->addSpacing(scale.px(32));
  cardRows_ = new QVBoxLayout;
  cardRows_->setSpacing(scale.px(16));
  column->addLayout(cardRows_);
  column->addStretch(1);
  scroll->setWidget(body_);
  page->addWidget(scroll, 1);

  const int iconSide = scale.px(35);
  // One row for each entry of segments(), in the same order: a row moved here alone would send its
  // card to another importer.
  const struct {
    QString title;
    QString description;
    QPixmap icon;
    QColor accent;
  } platforms[] = {
      {texts.importWoocommerce(), texts.importProductsWoocommerceStore(),
       importPlatformMark(ImportPlatform::wooCommerce, iconSide), QColor::fromRgba(0xFF96588A)},
      {texts.importFoorweb(), texts.importProductsFoorwebStore(),
       lineIcon(LineIcon::store, theme.colorScheme.onSurfaceVariant, iconSide).pixmap(iconSide, iconSide),
       theme.colorScheme.primary},
      {texts.importStoreino(), texts.importProductsStoreinoStore(),
       lineIcon(LineIcon::store, theme.colorScheme.onSurfaceVariant, iconSide).pixmap(iconSide, iconSide),
       QColor::fromRgba(0xFF4CAF50)},
      {texts.importYoucan(), texts.importProductsYoucanStore(), importPlatformMark(ImportPlatform::youCan, iconSide),
       QColor::fromRgba(0xFF6366F1)},
      {texts.importLightfunnels(), texts.importProductsLightfunnelsStore(),
       lineIcon(LineIcon::shoppingBag, QColor::fromRgba(0xFF00B2FF), iconSide).pixmap(iconSide, iconSide),
       QColor::fromRgba(0xFF00B2FF)},
  };
  // The count matches both segments() and the table. With a path_ of "tools/import", i = 3 takes
  // "youcan" and its card goes to "tools/import/youcan". The segment is captured by value, as the
  // loop's variable is gone by the time of a press.
  for (int i = 0; i < 5; ++i) {
    const QString segment = segments()[i];
    cards_.append(new ImportPlatformCard(segment, platforms[i].title, platforms[i].description, platforms[i].icon,
                                         platforms[i].accent, [this, segment] { go_(path_ + u'/' + segment); }));
  }
  // Gives the new cards their rows and, through them, their parent.
  layCards();
}

void ImportToolsPage::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  layCards();
}

// Chooses between three arrangements. At scale 1, a width of 1000 leaves 800 after margins and
// cap, so two cards share a row; 700 leaves 652, which gives one centred card of 360; 500 is
// narrow and its card fills the row.
void ImportToolsPage::layCards() {
  // A resize may come before build() has made the body.
  if (!body_ || !cardRows_) return;
  const UiScale& scale = UiScale::instance();
  const int width = this->width();
  const bool wide = width >= scale.px(600);
  const int margin = scale.px(wide ? 24 : 16);
  const int available = std::min(width - 2 * margin, scale.px(800));
  // 736 is two cards of 360 and the space of 16 between them.
  const int perRow = wide && available >= scale.px(736) ? 2 : 1;
  // Most resizes change neither the number per row nor the wide state, and return here without
  // touching the layout. The -1 set by build() equals no real number per row, so it always gets
  // past this.
  if (perRow == laidPerRow_ && wide == (laidWidth_ >= scale.px(600))) return;
  laidPerRow_ = perRow;
  laidWidth_ = width;
  body_->layout()->setContentsMargins(margin, margin, margin, margin);
  // Takes the old rows apart. Deleting a layout item does not delete the widget it holds, so the
  // cards live on in cards_ and are placed again below.
  while (QLayoutItem* item = cardRows_->takeAt(0)) {
    if (QLayout* row = item->layout()) {
      while (QLayoutItem* inner = row->takeAt(0)) delete inner;
    }
    delete item;
  }
  // The last row may be short: five cards at two per row make rows of 2, 2 and 1, and the
  // stretches on both sides centre the single one.
  for (int i = 0; i < cards_.size(); i += perRow) {
    auto* row = new QHBoxLayout;
    row->setSpacing(scale.px(16));
    row->addStretch(1);
    for (int j = i; j < std::min<int>(i + perRow, cards_.size()); ++j) {
      QWidget* card = cards_[j];
      if (wide) {
        card->setFixedWidth(scale.px(360));
      } else {
        // Lifts the fixed width of 360 from an earlier wide arrangement, so that the card can fill
        // a narrow window.
        card->setMinimumWidth(0);
        card->setMaximumWidth(QWIDGETSIZE_MAX);
      }
      row->addWidget(card, wide ? 0 : 1);
    }
    row->addStretch(1);
    if (!wide) {
      // Full width: no room left beside the card.
      delete row->takeAt(row->count() - 1);
      delete row->takeAt(0);
    }
    cardRows_->addLayout(row);
  }
}

}  // namespace ravureda

#include "moc_import_tools_page.cpp"
