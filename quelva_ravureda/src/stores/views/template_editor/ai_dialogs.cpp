/*
 * Shows the two dialogs that ask an AI for template code or for a custom component, and hands the
 * accepted result to the caller's callback. The shared base holds the mode, the prompt, the busy
 * flag and the last failure; handlers change these fields and then call render(), which brings the
 * widgets in line with them. Each derived constructor has to place the generate button, adopt a
 * prompt field and make the error box before its first render(). A request runs as a coroutine
 * that checks the input, sets the busy flag, finds the store, waits for the reply and ends in a
 * failure or a result. Code is previewed before it is applied, while a component is applied as
 * soon as its reply has been read.
 */
#include "quelva_ravureda/src/stores/views/template_editor/ai_dialogs.h"

#include "quelva/core/enum.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_desktop_update.h"
#include "quelva_ravureda/i18n/strings_app_failures.h"
#include "quelva_ravureda/i18n/strings_template_editor.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/ai_failure_reason.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/core/native_facilities.h"
#include "quelva_ravureda/src/core/url_launcher.h"
#include "quelva_ravureda/src/stores/views/template_editor/code_dialogs.h"
#include "quelva_ravureda/src/template/models/template_data.h"
#include "quelva_ravureda/src/tools/ai/widgets/attachment_strip.h"
#include "quelva_ravureda/src/tools/ai/widgets/composer_field.h"
#include "quelva_ravureda/src/widgets/copy_action.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>
#include <utility>

namespace ravureda {

namespace {

using quelva::AICodeGenerationMode;
using quelva::GenerateSimpleCodeLanguage;

// Looked up at every call, so a text set by a later render() comes in the language current by
// then.
const auto& aiTexts() { return LocaleSettings::instance().currentTranslations().templateEditor(); }

// A row needs two cells and further ones are ignored. Shorter rows are dropped, so a chip's index
// counts the rows kept, not the rows given.
QList<TemplateAiExample> aiExamplesOf(const QList<QStringList>& rows) {
  QList<TemplateAiExample> out;
  for (const QStringList& row : rows)
    if (row.size() >= 2) out.append({row.at(0), row.at(1)});
  return out;
}

// The centred, wrapping row of example chips.
QWidget* aiExampleChips(const QList<TemplateAiExample>& examples, const std::function<void(int)>& onTap) {
  auto* box = new QWidget;
  box->setObjectName(QStringLiteral("templateAiExamples"));
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);
  QHBoxLayout* row = nullptr;
  for (int i = 0; i < examples.size(); ++i) {
    // Two chips share a row, between a stretch on either side. Five examples give rows of 2, 2 and
    // 1, with the closing stretch added after chips 1, 3 and 4.
    if (i % 2 == 0) {
      row = new QHBoxLayout;
      row->setSpacing(6);
      row->addStretch();
      column->addLayout(row);
    }
    auto* chip = new QPushButton(examples.at(i).title);
    chip->setObjectName(QStringLiteral("templateAiExample%1").arg(i));
    chip->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid palette(mid); border-radius: 14px; "
                                       "padding: 4px 12px; }"));
    // The lambda keeps its own copy of `onTap`, since the reference passed in may be gone by the
    // time of a click.
    QObject::connect(chip, &QPushButton::clicked, box, [onTap, i] { onTap(i); });
    row->addWidget(chip);
    if (i % 2 == 1 || i == examples.size() - 1) row->addStretch();
  }
  return box;
}

QLabel* aiStatusBox(const QString& name, bool error) {
  auto* box = new QLabel;
  box->setObjectName(name);
  box->setWordWrap(true);
  box->setTextFormat(Qt::PlainText);
  const auto& scheme = currentTheme().colorScheme;
  const QColor fill = error ? scheme.errorContainer : scheme.primaryContainer;
  const QColor ink = error ? scheme.onErrorContainer : scheme.onPrimaryContainer;
  box->setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; border-radius: 8px; padding: 10px; }")
                         .arg(fill.name(), ink.name()));
  // Hidden explicitly, so showing the dialog does not show an empty box; render() shows it when
  // there is something to say.
  box->hide();
  return box;
}

