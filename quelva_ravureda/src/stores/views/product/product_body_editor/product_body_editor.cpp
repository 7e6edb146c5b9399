/*
 * Runs the full-window editing of a product's body as Markdown. The text is read into a document
 * that the embedded editor works on; changes made there are written back to Markdown and kept as
 * the current body, and its difference from the starting text decides whether closing has to ask
 * first. AI text takes the other direction and replaces the document's nodes and the current body
 * together. The session ends when the overlay is dismissed, with the current body for Update or
 * without a value for a close, and the awaiting opener turns that into its optional result.
 */
#include "quelva_ravureda/src/stores/views/product/product_body_editor/product_body_editor.h"

#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_desktop_update.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_merchant_store_products_create_view.h"
#include "quelva_ravureda/rich_text_editor/editor_configs/toolbar/quelva_keyboard_editing_toolbar.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/config/theme/theme_style_sheet.h"
#include "quelva_ravureda/src/core/open_drafts.h"
#include "quelva_ravureda/src/stores/views/product/body_markdown_writer.h"
#include "quelva_ravureda/src/stores/views/product/body_markdown_reader.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QCoro/QCoroSignal>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace ravureda {
namespace {

// Looked up at each call and not stored, so the bound text callbacks read the language that is
// current when they run.
const Translations& productBodyEditorTexts() { return LocaleSettings::instance().currentTranslations(); }


}  // namespace

QString productBodyMarkdown(const BodyDocument& document) {
  // The writer already sets every image on lines of its own. Matching image
  // links in the written text again would also split text and code that only
  // look like one ("\\![a](b)", `![a](b)`), so the text is kept as written.
  return serializeBodyDocumentToMarkdown(document);
}

// An empty body shows the placeholder text in the document, while both kept strings stay empty.
// Opening on "" and pressing Update at once therefore returns "", not the placeholder. After a
// first edit the kept body is written from the whole document, so whatever is left of the
// placeholder becomes part of it.
ProductBodyEditor::ProductBodyEditor(QWidget* context, const QString& body, ProductBodyEditorServices services)
    : ModalOverlay(context, false),
      initialBody_(body),
      currentBody_(body),
      document_(xdeserializeMarkdownToDocument(
          body.isEmpty() ? productBodyEditorTexts().merchantStoreProductsCreateView().bodyPlaceholder() : body)),
      services_(std::move(services)) {
  setObjectName(QStringLiteral("productBodyEditor"));
  setPlacement(Placement::fill);
  setPaintsCardSurface(false);
  // The sheet fills the window: it is the page, with nothing showing through.
  setBarrierColor(Qt::transparent);
  card()->setObjectName(QStringLiteral("productBodyEditorCard"));
  card()->setAttribute(Qt::WA_StyledBackground);
  bindTheme(card(), [this] {
    card()->setStyleSheet(QStringLiteral("#productBodyEditorCard { background: %1; border-radius: 0; }")
                              .arg(cssColor(currentTheme().scaffoldBackgroundColor)));
  });
  auto* column = new QVBoxLayout(card());
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  auto* header = new QWidget;
  auto* row = new QHBoxLayout(header);
  row->setContentsMargins(16, 8, 16, 8);
  row->setSpacing(0);
  auto* close = new QToolButton;
  close->setObjectName(QStringLiteral("productBodyEditorClose"));
  close->setAutoRaise(true);
  close->setIconSize(QSize(22, 22));
  auto* title = new QLabel;
  title->setObjectName(QStringLiteral("productBodyEditorTitle"));
  title->setAlignment(Qt::AlignCenter);
  auto* ai = new QToolButton;
  ai->setObjectName(QStringLiteral("productBodyEditorAi"));
  ai->setAutoRaise(true);
  ai->setIconSize(QSize(22, 22));
  auto* update = new QPushButton;
  update->setObjectName(QStringLiteral("productBodyEditorUpdate"));
  setThemeRole(update, ThemeRole::outlinedButton);
  row->addWidget(close);
  row->addWidget(title, 1);
  row->addWidget(ai);
  row->addSpacing(8);
  row->addWidget(update);
  bindTheme(header, [close, ai, update, title] {
    const Theme& theme = currentTheme();
    close->setIcon(lineIcon(LineIcon::close, theme.colorScheme.onSurface, 22));
    ai->setIcon(lineIcon(LineIcon::sparkle, theme.colorScheme.primary, 22));
    update->setIcon(lineIcon(LineIcon::check, theme.colorScheme.primary, 18));
    QFont font = title->font();
    font.setPixelSize(22);
    title->setFont(font);
    QPalette palette = title->palette();
    palette.setColor(QPalette::WindowText, theme.colorScheme.onSurface);
    title->setPalette(palette);
  });
  bindTexts(header, [title, ai, update] {
    const auto& texts = productBodyEditorTexts();
    title->setText(texts.merchantStoreProductsCreateView().productBody().editDetailedContent());
    ai->setToolTip(texts.merchantStoreProductsCreateView().productBody().createContentAi());
    update->setText(texts.app().general().update());
  });
  column->addWidget(header);
  auto* divider = new QFrame;
  divider->setObjectName(QStringLiteral("productBodyEditorDivider"));
  divider->setFixedHeight(1);
  bindTheme(divider, [divider] {
    divider->setStyleSheet(QStringLiteral("background: %1;").arg(cssColor(currentTheme().dividerColor)));
  });
  column->addWidget(divider);

  // Rewrites the whole document at a change instead of patching the kept text. Where the writer's
  // form differs from the text first read, an edit taken back by hand still counts as unsaved,
  // because the comparison is between strings.
  editor_ = new QuelvaProductBodyEditor(document_.get(), [this](BodyDocument& changed) {
    // The applied AI text is the body as given, not the writer's form of it.
    if (applying_) return;
    currentBody_ = productBodyMarkdown(changed);
  });
  editor_->setMediaPicker(services_.mediaPicker);
  editor_->setImageEditOpener(services_.imageEdit);
  column->addWidget(editor_, 1);

  connect(close, &QToolButton::clicked, this, [this] { closeEditor(); });
  connect(ai, &QToolButton::clicked, this, [this] { showAIDialog(); });
  // Update always passes a value, even for an unchanged or empty body; that value is what tells it
  // apart from a close.
  connect(update, &QPushButton::clicked, this, [this] { dismissWith(currentBody_); });
  // Without an opener the button is hidden; showAIDialog tests for it again because it can also be
  // called directly.
  ai->setVisible(bool(services_.aiDialog));
  OpenDrafts::instance().unwatch(this);
  // Evaluated when it is asked, so it follows the edits made since; a closed sheet no longer names
  // a draft.
  OpenDrafts::instance().add(this, [this] {
    return !isClosed() && hasUnsavedChanges()
               ? productBodyEditorTexts().app().desktopUpdate().unsavedOnQuit().productBody()
               : QString();
  });
}

