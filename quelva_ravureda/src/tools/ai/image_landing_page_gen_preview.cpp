/*
 * Shows a generated picture in the side panel or in a sheet, fills the history list, and carries
 * out preview, share, download and open. Renders start from the holder's state and the history
 * resource; renderHistory ends in renderPreview because the previewed generation is looked up in
 * the loaded list. Share and download fetch the bytes through the holder under a blocking loader,
 * then hand them over, and report the outcome in a snackbar. Much of this continues after a
 * suspension, when the view may be gone, so the coroutines hold it through a QPointer and test
 * that before touching it again.
 */
#include "quelva_ravureda/src/tools/ai/image_landing_page_gen_view.h"

#include "quelva_ravureda/src/tools/ai/image_landing_page_gen_view_parts.h"

#include "quelva/ai/ai_calculator.h"
#include "quelva/configs/app_config.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_app_wallet.h"
#include "quelva_ravureda/i18n/strings_image_landing_page_gen.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/i18n/strings_templates.h"
#include "quelva_ravureda/i18n/strings_voice_gen.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/core/file_share_service.h"
#include "quelva_ravureda/src/core/native_facilities.h"
#include "quelva_ravureda/src/core/network_image_cache.h"
#include "quelva_ravureda/src/core/resource/resource_controller_impl.h"
#include "quelva_ravureda/src/core/url_launcher.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/pos/pos_pictures.h"
#include "quelva_ravureda/src/remote_config/config_provider.h"
#include "quelva_ravureda/src/router/page_registry.h"
#include "quelva_ravureda/src/tools/ai/ai_generation_choices.h"
#include "quelva_ravureda/src/tools/ai/attachments/attachment_presets.h"
#include "quelva_ravureda/src/tools/ai/image_gen/image_studio_state.h"
#include "quelva_ravureda/src/tools/ai/landing_page_templates.h"
#include "quelva_ravureda/src/tools/ai/widgets/image_landing_page_generation_options_panel.h"
#include "quelva_ravureda/src/tools/ai/voice_gen_list.h"
#include "quelva_ravureda/src/tools/ai/voice_gen_state.h"
#include "quelva_ravureda/src/uploader/cubit/widgets/image_editor_integration.h"
#include "quelva_ravureda/src/config/theme/theme_style_sheet.h"
#include "quelva_ravureda/src/tools/ai/widgets/composer_field.h"
#include "quelva_ravureda/src/widgets/ai_price_badge.h"
#include "quelva_ravureda/src/widgets/copy_action.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/for_screen.h"
#include "quelva_ravureda/src/widgets/landing_page_template_card.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/modal_overlay.h"
#include "quelva_ravureda/src/widgets/progress_spinner.h"
#include "quelva_ravureda/src/widgets/quelva_animated_logo.h"
#include "quelva_ravureda/src/widgets/side_panel.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"
#include "quelva_ravureda/src/widgets/upload_bloc.h"
#include "quelva_ravureda/src/widgets/upload_zone.h"

#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QUrl>
#include <QPushButton>
#include <QResizeEvent>
#include <QEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTextCursor>
#include <QTimer>
#include <QToolButton>
#include <QTransform>
#include <QVBoxLayout>

#include <algorithm>

namespace ravureda {

using namespace landing_view_parts;

// The preview of a picture, the cards' menu, and handing a picture over
// (download, share, open), each through the holder.

namespace {

// The preview's action buttons: with their texts while the row has room for
// all of them, else their icons alone, the texts then in their tooltips.
class LandingPreviewActionRow final : public QWidget {
 public:
  using QWidget::QWidget;
  // The full width is measured here, while the button still carries its text. Once fit() has
  // removed the text the size hint shrinks, so measuring later would make the row believe it has
  // room and switch back and forth.
  void addButton(QPushButton* button) {
    buttons_.append({button, button->text(), button->sizeHint().width()});
    fit();
  }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    fit();
  }

