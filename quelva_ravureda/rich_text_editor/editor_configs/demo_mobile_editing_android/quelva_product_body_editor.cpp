/*
 * Shows a BodyDocument in a rich text widget and writes the merchant's edits back to it. Rendering
 * lays out one text block per node, with the node's id in the block format; a content change reads
 * the touched blocks back into nodes and hands them to the document. Commands take the other way:
 * they change a copy of the nodes, store it and render again. Flags keep the two directions apart:
 * rendering_ silences the reading while the text is rebuilt, writing_ stops a redraw for the
 * editor's own writes, and redrawPending_ marks a block that holds several nodes.
 */
#include "quelva_ravureda/rich_text_editor/editor_configs/demo_mobile_editing_android/quelva_product_body_editor.h"

#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_merchant_store_products_create_view.h"
#include "quelva_ravureda/rich_text_editor/editor_configs/toolbar/quelva_keyboard_editing_toolbar.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/network_image_cache.h"
#include "quelva_ravureda/src/widgets/line_icon.h"

#include <QAbstractTextDocumentLayout>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <QTextObjectInterface>
#include <QToolButton>
#include <QVBoxLayout>

namespace ravureda {
namespace {

// These ids must stay distinct from each other, since formats carry several at once. Node id,
// block type and alignment sit on block formats, the rest on character formats; a picture or rule
// character carries the node id as well, so it keeps its identity when it lands in another block.
constexpr int kBodyNodeIdProperty = QTextFormat::UserProperty + 40;
constexpr int kBodyBlockTypeProperty = QTextFormat::UserProperty + 41;
constexpr int kBodyTextAlignProperty = QTextFormat::UserProperty + 42;
constexpr int kBodyCodeProperty = QTextFormat::UserProperty + 43;
constexpr int kBodyImageUrlProperty = QTextFormat::UserProperty + 44;
constexpr int kBodyImageAltProperty = QTextFormat::UserProperty + 45;
constexpr int kBodyImageWidthProperty = QTextFormat::UserProperty + 46;
constexpr int kBodyImageHeightProperty = QTextFormat::UserProperty + 47;
// Set on the U+2028 of a soft break (kBodySoftBreak); a U+2028 without it is
// a hard break.
constexpr int kBodySoftBreakProperty = QTextFormat::UserProperty + 48;
constexpr int kBodyImageObjectType = QTextFormat::UserObject + 40;
constexpr int kBodyRuleObjectType = QTextFormat::UserObject + 41;
// The least height of a picture's box, and its whole height until the picture has loaded.
constexpr int kBodyImageMinHeight = 200;

// Registers the bundled font once, on first use. If it cannot be loaded, the plain family name is
// returned and the system picks what it has under that name.
const QString& bodyEditorFontFamily() {
  static const QString family = [] {
    const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/assets/fonts/alexandria/Alexandria-VariableFont_wght.ttf"));
    const QStringList families = id < 0 ? QStringList{} : QFontDatabase::applicationFontFamilies(id);
    return families.isEmpty() ? QStringLiteral("Alexandria") : families.first();
  }();
  return family;
}

bool bodyEditorIsTextNode(const BodyNode& node) {
  return std::holds_alternative<BodyParagraph>(node.content) || std::holds_alternative<BodyListItem>(node.content);
}

// Gives null for pictures and rules. The pointer leads into the node's content, so it is dead once
// that content is replaced.
const AttributedText* bodyEditorTextOf(const BodyNode& node) {
  if (const auto* paragraph = std::get_if<BodyParagraph>(&node.content)) return &paragraph->text;
  if (const auto* item = std::get_if<BodyListItem>(&node.content)) return &item->text;
  return nullptr;
}

// Builds the look of one character: first the block type's size and colour, then each span that
// covers the position. The order matters, as a link's colour replaces that of a quote and bold
// replaces the weight of a header.
QTextCharFormat bodyEditorCharFormat(const QList<BodySpan>& spans, int position, BodyBlockType blockType) {
  QTextCharFormat format;
  const int level = bodyHeaderLevel(blockType);
  const Theme& theme = currentTheme();
  format.setFontFamilies({bodyEditorFontFamily()});
  if (level > 0) {
    // Indexed by level less one: level 1 gives 26 points, level 6 gives 15.
    static constexpr int kHeaderSizes[] = {26, 22, 19, 17, 16, 15};
    format.setFontPointSize(kHeaderSizes[level - 1]);
    format.setFontWeight(QFont::DemiBold);
    if (level <= 2) format.setForeground(theme.colorScheme.primary);
  }
  if (blockType == BodyBlockType::Blockquote) format.setForeground(theme.roles.mutedText);
  for (const BodySpan& span : spans) {
    // Spans are half open: one from 2 to 5 covers positions 2, 3 and 4.
    if (position < span.start || position >= span.end) continue;
    switch (span.attribution) {
      case BodyAttribution::Bold: format.setFontWeight(QFont::Bold); break;
      case BodyAttribution::Italics: format.setFontItalic(true); break;
      case BodyAttribution::Underline: format.setFontUnderline(true); break;
      case BodyAttribution::Strikethrough: format.setFontStrikeOut(true); break;
      case BodyAttribution::Code:
        format.setProperty(kBodyCodeProperty, true);
        format.setFontFixedPitch(true);
        format.setFontFamilies({QStringLiteral("monospace")});
        break;
      case BodyAttribution::Link:
        format.setAnchor(true);
        format.setAnchorHref(span.url);
        format.setForeground(theme.colorScheme.primary);
        break;
    }
  }
  return format;
}

// Inserts `text` at the cursor in runs of equal formats, each line break as
// a U+2028 inside the block (a soft one marked), never a new block.
void bodyEditorInsertText(QTextCursor& cursor, const AttributedText& text, BodyBlockType blockType) {
  // A run grows while the next character would get an equal format, so "abc" with bold on 0 to 2
  // goes in as "ab" and then "c". Line breaks go in one at a time because their mark differs from
  // the text around them.
  const QString& chars = text.text();
  int start = 0;
  while (start < chars.size()) {
    QTextCharFormat format = bodyEditorCharFormat(text.spans(), start, blockType);
    if (isBodyLineBreak(chars[start])) {
      if (chars[start] == kBodySoftBreak) format.setProperty(kBodySoftBreakProperty, true);
      cursor.insertText(QString(QChar(kBodyHardBreak)), format);
      ++start;
      continue;
    }
    int end = start + 1;
    while (end < chars.size() && !isBodyLineBreak(chars[end]) &&
           bodyEditorCharFormat(text.spans(), end, blockType) == format)
      ++end;
    cursor.insertText(chars.mid(start, end - start), format);
    start = end;
  }
  // Takes the last run's bold, link or soft break mark off the cursor, so that it does not run on
  // into what this cursor inserts next.
  cursor.setCharFormat(bodyEditorCharFormat({}, 0, blockType));
}

// The characters [from, to) of a block as a node's text: its U+2028 back
// into the two kinds of line break (in code, every line break is a line end).
AttributedText bodyEditorReadText(const QTextBlock& block, bool code, int from = 0, int to = -1) {
  QList<BodySpan> spans;
  const QString all = block.text();
  // A negative end means the end of the block.
  if (to < 0 || to > all.size()) to = int(all.size());
  QString text = all.mid(from, to - from);
  // Fragments give positions in the document; taking off this base turns them into positions in
  // the returned text.
  const int base = block.position() + from;
  for (auto it = block.begin(); !it.atEnd(); ++it) {
    const QTextFragment fragment = it.fragment();
    if (!fragment.isValid()) continue;
    const QTextCharFormat format = fragment.charFormat();
    // Clips the fragment to the wanted range. With a block at 10 and from = 3 the base is 13, so a
    // fragment at 11 of length 5 gives start 0 and end 3.
    const int start = std::max(0, fragment.position() - base);
    const int end = std::min(int(text.size()), fragment.position() - base + fragment.length());
    if (start >= end) continue;
    // The mark is read per fragment, which works because a marked break has another format than
    // its neighbours and so forms a fragment with no unmarked break in it.
    const bool soft = code || format.boolProperty(kBodySoftBreakProperty);
    for (int i = start; i < end; ++i) {
      if (text[i] == QChar::LineSeparator || text[i] == QChar::ParagraphSeparator || text[i] == u'\n')
        text[i] = bodyLineBreakRead(!soft);
    }
    // Headers are drawn in DemiBold, which lies below this limit, so a header's own weight is not
    // read back as a bold span.
    if (format.fontWeight() >= QFont::Bold) spans.append({BodyAttribution::Bold, start, end, {}});
    if (format.fontItalic()) spans.append({BodyAttribution::Italics, start, end, {}});
    if (format.fontUnderline()) spans.append({BodyAttribution::Underline, start, end, {}});
    if (format.fontStrikeOut()) spans.append({BodyAttribution::Strikethrough, start, end, {}});
    if (format.boolProperty(kBodyCodeProperty)) spans.append({BodyAttribution::Code, start, end, {}});
    if (format.isAnchor() && !format.anchorHref().isEmpty())
      spans.append({BodyAttribution::Link, start, end, format.anchorHref()});
  }
  return AttributedText(std::move(text), std::move(spans));
}

// The picture or rule an object character stands for; none for any other
// character.
std::optional<BodyNodeContent> bodyEditorObjectOf(const QTextCharFormat& object) {
  if (object.objectType() == kBodyRuleObjectType) return BodyHorizontalRule{};
  if (object.objectType() != kBodyImageObjectType) return std::nullopt;
  BodyImage image{object.stringProperty(kBodyImageUrlProperty), object.stringProperty(kBodyImageAltProperty), {}};
  // A size is set only when at least one side was stored, so a picture without an expected size
  // comes back without one, and a picture with just a width keeps its height unset.
  if (object.hasProperty(kBodyImageWidthProperty) || object.hasProperty(kBodyImageHeightProperty)) {
    BodyImageSize size;
    if (object.hasProperty(kBodyImageWidthProperty)) size.width = object.intProperty(kBodyImageWidthProperty);
    if (object.hasProperty(kBodyImageHeightProperty)) size.height = object.intProperty(kBodyImageHeightProperty);
    image.expectedSize = size;
  }
  return image;
}

// The format of the character at `position` of the document.
QTextCharFormat bodyEditorCharFormatAt(QTextDocument* doc, int position) {
  // A cursor reports the format of the character before it, hence the step of one: to read the
  // character at 7 it has to stand at 8.
  QTextCursor probe(doc);
  probe.setPosition(position + 1);
  return probe.charFormat();
}

// What the editor's own text carries out (copy, cut, drag) beside its plain
// text: the node's characters, UTF-8, each break as it is.
const QString kBodyEditorTextMime = QStringLiteral("application/x-quelva-body-text");

QTextBlockFormat bodyEditorBlockFormat(const BodyNode& node) {
  QTextBlockFormat format;
  // The link between a block and its node. Selection, reading and the picture buttons find the
  // node through this string, so the same text form must be used wherever it is compared.
  format.setProperty(kBodyNodeIdProperty, node.id.toString());
  format.setBottomMargin(8);
  if (const auto* paragraph = std::get_if<BodyParagraph>(&node.content)) {
    // Stored as a property of its own because the heading level alone cannot tell a quote or code
    // block from a plain paragraph.
    format.setProperty(kBodyBlockTypeProperty, static_cast<int>(paragraph->blockType));
    format.setHeadingLevel(bodyHeaderLevel(paragraph->blockType));
    if (!paragraph->textAlign.isEmpty()) format.setProperty(kBodyTextAlignProperty, paragraph->textAlign);
    // Only "center" changes the drawing here; other values are merely kept in the property so that
    // reading the block returns them.
    if (paragraph->textAlign == QLatin1String("center")) format.setAlignment(Qt::AlignHCenter);
    if (paragraph->blockType == BodyBlockType::Blockquote) format.setLeftMargin(16);
  }
  if (std::holds_alternative<BodyImage>(node.content) || std::holds_alternative<BodyHorizontalRule>(node.content))
    format.setAlignment(Qt::AlignHCenter);
  return format;
}

QTextListFormat::Style bodyEditorListStyle(BodyListType type) {
  return type == BodyListType::Ordered ? QTextListFormat::ListDecimal : QTextListFormat::ListDisc;
}

}  // namespace

// Draws image and rule nodes inside the text.
class BodyImageObject final : public QObject, public QTextObjectInterface {
  Q_OBJECT
  Q_INTERFACES(QTextObjectInterface)