// The column the dialogs scroll, at most 720 high.
QVBoxLayout* aiDialogColumn(ModalOverlay& dialog, int width) {
  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(12, 12, 12, 12);
  column->setSpacing(8);
  auto* scroll = new QScrollArea;
  // The content takes the width of the viewport, which lets its wrapping labels break lines
  // instead of scrolling sideways.
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidget(content);
  scroll->setMaximumHeight(720);
  scroll->setMinimumHeight(360);
  productAiFrameDialog(dialog, scroll, width);
  return column;
}

}  // namespace

QList<TemplateAiExample> templateCodeExamples(GenerateSimpleCodeLanguage language, AICodeGenerationMode mode) {
  const auto& texts = aiTexts();
  const bool edit = mode == AICodeGenerationMode::edit;
  switch (language) {
    case GenerateSimpleCodeLanguage::html:
      return aiExamplesOf(edit ? texts.aiExamplesHtmlEdit() : texts.aiExamplesHtmlCreate());
    case GenerateSimpleCodeLanguage::css:
      return aiExamplesOf(edit ? texts.aiExamplesCssEdit() : texts.aiExamplesCssCreate());
    case GenerateSimpleCodeLanguage::javascript:
      return aiExamplesOf(edit ? texts.aiExamplesJavascriptEdit() : texts.aiExamplesJavascriptCreate());
    case GenerateSimpleCodeLanguage::markdown:
      return aiExamplesOf(edit ? texts.aiExamplesMarkdownEdit() : texts.aiExamplesMarkdownCreate());
  }
  // Reached only by a value outside the enumerators above; the dialog then has no chips.
  return {};
}

QList<TemplateAiExample> templateComponentExamples(AICodeGenerationMode mode) {
  const auto& texts = aiTexts();
  return aiExamplesOf(mode == AICodeGenerationMode::edit ? texts.aiComponentExamplesEdit()
                                                         : texts.aiComponentExamplesCreate());
}

// Keeps the order of the attachments and trims what it sends. An image with the value " a.png "
// and a blank label becomes {"type": "image", "value": "a.png"}, without a label key.
QList<quelva::Json> templateAttachmentsPayload(const QList<quelva::Attachment>& attachments) {
  QList<quelva::Json> out;
  for (const quelva::Attachment& attachment : attachments) {
    const QString type = QString::fromLatin1(attachment.typeId());
    // Other types are left out silently, so the result can be empty although attachments were
    // given.
    if (type != u"image" && type != u"url" && type != u"product") continue;
    const QString value = attachment.value().trimmed();
    if (value.isEmpty()) continue;
    quelva::Json item = quelva::Json::object();
    item.set(QStringLiteral("type"), quelva::Json(type));
    item.set(QStringLiteral("value"), quelva::Json(value));
    const QString label = attachment.label().value_or(QString()).trimmed();
    if (!label.isEmpty()) item.set(QStringLiteral("label"), quelva::Json(label));
    out.append(item);
  }
  return out;
}

// Turns a reply into what the caller applies. Missing code and title become empty strings and a
// missing schema or props an empty object, while the slot fields stay unset unless the reply
// brings them. It can throw, so it has to run before anything is applied.
TemplateAiComponentResult templateAiComponentResult(const quelva::AICustomComponentResponse& reply) {
  TemplateAiComponentResult result;
  result.code = reply.code.value_or(QString());
  result.propsSchema = reply.propsSchema ? quelva::Json(*reply.propsSchema) : quelva::Json::object();
  result.props = reply.props ? quelva::Json(*reply.props) : quelva::Json::object();
  result.title = reply.title.value_or(QString());
  // Every map of every slot must read as a component: one that does not
  // fails the whole reply, before anything is written.
  if (reply.slotLists && !reply.slotLists->isEmpty()) {
    quelva::Json slotMap = quelva::Json::object();
    for (const auto& [slot, items] : *reply.slotLists) {
      // A slot with no items is still written, as an empty array. Each item is parsed and written
      // out again, so the result holds the form TemplateComponent writes and not the reply's own.
      quelva::Json list = quelva::Json::array();
      for (const quelva::JsonObject& item : items)
        list.append(TemplateComponent::fromJson(quelva::Json(item), QStringLiteral("slots.") + slot).toJson());
      slotMap.set(slot, list);
    }
    result.slotComponents = slotMap;
  }
  // Unlike the slot lists, a schema that is present but empty is passed on, as an empty object.
  if (reply.slotsSchema) {
    quelva::Json schema = quelva::Json::object();
    for (const auto& [slot, entry] : *reply.slotsSchema) schema.set(slot, quelva::Json(entry));
    result.slotsSchema = schema;
  }
  // The layout is read slot by slot: a node that reads as nothing is skipped and the others stay.
  // The result is set only at the end, so an exception halfway leaves no partial layout, and if no
  // node is readable the field stays unset.
  if (reply.slotsLayout && reply.slotsLayout->size() > 0) {
    try {
      const quelva::Json layout(*reply.slotsLayout);
      quelva::Json read = quelva::Json::object();
      for (const QString& name : layout.keys()) {
        const std::optional<SlotLayoutNode> node = SlotLayoutNode::fromJson(layout.value(name));
        if (node) read.set(name, node->toJson());
      }
      if (read.size() > 0) result.slotsLayout = read;
    } catch (...) {
      // An unreadable layout is dropped; the rest still applies.
    }
  }
  return result;
}

