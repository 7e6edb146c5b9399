/*
 * Lets the merchant choose a prompt template in a panel and then fill in its variables in a
 * dialog. The picker is a coroutine: it opens the panel, waits until it closes, and then sends the
 * tag and the chosen template to the bloc. While the panel is open, both choices sit in shared
 * values that the panel's callbacks write and the coroutine reads afterwards. A tag chip puts its
 * tag on the list source and refreshes the controller, so the next listing carries the tag as a
 * parameter. The dialog follows for a template with a schema and sends values to the bloc as they
 * change.
 */
#include "quelva_ravureda/src/tools/ai/image_gen/image_studio_view.h"

#include "quelva_ravureda/src/tools/ai/image_gen/image_studio_view_parts.h"

#include "quelva/ai/ai_calculator.h"
#include "quelva/configs/app_config.h"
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

// The prompt templates: their picker and the variables dialog.

QCoro::Task<quelva::ListResponse<quelva::ImagePromptTemplate>> PromptTemplateSource::list(
    quelva::ListOptions options, std::optional<quelva::CancelToken> token) {
  // The tag is set by key below, so parameters that are not an object are replaced by an empty one
  // first.
  if (!options.params.isObject()) options.params = quelva::Json::object();
  // The tag is read when a listing starts, not when the controller is built, so a chip's press
  // counts from the next refresh on. Without a tag the key is left as it was.
  if (tag) options.params.set(QStringLiteral("tags"), *tag);
  // `options` and `token` are moved away here and must not be read again.
  auto listing = templates_->list(std::move(options), std::move(token));
  quelva::ListResponse<quelva::ImagePromptTemplate> page = co_await std::move(listing);
  co_return page;
}

// Explicit instantiation: the controller's members for this source and record type are emitted in
// this translation unit, from the definitions in the included implementation header.
template class ResourceController<PromptTemplateSource, quelva::ImagePromptTemplate>;

namespace {

// Columns of the template grids by the width they have.
int studioTemplateColumns(int width) {
  // The zoom is divided out before the width is judged: 1440 pixels at a zoom of 2 count as 720.
  // Two columns serve when no value comes back.
  return forScreen(width / UiScale::instance().zoom(), ScreenValues<int>{2, 3, 4, 5, 6}).value_or(2);
}

}  // namespace