 public:
  // The editor is both the owner and the source of the pictures, and it is asked on each layout
  // and paint, so its picture store must be alive as long as the text can be laid out.
  explicit BodyImageObject(QuelvaProductBodyEditor* editor) : QObject(editor), editor_(editor) {}

  QSizeF intrinsicSize(QTextDocument* document, int, const QTextFormat& format) override {
    // The box takes the full line less the document margins and 4 pixels, but at least 40 wide: a
    // text width of 400 with no margin gives 396.
    const double width = std::max(40.0, document->textWidth() - document->documentMargin() * 2 - 4);
    if (format.objectType() == kBodyRuleObjectType) return {width, 17};
    const QImage image = editor_->loadedImage(format.stringProperty(kBodyImageUrlProperty));
    if (image.isNull() || image.width() == 0) return {width, double(kBodyImageMinHeight)};
    const double scale = std::min(1.0, width / image.width());
    // Large pictures shrink to the width and small ones are not enlarged here, but the box keeps
    // its least height. At width 396 an 800 by 600 picture gets 297, while a 100 by 50 one gets
    // 200.
    return {width, std::max<double>(kBodyImageMinHeight, image.height() * scale)};
  }

  void drawObject(QPainter* painter, const QRectF& rect, QTextDocument*, int, const QTextFormat& format) override {
    const Theme& theme = currentTheme();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (format.objectType() == kBodyRuleObjectType) {
      // A line one pixel high in the middle of the 17 pixel box.
      painter->fillRect(QRectF(rect.left(), rect.center().y(), rect.width(), 1), QColor(0x9e, 0x9e, 0x9e));
      painter->restore();
      return;
    }
    const QString url = format.stringProperty(kBodyImageUrlProperty);
    QPainterPath card;
    card.addRoundedRect(rect.adjusted(1, 1, -1, -1), 14, 14);
    painter->fillPath(card, theme.colorScheme.surfaceContainerLow);
    // Keeps the picture within the card's rounded corners. The clip lasts until the painter is
    // restored, so each way out of this method has to restore it.
    painter->setClipPath(card);
    const QImage image = editor_->loadedImage(url);
    if (!image.isNull()) {
      // Fits the picture into the box with its proportions, enlarging it when needed: 100 by 50 in
      // a box of 396 by 200 becomes 396 by 198, centred. A picture still loading gets neither this
      // nor the error text, just the card.
      const QSizeF size = QSizeF(image.size()).scaled(rect.size(), Qt::KeepAspectRatio);
      const QRectF target(rect.center().x() - size.width() / 2, rect.center().y() - size.height() / 2, size.width(),
                          size.height());
      painter->drawImage(target, image);
    } else if (editor_->imageFailed(url)) {
      const double side = std::min(rect.width(), rect.height());
      // The message sits in a square as high as the box, centred across it, so a wide box does not
      // stretch it into one long line.
      const QRectF square(rect.center().x() - side / 2, rect.top(), side, side);
      painter->setPen(theme.colorScheme.error);
      painter->drawText(square, Qt::AlignCenter | Qt::TextWordWrap,
                        LocaleSettings::instance()
                            .currentTranslations()
                            .merchantStoreProductsCreateView()
                            .bodyToolbar()
                            .imageFailedToLoad());
    }
    painter->restore();
  }

 private:
  QuelvaProductBodyEditor* editor_;
};

void BodyTextEdit::setEnterKeyType(Qt::EnterKeyType type) {
  // This is called on every caret move, so the input method is troubled only when the key really
  // changes.
  if (enterKeyType_ == type) return;
  enterKeyType_ = type;
  // Makes the input method ask again; without it the on-screen keyboard would go on showing the
  // old key.
  updateMicroFocus();
}

QVariant BodyTextEdit::inputMethodQuery(Qt::InputMethodQuery query) const {
  // The answer the on-screen keyboard gets for its enter key; other questions go to the text edit.
  if (query == Qt::ImEnterKeyType) return static_cast<int>(enterKeyType_);
  return QTextEdit::inputMethodQuery(query);
}

void BodyTextEdit::focusInEvent(QFocusEvent* event) {
  QTextEdit::focusInEvent(event);
  // Focus that comes with the window is no caret the merchant placed.
  const Qt::FocusReason reason = event->reason();
  if (reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) emit focusedIn();
}

void BodyTextEdit::mousePressEvent(QMouseEvent* event) {
  // The base class goes first so that the caret already stands at the pressed place when focusedIn
  // is handled. A press is reported even when the text already has the focus, which covers focus
  // that came with the window.
  QTextEdit::mousePressEvent(event);
  emit focusedIn();
}

// Puts text into the current block without starting a new one, whatever breaks it holds. Hard
// breaks go in with the text around them; at a soft break the run is cut and the break inserted
// alone with its mark. A selection is replaced by the first piece inserted.
void BodyTextEdit::insertInBlock(const QString& text) {
  if (text.isEmpty()) return;
  // Typed beside a soft break, the text takes its neighbour's format but not
  // the mark: only a soft break of the node's characters carries it.
  QTextCharFormat format = currentCharFormat();
  format.clearProperty(kBodySoftBreakProperty);
  QTextCharFormat soft = format;
  soft.setProperty(kBodySoftBreakProperty, true);
  QTextCursor cursor = textCursor();
  // Groups the pieces, so they are undone in one step and reported as one content change.
  cursor.beginEditBlock();
  qsizetype start = 0;
  // Runs one step past the end, where there is no character left, to insert the last piece.
  for (qsizetype i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != kBodySoftBreak) continue;
    if (i > start) cursor.insertText(text.mid(start, i - start), format);
    if (i < text.size()) cursor.insertText(QString(QChar(kBodyHardBreak)), soft);
    start = i + 1;
  }
  cursor.endEditBlock();
  setTextCursor(cursor);
  ensureCursorVisible();
}

