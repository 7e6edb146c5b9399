/*
 * Turns the studio's state into one of a few stacked pages and keeps the floating cards, the dark
 * layer and the drop zone in step with it. render() is the way in: it prefers picture bytes to an
 * address and hands either to a coroutine, which fills the viewer and changes the page when the
 * picture is there. Each such request takes a new serial_, and a result whose number is no longer
 * current is dropped. Pages change through showPage(), which also sets the texts and places the
 * layers again. Decoding bytes is done on a pool thread; the widgets are touched after the await.
 */
#include "quelva_ravureda/src/tools/ai/image_gen/image_studio_preview.h"

#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_ai_image_studio.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/network_image_cache.h"
#include "quelva_ravureda/src/core/picture_decoder.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/tools/ai/image_gen/image_studio_state.h"
#include "quelva_ravureda/src/widgets/effects.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/progress_spinner.h"
#include "quelva_ravureda/src/widgets/quelva_animated_logo.h"
#include "quelva_ravureda/src/widgets/quelva_card.h"
#include "quelva_ravureda/src/widgets/upload_zone.h"

#include <QCoro/QCoroFuture>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPromise>
#include <QStackedLayout>
#include <QThreadPool>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace ravureda {

namespace {

int previewPx(double logical) { return UiScale::instance().px(logical); }

// Read at each call and not kept, so that a text fetched after a change of language comes in the
// new one.
const Translations& previewTexts() { return LocaleSettings::instance().currentTranslations(); }

QToolButton* previewCardButton(LineIcon icon, const QString& objectName, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setObjectName(objectName);
  button->setAutoRaise(true);
  // White in both themes, because the card behind is near black in both; so these buttons need no
  // theme binding.
  button->setIcon(lineIcon(icon, Qt::white, previewPx(20)));
  button->setIconSize(QSize(previewPx(20), previewPx(20)));
  button->setFixedSize(previewPx(36), previewPx(36));
  button->setCursor(Qt::PointingHandCursor);
  return button;
}

// The buttons may come without a parent: adding them to the row's layout makes the row their
// parent.
QWidget* previewFrostedCard(QToolButton* first, QToolButton* second, const QString& objectName, QWidget* parent) {
  auto* row = new QWidget;
  auto* line = new QHBoxLayout(row);
  line->setContentsMargins(previewPx(4), previewPx(2), previewPx(4), previewPx(2));
  line->setSpacing(previewPx(2));
  line->addWidget(first);
  line->addWidget(second);
  QuelvaCard::Options options;
  options.color = QColor(20, 20, 24);
  options.blur = 10;
  options.radius = 14;
  auto* card = new QuelvaCard(row, options, parent);
  card->setObjectName(objectName);
  return card;
}

// A centred column of an icon and a line in the theme's error colour,
// again after a change of theme.
QWidget* previewErrorLine(LineIcon icon, int iconSide, QLabel** text, QWidget* parent) {
  auto* page = new QWidget(parent);
  auto* column = new QVBoxLayout(page);
  column->addStretch(1);
  auto* glyph = new QLabel(page);
  glyph->setAlignment(Qt::AlignCenter);
  column->addWidget(glyph);
  column->addSpacing(previewPx(8));
  QLabel* line = new QLabel(page);
  line->setAlignment(Qt::AlignCenter);
  line->setWordWrap(true);
  column->addWidget(line);
  column->addStretch(1);
  // The colour is baked into the glyph's pixmap, so the pixmap has to be drawn anew for a new
  // theme, while the line needs just its palette changed. The line's text stays empty here; the
  // caller gets the label through `text` and words it.
  bindTheme(page, [glyph, line, icon, iconSide] {
    const QColor colour = currentTheme().colorScheme.error;
    glyph->setPixmap(lineIcon(icon, colour, previewPx(iconSide)).pixmap(previewPx(iconSide), previewPx(iconSide)));
    QPalette ink = line->palette();
    ink.setColor(QPalette::WindowText, colour);
    line->setPalette(ink);
  });
  *text = line;
  return page;
}

}  // namespace

