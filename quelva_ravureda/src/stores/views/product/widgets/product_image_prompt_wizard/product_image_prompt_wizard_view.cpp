/*
 * Builds the wizard's widgets around one bloc and redraws them from its state: a scroll area holds
 * the page of the current step, and the bars float over it. Presses go to the bloc; its
 * stateChanged signal leads to render(), which swaps the page when the step has changed, hands the
 * state to the step and refreshes the bars. Leaving goes through leave(), which passes a result to
 * the exit callback once at most. The two free coroutines at the end open the view in a panel,
 * wait for it to close and return what that callback stored.
 */
#include "quelva_ravureda/src/stores/views/product/widgets/product_image_prompt_wizard/product_image_prompt_wizard_view.h"

#include "quelva/files/file_object.h"
#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_desktop_update.h"
#include "quelva_ravureda/i18n/strings_app_wallet.h"
#include "quelva_ravureda/i18n/strings_image_prompt_wizard.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/config/theme/theme_style_sheet.h"
#include "quelva_ravureda/src/core/resource/resource_controller.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/media/utils/show_media_picker.h"
#include "quelva_ravureda/src/stores/views/product/product_media_picker.h"
#include "quelva_ravureda/src/stores/views/product/widgets/product_image_prompt_wizard/product_image_prompt_steps.h"
#include "quelva_ravureda/src/tools/ai/ai_generation_choices.h"
#include "quelva_ravureda/src/tools/ai/image_gen/image_studio_view.h"
#include "quelva_ravureda/src/widgets/ai_price_badge.h"
#include "quelva_ravureda/src/widgets/animation_controller.h"
#include "quelva_ravureda/src/widgets/fitted_button.h"
#include "quelva_ravureda/src/widgets/layout_kit.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/modal_overlay.h"
#include "quelva_ravureda/src/widgets/progress_spinner.h"
#include "quelva_ravureda/src/widgets/quelva_card.h"
#include "quelva_ravureda/src/widgets/reading_chevron.h"
#include "quelva_ravureda/src/widgets/side_panel.h"
#include "quelva_ravureda/src/widgets/widget_event_watch.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"
#include "timing/clock.h"

#include <QCoro/QCoroSignal>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <chrono>

