/*
 * Shows one media holder's files as a tile grid or a list, with a breadcrumb, a selection bar and
 * a floating upload panel. The controller holds the state: presses and buttons call it, its
 * stateChanged signal leads to render, and render draws the whole view again from that state. The
 * list's presses are read by an event filter on its viewport, which tells taps, long presses and
 * menu presses apart. Both layouts share one record model keyed by path and differ in the delegate
 * installed and the list's grid settings. Deletions run as coroutines that ask first and look
 * again whether the view still lives after each wait that is followed by more work on it.
 */
#include "quelva_ravureda/src/media/views/media_browser_view.h"

#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_app_media.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/native_facilities.h"
#include "quelva_ravureda/src/core/record_list_model.h"
#include "quelva_ravureda/src/core/record_list_sync.h"
#include "quelva_ravureda/src/core/url_launcher.h"
#include "quelva_ravureda/src/media/controllers/media_browser_controller.h"
#include "quelva_ravureda/src/media/widgets/media_item_delegate.h"
#include "quelva_ravureda/src/media/widgets/media_upload_row.h"
#include "quelva_ravureda/src/router/page_registry.h"
#include "quelva_ravureda/src/widgets/animation_controller.h"
#include "quelva_ravureda/src/widgets/copy_action.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/menu.h"
#include "quelva_ravureda/src/widgets/quelva_animated_logo.h"
#include "quelva_ravureda/src/widgets/reading_chevron.h"
#include "quelva_ravureda/src/widgets/side_panel.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"
#include "quelva_ravureda/src/widgets/unreadable_records_view.h"
#include "timing/clock.h"

#include <QCoro/QCoroCore>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <climits>

namespace ravureda {

using quelva::FileObject;
using namespace std::chrono_literals;

namespace {

// A press held this long selects instead of tapping.
constexpr auto kMediaLongPress = 500ms;
// The next page is asked for this close to the end of the scroll extent.
constexpr int kMediaLoadAhead = 200;
// Pixels between neighbouring tiles. layOutGrid takes it off the cell to get the tile size and the
// skeleton puts it between its boxes, so the boxes stand about where the tiles will.
constexpr int kMediaGridGap = 2;

// Looked up on each call and not kept, so whatever is built after a language change gets its words
// in the new language.
const auto& mediaTexts() { return LocaleSettings::instance().currentTranslations().app().media().browser(); }
const auto& mediaGeneral() { return LocaleSettings::instance().currentTranslations().app().general(); }

// The icon takes its colour from the theme at the moment of the call. The view-mode, listing-mode
// and back buttons get their icons again later, when the state is drawn.
QToolButton* mediaToolButton(const QString& name, LineIcon icon, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setObjectName(name);
  button->setAutoRaise(true);
  button->setIcon(lineIcon(icon, currentTheme().colorScheme.onSurface, 20));
  button->setIconSize({20, 20});
  button->setFixedSize(36, 36);
  return button;
}

// The form is #AARRGGBB, which Qt style sheets read, so a colour's transparency is kept: black at
// alpha 128 becomes #80000000.
QString mediaColorCss(const QColor& color) { return color.name(QColor::HexArgb); }

// The one question before any deletion of the screen, whatever the count.
SnackbarContextX::ConfirmTexts mediaDeleteQuestion() {
  // The texts are read when the question is asked. Both confirmDelete and deleteSelection use
  // them, so the wording does not depend on how many files go.
  SnackbarContextX::ConfirmTexts texts;
  texts.title = mediaGeneral().delete_();
  texts.text = mediaTexts().sureWantDeleteFile();
  texts.cancel = mediaGeneral().cancel();
  texts.confirm = mediaGeneral().delete_();
  return texts;
}

// The shimmering boxes shown while the first page loads: 12 tiles in the
// grid's columns, or 10 rows.
class MediaSkeleton final : public QWidget {
 public:
  // One sweep takes 1.5 seconds. When it finishes, the value goes back to 0 and the next sweep
  // starts only while the widget is visible; otherwise the loop ends there and showEvent starts it
  // again.
  explicit MediaSkeleton(QWidget* parent) : QWidget(parent), shimmer_(new AnimationController(1500ms, this)) {
    connect(shimmer_, &AnimationController::valueChanged, this, qOverload<>(&QWidget::update));
    connect(shimmer_, &AnimationController::finished, this, [this] {
      shimmer_->setValue(0);
      if (isVisible()) shimmer_->forward();
    });
  }
  // The count is kept at 1 or more because paintEvent divides by it, both for the side of a box
  // and for its row.
  void setLayout(bool grid, int columns) {
    grid_ = grid;
    columns_ = qMax(1, columns);
    update();
  }