QFuture<QImage> decodeStudioImageOffThread(QByteArray bytes) {
  // Shared because QPromise can be moved but not copied, while the pool keeps the task as a
  // std::function, which needs a callable that can be copied.
  auto promise = std::make_shared<QPromise<QImage>>();
  QFuture<QImage> future = promise->future();
  promise->start();
  QThreadPool::globalInstance()->start([promise, bytes = std::move(bytes)] {
    // The result goes in before finish(), since finishing is what wakes the waiting coroutine, and
    // it reads the result at once.
    promise->addResult(decodePicture(bytes).image);
    promise->finish();
  });
  return future;
}

// ---- viewer ----------------------------------------------------------------

StudioImageViewer::StudioImageViewer(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("imageStudioViewer"));
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  setCursor(Qt::OpenHandCursor);
}

// A null image is allowed and blanks the viewer, as paintEvent() then draws nothing.
void StudioImageViewer::setImage(QImage image) {
  image_ = std::move(image);
  update();
}

void StudioImageViewer::setScale(double scale) {
  // From 4.8 one wheel step asks for 4.8 * 1.15 = 5.52 and gets 5.0. A further step ends at the
  // next line, as nothing would change.
  const double clamped = std::clamp(scale, kMinScale, kMaxScale);
  if (clamped == scale_) return;
  // The point under the centre stays under it.
  offset_ *= clamped / scale_;
  // Set after the offset, whose factor needs the old scale: going from 1 to 2 turns an offset of
  // (40, 0) into (80, 0). The old scale is never zero, as it starts at 1 and later values are
  // clamped to kMinScale or more.
  scale_ = clamped;
  update();
}

// Also the way back for a picture that was dragged out of sight.
void StudioImageViewer::resetTransform() {
  scale_ = 1.0;
  offset_ = QPointF();
  update();
}

void StudioImageViewer::paintEvent(QPaintEvent*) {
  if (image_.isNull() || width() <= 0 || height() <= 0) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  // The scale counts from the fitted size, not from the picture's own pixels. A 400 x 200 picture
  // in a 200 x 200 widget is fitted to 200 x 100; at scale 2 it is drawn 400 x 200 from (-100, 0)
  // when the offset is zero, and the widget cuts off the sides.
  const QSizeF fitted = QSizeF(image_.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio) * scale_;
  const QPointF centre = QPointF(width() / 2.0, height() / 2.0) + offset_;
  painter.drawImage(QRectF(centre - QPointF(fitted.width() / 2, fitted.height() / 2), fitted), image_);
}

void StudioImageViewer::wheelEvent(QWheelEvent* event) {
  // A usual wheel notch reports 120, so one notch is one step; finer wheels and touchpads give
  // fractions, which zoom by less.
  const double steps = event->angleDelta().y() / 120.0;
  // Steps multiply, so two notches make 1.15 * 1.15 = 1.3225 and two notches back return to the
  // start, unless a limit was met on the way.
  if (steps != 0) setScale(scale_ * std::pow(1.15, steps));
  // Taken even without a vertical step, so that the wheel does not also scroll something around
  // the viewer.
  event->accept();
}

void StudioImageViewer::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  // Holds a value just while a drag is on; mouseMoveEvent() takes an empty one to mean that
  // nothing is being dragged.
  dragFrom_ = event->position();
  setCursor(Qt::ClosedHandCursor);
}

void StudioImageViewer::mouseMoveEvent(QMouseEvent* event) {
  if (!dragFrom_) return QWidget::mouseMoveEvent(event);
  offset_ += event->position() - *dragFrom_;
  // Moved on with each event, because the offset grows by the distance since the last event;
  // measured from the press, earlier movement would be added again.
  dragFrom_ = event->position();
  update();
}

void StudioImageViewer::mouseReleaseEvent(QMouseEvent* event) {
  dragFrom_.reset();
  setCursor(Qt::OpenHandCursor);
  QWidget::mouseReleaseEvent(event);
}

// ---- panel -----------------------------------------------------------------