// The buttons that call this drop the returned task, so the coroutine has to cope by itself with
// the view going away while it waits. Nothing after the wait may touch a member before `self` is
// tested.
QCoro::Task<void> ImageStudioView::showPromptTemplatePicker() {
  if (!services_.promptTemplates) co_return;
  if (!templates_) {
    // Made at the first opening and kept for later ones. The source comes first because the
    // controller is built on it.
    templateSource_ = std::make_unique<PromptTemplateSource>(*services_.promptTemplates);
    templates_ = new PromptTemplateResourceController(*templateSource_, quelva::Json::object(), this);
    templates_->setLimit(40);
  }
  QPointer<ImageStudioView> self(this);
  // Shared, because a chip writes it while the panel is open and the coroutine reads it once the
  // panel has closed. It starts from the tag kept in the state.
  auto workingTag = std::make_shared<std::optional<QString>>(bloc_->state().selectedTemplateTag);
  // Copied at opening: the marked card does not follow later changes of the state.
  const std::optional<QString> selectedId =
      bloc_->state().selectedTemplate ? std::optional<QString>(bloc_->state().selectedTemplate->id) : std::nullopt;
  // Stays empty unless a card is tapped; that is how a panel closed without a choice is told apart
  // below.
  auto chosen = std::make_shared<std::optional<quelva::ImagePromptTemplate>>();
  // Measured once at opening. The grid's arithmetic and the panel's own width both depend on it,
  // so the two must go on using this same value.
  const bool widePanel = window()->width() >= studioPx(500);
  QPointer<PanelRoute> route = showPanel(
      this,
      [this, workingTag, selectedId, chosen, widePanel](PanelRoute& panel) -> QWidget* {
        // A template pressed goes to the studio at once.
        panel.holdsNoDraft();
        const auto& texts = studioTexts().imagePromptWizard().templateStep();
        auto* body = new QWidget;
        body->setObjectName(QStringLiteral("imageStudioTemplatePicker"));
        auto* column = new QVBoxLayout(body);
        column->setContentsMargins(studioPx(16), studioPx(16), studioPx(16), studioPx(16));
        auto* title = new QLabel(texts.chooseTemplate(), body);
        QFont headline = title->font();
        headline = scaledFont(headline, 1.3);
        title->setFont(headline);
        column->addWidget(title);
        auto* subtitle = new QLabel(texts.chooseTemplateDescription(), body);
        subtitle->setWordWrap(true);
        column->addWidget(subtitle);
        column->addSpacing(studioPx(12));
        // The tags of the templates loaded so far, kept current as pages
        // arrive; a sideways row that starts with "All".
        auto* chipScroll = new QScrollArea(body);
        chipScroll->setObjectName(QStringLiteral("imageStudioTemplateTags"));
        chipScroll->setFrameShape(QFrame::NoFrame);
        chipScroll->setWidgetResizable(true);
        chipScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        chipScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        column->addWidget(chipScroll);
        column->addSpacing(studioPx(12));
        // The whole row is built again at each call, from the templates loaded by then.
        const auto fillChips = [this, chipScroll, workingTag] {
          const QStringList tags =
              promptTemplateTags(templates_->state().items.value_or(SharedRecordList<quelva::ImagePromptTemplate>{}).toList());
          chipScroll->setVisible(!tags.isEmpty());
          auto* row = new QWidget;
          auto* chips = new QHBoxLayout(row);
          chips->setContentsMargins(0, 0, 0, 0);
          chips->setSpacing(studioPx(8));
          const auto addChip = [&](const QString& label, const std::optional<QString>& tag) {
            auto* chip = new QPushButton(label, row);
            chip->setObjectName(QStringLiteral("imageStudioTemplateTag_") + tag.value_or(QStringLiteral("all")));
            chip->setCheckable(true);
            // Two empty optionals compare equal, so "All" is the checked chip when no tag is set.
            chip->setChecked(*workingTag == tag);
            connect(chip, &QPushButton::clicked, templates_, [this, workingTag, tag] {
              *workingTag = tag;
              // Must come before the refresh, because the source reads its tag when the listing
              // starts. The bloc hears of the tag only after the panel has closed.
              templateSource_->tag = tag;
              templates_->refresh();
            });
            chips->addWidget(chip);
          };
          addChip(studioTexts().app().all(), std::nullopt);
          // Only the label goes through `isolatedText`; the tag itself stays as listed, since it
          // is what the query sends.
          for (const QString& tag : tags) addChip(isolatedText(tag), tag);
          chips->addStretch(1);
          // The scroll area deletes the row it held before, so no pointer to a chip may be kept
          // beyond the next call.
          chipScroll->setWidget(row);
          // Held to the row's own height, which leaves the spare height of the column to the list
          // below.
          chipScroll->setFixedHeight(row->sizeHint().height() + studioPx(4));
        };
        fillChips();
        // `stateChanged` reports later changes only, hence the first call by hand. With
        // `chipScroll` as context the connection ends with the panel, while the controller lives
        // on.
        connect(templates_, &BlocBase::stateChanged, chipScroll, fillChips);
        // The width inside the body's margins of 16 on either side: unscaled, a wide panel gives
        // 720 - 32 = 688.
        const int gridWidth = (widePanel ? studioPx(720) : window()->width()) - studioPx(32);
        auto* list = makeResourceView<PromptTemplateResourceController, quelva::ImagePromptTemplate>(
            *templates_, QString(),
            [this, selectedId, chosen, gridWidth, route = &panel](
                const std::optional<QList<quelva::ImagePromptTemplate>>& items,
                PromptTemplateResourceController& controller) -> QWidget* {
              auto* grid = new QWidget;
              auto* cells = new QGridLayout(grid);
              cells->setSpacing(studioPx(12));
              const int columns = studioTemplateColumns(gridWidth);
              // The gaps lie between the columns, one fewer than there are columns. With 688
              // pixels and four columns a card gets (688 - 36) / 4 = 163.
              const int cardWidth = (gridWidth - (columns - 1) * studioPx(12)) / columns;
              int index = 0;
              for (const quelva::ImagePromptTemplate& promptTemplate : items.value_or(QList<quelva::ImagePromptTemplate>{})) {
                LandingPageTemplateCard::Options card;
                card.name = promptTemplate.name;
                card.previewImageUrl = promptTemplate.previewImageUrl.value_or(QString());
                // With no template selected the optional is empty and equals no id, so no card is
                // marked.
                card.selected = selectedId == promptTemplate.id;
                // The template is captured by value, as the loop's reference does not outlast this
                // builder. The choice is written before the panel is dismissed, because closing is
                // what lets the coroutine go on and read it.
                card.onTap = [chosen, promptTemplate, route] {
                  *chosen = promptTemplate;
                  route->dismiss();
                };
                auto* tile = new LandingPageTemplateCard(std::move(card), grid);
                tile->setObjectName(QStringLiteral("imageStudioTemplateCard_") + promptTemplate.id);
                // A portrait card of 9 to 16: 163 pixels wide gives a height of 289, the fraction
                // dropped.
                tile->setFixedSize(cardWidth, int(cardWidth / 0.5625));
                cells->addWidget(tile, index / columns, index % columns);
                ++index;
              }
              // More to come: a ring under the grid while the next page loads.
              if (controller.state().hasMore() && controller.state().status == ResourceStatus::loading) {
                auto* ring = new ProgressSpinner(studioPx(24), grid);
                ring->setObjectName(QStringLiteral("imageStudioTemplatesMore"));
                // `index` now equals the number of cards. With 42 cards in four columns, `index /
                // columns` is row 10, the part-filled last one; row 11 becomes the gap and row 12
                // holds the ring.
                cells->setRowMinimumHeight(index / columns + 1, studioPx(16));
                cells->addWidget(ring, index / columns + 2, 0, 1, columns, Qt::AlignHCenter);
              }
              // The empty row after the last one takes the spare height, so the cards stay
              // together at the top.
              cells->setRowStretch(cells->rowCount(), 1);
              auto* scroll = new QScrollArea;
              scroll->setObjectName(QStringLiteral("imageStudioTemplateScroll"));
              scroll->setWidgetResizable(true);
              scroll->setFrameShape(QFrame::NoFrame);
              scroll->setWidget(grid);
              // Each call of this builder makes a new scroll area, while `templateScroll_` belongs
              // to the view and outlasts it.
              keepStudioScroll(scroll, templateScroll_);
              // The next page once the merchant is within 300 pixels of the end.
              QPointer<PromptTemplateResourceController> paging(&controller);
              connect(scroll->verticalScrollBar(), &QScrollBar::valueChanged, scroll, [paging, bar = scroll->verticalScrollBar()](int value) {
                if (!paging) return;
                const auto& now = paging->state();
                // The slider reports many values on its way down; the loading test keeps them from
                // asking for further pages while one is under way.
                if (!now.items || now.items->isEmpty() || !now.hasMore() || now.status == ResourceStatus::loading) return;
                // With a scroll maximum of 2000, unscaled, loading starts at 1700.
                if (value >= bar->maximum() - studioPx(300)) paging->loadMore();
              });
              auto* area = new QWidget;
              auto* stack = new QGridLayout(area);
              stack->setContentsMargins(0, 0, 0, 0);
              stack->addWidget(scroll, 0, 0);
              auto* fade = new ScrollGradientOverlay(scroll, 0.8, area);
              // The overlay lies in the same grid cell as the scroll area, on top of it; without
              // this it would catch the presses meant for the cards.
              fade->setAttribute(Qt::WA_TransparentForMouseEvents);
              stack->addWidget(fade, 0, 0);
              return area;
            },
            std::nullopt, body);
        hideStudioListSearch(list);
        column->addWidget(list, 1);
        StandardPanelContent::Options options;
        if (widePanel) options.width = 720;
        return new StandardPanelContent(panel, body, std::move(options));
      },
      PanelMode::automatic);
  // Without a route there is nothing to wait for, and the steps below run at once.
  if (route) co_await qCoro(route.data(), &ModalOverlay::closed);
  // The view may have been destroyed while the panel was open.
  if (!self) co_return;
  // Sent even when no template was chosen, so that the next opening starts from the same tag.
  bloc_->add(studioev::SetTemplateTag{*workingTag});
  if (!*chosen) co_return;
  // Comes before the dialog, whose form starts from the state's `templateProps`.
  bloc_->add(studioev::ApplyTemplate{**chosen});
  if ((*chosen)->propsSchema.size() > 0) showTemplatePropsDialog(**chosen);
}

