/*
 * Builds the product editor's AI controls: a composer box for the whole product, shown in a dialog
 * or a folding card, and small icon buttons, one kind of which can open an editor for its prompt.
 * The box keeps its text in a shared ProductAiPrompt and takes attachments and busy state from
 * ProductAiBloc, redrawing on its state changes. The enhance button instead asks through callbacks
 * in its options and hands the returned product to onResult. Requests run as coroutines holding
 * QPointers, because a widget can go while a reply is awaited.
 */
#include "quelva_ravureda/src/stores/views/product/product_ai_widgets.h"

#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_merchant_store_products_create_view.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/bloc.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/stores/views/product/product_ai_bloc.h"
#include "quelva_ravureda/src/stores/views/product/product_ai_edits.h"
#include "quelva_ravureda/src/tools/ai/attachments/attachment_presets.h"
#include "quelva_ravureda/src/tools/ai/widgets/anchored_record_button.h"
#include "quelva_ravureda/src/tools/ai/widgets/composer_field.h"
#include "quelva_ravureda/src/widgets/effects.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/progress_spinner.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"
#include "quelva_ravureda/src/widgets/toggle_controls.h"
#include "timing/clock.h"

#include <QCoro/QCoroSignal>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTransform>
#include <QToolButton>
#include <QVBoxLayout>

#include <chrono>
#include <utility>