ImageStudioPreviewPanel::ImageStudioPreviewPanel(ImageStudioPreviewActions actions, QWidget* parent)
    : QWidget(parent), actions_(std::move(actions)) {
  setObjectName(QStringLiteral("imageStudioPreview"));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);

  // Made without a parent, as the upload zone below takes it as its content. The pages, cards and
  // dark layer are all children of this widget.
  surface_ = new QWidget;
  pages_ = new QStackedLayout(surface_);

  // Welcome.
  welcome_ = new QWidget(surface_);
  welcome_->setObjectName(QStringLiteral("imageStudioWelcome"));
  auto* welcomeColumn = new QVBoxLayout(welcome_);
  welcomeColumn->addStretch(1);
  auto* sparkles = new QLabel;
  sparkles->setAlignment(Qt::AlignCenter);
  welcomeColumn->addWidget(new NiceMask(sparkles), 0, Qt::AlignHCenter);
  welcomeColumn->addSpacing(previewPx(16));
  welcomeTitle_ = new QLabel(welcome_);
  welcomeTitle_->setAlignment(Qt::AlignCenter);
  welcomeTitle_->setWordWrap(true);
  welcomeColumn->addWidget(welcomeTitle_);
  welcomeColumn->addSpacing(previewPx(8));
  welcomeHint_ = new QLabel(welcome_);
  welcomeHint_->setAlignment(Qt::AlignCenter);
  welcomeHint_->setWordWrap(true);
  welcomeColumn->addWidget(welcomeHint_);
  welcomeColumn->addSpacing(previewPx(8));
  // Made ahead of the theme binding below, whose callback sets its icon.
  selectImage_ = new QToolButton(welcome_);
  // The sparkles in the primary colour at 30 %, the title in the large title
  // style, the hint in the medium body one, in the theme's on-surface
  // colours, the select button's glyph in the primary colour.
  bindTheme(welcome_, [this, sparkles] {
    const Theme& theme = currentTheme();
    QColor faint = theme.colorScheme.primary;
    faint.setAlphaF(0.3);
    sparkles->setPixmap(lineIcon(LineIcon::sparkle, faint, previewPx(80)).pixmap(previewPx(80), previewPx(80)));
    selectImage_->setIcon(lineIcon(LineIcon::image, theme.colorScheme.primary, previewPx(18)));
    const auto ink = [](QLabel* label, const QColor& colour) {
      QPalette palette = label->palette();
      palette.setColor(QPalette::WindowText, colour);
      label->setPalette(palette);
    };
    welcomeTitle_->setFont(UiScale::instance().font(theme.textTheme.titleLarge));
    ink(welcomeTitle_, theme.colorScheme.onSurface);
    welcomeHint_->setFont(UiScale::instance().font(theme.textTheme.bodyMedium));
    ink(welcomeHint_, theme.colorScheme.onSurfaceVariant);
  });
  selectImage_->setObjectName(QStringLiteral("imageStudioSelectImage"));
  selectImage_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  selectImage_->setCursor(Qt::PointingHandCursor);
  connect(selectImage_, &QToolButton::clicked, this, [this] {
    // An action may be left unset, and calling an empty std::function throws, so each is tested
    // before its call.
    if (actions_.pick) actions_.pick();
  });
  auto* selectRow = new QHBoxLayout;
  selectRow->setContentsMargins(previewPx(40), 0, previewPx(40), 0);
  selectRow->addWidget(selectImage_, 0, Qt::AlignHCenter);
  welcomeColumn->addLayout(selectRow);
  welcomeColumn->addStretch(1);
  pages_->addWidget(welcome_);

  // The picture, with its loading and error pages.
  imagePage_ = new QWidget(surface_);
  auto* imageStack = new QStackedLayout(imagePage_);
  viewer_ = new StudioImageViewer(imagePage_);
  imageStack->addWidget(viewer_);
  pages_->addWidget(imagePage_);
  loading_ = new QWidget(surface_);
  auto* loadingColumn = new QVBoxLayout(loading_);
  loadingColumn->addWidget(new ProgressSpinner(previewPx(32), loading_), 0, Qt::AlignCenter);
  pages_->addWidget(loading_);
  // One page serves both the failed load and the failed display; retranslate() picks the words by
  // shown_.
  errorPage_ = previewErrorLine(LineIcon::brokenImage, 64, &errorText_, surface_);
  errorPage_->setObjectName(QStringLiteral("imageStudioPreviewError"));
  pages_->addWidget(errorPage_);

  // The frosted cards and the processing layer float over the pages.
  change_ = previewCardButton(LineIcon::image, QStringLiteral("imageStudioChangeImage"), nullptr);
  clear_ = previewCardButton(LineIcon::close, QStringLiteral("imageStudioClearImage"), nullptr);
  resetZoom_ = previewCardButton(LineIcon::fitScreen, QStringLiteral("imageStudioResetZoom"), nullptr);
  editImage_ = previewCardButton(LineIcon::edit, QStringLiteral("imageStudioEditImage"), nullptr);
  connect(change_, &QToolButton::clicked, this, [this] {
    if (actions_.pick) actions_.pick();
  });
  connect(clear_, &QToolButton::clicked, this, [this] {
    if (actions_.clear) actions_.clear();
  });
  // Wired straight to the viewer, as the zoom is no part of the studio's state; the other three
  // buttons go through actions_.
  connect(resetZoom_, &QToolButton::clicked, viewer_, &StudioImageViewer::resetTransform);
  connect(editImage_, &QToolButton::clicked, this, [this] {
    if (actions_.edit) actions_.edit();
  });
  // Children of surface_ but not added to pages_, so the stacked layout neither hides nor sizes
  // them; placeLayers() and showPage() do that.
  startCard_ = previewFrostedCard(change_, clear_, QStringLiteral("imageStudioPreviewStartCard"), surface_);
  endCard_ = previewFrostedCard(resetZoom_, editImage_, QStringLiteral("imageStudioPreviewEndCard"), surface_);

  processing_ = new QWidget(surface_);
  processing_->setObjectName(QStringLiteral("imageStudioProcessing"));
  processing_->setAttribute(Qt::WA_StyledBackground);
  // The name selector keeps the fill to the layer itself; a bare rule would pass down to the logo
  // and the text too. An alpha of 138 out of 255 lets a little under half of the page show
  // through.
  processing_->setStyleSheet(QStringLiteral("#imageStudioProcessing { background: rgba(0, 0, 0, 138); }"));
  auto* processingColumn = new QVBoxLayout(processing_);
  processingColumn->addStretch(1);
  logo_ = new QuelvaAnimatedLogo(processing_);
  processingColumn->addWidget(logo_, 0, Qt::AlignHCenter);
  processingColumn->addSpacing(previewPx(16));
  processingText_ = new QLabel(processing_);
  processingText_->setAlignment(Qt::AlignCenter);
  processingText_->setStyleSheet(QStringLiteral("color: white; font-size: %1px;").arg(previewPx(16)));
  processingColumn->addWidget(processingText_);
  processingColumn->addStretch(1);
  processing_->hide();

  UploadZone::Options zone;
  zone.allowMultiple = false;
  zone.autoUpload = false;
  zone.allowedMimeTypes = {QStringLiteral("image/jpeg"), QStringLiteral("image/png"), QStringLiteral("image/webp"),
                           QStringLiteral("image/gif")};
  // Nothing is awaited in here: co_return is there to make the lambda a coroutine, as the callback
  // must return a task. An empty drop does nothing, and of several files the first is taken.
  zone.onFilesDropped = [this](QList<DroppedFile> files) -> QCoro::Task<void> {
    if (!files.isEmpty() && actions_.dropped) actions_.dropped(files.first());
    co_return;
  };
  zone_ = new UploadZone(
      surface_,
      // Made as each drag comes in, so in the theme of that moment.
      [](bool) -> QWidget* {
        const QColor primary = currentTheme().colorScheme.primary;
        auto* hint = new QWidget;
        auto* column = new QVBoxLayout(hint);
        column->addStretch(1);
        QColor soft = primary;
        soft.setAlphaF(0.8);
        auto* glyph = new QLabel(hint);
        glyph->setAlignment(Qt::AlignCenter);
        glyph->setPixmap(lineIcon(LineIcon::image, soft, previewPx(48)).pixmap(previewPx(48), previewPx(48)));
        column->addWidget(glyph);
        column->addSpacing(previewPx(12));
        auto* text = new QLabel(previewTexts().app().aiImageStudio().buttons().dropImage(), hint);
        text->setAlignment(Qt::AlignCenter);
        QPalette ink = text->palette();
        ink.setColor(QPalette::WindowText, primary);
        text->setPalette(ink);
        QFont medium = text->font();
        medium = scaledFont(medium, 1.15);
        text->setFont(medium);
        column->addWidget(text);
        column->addStretch(1);
        return hint;
      },
      std::move(zone), this);
  outer->addWidget(zone_);
  surface_->installEventFilter(this);
  // These two calls come last, since they use the labels, buttons, cards and layers made above
  // without testing for null.
  retranslate();
  showPage(Shown::welcome);
}