// Returns without waiting for the dialog. Does nothing when the services bring no form builder.
void ImageStudioView::showTemplatePropsDialog(const quelva::ImagePromptTemplate& promptTemplate) {
  if (!services_.templatePropsForm) return;
  auto* dialog = new ModalOverlay(this, true);
  dialog->setObjectName(QStringLiteral("imageStudioTemplateProps"));
  auto* column = new QVBoxLayout(dialog->card());
  auto* title = new QLabel(isolatedText(promptTemplate.name), dialog->card());
  // The values go to the studio as they are typed; they are named by the
  // template's name until the dialog closes.
  dialog->nameDraft([name = promptTemplate.name] { return name; });
  column->addWidget(title);
  auto* scroll = new QScrollArea(dialog->card());
  scroll->setWidgetResizable(true);
  scroll->setFixedWidth(studioPx(480));
  column->addWidget(scroll, 1);
  // The form is built once, on the values as the template left them, and
  // keeps what the merchant types: building it again on every change would
  // take the caret out of the field being typed in.
  QWidget* form = services_.templatePropsForm(promptTemplate.propsSchema, bloc_->state().templateProps,
                                              [this](QString key, quelva::Json value) {
                                                bloc_->add(studioev::SetTemplateProp{std::move(key), std::move(value)});
                                              });
  // The scroll area takes ownership of the form, which therefore goes with the dialog.
  scroll->setWidget(form);
  auto* close = new QPushButton(studioTexts().app().general().close(), dialog->card());
  close->setObjectName(QStringLiteral("imageStudioTemplatePropsClose"));
  // Closing has nothing to save or undo: the changes have already gone to the bloc one by one.
  connect(close, &QPushButton::clicked, dialog, &ModalOverlay::dismiss);
  column->addWidget(close, 0, Qt::AlignRight);
  dialog->show();
}

}  // namespace ravureda
