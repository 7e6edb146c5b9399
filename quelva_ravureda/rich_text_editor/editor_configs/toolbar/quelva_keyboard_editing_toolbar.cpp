/*
 * Draws a formatting bar for the body editor and turns clicks into edits of its document. The
 * editor's selection is the shared state: each change of it runs refresh, which works out the
 * enabled and active buttons, while clicks go through the operations object back to the editor.
 * The height builder calls buildToolbar once during construction and again for each new height,
 * and buildToolbar must fill buttons_ before theming and refresh read it. Inserting pictures is a
 * coroutine that stores the selection, waits for the picker and then inserts the chosen pictures
 * in turn.
 */
#include "quelva_ravureda/rich_text_editor/editor_configs/toolbar/quelva_keyboard_editing_toolbar.h"

#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_merchant_store_products_create_view.h"
#include "quelva_ravureda/rich_text_editor/editor_configs/toolbar/keyboard_height_builder.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/media/utils/show_media_picker.h"
#include "quelva_ravureda/src/widgets/layout_kit.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QHBoxLayout>
#include <QGuiApplication>
#include <QScrollArea>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <QUrl>

#include <exception>

namespace ravureda {
namespace {

constexpr int kToolbarButtonSide = 40;
constexpr double kKeyboardToolbarThinStroke = 1.7;
constexpr double kKeyboardToolbarFilledStroke = 2.8;

const auto& keyboardToolbarTexts() {
  return LocaleSettings::instance().currentTranslations().merchantStoreProductsCreateView().bodyToolbar();
}

// The bar follows the system's appearance, not the app's theme: with no
// colour-scheme query in this Qt, the palette's window lightness stands in.
QColor keyboardToolbarInk() {
  const bool dark = QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
  return dark ? QColor(Qt::white) : QColor(Qt::black);
}

LineIcon keyboardToolbarIcon(KeyboardToolbarButton which) {
  switch (which) {
    case KeyboardToolbarButton::InsertImage: return LineIcon::image;
    case KeyboardToolbarButton::Bold: return LineIcon::formatBold;
    case KeyboardToolbarButton::Italics: return LineIcon::formatItalic;
    case KeyboardToolbarButton::Underline: return LineIcon::formatUnderline;
    case KeyboardToolbarButton::Strikethrough: return LineIcon::formatStrikethrough;
    case KeyboardToolbarButton::Header1: return LineIcon::header1;
    case KeyboardToolbarButton::Header2: return LineIcon::header2;
    case KeyboardToolbarButton::Paragraph: return LineIcon::paragraph;
    case KeyboardToolbarButton::OrderedList: return LineIcon::listNumbered;
    case KeyboardToolbarButton::UnorderedList: return LineIcon::listBulleted;
    case KeyboardToolbarButton::Blockquote: return LineIcon::quote;
    case KeyboardToolbarButton::HorizontalRule: break;
  }
  return LineIcon::horizontalRule;
}

// The pointer leads into the given list and holds only until that list changes. An id that is not
// in the list gives null, which callers must expect.
const BodyNode* keyboardToolbarNode(const QList<BodyNode>& nodes, const QUuid& id) {
  for (const BodyNode& node : nodes) {
    if (node.id == id) return &node;
  }
  return nullptr;
}

}  // namespace

std::array<bool, kKeyboardToolbarButtonCount> keyboardToolbarEnabled(const QList<BodyNode>& nodes,
                                                                      const std::optional<BodySelection>& selection) {
  // Starts with every button off, then each gets its own rule. For a caret in an ordered list
  // item, OrderedList and HorizontalRule stay off and the other ten come on.
  std::array<bool, kKeyboardToolbarButtonCount> enabled{};
  auto set = [&enabled](KeyboardToolbarButton button, bool on) { enabled[static_cast<int>(button)] = on; };
  set(KeyboardToolbarButton::InsertImage, true);
  // The node at the selection's extent decides for the whole range. No selection or an unknown id
  // gives null, which leaves just InsertImage enabled.
  const BodyNode* extent = selection ? keyboardToolbarNode(nodes, selection->extent.node) : nullptr;
  // Block changes need both ends in one node: a selection from node A to a text node B still
  // allows bold, but no header or list.
  const bool single = selection && selection->base.node == selection->extent.node;
  const auto* paragraph = extent ? std::get_if<BodyParagraph>(&extent->content) : nullptr;
  const auto* item = extent ? std::get_if<BodyListItem>(&extent->content) : nullptr;
  const bool text = paragraph != nullptr || item != nullptr;
  for (auto style : {KeyboardToolbarButton::Bold, KeyboardToolbarButton::Italics, KeyboardToolbarButton::Underline,
                     KeyboardToolbarButton::Strikethrough}) {
    set(style, text);
  }
  auto blockIs = [paragraph](BodyBlockType type) { return paragraph != nullptr && paragraph->blockType == type; };
  set(KeyboardToolbarButton::Header1, single && text && !blockIs(BodyBlockType::Header1));
  set(KeyboardToolbarButton::Header2, single && text && !blockIs(BodyBlockType::Header2));
  set(KeyboardToolbarButton::Paragraph, single && text);
  set(KeyboardToolbarButton::OrderedList, single && (paragraph != nullptr || (item && item->type != BodyListType::Ordered)));
  set(KeyboardToolbarButton::UnorderedList,
      single && (paragraph != nullptr || (item && item->type != BodyListType::Unordered)));
  set(KeyboardToolbarButton::Blockquote, single && text && !blockIs(BodyBlockType::Blockquote));
  set(KeyboardToolbarButton::HorizontalRule, single && paragraph != nullptr && paragraph->text.isEmpty());
  return enabled;
}

// A list item is another content type than a paragraph, so it is converted together with the block
// type, while a paragraph only has its type set. Other content is left alone.
void KeyboardEditingToolbarOperations::convertToHeader(BodyBlockType type) {
  const std::optional<BodySelection> selection = editor_->selection();
  if (!selection) return;
  const BodyNode* node = editor_->document().node(selection->extent.node);
  if (node == nullptr) return;
  if (std::holds_alternative<BodyListItem>(node->content)) {
    editor_->convertToParagraph(type);
  } else if (std::holds_alternative<BodyParagraph>(node->content)) {
    editor_->setParagraphBlockType(type);
  }
}

// Replaces the whole content of the node. Through the button this loses no text, as that is
// enabled just for an empty paragraph.
void KeyboardEditingToolbarOperations::convertToHr() {
  const std::optional<BodySelection> selection = editor_->selection();
  if (!selection) return;
  const QUuid id = selection->extent.node;
  // Stops here because without a matching node the edit would change nothing, yet the space would
  // still be typed.
  if (editor_->document().node(id) == nullptr) return;
  // Only the content is replaced and the id stays, so the caret built from that id still names
  // this node. Offset 3 is the end of "---", where the space typed next has to land.
  editor_->edit(
      [&id](QList<BodyNode>& nodes) {
        for (BodyNode& node : nodes) {
          if (node.id == id) node.content = BodyParagraph{AttributedText(QStringLiteral("---"))};
        }
      },
      BodySelection::collapsed({id, 3}));
  editor_->typeText(QStringLiteral(" "));
}

QCoro::Task<std::optional<QStringList>> LazyMediaPickerDialog::pickImages(QWidget* context) {
  MediaPickerOptions options;
  options.allowMultiSelect = true;
  options.allowCompression = true;
  options.initialPath = QString();
  options.allowedFileTypes =
      QStringList{QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"), QStringLiteral("gif"), QStringLiteral("webp")};
  const std::optional<QList<quelva::FileObject>> files = co_await showMediaPicker(context, QStringLiteral("/"), options, mediaPickerServicesOver(files_));
  // A picker without a result stays distinct from an empty choice: the caller stops on nullopt,
  // while an empty list inserts nothing.
  if (!files) co_return std::nullopt;
  QStringList urls;
  for (const quelva::FileObject& file : *files) urls.append(file.url());
  co_return urls;
}

// The editor is the parent as well as the target of the edits, so editor_ relies on the bar not
// outliving it. The height builder runs its lambda inside its own constructor, so editor_ and
// toolbarOps_ must be set before the body starts.
QuelvaKeyboardEditingToolbar::QuelvaKeyboardEditingToolbar(QuelvaProductBodyEditor* editor)
    : QFrame(editor), editor_(editor), toolbarOps_(editor) {
  setObjectName(QStringLiteral("quelvaKeyboardEditingToolbar"));
  setFixedHeight(48);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  // The bar stands at the bottom whatever the keyboard's height: the height
  // only makes it be built again.
  column->addWidget(new KeyboardHeightBuilder([this](QWidget*, double) { return buildToolbar(); }));
  bindTheme(this, [this] { applyTheming(); });
  // Every change of the selection or of the typing style.
  connect(editor, &QuelvaProductBodyEditor::selectionChanged, this, &QuelvaKeyboardEditingToolbar::refresh);
}

// Returns the bar without a parent; the height builder puts it into its layout and later deletes
// it. The previous bar goes only after the plain pointers to its buttons have been overwritten
// here.
QWidget* QuelvaKeyboardEditingToolbar::buildToolbar() {
  auto* bar = new QWidget;
  bar->setObjectName(QStringLiteral("keyboardToolbarBar"));
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  // The buttons that do not fit come by a swipe or the wheel, a button
  // a notch.
  auto* scroll = new SidewaysScrollArea(kToolbarButtonSide);
  // The bar never holds the focus: its buttons take none, and a focused
  // strip would hand the focus back to the text as the bar hides, which
  // places the caret again and brings the bar straight back.
  scroll->setFocusPolicy(Qt::NoFocus);
  auto* buttons = new QWidget;
  buttons->setObjectName(QStringLiteral("keyboardToolbarButtons"));
  auto* buttonRow = new QHBoxLayout(buttons);
  buttonRow->setContentsMargins(4, 0, 4, 0);
  buttonRow->setSpacing(2);
  struct KeyboardToolbarSpec {
    KeyboardToolbarButton which;
    const char* name;
    std::function<void()> run;
  };
  auto& ops = toolbarOps_;
  // The order here is the order on screen. Storage goes by enum value instead, so rows can move
  // without changing what button() returns. Every enum value needs a row, because refresh
  // dereferences all 12 entries.
  const QList<KeyboardToolbarSpec> specs{
      {KeyboardToolbarButton::InsertImage, "insertImage", [this] { showInsertImageDialog(); }},
      {KeyboardToolbarButton::Bold, "bold", [&ops] { ops.toggleBold(); }},
      {KeyboardToolbarButton::Italics, "italics", [&ops] { ops.toggleItalics(); }},
      {KeyboardToolbarButton::Underline, "underline", [&ops] { ops.toggleUnderline(); }},
      {KeyboardToolbarButton::Strikethrough, "strikethrough", [&ops] { ops.toggleStrikethrough(); }},
      {KeyboardToolbarButton::Header1, "header1", [&ops] { ops.convertToHeader1(); }},
      {KeyboardToolbarButton::Header2, "header2", [&ops] { ops.convertToHeader2(); }},
      {KeyboardToolbarButton::Paragraph, "paragraph", [&ops] { ops.convertToParagraph(); }},
      {KeyboardToolbarButton::OrderedList, "orderedList", [&ops] { ops.convertToOrderedListItem(); }},
      {KeyboardToolbarButton::UnorderedList, "unorderedList", [&ops] { ops.convertToUnorderedListItem(); }},
      {KeyboardToolbarButton::Blockquote, "blockquote", [&ops] { ops.convertToBlockquote(); }},
      {KeyboardToolbarButton::HorizontalRule, "horizontalRule", [&ops] { ops.convertToHr(); }},
  };
  for (const KeyboardToolbarSpec& spec : specs) {
    auto* button = new QToolButton;
    button->setObjectName(QStringLiteral("keyboardToolbar_") + QLatin1String(spec.name));
    button->setAutoRaise(true);
    button->setFixedSize(kToolbarButtonSide, kToolbarButtonSide);
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    connect(button, &QToolButton::clicked, this, spec.run);
    buttons_[static_cast<int>(spec.which)] = button;
    buttonRow->addWidget(button);
    if (spec.which == KeyboardToolbarButton::InsertImage) {
      auto* divider = new QFrame;
      divider->setObjectName(QStringLiteral("keyboardToolbarDivider"));
      divider->setFixedSize(1, 24);
      buttonRow->addWidget(divider);
    }
  }
  // Comes after the loop, so that the entry the lambda dereferences is filled. Going through
  // button() reaches the button now in the array, not one captured earlier.
  bindTexts(buttons, [this] {
    button(KeyboardToolbarButton::InsertImage)->setToolTip(keyboardToolbarTexts().insertImage());
  });
  // Takes up spare width, so the buttons stay together. Their row needs 513 pixels: 480 for 12
  // buttons, 1 for the divider, 24 for 12 gaps and 8 for the margins.
  buttonRow->addStretch();
  scroll->setWidget(buttons);
  row->addWidget(scroll, 1);
  auto* line = new QFrame;
  line->setObjectName(QStringLiteral("keyboardToolbarLine"));
  line->setFixedSize(1, 32);
  line->setStyleSheet(QStringLiteral("background: rgb(204, 204, 204);"));
  row->addWidget(line);
  closeButton_ = new QToolButton;
  closeButton_->setObjectName(QStringLiteral("keyboardToolbar_closeKeyboard"));
  closeButton_->setAutoRaise(true);
  closeButton_->setFixedSize(44, 40);
  closeButton_->setFocusPolicy(Qt::NoFocus);
  connect(closeButton_, &QToolButton::clicked, this, [this] { toolbarOps_.closeKeyboard(); });
  row->addWidget(closeButton_);
  // Theming comes first and gives every new button an icon. New buttons carry no active property,
  // which reads as false, so refresh then repaints just the styles that are on.
  applyTheming();
  refresh();
  return bar;
}

QToolButton* QuelvaKeyboardEditingToolbar::button(KeyboardToolbarButton which) const {
  return buttons_[static_cast<int>(which)];
}

// The bar follows the system's appearance, not the app's theme: with no
// colour-scheme query in this Qt, the palette's window lightness stands in.
void QuelvaKeyboardEditingToolbar::applyTheming() {
  const Theme& theme = currentTheme();
  const QColor ink = keyboardToolbarInk();
  const QColor disabled = withOpacity(ink, 50);
  setStyleSheet(QStringLiteral("#quelvaKeyboardEditingToolbar, #keyboardToolbarButtons, QScrollArea { background: %1; }"
                               "QToolButton { border: none; border-radius: 8px; }"
                               "#keyboardToolbarDivider { background: %2; }")
                    .arg(cssColor(theme.colorScheme.surfaceContainer), cssColor(disabled)));
  if (closeButton_ != nullptr) closeButton_->setIcon(lineIcon(LineIcon::keyboardHide, ink, 22));
  for (int i = 0; i < kKeyboardToolbarButtonCount; ++i) paintButtonIcon(static_cast<KeyboardToolbarButton>(i));
}

// The icon in the normal and the disabled colour; a style button that is on
// in its filled form and the theme's primary colour.
void QuelvaKeyboardEditingToolbar::paintButtonIcon(KeyboardToolbarButton which) {
  QToolButton* shown = button(which);
  if (shown == nullptr) return;
  const QColor ink = keyboardToolbarInk();
  const LineIcon glyph = keyboardToolbarIcon(which);
  const int size = which == KeyboardToolbarButton::Header2 ? 18 : 22;
  QIcon icon;
  if (shown->property("active").toBool()) {
    icon = lineIcon(glyph, currentTheme().colorScheme.primary, size, kKeyboardToolbarFilledStroke);
  } else {
    icon = lineIcon(glyph, ink, size, kKeyboardToolbarThinStroke);
    // Without pixmaps of its own for the disabled mode, the icon would get the style's greyed
    // version. The two ratios give a 22 pixel icon forms of 22 and 44 pixels, for normal and
    // high-density screens.
    const QIcon off = lineIcon(glyph, withOpacity(ink, 50), size, kKeyboardToolbarThinStroke);
    for (const double ratio : {1.0, 2.0}) icon.addPixmap(off.pixmap(QSize(size, size), ratio), QIcon::Disabled);
  }
  shown->setIcon(icon);
  shown->setIconSize(QSize(size, size));
}

void QuelvaKeyboardEditingToolbar::refresh() {
  const std::array<bool, kKeyboardToolbarButtonCount> enabled =
      keyboardToolbarEnabled(editor_->document().nodes(), editor_->selection());
  // There is no null check, so buildToolbar must have filled the whole array before the first
  // call.
  for (int i = 0; i < kKeyboardToolbarButtonCount; ++i) buttons_[i]->setEnabled(enabled[i]);
  const std::array<std::pair<KeyboardToolbarButton, bool>, 4> active{{
      {KeyboardToolbarButton::Bold, toolbarOps_.isBoldActive()},
      {KeyboardToolbarButton::Italics, toolbarOps_.isItalicsActive()},
      {KeyboardToolbarButton::Underline, toolbarOps_.isUnderlineActive()},
      {KeyboardToolbarButton::Strikethrough, toolbarOps_.isStrikethroughActive()},
  }};
  for (const auto& [which, on] : active) {
    QToolButton* styleButton = button(which);
    if (styleButton->property("active").toBool() == on) continue;
    // Set before painting, because paintButtonIcon chooses stroke and colour by this property.
    styleButton->setProperty("active", on);
    paintButtonIcon(which);
  }
}

QCoro::Task<void> QuelvaKeyboardEditingToolbar::showInsertImageDialog() {
  // The toolbar can be destroyed while the coroutine waits for the picker. The guarded pointer
  // then turns null, so it is tested before any member is used again.
  QPointer<QuelvaKeyboardEditingToolbar> self(this);
  // Stored before the wait, so getSelection can still give the selection of the click if the
  // editor's own has changed or been cleared by then.
  savedSelection_ = editor_->selection();
  ProductMediaPicker* picker = editor_->mediaPicker();
  if (picker == nullptr) co_return;
  const std::optional<QStringList> urls = co_await picker->pickImages(this);
  if (!self || !urls) co_return;
  const QStringList chosen = *urls;
  for (const QString& url : chosen) {
    if (!self) co_return;
    self->insertImageWithErrorHandling(url);
  }
}

void QuelvaKeyboardEditingToolbar::insertImageWithErrorHandling(const QString& url) {
  // Standard exceptions end in a message here and do not leave the method, so
  // showInsertImageDialog can go on with the next picture.
  try {
    const QUrl parsed(url, QUrl::StrictMode);
    if (url.isEmpty() || !parsed.isValid()) {
      showErrorSnackBar(keyboardToolbarTexts().invalidImageUrl());
      return;
    }
    ensureParagraphSelection();
    const std::optional<BodySelection> selection = getSelection();
    if (!selection) {
      showErrorSnackBar(keyboardToolbarTexts().noValidSelection());
      return;
    }
    const BodyDocument& document = editor_->document();
    const BodyNode* node = document.node(selection->extent.node);
    // Outside a paragraph the picture goes to the end of the document behind a new empty
    // paragraph, so 3 nodes become 5. An empty document only gets a message.
    if (node == nullptr || !std::holds_alternative<BodyParagraph>(node->content)) {
      if (document.nodes().isEmpty()) {
        showErrorSnackBar(keyboardToolbarTexts().noInsertPosition());
        return;
      }
      editor_->edit([&url](QList<BodyNode>& nodes) {
        nodes.append(BodyNode::make(BodyParagraph{}));
        nodes.append(BodyNode::make(BodyImage{url, {}, {}}));
      });
      return;
    }
    // A refusal and a standard exception from the editor count alike: both leave this false and
    // lead to the insertion by id below.
    bool inserted = false;
    try {
      inserted = editor_->insertImageAtCaret(url);
    } catch (const std::exception&) {
      inserted = false;
    }
    if (!inserted) {
      const QUuid after = node->id;
      editor_->edit([&url, &after](QList<BodyNode>& nodes) {
        // The picture goes right behind the paragraph: found at index 2, it lands at 3. The loop
        // ends at once, as the list has just grown.
        for (qsizetype i = 0; i < nodes.size(); ++i) {
          if (nodes[i].id == after) {
            nodes.insert(i + 1, BodyNode::make(BodyImage{url, {}, {}}));
            return;
          }
        }
      });
    }
  } catch (const std::exception& error) {
    showErrorSnackBar(keyboardToolbarTexts().errorInsertingImage(QString::fromUtf8(error.what())));
  }
}

// The selection stored when the picker was opened wins over the live one. Without a stored one, as
// when a picture is inserted without the dialog, the editor's current selection is used.
std::optional<BodySelection> QuelvaKeyboardEditingToolbar::getSelection() const {
  if (savedSelection_) return savedSelection_;
  return editor_->selection();
}

// Changes nothing for an empty document, an unknown node or a selection already in a paragraph.
// Otherwise the caret goes to the end of the last node if that is a paragraph, or else into a new
// one.
void QuelvaKeyboardEditingToolbar::ensureParagraphSelection() {
  const BodyDocument& document = editor_->document();
  if (document.nodes().isEmpty()) return;
  const std::optional<BodySelection> selection = getSelection();
  QUuid anchor = document.nodes().last().id;
  if (selection) {
    const BodyNode* node = document.node(selection->extent.node);
    if (node == nullptr || std::holds_alternative<BodyParagraph>(node->content)) return;
    anchor = node->id;
  }
  const BodyNode& target = document.nodes().last();
  if (const auto* paragraph = std::get_if<BodyParagraph>(&target.content)) {
    editor_->setSelection(BodySelection::collapsed({target.id, int(paragraph->text.text().size())}));
    return;
  }
  // Made before the edit because its id is needed twice, for the inserted node and for the caret
  // that the edit places in it.
  BodyNode fresh = BodyNode::make(BodyParagraph{});
  const BodyPosition caret{fresh.id, 0};
  editor_->edit(
      [&anchor, &fresh](QList<BodyNode>& nodes) {
        for (qsizetype i = 0; i < nodes.size(); ++i) {
          if (nodes[i].id == anchor) {
            nodes.insert(i + 1, fresh);
            return;
          }
        }
      },
      BodySelection::collapsed(caret));
}

void QuelvaKeyboardEditingToolbar::showErrorSnackBar(const QString& text) {
  SnackbarContextX::showSnackBar(this, text, std::nullopt, currentTheme().colorScheme.error, std::chrono::seconds(3));
}

}  // namespace ravureda

#include "moc_quelva_keyboard_editing_toolbar.cpp"