// Nothing has to be cancelled here: a decode or a load still under way finds its QPointer empty
// and ends.
ImageStudioPreviewPanel::~ImageStudioPreviewPanel() = default;

void ImageStudioPreviewPanel::retranslate() {
  const auto& studio = previewTexts().app().aiImageStudio();
  welcomeTitle_->setText(studio.title());
  welcomeHint_->setText(studio.buttons().dropImage());
  selectImage_->setText(studio.buttons().selectImage());
  change_->setToolTip(studio.buttons().changeImage());
  clear_->setToolTip(studio.buttons().clearImage());
  resetZoom_->setToolTip(studio.buttons().resetZoom());
  editImage_->setToolTip(studio.buttons().editImage());
  processingText_->setText(studio.buttons().processingImage());
  // The error label is worded just while its page is on show; a later error gets its text from
  // showPage(), which ends up here.
  if (shown_ == Shown::loadError) errorText_->setText(studio.errors().failedLoadImage());
  if (shown_ == Shown::displayError) errorText_->setText(studio.errors().failedDisplayImage());
}

void ImageStudioPreviewPanel::showPage(Shown what) {
  // Set before retranslate() below, which chooses the error text by it.
  shown_ = what;
  switch (what) {
    case Shown::welcome: pages_->setCurrentWidget(welcome_); break;
    case Shown::loading: pages_->setCurrentWidget(loading_); break;
    case Shown::image: pages_->setCurrentWidget(imagePage_); break;
    case Shown::loadError:
    case Shown::displayError: pages_->setCurrentWidget(errorPage_); break;
  }
  // The cards stay on the loading and error pages too, so that a picture that failed can still be
  // changed or cleared.
  const bool picture = what != Shown::welcome;
  startCard_->setVisible(picture);
  endCard_->setVisible(picture);
  retranslate();
  // The stacked layout brings its new page to the front, so the cards and the dark layer have to
  // be raised again after it.
  placeLayers();
}