namespace ravureda {
namespace {

// Used twice in productAiComposer: as the record button's size and, scaled, as the least width of
// the leading row, so the two must stay equal for the button to remain visible.
constexpr int kProductAiRecordSide = 40;

// Looks up the current translations on each call. Text that must follow a language change is
// therefore read again inside a bindTexts or onLanguageChange callback, not stored.
const auto& productAiTexts() {
  return LocaleSettings::instance().currentTranslations().merchantStoreProductsCreateView().aiAssistant();
}

// The dialog a widget lies in, if any.
ModalOverlay* productAiHoldingDialog(QWidget* widget) {
  // Starts at the widget itself and climbs the parents, so the nearest overlay wins. Null is a
  // normal answer: a box inside the folding card may have no overlay above it, and callers then
  // dismiss nothing.
  for (QObject* at = widget; at != nullptr; at = at->parent()) {
    if (auto* overlay = qobject_cast<ModalOverlay*>(at)) return overlay;
  }
  return nullptr;
}

// The label comes back without a parent; whoever puts it in a layout or a mask takes it over. It
// lets mouse events through, so a press on the icon reaches the widget beneath.
QLabel* productAiSparkle(int side, QColor color) {
  auto* icon = new QLabel;
  icon->setFixedSize(side, side);
  icon->setPixmap(lineIcon(LineIcon::sparkle, color, side).pixmap(side, side));
  icon->setAttribute(Qt::WA_TransparentForMouseEvents);
  return icon;
}

}  // namespace

// Assembles the strip, the record button and the card, and returns the card and strip for the
// caller to keep. The caller also keeps the attachment list: both callbacks only report, and the
// caller writes the new list back through the strip's setAttachments. Trailing widgets must exist
// before the call, as they are moved into the card's options.
ProductAiComposerParts productAiComposer(const ProductAiComposerServices& services, QList<quelva::Attachment> attachments,
                                         std::function<void(QList<quelva::Attachment>)> onChanged,
                                         RecordOverlayCompletion onRecorded, std::vector<QWidget*> trailing,
                                         std::optional<QString> hint) {
  AttachmentStripOptions strip;
  strip.types = AttachmentPresets::productAssistant();
  strip.attachments = std::move(attachments);
  strip.onChanged = std::move(onChanged);
  auto* stripView = new AttachmentStrip(std::move(strip), services.strip);
  AnchoredRecordButtonOptions record;
  record.onRecorded = std::move(onRecorded);
  record.size = kProductAiRecordSide;
  record.overlay = services.record;
  auto* recordButton = new AnchoredRecordButton(std::move(record));
  ComposerFieldCardOptions card;
  card.attachmentStrip = stripView;
  // A given hint wins even when it is an empty string; the product example stands in only when no
  // hint was passed.
  card.field.hintText = hint ? *hint : productAiTexts().exampleAddColorsBlack();
  card.field.maxHeight = 140;
  card.field.padding = QMargins(12, 4, 12, 4);
  // The bottom padding leaves room for the row of action buttons plus 8, so that the last line of
  // a long prompt does not run under them.
  card.field.contentPadding = QMargins(0, 0, 0, ComposerFieldCard::kActionsHeight + 8);
  card.minHeight = 150;
  card.borderRadius = 20;
  card.backgroundColor = currentTheme().colorScheme.surfaceContainerLowest;
  card.leadingActions = {recordButton};
  card.trailingActions = std::move(trailing);
  // A press outside the prompt drops its focus; the editor exists only
  // once the card is built.
  auto editor = std::make_shared<QPointer<ComposerTextEdit>>();
  // The callback is moved into the card before the editor exists, so it captures a shared holder
  // that is filled afterwards; a plain pointer captured here would stay null. The QPointer inside
  // turns null once the editor is destroyed, and a later press does nothing.
  card.field.onTapOutside = [editor] {
    if (*editor && (*editor)->hasFocus()) (*editor)->clearFocus();
  };
  // The options are moved from here on; the field is reached through the composer instead.
  auto* composer = new ComposerFieldCard(std::move(card));
  *editor = composer->field()->editor();
  // On a narrow window the scrolling start of the bar gives way down to the
  // record button, so that the trailing buttons keep their whole labels.
  if (QScrollArea* leading = composer->leadingRow()) leading->setMinimumWidth(UiScale::instance().px(kProductAiRecordSide));
  // The product's own example follows the language; a caller's hint is the
  // caller's to follow.
  if (!hint) {
    ComposerField* field = composer->field();
    onLanguageChange(field, [field] { field->setHintText(productAiTexts().exampleAddColorsBlack()); });
  }
  return {composer, stripView};
}


// Announces real changes only. Two boxes can share one prompt: typing in the first calls setText,
// changed() updates the second, and an equal text coming back would stop here instead of going
// round again.
void ProductAiPrompt::setText(const QString& text) {
  if (text == text_) return;
  text_ = text;
  emit changed();
}

// ---- the filled button ----------------------------------------------------

ProductAiFilledButton::ProductAiFilledButton(QWidget* parent) : FittedButton(parent) {
  setObjectName(QStringLiteral("productAiFilledButton"));
  setCursor(Qt::PointingHandCursor);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(14, 6, 16, 6);
  row->setSpacing(8);
  // The page order is relied on elsewhere: the icon is page 0 and the spinner page 1, the indexes
  // that setBusy and restyle use. The fixed 20 by 20 size keeps the label from shifting when the
  // pages swap.
  lead_ = new QStackedWidget;
  lead_->setFixedSize(20, 20);
  lead_->setAttribute(Qt::WA_TransparentForMouseEvents);
  icon_ = new QLabel;
  icon_->setAlignment(Qt::AlignCenter);
  auto* spinner = new ProgressSpinner(20);
  lead_->addWidget(icon_);
  lead_->addWidget(spinner);
  text_ = new QLabel;
  text_->setTextFormat(Qt::PlainText);
  text_->setAttribute(Qt::WA_TransparentForMouseEvents);
  row->addWidget(lead_);
  row->addWidget(text_);
  // restyle() uses lead_, icon_ and text_, so it is bound after all three are made.
  bindTheme(this, [this] { restyle(); });
}

// Recomputes every colour from the theme and the enabled state. The icon is a pixmap and the
// spinner takes a colour of its own, so neither would follow the button's style sheet.
void ProductAiFilledButton::restyle() {
  const ColorScheme& colors = currentTheme().colorScheme;
  const QColor ink = isEnabled() ? colors.onPrimary : withOpacity(colors.onSurface, 38);
  icon_->setPixmap(lineIcon(LineIcon::sparkle, ink, 18).pixmap(18, 18));
  if (auto* spinner = qobject_cast<ProgressSpinner*>(lead_->widget(1))) spinner->setColor(ink);
  text_->setStyleSheet(QStringLiteral("color: %1; font-weight: 600;").arg(cssColor(ink)));
  // Callers name the button, so the rule is the widget's own, not by name.
  setStyleSheet(QStringLiteral("QPushButton { background: %1; border: none; border-radius: 18px; }"
                               " QPushButton:disabled { background: %2; }")
                    .arg(cssColor(colors.primary), cssColor(withOpacity(colors.onSurface, 12))));
}

// The label sits inside the button, so the surrounding layout is told to ask for the size hint
// again; a longer translation gets its width this way.
void ProductAiFilledButton::setLabel(const QString& text) {
  text_->setText(text);
  updateGeometry();
}

QString ProductAiFilledButton::label() const { return text_->text(); }

// Disabling the button keeps a second click from starting another run. restyle() comes last
// because it picks the ink by isEnabled(); called earlier, it would paint the previous state's
// colours.
void ProductAiFilledButton::setBusy(bool busy) {
  busy_ = busy;
  lead_->setCurrentIndex(busy ? 1 : 0);
  setEnabled(!busy);
  restyle();
}

// Raises the height to at least 36 and leaves the width alone: a hint of 90 by 28 becomes 90 by
// 36, while 90 by 44 stays as it is.
QSize ProductAiFilledButton::sizeHint() const { return FittedButton::sizeHint().expandedTo(QSize(0, 36)); }

// ---- the assistant box ------------------------------------------------------

ProductAiEditBox::ProductAiEditBox(ProductAiBloc& ai, ProductAiPrompt& prompt, ProductAiComposerServices services,
                                   ProductAiEditBoxOptions options, QWidget* parent)
    : QWidget(parent), ai_(ai), prompt_(prompt), options_(std::move(options)) {
  // The prompt and the holder are kept by reference and belong to the caller, so both must outlive
  // the box.
  setObjectName(QStringLiteral("productAiEditBox"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  generate_ = new ProductAiFilledButton;
  generate_->setObjectName(QStringLiteral("productAiGenerate"));
  connect(generate_, &QPushButton::clicked, this, [this] { generate(); });
  // The composer's callbacks capture this guarded pointer rather than the box: a recording may end
  // after the holder is gone, and is then dropped.
  QPointer<ProductAiBloc> holder(&ai_);
  const ProductAiComposerParts parts = productAiComposer(
      services, ai_.state().attachments,
      [holder](QList<quelva::Attachment> next) {
        // The strip is not touched here. The event changes the holder's state, and render()
        // carries the new list to the strip.
        if (holder) holder->add(product_ai_event::SetAttachments{std::move(next)});
      },
      [holder](RecordOverlayResult recorded) {
        if (holder && recorded && !recorded->isEmpty())
          holder->add(product_ai_event::AppendAttachments{std::move(*recorded)});
      },
      {generate_});
  card_ = parts.card;
  strip_ = parts.strip;
  column->addWidget(card_);

  // card_ must be set by now, since editor() goes through it. The text is filled in before
  // textChanged is connected, so the first fill is not written back to the prompt.
  ComposerTextEdit* text = editor();
  text->setObjectName(QStringLiteral("productAiPrompt"));
  text->setPlainText(prompt_.text());
  // Half of a two-way link between editor and prompt. syncing_ marks a copy in progress, so the
  // signal it sets off in the opposite direction returns at once.
  connect(text, &QPlainTextEdit::textChanged, this, [this] {
    if (syncing_) return;
    syncing_ = true;
    prompt_.setText(editor()->toPlainText());
    syncing_ = false;
  });
  // Brings in text written elsewhere, such as in another box on the same prompt. The comparison
  // matters because setPlainText moves the cursor to the start and clears the undo history, which
  // must not happen for an unchanged text.
  connect(&prompt_, &ProductAiPrompt::changed, this, [this] {
    if (syncing_ || editor()->toPlainText() == prompt_.text()) return;
    syncing_ = true;
    editor()->setPlainText(prompt_.text());
    syncing_ = false;
  });
  bindTexts(this, [this] { generate_->setLabel(productAiTexts().generate()); });
  connect(&ai_, &BlocBase::stateChanged, this, [this] { render(); });
  // Draws the present state once, as a run may already be under way when the box is made and no
  // signal would tell of it.
  render();
}

ComposerTextEdit* ProductAiEditBox::editor() const { return card_->field()->editor(); }

// Runs on every state change, so it compares first and touches the strip or the button only where
// something differs.
void ProductAiEditBox::render() {
  const ProductAiState& state = ai_.state();
  if (strip_->attachments() != state.attachments) strip_->setAttachments(state.attachments);
  // The callback form's dialog closes as its run starts: never shown busy.
  const bool busy = !options_.callbackForm() && state.busy;
  if (generate_->isBusy() != busy) generate_->setBusy(busy);
}

// Checks the input, then takes one of two paths. The callback form closes the dialog and leaves
// the outcome to the caller's callbacks; the plain form stays open and lets the holder apply the
// reply. What counts as empty is the holder's decision, not the editor text's alone.
void ProductAiEditBox::generate() {
  const QString prompt = editor()->toPlainText();
  if (ai_.boxIsEmpty(prompt)) {
    SnackbarContextX::showWarningSnackBar(this, productAiTexts().writeInstructionsFirst());
    return;
  }
  if (options_.callbackForm()) {
    // Signals the start before the dialog closes; runWithResult calls the matching onEndLoad.
    options_.onStartLoad();
    if (ModalOverlay* dialog = productAiHoldingDialog(this)) dialog->dismiss();
    // The prompt and the options are passed by value, because the box may be destroyed before the
    // reply comes. A QCoro task starts at once and runs on when its Task object is dropped, so
    // nothing needs to hold the result.
    runWithResult(QPointer<ProductAiBloc>(&ai_), prompt, options_);
    return;
  }
  if (QWidget* focused = window()->focusWidget()) focused->clearFocus();
  runPlain(QPointer<ProductAiEditBox>(this), QPointer<ProductAiBloc>(&ai_), prompt, options_.popOnSuccess);
}

// Works through its two QPointers and copied arguments, never through members, because the box can
// be destroyed while the update runs.
QCoro::Task<void> ProductAiEditBox::runPlain(QPointer<ProductAiEditBox> self, QPointer<ProductAiBloc> ai,
                                             QString prompt, bool popOnSuccess) {
  if (!ai) co_return;
  auto run = ai->runBoxUpdate(std::move(prompt));
  const bool applied = co_await std::move(run);
  // The dialog closes only if the box still exists, the update was applied and the caller asked
  // for it. After a failed run it stays open with the prompt, ready for another try.
  if (!self || !applied || !popOnSuccess) co_return;
  if (ModalOverlay* dialog = productAiHoldingDialog(self)) dialog->dismiss();
}

// Fetches a product without applying it and passes it to onResult. If the holder is gone at the
// start, the request is skipped and product stays empty.
QCoro::Task<void> ProductAiEditBox::runWithResult(QPointer<ProductAiBloc> ai, QString prompt,
                                                  ProductAiEditBoxOptions options) {
  // The box and its dialog are gone by now: only the holder and the
  // callbacks are used.
  std::optional<quelva::Json> product;
  if (ai) {
    auto request = ai->fetchBoxUpdate(std::move(prompt));
    product = co_await std::move(request);
  }
  // onResult needs both a product and a living holder, whereas onEndLoad follows in either case.
  // If the holder goes during the request, the result is dropped but the loading state begun by
  // onStartLoad still ends.
  if (ai && product) options.onResult(*product);
  options.onEndLoad();
}

// ---- the header, the dialog and the card ----------------------------------

QWidget* productAiAssistantHeader(QWidget* trailing) {
  // Shared by the dialog, which passes no trailing widget, and the card, which passes its toggle.
  // Adding the trailing widget to the row makes it a child of the header.
  auto* header = new QWidget;
  header->setObjectName(QStringLiteral("productAiAssistantHeader"));
  auto* row = new QHBoxLayout(header);
  row->setContentsMargins(4, 4, 4, 4);
  row->setSpacing(12);
  auto* sparkle = new NiceMask(productAiSparkle(24, Qt::white));
  sparkle->setFixedSize(24, 24);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  auto* title = new QLabel;
  title->setTextFormat(Qt::PlainText);
  auto* subtitle = new QLabel;
  subtitle->setTextFormat(Qt::PlainText);
  subtitle->setWordWrap(true);
  texts->addWidget(title);
  texts->addWidget(subtitle);
  row->addWidget(sparkle, 0, Qt::AlignVCenter);
  // The stretch gives the texts all spare width, which pushes a trailing widget to the far edge.
  row->addLayout(texts, 1);
  if (trailing != nullptr) row->addWidget(trailing, 0, Qt::AlignVCenter);
  bindTheme(header, [title, subtitle] {
    const Theme& theme = currentTheme();
    title->setFont(UiScale::instance().font(theme.textTheme.titleMedium));
    subtitle->setFont(UiScale::instance().font(theme.textTheme.bodySmall));
    subtitle->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(theme.colorScheme.onSurfaceVariant)));
  });
  bindTexts(header, [title, subtitle] {
    title->setText(productAiTexts().aiAssistant());
    subtitle->setText(productAiTexts().writeWhatWantCreate());
  });
  return header;
}

// The dialogs' frame: the animated border around `content`, `width` wide
// at most and never wider than the window allows.
void productAiFrameDialog(ModalOverlay& dialog, QWidget* content, int width) {
  dialog.setPaintsCardSurface(false);
  auto* frame = new NiceContainer(content, 2);
  auto* layout = new QVBoxLayout(dialog.card());
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(frame);
  // The window, not the layer the overlay covers (the layer may not have
  // taken the window's size yet), less the margins the overlay keeps
  // around a centred card.
  const int room = dialog.window()->width() - 2 * UiScale::instance().px(40);
  // The window's room caps the wanted width, and 280 is the floor under both. For a width of 500
  // with px(40) giving 40: a window of 700 leaves 620, so the card is 500; a window of 450 leaves
  // 370, so it is 370; a window of 340 leaves 260, so it is 280.
  dialog.card()->setFixedWidth(qMax(280, qMin(width, room)));
}


ProductAiAssistantDialog::ProductAiAssistantDialog(QWidget* context, ProductAiBloc& ai, ProductAiPrompt& prompt,
                                                   ProductAiComposerServices services,
                                                   ProductAiEditBoxOptions options)
    : ModalOverlay(context) {
  setObjectName(QStringLiteral("productAiAssistantDialog"));
  nameDraft([] { return productAiTexts().aiAssistant(); });
  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(16, 16, 16, 16);
  column->setSpacing(12);
  column->addWidget(productAiAssistantHeader());
  // The box finds this dialog by climbing its parents when it has to close it, so it must stay
  // inside the overlay's card.
  box_ = new ProductAiEditBox(ai, prompt, std::move(services), std::move(options));
  column->addWidget(box_);
  productAiFrameDialog(*this, content, 500);
  // The box reads the editor's prompt and holder: it goes with the editor.
  connect(context, &QObject::destroyed, this, [this] { dismiss(); });
  show();
  box_->editor()->setFocus();
}

ProductAiAssistantCard::ProductAiAssistantCard(ProductAiBloc& ai, ProductAiPrompt& prompt,
                                               ProductAiComposerServices services, QWidget* parent)
    : QWidget(parent), ai_(ai), prompt_(prompt), services_(std::move(services)) {
  setObjectName(QStringLiteral("productAiAssistantCard"));
  // The edit box is not made here but by box(), on first opening; until then body_ is an empty
  // holder for it.
  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(12, 10, 12, 12);
  column->setSpacing(10);
  auto* toggle = new QToolButton;
  toggle->setObjectName(QStringLiteral("productAiAssistantToggle"));
  toggle->setAutoRaise(true);
  toggle->setFixedSize(32, 32);
  // Laid over the toggle as a child and transparent to the mouse, so clicks on the arrow still
  // press the toggle.
  chevron_ = new QLabel(toggle);
  chevron_->setGeometry(4, 4, 24, 24);
  chevron_->setAttribute(Qt::WA_TransparentForMouseEvents);
  auto* header = productAiAssistantHeader(toggle);
  header->setCursor(Qt::PointingHandCursor);
  column->addWidget(header);
  body_ = new QWidget;
  auto* bodyColumn = new QVBoxLayout(body_);
  bodyColumn->setContentsMargins(0, 0, 0, 0);
  column->addWidget(body_);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(new NiceContainer(content, 2));
  connect(toggle, &QToolButton::clicked, this, [this] { setOpen(!isOpen()); });
  header_ = header;
  // The filter watches the header, not the toggle. The toggle accepts its own mouse events, so a
  // click on it does not also reach the header and undo itself.
  header->installEventFilter(this);
  // Hides the body explicitly, which isOpen() depends on: a widget that was never hidden or shown
  // would not give a settled answer.
  setOpen(false);
  // Passing the current state back in changes nothing but the chevron, which is drawn again in the
  // new theme's colour.
  bindTheme(this, [this] { setOpen(isOpen()); });
}

// Makes the box once and returns the same one afterwards. It may be called while the card is
// closed; the box is then built but stays hidden with body_.
ProductAiEditBox* ProductAiAssistantCard::box() {
  if (box_ == nullptr) {
    box_ = new ProductAiEditBox(ai_, prompt_, services_, ProductAiEditBoxOptions{});
    body_->layout()->addWidget(box_);
  }
  return box_;
}

// Closing only hides the body. The box lives on with its text and attachments, and opening again
// shows them as they were.
void ProductAiAssistantCard::setOpen(bool open) {
  if (open) static_cast<void>(box());
  body_->setVisible(open);
  const QColor ink = currentTheme().colorScheme.onSurfaceVariant;
  // The chevron points ahead; turned, it points down while closed, up while open.
  const QPixmap ahead = lineIcon(LineIcon::chevron, ink, 24).pixmap(24, 24);
  // QTransform turns clockwise for positive angles, since y grows downwards on screen: 90 takes an
  // arrow pointing right to down, and -90 takes it to up.
  chevron_->setPixmap(ahead.transformed(QTransform().rotate(open ? -90 : 90)));
}

// Asks for the body's own hidden flag rather than isVisible(), which is also false while a parent
// is hidden. With isVisible(), a theme change on a hidden page would fold an open card.
bool ProductAiAssistantCard::isOpen() const { return !body_->isHidden(); }

bool ProductAiAssistantCard::eventFilter(QObject* watched, QEvent* event) {
  // The whole header row opens and closes the card, as its chevron does.
  if (watched == header_ && event->type() == QEvent::MouseButtonRelease) {
    const auto* release = static_cast<QMouseEvent*>(event);
    // Position is tested on release, so dragging off the header before letting go cancels the
    // click.
    if (release->button() == Qt::LeftButton && header_->rect().contains(release->position().toPoint()))
      setOpen(!isOpen());
  }
  // The event is not consumed; the header goes on to handle it as usual.
  return QWidget::eventFilter(watched, event);
}

// ---- the icon buttons -------------------------------------------------------

ProductAiIconFace::ProductAiIconFace(QWidget* parent) : QWidget(parent) {
  // The face lets mouse events through, so that the button around it receives the press and the
  // release.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  faces_ = new QStackedWidget;
  auto* sparkleHolder = new QWidget;
  auto* sparkleLayout = new QVBoxLayout(sparkleHolder);
  sparkleLayout->setContentsMargins(0, 0, 0, 0);
  auto* mask = new NiceMask(productAiSparkle(22, Qt::white));
  mask->setFixedSize(22, 22);
  sparkleLayout->addWidget(mask, 0, Qt::AlignCenter);
  auto* spinnerHolder = new QWidget;
  auto* spinnerLayout = new QVBoxLayout(spinnerHolder);
  spinnerLayout->setContentsMargins(0, 0, 0, 0);
  spinner_ = new ProgressSpinner(20);
  spinnerLayout->addWidget(spinner_, 0, Qt::AlignCenter);
  // Page 0 is the sparkle and page 1 the spinner. The page shown is the face's only record of
  // being busy: setBusy writes it and isBusy reads it back, so the order must not change.
  faces_->addWidget(sparkleHolder);
  faces_->addWidget(spinnerHolder);
  layout->addWidget(faces_);
}

void ProductAiIconFace::setBusy(bool busy) { faces_->setCurrentIndex(busy ? 1 : 0); }

bool ProductAiIconFace::isBusy() const { return faces_->currentIndex() == 1; }

namespace {

// The margins fit the buttons' size hint: 22 for the sparkle plus 7 on either side gives 36.
// WA_Hover makes Qt repaint the button as the pointer enters and leaves.
void productAiIconButtonFrame(QWidget* button, ProductAiIconFace* face) {
  button->setCursor(Qt::PointingHandCursor);
  button->setAttribute(Qt::WA_Hover);
  auto* layout = new QVBoxLayout(button);
  layout->setContentsMargins(7, 7, 7, 7);
  layout->addWidget(face);
}

}  // namespace

InhanceProductPropertyWithAiIconButton::InhanceProductPropertyWithAiIconButton(EnhanceAiButtonOptions options,
                                                                               QWidget* parent)
    : QWidget(parent), options_(std::move(options)), hold_(std::make_unique<timing::Timer>()) {
  setObjectName(QStringLiteral("productAiEnhanceButton"));
  face_ = new ProductAiIconFace;
  productAiIconButtonFrame(this, face_);
  bindTexts(this, [this] { setToolTip(productAiTexts().enhanceAi()); });
}

InhanceProductPropertyWithAiIconButton::~InhanceProductPropertyWithAiIconButton() = default;

QSize InhanceProductPropertyWithAiIconButton::sizeHint() const { return QSize(36, 36); }

// Asks for the field's value on each call, so the choice follows what the merchant has typed by
// then. A value of "Shoe" gives improvePrompt; white space, no value or no currentValue callback
// gives generatePrompt.
QString InhanceProductPropertyWithAiIconButton::effectivePrompt() const {
  const std::optional<QString> current = options_.currentValue ? options_.currentValue() : std::nullopt;
  return effectiveAiPrompt(current, options_.improvePrompt, options_.generatePrompt);
}

// tap() and longPress() mirror each other: promptOnTap decides which gesture opens the prompt
// editor, and the other one runs straight away. A change to one belongs in the other too.
void InhanceProductPropertyWithAiIconButton::tap() {
  if (options_.promptOnTap)
    openEditPromptDialog();
  else
    runEnhance();
}

void InhanceProductPropertyWithAiIconButton::longPress() {
  if (options_.promptOnTap)
    runEnhance();
  else
    openEditPromptDialog();
}

// Starts the hold timer on a left press and decides nothing yet; the timer or the release does.
// The left press is not passed to the base class, which would ignore it and let it travel on to
// the parent.
void InhanceProductPropertyWithAiIconButton::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  held_ = false;
  *hold_ = timing::clock().singleShot(std::chrono::milliseconds(kLongPressMs), this, [this] {
    // Set before longPress() runs, so the release that follows is not taken for a tap as well.
    held_ = true;
    longPress();
  });
}

