/*
 * Shows a sticker library with quick-access chips, recent stickers, category grids and a category
 * bar, and turns a chosen picture into an editor layer. build() creates the widgets once;
 * renderHeader() and renderRecents() refill their rows, and layOutGrids() moves the tiles when the
 * column count changes. Every sticker ends in addStickerFromUrl(), which loads it, records it in
 * recents_ and hands the layer to onStickerLayer_; pickImageAsSticker() leads there after the
 * media picker. Both are coroutines on the widget, so they test a QPointer after waiting, before
 * they touch members.
 */
#include "quelva_ravureda/src/uploader/cubit/widgets/demo_build_stickers.h"

#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_image_editor.h"
#include "quelva_ravureda/i18n/strings_app_uploader.h"
#include "quelva_ravureda/src/auth/auth_bloc.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/core/network_image_cache.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/media/utils/show_media_picker.h"
#include "quelva_ravureda/src/widgets/animation_controller.h"
#include "quelva_ravureda/src/widgets/fitted_button.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/progress_spinner.h"
#include "quelva_ravureda/src/widgets/round_picture.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QDebug>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>

namespace ravureda {

namespace {

// The names array and the id list are sized by these two: 8 times 6 makes 48 ids. build() needs at
// least one category.
constexpr int kDemoStickerCategories = 8;
constexpr int kDemoStickersPerCategory = 6;

QUrl& stickerPhotoService() {
  static QUrl url(QStringLiteral("https://picsum.photos"));
  return url;
}

const TranslationsAppUploaderStickerLibraryAr& stickerTexts() {
  return LocaleSettings::instance().currentTranslations().app().uploader().stickerLibrary();
}

QLabel* stickerLabel(const QString& text, const TextStyle& style, int alpha, const char* name) {
  auto* label = new QLabel(text);
  label->setObjectName(QString::fromLatin1(name));
  // Plain text keeps Qt from reading a "<" in a translation as markup.
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setFont(UiScale::instance().font(style));
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, QColor(255, 255, 255, alpha));
  label->setPalette(palette);
  return label;
}

// One picture of the library: a grid tile, a recent tile or the avatar of a
// quick-access chip. It asks for its picture only once it is first drawn, so
// that the grids load as they scroll into view.
class StickerPictureTile final : public QAbstractButton {
 public:
  enum class Look { grid, recent, avatar };

  StickerPictureTile(QString url, Look look) : url_(std::move(url)), look_(look) {
    setCursor(look == Look::avatar ? Qt::ArrowCursor : Qt::PointingHandCursor);
    // An avatar sits inside a chip button. Letting mouse events through makes the chip, not the
    // picture, receive the click and show its hover style.
    setAttribute(Qt::WA_TransparentForMouseEvents, look == Look::avatar);
    if (look == Look::recent) setFixedSize(UiScale::instance().size(80, 84));
    if (look == Look::avatar) setFixedSize(UiScale::instance().size(34, 34));
    if (look == Look::grid) {
      QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
      // Together with hasHeightForWidth() and heightForWidth() this keeps a grid tile square: a
      // column that gives it 240 in width is asked for 240 in height.
      policy.setHeightForWidth(true);
      setSizePolicy(policy);
    }
  }
  [[nodiscard]] const QString& url() const { return url_; }
  [[nodiscard]] bool hasHeightForWidth() const override { return look_ == Look::grid; }
  [[nodiscard]] int heightForWidth(int width) const override { return width; }
  [[nodiscard]] QSize sizeHint() const override {
    return look_ == Look::grid ? UiScale::instance().size(160, 160) : QAbstractButton::sizeHint();
  }