namespace ravureda {
namespace {

int promptWizardPx(double logical) { return UiScale::instance().px(logical); }
// Looked up at every call, so a caller gets the language of the moment. A text set once on a
// widget must be set again in the onLanguageChange handler or be rebuilt by renderBars().
const Translations& promptWizardViewTexts() { return LocaleSettings::instance().currentTranslations(); }

// Room kept free above and below the step content for the floating bars.
constexpr double kPromptWizardTopRoom = 72;
constexpr double kPromptWizardBottomRoom = 96;
// Both the page's side margins and contentWidth() use this; if they differed, the template step
// would be laid out for a width it does not get.
constexpr double kPromptWizardPadding = 24;
// The next page of templates is asked for this close to the end.
constexpr int kPromptWizardLoadMoreReach = 300;

// Gives the three floating bars one look, apart from the radius. The card is a child of the view
// and not of the scrolled page, so it stays in place while the page moves; layOutBars() has to
// position it by hand.
QuelvaCard* promptWizardFrosted(QWidget* child, double radius, QWidget* parent) {
  QuelvaCard::Options options;
  options.blur = 12;
  options.radius = radius;
  options.backgroundAlpha = 200;
  return new QuelvaCard(child, options, parent);
}

}  // namespace

ProductImagePromptWizardView::ProductImagePromptWizardView(ProductImagePromptWizardInputs inputs,
                                                           ProductImagePromptWizardServices services, Exit onExit,
                                                           QWidget* parent)
    : QWidget(parent), DraftHolder(this), services_(std::move(services)), onExit_(std::move(onExit)) {
  setObjectName(QStringLiteral("productImagePromptWizard"));
  // Made before the scroll area, because the scroll bar's signals run onScroll(), which reads the
  // bloc's state and then templates_.
  bloc_ = new ProductImagePromptWizardBloc(std::move(inputs), services_.holder, this);
  // Without a template store there is no list controller: buildStep() then shows the empty state
  // and onScroll() returns early. Code that uses templates_ must test it first.
  if (services_.templates) {
    templateSource_ = std::make_unique<PromptTemplateSource>(*services_.templates);
    templates_ = new PromptTemplateResourceController(*templateSource_, quelva::Json::object(), this);
    // Twenty templates a page; further pages are asked for by onScroll().
    templates_->setLimit(20);
  }

  scroll_ = new QScrollArea(this);
  scroll_->setObjectName(QStringLiteral("promptWizardScroll"));
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setWidgetResizable(true);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  connect(scroll_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { onScroll(); });
  // The range changes without the value when loaded templates lengthen the page or the window is
  // resized, so the need for a further page is checked then too.
  connect(scroll_->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { onScroll(); });
  fades_ = new ScrollGradientOverlay(scroll_, 0.8, this);

  // The top bar: close at the start, Settings at the end.
  close_ = new QToolButton;
  close_->setObjectName(QStringLiteral("promptWizardClose"));
  close_->setAutoRaise(true);
  close_->setIconSize(QSize(promptWizardPx(20), promptWizardPx(20)));
  close_->setToolTip(promptWizardViewTexts().imagePromptWizard().actions().back());
  // Close leaves from whichever step is shown and hands over no picture, while Back goes one step
  // at a time. Like Back, it does nothing during a generation.
  connect(close_, &QToolButton::clicked, this, [this] {
    if (!bloc_->state().isGenerating) leave(std::nullopt);
  });
  topStart_ = promptWizardFrosted(close_, 14, this);
  settings_ = new QPushButton(promptWizardViewTexts().imagePromptWizard().customizeStep().settings());
  settings_->setObjectName(QStringLiteral("promptWizardSettings"));
  setThemeRole(settings_, ThemeRole::textButton);
  settings_->setIcon(lineIcon(LineIcon::settings, palette().color(QPalette::ButtonText), promptWizardPx(18)));
  connect(settings_, &QPushButton::clicked, this, [this] { showCustomizeSettingsDialog(); });
  topEnd_ = promptWizardFrosted(settings_, 14, this);

  // The bottom bar: Back, and Next with its price.
  auto* bar = new QWidget;
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(promptWizardPx(8), promptWizardPx(6), promptWizardPx(8), promptWizardPx(6));
  row->setSpacing(promptWizardPx(8));
  back_ = new QPushButton(promptWizardViewTexts().imagePromptWizard().actions().back(), bar);
  back_->setObjectName(QStringLiteral("promptWizardBack"));
  setThemeRole(back_, ThemeRole::textButton);
  // Back and close point to the start, whichever the direction of the moment.
  for (QAbstractButton* way : {static_cast<QAbstractButton*>(back_), static_cast<QAbstractButton*>(close_)})
    showReadingChevron(way, ReadingWay::back, palette().color(QPalette::ButtonText), promptWizardPx(18));
  // An exit comes back from the template step alone. From the other steps the bloc changes its
  // state instead, and the view follows through stateChanged.
  connect(back_, &QPushButton::clicked, this, [this] {
    if (std::optional<ProductImagePromptExit> exit = bloc_->handleBack()) leave(exit->result);
  });
  row->addWidget(back_);
  // As wide as its icon and its label with the price, in every state.
  next_ = new FittedButton(bar);
  next_->setObjectName(QStringLiteral("promptWizardNext"));
  setThemeRole(next_, ThemeRole::filledButton);
  // The button's content is a layout of child widgets and not its own text and icon, so that a
  // spinner and a priced label can sit inside it. Its width therefore has to be fitted by hand in
  // renderBars().
  auto* inside = new QHBoxLayout(next_);
  inside->setContentsMargins(promptWizardPx(14), 0, promptWizardPx(14), 0);
  inside->setSpacing(promptWizardPx(6));
  nextIcon_ = new QLabel(next_);
  // Lets a press on the icon through to the button below it; otherwise the label widget would be
  // the one under the mouse.
  nextIcon_->setAttribute(Qt::WA_TransparentForMouseEvents);
  nextSpinner_ = new ProgressSpinner(promptWizardPx(16), next_);
  nextSpinner_->setColor(currentTheme().colorScheme.onPrimary);
  nextSpinner_->hide();
  // Keeps the label's place in the row, as renderBars() deletes the label and makes a new one at
  // each run.
  nextLabelHolder_ = new QWidget(next_);
  nextLabelHolder_->setAttribute(Qt::WA_TransparentForMouseEvents);
  auto* holderLayout = new QHBoxLayout(nextLabelHolder_);
  holderLayout->setContentsMargins(0, 0, 0, 0);
  inside->addWidget(nextSpinner_);
  inside->addWidget(nextIcon_);
  inside->addWidget(nextLabelHolder_, 1);
  next_->setMinimumHeight(promptWizardPx(40));
  // On the first two steps this moves the bloc on and returns nothing; on the apply step it
  // returns the exit with the picture.
  connect(next_, &QPushButton::clicked, this, [this] {
    if (std::optional<ProductImagePromptExit> exit = bloc_->handleNext()) leave(exit->result);
  });
  row->addWidget(next_);
  bottom_ = promptWizardFrosted(bar, 28, this);
  bottom_->setObjectName(QStringLiteral("promptWizardBottomBar"));

  connect(bloc_, &BlocBase::stateChanged, this, [this] { render(); });
  // Next's chevron is picked when the bar is drawn: drawn again when the
  // direction turns.
  onReadingDirectionChange(this, [this] { renderBars(); });
  // The bars take the size of what they hold: placed again whenever a
  // button in them asks for another (a new label, its price, the theme's
  // fonts once polished).
  onWidgetEvent(this, QEvent::LayoutRequest, [this] { layOutBars(); });
  // The bars' words follow a language switch.
  onLanguageChange(this, [this] {
    const Translations& texts = promptWizardViewTexts();
    close_->setToolTip(texts.imagePromptWizard().actions().back());
    back_->setText(texts.imagePromptWizard().actions().back());
    settings_->setText(texts.imagePromptWizard().customizeStep().settings());
    renderBars();
  });
  connect(bloc_, &ProductImagePromptWizardBloc::notice, this, [this](bool isError, const QString& text) {
    if (isError) {
      SnackbarContextX::showErrorSnackBar(this, text);
    } else {
      SnackbarContextX::showSuccessSnackBar(this, text);
    }
  });
  // The signal tells of later changes only, so the first page and the bars' first look have to be
  // drawn here. It comes last because it touches the scroll area and all three bars.
  render();
}

ModalOverlay* ProductImagePromptWizardView::settingsDialog() const { return settingsDialog_; }

// The bloc is a child of the view, so Qt would delete it in the base class destructor, after this
// class's own members are gone. Closing it here stops its work while they still exist.
ProductImagePromptWizardView::~ProductImagePromptWizardView() {
  // The holder ends its generation and poll before the list it may read.
  bloc_->close();
}

QSize ProductImagePromptWizardView::sizeHint() const { return {promptWizardPx(720), promptWizardPx(1200)}; }

// The width left for a step inside the page's two side margins. At scale 1 a viewport of 720 gives
// 720 - 2 * 24 = 672. The floor of 200 keeps the result usable when the viewport is very narrow or
// has not been laid out yet.
int ProductImagePromptWizardView::contentWidth() const {
  const int available = scroll_->viewport()->width() - 2 * promptWizardPx(kPromptWizardPadding);
  return std::max(promptWizardPx(200), available);
}

// An empty string means there is nothing to lose. Of the merchant's input only the custom prompt
// counts, and one made of spaces does not; once the wizard has been left there is no draft either.
QString ProductImagePromptWizardView::unsavedDraft() const {
  if (left_ || bloc_->state().customPrompt.trimmed().isEmpty()) return QString();
  return promptWizardViewTexts().app().desktopUpdate().unsavedOnQuit().imagePrompt();
}

void ProductImagePromptWizardView::leave(std::optional<ProductImagePromptWizardResult> result) {
  if (left_) return;
  // Set before the dialog and the callback are touched, so that a second press, or a call that
  // comes back here while they close, ends at the check above and the exit is not reported twice.
  left_ = true;
  // The settings dialog works on this view's bloc, so it goes before the callback, which may take
  // the view down.
  if (settingsDialog_) settingsDialog_->dismiss();
  if (onExit_) onExit_(std::move(result));
}

void ProductImagePromptWizardView::buildStep() {
  const ProductImagePromptStep step = bloc_->state().step;
  // Each state change arrives here, typing and toggles included. Rebuilding the page for those
  // would throw away the scroll position and the focus, so a page is replaced only when the step
  // differs.
  if (builtStep_ == step) return;
  // False for the first page alone, which appears without an entrance.
  const bool entering = builtStep_.has_value();
  builtStep_ = step;
  // These point into the page about to be deleted. After the switch at most one is set, and
  // render() relies on that to find the step to update.
  templateStep_ = nullptr;
  customizeStep_ = nullptr;
  applyStep_ = nullptr;
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("promptWizardPage"));
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(promptWizardPx(kPromptWizardPadding), promptWizardPx(kPromptWizardTopRoom),
                             promptWizardPx(kPromptWizardPadding), promptWizardPx(kPromptWizardBottomRoom));
  switch (step) {
    case ProductImagePromptStep::templateStep:
      if (templates_) {
        // The width is passed as a function, so the step can ask again after a resize instead of
        // keeping the value from when it was built.
        templateStep_ = new ProductImagePromptTemplateStep(*templates_, *bloc_, [this] { return contentWidth(); }, page);
        stepContent_ = templateStep_;
      } else {
        stepContent_ = makePromptWizardEmptyState(
            LineIcon::image, [] { return promptWizardViewTexts().imagePromptWizard().templateStep().noTemplates(); },
            page);
      }
      column->addWidget(stepContent_);
      // Stretch below but not above keeps the templates at the top, where a growing list does not
      // shift what is already shown.
      column->addStretch(1);
      break;
    case ProductImagePromptStep::customize:
      // The callbacks start coroutines and drop their tasks. These run on by themselves, which is
      // why both of them check that the view still exists after waiting.
      customizeStep_ = new ProductImagePromptCustomizeStep(
          *bloc_, [this] { pickSourceFromLibrary(); }, [this](QString id) { openSetLabelDialog(std::move(id)); }, page);
      stepContent_ = customizeStep_;
      // Equal stretch above and below centres a step shorter than the viewport; a taller one
      // simply scrolls.
      column->addStretch(1);
      column->addWidget(stepContent_);
      column->addStretch(1);
      break;
    case ProductImagePromptStep::apply:
      applyStep_ = new ProductImagePromptApplyStep(*bloc_, page);
      stepContent_ = applyStep_;
      column->addStretch(1);
      column->addWidget(stepContent_);
      column->addStretch(1);
      break;
  }
  // The old page goes with its widgets.
  delete scroll_->takeWidget();
  // The scroll area takes ownership of the page, and the page must have its layout by now to be
  // sized properly. On the first build takeWidget() returns null, which delete accepts.
  scroll_->setWidget(page);
  // One scroll bar serves the pages of all steps, so a new page would otherwise open wherever the
  // last one was scrolled to.
  scroll_->verticalScrollBar()->setValue(0);
  // The new step comes in from the side it lies on, from the other side
  // when going back.
  if (entering) playStepEntrance(stepContent_, column, int(step) < bloc_->state().previousStepIndex);
}