QCoro::Task<void> ProductBodyEditor::closeEditor() {
  // The sheet can be destroyed while the question is open, and the coroutine would then resume
  // with a dangling this. Members are reached through this pointer after the wait.
  QPointer<ProductBodyEditor> self(this);
  if (!hasUnsavedChanges()) {
    dismiss();
    co_return;
  }
  // A second Escape or click on the close button while the question is open would ask again;
  // asking_ lets one question stand at a time. It is cleared after the answer, so that a merchant
  // who kept editing can be asked anew.
  if (isClosed() || asking_) co_return;
  asking_ = true;
  SnackbarContextX::ConfirmTexts texts{QStringLiteral("Discard changes?"),
                                       QStringLiteral("Your changes will not be saved. Are you sure you want to close?"),
                                       productBodyEditorTexts().merchantStoreProductsCreateView().confirmDialog().cancel(),
                                       QStringLiteral("Discard")};
  const bool discard = co_await SnackbarContextX::confirm(this, std::move(texts));
  if (!self) co_return;
  self->asking_ = false;
  // The sheet may have been closed by another way during the wait, so it is dismissed only if it
  // is still open.
  if (discard && !self->isClosed()) self->dismiss();
}

void ProductBodyEditor::showAIDialog() {
  if (!services_.aiDialog) return;
  std::optional<QString> code;
  // An empty body is passed as no code, which starts the dialog in create mode instead of changing
  // an empty text.
  if (!currentBody_.isEmpty()) code = currentBody_;
  // The dialog is not waited for, so its apply callback can run after this sheet is gone and then
  // does nothing.
  QPointer<ProductBodyEditor> self(this);
  services_.aiDialog(
      this, QStringLiteral("markdown"), code,
      [self](QString text) {
        if (self) self->applyAiText(text);
      },
      {});
}

void ProductBodyEditor::applyAiText(const QString& text) {
  // The document shown takes the text too: otherwise the next keystroke
  // would write the old content over it.
  applying_ = true;
  // Replacing the nodes can call the editor's change callback, which would store the writer's form
  // of the text; applying_ covers exactly this call. The given text is stored afterwards, so
  // currentBody_ equals it character for character.
  document_->setNodes(readMarkdownBodyNodes(text));
  applying_ = false;
  currentBody_ = text;
}

void ProductBodyEditor::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), currentTheme().scaffoldBackgroundColor);
}

void ProductBodyEditor::keyPressEvent(QKeyEvent* event) {
  // Escape takes the same path as the close button and is not handed to the base class, so unsaved
  // changes are asked about here too.
  if (event->key() == Qt::Key_Escape) {
    closeEditor();
    return;
  }
  ModalOverlay::keyPressEvent(event);
}

QCoro::Task<std::optional<QString>> showProductBodyEditor(QWidget* context, QString body,
                                                         ProductBodyEditorServices services) {
  QPointer<ProductBodyEditor> sheet(new ProductBodyEditor(context, body, std::move(services)));
  sheet->show();
  sheet->setFocus();
  // Waiting for the signal of a sheet that has already closed would never end, so the state is
  // tested first.
  if (sheet && !sheet->isClosed()) co_await qCoro(sheet.data(), &ModalOverlay::closed);
  if (!sheet) co_return std::nullopt;
  const std::optional<QVariant> result = sheet->result();
  // No result means closed without Update. An emptied body that was confirmed comes back as a
  // present but empty text, and callers must keep the two apart.
  if (!result) co_return std::nullopt;
  const QString text = result->toString();
  co_return text;
}

}  // namespace ravureda

#include "moc_product_body_editor.cpp"