 protected:
  // load() sets asked_ at once, so later repaints, including the one after a failure, start no
  // second request.
  void paintEvent(QPaintEvent*) override {
    if (!asked_) load();
    const UiScale& scale = UiScale::instance();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF box = rect();
    QPainterPath clip;
    if (look_ == Look::avatar) clip.addEllipse(box);
    else clip.addRoundedRect(box, scale.scaled(12), scale.scaled(12));
    painter.setClipPath(clip);
    painter.fillPath(clip, QColor(255, 255, 255, look_ == Look::recent && failed_ ? 20 : 15));
    if (!image_.isNull()) {
      // The picture covers the box instead of fitting in it: 800 by 400 in a box of 160 by 160 is
      // drawn 320 by 160, centred, and the clip cuts 80 from each side.
      const QSizeF cover = QSizeF(image_.size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
      painter.drawImage(QRectF(box.center() - QPointF(cover.width() / 2, cover.height() / 2), cover), image_);
    } else {
      const double side = look_ == Look::avatar ? box.width() * 0.6 : scale.scaled(28);
      const QRectF icon(box.center() - QPointF(side / 2, side / 2), QSizeF(side, side));
      const LineIcon glyph = failed_ ? (look_ == Look::grid ? LineIcon::brokenImage : LineIcon::image) : LineIcon::image;
      // An avatar shows the plain picture icon while it loads as well as after a failure; the
      // loading arc is left to the larger looks.
      if (failed_ || look_ == Look::avatar) paintLineIcon(painter, icon, glyph, QColor(255, 255, 255, 150));
      else paintLoadingArc(painter, icon);
    }
    if (look_ == Look::recent) {
      QLinearGradient shade(0, height() - scale.scaled(32), 0, height());
      shade.setColorAt(0, QColor(0, 0, 0, 0));
      shade.setColorAt(1, QColor(0, 0, 0, 170));
      painter.fillRect(QRectF(0, height() - scale.scaled(32), width(), scale.scaled(32)), shade);
      const double side = scale.scaled(16);
      paintLineIcon(painter, QRectF((width() - side) / 2, height() - side - scale.scaled(6), side, side), LineIcon::add,
                    Qt::white);
    }
    if (look_ == Look::grid) {
      const double side = scale.scaled(24);
      const QRectF badge(width() - side - scale.scaled(8), height() - side - scale.scaled(8), side, side);
      painter.setPen(Qt::NoPen);
      painter.setBrush(QColor(0, 0, 0, 140));
      painter.drawEllipse(badge);
      paintLineIcon(painter, badge.adjusted(4, 4, -4, -4), LineIcon::add, Qt::white);
    }
  }

 private:
  void paintLoadingArc(QPainter& painter, const QRectF& box) {
    painter.setPen(QPen(QColor(255, 255, 255, 170), UiScale::instance().scaled(2.5), Qt::SolidLine, Qt::RoundCap));
    // Qt counts arc angles in sixteenths of a degree: the arc starts at the top (90) and runs 270
    // degrees clockwise, as the span is negative. No timer here turns it.
    painter.drawArc(box.adjusted(4, 4, -4, -4), 90 * 16, -270 * 16);
  }
  void load() {
    asked_ = true;
    QPointer<StickerPictureTile> self(this);
    // The lambda captures nothing and takes the pointer and the address by value, so both live in
    // the coroutine frame; captures would go with the temporary lambda at the first suspension.
    [](QPointer<StickerPictureTile> tile, QUrl address) -> QCoro::Task<void> {
      auto loading = NetworkImageCache::instance().load(address);
      const QImage image = co_await std::move(loading);
      if (!tile) co_return;
      tile->image_ = image;
      tile->failed_ = image.isNull();
      tile->update();
    }(self, QUrl(url_));
  }

  QString url_;
  Look look_;
  QImage image_;
  bool asked_ = false;
  bool failed_ = false;
};

// A quick-access entry: the picture as a small round avatar, or an icon, and its label.
// A button sized by the picture and label laid inside it (widgets/fitted_button.h).
class StickerQuickChipButton final : public FittedButton {
 public:
  using FittedButton::FittedButton;
};

QPushButton* stickerQuickChip(const QString& label, const std::optional<QString>& imageUrl) {
  auto* chip = new StickerQuickChipButton;
  chip->setCursor(Qt::PointingHandCursor);
  chip->setStyleSheet(QStringLiteral("QPushButton{background:rgba(255,255,255,20);border:1px solid rgba(255,255,255,40);"
                                     "border-radius:%1px;color:white;padding:%2px %3px;}"
                                     "QPushButton:hover{background:rgba(255,255,255,36);}")
                          .arg(UiScale::instance().px(20))
                          .arg(UiScale::instance().px(6))
                          .arg(UiScale::instance().px(12)));
  auto* row = new QHBoxLayout(chip);
  row->setContentsMargins(UiScale::instance().margins(8, 4, 14, 4));
  row->setSpacing(UiScale::instance().px(8));
  if (imageUrl) row->addWidget(new StickerPictureTile(*imageUrl, StickerPictureTile::Look::avatar));
  else row->addWidget(new LineIconWidget(LineIcon::image, Qt::white, 22));
  QLabel* text = stickerLabel(label, currentTheme().textTheme.labelLarge, 255, "stickerQuickLabel");
  text->setWordWrap(false);
  // As with the avatar, a click on the label must reach the chip.
  text->setAttribute(Qt::WA_TransparentForMouseEvents);
  // Inside a button that has a style sheet the palette is not followed.
  text->setStyleSheet(QStringLiteral("color:white;background:transparent;"));
  row->addWidget(text);
  chip->setMinimumHeight(UiScale::instance().px(46));
  return chip;
}

// A row that scrolls sideways (the quick-access chips, the recents, the
// category bar's chips). Its content is kept at the size its layout asks
// for, again each time the layout changes (a chip's style widens it once the
// chip is shown), so every chip keeps its whole label; the page's style
// lets its buttons shrink to nothing, so the content never takes the row's
// width. The row is as tall as the content plus, only while the content is
// wider than the row, the scroll bar under it: the bar tells that the row
// scrolls and covers none of the content.
class StickerStrip final : public QScrollArea {
 public:
  explicit StickerStrip(QWidget* content) {
    setFrameShape(QFrame::NoFrame);
    // followContent() sizes the content; a resizable widget would be fitted to the viewport
    // instead.
    setWidgetResizable(false);
    setWidget(content);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setStyleSheet(QStringLiteral("QScrollArea{background:transparent;}"));
    viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    followContent();
  }
  [[nodiscard]] QSize sizeHint() const override {
    const int content = widget() ? widget()->sizeHint().height() : 0;
    // Content 46 high with a scroll bar 14 high asks for 46, or for 60 while the row scrolls.
    return {QScrollArea::sizeHint().width(), content + (scrolls_ ? horizontalScrollBar()->sizeHint().height() : 0)};
  }
  // Zero width lets the page be narrower than the chips; the height is a floor, so that a layout
  // does not squeeze the row.
  [[nodiscard]] QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QScrollArea::resizeEvent(event);
    followContent();
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    const bool handled = QScrollArea::eventFilter(watched, event);
    // QScrollArea filters its widget's events from setWidget() on, so layout requests arrive here
    // without a filter installed by this class. The base class handles the event first.
    if (watched == widget() && event->type() == QEvent::LayoutRequest) followContent();
    return handled;
  }