void BodyTextEdit::keyPressEvent(QKeyEvent* event) {
  // Handled here instead of in the text edit so that the new break goes through insertInBlock,
  // which makes it a hard one even when the caret stands beside a soft break.
  if (event->matches(QKeySequence::InsertLineSeparator) && !isReadOnly()) {
    insertInBlock(QString(QChar(kBodyHardBreak)));
    event->accept();
    return;
  }
  QTextEdit::keyPressEvent(event);
}

bool BodyTextEdit::canInsertFromMimeData(const QMimeData* source) const {
  // Data in the editor's own format is accepted even when it brings no plain text.
  return source->hasText() || source->hasFormat(kBodyEditorTextMime);
}

void BodyTextEdit::insertFromMimeData(const QMimeData* source) {
  QString inBlock;
  // The editor's own format comes first because plain text cannot tell a soft break from a hard
  // one.
  if (source->hasFormat(kBodyEditorTextMime)) {
    inBlock = QString::fromUtf8(source->data(kBodyEditorTextMime));
    // An object character says nothing without its format, so pictures and rules do not travel as
    // text.
    inBlock.remove(QChar::ObjectReplacementCharacter);
    inBlock.replace(QChar::ParagraphSeparator, QChar(kBodyHardBreak));
  } else if (source->hasText()) {
    // Plain text from elsewhere: each of its line breaks a hard break.
    const QString text = source->text();
    inBlock.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
      const QChar c = text[i];
      // In a CR LF pair the CR is dropped and the LF makes the break, so "a\r\nb" gets one break
      // and not two. A lone CR counts as a break itself.
      if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') continue;
      if (c == QChar::ObjectReplacementCharacter) continue;
      const bool lineBreak = c == u'\r' || c == u'\n' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator;
      inBlock += lineBreak ? QChar(kBodyHardBreak) : c;
    }
  }
  insertInBlock(inBlock);
}

QMimeData* BodyTextEdit::createMimeDataFromSelection() const {
  // The text edit's own data lists only its three formats: its text and
  // markup go into plain data beside ours.
  const std::unique_ptr<QMimeData> own(QTextEdit::createMimeDataFromSelection());
  // The caller takes ownership of this object; the base class's data is only read and is freed on
  // return.
  auto* data = new QMimeData;
  data->setText(own->text());
  data->setHtml(own->html());
  const QTextCursor cursor = textCursor();
  QTextDocument* doc = document();
  QString chars;
  // Walks the document character by character because the selected text alone does not show which
  // U+2028 carries the soft mark.
  for (int position = cursor.selectionStart(); position < cursor.selectionEnd(); ++position) {
    const QChar c = doc->characterAt(position);
    if (c == QChar::ObjectReplacementCharacter) continue;
    if (c == QChar::ParagraphSeparator) {
      // Between two blocks: a line break of the block it lands in.
      chars += QChar(kBodyHardBreak);
    } else if (c == QChar::LineSeparator) {
      const bool soft = bodyEditorCharFormatAt(doc, position).boolProperty(kBodySoftBreakProperty);
      chars += QChar(soft ? kBodySoftBreak : kBodyHardBreak);
    } else {
      chars += c;
    }
  }
  data->setData(kBodyEditorTextMime, chars.toUtf8());
  return data;
}

bool BodyTextEdit::event(QEvent* event) {
  // The hook runs once the text edit is through with the event, since a redraw rebuilds the whole
  // document and must not happen while the key or input method handling still works on it.
  const bool handled = QTextEdit::event(event);
  const QEvent::Type type = event->type();
  if (afterEdit_ && (type == QEvent::KeyPress || type == QEvent::InputMethod)) afterEdit_();
  return handled;
}

bool BodyTextEdit::viewportEvent(QEvent* event) {
  const bool handled = QTextEdit::viewportEvent(event);
  // Drops arrive at the viewport and not at the text edit itself, so they need their own call of
  // the hook.
  if (afterEdit_ && event->type() == QEvent::Drop) afterEdit_();
  return handled;
}