 protected:
  // The skeleton is one page of a stack, so showing and hiding it with the pages also starts and
  // stops its repainting.
  void showEvent(QShowEvent*) override { shimmer_->forward(); }
  void hideEvent(QHideEvent*) override { shimmer_->stop(); }
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // -2 .. 2 along an ease in and out; the band closes to a line at either end.
    const double a = std::abs(easeInOutCurve().valueForProgress(shimmer_->value()) * 4.0 - 2.0);
    // Draws one box in two layers: a half-transparent base, then the light band over the same
    // rounded shape, running from the top left corner to the bottom right.
    const auto box = [&](const QRectF& rect) {
      QColor base = currentTheme().colorScheme.surfaceContainerHigh;
      base.setAlphaF(0.5f);
      painter.setPen(Qt::NoPen);
      painter.setBrush(base);
      painter.drawRoundedRect(rect, 4, 4);
      QLinearGradient band(rect.topLeft(), rect.bottomRight());
      const QColor white = currentTheme().roles.onAccent;
      const auto tint = [&](double alpha) {
        QColor c = white;
        c.setAlphaF(float(alpha));
        return c;
      };
      // The outer stops are clamped to 0.49 and 0.51 so that they stay on their own side of the
      // bright stop at 0.5. At the start of a sweep a is 2 and the stops are 0.49 and 0.51, a thin
      // line; halfway a is 0 and they are 0 and 1, so the light spreads over the whole box.
      band.setColorAt(qBound(0.0, a / 4, 0.49), tint(0.02));
      band.setColorAt(0.5, tint(0.15));
      band.setColorAt(qBound(0.51, 1 - a / 4, 1.0), tint(0.02));
      painter.setBrush(band);
      painter.drawRoundedRect(rect, 4, 4);
    };
    if (grid_) {
      // The gaps lie only between the boxes: at 304 wide with 3 columns, two gaps of 2 leave 300,
      // so a side is 100.
      const double side = (width() - (columns_ - 1) * kMediaGridGap) / double(columns_);
      const bool rtl = layoutDirection() == Qt::RightToLeft;
      for (int i = 0; i < 12; ++i) {
        // The first tile at the start of the line, as the entries come.
        const double x = (i % columns_) * (side + kMediaGridGap);
        // In a right-to-left layout x is mirrored: the first box has x = 0 and so its right edge
        // lies on the widget's right edge. The whole-number division i / columns_ gives the row.
        box(QRectF(rtl ? width() - side - x : x, (i / columns_) * (side + kMediaGridGap), side, side));
      }
    } else {
      for (int i = 0; i < 10; ++i) {
        // Rows start at 12, 76, 140 and so on, a pitch of 64 for a picture box of 40.
        const double top = 12 + i * 64;
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        const double lead = rtl ? width() - 16 - 40 : 16;
        box(QRectF(lead, top, 40, 40));
        // The text starts 72 from the leading edge (16, the picture's 40, 16) and ends 48 before
        // the other one. Right to left the same bar therefore begins at x = 48 and ends 72 before
        // the right edge.
        const double textLeft = rtl ? 48 : 16 + 40 + 16;
        const double textWidth = width() - 48 - 40 - 32;
        box(QRectF(textLeft, top + 2, textWidth, 16));
        // The short second line keeps to the leading edge of the text. Right to left its left side
        // is width - 72 - 120, which puts its right end where the first line's right end is.
        box(QRectF(rtl ? width() - 16 - 40 - 16 - 120 : textLeft, top + 26, 120, 12));
      }
    }
  }

 private:
  AnimationController* shimmer_;
  bool grid_ = true;
  int columns_ = 3;
};

// A centred message with an icon and one filled button.
QWidget* mediaStatePage(QWidget* parent, LineIcon icon, const QColor& iconColor, QLabel** text, QLabel** hint,
                        QPushButton** button) {
  // The message, the optional hint and the button are handed back through the pointers without any
  // words in them. The constructor names and connects them, and its bindTexts block or render
  // fills in the texts.
  auto* page = new QWidget(parent);
  auto* column = new QVBoxLayout(page);
  column->addStretch();
  auto* mark = new QLabel(page);
  mark->setPixmap(lineIcon(icon, iconColor, 64).pixmap(64, 64));
  mark->setAlignment(Qt::AlignCenter);
  column->addWidget(mark);
  *text = new QLabel(page);
  (*text)->setAlignment(Qt::AlignCenter);
  (*text)->setWordWrap(true);
  (*text)->setTextFormat(Qt::PlainText);
  column->addWidget(*text);
  // A null hint means that the page has none, as for the error page; the other two pointers are
  // written to without a check and must be given.
  if (hint) {
    *hint = new QLabel(page);
    (*hint)->setAlignment(Qt::AlignCenter);
    (*hint)->setStyleSheet(QStringLiteral("color:%1;").arg(mediaColorCss(currentTheme().roles.mutedText)));
    column->addWidget(*hint);
  }
  *button = new QPushButton(page);
  auto* row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(*button);
  row->addStretch();
  column->addSpacing(12);
  column->addLayout(row);
  column->addStretch();
  return page;
}

}  // namespace

// Each bound belongs to the wider step: 599 gives 3 columns and 600 gives 4, 1199 gives 5 and 1200
// gives 6.
int mediaGridColumns(double windowWidth) {
  if (windowWidth < 600) return 3;
  if (windowWidth < 900) return 4;
  if (windowWidth < 1200) return 5;
  return 6;
}

