/*
 * Builds the list of generations with its "Create new" and "Load more" rows, and the version menu
 * that each generation's row carries. A resource view supplies the records; one closure turns them
 * into rows and runs again when the language, the open conversation or its status changes. A click
 * adds an event to bloc_ and does not touch the rows itself: the highlight follows from the state
 * that comes back. Versions and pictures are fetched by coroutines that hold QPointers, so a row
 * or menu deleted during the wait is left alone.
 */
#include "quelva_ravureda/src/tools/ai/image_gen/image_studio_view.h"

#include "quelva_ravureda/src/tools/ai/image_gen/image_studio_view_parts.h"

#include "quelva/ai/ai_calculator.h"
#include "quelva/configs/app_config.h"
#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_ai_image_studio.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_app_wallet.h"
#include "quelva_ravureda/i18n/strings_g.h"
#include "quelva_ravureda/i18n/strings_image_prompt_wizard.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/core/file_share_service.h"
#include "quelva_ravureda/src/core/native_facilities.h"
#include "quelva_ravureda/src/core/network_image_cache.h"
#include "quelva_ravureda/src/core/resource/resource_controller_impl.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/core/url_launcher.h"
#include "quelva_ravureda/src/router/page_registry.h"
#include "quelva_ravureda/src/tools/ai/ai_generation_choices.h"
#include "quelva_ravureda/src/tools/ai/attachments/attachment_presets.h"
#include "quelva_ravureda/src/tools/ai/image_gen/image_studio_preview.h"
#include "quelva_ravureda/src/tools/ai/widgets/history_item_widget.h"
#include "quelva_ravureda/src/tools/ai/widgets/composer_field.h"
#include "quelva_ravureda/src/uploader/cubit/widgets/image_editor_integration.h"
#include "quelva_ravureda/src/widgets/ai_price_badge.h"
#include "quelva_ravureda/src/widgets/copy_action.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/for_screen.h"
#include "quelva_ravureda/src/widgets/layout_kit.h"
#include "quelva_ravureda/src/widgets/landing_page_template_card.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/menu.h"
#include "quelva_ravureda/src/widgets/modal_overlay.h"
#include "quelva_ravureda/src/widgets/progress_spinner.h"
#include "quelva_ravureda/src/widgets/resource_view.h"
#include "quelva_ravureda/src/widgets/side_panel.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"
#include "quelva_ravureda/src/widgets/upload_zone.h"
#include "timing/clock.h"

#include <QApplication>
#include <QCoro/QCoroSignal>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTextCursor>
#include <QVBoxLayout>

#include <cmath>

namespace ravureda {

using namespace studio_view_parts;

// The wide window's sidebar: the generations list and a record's history
// menu.

namespace {

// The 38-pixel leading square of a sidebar entry: the generation's picture
// cropped to fill, else a placeholder with an image glyph; while the entry
// is in progress, a dark veil with a turning ring over it.
class StudioSidebarThumb final : public QWidget {
 public:
  StudioSidebarThumb(const QString& imageUrl, bool inProgress, QWidget* parent = nullptr) : QWidget(parent) {
    setFixedSize(studioPx(38), studioPx(38));
    if (inProgress) {
      auto* ring = new ProgressSpinner(studioPx(20), this);
      ring->setColor(currentTheme().colorScheme.onSurface);
      // Placed once, as the square's size is fixed: a ring 20 wide in a square 38 wide starts at
      // (38 - 20) / 2 = 9.
      ring->move((width() - ring->width()) / 2, (height() - ring->height()) / 2);
    }
    inProgress_ = inProgress;
    // Without an address the placeholder stays for good.
    if (imageUrl.isEmpty()) return;
    QPointer<StudioSidebarThumb> self(this);
    (void)[](QPointer<StudioSidebarThumb> thumb, QUrl url) -> QCoro::Task<void> {
      auto loading = NetworkImageCache::instance().load(url);
      const QImage image = co_await std::move(loading);
      // The rows are rebuilt often, so the thumb may be gone by now. A null image leaves the
      // placeholder in place.
      if (!thumb || image.isNull()) co_return;
      thumb->image_ = image;
      thumb->update();
    }(self, QUrl(imageUrl));
  }
  [[nodiscard]] bool hasPicture() const { return !image_.isNull(); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const qreal radius = studioPx(6);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), radius, radius);
    if (!image_.isNull()) {
      const QRectF inner = QRectF(rect()).adjusted(studioPx(3), studioPx(3), -studioPx(3), -studioPx(3));
      QPainterPath clip;
      clip.addRoundedRect(inner, radius, radius);
      painter.setClipPath(clip);
      // Scaled to cover the inner square and centred, with the excess clipped: a picture of 128 x
      // 64 in a square of 32 becomes 64 x 32 and loses 16 on the left and on the right.
      const QSize cover = image_.size().scaled(inner.size().toSize(), Qt::KeepAspectRatioByExpanding);
      painter.drawImage(QRectF(inner.center() - QPointF(cover.width() / 2.0, cover.height() / 2.0), QSizeF(cover)), image_);
      // The veil below fills the whole square, so the clip to the inner one has to be off by then.
      painter.setClipping(false);
    } else {
      const ColorScheme& scheme = currentTheme().colorScheme;
      // The container colours may be unset in a theme, so the plain surface colours stand in for
      // them.
      painter.fillPath(shape, scheme.surfaceContainerHighest.isValid() ? scheme.surfaceContainerHighest : scheme.surface);
      const QPixmap glyph = lineIcon(LineIcon::image, scheme.onSurfaceVariant.isValid() ? scheme.onSurfaceVariant
                                                                                        : scheme.onSurface,
                                     studioPx(18))
                                .pixmap(studioPx(18), studioPx(18));
      painter.drawPixmap((width() - glyph.width()) / 2, (height() - glyph.height()) / 2, glyph);
    }
    if (inProgress_) {
      const QColor scrim = currentTheme().colorScheme.scrim;
      // Painted last, over picture or placeholder alike; the ring is a child widget and so still
      // comes on top of it.
      painter.fillPath(shape, withOpacity(scrim.isValid() ? scrim : QColor(Qt::black), 40));
    }
  }