// ---------------------------------------------------------------------------

TemplateAiModeTab::TemplateAiModeTab(const QString& label, bool selected, QWidget* parent) : QPushButton(label, parent) {
  setCheckable(true);
  setCursor(Qt::PointingHandCursor);
  QFont font = this->font();
  font.setWeight(QFont::DemiBold);
  setFont(font);
  // Comes last because it also sets the style sheet for the starting state.
  setSelected(selected);
}

void TemplateAiModeTab::setSelected(bool selected) {
  // A click on a checkable button toggles it by itself, so clicking the selected tab would uncheck
  // it. The render() that follows a click comes through here and sets the check back to what the
  // mode says.
  setChecked(selected);
  const auto& scheme = currentTheme().colorScheme;
  setStyleSheet(selected ? QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 15px; "
                                          "padding: 6px 14px; }")
                               .arg(scheme.primary.name(), scheme.onPrimary.name())
                         : QStringLiteral("QPushButton { background: transparent; color: %1; border: none; "
                                          "border-radius: 15px; padding: 6px 14px; }")
                               .arg(scheme.onSurfaceVariant.name()));
}

// ---------------------------------------------------------------------------

TemplateAiDialog::TemplateAiDialog(QWidget* context, TemplateAiServices services, AICodeGenerationMode mode,
                                   bool createOnly)
    : ModalOverlay(context), services_(std::move(services)), mode_(mode), createOnly_(createOnly) {
  // It shows no title: what is written in it is named as a text for the AI.
  nameDraftAs(&TranslationsAppDesktopUpdateUnsavedOnQuitAr::aiStudio);
  // Made here without a parent. The derived constructor connects it to its own generate() and
  // places it in its composer card.
  generateButton_ = new ProductAiFilledButton;
  generateButton_->setObjectName(QStringLiteral("templateAiGenerate"));
  generateButton_->setLabel(aiTexts().aiCreate());
}

QWidget* TemplateAiDialog::buildModeTabs(bool centred) {
  // A dialog that can only create has nothing to switch, so callers must test for null before
  // placing the tabs.
  if (createOnly_) return nullptr;
  const auto& texts = aiTexts();
  auto* modes = new QWidget;
  modes->setObjectName(QStringLiteral("templateAiModes"));
  auto* modeRow = new QHBoxLayout(modes);
  modeRow->setContentsMargins(0, 0, 0, 0);
  modeRow->setSpacing(4);
  if (centred) modeRow->addStretch();
  // Create first, at the start of the row (the right in Arabic).
  for (const AICodeGenerationMode each : {AICodeGenerationMode::create, AICodeGenerationMode::edit}) {
    auto* tab = new TemplateAiModeTab(each == AICodeGenerationMode::create ? texts.aiCreate() : texts.aiEditMode(),
                                      each == mode_);
    // renderPrompt() finds a tab's mode from the end of this name, so the mode's text has to stay
    // last in it.
    tab->setObjectName(QStringLiteral("templateAiMode_") + quelva::enumText(each));
    connect(tab, &QPushButton::clicked, this, [this, each] { setMode(each); });
    tabs_.append(tab);
    modeRow->addWidget(tab);
  }
  if (centred) modeRow->addStretch();
  return modes;
}