// Builds each fixed widget once; later only the breadcrumb, the upload rows and the item menu are
// made anew. The controller is held by reference, so it must live at least until this view's
// destructor has run. Both delegates exist from the start, and setGridView chooses which one
// draws.
MediaBrowserView::MediaBrowserView(MediaBrowserController& controller, MediaBrowserViewOptions options,
                                   QWidget* parent)
    : QWidget(parent),
      controller_(controller),
      options_(std::move(options)),
      model_(std::make_unique<RecordListModel<FileObject>>([](const FileObject& f) { return f.path; })),
      tiles_(std::make_unique<MediaItemDelegate>(MediaItemDelegate::Layout::grid)),
      rows_(std::make_unique<MediaItemDelegate>(MediaItemDelegate::Layout::list)) {
  setObjectName(QStringLiteral("mediaBrowserView"));
  // A missing launcher or clipboard is replaced by the system's here, because the item menu uses
  // both pointers without a check.
  if (!options_.launcher) options_.launcher = &nativeUrlLauncher();
  if (!options_.clipboard) options_.clipboard = &nativeClipboard();
  const Theme& theme = currentTheme();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  auto* toolbar = new QWidget(this);
  auto* bar = new QHBoxLayout(toolbar);
  bar->setContentsMargins(8, 6, 8, 6);
  back_ = mediaToolButton(QStringLiteral("mediaBack"), LineIcon::chevron, toolbar);
  connect(back_, &QToolButton::clicked, this, [this] { controller_.navigateUp(); });
  bar->addWidget(back_);
  auto* crumbScroll = new QScrollArea(toolbar);
  crumbScroll->setFrameShape(QFrame::NoFrame);
  crumbScroll->setWidgetResizable(true);
  crumbScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  crumbScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  crumbScroll->setFixedHeight(40);
  crumbScroll->setStyleSheet(QStringLiteral("QScrollArea{background:transparent;}"));
  crumbScroll->viewport()->setAutoFillBackground(false);
  crumbs_ = new QWidget(crumbScroll);
  crumbs_->setObjectName(QStringLiteral("mediaBreadcrumb"));
  crumbs_->setAutoFillBackground(false);
  crumbs_->setStyleSheet(QStringLiteral("#mediaBreadcrumb{background:transparent;}"));
  // This row starts empty. renderBreadcrumb clears and fills it whenever the path or the listing
  // mode changes.
  crumbRow_ = new QHBoxLayout(crumbs_);
  crumbRow_->setContentsMargins(0, 0, 0, 0);
  crumbRow_->setSpacing(2);
  crumbScroll->setWidget(crumbs_);
  bar->addWidget(crumbScroll, 1);
  viewButton_ = mediaToolButton(QStringLiteral("mediaViewMode"), LineIcon::apps, toolbar);
  connect(viewButton_, &QToolButton::clicked, this, [this] { setGridView(!grid_); });
  modeButton_ = mediaToolButton(QStringLiteral("mediaListingMode"), LineIcon::folder, toolbar);
  connect(modeButton_, &QToolButton::clicked, this, [this] { controller_.toggleMode(); });
  uploadButton_ = mediaToolButton(QStringLiteral("mediaUpload"), LineIcon::upload, toolbar);
  // Nothing is left to do when the task ends: progress is drawn from the controller's state
  // through stateChanged.
  connect(uploadButton_, &QToolButton::clicked, this, [this] { QCoro::connect(controller_.uploadFiles(), this, [] {}); });
  bar->addWidget(viewButton_);
  bar->addWidget(modeButton_);
  bar->addWidget(uploadButton_);
  bar->addSpacing(8);
  column->addWidget(toolbar);

  loading_ = new QProgressBar(this);
  loading_->setObjectName(QStringLiteral("mediaLoading"));
  // A range of 0 to 0 makes Qt show a busy bar with no percentage, as the length of a listing is
  // not known.
  loading_->setRange(0, 0);
  loading_->setTextVisible(false);
  loading_->setFixedHeight(3);
  column->addWidget(loading_);

  pages_ = new QStackedWidget(this);
  // The widgets held only in local variables, such as this button, are reached later through the
  // copies of their pointers in the lambdas below.
  QPushButton* retry = nullptr;
  QWidget* errorPage = mediaStatePage(pages_, LineIcon::errorOutline, theme.colorScheme.error, &errorText_, nullptr, &retry);
  errorPage->setObjectName(QStringLiteral("mediaError"));
  errorText_->setObjectName(QStringLiteral("mediaErrorText"));
  retry->setObjectName(QStringLiteral("mediaRetry"));
  connect(retry, &QPushButton::clicked, this, [this] { controller_.add(MediaBrowserRetry{}); });
  QLabel* emptyText = nullptr;
  QLabel* emptyHint = nullptr;
  QPushButton* all = nullptr;
  QWidget* emptyPage = mediaStatePage(pages_, LineIcon::image, theme.roles.mutedText, &emptyText, &emptyHint, &all);
  emptyPage->setObjectName(QStringLiteral("mediaEmpty"));
  all->setObjectName(QStringLiteral("mediaEmptyAll"));
  all->setIcon(lineIcon(LineIcon::chevron, theme.colorScheme.onPrimary, 18));
  // An empty path is the root, so this button leads out of an empty folder to the whole library.
  connect(all, &QPushButton::clicked, this, [this] { controller_.navigateToPath({}); });
  skeleton_ = new MediaSkeleton(pages_);
  skeleton_->setObjectName(QStringLiteral("mediaSkeleton"));
  auto* listPage = new QWidget(pages_);
  auto* listColumn = new QVBoxLayout(listPage);
  listColumn->setContentsMargins(0, 0, 0, 0);
  entries_ = new QListView(listPage);
  entries_->setObjectName(QStringLiteral("mediaEntries"));
  entries_->setFrameShape(QFrame::NoFrame);
  entries_->setModel(model_.get());
  // A list view gets its mouse events on its viewport, not on itself, so the filter must sit there
  // to see presses before the list does.
  entries_->viewport()->installEventFilter(this);
  // Right presses then arrive as plain mouse presses, and eventFilter opens the item menu from
  // them.
  entries_->setContextMenuPolicy(Qt::PreventContextMenu);
  unreadable_ = new UnreadableRecordsView(listPage);
  unreadable_->setObjectName(QStringLiteral("mediaUnreadable"));
  listColumn->addWidget(unreadable_);
  listColumn->addWidget(entries_, 1);
  moreLoading_ = new QuelvaAnimatedLogo(listPage);
  moreLoading_->setObjectName(QStringLiteral("mediaMoreLoading"));
  moreLoading_->setFixedSize(40, 40);
  auto* logoRow = new QHBoxLayout;
  logoRow->addStretch();
  logoRow->addWidget(moreLoading_);
  logoRow->addStretch();
  listColumn->addLayout(logoRow);
  // render picks a page by its number, so this order is fixed: 0 error, 1 empty, 2 skeleton, 3
  // entries.
  pages_->addWidget(errorPage);
  pages_->addWidget(emptyPage);
  pages_->addWidget(skeleton_);
  pages_->addWidget(listPage);
  column->addWidget(pages_, 1);
  // With a scroll maximum of 1000, any move to 800 or beyond asks for more. Every further move in
  // that stretch asks again, so loadMoreFiles is called many times in one scroll.
  connect(entries_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
    if (value >= entries_->verticalScrollBar()->maximum() - kMediaLoadAhead)
      QCoro::connect(controller_.loadMoreFiles(), this, [] {});
  });
  // Both delegates are connected because either may be the one installed. A preview that becomes
  // ready changes nothing in the model, so the viewport has to be told to paint again.
  for (MediaItemDelegate* delegate : {tiles_.get(), rows_.get()})
    connect(delegate, &MediaItemDelegate::previewReady, entries_->viewport(), qOverload<>(&QWidget::update));

  // The selection bar: the count, the limit, Delete and Reset.
  selectionBar_ = new QFrame(this);
  selectionBar_->setObjectName(QStringLiteral("mediaSelectionBar"));
  selectionBar_->setStyleSheet(QStringLiteral("#mediaSelectionBar{background:%1;border-top:1px solid %2;}")
                                   .arg(mediaColorCss(theme.colorScheme.surface), mediaColorCss(theme.roles.divider)));
  auto* selectionRow = new QHBoxLayout(selectionBar_);
  selectionRow->setContentsMargins(16, 8, 16, 8);
  auto* counts = new QVBoxLayout;
  // The count is written in two places, on a language change and on a state change, since it
  // depends on both.
  auto* count = new QLabel(selectionBar_);
  count->setObjectName(QStringLiteral("mediaSelectionCount"));
  auto* limit = new QLabel(selectionBar_);
  limit->setStyleSheet(QStringLiteral("color:%1;font-size:11px;").arg(mediaColorCss(theme.roles.mutedText)));
  counts->addWidget(count);
  counts->addWidget(limit);
  selectionRow->addLayout(counts);
  selectionRow->addStretch();
  auto* remove = new QPushButton(selectionBar_);
  remove->setObjectName(QStringLiteral("mediaDeleteSelection"));
  remove->setIcon(lineIcon(LineIcon::trash, theme.colorScheme.error, 18));
  remove->setStyleSheet(QStringLiteral("QPushButton{background:%1;color:%2;border:none;border-radius:16px;padding:6px 14px;}")
                            .arg(mediaColorCss(theme.colorScheme.errorContainer), mediaColorCss(theme.colorScheme.onErrorContainer)));
  connect(remove, &QPushButton::clicked, this, [this] { deleteSelection(); });
  auto* reset = mediaToolButton(QStringLiteral("mediaResetSelection"), LineIcon::close, selectionBar_);
  connect(reset, &QToolButton::clicked, this, [this] { controller_.clearSelection(); });
  selectionRow->addWidget(remove);
  selectionRow->addWidget(reset);
  column->addWidget(selectionBar_);

  // The upload panel floats over the bottom corner.
  uploadPanel_ = new QFrame(this);
  uploadPanel_->setObjectName(QStringLiteral("mediaUploadPanel"));
  uploadPanel_->setStyleSheet(QStringLiteral("#mediaUploadPanel{background:%1;border:1px solid %2;border-radius:12px;}")
                                  .arg(mediaColorCss(theme.colorScheme.surfaceContainerLow), mediaColorCss(theme.colorScheme.outlineVariant)));
  // The same 300 that placeUploadPanel uses for the panel's place and geometry; the two must
  // change together.
  uploadPanel_->setFixedWidth(300);
  auto* panelColumn = new QVBoxLayout(uploadPanel_);
  auto* header = new QHBoxLayout;
  auto* headerIcon = new QLabel(uploadPanel_);
  headerIcon->setPixmap(lineIcon(LineIcon::upload, theme.colorScheme.primary, 20).pixmap(20, 20));
  auto* headerTitle = new QLabel(uploadPanel_);
  headerTitle->setStyleSheet(QStringLiteral("font-weight:600;"));
  auto* cancel = mediaToolButton(QStringLiteral("mediaCancelUploads"), LineIcon::close, uploadPanel_);
  // Ends every upload under way; each row has its own cancel too.
  connect(cancel, &QToolButton::clicked, this, [this] { controller_.cancelUploads(); });
  header->addWidget(headerIcon);
  header->addWidget(headerTitle, 1);
  header->addWidget(cancel);
  panelColumn->addLayout(header);
  uploadRows_ = new QVBoxLayout;
  panelColumn->addLayout(uploadRows_);
  uploadPanel_->hide();

  // The locals are captured by value because this block runs again on a language change, long
  // after the constructor has returned. They point to widgets owned by the view, so the copied
  // pointers stay good as long as it does.
  bindTexts(this, [=, this] {
    const auto& texts = mediaTexts();
    const auto& general = mediaGeneral();
    back_->setToolTip(general.back());
    viewButton_->setToolTip(grid_ ? texts.switchListMode() : texts.switchGridMode());
    modeButton_->setToolTip(controller_.state().objectsMode ? texts.switchGridMode() : texts.switchListMode());
    uploadButton_->setToolTip(texts.upload().upload());
    retry->setText(general.retry());
    emptyText->setText(texts.noFilesFound());
    emptyHint->setText(texts.dragDropFilesHere());
    all->setText(general.all());
    count->setText(texts.fileSelected(QString::number(controller_.state().selectedFiles.size())));
    limit->setText(texts.maximum99999Files());
    remove->setText(general.delete_());
    reset->setToolTip(general.reset());
    headerTitle->setText(texts.upload().uploadFile());
    cancel->setToolTip(general.cancel());
    // A real key begins with "flat:" or "tree:", so this value matches none and the next
    // renderBreadcrumb cannot skip its work.
    crumbsShownFor_ = QStringLiteral("\n");  // the breadcrumb is built again in the new language
    render();
  });
  // Any change of state draws everything again, also a mere step of upload progress. That is why
  // renderBreadcrumb first checks whether its part has changed at all.
  connect(&controller_, &MediaBrowserController::stateChanged, this, [this, count] {
    count->setText(mediaTexts().fileSelected(QString::number(controller_.state().selectedFiles.size())));
    render();
  });
  // Comes last because it works on the list, the skeleton, the view button and the delegates, and
  // renders at its end. It also puts the first delegate on the list.
  setGridView(true);
}