// buildStep() comes first because it decides which step pointer is set; a step just built then
// gets its first state in the same pass.
void ProductImagePromptWizardView::render() {
  buildStep();
  const ProductImagePromptWizardState& now = bloc_->state();
  if (templateStep_) templateStep_->render(now);
  if (customizeStep_) customizeStep_->render(now);
  if (applyStep_) applyStep_->render(now);
  renderBars();
}

// Also run when the language or the reading direction changes, so it works from the current state
// alone and must bear being repeated without a state change.
void ProductImagePromptWizardView::renderBars() {
  const ProductImagePromptWizardState& now = bloc_->state();
  close_->setEnabled(!now.isGenerating);
  // The same condition on the template as in showCustomizeSettingsDialog(), so the button is not
  // offered when a press would do nothing.
  topEnd_->setVisible(now.step == ProductImagePromptStep::customize && now.selectedTemplate.has_value());
  back_->setEnabled(!now.isGenerating);
  next_->setEnabled(bloc_->canGoNext() && !now.isGenerating);
  // The spinner and the icon take turns in the same place: exactly one of them is meant to show.
  nextSpinner_->setVisible(now.isGenerating);
  nextIcon_->setVisible(!now.isGenerating);
  const QColor onPrimary = currentTheme().colorScheme.onPrimary;
  // The icon tells what Next does: finish with the picture, start a generation, or merely move on.
  // Only the chevron has a direction, so it is drawn for the current layout direction below.
  const LineIcon icon = now.step == ProductImagePromptStep::apply ? LineIcon::check
                        : now.step == ProductImagePromptStep::customize ? LineIcon::sparkle
                                                                         : LineIcon::chevron;
  nextIcon_->setPixmap(icon == LineIcon::chevron
                           ? readingChevron(ReadingWay::ahead, layoutDirection(), onPrimary, promptWizardPx(18))
                           : lineIcon(icon, onPrimary, promptWizardPx(18)).pixmap(promptWizardPx(18), promptWizardPx(18)));
  std::optional<double> cost;
  // A price is worked out only where Next starts a generation. With two pictures selected and "2K"
  // chosen, the estimate is asked for with a count of 2 and that size; on the other steps the cost
  // stays empty.
  if (now.step == ProductImagePromptStep::customize)
    cost = _estimatedCostDzd(aiCalculatorFor(static_cast<const QObject*>(this)), now.selectedTemplate,
                             now.outputImageSize, now.referenceResolution, int(now.selectedSources.size()));
  // Deleted at once and not later, so the old label has left the holder's layout before the new
  // one is added and the button is measured.
  delete nextLabel_;
  nextLabel_ = new AiGenerateLabelWithPrice(_nextLabel(now.step, promptWizardViewTexts()), cost,
                                            promptWizardViewTexts().app().wallet().dzd(), true,
                                            AiPriceBadgeTone::onFilled, 8, nextLabelHolder_);
  nextLabel_->setObjectName(QStringLiteral("promptWizardNextLabel"));
  nextLabel_->setAttribute(Qt::WA_TransparentForMouseEvents);
  nextLabelHolder_->layout()->addWidget(nextLabel_);
  // Measured in the button's own font, which its style gives it on polish.
  next_->ensurePolished();
  nextLabel_->ensurePolished();
  // Has to follow the changes above: the width depends on the new label, its font and whether the
  // icon or the spinner shows. The cast holds because the constructor makes next_ a FittedButton.
  static_cast<FittedButton*>(next_)->fitContent();
  layOutBars();
}