// The order counts here: the object handlers are registered before the first render, so that
// pictures and rules have a size, and the content signals are connected after it, so that the
// first drawing is not taken for an edit. The document may be null; the methods that need it then
// do nothing.
QuelvaProductBodyEditor::QuelvaProductBodyEditor(BodyDocument* document, ChangeCallback onChange, QWidget* parent)
    : QWidget(parent), document_(document), onChange_(std::move(onChange)) {
  setObjectName(QStringLiteral("quelvaProductBodyEditor"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  text_ = new BodyTextEdit;
  text_->setObjectName(QStringLiteral("productBodyText"));
  text_->setFrameShape(QFrame::NoFrame);
  // Foreign markup could bring in blocks and formats that match no node.
  text_->setAcceptRichText(false);
  text_->setInputMethodHints(Qt::ImhNone);
  text_->document()->setDocumentMargin(0);
  text_->setBodyMargins(16, 16, 16, 100);
  auto* objects = new BodyImageObject(this);
  // One handler serves both kinds and tells them apart by the object type in the format.
  text_->document()->documentLayout()->registerHandler(kBodyImageObjectType, objects);
  text_->document()->documentLayout()->registerHandler(kBodyRuleObjectType, objects);
  column->addWidget(text_, 1);
  toolbar_ = new QuelvaKeyboardEditingToolbar(this);
  toolbar_->setVisible(false);
  column->addWidget(toolbar_);

  applyStyle();
  render();
  connect(text_->document(), &QTextDocument::contentsChange, this, &QuelvaProductBodyEditor::onContentsChange);
  connect(text_, &QTextEdit::cursorPositionChanged, this, &QuelvaProductBodyEditor::onCursorMoved);
  connect(text_, &QTextEdit::selectionChanged, this, &QuelvaProductBodyEditor::onCursorMoved);
  connect(text_, &QTextEdit::currentCharFormatChanged, this, [this] { emit selectionChanged(); });
  // Only the first placing of the caret matters here: it turns the selection on and brings up the
  // toolbar. Later moves are reported by the cursor signals.
  connect(text_, &BodyTextEdit::focusedIn, this, [this] {
    if (hasSelection_) return;
    hasSelection_ = true;
    onCursorMoved();
  });
  connect(text_->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
          &QuelvaProductBodyEditor::layoutImageButtons);
  connect(text_->verticalScrollBar(), &QScrollBar::valueChanged, this, &QuelvaProductBodyEditor::layoutImageButtons);
  // The viewport is watched for resizes and the text edit for keys; eventFilter tells the two
  // apart.
  text_->viewport()->installEventFilter(this);
  text_->installEventFilter(this);
  text_->setAfterEdit([this] { afterEdit(); });
  if (document_) connect(document_, &BodyDocument::changed, this, &QuelvaProductBodyEditor::onDocumentChanged);
  // Colours are baked into the character formats when the text is built, so a change of theme
  // needs a full render and not just a new palette.
  bindTheme(this, [this] {
    applyStyle();
    render();
  });
}

QuelvaProductBodyEditor::~QuelvaProductBodyEditor() {
  if (document_) disconnect(document_, nullptr, this, nullptr);
  // The text goes first, while the images it draws are still here: closing
  // the window, or the focus leaving the text, lays it out once more.
  text_->viewport()->removeEventFilter(this);
  text_->removeEventFilter(this);
  // The hook holds a pointer to this editor and must not run while the text is being torn down.
  text_->setAfterEdit({});
  disconnect(text_, nullptr, this, nullptr);
  disconnect(text_->document(), nullptr, this, nullptr);
  disconnect(text_->document()->documentLayout(), nullptr, this, nullptr);
  disconnect(text_->verticalScrollBar(), nullptr, this, nullptr);
  // Only the map is emptied. The panels are children of the viewport and are deleted along with
  // the text.
  imageButtons_.clear();
  // Left to the widget's own destructor, the text would be deleted after this class's members, and
  // its last layout would ask a destroyed map for pictures.
  delete text_;
}

void QuelvaProductBodyEditor::setMediaPicker(ProductMediaPicker* picker) { mediaPicker_ = picker; }

void QuelvaProductBodyEditor::setImageEditOpener(BodyImageEditOpener opener) {
  imageEditOpener_ = std::move(opener);
  // The edit button shows only while there is an opener, so panels already on screen have to be
  // brought up to date.
  layoutImageButtons();
}

void QuelvaProductBodyEditor::applyStyle() {
  const Theme& theme = currentTheme();
  QPalette palette = text_->palette();
  const QColor ink = theme.brightness == Brightness::dark ? QColor(Qt::white) : QColor(Qt::black);
  palette.setColor(QPalette::Text, ink);
  palette.setColor(QPalette::Base, theme.scaffoldBackgroundColor);
  palette.setColor(QPalette::Window, theme.scaffoldBackgroundColor);
  palette.setColor(QPalette::Highlight, theme.colorScheme.surfaceContainerHighest);
  palette.setColor(QPalette::HighlightedText, ink);
  text_->setPalette(palette);
  text_->setAutoFillBackground(true);
  // The base font for characters whose format names no size, such as plain paragraphs; headers set
  // their own.
  QFont font(bodyEditorFontFamily());
  font.setPointSize(12);
  text_->document()->setDefaultFont(font);
  text_->setCursorWidth(3);
}

// Rebuilds the whole text from the document's nodes. Everything that points into the old text is
// lost by this, so the selection is carried over as node ids and offsets, and the undo history is
// dropped.
void QuelvaProductBodyEditor::render() {
  if (!document_) return;
  // Has to be read before the text is cleared, while the blocks still carry their ids.
  const std::optional<BodySelection> kept = hasSelection_ ? selection() : std::nullopt;
  // The rebuilt text has one block per node again, which is all a pending redraw was for.
  redrawPending_ = false;
  rendering_ = true;
  QTextDocument* doc = text_->document();
  doc->clear();
  QTextCursor cursor(doc);
  cursor.beginEditBlock();
  const QList<BodyNode>& nodes = document_->nodes();
  for (qsizetype i = 0; i < nodes.size(); ++i) {
    const BodyNode& node = nodes[i];
    const QTextBlockFormat blockFormat = bodyEditorBlockFormat(node);
    // A cleared document still holds one empty block, so the first node takes that one and only
    // the others insert theirs. Three nodes give three blocks, and the block number equals the
    // node's index, which readChangedNodes, applyTypingShortcut and joinKey rely on.
    if (i == 0) {
      cursor.setBlockFormat(blockFormat);
    } else {
      cursor.insertBlock(blockFormat, QTextCharFormat());
    }
    if (const auto* paragraph = std::get_if<BodyParagraph>(&node.content)) {
      // Gives an empty paragraph its look too: a blank header has no characters to carry the size.
      cursor.setBlockCharFormat(bodyEditorCharFormat({}, 0, paragraph->blockType));
      bodyEditorInsertText(cursor, paragraph->text, paragraph->blockType);
    } else if (const auto* item = std::get_if<BodyListItem>(&node.content)) {
      const QTextBlock previous = cursor.block().previous();
      QTextList* list = previous.isValid() ? previous.textList() : nullptr;
      // An item joins the list of the block before it only when style and indent match, which
      // keeps ordered numbering running on. Any other block in between, or another indent, starts
      // a new list.
      if (list != nullptr && list->format().style() == bodyEditorListStyle(item->type) &&
          list->format().indent() == item->indent + 1) {
        list->add(cursor.block());
      } else {
        QTextListFormat listFormat;
        listFormat.setStyle(bodyEditorListStyle(item->type));
        // Nodes count indents from 0 and text lists from 1; readBlock takes the one off again.
        listFormat.setIndent(item->indent + 1);
        cursor.createList(listFormat);
      }
      bodyEditorInsertText(cursor, item->text, BodyBlockType::Paragraph);
    } else if (const auto* image = std::get_if<BodyImage>(&node.content)) {
      QTextCharFormat object;
      object.setObjectType(kBodyImageObjectType);
      object.setProperty(kBodyNodeIdProperty, node.id.toString());
      object.setProperty(kBodyImageUrlProperty, image->url);
      object.setProperty(kBodyImageAltProperty, image->alt);
      if (image->expectedSize && image->expectedSize->width) object.setProperty(kBodyImageWidthProperty, *image->expectedSize->width);
      if (image->expectedSize && image->expectedSize->height)
        object.setProperty(kBodyImageHeightProperty, *image->expectedSize->height);
      cursor.insertText(QString(QChar::ObjectReplacementCharacter), object);
      // Asked on every render, but a url that is already known returns at once.
      requestImage(image->url);
    } else {
      QTextCharFormat object;
      object.setObjectType(kBodyRuleObjectType);
      object.setProperty(kBodyNodeIdProperty, node.id.toString());
      cursor.insertText(QString(QChar::ObjectReplacementCharacter), object);
    }
  }
  cursor.endEditBlock();
  // Undo steps from before would refer to a text that is no longer there.
  doc->clearUndoRedoStacks();
  rendering_ = false;
  // If the node that held the caret is gone, setSelection leaves the caret where the rebuild put
  // it.
  if (kept) setSelection(kept);
  layoutImageButtons();
}

QList<BodyNode> QuelvaProductBodyEditor::readNodes() {
  QList<BodyNode> nodes;
  QSet<QUuid> seen;
  QTextDocument* doc = text_->document();
  nodes.reserve(doc->blockCount());
  for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) readBlock(block, seen, nodes);
  return nodes;
}

// Reads back only the blocks an edit touched and takes the nodes before and after them from the
// document, so that typing in a long body does not read all of it. The result is the full list of
// nodes, the same as readNodes would build.
QList<BodyNode> QuelvaProductBodyEditor::readChangedNodes(int position, int added) {
  QTextDocument* doc = text_->document();
  const QList<BodyNode>& old = document_->nodes();
  const int first = doc->findBlock(position).blockNumber();
  const int last = doc->findBlock(position + added).blockNumber();
  // Blocks gained by the edit. Enter in the middle of block 2 of 5 leaves 6 blocks: first is 2,
  // last is 3, delta is 1 and keptAfter is 3, so old nodes 0 and 1 are kept, blocks 2 and 3 are
  // read, and old nodes 3 and 4 follow.
  const qsizetype delta = doc->blockCount() - old.size();
  const qsizetype keptAfter = last + 1 - delta;
  // While a redraw is pending, one block may stand for several nodes and block numbers no longer
  // match node indexes, so everything is read. The same goes for counts that do not fit together.
  if (redrawPending_ || first < 0 || last < first || first > old.size() || keptAfter < first || keptAfter > old.size())
    return readNodes();
  QList<BodyNode> nodes;
  nodes.reserve(doc->blockCount());
  nodes.append(old.mid(0, first));
  QSet<QUuid> seen;
  // Ids of the kept nodes count as taken, so a block that copied one of them gets a new id.
  for (const BodyNode& node : nodes) seen.insert(node.id);
  for (QTextBlock block = doc->findBlockByNumber(first); block.isValid() && block.blockNumber() <= last; block = block.next())
    readBlock(block, seen, nodes);
  nodes.append(old.mid(keptAfter));
  return nodes;
}

// Turns one block into one or more nodes appended to out. Ids must be unique across the whole
// pass, which the shared set of seen ids ensures: the first block with an id keeps it and a later
// one gets a fresh id, written back into its format.
void QuelvaProductBodyEditor::readBlock(const QTextBlock& block, QSet<QUuid>& seen, QList<BodyNode>& out) {
  QTextBlockFormat format = block.blockFormat();
  QUuid id = QUuid::fromString(format.stringProperty(kBodyNodeIdProperty));
  if (id.isNull() || seen.contains(id)) {
    // A block split off by Enter carries its neighbour's id: it is a new node.
    id = QUuid::createUuid();
    format.setProperty(kBodyNodeIdProperty, id.toString());
    // Setting the block format is itself a content change, which would start another read in the
    // middle of this one. The old value is put back instead of false, so the flag also survives a
    // call made while it was already set.
    const bool wasRendering = std::exchange(rendering_, true);
    QTextCursor(block).setBlockFormat(format);
    rendering_ = wasRendering;
  }
  seen.insert(id);
  // A node id for each further piece of a shared block: an object's own when
  // it still has it.
  auto pieceId = [&seen](const QString& own) {
    // An object that was moved keeps its node id as long as no earlier piece of this pass has used
    // it; a copy gets a new one.
    QUuid piece = QUuid::fromString(own);
    if (piece.isNull() || seen.contains(piece)) piece = QUuid::createUuid();
    seen.insert(piece);
    return piece;
  };
  QTextList* list = block.textList();
  const auto blockType = static_cast<BodyBlockType>(format.intProperty(kBodyBlockTypeProperty));
  auto textNode = [&](QUuid nodeId, int from, int to) {
    if (list != nullptr) {
      // Only the decimal style counts as ordered; any other list style reads as unordered.
      const BodyListType type =
          list->format().style() == QTextListFormat::ListDecimal ? BodyListType::Ordered : BodyListType::Unordered;
      return BodyNode{nodeId, BodyListItem{type, bodyEditorReadText(block, false, from, to), std::max(0, list->format().indent() - 1)}};
    }
    BodyParagraph paragraph;
    paragraph.blockType = blockType;
    // In a code block each break reads as a line end, whatever its mark.
    paragraph.text = bodyEditorReadText(block, blockType == BodyBlockType::Code, from, to);
    paragraph.textAlign = format.stringProperty(kBodyTextAlignProperty);
    return BodyNode{nodeId, std::move(paragraph)};
  };
  const QString text = block.text();
  if (!text.contains(QChar::ObjectReplacementCharacter)) {
    out.append(textNode(id, 0, int(text.size())));
    return;
  }
  // Pictures and rules, each a node of its own, and the text around them.
  bool firstPiece = true;
  int start = 0;
  // Cuts the block at its object characters, with one extra step for the text after the last.
  // "ab", a picture and "cd" give a text from 0 to 2 with the block's id, the picture with its own
  // id, and a text from 3 to 5 with a new id.
  for (int i = 0; i <= text.size(); ++i) {
    std::optional<BodyNodeContent> object;
    QTextCharFormat objectFormat;
    if (i < text.size()) {
      if (text[i] != QChar::ObjectReplacementCharacter) continue;
      objectFormat = bodyEditorCharFormatAt(text_->document(), block.position() + i);
      object = bodyEditorObjectOf(objectFormat);
      // An object character of an unknown kind starts no piece; it stays part of the text around
      // it.
      if (!object) continue;
    }
    if (i > start) {
      out.append(textNode(firstPiece ? id : pieceId({}), start, i));
      firstPiece = false;
    }
    if (object) {
      out.append(BodyNode{firstPiece ? id : pieceId(objectFormat.stringProperty(kBodyNodeIdProperty)), std::move(*object)});
      firstPiece = false;
    }
    start = i + 1;
  }
  // A lone picture or rule already has its block to itself. Any other mix has just become several
  // nodes in one block, and a render must split it up before block numbers match nodes again.
  if (text.size() != 1) redrawPending_ = true;
}

void QuelvaProductBodyEditor::afterEdit() {
  // The undo mark holds for one event. It is set in eventFilter before the text edit sees the key
  // and is cleared here when that event is over.
  undoing_ = false;
  // This may be called twice for one edit, by the event's end and by the queued call; the second
  // finds nothing pending and does no further render.
  if (!redrawPending_) return;
  redrawPending_ = false;
  render();
}

void QuelvaProductBodyEditor::onContentsChange(int position, int removed, int added) {
  // The text is being rebuilt from the nodes, so reading it back now would store a half-built
  // body.
  if (rendering_ || !document_) return;
  QList<BodyNode> nodes = readChangedNodes(position, added);
  // Just a single typed space can complete a shortcut. Pasted text of several characters, a space
  // that replaces a selection and one that undo brings back are left alone.
  const bool typedSpace = !undoing_ && added == 1 && removed == 0 && text_->document()->characterAt(position) == u' ';
  // The shortcut has then stored its own nodes through edit, so the list read here must not be
  // written over them.
  if (typedSpace && applyTypingShortcut(nodes, position)) return;
  // Keeps onDocumentChanged from rendering: the text already shows this edit, and a rebuild on
  // each key would also wipe the undo history.
  writing_ = true;
  document_->setNodes(std::move(nodes));
  writing_ = false;
  // Drawn again once the edit ends (BodyTextEdit's afterEdit), or else soon.
  if (redrawPending_) QMetaObject::invokeMethod(this, &QuelvaProductBodyEditor::afterEdit, Qt::QueuedConnection);
}

// The typing shortcuts of a plain paragraph: "#" to "######", "* ", "- ",
// "1. ", "> " and "---" followed by the space just typed at `position`.
bool QuelvaProductBodyEditor::applyTypingShortcut(QList<BodyNode>& nodes, int position) {
  const QTextBlock block = text_->document()->findBlock(position);
  // A marker inside a list item is plain text.
  if (!block.isValid() || block.textList() != nullptr) return false;
  const qsizetype index = block.blockNumber();
  if (index >= nodes.size()) return false;
  auto* paragraph = std::get_if<BodyParagraph>(&nodes[index].content);
  // Headers, quotes and code keep such markers as text as well.
  if (paragraph == nullptr || paragraph->blockType != BodyBlockType::Paragraph) return false;
  // Counts up to and including the space. With the block at 30 and the space at 32, this is 3 and
  // the prefix is "## ". The prefix is compared as a whole, so a marker counts only at the very
  // start of the block.
  const int typedEnd = position - block.position() + 1;
  const QString prefix = paragraph->text.text().left(typedEnd);
  const QString rest = paragraph->text.text().mid(typedEnd);
  auto restText = [&] {
    QList<BodySpan> spans;
    for (BodySpan span : paragraph->text.spans()) {
      span.start -= typedEnd;
      span.end -= typedEnd;
      spans.append(span);
    }
    return AttributedText(rest, spans);
  };
  static const QRegularExpression kHeaderShortcut(QStringLiteral("^(#{1,6}) $"));
  const QUuid id = nodes[index].id;
  if (const auto match = kHeaderShortcut.match(prefix); match.hasMatch()) {
    // The number of signs is the header level: "## " captures 2 characters and makes a level 2
    // header. The paragraph's alignment is kept.
    nodes[index].content = BodyParagraph{restText(), bodyHeaderType(int(match.capturedLength(1))), paragraph->textAlign};
  } else if (prefix == QLatin1String("* ") || prefix == QLatin1String("- ")) {
    nodes[index].content = BodyListItem{BodyListType::Unordered, restText(), 0};
  } else if (prefix == QLatin1String("1. ")) {
    nodes[index].content = BodyListItem{BodyListType::Ordered, restText(), 0};
  } else if (prefix == QLatin1String("> ")) {
    nodes[index].content = BodyParagraph{restText(), BodyBlockType::Blockquote, paragraph->textAlign};
  } else if (prefix == QLatin1String("--- ")) {
    const AttributedText after = restText();
    nodes[index].content = BodyHorizontalRule{};
    // The caret goes on below the rule: into the text that followed the
    // marker, or a new paragraph when nothing to write in follows.
    const bool nextIsText = index + 1 < nodes.size() && bodyEditorIsTextNode(nodes[index + 1]) && after.isEmpty();
    BodyPosition caret;
    if (nextIsText) {
      caret = {nodes[index + 1].id, 0};
    } else {
      BodyNode next = BodyNode::make(BodyParagraph{after});
      caret = {next.id, 0};
      nodes.insert(index + 1, std::move(next));
    }
    edit([&](QList<BodyNode>& target) { target = nodes; }, BodySelection::collapsed(caret));
    return true;
  } else {
    return false;
  }
  // The list was read from the text after the space was typed, so it is newer than the document's
  // own nodes and replaces them whole. The render in edit then removes the marker from view, and
  // the caret goes to the start of what is left.
  edit([&](QList<BodyNode>& target) { target = nodes; }, BodySelection::collapsed({id, 0}));
  return true;
}

// The way commands change the body: the change works on a copy of the nodes, which is stored and
// then drawn once. A node's id has to survive the change if the caret is to stay in it.
void QuelvaProductBodyEditor::edit(const std::function<void(QList<BodyNode>&)>& change, std::optional<BodySelection> caret) {
  if (!document_) return;
  QList<BodyNode> nodes = document_->nodes();
  change(nodes);
  // Without this the change signal would render too, and the text would be built twice.
  writing_ = true;
  document_->setNodes(std::move(nodes));
  writing_ = false;
  render();
  // Only after the render do the new nodes have positions in the text. With no caret given, the
  // selection that render kept stays.
  if (caret) setSelection(caret);
}

void QuelvaProductBodyEditor::onDocumentChanged() {
  // A change made elsewhere (the owner reloading the document) is drawn anew.
  if (!writing_) render();
  // The owner is told of every change, whether typed, made by a command or made elsewhere.
  if (onChange_ && document_) onChange_(*document_);
}

// Turns text positions into node ids with offsets, which stay valid across a render. In a block
// that begins at 20, position 23 becomes offset 3 of its node. The direction from anchor to
// position is kept.
std::optional<BodySelection> QuelvaProductBodyEditor::selectionOf(int anchor, int position) const {
  QTextDocument* doc = text_->document();
  auto at = [doc](int textPosition) {
    const QTextBlock block = doc->findBlock(textPosition);
    return BodyPosition{QUuid::fromString(block.blockFormat().stringProperty(kBodyNodeIdProperty)),
                        textPosition - block.position()};
  };
  return BodySelection{at(anchor), at(position)};
}

std::optional<BodySelection> QuelvaProductBodyEditor::selection() const {
  // The text edit has a cursor from the start, but it counts as a selection only once the merchant
  // or setSelection has placed it.
  if (!hasSelection_) return std::nullopt;
  const QTextCursor cursor = text_->textCursor();
  return selectionOf(cursor.anchor(), cursor.position());
}

// The reverse of selectionOf: searches the blocks for the node's id and returns -1 when no block
// has it. A block's length includes its separator, so "abc" has length 4 and offsets are held to 0
// to 3; a larger offset lands at the end of the text.
int QuelvaProductBodyEditor::textPositionOf(const BodyPosition& position) const {
  QTextDocument* doc = text_->document();
  const QString id = position.node.toString();
  for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
    if (block.blockFormat().stringProperty(kBodyNodeIdProperty) == id)
      return block.position() + std::clamp(position.offset, 0, block.length() - 1);
  }
  return -1;
}