void InhanceProductPropertyWithAiIconButton::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
  // Read before cancel(), which ends the timer. A release before kLongPressMs finds it active and
  // counts as a tap if inside the button; a release after the long press fired finds it spent and
  // does nothing.
  const bool pending = hold_->isActive();
  hold_->cancel();
  if (pending && !held_ && rect().contains(event->position().toPoint())) tap();
}

// The button stays enabled while busy, unlike the property button below; the checks of busy_ at
// the start of both coroutines turn further presses away.
void InhanceProductPropertyWithAiIconButton::setBusy(bool busy) {
  busy_ = busy;
  face_->setBusy(busy);
}

// Two empty options mean the button's own attachments and its own search setting.
void InhanceProductPropertyWithAiIconButton::runEnhance() {
  runEnhanceWithPrompt(QPointer<InhanceProductPropertyWithAiIconButton>(this), effectivePrompt(), std::nullopt,
                       std::nullopt);
}

QCoro::Task<void> InhanceProductPropertyWithAiIconButton::runEnhanceWithPrompt(
    QPointer<InhanceProductPropertyWithAiIconButton> self, QString prompt,
    std::optional<QList<quelva::Attachment>> attachments, std::optional<bool> useSearchGrounding) {
  // A press during a run is dropped, not queued, and without a fetch callback there is nothing to
  // ask. Both are settled before the busy state changes.
  if (!self || self->busy_ || !self->options_.fetch) co_return;
  // An explicit choice from the prompt editor wins, including false: with the option on and the
  // switch turned off, the request goes without search.
  const bool search = useSearchGrounding.value_or(self->options_.useSearchGrounding);
  // Set before the request starts, so no second run can slip in while this one waits.
  self->setBusy(true);
  const QList<quelva::Attachment> defaults =
      self->options_.attachments ? self->options_.attachments() : QList<quelva::Attachment>{};
  std::optional<QList<quelva::Attachment>> sent = mergeMediaWithAttachments(attachments, defaults);
  // The request and the handler outlive a button that goes meanwhile.
  const ProductAiFetch fetch = self->options_.fetch;
  const auto onResult = self->options_.onResult;
  auto request = fetch(std::move(prompt), std::move(sent), search);
  const std::optional<quelva::Json> product = co_await std::move(request);
  // If the button went away during the request, the run ends here and onResult is not called.
  if (!self) co_return;
  // Busy ends before the handler runs, and self is not used after it, so the handler may change
  // the editor around this button. An empty product, meaning no usable reply, still clears the
  // spinner but leaves the field alone.
  self->setBusy(false);
  if (product && onResult) onResult(*product);
}