 private:
  struct Entry {
    QPushButton* button;
    QString text;
    int fullWidth;
  };
  // Compares the width the row would need with all texts against the width it has, and treats the
  // buttons alike. With margins of 12 and 12, three buttons of 100 and a spacing of 6, it needs 24
  // + 3 * 106 = 342, so at 341 the icons stand alone. Spacing is counted once per button, one more
  // than the gaps between them.
  void fit() {
    const QMargins margins = layout() ? layout()->contentsMargins() : QMargins();
    int needed = margins.left() + margins.right();
    for (const Entry& entry : buttons_) needed += entry.fullWidth + (layout() ? layout()->spacing() : 0);
    const bool roomy = needed <= width();
    for (const Entry& entry : buttons_) {
      entry.button->setText(roomy ? entry.text : QString());
      // The tooltip is emptied when the text is visible, so the same words don't appear twice.
      entry.button->setToolTip(roomy ? QString() : entry.text);
    }
  }
  QList<Entry> buttons_;
};

// The previewed picture: kept whole and drawn as wide as the label is.
class LandingFitPicture final : public QLabel {
 public:
  using QLabel::QLabel;
  void setImage(QImage image) {
    // The picture is kept at its own size and each fit scales from it, so narrowing and widening
    // the panel doesn't add up scaling losses.
    image_ = std::move(image);
    fit();
  }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QLabel::resizeEvent(event);
    // A new pixmap changes the label's height and so brings another resize. Reacting to width
    // alone keeps that from scaling the picture again for the same result.
    if (event->size().width() != event->oldSize().width()) fit();
  }

 private:
  void fit() {
    // Without a picture the label is left as it is, which also keeps a failure text in place when
    // the panel is resized.
    if (image_.isNull()) return;
    // The content area leaves out the label's margins, and the lower bound of 1 keeps the scaling
    // valid before the label has been given a width.
    const int width = std::max(1, contentsRect().width());
    setPixmap(QPixmap::fromImage(image_.scaledToWidth(width, Qt::SmoothTransformation)));
  }
  QImage image_;
};

}  // namespace

// Looks the generation up by its id and opens nothing if the list no longer holds it, for instance
// after a reload. The button's rectangle is in the coordinates of the list's viewport, which is
// why the corner is mapped from there.
void ImageLandingPageGenView::showCardMenu(const QString& generationId, const QRect& button) {
  const std::optional<ImageGeneration> generation = listedGeneration(generationId);
  if (!generation) return;
  const Theme& theme = currentTheme();
  const auto& a = landingTexts().imageLandingPageGen().actions();
  auto* menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("imageLandingPageGenCardMenu"));
  // The menu is a child of the view, so without this each opening would leave one more menu behind
  // until the view goes.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  const QList<std::tuple<QString, LineIcon, QString>> entries = {
      {QStringLiteral("preview"), LineIcon::eye, a.preview()},        {QStringLiteral("edit"), LineIcon::edit, a.edit()},
      {QStringLiteral("download"), LineIcon::download, a.download()}, {QStringLiteral("share"), LineIcon::upload, a.share()},
      {QStringLiteral("open"), LineIcon::openInNew, a.openUrl()}};
  for (const auto& [key, glyph, text] : entries) {
    QAction* entry = menu->addAction(lineIcon(glyph, theme.colorScheme.onSurface, landingPx(18)), text);
    entry->setData(key);
    // Each entry keeps its own copy of the generation, so a list reload while the menu is open
    // can't change or remove what the action works on. The key is captured by initialiser because
    // it is a structured binding.
    connect(entry, &QAction::triggered, this, [this, g = *generation, key = key] { runCardAction(g, key); });
  }
  // Under the button, from its leading edge.
  const QPoint corner = isRightToLeft() ? button.bottomRight() : button.bottomLeft();
  // popup() returns at once, so the choice arrives later through the connections made above.
  menu->popup(historyView_->viewport()->mapToGlobal(corner));
}