 private:
  QImage image_;
  bool inProgress_ = false;
};

}  // namespace

QWidget* ImageStudioView::buildSidebarList(QWidget* parent) {
  auto* holder = new QWidget(parent);
  auto* column = new QVBoxLayout(holder);
  column->setContentsMargins(0, 0, 0, 0);
  ResourceViewConfig<ImageGenerationResourceController, ImageGeneration> config;
  // A loaded but empty history shows nothing at all, not even "Create new".
  config.emptyState = [] { return new QWidget; };
  config.listBuilder = [this](const SharedRecordList<ImageGeneration>& items, ImageGenerationResourceController& controller) {
        auto* content = new QWidget;
        content->setObjectName(QStringLiteral("imageStudioSidebarEntries"));
        auto* rows = new QVBoxLayout(content);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(0);
        // The rows follow the conversation on show: rebuilt when it or its
        // live status changes.
        const auto fill = [this, content, rows, records = items,
                           controllerRef = QPointer<ImageGenerationResourceController>(&controller)] {
          // Clears the earlier rows. takeAt() hands over the layout item, which has to be deleted
          // here, but not the widget in it, which stays a child of `content` until it is deleted
          // too.
          while (QLayoutItem* item = rows->takeAt(0)) {
            if (QWidget* widget = item->widget()) {
              // A row's own click can lead here through the state change, so the row is not
              // deleted on the spot but after its signal has returned. It is hidden and loses its
              // name meanwhile, so that it is not seen, nor found by name in place of the new row.
              widget->hide();
              widget->setObjectName(QString());
              widget->deleteLater();
            }
            delete item;
          }
          const ImageStudioState& now = bloc_->state();
          const auto& studio = studioTexts().app().aiImageStudio();
          // Highlighted while no generation is open, so one of the rows is marked even at the
          // start of a new conversation.
          auto* createNew = new HistoryItemWidget(nullptr, studio.sidebar().createNew(), !now.generationId.has_value(),
                                                  [this] {
                                                    bloc_->add(studioev::CreateNew{});
                                                    if (drawer_) drawer_->dismiss();
                                                  },
                                                  nullptr, content);
          createNew->setObjectName(QStringLiteral("imageStudioCreateNew"));
          rows->addWidget(createNew);
          // Filled by sidebarGenerationOrder() with the number of entries in progress, which the
          // loop below takes to stand first. With 2 running, entries 0 and 1 get a ring and the
          // gap comes after entry 1; with 0 there is neither ring nor gap.
          int running = 0;
          const QList<ImageGeneration> ordered = sidebarGenerationOrder(records.toList(), now, &running);
          for (qsizetype i = 0; i < ordered.size(); ++i) {
            const ImageGeneration& record = ordered[i];
            auto* entry = new HistoryItemWidget(
                new StudioSidebarThumb(record.generatedImageUrl.value_or(QString()), i < running),
                record.displayTitle(), now.generationId == record.id,
                [this, id = record.id] {
                  // The id was copied into the closure, as the record goes away with `ordered` at
                  // the end of the fill. No version is named here, unlike in a click in the
                  // history menu.
                  bloc_->add(studioev::OpenGeneration{id, std::nullopt});
                  if (drawer_) drawer_->dismiss();
                },
                buildHistoryMenu(record.id, nullptr), content);
            entry->setObjectName(QStringLiteral("imageStudioGeneration_") + record.id);
            rows->addWidget(entry);
            if (i + 1 == running) rows->addSpacing(studioPx(4));
          }
          // The closure can run long after the list was built, so the controller is tested before
          // its state is read.
          if (controllerRef && controllerRef->state().hasMore()) {
            rows->addSpacing(studioPx(8));
            auto* more = new QPushButton(content);
            more->setObjectName(QStringLiteral("imageStudioLoadMore"));
            more->setFlat(true);
            // While a page is loading the button cannot be pressed, so the same page is not asked
            // for twice; a ring and a label in a layout of its own take the place of its text.
            if (controllerRef->state().status == ResourceStatus::loading) {
              more->setEnabled(false);
              auto* line = new QHBoxLayout(more);
              line->setContentsMargins(studioPx(8), 0, studioPx(8), 0);
              line->addStretch(1);
              auto* ring = new ProgressSpinner(studioPx(16), more);
              line->addWidget(ring);
              line->addSpacing(studioPx(8));
              line->addWidget(new QLabel(studio.buttons().processing(), more));
              line->addStretch(1);
              // A push button takes its size from its text and icon, not from a layout inside it,
              // so without this height the ring and the label could be squeezed.
              more->setMinimumHeight(studioPx(32));
            } else {
              more->setText(studioTexts().app().loadMore());
              // With the controller as context the connection ends when the controller does, even
              // if the button outlives it.
              connect(more, &QPushButton::clicked, controllerRef, [controllerRef] {
                if (controllerRef) controllerRef->loadMore();
              });
            }
            rows->addWidget(more);
          }
          // Takes up the spare height, so that a short list stays at the top.
          rows->addStretch(1);
        };
        // The first fill; later ones come from the two connections below.
        fill();
        // Its rows ("Create new", "Load More") are worded as they are built.
        onLanguageChange(content, fill);
        // The last id and status are kept behind a shared pointer, as a lambda that is not mutable
        // could not change a copy of its own. With `content` as context the connection ends with
        // these rows.
        connect(bloc_, &BlocBase::stateChanged, content,
                [this, fill, shown = std::make_shared<std::pair<std::optional<QString>, std::optional<QString>>>(
                                  bloc_->state().generationId, bloc_->state().generationStatus)] {
                  const ImageStudioState& now = bloc_->state();
                  // Other changes of the state leave the rows alone. A rebuild replaces each row
                  // with its menu, so without this test an open menu would go at every change.
                  if (shown->first == now.generationId && shown->second == now.generationStatus) return;
                  *shown = {now.generationId, now.generationStatus};
                  fill();
                });
        auto* scroll = new QScrollArea;
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidget(content);
        // The sidebar's or the drawer's own background shows through.
        scroll->viewport()->setAutoFillBackground(false);
        content->setAutoFillBackground(false);
        // sidebarScroll_ belongs to the view, so it lasts from one run of listBuilder to the next,
        // while the scroll area is new each time.
        keepStudioScroll(scroll, sidebarScroll_);
        return scroll;
      };
  auto* list = makeResourceView<ImageGenerationResourceController, ImageGeneration>(*generations_, std::move(config), holder);
  hideStudioListSearch(list);
  column->addWidget(list, 1);
  return holder;
}