void InhanceProductPropertyWithAiIconButton::openEditPromptDialog() {
  editThenRun(QPointer<InhanceProductPropertyWithAiIconButton>(this));
}

QCoro::Task<void> InhanceProductPropertyWithAiIconButton::editThenRun(
    QPointer<InhanceProductPropertyWithAiIconButton> self) {
  // editing_ covers the time the dialog is open, when busy_ is still false; without it another
  // press could open a second dialog.
  if (!self || self->busy_ || self->editing_) co_return;
  self->editing_ = true;
  const QList<quelva::Attachment> attachments =
      self->options_.attachments ? self->options_.attachments() : QList<quelva::Attachment>{};
  auto asking = EnhancePromptEditDialog::ask(self, self->effectivePrompt(), attachments,
                                             self->options_.useSearchGrounding, self->options_.composer);
  const std::optional<EnhancePromptResult> result = co_await std::move(asking);
  if (!self) co_return;
  // Cleared before the early return below, so that a cancelled dialog does not lock the button.
  self->editing_ = false;
  // Closing without generating gives no result; an instruction of white space alone is treated the
  // same way and sends nothing.
  if (!result || result->instruction.trimmed().isEmpty()) co_return;
  // An emptied list sends the button's own pictures.
  std::optional<QList<quelva::Attachment>> chosen;
  if (!result->attachments.isEmpty()) chosen = result->attachments;
  const QString instruction = result->instruction.trimmed();
  // Passes through the same checks as a direct run, so if one began while the dialog was open,
  // this one stops there.
  auto run = runEnhanceWithPrompt(self, instruction, std::move(chosen), result->useSearchGrounding);
  co_await std::move(run);
}