void QuelvaProductBodyEditor::setSelection(const std::optional<BodySelection>& selection) {
  if (!selection) {
    // Cleared before the cursor is touched, because setting the cursor can call onCursorMoved,
    // which must already see that there is no selection.
    hasSelection_ = false;
    QTextCursor cursor = text_->textCursor();
    cursor.clearSelection();
    text_->setTextCursor(cursor);
    text_->clearFocus();
    onCursorMoved();
    return;
  }
  const int anchor = textPositionOf(selection->base);
  const int position = textPositionOf(selection->extent);
  // A selection in a node that is not drawn changes nothing, so the old one remains.
  if (anchor < 0 || position < 0) return;
  QTextCursor cursor(text_->document());
  cursor.setPosition(anchor);
  cursor.setPosition(position, QTextCursor::KeepAnchor);
  // Set first for the same reason: the signals sent by setTextCursor read it.
  hasSelection_ = true;
  text_->setTextCursor(cursor);
  onCursorMoved();
}

// Brings all that depends on the caret up to date: the enter key, the toolbar's visibility and the
// listeners. It can run more than once for one move, so nothing here may depend on being called a
// single time.
void QuelvaProductBodyEditor::onCursorMoved() {
  configureImeActionButton();
  toolbar_->setVisible(hasSelection_);
  emit selectionChanged();
}