 private:
  // Gives the content its hinted size and asks for a new layout when the row's own height has to
  // change. Content 900 wide in a row 600 wide sets scrolls_, and the row grows by the scroll bar.
  // The early return keeps a layout pass that changed nothing from asking for another.
  void followContent() {
    if (!widget()) return;
    const QSize content = widget()->sizeHint();
    // Compared before the resize, after which the heights would match.
    const bool taller = content.height() != widget()->height();
    if (widget()->size() != content) widget()->resize(content);
    const bool scrolls = content.width() > width();
    if (scrolls == scrolls_ && !taller) return;
    scrolls_ = scrolls;
    updateGeometry();
  }
  bool scrolls_ = false;
};

QPushButton* stickerImportButton(const QString& text, bool filled, const char* name) {
  auto* button = new QPushButton(text);
  button->setObjectName(QString::fromLatin1(name));
  button->setCursor(Qt::PointingHandCursor);
  // The library stands on the sticker page's dark surface in every theme: the
  // tonal button is white on a light veil of white, as the chips are. A
  // theme's tonal container (the seed at a fifth, with the seed as its ink)
  // reads faintly on that surface.
  const Theme theme = currentTheme();
  const QColor back = filled ? theme.colorScheme.primary : QColor(255, 255, 255, 36);
  const QColor fore = filled ? theme.colorScheme.onPrimary : QColor(Qt::white);
  button->setIcon(lineIcon(filled ? LineIcon::image : LineIcon::add, fore, UiScale::instance().px(18)));
  button->setStyleSheet(QStringLiteral("QPushButton{background:%1;color:%2;border:none;border-radius:%3px;padding:%4px %5px;}"
                                       "QPushButton:disabled{background:rgba(255,255,255,30);color:rgba(255,255,255,120);}")
                            .arg(cssColor(back), cssColor(fore))
                            .arg(UiScale::instance().px(18))
                            .arg(UiScale::instance().px(8))
                            .arg(UiScale::instance().px(16)));
  return button;
}

}  // namespace

QUrl stickerPhotoServiceUrl() { return stickerPhotoService(); }

// The address is read when a DemoBuildStickers is constructed, so a new one reaches libraries
// built afterwards; open ones keep their tiles. The value is shared by the whole process.
void setStickerPhotoServiceUrl(QUrl url) { stickerPhotoService() = std::move(url); }

QList<int> demoStickerIds() {
  // The fixed seed gives the same pictures on every start. The numbers of mt19937 are laid down by
  // the C++ standard, and reducing them by hand avoids a distribution, whose results may differ
  // between libraries.
  std::mt19937 draws(7);
  QList<int> ids;
  // Each id lies between 20 and 219: a draw of 1234 gives 34 + 20 = 54. An id may occur twice.
  for (int i = 0; i < kDemoStickerCategories * kDemoStickersPerCategory; ++i) ids.append(int(draws() % 200) + 20);
  return ids;
}

std::vector<StickerCategory> demoStickerCategories(const QString& photoService) {
  static const char* const names[kDemoStickerCategories] = {"Recent", "Favorites", "Shapes", "Funny",
                                                            "Boring", "Frog",      "Snow",   "More"};
  QString base = photoService;
  while (base.endsWith(QLatin1Char('/'))) base.chop(1);
  const QList<int> ids = demoStickerIds();
  std::vector<StickerCategory> categories;
  for (int c = 0; c < kDemoStickerCategories; ++c) {
    StickerCategory category;
    category.id = QStringLiteral("category-%1").arg(c);
    category.name = QString::fromLatin1(names[c]);
    // Sticker 3 of category 2 takes ids[2 * 6 + 3], that is ids[15], so no two slots share a draw.
    for (int i = 0; i < kDemoStickersPerCategory; ++i)
      category.stickers << QStringLiteral("%1/id/%2/800/800").arg(base).arg(ids[c * kDemoStickersPerCategory + i]);
    categories.push_back(std::move(category));
  }
  return categories;
}