EditProductPropertyWithAiIconButton::EditProductPropertyWithAiIconButton(std::function<void()> onPressed,
                                                                         QWidget* parent)
    : QWidget(parent), onPressed_(std::move(onPressed)) {
  setObjectName(QStringLiteral("productAiPropertyButton"));
  face_ = new ProductAiIconFace;
  productAiIconButtonFrame(this, face_);
  bindTexts(this, [this] { setToolTip(productAiTexts().aiAssistant()); });
}

// Also disables the widget, so Qt delivers no mouse events to it while busy.
void EditProductPropertyWithAiIconButton::setBusy(bool busy) {
  face_->setBusy(busy);
  setEnabled(!busy);
}

bool EditProductPropertyWithAiIconButton::isBusy() const { return face_->isBusy(); }

// Checks the busy state itself as well, because it can be called directly and not just from a
// mouse release.
void EditProductPropertyWithAiIconButton::press() {
  if (!isBusy() && onPressed_) onPressed_();
}

QSize EditProductPropertyWithAiIconButton::sizeHint() const { return QSize(36, 36); }

// press() runs first and the base class is called on the button afterwards, so onPressed_ must not
// delete the button directly; deleteLater() is fine.
void EditProductPropertyWithAiIconButton::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) press();
  QWidget::mouseReleaseEvent(event);
}

