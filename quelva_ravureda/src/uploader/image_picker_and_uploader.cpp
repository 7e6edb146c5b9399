/*
 * Runs a one-picture field around a single upload holder: picks, drops and edits go into the
 * holder, and its stateChanged signal comes back through react and then render. react turns a
 * state into signals, form edits and snack bars; render builds the card of the state and
 * cross-fades when the card's key changes. A kept revision and an emptiness flag stop the starting
 * picture and repeated states from being reported. The asynchronous paths hold guarded pointers,
 * since the field or the editor page may be gone when a wait ends.
 */
#include "quelva_ravureda/src/uploader/image_picker_and_uploader.h"

#include "quelva/files/file_service.h"
#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_image_editor.h"
#include "quelva_ravureda/i18n/strings_app_media.h"
#include "quelva_ravureda/i18n/strings_app_uploader.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/core/native_facilities.h"
#include "quelva_ravureda/src/core/network_image_cache.h"
#include "quelva_ravureda/src/core/open_drafts.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/image_editor/image_editor_page.h"
#include "quelva_ravureda/src/media/utils/show_media_picker.h"
#include "quelva_ravureda/src/uploader/cubit/uploader_cubit.h"
#include "quelva_ravureda/src/uploader/cubit/widgets/image_editor_integration.h"
#include "quelva_ravureda/src/uploader/cubit/widgets/state_content_builders.h"
#include "quelva_ravureda/src/widgets/animation_controller.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"
#include "quelva_ravureda/src/widgets/snack_bar_view.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"
#include "quelva_ravureda/src/widgets/upload_bloc.h"
#include "quelva_ravureda/src/widgets/upload_zone.h"

#include <QDebug>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <memory>

namespace ravureda {

namespace {

using namespace std::chrono_literals;

// Looked up on each call, so a snack bar lambda that calls it words its text in the language of
// that moment.
const TranslationsAppUploaderFieldAr& imageFieldTexts() {
  return LocaleSettings::instance().currentTranslations().app().uploader().field();
}

// Only a missing folder falls back to "uploads"; one that is set but empty is passed on as it is.
// Drops and library picks share this rule.
QString imageFieldFolder(const ImagePickerAndUploaderOptions& options) {
  return options.folder.value_or(QStringLiteral("uploads"));
}

// The old card's picture, fading out over the new one.
class ImageFieldFade final : public QWidget {
 public:
  // Holds a pixmap of the old card, not the card itself, so the card can be deleted while its
  // picture still fades.
  ImageFieldFade(QPixmap picture, AnimationController* fade, QWidget* parent)
      : QWidget(parent), picture_(std::move(picture)), fade_(fade) {
    // The overlay lies over the new card, whose buttons must work during the fade.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(fade, &AnimationController::valueChanged, this, qOverload<>(&QWidget::update));
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    // At value 0 the old picture is fully opaque, at 1 it is gone. The curve starts slowly, so
    // most of the fading falls in the later part of the run.
    painter.setOpacity(1 - cubicBezierCurve(0.55, 0.055, 0.675, 0.19).valueForProgress(fade_->value()));
    painter.drawPixmap(0, 0, picture_);
  }