MediaBrowserView::~MediaBrowserView() {
  // The menu's holder is a child of the list's viewport, so it is let go while the list still
  // exists.
  closeItemMenu();
  // The holder may outlive the view or go with it as a child: either way it
  // no longer reaches the view, and the list goes before its model and delegates.
  disconnect(&controller_, nullptr, this, nullptr);
  // The list's own destructor sends its viewport events: by then it is no
  // longer a list, and this filter must not ask it for its viewport.
  entries_->viewport()->removeEventFilter(this);
  // The list's teardown may still move the scroll bar, and the handler would then ask the
  // controller for another page.
  disconnect(entries_->verticalScrollBar(), nullptr, this, nullptr);
  // Left to Qt, the list would be deleted by the QWidget base destructor, which runs after the
  // members are destroyed. It would then outlive the model and the delegates, which are members
  // held by unique_ptr.
  delete entries_;
}

// Switches the layout on the same list and model, so the loaded records and the selection carry
// over. The delegate goes in first, then the list's own settings, then the sizes that layOutGrid
// works out.
void MediaBrowserView::setGridView(bool grid) {
  grid_ = grid;
  MediaItemDelegate* delegate = grid ? tiles_.get() : rows_.get();
  delegate->installOn(entries_);
  if (grid) {
    entries_->setViewMode(QListView::IconMode);
    // Icon mode lets items be dragged about by default; static movement keeps the tiles in their
    // places.
    entries_->setMovement(QListView::Static);
    entries_->setResizeMode(QListView::Adjust);
    entries_->setWrapping(true);
    entries_->setUniformItemSizes(true);
    // The gap is already part of the grid cell, so spacing added by the list would count it twice
    // and could push the last column to the next line.
    entries_->setSpacing(0);
  } else {
    entries_->setViewMode(QListView::ListMode);
    entries_->setWrapping(false);
    // An empty grid size hands the row height back to the delegate; the cell left over from the
    // tiles would otherwise still apply.
    entries_->setGridSize({});
  }
  // The tip names the layout the next press leads to, not the one now shown.
  viewButton_->setIcon(lineIcon(grid ? LineIcon::moreVertical : LineIcon::apps, currentTheme().colorScheme.onSurface, 20));
  viewButton_->setToolTip(grid ? mediaTexts().switchListMode() : mediaTexts().switchGridMode());
  layOutGrid();
  render();
}