// Blank text counts as no address: spaces alone and none both give none, and " a " gives "a".
// Callers can then compare two results directly.
std::optional<QString> normalizeStickerUrl(const std::optional<QString>& url) {
  if (!url) return std::nullopt;
  const QString trimmed = url->trimmed();
  if (trimmed.isEmpty()) return std::nullopt;
  return trimmed;
}

// Puts the address at the front: [a, b, c] with "b" becomes [b, a, c], not a list with "b" twice.
// Entries beyond kRecentStickerLimit drop off the old end, and a blank address changes nothing.
QStringList registerRecentSticker(QStringList recents, const QString& url) {
  const std::optional<QString> normal = normalizeStickerUrl(url);
  if (!normal) return recents;
  recents.removeAll(*normal);
  recents.prepend(*normal);
  while (recents.size() > kRecentStickerLimit) recents.removeLast();
  return recents;
}

// Entries come in a fixed order, with browseRecent first and alone without an address, which
// renderHeader() relies on. Blank addresses get no entry.
QList<StickerQuickAccess> stickerQuickAccessEntries(const std::optional<QString>& photoUrl,
                                                    const std::optional<QString>& logoUrl,
                                                    const std::optional<QString>& iconUrl) {
  using Kind = StickerQuickAccess::Kind;
  QList<StickerQuickAccess> entries{{Kind::browseRecent, std::nullopt}};
  const auto photo = normalizeStickerUrl(photoUrl);
  const auto logo = normalizeStickerUrl(logoUrl);
  const auto icon = normalizeStickerUrl(iconUrl);
  if (photo) entries.append({Kind::accountPhoto, photo});
  if (logo) entries.append({Kind::storeLogo, logo});
  // A store that uses one picture as logo and icon gets the logo chip alone. With no logo, the
  // icon differs from none and is kept.
  if (icon && icon != logo) entries.append({Kind::storeIcon, icon});
  return entries;
}

// The width is meant at zoom 1: 560 gives 3 columns, 559 gives 2 and 359 gives 1. An unknown width
// counts as 800, so 3.
int stickerGridColumns(std::optional<double> width) {
  const double shown = std::min(width.value_or(800.0), 800.0);
  if (shown >= 560) return 3;
  if (shown >= 360) return 2;
  return 1;
}

// categories_ must be filled before build(), which makes a section and a chip from each, and
// build() must run before the sheet is wired, since it creates bar_. Without a sheet the bar stays
// a child of this widget and a chip click scrolls nothing.
DemoBuildStickers::DemoBuildStickers(std::function<void(EditorLayer)> onStickerLayer, QScrollArea* sheet,
                                     StickerLibrarySources sources, QWidget* parent)
    : QWidget(parent), onStickerLayer_(std::move(onStickerLayer)), sheet_(sheet), sources_(std::move(sources)) {
  setObjectName(QStringLiteral("demoBuildStickers"));
  categories_ = demoStickerCategories(stickerPhotoServiceUrl().toString());
  build();
  if (sheet_) {
    sheetViewport_ = sheet_->viewport();
    sheetViewport_->installEventFilter(this);
    // The category bar stands fixed over the foot of the sheet; the
    // content ends with room for it.
    bar_->setParent(sheet_);
    bar_->installEventFilter(this);
    // setParent() hides a widget, so the bar has to be shown again.
    bar_->show();
  }
  // A change of the signed-in user makes the quick-access chips anew, since one may show the
  // account photo; the connection ends with this widget.
  connect(&AuthBloc::currentUser(), &CurrentUser::changed, this, &DemoBuildStickers::renderHeader);
}

// The bar goes with the sheet it stands in.
DemoBuildStickers::~DemoBuildStickers() = default;