// Places by hand what no layout manages. The order of the raise() calls is the stacking order: the
// page lowest, then the fades, then the bars, which must stay on top to be seen and pressed.
void ProductImagePromptWizardView::layOutBars() {
  scroll_->setGeometry(rect());
  fades_->setGeometry(scroll_->geometry());
  fades_->raise();
  const int margin = promptWizardPx(12);
  topStart_->adjustSize();
  // Qt does not mirror positions set with move(), so right-to-left is handled here. With a view
  // 720 wide, a margin of 12 and a card 40 wide, x is 12 from left to right and 720 - 12 - 40 =
  // 668 from right to left.
  topStart_->move(layoutDirection() == Qt::RightToLeft ? width() - margin - topStart_->width() : margin, margin);
  topStart_->raise();
  topEnd_->adjustSize();
  topEnd_->move(layoutDirection() == Qt::RightToLeft ? margin : width() - margin - topEnd_->width(), margin);
  topEnd_->raise();
  bottom_->adjustSize();
  // The Next button's width follows its label, which is set after the bar
  // last measured itself.
  const int wanted = std::max(bottom_->sizeHint().width(),
                              back_->sizeHint().width() + next_->sizeHint().width() + promptWizardPx(40));
  // The bar never passes the margins of a narrow view: at 400 wide with margins of 12 it gets 376
  // at most. If it wants 300 it keeps 300 and starts at (400 - 300) / 2 = 50.
  const int barWidth = std::min(wanted, width() - 2 * margin);
  bottom_->resize(barWidth, bottom_->sizeHint().height());
  bottom_->move((width() - barWidth) / 2, height() - margin - bottom_->height());
  bottom_->raise();
}