// The first call only builds the chips, and the caller places them. Later calls put the new chips
// in the old ones' position, which needs the old ones to sit in their parent's layout by then.
QWidget* TemplateAiDialog::buildChips() {
  QWidget* chips = aiExampleChips(examples(), [this](int i) { useExample(i); });
  if (chips_) {
    // replaceWidget() returns the old widget's layout item, which belongs to the caller; the
    // widget itself is removed separately below.
    delete chips_->parentWidget()->layout()->replaceWidget(chips_, chips);
    chips_->hide();
    chips_->deleteLater();
  }
  chips_ = chips;
  return chips;
}

// The field takes the hint and its editor holds the text. Both pointers are used without a null
// test, so this has to come before the first render().
void TemplateAiDialog::adoptPrompt(ComposerField* field) {
  field_ = field;
  prompt_ = field->editor();
}

void TemplateAiDialog::renderPrompt() {
  // The tabs are matched by object name. With no tabs, as in a create-only dialog, the loop does
  // nothing.
  for (TemplateAiModeTab* tab : std::as_const(tabs_))
    tab->setSelected(tab->objectName().endsWith(quelva::enumText(mode_)));
  field_->setHintText(hint());
  generateButton_->setBusy(generating_);
  generateButton_->setLabel(generating_ ? aiTexts().aiGenerating() : aiTexts().aiCreate());
  // A disabled button takes no second click during a request; generate() tests the flag as well.
  generateButton_->setEnabled(!generating_);
  errorBox_->setText(error().value_or(QString()));
  errorBox_->setVisible(failure_.has_value());
}

// The failure is kept as a kind and a reason and worded only here, so a render() after a change of
// language shows it in the new one. The two "failed" kinds put the reason inside a sentence of
// their own, `reason` shows it bare, and the remaining kinds ignore it.
std::optional<QString> TemplateAiDialog::error() const {
  if (!failure_) return std::nullopt;
  const Translations& texts = LocaleSettings::instance().currentTranslations();
  switch (failure_->kind) {
    case Failure::Kind::codeNoStore: return aiTexts().aiCodeNoStore();
    case Failure::Kind::componentNoStore: return aiTexts().aiComponentNoStore();
    case Failure::Kind::codeEmptyPrompt: return aiTexts().aiCodeEmptyPrompt();
    case Failure::Kind::componentNothing: return aiTexts().aiComponentNothing();
    case Failure::Kind::codeFailed: return aiTexts().aiCodeFailed(failureText(failure_->reason, texts));
    case Failure::Kind::componentFailed: return aiTexts().aiComponentFailed(failureText(failure_->reason, texts));
    case Failure::Kind::reason: break;
  }
  return failureText(failure_->reason, texts);
}

void TemplateAiDialog::useExample(int index) {
  // The list depends on the mode, so an index is right only for chips built in the same mode;
  // setMode() rebuilds them for that reason.
  const QList<TemplateAiExample> list = examples();
  if (index < 0 || index >= list.size()) return;
  // The example replaces whatever was typed. It is not sent until the generate button is clicked.
  prompt_->setPlainText(list.at(index).prompt);
  failure_.reset();
  render();
}

// Returns a store only when a request can really be made. Otherwise the failure is already on
// screen and the busy flag cleared, so the caller just returns. A `currentStore` function that is
// not set counts as no store.
std::optional<quelva::Store> TemplateAiDialog::storeOrFail(Failure::Kind noStore) {
  std::optional<quelva::Store> store = services_.currentStore ? services_.currentStore() : std::nullopt;
  if (!store) {
    failRequest(Failure{noStore, {}});
  } else if (!services_.actions) {
    // A dialog handed no actions has no platform to ask: told as a lost connection.
    failRequest(Failure{Failure::Kind::reason, FailureReason{FailureKind::connection, 0, {}}});
    // Emptied so that the caller has one test for both failures.
    store.reset();
  }
  return store;
}

// Every path that gives up after the busy flag was set has to end here, or the button would stay
// disabled. The flag is cleared before render(), which reads it.
void TemplateAiDialog::failRequest(Failure failure) {
  failure_ = std::move(failure);
  generating_ = false;
  render();
}

// ---------------------------------------------------------------------------