// Creates everything once, from top to bottom: panel, header, quick access, recents, categories,
// and then the bar outside the panel. Rows that change later are left empty and filled by the
// render methods, and the grid tiles get their final cells in layOutGrids(), which resizeEvent()
// calls.
void DemoBuildStickers::build() {
  const Theme theme = currentTheme();
  const UiScale& scale = UiScale::instance();
  const auto& texts = stickerTexts();
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(scale.margins(16, 20, 16, 20));
  panel_ = new QWidget;
  panel_->setObjectName(QStringLiteral("stickerLibraryPanel"));
  panel_->setMaximumWidth(scale.px(800));
  panel_->setAttribute(Qt::WA_StyledBackground);
  // The object name in the selector keeps the background and border off the child widgets, which a
  // bare rule would reach too.
  panel_->setStyleSheet(QStringLiteral("QWidget#stickerLibraryPanel{background:rgba(0,0,0,148);"
                                       "border:1px solid rgba(255,255,255,30);border-radius:%1px;}")
                            .arg(scale.px(24)));
  // The panel takes the width up to its bound; resizeEvent centres it.
  outer->addWidget(panel_, 0, Qt::AlignTop);
  QSizePolicy wide(QSizePolicy::Expanding, QSizePolicy::Preferred);
  panel_->setSizePolicy(wide);
  auto* column = new QVBoxLayout(panel_);
  column->setContentsMargins(scale.margins(20, 20, 20, 20));
  column->setSpacing(scale.px(18));

  // Header: the title and subtitle beside the import button.
  auto* header = new QBoxLayout(QBoxLayout::LeftToRight);
  header_ = header;
  auto* titles = new QVBoxLayout;
  TextStyle titleStyle = theme.textTheme.titleLarge;
  titleStyle.weight = 700;
  titles->addWidget(stickerLabel(texts.title(), titleStyle, 255, "stickerLibraryTitle"));
  titles->addWidget(stickerLabel(texts.subtitle(), theme.textTheme.bodyMedium, 190, "stickerLibrarySubtitle"));
  header->addLayout(titles, 1);
  QPushButton* importButton = stickerImportButton(texts.importSticker(), true, "stickerImport");
  // QCoro tasks start at once and run on without being awaited, so the returned task can be
  // dropped. The lambda also leaves out the click's checked flag, and no initial path is given.
  connect(importButton, &QPushButton::clicked, this, [this] { pickImageAsSticker(); });
  importButtons_ << importButton;
  header->addWidget(importButton, 0, Qt::AlignTop | Qt::AlignLeading);
  column->addLayout(header);

  // Quick access.
  TextStyle sectionStyle = theme.textTheme.titleMedium;
  sectionStyle.weight = 600;
  column->addWidget(stickerLabel(texts.quickAccess(), sectionStyle, 255, "stickerQuickTitle"));
  quickRow_ = new QWidget;
  quickRow_->setObjectName(QStringLiteral("stickerQuickRow"));
  new QHBoxLayout(quickRow_);
  quickRow_->layout()->setContentsMargins(0, 0, 0, 0);
  quickRow_->layout()->setSpacing(scale.px(12));
  column->addWidget(new StickerStrip(quickRow_));

  // The stickers used last.
  recentsSection_ = new QWidget;
  auto* recents = new QVBoxLayout(recentsSection_);
  recents->setContentsMargins(0, 0, 0, 0);
  recents->setSpacing(scale.px(10));
  recents->addWidget(stickerLabel(texts.recentlyUsed(), sectionStyle, 255, "stickerRecentsTitle"));
  recentsRow_ = new QWidget;
  recentsRow_->setObjectName(QStringLiteral("stickerRecentsRow"));
  new QHBoxLayout(recentsRow_);
  recentsRow_->layout()->setContentsMargins(0, 0, 0, 0);
  recentsRow_->layout()->setSpacing(scale.px(12));
  recents->addWidget(new StickerStrip(recentsRow_));
  column->addWidget(recentsSection_);
  recentsSection_->hide();

  // The categories.
  const QStringList names = texts.categoryNames();
  for (size_t i = 0; i < categories_.size(); ++i) {
    const StickerCategory& category = categories_[i];
    auto* sectionHeader = new QWidget;
    sectionHeader->setObjectName(category.id);
    auto* headerColumn = new QVBoxLayout(sectionHeader);
    headerColumn->setContentsMargins(0, scale.px(6), 0, 0);
    headerColumn->setSpacing(scale.px(2));
    // Translated names go by position, and a shorter list falls back to the category's own name.
    // The order of the translations must therefore match demoStickerCategories().
    headerColumn->addWidget(stickerLabel(names.value(int(i), category.name), sectionStyle, 255, "stickerCategoryName"));
    headerColumn->addWidget(stickerLabel(texts.count(QString::number(category.stickers.size())),
                                         theme.textTheme.bodySmall, 170, "stickerCategoryCount"));
    column->addWidget(sectionHeader);
    // sectionHeaders_, grids_ and chips_ share the order of categories_; scrollToCategory() uses
    // one index for header and chip.
    sectionHeaders_ << sectionHeader;
    auto* grid = new QWidget;
    grid->setObjectName(QStringLiteral("stickerGrid"));
    auto* cells = new QGridLayout(grid);
    cells->setContentsMargins(0, 0, 0, 0);
    cells->setSpacing(scale.px(12));
    for (const QString& url : category.stickers) {
      auto* tile = new StickerPictureTile(url, StickerPictureTile::Look::grid);
      tile->setObjectName(QStringLiteral("stickerTile"));
      connect(tile, &QAbstractButton::clicked, this, [this, url] { addStickerFromUrl(url); });
      // The cell does not matter yet: this makes the tile a child of the grid, and layOutGrids()
      // gives it its place.
      cells->addWidget(tile);
    }
    column->addWidget(grid);
    grids_ << grid;
  }
  column->addSpacing(scale.px(36));
  outer->addSpacing(scale.px(56));

  // The category bar.
  bar_ = new QWidget(this);
  bar_->setObjectName(QStringLiteral("stickerCategoryBar"));
  bar_->setAttribute(Qt::WA_StyledBackground);
  bar_->setStyleSheet(QStringLiteral("QWidget#stickerCategoryBar{background:rgba(0,0,0,133);"
                                     "border-top:1px solid rgba(255,255,255,30);}"));
  auto* barRow = new QHBoxLayout(bar_);
  barRow->setContentsMargins(scale.margins(12, 8, 12, 8));
  barRow->setSpacing(scale.px(10));
  QPushButton* addButton = stickerImportButton(texts.addSticker(), false, "stickerAdd");
  connect(addButton, &QPushButton::clicked, this, [this] { pickImageAsSticker(); });
  importButtons_ << addButton;
  barRow->addWidget(addButton);
  auto* chips = new QWidget;
  auto* chipRow = new QHBoxLayout(chips);
  chipRow->setContentsMargins(0, 0, 0, 0);
  chipRow->setSpacing(scale.px(10));
  for (int i = 0; i < int(categories_.size()); ++i) {
    auto* chip = new QPushButton(names.value(i, categories_[size_t(i)].name));
    chip->setObjectName(QStringLiteral("stickerCategoryChip"));
    chip->setCheckable(true);
    chip->setCursor(Qt::PointingHandCursor);
    // At zoom 1 the style's height is 34, to which the border adds 1 above and 1 below, making the
    // same 36.
    chip->setFixedHeight(scale.px(36));
    // Its height in its own style too: a height the style sheets around it
    // give buttons would otherwise win over the fixed one.
    chip->setStyleSheet(QStringLiteral("QPushButton{background:rgba(255,255,255,20);color:rgba(255,255,255,220);"
                                       "border:1px solid transparent;border-radius:%1px;padding:0 %2px;"
                                       "min-height:%6px;max-height:%6px;}"
                                       "QPushButton:checked{background:%3;color:%4;border-color:%5;}")
                            .arg(scale.px(10))
                            .arg(scale.px(14))
                            .arg(cssColor(theme.colorScheme.primaryContainer),
                                 cssColor(theme.colorScheme.onPrimaryContainer), cssColor(theme.colorScheme.primary))
                            .arg(scale.px(36) - 2));
    // A checkable chip toggles itself on a click; scrollToCategory() then sets every chip, so a
    // second click on the chosen one leaves it checked.
    connect(chip, &QPushButton::clicked, this, [this, i] { scrollToCategory(i); });
    chipRow->addWidget(chip);
    chips_ << chip;
  }
  barRow->addWidget(new StickerStrip(chips), 1);
  chips_.front()->setChecked(true);
  renderHeader();
}