 private:
  QPixmap picture_;
  AnimationController* fade_;
};

// The drops' uploads over `files`; none without file storage (drops are then not taken).
std::unique_ptr<UploadBloc> imageFieldDrops(quelva::FileService* files) {
  return files ? std::make_unique<UploadBloc>(*files) : nullptr;
}

// The drop hint: the primary container at half strength and its text.
QWidget* imageFieldDropHint() {
  const Theme theme = currentTheme();
  auto* hint = new QLabel(LocaleSettings::instance().currentTranslations().app().media().browser().dragDropFilesHere());
  hint->setObjectName(QStringLiteral("uploaderDropHint"));
  hint->setAlignment(Qt::AlignCenter);
  hint->setWordWrap(true);
  hint->setTextFormat(Qt::PlainText);
  hint->setFont(UiScale::instance().font(theme.textTheme.titleMedium));
  // A theme without a valid primary container colour falls back to the primary colour.
  QColor back = theme.colorScheme.primaryContainer.isValid() ? theme.colorScheme.primaryContainer : theme.colorScheme.primary;
  back.setAlphaF(0.5);
  // A plain label does not paint its background; without this the Window colour set below would
  // not show.
  hint->setAutoFillBackground(true);
  QPalette palette = hint->palette();
  palette.setColor(QPalette::Window, back);
  palette.setColor(QPalette::WindowText, theme.colorScheme.onPrimaryContainer);
  hint->setPalette(palette);
  return hint;
}

}  // namespace

// The initialisers read services_ and not the moved-from parameter, so services_ must stay
// declared before holder_ and drops_.
ImagePickerAndUploader::ImagePickerAndUploader(ImagePickerAndUploaderOptions options,
                                               ImagePickerAndUploaderServices services, QWidget* parent)
    : QWidget(parent),
      options_(std::move(options)),
      services_(std::move(services)),
      holder_(std::make_unique<UploaderCubit>(services_.storage)),
      drops_(imageFieldDrops(filesOrInstalled(services_.files))),
      fade_(new AnimationController(280ms, this)) {
  setObjectName(QStringLiteral("imagePickerAndUploader"));
  // The library and the editor's stickers pick from the same files as the drops.
  if (!services_.pick)
    services_.pick = [files = services_.files](QWidget* context, QString folder, MediaPickerOptions picker) {
      return showMediaPicker(context, std::move(folder), std::move(picker), mediaPickerServicesOver(files));
    };
  // The form's picture is there from the first frame and is no new upload.
  if (options_.initialUrl) {
    // Must come before stateChanged is connected below, or react could take the form's own picture
    // for a change. The two markers are set to match, so that a later state of the same revision
    // stays silent and a later removal is reported.
    holder_->startWith(QStringList{*options_.initialUrl});
    reportedRevision_ = holder_->revision();
    wasEmpty_ = false;
  }
  stage_ = new QWidget;
  auto* stageLayout = new QVBoxLayout(stage_);
  stageLayout->setContentsMargins(0, 0, 0, 0);
  // A taller room (a grid row beside a taller field) does not stretch the
  // card out of the field's shape: the card goes first, the room after it.
  stageLayout->addStretch(1);
  UploadZone::Options drop;
  drop.allowMultiple = false;
  drop.autoUpload = true;
  drop.allowedMimeTypes = {QStringLiteral("image/png"), QStringLiteral("image/jpeg"), QStringLiteral("image/gif"),
                           QStringLiteral("image/webp")};
  drop.maxWidth = options_.maxWidth;
  drop.maxHeight = options_.maxHeight;
  drop.compress = options_.allowCompression;
  drop.quality = options_.quality;
  drop.folder = imageFieldFolder(options_);
  drop.uploads = drops_.get();
  QPointer<ImagePickerAndUploader> self(this);
  // An upload may end after the field is gone, hence the guarded pointer.
  drop.onUploaded = [self](QStringList urls) -> QCoro::Task<void> {
    if (self) self->takeDrop(std::move(urls));
    co_return;
  };
  zone_ = new UploadZone(stage_, [](bool dragging) -> QWidget* { return dragging ? imageFieldDropHint() : new QWidget; },
                         std::move(drop));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(zone_);
  // Clearing the pointer matters as much as the deletion: render would otherwise use an overlay
  // that is already gone.
  connect(fade_, &AnimationController::finished, this, [this] {
    if (fading_) fading_->deleteLater();
    fading_ = nullptr;
  });
  // react runs first, so the form hears of a picture before its card is drawn. render reads the
  // state anew, and so draws the latest one if a listener has changed it meanwhile.
  connect(holder_.get(), &BlocBase::stateChanged, this, [this] {
    react();
    render();
  });
  render();
  // The key does not depend on the language, so without clearing it render would return early and
  // keep the old words.
  onLanguageChange(this, [this] {
    cardKey_.clear();
    render(false);
  });
}

// Closes the holder while the field's members still exist; they are destroyed only after this
// body.
ImagePickerAndUploader::~ImagePickerAndUploader() { holder_->close(); }

namespace {

// Scrolls the scroll area around `field` so that the field ends above the
// snack bar's resting place, as far as the field's top stays in view.
void scrollClearOf(QWidget* field, const SnackBarView* snack) {
  // The nearest enclosing scroll area is the one moved; a field outside any is left where it is.
  QScrollArea* area = nullptr;
  for (QWidget* up = field->parentWidget(); up != nullptr && area == nullptr; up = up->parentWidget())
    area = qobject_cast<QScrollArea*>(up);
  if (area == nullptr || snack->parentWidget() == nullptr) return;
  QWidget* viewport = area->viewport();
  // mapFrom needs an ancestor of the viewport, so the snack bar's parent must be one. The resting
  // place is used, not the current position, which may still be moving.
  const int snackTop = viewport->mapFrom(snack->parentWidget(), snack->restingRect().topLeft()).y();
  const QPoint fieldTop = field->mapTo(viewport, QPoint());
  const int gap = UiScale::instance().px(8);
  // With the field's top at 300, height 200, gap 8 and the snack bar at 450, below is 58 and the
  // page scrolls by 58. With the top at 40 and height 460 it is 58 again, but the scroll stops at
  // 40, where the top meets the viewport's edge. A top already above the edge gives 0.
  const int below = fieldTop.y() + field->height() + gap - snackTop;
  if (below <= 0) return;
  QScrollBar* bar = area->verticalScrollBar();
  bar->setValue(bar->value() + std::min(below, std::max(0, fieldTop.y())));
}

// Keeps `field` clear of `snack` while the snack bar shows: the failure
// card grows into its size, and the page around it is laid out again, after
// the snack bar comes.
class SnackClearance final : public QObject {
 public:
  // Owned by the field and also removed with the snack bar, so it ends with whichever goes first.
  // The first call covers a field that is already in the way.
  SnackClearance(QWidget* field, SnackBarView* snack) : QObject(field), field_(field), snack_(snack) {
    field->installEventFilter(this);
    connect(snack, &QObject::destroyed, this, &QObject::deleteLater);
    keepClearSoon();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == field_ && (event->type() == QEvent::Resize || event->type() == QEvent::Move)) keepClearSoon();
    return QObject::eventFilter(watched, event);
  }