AICodeGenerationDialog::AICodeGenerationDialog(QWidget* context, TemplateAiServices services,
                                               GenerateSimpleCodeLanguage language, std::optional<QString> currentCode,
                                               std::function<void(QString)> onApply, PromptWrapper promptWrapper)
    // The mode, the switch and the hint all follow the trimmed code.
    : TemplateAiDialog(context, std::move(services),
                       currentCode && !currentCode->trimmed().isEmpty() ? AICodeGenerationMode::edit
                                                                        : AICodeGenerationMode::create,
                       !(currentCode && !currentCode->trimmed().isEmpty())),
      language_(language),
      currentCode_(std::move(currentCode)),
      onApply_(std::move(onApply)),
      promptWrapper_(std::move(promptWrapper)) {
  // The base is initialised before the members, so its arguments read `currentCode` before it is
  // moved away. Code of only spaces counts as none: the dialog starts in create mode and has no
  // tabs.
  setObjectName(QStringLiteral("aiCodeGenerationDialog"));
  const auto& texts = aiTexts();
  QVBoxLayout* column = aiDialogColumn(*this, 520);

  composer_ = new QWidget;
  auto* composerColumn = new QVBoxLayout(composer_);
  composerColumn->setContentsMargins(0, 0, 0, 0);
  composerColumn->setSpacing(8);
  // The task returned is dropped; a QCoro coroutine starts at once and runs on without it.
  connect(generateButton_, &QPushButton::clicked, this, [this] { generate(); });
  ComposerFieldCardOptions card;
  card.field.hintText = hint();
  card.field.maxHeight = 140;
  card.field.padding = QMargins(12, 4, 12, 4);
  // The bottom padding leaves the height of the action row plus 8 free, so typed text does not run
  // under the buttons.
  card.field.contentPadding = QMargins(0, 0, 0, ComposerFieldCard::kActionsHeight + 8);
  card.minHeight = 120;
  card.borderRadius = 28;
  if (QWidget* modes = buildModeTabs(false)) card.leadingActions = {modes};
  card.trailingActions = {generateButton_};
  // The callback has to be in the options before the card makes its editor, so it holds a shared
  // slot that is filled once the editor exists. The QPointer in it turns null if the editor is
  // destroyed.
  auto editor = std::make_shared<QPointer<ComposerTextEdit>>();
  card.field.onTapOutside = [editor] {
    if (*editor && (*editor)->hasFocus()) (*editor)->clearFocus();
  };
  auto* composerCard = new ComposerFieldCard(std::move(card));
  adoptPrompt(composerCard->field());
  *editor = prompt_;
  composerColumn->addWidget(composerCard);
  composerColumn->addWidget(buildChips());
  column->addWidget(composer_);

  errorBox_ = aiStatusBox(QStringLiteral("templateAiError"), true);
  column->addWidget(errorBox_);
  successBox_ = aiStatusBox(QStringLiteral("templateAiSuccess"), false);
  column->addWidget(successBox_);

  preview_ = new QWidget;
  preview_->setObjectName(QStringLiteral("templateAiPreview"));
  auto* previewColumn = new QVBoxLayout(preview_);
  previewColumn->setContentsMargins(0, 0, 0, 0);
  auto* header = new QHBoxLayout;
  auto* languageIcon = new QLabel;
  languageIcon->setPixmap(lineIcon(LineIcon::code, currentTheme().colorScheme.primary, 18).pixmap(18, 18));
  header->addWidget(languageIcon);
  header->addWidget(new QLabel(texts.aiCodePreview()), 1);
  auto* copyIcon = new QToolButton;
  copyIcon->setObjectName(QStringLiteral("templateAiCopyIcon"));
  copyIcon->setAutoRaise(true);
  copyIcon->setIcon(lineIcon(LineIcon::copy, currentTheme().colorScheme.onSurfaceVariant, 16));
  copyIcon->setToolTip(texts.aiCopyContent());
  connect(copyIcon, &QToolButton::clicked, this, [this] { copyToClipboard(); });
  header->addWidget(copyIcon);
  previewColumn->addLayout(header);
  previewText_ = new QPlainTextEdit;
  previewText_->setObjectName(QStringLiteral("templateAiPreviewText"));
  previewText_->setReadOnly(true);
  // Code reads from left to right, also when the interface is in Arabic.
  previewText_->setLayoutDirection(Qt::LeftToRight);
  previewText_->setFont(templateCodeFont(12));
  previewText_->setMaximumHeight(200);
  // QColor::lightness() runs from 0 to 255, so a surface in the lower half counts as dark. The
  // preview's colours are fixed when the dialog is built.
  const bool dark = currentTheme().colorScheme.surface.lightness() < 128;
  previewText_->setStyleSheet(dark ? QStringLiteral("QPlainTextEdit { background: #303030; color: white; }")
                                   : QStringLiteral("QPlainTextEdit { background: #EEEEEE; color: black; }"));
  previewColumn->addWidget(previewText_);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  auto* copy = new QPushButton(lineIcon(LineIcon::copy, currentTheme().colorScheme.primary, 16), texts.aiCopy());
  copy->setObjectName(QStringLiteral("templateAiCopy"));
  connect(copy, &QPushButton::clicked, this, [this] { copyToClipboard(); });
  buttons->addWidget(copy);
  auto* apply = new QPushButton(lineIcon(LineIcon::check, currentTheme().colorScheme.primary, 16), texts.aiApplyContent());
  apply->setObjectName(QStringLiteral("templateAiApply"));
  apply->setDefault(true);
  connect(apply, &QPushButton::clicked, this, [this] { applyGenerated(); });
  buttons->addWidget(apply);
  previewColumn->addLayout(buttons);
  column->addWidget(preview_);
  column->addStretch();
  // Rendered before it is shown, so the empty preview and success box are hidden from the start.
  render();
  show();
  raise();
  prompt_->setFocus();
}