// The number of columns follows the window's width, but the cell size follows the list's own
// width, so a list in a narrow part of a wide window gets more and smaller tiles.
void MediaBrowserView::layOutGrid() {
  const int columns = mediaGridColumns(logicalWindowWidthOf(this));
  // Done before the early return so that the skeleton also learns of list mode. The cast holds
  // because the constructor makes skeleton_ as a MediaSkeleton and nothing replaces it.
  static_cast<MediaSkeleton*>(skeleton_)->setLayout(grid_, columns);
  if (!grid_) return;
  // The grid cell holds the tile and the gap after it; the cells fill the row.
  // The list lays its cells out within its width less a scroll bar's,
  // whether one shows or not, and wraps a cell that reaches the last pixel.
  const int room = entries_->width() - entries_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, entries_) - 1;
  // With a list 803 wide, a scroll bar of 16 and 4 columns, the room is 786, the cell 196 and the
  // tile 194. The floor of 40 keeps the tile size positive while the list has no real width yet.
  const int cell = qMax(40, room / columns);
  tiles_->setTileSize(cell - kMediaGridGap);
  entries_->setGridSize({cell, cell});
}

void MediaBrowserView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  layOutGrid();
  // The panel floats outside the column layout, so nothing else moves it when the view changes
  // size.
  placeUploadPanel();
}

// Puts the panel 16 from the bottom and 16 from the trailing side: at a width of 1000 its x is
// 684, and right to left it is 16. The height comes from the rows, so this must run after they
// have changed as well as after a resize.
void MediaBrowserView::placeUploadPanel() {
  uploadPanel_->adjustSize();
  const QSize size = uploadPanel_->sizeHint().expandedTo({300, 0});
  const bool rtl = layoutDirection() == Qt::RightToLeft;
  const int x = rtl ? 16 : width() - 16 - 300;
  uploadPanel_->setGeometry(x, height() - 16 - size.height(), 300, size.height());
  uploadPanel_->raise();
}

// Draws the state into every part of the view. The page is chosen in a fixed order: an error wins
// even when files are listed, then no files with nothing loading, then no files yet while loading,
// and else the entries. Loading with files present therefore keeps the list on screen.
void MediaBrowserView::render() {
  const MediaBrowserState& state = controller_.state();
  renderToolbar(state);
  renderBreadcrumb(state);
  loading_->setVisible(state.isLoading);
  if (state.error) {
    errorText_->setText(mediaBrowserFailureText(*state.error));
    pages_->setCurrentIndex(0);
  } else if (state.files.isEmpty() && !state.isLoading) {
    pages_->setCurrentIndex(1);
  } else if (state.files.isEmpty()) {
    pages_->setCurrentIndex(2);
  } else {
    pages_->setCurrentIndex(3);
  }
  (void)syncRecordList<FileObject>(*model_, state.files, [](const FileObject& f) { return f.path; },
                                   RecordListSyncLimits{20, INT_MAX});
  // Both delegates get the selection, so a switch of layout shows it at once.
  tiles_->setSelection(state.selectedFiles);
  rows_->setSelection(state.selectedFiles);
  // A change of selection touches no record, so the model sends no signal for it and the marks
  // would stay as they were without this repaint.
  entries_->viewport()->update();
  unreadable_->setRecords(state.error ? QList<quelva::UnreadableRecord>() : state.unreadable);
  // Only for a later page; while the first one loads the skeleton takes this part.
  moreLoading_->setVisible(state.isLoading && !state.files.isEmpty());
  selectionBar_->setVisible(!state.selectedFiles.isEmpty());
  renderUploads(state);
}