 private:
  // Once the scroll area has laid out the new size (a scroll from inside
  // its layout would be undone by it).
  void keepClearSoon() {
    // Several moves and resizes in one layout pass lead to a single scroll.
    if (pending_) return;
    pending_ = true;
    QTimer::singleShot(0, this, [this] {
      pending_ = false;
      if (snack_ && snack_->isVisible()) scrollClearOf(field_, snack_);
    });
  }

  QWidget* field_;
  QPointer<SnackBarView> snack_;
  bool pending_ = false;
};

}  // namespace

void ImagePickerAndUploader::react() {
  const UploaderState& state = holder_->state();
  switch (state.kind()) {
    case UploaderState::Kind::uploaded:
      // Set even when the revision is already known, so that removing the picture later counts as
      // a change.
      wasEmpty_ = false;
      if (state.revision() == reportedRevision_) return;
      reportedRevision_ = state.revision();
      markEdited(this);
      emit uploaded(state.urls().value(0));
      SnackbarContextX::showSuccessSnackBar(this, [] { return imageFieldTexts().uploaded(); });
      return;
    case UploaderState::Kind::error: {
      wasEmpty_ = false;
      // The lambda keeps its own copy of the state, since the holder may have moved on by the time
      // the text is asked for.
      const SnackBarId message = SnackbarContextX::showErrorSnackBar(this, [state] { return state.message(); });
      // The failure card says it too: the snack bar must not lie over it,
      // whether it shows now or after those waiting before it.
      SnackBarQueue& queue = SnackBarQueue::instance();
      // Compared by id, because the snack bar on show may be an earlier one with this message
      // still waiting behind it.
      if (SnackBarView* shown = queue.current(); shown != nullptr && shown->item().id == message) {
        new SnackClearance(this, shown);
        return;
      }
      // The connection is shared with its own lambda so that the lambda can end it once the right
      // snack bar has come; others shown before it are passed over.
      auto follow = std::make_shared<QMetaObject::Connection>();
      *follow = connect(&queue, &SnackBarQueue::snackBarShown, this, [this, message, follow](SnackBarView* shown) {
        if (shown->item().id != message) return;
        disconnect(*follow);
        new SnackClearance(this, shown);
      });
      return;
    }
    case UploaderState::Kind::initial:
      // An empty state after an empty state is no change and is not reported.
      if (wasEmpty_) return;
      wasEmpty_ = true;
      markEdited(this);
      emit cleared();
      SnackbarContextX::showWarningSnackBar(this, [] { return imageFieldTexts().cleared(); });
      return;
    // wasEmpty_ is left alone here: an upload begun on an empty slot that ends in the empty state
    // reports nothing, while one begun over a picture reports the clearing.
    case UploaderState::Kind::uploading:
      return;
  }
}