AICodeGenerationDialog::~AICodeGenerationDialog() = default;

QList<TemplateAiExample> AICodeGenerationDialog::examples() const { return templateCodeExamples(language_, mode_); }

QString AICodeGenerationDialog::hint() const {
  return createOnly_ || mode_ == AICodeGenerationMode::create ? aiTexts().aiCodeHintCreate() : aiTexts().aiCodeHintEdit();
}

// `code_` decides which half is seen: without it the composer, with it the preview. Once code has
// arrived, the prompt, the tabs and the chips are out of reach.
void AICodeGenerationDialog::render() {
  composer_->setVisible(!code_);
  renderPrompt();
  successBox_->setText(success_.value_or(QString()));
  successBox_->setVisible(success_.has_value());
  previewText_->setPlainText(code_.value_or(QString()));
  preview_->setVisible(code_.has_value());
}

void AICodeGenerationDialog::setMode(AICodeGenerationMode mode) {
  mode_ = mode;
  // A prompt written for one mode is not carried into the other here; the component dialog keeps
  // it.
  prompt_->clear();
  failure_.reset();
  // The chips follow the mode.
  buildChips();
  render();
}

// Runs up to the request at once, then waits without blocking the interface. Each failure is shown
// in the dialog and none leaves as an exception from the request itself.
QCoro::Task<void> AICodeGenerationDialog::generate() {
  if (generating_) co_return;
  const QString prompt = prompt_->toPlainText().trimmed();
  if (prompt.isEmpty()) {
    // An earlier success message goes, so it does not stand beside the error.
    success_.reset();
    failRequest(Failure{Failure::Kind::codeEmptyPrompt, {}});
    co_return;
  }
  // Set before the first wait, so a second call during the request returns at the top.
  generating_ = true;
  failure_.reset();
  success_.reset();
  code_.reset();
  render();
  // The dialog can be destroyed during the wait. `self` lives in the coroutine's frame and is
  // tested after it, before any member is touched.
  QPointer<AICodeGenerationDialog> self(this);
  const std::optional<quelva::Store> store = storeOrFail(Failure::Kind::codeNoStore);
  if (!store) co_return;
  // No wrapper, or one that returns nothing, sends the trimmed prompt as it is. `input` and
  // `store` are locals of the coroutine, so they stay alive through the wait.
  const std::optional<QString> wrapped = promptWrapper_ ? promptWrapper_(prompt) : std::nullopt;
  const QString input = wrapped ? *wrapped : prompt;
  // The exception is kept and handled after the try block, so the test for a closed dialog covers
  // errors and replies alike.
  std::exception_ptr failure;
  quelva::AICodeGenerationResponse reply;
  try {
    QCoro::Task<quelva::AICodeGenerationResponse> asking =
        services_.actions->generateSimpleCode(input, language_, mode_, store->id);
    reply = co_await std::move(asking);
  } catch (...) {
    failure = std::current_exception();
  }
  // A reply for a dialog that has closed goes nowhere.
  if (!self || isClosed()) co_return;
  if (failure) {
    failRequest(Failure{Failure::Kind::codeFailed, failureReason(failure)});
    co_return;
  }
  // The request itself went through but brought no usable code. The reply's own reason is shown
  // bare, or a default one if it gives none, without the "failed" sentence used for exceptions.
  if (!reply.success || !reply.hasData()) {
    failRequest(Failure{Failure::Kind::reason,
                        aiFailureReasonOrMessage(reply).value_or(FailureReason{})});
    co_return;
  }
  code_ = reply.data;
  // The reply's own words, never the client's stand-in for a reply without them.
  success_ = quelva::isAiReplyMessage(reply.message) ? std::optional<QString>(reply.message) : std::nullopt;
  failure_.reset();
  // Cleared together with setting `code_`, so the render() below swaps the composer for the
  // preview in one step.
  generating_ = false;
  render();
}