void MediaBrowserView::renderToolbar(const MediaBrowserState& state) {
  back_->setVisible(!state.currentPath.isEmpty());
  // The chevron points back: towards the start of the line.
  showReadingChevron(back_, ReadingWay::back, currentTheme().colorScheme.onSurface, 20);
  const auto& texts = mediaTexts();
  modeButton_->setIcon(lineIcon(state.objectsMode ? LineIcon::folder : LineIcon::image, currentTheme().colorScheme.onSurface, 20));
  modeButton_->setToolTip(state.objectsMode ? texts.switchGridMode() : texts.switchListMode());
}

void MediaBrowserView::renderBreadcrumb(const MediaBrowserState& state) {
  // The key holds all that the breadcrumb shows apart from language, for example "tree:a/b". Mode
  // is part of it because the same path is drawn as one title when flat and as buttons when not.
  const QString key = (state.objectsMode ? QStringLiteral("flat:") : QStringLiteral("tree:")) + state.currentPath;
  if (key == crumbsShownFor_) return;
  crumbsShownFor_ = key;
  while (QLayoutItem* item = crumbRow_->takeAt(0)) {
    if (QWidget* widget = item->widget()) {
      // Gone from the screen now, not at the next turn of the loop.
      widget->hide();
      widget->deleteLater();
    }
    // takeAt hands the layout item over to the caller but leaves the widget with its parent, so
    // each is disposed of separately. The closing stretch is an item without a widget.
    delete item;
  }
  const Theme& theme = currentTheme();
  const QString all = mediaGeneral().all();
  // The flat listing shows the path as a plain title that cannot be pressed; the buttons below
  // belong to the folder listing.
  if (state.objectsMode) {
    // A path reads left to right, its closing "/" too, also in Arabic.
    auto* title = new DataLabel(state.currentPath.isEmpty() ? all : QChar(0x2066) + state.currentPath + QChar(0x2069), 1, crumbs_);
    title->setObjectName(QStringLiteral("mediaTitle"));
    title->setStyleSheet(QStringLiteral("font-weight:600;font-size:15px;"));
    crumbRow_->addWidget(title);
    crumbRow_->addStretch();
    return;
  }
  // The target is copied into the click handler, which runs long after this call. An inactive
  // crumb is a disabled button in the plain text colour: it marks where the merchant stands.
  const auto crumb = [&](const QString& text, bool active, const QString& target, const QString& name) {
    auto* button = new QPushButton(crumbs_);
    button->setObjectName(name);
    button->setFlat(true);
    button->setText(isolatedText(text));
    button->setEnabled(active);
    button->setStyleSheet(QStringLiteral("QPushButton{color:%1;background:transparent;border:none;padding:4px 6px;}")
                              .arg(mediaColorCss(active ? theme.colorScheme.primary : theme.colorScheme.onSurface)));
    connect(button, &QPushButton::clicked, this, [this, target] { controller_.navigateToPath(target); });
    crumbRow_->addWidget(button);
  };
  crumb(all, !state.currentPath.isEmpty(), {}, QStringLiteral("mediaCrumbAll"));
  // Empty parts are skipped, so a path with a closing "/" such as "a/b/" gives two crumbs and not
  // a third without a name.
  const QStringList segments = state.currentPath.split(u'/', Qt::SkipEmptyParts);
  for (qsizetype i = 0; i < segments.size(); ++i) {
    auto* separator = new QLabel(crumbs_);
    showReadingChevron(separator, ReadingWay::ahead, theme.roles.mutedText, 20);
    crumbRow_->addWidget(separator);
    // Each crumb leads to the path up to and including itself: for "a/b/c" the targets are "a",
    // "a/b" and "a/b/c", and only the last is inactive.
    crumb(segments[i], i + 1 < segments.size(), segments.mid(0, i + 1).join(u'/'),
          QStringLiteral("mediaCrumb%1").arg(i + 1));
  }
  crumbRow_->addStretch();
}

// All rows are made again on each state change, so a row widget lives only until the next one and
// must hold nothing that has to last.
void MediaBrowserView::renderUploads(const MediaBrowserState& state) {
  while (QLayoutItem* item = uploadRows_->takeAt(0)) {
    if (QWidget* widget = item->widget()) {
      // Gone from the screen now, not at the next turn of the loop.
      widget->hide();
      // Deleted later because a row's own cancel button may lead here, and a button must not be
      // destroyed while its click is still being handled.
      widget->deleteLater();
    }
    delete item;
  }
  uploadPanel_->setVisible(!state.uploadProgress.isEmpty());
  if (state.uploadProgress.isEmpty()) return;
  // The row's cancel goes through a guarded pointer, so a press after the controller has gone does
  // nothing.
  QPointer<MediaBrowserController> holder(&controller_);
  for (const auto& [name, fraction] : state.uploadProgress) {
    QWidget* row = mediaUploadRow(name, fraction, [holder, name = name] {
      if (holder) holder->cancelUpload(name);
    }, uploadPanel_);
    uploadRows_->addWidget(row);
    // Shown now, not at the next turn of the loop: the floating panel takes
    // its height from the rows it shows (it has no layout around it to
    // grow it later).
    row->show();
  }
  // Last, when the rows are in: the panel's height and its distance from the bottom edge follow
  // from them.
  placeUploadPanel();
}

// The position and the rectangle are in the viewport's coordinates. Empty space gives nothing and
// leaves the rectangle untouched. The record is returned as a copy, so it stays good when the list
// is synchronised afterwards.
std::optional<FileObject> MediaBrowserView::entryAt(const QPoint& pos, QRect* rect) const {
  const QModelIndex index = entries_->indexAt(pos);
  if (!index.isValid()) return std::nullopt;
  if (rect) *rect = entries_->visualRect(index);
  return model_->recordAt(index.row());
}