void ImageStudioPreviewPanel::render(const ImageStudioState& state) {
  // Over a picture only; a run without one is handled in the welcome branch below, which shows the
  // layer itself.
  processing_->setVisible(state.isProcessing && (state.imageBytes || state.imageUrl()));
  if (processing_->isVisible()) processing_->raise();
  // Bytes win over an address when the state has both, and empty bytes count as none.
  if (state.imageBytes && !state.imageBytes->isEmpty()) {
    // The state is rendered for other changes too, so the same bytes are not decoded again.
    if (shownBytes_ != state.imageBytes) showBytes(*state.imageBytes);
    return;
  }
  // Forgotten, so that the same bytes are decoded again if they come back after an address or the
  // welcome page.
  shownBytes_.reset();
  const std::optional<QString> url = state.imageUrl();
  if (!url || url->isEmpty()) {
    shownUrl_.reset();
    // Makes a decode or load still under way out of date; otherwise its picture would replace the
    // welcome page when it came.
    ++serial_;
    viewer_->setImage(QImage());
    if (state.isProcessing) {
      processing_->setVisible(true);
      processing_->raise();
    }
    // A generation from nothing: the layer's logo and words alone, not over
    // the welcome's title, hint and select button.
    for (QWidget* part : welcome_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
      part->setVisible(!state.isProcessing);
    showPage(Shown::welcome);
    return;
  }
  // An address already asked for is left alone, whether it is loading, shown or failed: after a
  // load error the error page stays until the address changes or is cleared.
  if (shownUrl_ != url) showAddress(*url);
}

void ImageStudioPreviewPanel::showBytes(const QByteArray& bytes) {
  shownBytes_ = bytes;
  // Forgotten, so that going back to the former address loads it again.
  shownUrl_.reset();
  const int serial = ++serial_;
  // A picture on show stays until the new one is decoded, with no loading page in between;
  // showAddress() goes to the loading page at once.
  if (shown_ != Shown::image) showPage(Shown::loading);
  (void)[](QPointer<ImageStudioPreviewPanel> self, QByteArray data, int serial) -> QCoro::Task<void> {
    // The lambda captures nothing and takes its values as parameters, because those are copied
    // into the coroutine while the closure itself is gone after the first suspension.
    QFuture<QImage> decoding = decodeStudioImageOffThread(std::move(data));
    const QImage image = co_await decoding;
    // The panel is tested first, as it may have been destroyed during the wait. If picture A took
    // serial 4 and picture B took 5, A's late result finds 5 and is dropped.
    if (!self || self->serial_ != serial) co_return;
    if (image.isNull()) {
      self->showPage(Shown::displayError);
      co_return;
    }
    self->viewer_->setImage(image);
    self->showPage(Shown::image);
  }(QPointer<ImageStudioPreviewPanel>(this), bytes, serial);
}

void ImageStudioPreviewPanel::showAddress(const QString& url) {
  shownUrl_ = url;
  const int serial = ++serial_;
  showPage(Shown::loading);
  (void)[](QPointer<ImageStudioPreviewPanel> self, QString address, int serial) -> QCoro::Task<void> {
    auto loading = NetworkImageCache::instance().load(QUrl(address));
    const QImage image = co_await std::move(loading);
    if (!self || self->serial_ != serial) co_return;
    // A null image here means the load gave no picture, so the wording differs from that for bytes
    // that cannot be decoded.
    if (image.isNull()) {
      self->showPage(Shown::loadError);
      co_return;
    }
    self->viewer_->setImage(image);
    self->showPage(Shown::image);
  }(QPointer<ImageStudioPreviewPanel>(this), url, serial);
}

void ImageStudioPreviewPanel::placeLayers() {
  // A resize may arrive before the constructor has made the surface.
  if (!surface_) return;
  const int inset = previewPx(13);
  startCard_->adjustSize();
  endCard_->adjustSize();
  // The change and clear card keeps the top left, whatever the language.
  startCard_->move(inset, inset);
  // Needs the card's final width, hence adjustSize() before it. With a surface 600 wide, an inset
  // of 13 and a card 80 wide, the card starts at 600 - 13 - 80 = 507.
  endCard_->move(surface_->width() - inset - endCard_->width(), inset);
  startCard_->raise();
  endCard_->raise();
  processing_->setGeometry(surface_->rect());
  // Raised after the cards, so that while it shows it covers them and takes the clicks meant for
  // them.
  if (processing_->isVisible()) processing_->raise();
}

void ImageStudioPreviewPanel::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  placeLayers();
}