void ProductImagePromptWizardView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  layOutBars();
}

void ProductImagePromptWizardView::onScroll() {
  if (bloc_->state().step != ProductImagePromptStep::templateStep || !templates_) return;
  const auto& list = templates_->state();
  // Before the first page has arrived there is nothing to continue from. The loading check matters
  // because scroll signals come in quick succession, and each would ask for more while a request
  // is under way.
  if (!list.items || !list.hasMore() || list.status == ResourceStatus::loading) return;
  const QScrollBar* bar = scroll_->verticalScrollBar();
  // At scale 1 with a maximum of 2000, loading starts from 1700. With a maximum below 300 the
  // limit is negative, so any position asks for more.
  if (bar->value() >= bar->maximum() - promptWizardPx(kPromptWizardLoadMoreReach)) templates_->loadMore();
}

// The dialog is remembered so that a second press does not open another and leave() can dismiss
// it.
void ProductImagePromptWizardView::showCustomizeSettingsDialog() {
  if (!bloc_->state().selectedTemplate || settingsDialog_) return;
  settingsDialog_ = showPromptSettingsDialog(this, *bloc_);
}

// The view may be deleted while the picker is open, so self is tested after the wait and before
// any member is used.
QCoro::Task<void> ProductImagePromptWizardView::pickSourceFromLibrary() {
  QPointer<ProductImagePromptWizardView> self(this);
  // Product "42" gives the folder "products/42".
  const QString folder = QStringLiteral("products/") + bloc_->inputs().productId;
  std::optional<QList<quelva::FileObject>> picked;
  // A picker passed in with the services takes the place of the app's own and is given the same
  // folder.
  if (services_.pickFromLibrary) {
    auto picking = services_.pickFromLibrary(this, folder);
    picked = co_await std::move(picking);
  } else {
    MediaPickerOptions options;
    options.allowMultiSelect = true;
    options.allowedFileTypes = QStringList{"jpg", "jpeg", "png", "webp"};
    auto picking = showMediaPicker(this, folder, options);
    picked = co_await std::move(picking);
  }
  // self comes first in this test. A picker closed without an answer and an empty choice both
  // leave the sources as they are.
  if (!self || !picked || picked->isEmpty()) co_return;
  // One stamp in milliseconds since the epoch serves the whole round of picks. A clock given with
  // the services goes before the process clock.
  const qint64 stamp = services_.nowMs ? services_.nowMs()
                                       : std::chrono::duration_cast<std::chrono::milliseconds>(
                                             timing::clock().wallNow().time_since_epoch())
                                             .count();
  bloc_->addLibraryPicks(*picked, stamp);
}