QWidget* ImageStudioView::buildHistoryMenu(const QString& generationId, QWidget* parent) {
  auto* anchor = studioRoundButton(LineIcon::moreVertical, QStringLiteral("imageStudioHistory_") + generationId, nullptr);
  anchor->setFixedSize(studioPx(28), studioPx(28));
  anchor->setToolTip(studioTexts().app().aiImageStudio().sidebar().history());
  // A child of the button, so the two go together; the menu's coroutine holds it by QPointer for
  // that reason.
  auto* controller = new MenuController(anchor);
  auto* holder = new QWidget;
  auto* column = new QVBoxLayout(holder);
  column->setContentsMargins(studioPx(4), studioPx(4), studioPx(4), studioPx(4));
  connect(anchor, &QToolButton::clicked, controller, &MenuController::toggle);
  // The conversation's versions, read afresh each time the menu opens; a
  // reply after it closed is dropped.
  connect(controller, &MenuController::changed, holder, [this, holder, column, controller, generationId] {
    // The signal comes on closing as well. Stopping here also keeps the entries in place when a
    // click on one of them closes the menu, so that the button is not deleted within its own
    // signal.
    if (!controller->isOpen()) return;
    // Takes away the widgets of the last opening and leaves the column, which is no widget; a
    // deleted widget drops out of its layout by itself.
    qDeleteAll(holder->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
    auto* loading = new QLabel(studioTexts().app().aiImageStudio().history().loading(), holder);
    column->addWidget(loading);
    holder->adjustSize();
    (void)[](QPointer<ImageStudioView> view, QPointer<QWidget> box, QPointer<MenuController> menu, QVBoxLayout* rows,
             QString id) -> QCoro::Task<void> {
      QList<quelva::Json> entries;
      bool failed = false;
      try {
        auto finding = view->services_.studio.generations->find(id);
        // The view is used before the first suspension, when it is surely still there; after the
        // wait it has to be tested again.
        const quelva::JsonObject reply = co_await std::move(finding);
        const quelva::Json list = reply.value(QStringLiteral("generations"));
        // Elements that are no objects are passed over, so the code below can read fields from
        // each entry.
        for (qsizetype i = 0; i < list.size(); ++i)
          if (list.at(i).isObject()) entries.append(list.at(i));
      } catch (...) {
        // Just noted here, so that a failure passes the same test for a closed menu as a good
        // reply before something is written to the box.
        failed = true;
      }
      // The column is a plain pointer, but it belongs to the box, so testing the box covers it
      // too.
      if (!view || !box || !menu || !menu->isOpen()) co_return;
      // Removes the loading line. If the menu was closed and opened again during the wait, two
      // replies may come; clearing before each fill keeps the entries from showing twice.
      qDeleteAll(box->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
      // A failed request and an empty history get different words, so that an error is not taken
      // for a conversation without versions.
      if (failed || entries.isEmpty()) {
        const auto& history = studioTexts().app().aiImageStudio().history();
        const QString text = failed ? history.failedToLoad() : history.noHistory();
        rows->addWidget(new QLabel(text, box));
      }
      for (const quelva::Json& entry : entries) {
        const quelva::Json configs = entry.value(QStringLiteral("configs"));
        QString label = configs.isObject() ? studioJsonText(configs.value(QStringLiteral("prompt"))).value_or(QString()).trimmed()
                                           : QString();
        // Covers an entry without configs, one without a prompt and one whose prompt is nothing
        // but spaces, which trimming makes empty.
        if (label.isEmpty()) label = studioTexts().app().aiImageStudio().history().untitled();
        auto* item = new QPushButton(box);
        item->setFlat(true);
        // Cut to a fixed width, as a prompt can be long and the menu takes its width from its
        // entries.
        item->setText(elidedDataText(label, item->fontMetrics(), UiScale::instance().px(220)));
        item->setIcon(lineIcon(LineIcon::image, item->palette().color(QPalette::WindowText), UiScale::instance().px(18)));
        item->setIconSize(QSize(UiScale::instance().px(32), UiScale::instance().px(32)));
        // The step's own picture in place of the glyph, once it has come.
        if (const std::optional<QString> thumb = studioJsonText(entry.value(QStringLiteral("generatedImageUrl")));
            thumb && !thumb->isEmpty()) {
          (void)[](QPointer<QPushButton> button, QUrl url) -> QCoro::Task<void> {
            auto loading = NetworkImageCache::instance().load(url);
            const QImage image = co_await std::move(loading);
            // The entry may have been deleted by a later opening of the menu; a null image keeps
            // the glyph.
            if (!button || image.isNull()) co_return;
            const int side = UiScale::instance().px(32);
            const QImage cover = image.scaled(QSize(side, side), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
            // Cuts the middle square out of the covering picture: with a side of 32, a picture of
            // 128 x 64 is scaled to 64 x 32 and copied from x = (64 - 32) / 2 = 16.
            button->setIcon(QIcon(QPixmap::fromImage(cover.copy((cover.width() - side) / 2, (cover.height() - side) / 2, side, side))));
          }(QPointer<QPushButton>(item), QUrl(*thumb));
        }
        const std::optional<QString> resultId = studioJsonText(entry.value(QStringLiteral("id")));
        // With the view as context the click is no longer delivered once the view is gone, so the
        // closure can use it without a test.
        QObject::connect(item, &QPushButton::clicked, view.data(), [view, menu, id, resultId] {
          if (menu) menu->close();
          // An entry without an id still closes the menu but opens nothing.
          if (!resultId || resultId->isEmpty()) return;
          // The first id is that of the conversation, the second that of the version chosen in it.
          view->bloc_->add(image_studio_event::OpenGeneration{id, resultId});
        });
        rows->addWidget(item);
      }
      // The box was sized for the loading line, so it has to be fitted again to the new entries.
      box->adjustSize();
    }(QPointer<ImageStudioView>(this), QPointer<QWidget>(holder), QPointer<MenuController>(controller), column,
      generationId);
  });
  auto* menu = new Menu(anchor, holder, controller, MenuAlignment::bottomRight, parent);
  return menu;
}

}  // namespace ravureda