void ImagePickerAndUploader::render(bool fade) {
  const UploaderState& state = holder_->state();
  const QString key = uploaderCardKey(state);
  // The uploading card keeps one key while its progress changes, so it is built again each time;
  // any other card with an unchanged key stays.
  if (card_ && key == cardKey_ && state.kind() != UploaderState::Kind::uploading) return;
  QPointer<ImagePickerAndUploader> self(this);
  UploaderCardActions actions;
  actions.pick = [self] {
    if (self) self->handleImagePick();
  };
  actions.cancel = [self] {
    if (self) self->holder_->cancel();
  };
  actions.remove = [self] {
    if (self) self->holder_->deleteImage();
  };
  actions.edit = [self](const QString& url) {
    if (self) self->openEditor(url);
  };
  QWidget* next = nullptr;
  switch (state.kind()) {
    case UploaderState::Kind::initial:
      next = buildIdleCard(options_.aspectRatio, actions);
      break;
    case UploaderState::Kind::uploading:
      next = buildUploadingCard(options_.aspectRatio, state.progress(), actions);
      break;
    case UploaderState::Kind::uploaded:
      next = buildUploadedCard(state.urls().value(0), options_.maxWidth, options_.maxHeight, options_.aspectRatio, actions);
      break;
    case UploaderState::Kind::error:
      next = buildErrorCard(options_.aspectRatio, state.message(), actions);
      break;
  }
  // Only a new key cross-fades: progress redraws the uploading card in place.
  const bool crossFade = fade && card_ && key != cardKey_ && isVisible();
  if (crossFade) {
    if (fading_) fading_->deleteLater();
    // The old card must be grabbed before it is replaced below; an overlay left from an unfinished
    // fade is dropped first.
    fading_ = new ImageFieldFade(card_->grab(), fade_, stage_);
    fading_->setGeometry(card_->geometry());
  }
  // Deleted later, not at once: the change may come from a button inside this very card.
  if (card_) card_->deleteLater();
  card_ = next;
  cardKey_ = key;
  // Index 0 keeps the card ahead of the stretch that takes up the spare room.
  static_cast<QVBoxLayout*>(stage_->layout())->insertWidget(0, card_);
  if (crossFade) {
    // A child made after its parent is visible stays hidden until shown, and raising it puts it
    // above the card just inserted.
    fading_->show();
    fading_->raise();
    // Rewound first, so that a fade cut short by a new one starts again from the opaque picture.
    fade_->setValue(0);
    fade_->forward();
  }
}

QCoro::Task<void> ImagePickerAndUploader::handleImagePick(ImageEditorPage* editor, std::optional<QString> initialPath) {
  QPointer<ImagePickerAndUploader> self(this);
  QPointer<ImageEditorPage> page(editor);
  MediaPickerOptions picker;
  picker.allowMultiSelect = false;
  // An unset folder stays unset here, while the folder handed to the picker below becomes
  // "uploads".
  picker.initialPath = initialPath ? initialPath : options_.folder;
  if (options_.aspectRatio != 0) picker.aspectRatio = options_.aspectRatio;
  if (options_.maxWidth) picker.maxWidth = double(*options_.maxWidth);
  if (options_.maxHeight) picker.maxHeight = double(*options_.maxHeight);
  picker.allowCompression = options_.allowCompression;
  picker.allowedFileTypes = QStringList{QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                        QStringLiteral("gif"), QStringLiteral("webp")};
  try {
    const QString folder = imageFieldFolder(options_);
    QWidget* context = page ? static_cast<QWidget*>(page.data()) : this;
    auto picking = services_.pick(context, folder, picker);
    const std::optional<QList<quelva::FileObject>> files = co_await std::move(picking);
    // A closed picker, an empty choice and a field that is gone all end quietly.
    if (!self || !files || files->isEmpty()) co_return;
    const quelva::FileObject& file = files->front();
    if (!file.isImage()) {
      SnackbarContextX::showWarningSnackBar(self, imageFieldTexts().notAnImage());
      co_return;
    }
    const QString url = file.url();
    // Tests the raw pointer only for what was asked, without using it; the guarded page below
    // tells whether the editor still exists. A pick made for an editor closed meanwhile thus
    // changes nothing, instead of replacing the field's picture.
    if (!editor) {
      // Already in the storage: nothing is uploaded.
      self->holder_->setUploaded(QStringList{url});
      co_return;
    }
    if (page) {
      auto adding = self->addImageAsSticker(url, page);
      co_await std::move(adding);
    }
  } catch (...) {
    // The field's own callbacks drop the returned task, so failures are told here: logged in every
    // case, shown only while the field exists.
    qInfo().noquote() << QStringLiteral("Media picker failed:") << errorLogText(std::current_exception());
    if (self) SnackbarContextX::showErrorSnackBar(self, imageFieldTexts().pickFailed(errorText(std::current_exception())));
  }
}