void DemoBuildStickers::renderHeader() {
  auto* row = static_cast<QHBoxLayout*>(quickRow_->layout());
  // A layout item does not own its widget, so both are deleted; taking the item alone would leave
  // the old chip on show.
  while (QLayoutItem* item = row->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  const auto& texts = stickerTexts();
  std::optional<QString> photo;
  if (const auto& user = AuthBloc::currentUser().value()) photo = user->photoUrl;
  for (const StickerQuickAccess& entry :
       stickerQuickAccessEntries(photo, sources_.storeLogoUrl, sources_.storeIconUrl)) {
    using Kind = StickerQuickAccess::Kind;
    const QString label = entry.kind == Kind::browseRecent   ? texts.browseRecent()
                          : entry.kind == Kind::accountPhoto ? texts.accountPhoto()
                          : entry.kind == Kind::storeLogo    ? texts.storeLogo()
                                                             : texts.storeIcon();
    QPushButton* chip = stickerQuickChip(label, entry.imageUrl);
    chip->setObjectName(QStringLiteral("stickerQuick_%1").arg(int(entry.kind)));
    // Browsing opens the picker with "recent" as its initial path. The other kinds are listed only
    // with an address, so theirs can be read without a test.
    if (entry.kind == Kind::browseRecent)
      connect(chip, &QPushButton::clicked, this, [this] { pickImageAsSticker(QStringLiteral("recent")); });
    else
      connect(chip, &QPushButton::clicked, this, [this, url = *entry.imageUrl] { addStickerFromUrl(url); });
    row->addWidget(chip);
  }
}

// Rebuilds the row from recents_, newest first. New tiles ask the shared image cache again when
// first drawn, and the section is hidden while the list is empty.
void DemoBuildStickers::renderRecents() {
  auto* row = static_cast<QHBoxLayout*>(recentsRow_->layout());
  while (QLayoutItem* item = row->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  for (const QString& url : std::as_const(recents_)) {
    auto* tile = new StickerPictureTile(url, StickerPictureTile::Look::recent);
    tile->setObjectName(QStringLiteral("stickerRecentTile"));
    connect(tile, &QAbstractButton::clicked, this, [this, url] { addStickerFromUrl(url); });
    row->addWidget(tile);
  }
  recentsSection_->setVisible(!recents_.isEmpty());
}

void DemoBuildStickers::renderImporting() {
  // The "browse recent" chip stays enabled; the importing_ test in pickImageAsSticker() turns its
  // click away.
  for (QPushButton* button : std::as_const(importButtons_)) button->setEnabled(!importing_);
}

// Arranges the header and the grids for the panel's present width. Widths are divided by the zoom
// so that the breakpoints hold at any scale: 900 px at zoom 1.5 counts as 600, which gives 3
// columns.
void DemoBuildStickers::layOutGrids() {
  const UiScale& scale = UiScale::instance();
  // A narrow panel puts the import button under the title, not beside it.
  const QBoxLayout::Direction headerDirection =
      panel_->width() / scale.zoom() < 480 ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight;
  if (header_->direction() != headerDirection) {
    header_->setDirection(headerDirection);
    header_->setSpacing(scale.px(headerDirection == QBoxLayout::TopToBottom ? 12 : 6));
  }
  const int columns = stickerGridColumns(panel_->width() / scale.zoom());
  // Nothing moves when the tiles already stand in this many columns. columns_ alone does not tell
  // how the cells are filled, so the first grid is looked at too.
  if (columns == columns_ && grids_.front()->layout()->count() > 0 &&
      static_cast<QGridLayout*>(grids_.front()->layout())->columnCount() == columns)
    return;
  columns_ = columns;
  for (QWidget* grid : std::as_const(grids_)) {
    auto* cells = static_cast<QGridLayout*>(grid->layout());
    QList<QWidget*> tiles;
    // All tiles are taken out before any is put back; they remain children of the grid, and just
    // the layout items are deleted.
    while (QLayoutItem* item = cells->takeAt(0)) {
      tiles << item->widget();
      delete item;
    }
    // In 3 columns tile 4 goes to row 1, column 1; in 2 columns it goes to row 2, column 0.
    for (int i = 0; i < tiles.size(); ++i) cells->addWidget(tiles[i], i / columns, i % columns);
  }
}

void DemoBuildStickers::resizeEvent(QResizeEvent* event) {
  const UiScale& scale = UiScale::instance();
  // Centres the panel: at zoom 1 a width of 1000 leaves (1000 - 800) / 2 = 100 on each side, while
  // 700 would give -50 and so takes the least margin, 16.
  const int side = std::max(scale.px(16), (event->size().width() - panel_->maximumWidth()) / 2);
  layout()->setContentsMargins(side, scale.px(20), side, scale.px(20));
  QWidget::resizeEvent(event);
  layOutGrids();
  // The veil stands in no layout, so its size is set by hand.
  if (veil_) veil_->setGeometry(rect());
}

bool DemoBuildStickers::eventFilter(QObject* watched, QEvent* event) {
  // The viewport is told by its pointer: its events keep coming while the
  // sheet is destroyed, when the sheet is no longer a scroll area to read.
  // The bar is placed again when the viewport resizes and when its own
  // height changes (its chips come to scroll, and their scroll bar shows).
  const bool viewportResized = event->type() == QEvent::Resize && watched == sheetViewport_;
  const bool barChanged = event->type() == QEvent::LayoutRequest && watched == bar_;
  if ((viewportResized || barChanged) && !sheet_.isNull() && sheetViewport_) {
    // QRect::bottom() is the last row inside, hence the 1 added below: a viewport from 0 and 600
    // high ends at 599, and a bar 52 high starts at 548.
    const QRect viewport = sheetViewport_->geometry();
    const int height = bar_->sizeHint().height();
    bar_->setGeometry(viewport.x(), viewport.bottom() + 1 - height, viewport.width(), height);
    bar_->raise();
  }
  return QWidget::eventFilter(watched, event);
}

// A second true keeps the veil in place, and false without one changes nothing. While it stands,
// it lies over the panel and takes the clicks meant for the tiles.
void DemoBuildStickers::setBusy(bool busy) {
  if (!busy) {
    delete veil_;
    veil_ = nullptr;
    return;
  }
  if (veil_) return;
  veil_ = new QWidget(this);
  veil_->setObjectName(QStringLiteral("stickerLoading"));
  veil_->setAttribute(Qt::WA_StyledBackground);
  veil_->setStyleSheet(QStringLiteral("QWidget#stickerLoading{background:rgba(0,0,0,110);}"));
  auto* centre = new QVBoxLayout(veil_);
  centre->addWidget(new ProgressSpinner(UiScale::instance().px(40)), 0, Qt::AlignCenter);
  veil_->setGeometry(rect());
  veil_->show();
  veil_->raise();
}

// The address is taken by value, as a reference could dangle while the coroutine waits. Nothing is
// recorded or handed over unless the picture loads.
QCoro::Task<void> DemoBuildStickers::addStickerFromUrl(QString url) {
  QPointer<DemoBuildStickers> self(this);
  setBusy(true);
  // Whole and decoded before it is handed over, so the editor draws it at once.
  auto loading = NetworkImageCache::instance().load(QUrl(url));
  const QImage picture = co_await std::move(loading);
  if (!self) co_return;
  setBusy(false);
  if (picture.isNull()) {
    const QString reason = LocaleSettings::instance().currentTranslations().app().imageEditor().pictureNotLoaded();
    qInfo().noquote() << QStringLiteral("Failed to load sticker image:") << url;
    SnackbarContextX::showErrorSnackBar(this, stickerTexts().addFailed(reason));
    co_return;
  }
  EditorLayer layer;
  layer.kind = LayerKind::view;
  layer.view.size = QSizeF(120, 120);
  // The picture is captured by value, so the layer can be drawn after this library is gone; QImage
  // shares its pixels, so the copy costs little.
  layer.view.draw = [picture](QPainter& painter, const QSizeF& box) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(QPointF(0, 0), box), 12, 12);
    painter.setClipPath(clip);
    // A picture of 300 by 200 in a box of 120 by 120 is drawn 180 by 120 from x = -30, and the
    // rounded clip cuts the overhang.
    const QSizeF cover = QSizeF(picture.size()).scaled(box, Qt::KeepAspectRatioByExpanding);
    painter.drawImage(QRectF(QPointF((box.width() - cover.width()) / 2, (box.height() - cover.height()) / 2), cover),
                      picture);
  };
  recents_ = registerRecentSticker(recents_, url);
  renderRecents();
  // Handed over last: the receiver may close the library, and no member is used after this.
  if (onStickerLayer_) onStickerLayer_(std::move(layer));
}