// The id is taken by value because the coroutine needs it after the dialog closes, when the
// caller's string may be gone.
QCoro::Task<void> ProductImagePromptWizardView::openSetLabelDialog(QString sourceId) {
  QPointer<ProductImagePromptWizardView> self(this);
  // This reference is used only before the wait; by the time the dialog answers, the state may
  // have changed.
  const ProductImagePromptWizardState& now = bloc_->state();
  QString current;
  for (const ProductImagePromptSource& source : now.sources)
    if (source.id == sourceId) current = promptSourceLabel(source, now.labels);
  auto asking = showPromptLabelDialog(this, current);
  const std::optional<QString> text = co_await std::move(asking);
  // No text means the dialog was given up and the label stays. An empty text is a real answer and
  // is passed on, which brings the default label back.
  if (!self || !text) co_return;
  bloc_->setLabel(sourceId, *text);
}

QCoro::Task<std::optional<ProductImagePromptWizardResult>> showProductImagePromptWizard(
    QWidget* context, std::optional<QString> mainImageUrl, QStringList mediaUrls, QString productId, QString storeId,
    std::optional<int> initialSelectedMediaIndex, ProductImagePromptWizardServices services) {
  ProductImagePromptWizardInputs inputs{std::move(mainImageUrl), std::move(mediaUrls), std::move(productId),
                                        std::move(storeId), initialSelectedMediaIndex};
  const ProductImagePromptWizardServices chosen = std::move(services);
  // Shared because the exit callback writes it and this coroutine reads it. It stays empty unless
  // the wizard leaves with a picture, so a panel dismissed in another way gives no result.
  auto outcome = std::make_shared<std::optional<ProductImagePromptWizardResult>>();
  const bool wide = logicalWindowWidthOf(context) >= 500;
  QPointer<PanelRoute> route = showPanel(
      context,
      [inputs, chosen, outcome, wide](PanelRoute& panel) -> QWidget* {
        QPointer<PanelRoute> host(&panel);
        auto* wizard = new ProductImagePromptWizardView(
            inputs, chosen, [host, outcome](std::optional<ProductImagePromptWizardResult> result) {
              *outcome = std::move(result);
              // The result is stored before the panel is dismissed, as closing wakes the coroutine
              // that reads it. The panel may already be gone, hence the check.
              if (host) host->dismiss();
            });
        StandardPanelContent::Options options;
        options.mode = PanelMode::automatic;
        // From 500 logical pixels of window width the panel is asked to be 720 wide; below that
        // its width is left to the panel.
        if (wide) options.width = 720;
        // The wizard has its own close button, which is disabled during a generation; one added by
        // the panel would not follow that rule.
        options.showCloseButton = false;
        auto* content = new StandardPanelContent(panel, wizard, std::move(options));
        return content;
      },
      PanelMode::automatic, false);
  // If no panel was opened there is nothing to wait for, and the empty outcome is returned at
  // once.
  if (route) co_await qCoro(route.data(), &ModalOverlay::closed);
  co_return *outcome;
}

QCoro::Task<std::optional<ProductImagePromptResult>> openProductImagePromptWizard(
    QWidget* context, ProductImagePromptRequest request, ProductImagePromptWizardServices services) {
  auto opening = showProductImagePromptWizard(context, request.mainImage, request.media, request.productId,
                                              request.storeId, request.initialSelectedMediaIndex, std::move(services));
  const std::optional<ProductImagePromptWizardResult> result = co_await std::move(opening);
  if (!result) co_return std::nullopt;
  // Callers of this entry point get the picture's address alone; the other parts of the wizard's
  // result stay here.
  const ProductImagePromptResult handed{result->imageUrl};
  co_return handed;
}

}  // namespace ravureda

#include "moc_product_image_prompt_wizard_view.cpp"