void QuelvaProductBodyEditor::configureImeActionButton() {
  const std::optional<BodySelection> current = selection();
  bool inListItem = false;
  // A stretched selection, no selection and a node the document does not know all get the return
  // key.
  if (current && current->isCollapsed() && document_) {
    const BodyNode* node = document_->node(current->extent.node);
    inListItem = node != nullptr && std::holds_alternative<BodyListItem>(node->content);
  }
  text_->setEnterKeyType(inListItem ? Qt::EnterKeyDone : Qt::EnterKeyReturn);
}

// True as soon as one selected character carries the attribution, so a partly bold selection
// counts as bold. With a bare caret the answer is about the next character to be typed.
bool QuelvaProductBodyEditor::selectionHasAttribution(BodyAttribution attribution) const {
  const std::optional<BodySelection> current = selection();
  if (!current) return false;
  auto carries = [attribution](const QTextCharFormat& format) {
    switch (attribution) {
      // The same limit as in bodyEditorReadText, so the DemiBold of a header does not count as
      // bold.
      case BodyAttribution::Bold: return format.fontWeight() >= QFont::Bold;
      case BodyAttribution::Italics: return format.fontItalic();
      case BodyAttribution::Underline: return format.fontUnderline();
      case BodyAttribution::Strikethrough: return format.fontStrikeOut();
      case BodyAttribution::Code: return format.boolProperty(kBodyCodeProperty);
      case BodyAttribution::Link: return format.isAnchor();
    }
    return false;
  };
  const QTextCursor cursor = text_->textCursor();
  if (!cursor.hasSelection()) return carries(text_->currentCharFormat());
  QTextCursor probe(text_->document());
  // Starts one further on because the probe sees the character before it: a selection from 5 to 8
  // stands at 6, 7 and 8 and reads characters 5, 6 and 7.
  for (int position = cursor.selectionStart() + 1; position <= cursor.selectionEnd(); ++position) {
    probe.setPosition(position);
    if (carries(probe.charFormat())) return true;
  }
  return false;
}

void QuelvaProductBodyEditor::toggleAttribution(BodyAttribution attribution) {
  if (!selection()) return;
  // A mixed selection counts as on, so the first use takes the attribution off everywhere and the
  // second sets it everywhere.
  const bool on = !selectionHasAttribution(attribution);
  // Holds just the one property, so merging it leaves the other attributions of each character as
  // they are.
  QTextCharFormat change;
  switch (attribution) {
    case BodyAttribution::Bold: change.setFontWeight(on ? QFont::Bold : QFont::Normal); break;
    case BodyAttribution::Italics: change.setFontItalic(on); break;
    case BodyAttribution::Underline: change.setFontUnderline(on); break;
    case BodyAttribution::Strikethrough: change.setFontStrikeOut(on); break;
    case BodyAttribution::Code: change.setProperty(kBodyCodeProperty, on); break;
    // A link needs an address, which a plain switch cannot give.
    case BodyAttribution::Link: return;
  }
  QTextCursor cursor = text_->textCursor();
  if (cursor.hasSelection()) {
    cursor.mergeCharFormat(change);  // goes through the text's change notice
  } else {
    // With a bare caret no character changes; the format waits for the next one typed.
    text_->mergeCurrentCharFormat(change);
  }
  emit selectionChanged();
}

namespace {

// The node under the extent, -1 when none.
qsizetype bodyEditorExtentIndex(const QList<BodyNode>& nodes, const std::optional<BodySelection>& selection) {
  if (!selection) return -1;
  for (qsizetype i = 0; i < nodes.size(); ++i) {
    if (nodes[i].id == selection->extent.node) return i;
  }
  return -1;
}

}  // namespace

// Applies a change to the node under the moving end of the selection, not to every selected node.
// The change may replace the content but must leave the id alone, since the selection is put back
// through it. With no selection the nodes stay as they are.
void QuelvaProductBodyEditor::editExtentNode(const std::function<void(BodyNode&)>& change) {
  const std::optional<BodySelection> current = selection();
  edit(
      [&](QList<BodyNode>& nodes) {
        const qsizetype index = bodyEditorExtentIndex(nodes, current);
        if (index >= 0) change(nodes[index]);
      },
      current);
}

void QuelvaProductBodyEditor::convertToParagraph(std::optional<BodyBlockType> type) {
  editExtentNode([type](BodyNode& node) {
    if (const auto* item = std::get_if<BodyListItem>(&node.content)) {
      // The new paragraph is built in full before it is assigned, which matters because the item's
      // text lives in the content being replaced.
      node.content = BodyParagraph{item->text, type.value_or(BodyBlockType::Paragraph), {}};
    } else if (auto* paragraph = std::get_if<BodyParagraph>(&node.content)) {
      // A paragraph keeps its text and alignment; only its type changes. Pictures and rules pass
      // through both branches untouched.
      paragraph->blockType = type.value_or(BodyBlockType::Paragraph);
    }
  });
}

void QuelvaProductBodyEditor::setParagraphBlockType(BodyBlockType type) {
  editExtentNode([type](BodyNode& node) {
    // Unlike convertToParagraph, this leaves list items alone.
    if (auto* paragraph = std::get_if<BodyParagraph>(&node.content)) paragraph->blockType = type;
  });
}

void QuelvaProductBodyEditor::convertToListItem(BodyListType type) {
  editExtentNode([type](BodyNode& node) {
    const AttributedText* text = bodyEditorTextOf(node);
    if (text == nullptr) return;
    const auto* item = std::get_if<BodyListItem>(&node.content);
    // An item that is already in a list keeps its indent when it changes between ordered and
    // unordered; a paragraph starts at 0.
    node.content = BodyListItem{type, *text, item ? item->indent : 0};
  });
}

void QuelvaProductBodyEditor::convertToBlockquote() {
  editExtentNode([](BodyNode& node) {
    const AttributedText* text = bodyEditorTextOf(node);
    if (text != nullptr) node.content = BodyParagraph{*text, BodyBlockType::Blockquote, {}};
  });
}

void QuelvaProductBodyEditor::typeText(const QString& text) {
  if (!selection()) return;
  QTextCursor cursor = text_->textCursor();
  // Goes character by character so that each one is a content change of its own, as when typing:
  // "# " can then trigger the header shortcut, which a single insert of two characters would not.
  for (const QChar c : text) {
    // Taken afresh each time because a shortcut may have rebuilt the text and moved the caret.
    cursor = text_->textCursor();
    cursor.insertText(QString(c), text_->currentCharFormat());
  }
}