QCoro::Task<void> DemoBuildStickers::pickImageAsSticker(std::optional<QString> initialPath) {
  if (importing_) co_return;
  QPointer<DemoBuildStickers> self(this);
  // Set before the first wait, so that a second request while the picker is open returns at the
  // test above.
  importing_ = true;
  renderImporting();
  MediaPickerOptions options;
  options.allowMultiSelect = false;
  options.allowCompression = false;
  options.initialPath = std::move(initialPath);
  const QString folder = QStringLiteral("stickers");
  std::optional<QString> url;
  try {
    auto picking = sources_.pick ? sources_.pick(this, folder, options) : showMediaPicker(this, folder, options);
    const std::optional<QList<quelva::FileObject>> files = co_await std::move(picking);
    // A closed picker or an empty choice leaves url without a value: no message and no sticker.
    if (self && files && !files->isEmpty()) url = files->front().url();
  } catch (...) {
    qInfo().noquote() << QStringLiteral("Failed to pick sticker:") << errorLogText(std::current_exception());
    if (self) SnackbarContextX::showErrorSnackBar(this, stickerTexts().importFailed(errorText(std::current_exception())));
  }
  if (!self) co_return;
  // Cleared once the picker is done; the loading that follows is covered by the veil of
  // addStickerFromUrl().
  importing_ = false;
  renderImporting();
  if (url) {
    auto adding = addStickerFromUrl(*url);
    co_await std::move(adding);
  }
}