// ---- the prompt editor ------------------------------------------------------

EnhancePromptEditDialog::EnhancePromptEditDialog(QWidget* context, const QString& instruction,
                                                 QList<quelva::Attachment> attachments, bool useSearchGrounding,
                                                 ProductAiComposerServices services)
    : ModalOverlay(context), attachments_(std::move(attachments)), useSearchGrounding_(useSearchGrounding) {
  // Unlike the assistant box, this dialog works on copies: the text, attachments_ and
  // useSearchGrounding_ are its own until onGenerate() gathers them, so closing it changes nothing
  // outside.
  setObjectName(QStringLiteral("enhancePromptEditDialog"));
  nameDraft([] { return productAiTexts().editEnhancePrompt(); });
  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(16, 14, 16, 16);
  column->setSpacing(12);

  auto* header = new QHBoxLayout;
  header->setSpacing(10);
  auto* sparkle = new NiceMask(productAiSparkle(22, Qt::white));
  sparkle->setFixedSize(22, 22);
  auto* title = new QLabel;
  title->setTextFormat(Qt::PlainText);
  title->setWordWrap(true);
  auto* close = new QToolButton;
  close->setObjectName(QStringLiteral("enhancePromptClose"));
  close->setAutoRaise(true);
  close->setFixedSize(32, 32);
  connect(close, &QToolButton::clicked, this, [this] { dismiss(); });
  header->addWidget(sparkle, 0, Qt::AlignVCenter);
  header->addWidget(title, 1);
  header->addWidget(close, 0, Qt::AlignVCenter);
  column->addLayout(header);

  search_ = new ToggleSwitch;
  search_->setObjectName(QStringLiteral("enhancePromptSearch"));
  search_->setThumbMark(LineIcon::search);
  // Set before the signal is connected, so the callback hears only later changes.
  search_->setChecked(useSearchGrounding_);
  connect(search_, &QAbstractButton::toggled, this, [this](bool on) { useSearchGrounding_ = on; });
  auto* enhance = new ProductAiFilledButton;
  enhance->setObjectName(QStringLiteral("enhancePromptGenerate"));
  connect(enhance, &QPushButton::clicked, this, [this] { onGenerate(); });
  // The composer's callbacks can outlast the dialog, for instance when a recording ends late; the
  // guarded pointer makes them do nothing then.
  QPointer<EnhancePromptEditDialog> self(this);
  const ProductAiComposerParts parts = productAiComposer(
      services, attachments_,
      [self](QList<quelva::Attachment> next) {
        if (!self) return;
        // No holder keeps the list here, so the dialog stores it and updates the strip itself. The
        // copy into attachments_ comes first because the next line moves the list away.
        self->attachments_ = next;
        self->strip_->setAttachments(std::move(next));
      },
      [self](RecordOverlayResult recorded) {
        if (!self || !recorded || recorded->isEmpty()) return;
        // A recording is added after the attachments already chosen, and the strip is then given
        // the full list.
        self->attachments_.append(*recorded);
        self->strip_->setAttachments(self->attachments_);
      },
      {search_, enhance});
  // Both pointers are set before editor() is first used, which reads card_.
  card_ = parts.card;
  strip_ = parts.strip;
  editor()->setObjectName(QStringLiteral("enhancePromptText"));
  editor()->setPlainText(instruction);
  column->addWidget(card_);

  bindTheme(this, [title, close] {
    const Theme& theme = currentTheme();
    title->setFont(UiScale::instance().font(theme.textTheme.titleMedium));
    close->setIcon(lineIcon(LineIcon::close, theme.colorScheme.onSurfaceVariant, 20));
  });
  bindTexts(this, [title, close, enhance, this] {
    title->setText(productAiTexts().editEnhancePrompt());
    close->setToolTip(LocaleSettings::instance().currentTranslations().app().general().cancel());
    enhance->setLabel(productAiTexts().enhanceAi());
    search_->setToolTip(productAiTexts().searchTheWeb());
  });
  productAiFrameDialog(*this, content, 520);
  show();
  editor()->setFocus();
}