QCoro::Task<void> ImagePickerAndUploader::addImageAsSticker(QString url, QPointer<ImageEditorPage> editor) {
  QPointer<ImagePickerAndUploader> self(this);
  if (!editor) co_return;
  editor->setLoading(true);
  auto loading = NetworkImageCache::instance().load(QUrl(url));
  const QImage picture = co_await std::move(loading);
  // Comes before the check of the field, because the editor may outlive it and must not stay busy.
  if (editor) editor->setLoading(false);
  if (!self || !editor) co_return;
  if (picture.isNull()) {
    const QString reason = LocaleSettings::instance().currentTranslations().app().imageEditor().pictureNotLoaded();
    qInfo().noquote() << QStringLiteral("Failed to load image as sticker:") << url;
    SnackbarContextX::showErrorSnackBar(self, imageFieldTexts().addFailed(reason));
    co_return;
  }
  // 200 wide, the picture fitted inside.
  EditorLayer layer;
  layer.kind = LayerKind::view;
  // A picture of 800 by 600 gives a layer of 200 by 150. The lower bound of 1 keeps the division
  // defined.
  const QSizeF size(200, 200.0 * picture.height() / std::max(1, picture.width()));
  layer.view.size = size;
  // The picture is captured by value and so lives as long as the layer. It is fitted again at each
  // drawing: in a box of 200 by 200 the 800 by 600 picture is drawn at 200 by 150, 25 from the
  // top.
  layer.view.draw = [picture](QPainter& painter, const QSizeF& box) {
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QSizeF fitted = QSizeF(picture.size()).scaled(box, Qt::KeepAspectRatio);
    painter.drawImage(QRectF(QPointF((box.width() - fitted.width()) / 2, (box.height() - fitted.height()) / 2), fitted),
                      picture);
  };
  editor->addLayer(std::move(layer));
}

QCoro::Task<void> ImagePickerAndUploader::takeDrop(QStringList urls) {
  // Only the first URL counts, as the slot holds one picture; an empty list leaves the slot as it
  // was.
  if (!urls.isEmpty()) holder_->setUploaded(QStringList{urls.front()});
  co_return;
}

QCoro::Task<void> ImagePickerAndUploader::openEditor(QString url) {
  QPointer<ImagePickerAndUploader> self(this);
  // Without a currentStore callback the store has an empty id, which ends in the same message as
  // no open store.
  const ImageFieldStore store = services_.currentStore ? services_.currentStore() : ImageFieldStore{};
  if (store.id.isEmpty()) {
    SnackbarContextX::showErrorSnackBar(this, imageFieldTexts().storeNotFound());
    co_return;
  }
  ImageEditorOpenOptions editing;
  editing.aspectRatio = options_.aiAspectRatio;
  editing.storeId = store.id;
  editing.stickers.storeLogoUrl = store.logoUrl;
  editing.stickers.storeIconUrl = store.iconUrl;
  editing.stickers.pick = services_.pick;
  // The edited PNG goes through the holder like any upload, so the form hears of it by way of
  // react.
  editing.onImageEdited = [self](QByteArray png) {
    if (self) self->holder_->uploadImageByte(std::move(png));
  };
  // Passing the editor on is what makes the pick a sticker and not the field's new picture.
  editing.onPickImage = [self](ImageEditorPage* editor) {
    if (self) self->handleImagePick(editor);
  };
  auto open = openImageEditor(this, std::move(url), std::move(editing));
  // Nothing of the field is touched after this wait, so the field may be gone by then.
  co_await std::move(open);
}

}  // namespace ravureda

#include "moc_image_picker_and_uploader.cpp"