void DemoBuildStickers::scrollToCategory(int index) {
  if (index < 0 || index >= chips_.size()) return;
  selected_ = index;
  for (int i = 0; i < chips_.size(); ++i) chips_[i]->setChecked(i == index);
  if (!sheet_ || !sheet_->widget()) return;
  QScrollBar* bar = sheet_->verticalScrollBar();
  // The header's offset within the scrolled content, which has to be an ancestor of this widget
  // for mapTo() to hold.
  const int top = sectionHeaders_[index]->mapTo(sheet_->widget(), QPoint(0, 0)).y();
  // Leaves a gap of a twentieth of the viewport above the header: a top of 900 in a viewport 600
  // high aims at 870. The clamp stops the last sections at the end of the range.
  const int target = std::clamp(top - int(0.05 * sheet_->viewport()->height()), bar->minimum(), bar->maximum());
  const int from = bar->value();
  auto* run = new AnimationController(std::chrono::milliseconds(320), this);
  // From 100 to 870, an eased value of 0.5 sets 100 + 385 = 485. With the bar as context, the
  // connection goes when the bar does.
  connect(run, &AnimationController::valueChanged, bar, [bar, from, target](double t) {
    bar->setValue(from + int(std::lround((target - from) * easeOutCubicCurve().valueForProgress(t))));
  });
  connect(run, &AnimationController::finished, run, &QObject::deleteLater);
  run->forward();
}

}  // namespace ravureda

#include "moc_demo_build_stickers.cpp"