bool ImageStudioPreviewPanel::eventFilter(QObject* watched, QEvent* event) {
  // The surface gets its size from the zone around it, perhaps after the panel's own
  // resizeEvent(), so its resize is watched directly.
  if (watched == surface_ && event->type() == QEvent::Resize) {
    // The content is clipped to the panel's rounded shape.
    QPainterPath shape;
    const double radius = previewPx(28);
    shape.addRoundedRect(QRectF(surface_->rect()), radius, radius);
    surface_->setMask(QRegion(shape.toFillPolygon().toPolygon()));
    placeLayers();
  }
  // The event is not consumed, so the surface still handles its own resize.
  return QWidget::eventFilter(watched, event);
}

void ImageStudioPreviewPanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // Dark: the low surface container; light: the bright surface.
  const Theme& theme = currentTheme();
  QColor fill = theme.brightness == Brightness::dark ? theme.colorScheme.surfaceContainerLow
                                                     : theme.colorScheme.surfaceBright;
  // A theme may leave the container colours unset; the plain surface colour stands in then.
  if (!fill.isValid()) fill = theme.colorScheme.surface;
  QPainterPath shape;
  const double radius = previewPx(28);
  // A pen one pixel wide lies half on each side of its path. Drawn in by 0.5, the border of a
  // panel 100 wide runs from 0 to 100 and is not cut at the edge.
  shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
  painter.fillPath(shape, fill);
  painter.setPen(QPen(theme.dividerColor, 1));
  painter.drawPath(shape);
}

void ImageStudioPreviewPanel::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::LanguageChange) retranslate();
}

}  // namespace ravureda

#include "moc_image_studio_preview.cpp"