void AICodeGenerationDialog::copyToClipboard() {
  if (!code_) return;
  // The qualified name is needed: inside the class, the member of the same name hides the free
  // function.
  if (!ravureda::copyToClipboard(nativeClipboard(), *code_)) {
    SnackbarContextX::showErrorSnackBar(parentWidget(), copyFailedText());
    return;
  }
  SnackbarContextX::showInfoSnackBar(parentWidget(), aiTexts().aiCopied());
}

void AICodeGenerationDialog::applyGenerated() {
  // `applied_` lets the callback run once at most, even if the button is clicked twice before the
  // dialog is gone.
  if (!code_ || applied_) return;
  applied_ = true;
  // The parent and a copy of the code are taken first, so nothing after the callback or dismiss()
  // has to read them from the dialog. The message then appears over the page below.
  QWidget* context = parentWidget();
  const QString code = *code_;
  if (onApply_) onApply_(code);
  dismiss();
  if (context) SnackbarContextX::showSuccessSnackBar(context, aiTexts().aiApplied());
}

// ---------------------------------------------------------------------------

AICustomComponentDialog::AICustomComponentDialog(QWidget* context, TemplateAiServices services,
                                                 TemplateAiComponentRequest request,
                                                 std::function<void(TemplateAiComponentResult)> onApplied)
    : TemplateAiDialog(context, std::move(services),
                       request.currentCode && !request.currentCode->trimmed().isEmpty() ? AICodeGenerationMode::edit
                                                                                        : AICodeGenerationMode::create,
                       !request.currentCode.has_value()),
      request_(std::move(request)),
      onApplied_(std::move(onApplied)) {
  // The tabs depend on whether code was given at all, the mode on whether it has text. No code
  // gives create mode without tabs, an empty string gives create mode with tabs, and real code
  // gives edit mode with tabs.
  setObjectName(QStringLiteral("aiCustomComponentDialog"));
  QVBoxLayout* column = aiDialogColumn(*this, 520);
  connect(generateButton_, &QPushButton::clicked, this, [this] { generate(); });
  std::vector<QWidget*> trailing{generateButton_};
  // The composer keeps the callbacks below and may call them after the dialog is gone; they then
  // do nothing.
  QPointer<AICustomComponentDialog> self(this);
  // The strip's pickers and the record button add to the attachments sent.
  ProductAiComposerParts parts = productAiComposer(
      services_.composer, {},
      [self](QList<quelva::Attachment> attachments) {
        if (self) self->setAttachments(std::move(attachments));
      },
      [self](RecordOverlayResult recorded) {
        // A recording that was given up or holds nothing leaves the attachments as they are.
        if (!self || !recorded || recorded->isEmpty()) return;
        // The list is copied, extended and set as a whole, so recorded attachments reach the strip
        // the same way as picked ones.
        QList<quelva::Attachment> next = self->attachments_;
        next.append(*recorded);
        self->setAttachments(std::move(next));
      },
      std::move(trailing), hint());
  strip_ = parts.strip;
  adoptPrompt(parts.card->field());
  column->addWidget(parts.card);
  if (QWidget* modes = buildModeTabs(true)) column->addWidget(modes);
  column->addWidget(buildChips());
  errorBox_ = aiStatusBox(QStringLiteral("templateAiError"), true);
  column->addWidget(errorBox_);
  column->addStretch();
  render();
  show();
  raise();
  prompt_->setFocus();
}

AICustomComponentDialog::~AICustomComponentDialog() = default;

QList<TemplateAiExample> AICustomComponentDialog::examples() const { return templateComponentExamples(mode_); }

QString AICustomComponentDialog::hint() const {
  return createOnly_ || mode_ == AICodeGenerationMode::create ? aiTexts().aiComponentHintCreate()
                                                              : aiTexts().aiComponentHintEdit();
}