// Splits the paragraph at the caret and puts the picture between the halves; the caret goes to the
// start of the second. Returns false and changes nothing without a selection, when the selection
// spans two nodes, or outside a paragraph, list items included. Selected text is not removed: the
// split is at the selection's extent.
bool QuelvaProductBodyEditor::insertImageAtCaret(const QString& url) {
  const std::optional<BodySelection> current = selection();
  if (!current || current->base.node != current->extent.node || !document_) return false;
  const BodyNode* node = document_->node(current->extent.node);
  if (node == nullptr || !std::holds_alternative<BodyParagraph>(node->content)) return false;
  BodyNode image = BodyNode::make(BodyImage{url, {}, {}});
  BodyNode after = BodyNode::make(BodyParagraph{});
  // The id is settled before the edit, so the caret can name a node that is not yet in the
  // document.
  const BodyPosition caret{after.id, 0};
  edit(
      [&](QList<BodyNode>& nodes) {
        const qsizetype index = bodyEditorExtentIndex(nodes, current);
        // The checks above make this access valid: the node exists and is a paragraph, and nothing
        // changes the document in between.
        auto& paragraph = std::get<BodyParagraph>(nodes[index].content);
        const int offset = std::min(current->extent.offset, int(paragraph.text.text().size()));
        QList<BodySpan> head;
        QList<BodySpan> tail;
        // A span across the split goes to both halves. Bold from 3 to 8 split at 5 becomes 3 to 5
        // in the head and 0 to 3 in the tail.
        for (const BodySpan& span : paragraph.text.spans()) {
          if (span.start < offset) head.append({span.attribution, span.start, std::min(span.end, offset), span.url});
          if (span.end > offset)
            tail.append({span.attribution, std::max(0, span.start - offset), span.end - offset, span.url});
        }
        const AttributedText tailText(paragraph.text.text().mid(offset), tail);
        paragraph.text = AttributedText(paragraph.text.text().left(offset), head);
        // The second half keeps type and alignment, so splitting a quote gives two quotes.
        std::get<BodyParagraph>(after.content) = BodyParagraph{tailText, paragraph.blockType, paragraph.textAlign};
        nodes.insert(index + 1, image);
        nodes.insert(index + 2, after);
      },
      BodySelection::collapsed(caret));
  return true;
}

void QuelvaProductBodyEditor::deleteImage(const QUuid& id) {
  edit([&id](QList<BodyNode>& nodes) {
    nodes.removeIf([&id](const BodyNode& node) { return node.id == id; });
  });
}

// Lets the merchant change or remove a picture through the opener. The id comes by value because
// the coroutine outlives the call that started it. The body may change while the opener is at
// work, so the node is looked up again by id afterwards; if it has gone, nothing happens.
QCoro::Task<void> QuelvaProductBodyEditor::editImage(QUuid id) {
  QPointer<QuelvaProductBodyEditor> self(this);
  if (!imageEditOpener_ || !document_) co_return;
  const BodyNode* node = document_->node(id);
  if (node == nullptr || !std::holds_alternative<BodyImage>(node->content)) co_return;
  // Copied out now, as the node pointer must not be used after the wait.
  const QString url = std::get<BodyImage>(node->content).url;
  const QString folder = QStringLiteral("products/") + id.toString(QUuid::WithoutBraces);
  const std::optional<QString> chosen = co_await imageEditOpener_(this, url, folder);
  // The editor may have been closed meanwhile, and no choice at all means the picture stays as it
  // is.
  if (!self || !chosen) co_return;
  const QString pending = *chosen;
  self->edit([&id, &pending](QList<BodyNode>& nodes) {
    for (qsizetype i = 0; i < nodes.size(); ++i) {
      if (nodes[i].id != id) continue;
      // An empty answer asks for the picture to be removed; any other is the new address, and the
      // old alternative text and size do not carry over to it.
      if (pending.isEmpty()) {
        nodes.removeAt(i);
      } else {
        nodes[i].content = BodyImage{pending, {}, {}};
      }
      return;
    }
  });
}

// An unknown url gives a null image here and false in imageFailed, which drawing treats as still
// loading.
QImage QuelvaProductBodyEditor::loadedImage(const QString& url) const { return images_.value(url).image; }

bool QuelvaProductBodyEditor::imageFailed(const QString& url) const { return images_.value(url).failed; }

namespace {

// Works on a guarded pointer and its own copy of the url, so a load that ends after the editor has
// gone calls nothing.
QCoro::Task<void> bodyEditorLoadImage(QPointer<QuelvaProductBodyEditor> editor, QString url,
                                      std::function<void(QuelvaProductBodyEditor*, QImage)> done) {
  const QImage image = co_await NetworkImageCache::instance().load(QUrl(url));
  if (editor) done(editor.data(), image);
}

}  // namespace

void QuelvaProductBodyEditor::requestImage(const QString& url) {
  if (images_.contains(url)) return;
  // Entered before the load starts, so a url used by several pictures, or asked for again on the
  // next render, is loaded once. A failed one stays failed for this editor and is not tried again.
  images_.insert(url, {});
  const QUrl parsed(url);
  // Only web addresses are loaded; any other shows the error text straight away.
  if (!parsed.isValid() || (parsed.scheme() != QLatin1String("http") && parsed.scheme() != QLatin1String("https"))) {
    images_[url].failed = true;
    return;
  }
  bodyEditorLoadImage(this, url, [url](QuelvaProductBodyEditor* editor, QImage image) {
    auto& slot = editor->images_[url];
    slot.image = image;
    slot.failed = image.isNull();
    // The picture's box was laid out at the least height while loading, so the text needs a new
    // layout, and the buttons may have to move with it.
    editor->text_->document()->markContentsDirty(0, editor->text_->document()->characterCount());
    editor->layoutImageButtons();
  });
}

// Brings the button panels in line with the pictures now in the text: makes missing panels, moves
// them all and drops those whose picture is gone. It runs on scrolling, resizing and layout
// changes, so panels are kept by node id and reused.
void QuelvaProductBodyEditor::layoutImageButtons() {
  if (!document_) return;
  QSet<QUuid> present;
  QTextDocument* doc = text_->document();
  const int scroll = text_->verticalScrollBar()->value();
  for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
    const QString text = block.text();
    // Considers only blocks that hold a single object character. A picture that still shares a
    // block with text gets its panel after the redraw has given it a block of its own.
    if (text.size() != 1 || text.front() != QChar::ObjectReplacementCharacter) continue;
    if (block.begin().fragment().charFormat().objectType() != kBodyImageObjectType) continue;
    const QUuid id = QUuid::fromString(block.blockFormat().stringProperty(kBodyNodeIdProperty));
    present.insert(id);
    // A reference into the map: for a new id it starts as null, and assigning the panel below
    // stores it.
    QWidget*& panel = imageButtons_[id];
    if (panel == nullptr) {
      panel = new QWidget(text_->viewport());
      panel->setObjectName(QStringLiteral("productBodyImageButtons"));
      panel->setAttribute(Qt::WA_StyledBackground);
      auto* row = new QHBoxLayout(panel);
      row->setContentsMargins(4, 4, 4, 4);
      row->setSpacing(4);
      const Theme& theme = currentTheme();
      panel->setStyleSheet(QStringLiteral("#productBodyImageButtons { background: %1; border-radius: 14px; }")
                               .arg(cssColor(withAlpha(theme.colorScheme.surface, 100))));
      auto* editButton = new QToolButton;
      editButton->setObjectName(QStringLiteral("productBodyImageEdit"));
      editButton->setIcon(lineIcon(LineIcon::edit, theme.colorScheme.onSurface, 18));
      editButton->setAutoRaise(true);
      auto* deleteButton = new QToolButton;
      deleteButton->setObjectName(QStringLiteral("productBodyImageDelete"));
      deleteButton->setIcon(lineIcon(LineIcon::trash, theme.colorScheme.error, 18));
      deleteButton->setStyleSheet(QStringLiteral("QToolButton { background: %1; border-radius: 10px; padding: 3px; }")
                                      .arg(cssColor(theme.colorScheme.errorContainer)));
      row->addWidget(editButton);
      row->addWidget(deleteButton);
      const QUuid nodeId = id;
      connect(editButton, &QToolButton::clicked, this, [this, nodeId] { editImage(nodeId); });
      connect(deleteButton, &QToolButton::clicked, this, [this, nodeId] {
        // Later: the click is still being delivered to this button.
        QMetaObject::invokeMethod(this, [this, nodeId] { deleteImage(nodeId); }, Qt::QueuedConnection);
      });
      panel->adjustSize();
    }
    panel->findChild<QToolButton*>(QStringLiteral("productBodyImageEdit"))->setVisible(bool(imageEditOpener_));
    panel->adjustSize();
    // The box is in document coordinates and the panel in those of the viewport, hence the scroll
    // offset below: a top of 500 scrolled by 300 puts the panel at 216.
    const QRectF box = doc->documentLayout()->blockBoundingRect(block);
    const bool rtl = text_->layoutDirection() == Qt::RightToLeft;
    // The panel sits 16 pixels in from the edge where a line ends: the right one, or the left one
    // in a right-to-left layout. With a right edge of 396 and a panel 70 wide, x is 310.
    const int x = rtl ? int(box.left()) + 16 : int(box.right()) - panel->width() - 16;
    panel->move(x, int(box.top()) - scroll + 16);
    panel->show();
  }
  for (auto it = imageButtons_.begin(); it != imageButtons_.end();) {
    if (present.contains(it.key())) {
      ++it;
      continue;
    }
    it.value()->hide();
    // Hidden at once but deleted later, as one of its buttons may still be handling an event.
    it.value()->deleteLater();
    it = imageButtons_.erase(it);
  }
}