// Gives a copy, so the result stays valid when the model's rows are replaced. Rows without a
// generation, such as a task card or the loading row, give none.
std::optional<ImageGeneration> ImageLandingPageGenView::listedGeneration(const QString& id) const {
  const ImageLandingHistoryRow* row = historyModel_->recordById(kImageLandingGenerationRowPrefix + id);
  if (!row || !row->generation) return std::nullopt;
  return row->generation;
}

// Returns the scroll area at once and fills it when the picture has loaded. The bottom inset
// becomes empty space below the picture, so its end can be scrolled clear of whatever covers the
// lower edge.
QWidget* ImageLandingPageGenView::buildPreviewImage(const QString& url, int bottomInset, QWidget* parent) {
  auto* scroll = new QScrollArea(parent);
  scroll->setObjectName(QStringLiteral("imageLandingPageGenPreviewImage"));
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setAlignment(Qt::AlignCenter);
  auto* picture = new LandingFitPicture;
  picture->setObjectName(QStringLiteral("imageLandingPageGenPreviewPicture"));
  picture->setMinimumWidth(1);
  // The pixmap must not decide the label's width. With the usual policy a picture once scaled wide
  // would hold the label at that width, and the fit to a narrower view would fail.
  picture->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  picture->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  picture->setContentsMargins(0, 0, 0, bottomInset);
  scroll->setWidget(picture);
  // The coroutine takes its data as parameters, not captures: parameters are copied into its
  // frame, while captures would end with this temporary lambda at the first suspension.
  [](QPointer<LandingFitPicture> label, QPointer<QScrollArea> area, QString address) -> QCoro::Task<void> {
    auto loading = NetworkImageCache::instance().load(QUrl(address));
    const QImage image = co_await std::move(loading);
    // The panel may have been rebuilt for another picture during the load, which deletes both
    // widgets.
    if (!label || !area) co_return;
    const Theme& theme = currentTheme();
    // A failed load arrives as a null image. The label then shows an error text instead and takes
    // another object name, by which the two outcomes can be told apart.
    if (image.isNull()) {
      label->setAlignment(Qt::AlignCenter);
      label->setStyleSheet(QStringLiteral("color: %1;").arg(landingCss(theme.colorScheme.error)));
      label->setText(landingTexts().imageLandingPageGen().preview().loadFailed());
      label->setObjectName(QStringLiteral("imageLandingPageGenPreviewFailed"));
      co_return;
    }
    // Whole and as wide as the view; a tall picture scrolls.
    label->setImage(image);
  }(picture, scroll, url);
  return scroll;
}

// The layout has to exist before the first addButton(), since the row's fit() reads margins and
// spacing from it. The address and title are copied into each connection, so the row keeps acting
// on the picture it was built for.
QWidget* ImageLandingPageGenView::buildPreviewActions(const QString& url, const QString& title, QWidget* parent) {
  const auto& a = landingTexts().imageLandingPageGen().actions();
  const Theme& theme = currentTheme();
  auto* row = new LandingPreviewActionRow(parent);
  row->setObjectName(QStringLiteral("imageLandingPageGenPreviewActions"));
  auto* buttons = new QHBoxLayout(row);
  buttons->setContentsMargins(landingPx(12), landingPx(8), landingPx(12), landingPx(12));
  const QList<std::tuple<QString, LineIcon, QString>> entries = {{QStringLiteral("share"), LineIcon::upload, a.share()},
                                                                 {QStringLiteral("download"), LineIcon::download, a.download()},
                                                                 {QStringLiteral("open"), LineIcon::openInNew, a.openUrl()}};
  for (const auto& [key, glyph, text] : entries) {
    auto* button = new QPushButton(lineIcon(glyph, theme.colorScheme.primary, landingPx(18)), text, row);
    button->setObjectName(QStringLiteral("imageLandingPageGenPreview_") + key);
    // The tasks of share and download are dropped on purpose: they run on by themselves and turn
    // their own failures into snackbars, so nothing is left to await.
    connect(button, &QPushButton::clicked, this, [this, key = key, url, title] {
      if (key == QLatin1String("share")) {
        (void)shareImage(url, title);
      } else if (key == QLatin1String("download")) {
        (void)downloadImage(url, title);
      } else {
        launchImageUrl(url);
      }
    });
    buttons->addWidget(button, 1);
    row->addButton(button);
  }
  return row;
}