void AICustomComponentDialog::setAttachments(QList<quelva::Attachment> attachments) {
  // This list is what gets sent; the strip only mirrors it, and the list is kept even when there
  // is no strip.
  attachments_ = std::move(attachments);
  if (strip_) strip_->setAttachments(attachments_);
}

// Nothing else to show: there is no preview, because a good reply is applied and closes the
// dialog.
void AICustomComponentDialog::render() { renderPrompt(); }

void AICustomComponentDialog::setMode(AICodeGenerationMode mode) {
  // The prompt and the attachments stay.
  mode_ = mode;
  failure_.reset();
  // Has to follow the change of `mode_`, which examples() reads to choose the chips.
  buildChips();
  render();
}

QCoro::Task<void> AICustomComponentDialog::generate() {
  if (generating_) co_return;
  const QString prompt = prompt_->toPlainText().trimmed();
  // Attachments alone are enough for a request; only with no text and no attachment is there
  // nothing to ask.
  if (prompt.isEmpty() && attachments_.isEmpty()) {
    // The busy flag is not set yet, so the failure is stored directly and not through
    // failRequest().
    failure_ = Failure{Failure::Kind::componentNothing, {}};
    render();
    co_return;
  }
  generating_ = true;
  failure_.reset();
  render();
  QPointer<AICustomComponentDialog> self(this);
  const std::optional<quelva::Store> store = storeOrFail(Failure::Kind::componentNoStore);
  if (!store) co_return;
  quelva::Actions::CustomComponentRequest request;
  request.storeId = store->id;
  request.input = prompt;
  request.mode = mode_;
  const QList<quelva::Json> items = templateAttachmentsPayload(attachments_);
  // Left unset, not sent as an empty list, when no attachment passes the filter.
  if (!items.isEmpty()) request.attachments = items;
  // The existing code goes along with its schema and props, and only in edit mode. After a switch
  // to create, the AI starts from the prompt and attachments alone.
  if (mode_ == AICodeGenerationMode::edit && request_.currentCode) {
    request.currentCode = request_.currentCode;
    request.currentPropsSchema = request_.propsSchema;
    request.currentProps = request_.props;
  }
  std::exception_ptr failure;
  quelva::AICustomComponentResponse reply;
  try {
    QCoro::Task<quelva::AICustomComponentResponse> asking =
        services_.actions->generateCustomComponentCode(std::move(request));
    reply = co_await std::move(asking);
  } catch (...) {
    failure = std::current_exception();
  }
  // A reply for a dialog that has closed goes nowhere.
  if (!self || isClosed()) co_return;
  // An exception leaves `reply` as it was default-made, so its payload is looked at only when the
  // request did not throw.
  if (!failure && !reply.hasPayload()) {
    failRequest(Failure{Failure::Kind::reason,
                        aiFailureReasonOrMessage(reply).value_or(FailureReason{})});
    co_return;
  }
  std::optional<TemplateAiComponentResult> result;
  if (!failure) {
    // Reading the reply can throw too, for instance on a slot item that is no component. It then
    // counts as a failed request, and the caller's template has not been touched.
    try {
      result = templateAiComponentResult(reply);
    } catch (...) {
      failure = std::current_exception();
    }
  }
  // `result` is empty exactly when `failure` is set, so past this point it can be dereferenced.
  if (failure || !result) {
    failRequest(Failure{Failure::Kind::componentFailed, failureReason(failure)});
    co_return;
  }
  // No render() follows, because the dialog closes next.
  generating_ = false;
  QWidget* context = parentWidget();
  // The result is moved out, so it cannot be used after this call. Without a callback the dialog
  // still closes and reports success.
  if (onApplied_) onApplied_(std::move(*result));
  dismiss();
  if (context) SnackbarContextX::showSuccessSnackBar(context, aiTexts().aiComponentApplied());
}

void TemplateAiDialogOpener::open(QWidget* over, TemplateAiComponentRequest request,
                                  std::function<void(TemplateAiComponentResult)> onResult) {
  if (!over) return;
  // The constructor builds and shows the dialog, so the pointer is not kept. `services_` is passed
  // as a copy, which lets the same opener be used again.
  new AICustomComponentDialog(over, services_, std::move(request), std::move(onResult));
}

}  // namespace ravureda

#include "moc_ai_dialogs.cpp"