namespace {

bool bodyEditorIsObject(const BodyNode& node) { return !bodyEditorIsTextNode(node); }

int bodyEditorLength(const BodyNode& node) {
  const AttributedText* text = bodyEditorTextOf(node);
  // A picture or rule counts as one character, just as it takes up one in the text, so offset 1 is
  // the place after it.
  return text == nullptr ? 1 : int(text->text().size());
}

bool bodyEditorIsEmptyText(const BodyNode& node) {
  const AttributedText* text = bodyEditorTextOf(node);
  return text != nullptr && text->isEmpty();
}

// `second`'s text after `first`'s, in `first` (its kind and id); in code,
// line breaks are line ends and there are no attributions.
void bodyEditorJoin(BodyNode& first, const BodyNode& second) {
  AttributedText* head = nullptr;
  if (auto* paragraph = std::get_if<BodyParagraph>(&first.content)) head = &paragraph->text;
  if (auto* item = std::get_if<BodyListItem>(&first.content)) head = &item->text;
  const AttributedText* tail = bodyEditorTextOf(second);
  // A picture or rule has no text to join, and the first node then stays as it was.
  if (head == nullptr || tail == nullptr) return;
  const auto* paragraph = std::get_if<BodyParagraph>(&first.content);
  const bool code = paragraph != nullptr && paragraph->blockType == BodyBlockType::Code;
  // The tail's spans move by the head's length: after "abc", a span from 0 to 2 becomes 3 to 5.
  const int shift = int(head->text().size());
  QList<BodySpan> spans = head->spans();
  QString tailText = tail->text();
  if (code) {
    tailText.replace(QChar(kBodyHardBreak), QChar(kBodySoftBreak));
  } else {
    for (BodySpan span : tail->spans()) {
      span.start += shift;
      span.end += shift;
      spans.append(span);
    }
  }
  *head = AttributedText(head->text() + tailText, std::move(spans));
}

}  // namespace

// Takes over Backspace and Delete where they would merge blocks or remove a picture or rule, as
// the text edit's own merge knows nothing of nodes. Returns true when the key is dealt with, even
// if nothing changed, and false to let the text edit delete as usual.
bool QuelvaProductBodyEditor::joinKey(QKeyEvent* event) {
  // Shift and the keypad flag make no difference, but Backspace with Ctrl or Alt is left to the
  // text edit.
  const Qt::KeyboardModifiers modifiers = event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
  const bool backward = event->key() == Qt::Key_Backspace && modifiers == Qt::NoModifier;
  const bool forward = event->matches(QKeySequence::Delete);
  if ((!backward && !forward) || !document_) return false;
  QTextDocument* doc = text_->document();
  // A copy on purpose: the references below lead into it and must hold while edit replaces the
  // document's own list.
  const QList<BodyNode> nodes = document_->nodes();
  // Block numbers serve as node indexes here, which works only while there is one block per node.
  if (doc->blockCount() != nodes.size()) return false;
  const QTextCursor cursor = text_->textCursor();
  const QTextBlock block = doc->findBlock(cursor.selectionStart());
  const qsizetype index = block.blockNumber();
  if (index < 0 || index >= nodes.size()) return false;
  const BodyNode& node = nodes[index];
  auto endOf = [](const BodyNode& n) { return BodyPosition{n.id, bodyEditorLength(n)}; };
  // Removes the node at `at`; the caret goes to the node that takes its
  // place (its start) or, going back or at the end, to the end of the one before.
  auto removeAt = [&](qsizetype at, bool back) {
    QList<BodyNode> changed = nodes;
    changed.removeAt(at);
    // Keeps at least one paragraph, so there is a place for the caret.
    if (changed.isEmpty()) changed.append(BodyNode::make(BodyParagraph{}));
    BodyPosition caret;
    // Removing the middle one of A, picture, B puts the caret at the end of A when going back and
    // at the start of B when going forward. If the first node goes there is none before it, so the
    // caret goes to the start of the new first one.
    if ((back || at >= changed.size()) && at > 0) caret = endOf(changed[at - 1]);
    else caret = {changed[std::min(at, changed.size() - 1)].id, 0};
    edit([&](QList<BodyNode>& target) { target = changed; }, BodySelection::collapsed(caret));
  };
  auto select = [&](const BodyNode& object) { setSelection(BodySelection{{object.id, 0}, {object.id, 1}}); };
  if (cursor.hasSelection()) {
    // A picture or rule selected alone goes as a whole, its block with it.
    const bool alone = bodyEditorIsObject(node) && cursor.selectionStart() == block.position() &&
                       cursor.selectionEnd() == block.position() + 1;
    if (alone) removeAt(index, backward);
    // Any other selection is deleted by the text edit itself.
    return alone;
  }
  const int offset = cursor.position() - block.position();
  const bool last = index + 1 >= nodes.size();
  if (bodyEditorIsObject(node)) {
    // Each object has two caret places, before it and after it. Backspace after it or Delete
    // before it removes it; the other two cases act on the neighbour on that side.
    if (backward && offset == 1) {
      removeAt(index, true);
    } else if (forward && offset == 0) {
      removeAt(index, false);
    } else if (backward && index > 0) {
      const BodyNode& previous = nodes[index - 1];
      // An empty text neighbour is removed and the caret stays at the picture or rule. A
      // neighbouring object is only selected, so that a second press is needed to delete it, and
      // in a text with content the caret just moves to its near end.
      if (bodyEditorIsEmptyText(previous)) removeAt(index - 1, false);
      else if (bodyEditorIsObject(previous)) select(previous);
      else setSelection(BodySelection::collapsed(endOf(previous)));
    } else if (forward && !last) {
      const BodyNode& next = nodes[index + 1];
      if (bodyEditorIsEmptyText(next)) removeAt(index + 1, true);
      else if (bodyEditorIsObject(next)) select(next);
      else setSelection(BodySelection::collapsed({next.id, 0}));
    }
    // Handled even at the edge of the body, so the text edit does not merge the object's block
    // into another.
    return true;
  }
  // Away from the edges of the block the key deletes a character as usual.
  if (backward && offset > 0) return false;
  if (forward && offset < bodyEditorLength(node)) return false;
  if (backward && std::holds_alternative<BodyListItem>(node.content)) {
    // The start of a list item: the item becomes a paragraph.
    const AttributedText text = *bodyEditorTextOf(node);
    // Only the kind changes and the id stays, so the caret remains at the start. A further
    // Backspace then joins the paragraph to the node before it.
    edit([&](QList<BodyNode>& target) { target[index].content = BodyParagraph{text, BodyBlockType::Paragraph, {}}; },
         BodySelection::collapsed({node.id, 0}));
    return true;
  }
  // Nothing to join at the outer ends of the body.
  if ((backward && index == 0) || (forward && last)) return true;
  // Both keys come down to joining a neighbouring pair: Backspace at the start of node 3 and
  // Delete at the end of node 2 both join 2 and 3.
  const qsizetype firstIndex = backward ? index - 1 : index;
  const BodyNode& first = nodes[firstIndex];
  const BodyNode& second = nodes[firstIndex + 1];
  // The current node is text at this point, so at most one of the two is an object. If neither is,
  // this names the second and the check below fails.
  const BodyNode& object = bodyEditorIsObject(first) ? first : second;
  if (bodyEditorIsObject(object)) {
    // Beside a picture or rule: an empty block of text goes, else the picture
    // or rule is selected.
    if (bodyEditorIsEmptyText(node)) {
      removeAt(index, backward);
    } else {
      select(object);
    }
    return true;
  }
  // Taken before the join, so it marks the seam: joining "abc" and "de" leaves the caret at 3. The
  // first node keeps its id and kind, which is why the caret can name it.
  const BodyPosition caret = endOf(first);
  edit(
      [&](QList<BodyNode>& target) {
        bodyEditorJoin(target[firstIndex], target[firstIndex + 1]);
        target.removeAt(firstIndex + 1);
      },
      BodySelection::collapsed(caret));
  return true;
}

void QuelvaProductBodyEditor::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // The panels change sides with the direction of the layout.
  if (event->type() == QEvent::LayoutDirectionChange) layoutImageButtons();
}

bool QuelvaProductBodyEditor::eventFilter(QObject* watched, QEvent* event) {
  // Sees keys before the text edit does, so a key that joinKey has handled goes no further. A
  // read-only text leaves all keys to the text edit.
  if (watched == text_ && event->type() == QEvent::KeyPress && !text_->isReadOnly()) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (joinKey(key)) return true;
    // A space that an undo or redo brings back was not typed: no shortcut.
    undoing_ = key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo);
  }
  // A new width moves the edge the panels are aligned to.
  if (watched == text_->viewport() && event->type() == QEvent::Resize) layoutImageButtons();
  return QWidget::eventFilter(watched, event);
}

}  // namespace ravureda

#include "moc_quelva_product_body_editor.cpp"
#include "quelva_product_body_editor.moc"