// Searches the rows one by one for the path; a path that is not listed gives an empty rectangle.
QRect MediaBrowserView::entryRect(const QString& path) const {
  for (int row = 0; row < model_->rowCount(); ++row)
    if (model_->recordAt(row).path == path) return entries_->visualRect(model_->index(row, 0));
  return {};
}

// Folders cannot be selected. A file already selected passes even at the limit, for otherwise it
// could not be taken out again; only a further file is refused there.
bool MediaBrowserView::canSelect(const FileObject& file) const {
  if (file.isDirectory()) return false;
  const MediaBrowserState& state = controller_.state();
  return state.isSelected(file) || state.selectedFiles.size() < kMediaSelectionLimit;
}

void MediaBrowserView::tap(const FileObject& file) {
  if (file.isDirectory()) {
    controller_.navigateToFolder(file);
    return;
  }
  if (!canSelect(file)) return;
  controller_.toggleSelection(file, options_.allowMultiSelect);
  // Told after the toggle, so the caller receives the selection as it now stands and not the file
  // that was tapped.
  if (options_.onSelectionChanged) options_.onSelectionChanged(controller_.state().selectedFiles);
}

void MediaBrowserView::longPress(const FileObject& file) {
  // Adds to the selection even in single selection.
  if (!canSelect(file)) return;
  controller_.toggleSelection(file, true);
  // The caller may receive several files here although allowMultiSelect is off, so one that wants
  // a single file has to choose among them.
  if (options_.onSelectionChanged) options_.onSelectionChanged(controller_.state().selectedFiles);
}

// A press remembers its entry and starts the long-press timer, and the release decides whether it
// was a tap. Returning true keeps the event from the list, whose own selection would otherwise run
// beside the controller's; returning false lets the list handle it.
bool MediaBrowserView::eventFilter(QObject* watched, QEvent* event) {
  if (watched != entries_->viewport()) return QWidget::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::Resize:
      // A scroll bar that comes or goes changes the room for the columns.
      if (grid_) layOutGrid();
      return false;
    case QEvent::MouseButtonPress: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      QRect rect;
      const auto file = entryAt(mouse->position().toPoint(), &rect);
      // Whatever an earlier press left is dropped first, also when the new one lands on empty
      // space, so a release cannot act on an old entry.
      pressTimer_.reset();
      pressed_.reset();
      longPressed_ = false;
      if (!file) return false;
      if (mouse->button() == Qt::RightButton) {
        // The menu opens at the entry's menu button, not at the pointer. A folder has no menu, but
        // its right press is swallowed all the same.
        if (!file->isDirectory()) openItemMenu(*file, grid_ ? tiles_->menuButtonRect(rect, layoutDirection())
                                                           : rows_->menuButtonRect(rect, layoutDirection()));
        return true;
      }
      if (mouse->button() != Qt::LeftButton) return false;
      const MediaItemDelegate& delegate = grid_ ? *tiles_ : *rows_;
      // Checked before the press is remembered, so that using the menu button neither taps nor
      // selects the file.
      if (!file->isDirectory() && delegate.menuButtonRect(rect, layoutDirection()).contains(mouse->position().toPoint())) {
        openItemMenu(*file, delegate.menuButtonRect(rect, layoutDirection()));
        return true;
      }
      pressed_ = file;
      // Folders get no timer: however long one is held, the release still opens it.
      if (!file->isDirectory())
        pressTimer_ = std::make_unique<timing::Timer>(timing::clock().singleShot(kMediaLongPress, this, [this] {
          // Set before the selection changes, so that the release that follows does not toggle the
          // same file a second time.
          longPressed_ = true;
          if (pressed_) longPress(*pressed_);
        }));
      return true;
    }
    case QEvent::MouseButtonRelease: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() != Qt::LeftButton || !pressed_) return false;
      // Copied because pressed_ is emptied on the next line, before the tap is carried out.
      const FileObject file = *pressed_;
      pressed_.reset();
      pressTimer_.reset();
      const auto under = entryAt(mouse->position().toPoint());
      // Sliding off the entry before letting go cancels the tap. The paths are compared because
      // the list may have changed between press and release, and another file may now lie under
      // the pointer.
      if (!longPressed_ && under && under->path == file.path) tap(file);
      longPressed_ = false;
      return true;
    }
    // Qt sends press, release, double click and release. With the third swallowed, pressed_ is
    // empty at the last release, so a quick double press counts as one tap and cannot select and
    // at once deselect.
    case QEvent::MouseButtonDblClick: return true;
    default: return false;
  }
}

// itemMenu_ is cleared before the hiding, so a call that comes back through the menu's changed
// signal finds nothing to close. The deletion waits because the call may come from a button inside
// the menu.
void MediaBrowserView::closeItemMenu() {
  if (QWidget* menu = itemMenu_) {
    itemMenu_ = nullptr;
    menu->hide();
    menu->deleteLater();
  }
}