// Picks one of four cases (placeholder, not available, generating, picture), describes it as a key
// and rebuilds the panel only when the key differs from the one shown. Rebuilding on every render
// would load the picture again and lose its scroll position.
void ImageLandingPageGenView::renderPreview() {
  const ImageLandingPageGenState& now = bloc_->state();
  const auto& p = landingTexts().imageLandingPageGen().preview();
  const Theme& theme = currentTheme();
  // What the panel shows: a key for each case, so an unchanged case keeps
  // its picture.
  std::optional<ImageGeneration> found;
  // The chosen value may be a picture's address or a generation's id. The id makes it possible to
  // preview a generation that has no picture yet. Without a loaded history nothing is found and
  // the case is "notAvailable".
  if (now.previewImageUrl && history_ && history_->state().items)
    for (const ImageGeneration& g : *history_->state().items)
      if (g.generatedImageUrl == now.previewImageUrl || g.id == *now.previewImageUrl) {
        found = g;
        break;
      }
  QString key;
  if (!now.previewImageUrl) {
    key = QStringLiteral("placeholder");
  } else if (!found) {
    key = QStringLiteral("notAvailable");
  } else if (!found->generatedImageUrl.value_or(QString()).isEmpty()) {
    // Everything the picture case displays is part of the key. When a generation with a picture
    // finishes, the digit turns from 1 to 0, the key changes, and the rebuild adds the action row
    // that was held back while it ran; a new title likewise renews the buttons that carry it.
    key = QStringLiteral("image:") + *found->generatedImageUrl + (found->isProcessing() ? u'1' : u'0') +
          found->displayTitle();
  } else {
    // A generation without an address that is no longer running has nothing to wait for, so it is
    // shown as not available and not as generating.
    key = found->isProcessing() ? QStringLiteral("generating") : QStringLiteral("notAvailable");
  }
  if (shownPreviewKey_ == key) return;
  shownPreviewKey_ = key;
  // A layout item doesn't own its widget, so the widget is deleted first and the item after it.
  // Deleting the item alone would leave the old widget visible in the panel.
  while (QLayoutItem* item = previewColumn_->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  // Builds the three cases without a picture: a glyph or spinner, a text and, when given, a muted
  // hint. The top widget comes without a parent and gets the holder as parent through the layout.
  const auto centred = [&](QWidget* top, const QString& text, const QString& hint) {
    auto* holder = new QWidget(previewPanel_);
    holder->setObjectName(QStringLiteral("imageLandingPageGenPreview_") + key);
    auto* column = new QVBoxLayout(holder);
    column->setAlignment(Qt::AlignCenter);
    column->addWidget(top, 0, Qt::AlignHCenter);
    auto* label = landingLabel(text, 1.05, false, holder);
    label->setObjectName(QStringLiteral("imageLandingPageGenPreviewText"));
    label->setAlignment(Qt::AlignCenter);
    column->addWidget(label);
    if (!hint.isEmpty()) {
      auto* small = landingLabel(hint, 0.9, false, holder);
      small->setAlignment(Qt::AlignCenter);
      small->setStyleSheet(QStringLiteral("color: %1;").arg(landingCss(theme.roles.mutedText)));
      column->addWidget(small);
    }
    previewColumn_->addWidget(holder, 1);
  };
  const auto icon = [&] {
    auto* glyph = new QLabel;
    glyph->setPixmap(lineIcon(LineIcon::image, theme.roles.mutedText, landingPx(64)).pixmap(landingPx(64), landingPx(64)));
    return glyph;
  };
  if (key == QLatin1String("placeholder")) {
    centred(icon(), p.placeholder(), p.clickToPreview());
  } else if (key == QLatin1String("notAvailable")) {
    centred(icon(), p.notAvailable(), QString());
  } else if (key == QLatin1String("generating")) {
    centred(new ProgressSpinner(landingPx(48)), p.generating(), QString());
  } else {
    // The remaining case is the picture one, whose key is only built when a generation was found
    // and its address isn't empty, so both dereferences hold.
    const QString url = *found->generatedImageUrl;
    previewColumn_->addWidget(buildPreviewImage(url, 0, previewPanel_), 1);
    if (!found->isProcessing()) previewColumn_->addWidget(buildPreviewActions(url, found->displayTitle(), previewPanel_));
  }
}

// The age in the header comes from the listed generation with this picture. If none matches, or it
// has no creation time, the current time stands in and the picture appears as just made.
PanelRoute* ImageLandingPageGenView::showMobilePreviewSheet(const QString& url, const QString& title) {
  quelva::DateTime created = quelva::DateTime::now();
  if (history_ && history_->state().items)
    for (const ImageGeneration& g : *history_->state().items)
      if (g.generatedImageUrl == url) {
        if (g.createdAt) created = *g.createdAt;
        break;
      }
  // The sheet takes nine tenths of the window's height: 720 in a window 800 high.
  const int sheetHeight = int((window() ? window()->height() : this->height()) * 0.9);
  // The builder captures its values by copy, so it doesn't depend on this call's locals or on the
  // references passed in.
  return showPanel(
      this,
      [this, url, title, created, sheetHeight](PanelRoute& route) -> QWidget* {
        // The page made, to look at and open.
        route.holdsNoDraft();
        const Translations& t = landingTexts();
        auto* sheet = new QWidget;
        sheet->setObjectName(QStringLiteral("imageLandingPageGenSheet"));
        sheet->setMinimumHeight(sheetHeight);
        auto* column = new QVBoxLayout(sheet);
        auto* header = new QHBoxLayout;
        auto* close = new QToolButton(sheet);
        close->setObjectName(QStringLiteral("imageLandingPageGenSheetClose"));
        close->setAutoRaise(true);
        close->setIcon(lineIcon(LineIcon::close, palette().color(QPalette::WindowText), landingPx(20)));
        close->setToolTip(t.app().general().close());
        connect(close, &QToolButton::clicked, &route, [route = &route] { route->dismiss(); });
        header->addWidget(close);
        auto* name = new DataLabel(landingCutTitle(title, 40), 1, sheet);
        name->setObjectName(QStringLiteral("imageLandingPageGenSheetTitle"));
        QFont bold = name->font();
        bold.setWeight(QFont::Bold);
        name->setFont(bold);
        header->addWidget(name, 1);
        header->addWidget(new QLabel(voiceGenFormatTimeAgo(created, quelva::DateTime::now(), t), sheet));
        column->addLayout(header);
        column->addWidget(buildPreviewImage(url, landingPx(100), sheet), 1);
        return sheet;
      },
      PanelMode::sheet);
}

void ImageLandingPageGenView::launchImageUrl(const QString& url) {
  UrlLauncher& launcher = launcherOrNative(services_.launcher);
  const QUrl address(url);
  // Only web addresses leave the program.
  const QString scheme = address.scheme().toLower();
  const bool web = address.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
  // The launcher is asked only when the address passed the check. A refused address and a launcher
  // that could not open it end in the same error text.
  if (!web || !launcher.open(address))
    SnackbarContextX::showErrorSnackBar(this, landingTexts().imageLandingPageGen().errors().openUrlFailed());
}

// Runs the action under an overlay and removes the overlay on success and on failure alike. The
// action is taken by value on purpose: it then lives in this coroutine's frame, and the captures
// its own coroutine reads stay alive until it has finished.
QCoro::Task<void> ImageLandingPageGenView::withBlockingLoader(std::function<QCoro::Task<void>()> action) {
  QPointer<ImageLandingPageGenView> self(this);
  // The overlay is a child of the view and goes with it, so it is watched by a QPointer and may be
  // null once the action ends.
  QPointer<ModalOverlay> loader = new ModalOverlay(this, false);
  loader->setObjectName(QStringLiteral("imageLandingPageGenLoader"));
  loader->holdsNoDraft();
  auto* cardLayout = new QVBoxLayout(loader->card());
  cardLayout->addWidget(new ProgressSpinner(landingPx(32), loader->card()));
  loader->show();
  std::exception_ptr failure;
  try {
    auto running = action();
    co_await std::move(running);
  } catch (...) {
    // The failure is kept until the overlay is dismissed and then thrown on, so the caller's error
    // snackbar doesn't come up beneath a blocking overlay.
    failure = std::current_exception();
  }
  if (loader) loader->dismiss();
  if (failure) std::rethrow_exception(failure);
}

// The view must be alive at the call, since it is used before the first suspension; after that it
// is tested. None means the error has already been shown, so callers just stop. Failures that are
// thrown pass through to the caller.
QCoro::Task<std::optional<QByteArray>> ImageLandingPageGenView::fetchForHandOver(QPointer<ImageLandingPageGenView> self,
                                                                                QString url) {
  auto fetching = self->bloc_->fetchImageBytes(url);
  std::optional<QByteArray> bytes = co_await std::move(fetching);
  if (self && !bytes)
    SnackbarContextX::showErrorSnackBar(self, landingTexts().imageLandingPageGen().errors().loadFailed());
  co_return bytes;
}

// Address and title are taken by value because the coroutine outlives the click that started it.
// Everything thrown inside is caught here, which is what lets callers drop the task.
QCoro::Task<void> ImageLandingPageGenView::downloadImage(QString url, QString title) {
  QPointer<ImageLandingPageGenView> self(this);
  const auto& t = landingTexts().imageLandingPageGen();
  try {
    auto running = withBlockingLoader([self, url, title]() -> QCoro::Task<void> {
      auto fetching = fetchForHandOver(self, url);
      const std::optional<QByteArray> bytes = co_await std::move(fetching);
      // A missing picture was already reported by fetchForHandOver, so a second message is
      // avoided.
      if (!self || !bytes) co_return;
      const auto& texts = landingTexts().imageLandingPageGen();
      auto saving = self->bloc_->handOverImage(*bytes, title);
      const std::optional<QString> place = co_await std::move(saving);
      if (!self) co_return;
      if (place) {
        SnackbarContextX::showSuccessSnackBar(self, texts.success().saved());
      } else {
        SnackbarContextX::showErrorSnackBar(self, texts.errors().saveFailed());
      }
    });
    co_await std::move(running);
  } catch (...) {
    // A failed save says why by its kind; any other failure as an error.
    const std::exception_ptr failure = std::current_exception();
    if (self)
      SnackbarContextX::showErrorSnackBar(
          self, imageSaveFailureText(failure).value_or(t.errors().errorPrefix() + errorText(failure)));
  }
}

// Follows the same path as downloadImage up to the bytes, including the loader and the catch
// around it, but stays silent when the hand-over gives no place.
QCoro::Task<void> ImageLandingPageGenView::shareImage(QString url, QString title) {
  QPointer<ImageLandingPageGenView> self(this);
  const auto& t = landingTexts().imageLandingPageGen();
  try {
    auto running = withBlockingLoader([self, url, title]() -> QCoro::Task<void> {
      auto fetching = fetchForHandOver(self, url);
      const std::optional<QByteArray> bytes = co_await std::move(fetching);
      if (!self || !bytes) co_return;
      const auto& texts = landingTexts().imageLandingPageGen();
      // Nothing to hand over without bytes: the address is put on the clipboard.
      if (bytes->isEmpty()) {
        // An empty body is a present but empty array, unlike the none of a failed fetch, so it
        // gets past the check above and is handled here.
        copyAndTell(self, nativeClipboard(), url, texts.success().shared());
        co_return;
      }
      auto sharing = self->bloc_->handOverImage(*bytes, title);
      const std::optional<QString> place = co_await std::move(sharing);
      // Only a share that went somewhere is reported as done.
      if (self && place) SnackbarContextX::showSuccessSnackBar(self, texts.success().shared());
    });
    co_await std::move(running);
  } catch (...) {
    if (self) SnackbarContextX::showErrorSnackBar(self, t.errors().errorPrefix() + errorText(std::current_exception()));
  }
}

// Task cards and generations share one list, so a change to the tasks needs the full history
// render.
void ImageLandingPageGenView::renderTasks() { renderHistory(); }

// Settles the paging first, then chooses between the loading, empty and list pages, and finally
// builds the rows. The paging must come first because the decision on the loading row depends on
// pagingEnded_.
void ImageLandingPageGenView::renderHistory() {
  const ImageLandingPageGenState& now = bloc_->state();
  const bool loaded = history_ && history_->state().items.has_value();
  if (history_) {
    const auto& list = history_->state();
    // A next page that added nothing ends the paging, whatever the total
    // says; a reload from the first page starts it again.
    if (!list.items || list.items->isEmpty()) {
      // itemsBeforeMore_ is the item count before an awaited next page, and -1 while none is
      // awaited. Dropping it with an emptied list keeps a count from the old list from being
      // compared with the new one.
      pagingEnded_ = false;
      itemsBeforeMore_ = -1;
    } else if (itemsBeforeMore_ >= 0 && list.status != ResourceStatus::loading && !history_->isBusy()) {
      // With 20 items before the page, 20 afterwards end the paging and 40 let it continue. The
      // comparison waits until the resource is idle, as the count hasn't grown yet while the page
      // is loading.
      if (list.items->size() <= itemsBeforeMore_) pagingEnded_ = true;
      itemsBeforeMore_ = -1;
    }
  }
  const QList<ImageGeneration> visible = visibleGenerations();
  // Task cards show from the first press, also while nothing is loaded.
  if (now.tasks.isEmpty() && visible.isEmpty()) {
    // Without a history resource nothing will ever load, so the empty state is shown instead of a
    // loading state that would not end.
    historyStack_->setCurrentWidget(loaded || !history_ ? emptyState_ : historyLoading_);
    historyModel_->show({});
    spinnerFrames_.cancel();
    maybeLoadMore();
    return;
  }
  historyStack_->setCurrentWidget(historyPage_);
  QList<ImageLandingHistoryRow> rows = imageLandingHistoryRows(now.tasks, visible);
  // While more pages follow, one last row shows the loading animation.
  if (history_ && history_->state().hasMore() && !pagingEnded_) rows.append({kImageLandingMoreRowId, {}, {}});
  historyModel_->show(std::move(rows));
  // The highlight, the ages, the elapsed time and the language are read
  // while painting.
  historyView_->viewport()->update();
  const bool running = std::any_of(visible.begin(), visible.end(), [](const ImageGeneration& g) { return g.isProcessing(); });
  // The 50 ms timer repaints the viewport 20 times a second for cards still processing. It is
  // started only when inactive, so repeated renders don't restart it, and it stops as soon as no
  // visible generation is running.
  if (running && !spinnerFrames_.isActive()) {
    spinnerFrames_ = timing::clock().repeating(std::chrono::milliseconds(50), this, [this] { historyView_->viewport()->update(); });
  } else if (!running) {
    spinnerFrames_.cancel();
  }
  renderPreview();
  // Runs in the next turn of the event loop, after this render has returned. With the view as
  // context the call is dropped if the view is destroyed before then.
  QTimer::singleShot(0, this, &ImageLandingPageGenView::maybeLoadMore);
}

}  // namespace ravureda