ComposerTextEdit* EnhancePromptEditDialog::editor() const { return card_->field()->editor(); }

// The outcome is stored before dismiss(), since ask() reads it once the dialog has closed. Closing
// by the header button skips this and leaves no outcome.
void EnhancePromptEditDialog::onGenerate() {
  outcome_ = EnhancePromptResult{editor()->toPlainText(), attachments_, useSearchGrounding_};
  dismiss();
}

QCoro::Task<std::optional<EnhancePromptResult>> EnhancePromptEditDialog::ask(QWidget* context, QString instruction,
                                                                             QList<quelva::Attachment> attachments,
                                                                             bool useSearchGrounding,
                                                                             ProductAiComposerServices services) {
  // The context is used only here, before any waiting, so it may go away while the dialog is open.
  // The dialog is held by a QPointer because it deletes itself.
  QPointer<EnhancePromptEditDialog> dialog = new EnhancePromptEditDialog(context, instruction, std::move(attachments),
                                                                         useSearchGrounding, std::move(services));
  // An already closed dialog would not send closed() again, and waiting for it would never end.
  if (!dialog->isClosed()) co_await qCoro(dialog.data(), &ModalOverlay::closed);
  // The dialog deletes itself later, after this turn.
  if (!dialog) co_return std::nullopt;
  // Copied out while the dialog still exists; the caller receives a value that does not depend on
  // it.
  const std::optional<EnhancePromptResult> outcome = dialog->outcome();
  co_return outcome;
}

}  // namespace ravureda

#include "moc_product_ai_widgets.cpp"