// Shows one menu at a time. An invisible anchor as large as the entry's menu button is laid over
// it, and the card is placed against that anchor. Each action keeps its own copy of the file, so
// it acts on the file the menu was opened for even if the list changes meanwhile.
void MediaBrowserView::openItemMenu(const FileObject& file, const QRect& at) {
  closeItemMenu();
  const Theme& theme = currentTheme();
  auto* holder = new QWidget(entries_->viewport());
  holder->setObjectName(QStringLiteral("mediaItemMenu"));
  auto* controller = new MenuController(holder);
  auto* entries = new QFrame;
  entries->setObjectName(QStringLiteral("mediaItemMenuCard"));
  entries->setStyleSheet(QStringLiteral("#mediaItemMenuCard{background:%1;border:1px solid %2;border-radius:10px;}")
                             .arg(mediaColorCss(theme.colorScheme.surfaceContainer), mediaColorCss(theme.colorScheme.outlineVariant)));
  auto* rows = new QVBoxLayout(entries);
  rows->setContentsMargins(4, 6, 4, 6);
  rows->setSpacing(0);
  // Kept from the moment of opening, because the message after copying differs between tile and
  // row.
  const bool fromTile = grid_;
  const auto entry = [&](const QString& name, LineIcon icon, const QString& text, const QColor& color,
                         std::function<void()> run) {
    auto* button = new QPushButton(lineIcon(icon, color, 18), text, entries);
    button->setObjectName(name);
    button->setFlat(true);
    button->setStyleSheet(QStringLiteral("QPushButton{color:%1;text-align:left;padding:6px 12px;border:none;}").arg(mediaColorCss(color)));
    connect(button, &QPushButton::clicked, holder, [controller, run = std::move(run)] {
      // Closed before the action runs, so the menu is not left standing under the question or
      // message that the action brings up.
      controller->close();
      run();
    });
    rows->addWidget(button);
  };
  const auto& texts = mediaTexts();
  // The actions reach the view through a guarded pointer and do nothing once it is gone.
  QPointer<MediaBrowserView> self(this);
  entry(QStringLiteral("mediaOpen"), LineIcon::openInNew, texts.open(), theme.colorScheme.onSurface, [self, file] {
    if (!self) return;
    const QUrl url(file.url());
    // A file whose URL is not a web address is not opened, and no message is shown.
    if (isWebAddress(url)) self->options_.launcher->open(url);
  });
  entry(QStringLiteral("mediaCopyLink"), LineIcon::copy, texts.copyLink(), theme.colorScheme.onSurface, [self, file, fromTile] {
    if (!self) return;
    if (!copyToClipboard(*self->options_.clipboard, file.url())) {
      SnackbarContextX::showErrorSnackBar(self, copyFailedText());
      return;
    }
    SnackbarContextX::showSnackBar(self, fromTile ? mediaTexts().urlCopied() : mediaTexts().linkCopied(), std::nullopt,
                                   std::nullopt, 2s);
  });
  entry(QStringLiteral("mediaDelete"), LineIcon::trash, mediaGeneral().delete_(), theme.colorScheme.error, [self, file] {
    if (self) self->confirmDelete(file);
  });
  auto* anchor = new QWidget;
  anchor->setFixedSize(at.size());
  auto* layout = new QHBoxLayout(holder);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(new Menu(anchor, entries, controller, grid_ ? MenuAlignment::bottomLeft : MenuAlignment::bottomRight, holder));
  holder->setGeometry(at);
  holder->show();
  itemMenu_ = holder;
  QPointer<QWidget> shown(holder);
  connect(controller, &MenuController::changed, this, [this, controller, shown] {
    // The comparison with itemMenu_ keeps a late signal from an earlier menu from closing the one
    // that has since taken its place.
    if (!controller->isOpen() && shown && shown == itemMenu_) closeItemMenu();
  });
  // Opened last, when the holder has its place and the handler that tidies up after closing is
  // connected.
  controller->open();
}

// The view and the file are passed to the coroutine as parameters, which it copies into its own
// frame. Captures would belong to the temporary lambda, which is gone once this statement ends,
// while the coroutine still waits for the answer.
void MediaBrowserView::confirmDelete(const FileObject& file) {
  // Asked as the selection bar asks: the entry's menu no longer deletes on one press.
  [](QPointer<MediaBrowserView> self, FileObject target) -> QCoro::Task<void> {
    const bool yes = co_await SnackbarContextX::confirm(self, mediaDeleteQuestion());
    // The view may have been closed while the question was open, so it is checked again before the
    // controller is reached through it.
    if (!yes || !self) co_return;
    // Not awaited for a message: a failure shows as the holder's error.
    try {
      co_await self->controller_.deleteFile(target);
    } catch (...) {
    }
  }(this, file);
}

void MediaBrowserView::deleteSelection() {
  [](QPointer<MediaBrowserView> self) -> QCoro::Task<void> {
    const bool yes = co_await SnackbarContextX::confirm(self, mediaDeleteQuestion());
    if (!yes || !self) co_return;
    // Read after the answer, so it is the selection as it stands then. It is a copy, because the
    // deletion may change the controller's own list while it runs.
    const QList<FileObject> selected = self->controller_.state().selectedFiles;
    // Counted before the deletion for the message at the end: 1 gives the text for one file, any
    // other number the text with the count.
    const qsizetype count = selected.size();
    bool failed = false;
    try {
      co_await self->controller_.deleteFiles(selected);
    } catch (...) {
      failed = true;
    }
    // Checked before either message, since both are shown on the view and it may have closed
    // during the deletion.
    if (!self) co_return;
    if (failed) {
      SnackbarContextX::showErrorSnackBar(self, mediaGeneral().operationFailed());
      co_return;
    }
    const QString done = count == 1 ? mediaTexts().fileDeleted() : mediaTexts().filesDeleted(QString::number(count));
    SnackBarItem item = SnackbarContextX::snackBarItem(self, textContent(done));
    item.maxWidth = 300;
    item.showCloseIcon = true;
    SnackBarQueue::instance().enqueue(self, std::move(item));
  }(this);
}

void registerMediaLibraryPage(PageRegistry& pages) {
  // The route asks for multiple selection up to the holder's limit, which
  // is the library's own way.
  pages.registerPage(QStringLiteral("MediaBrowserView"),
                     [](const PageRequest& request) -> QWidget* { return createMediaLibraryPage(request.parent); });
}

// The controller is made first, without a parent, because the view's constructor needs it. It then
// becomes the view's child: Qt deletes children after the view's own destructor body has run, so
// that body can still disconnect from it. The view itself belongs to the given parent.
QWidget* createMediaLibraryPage(QWidget* parent) {
  auto* controller = new MediaBrowserController();
  MediaBrowserViewOptions options;
  options.allowMultiSelect = true;
  auto* view = new MediaBrowserView(*controller, std::move(options), parent);
  controller->setParent(view);
  return view;
}

}  // namespace ravureda

#include "moc_media_browser_view.cpp"
