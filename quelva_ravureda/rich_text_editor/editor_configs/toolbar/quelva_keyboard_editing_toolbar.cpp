#include "quelva_ravureda/rich_text_editor/editor_configs/toolbar/quelva_keyboard_editing_toolbar.h"

#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/media/utils/show_media_picker.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QHBoxLayout>
#include <QGuiApplication>
#include <QScrollArea>
#include <QStyle>
#include <QToolButton>
#include <QUrl>

#include <exception>

namespace ravureda {
namespace {

const BodyNode* keyboardToolbarNode(const QList<BodyNode>& nodes, const QUuid& id) {
  for (const BodyNode& node : nodes) {
    if (node.id == id) return &node;
  }
  return nullptr;
}

}  // namespace

std::array<bool, kKeyboardToolbarButtonCount> keyboardToolbarEnabled(const QList<BodyNode>& nodes,
                                                                      const std::optional<BodySelection>& selection) {
  std::array<bool, kKeyboardToolbarButtonCount> enabled{};
  auto set = [&enabled](KeyboardToolbarButton button, bool on) { enabled[static_cast<int>(button)] = on; };
  set(KeyboardToolbarButton::InsertImage, true);
  const BodyNode* extent = selection ? keyboardToolbarNode(nodes, selection->extent.node) : nullptr;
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

void KeyboardEditingToolbarOperations::convertToHr() {
  const std::optional<BodySelection> selection = editor_->selection();
  if (!selection) return;
  const QUuid id = selection->extent.node;
  if (editor_->document().node(id) == nullptr) return;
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
  const std::optional<QList<quelva::FileObject>> files = co_await showMediaPicker(context, QStringLiteral("/"), options);
  if (!files) co_return std::nullopt;
  QStringList urls;
  for (const quelva::FileObject& file : *files) urls.append(file.url());
  co_return urls;
}

QuelvaKeyboardEditingToolbar::QuelvaKeyboardEditingToolbar(QuelvaProductBodyEditor* editor)
    : QFrame(editor), editor_(editor), toolbarOps_(editor) {
  setObjectName(QStringLiteral("quelvaKeyboardEditingToolbar"));
  setFixedHeight(48);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  auto* scroll = new QScrollArea;
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* buttons = new QWidget;
  buttons->setObjectName(QStringLiteral("keyboardToolbarButtons"));
  auto* buttonRow = new QHBoxLayout(buttons);
  buttonRow->setContentsMargins(4, 0, 4, 0);
  buttonRow->setSpacing(2);
  struct KeyboardToolbarSpec {
    KeyboardToolbarButton which;
    const char* name;
    QString label;
    std::function<void()> run;
  };
  auto& ops = toolbarOps_;
  const QList<KeyboardToolbarSpec> specs{
      {KeyboardToolbarButton::InsertImage, "insertImage", {}, [this] { showInsertImageDialog(); }},
      {KeyboardToolbarButton::Bold, "bold", QStringLiteral("B"), [&ops] { ops.toggleBold(); }},
      {KeyboardToolbarButton::Italics, "italics", QStringLiteral("I"), [&ops] { ops.toggleItalics(); }},
      {KeyboardToolbarButton::Underline, "underline", QStringLiteral("U"), [&ops] { ops.toggleUnderline(); }},
      {KeyboardToolbarButton::Strikethrough, "strikethrough", QStringLiteral("S"), [&ops] { ops.toggleStrikethrough(); }},
      {KeyboardToolbarButton::Header1, "header1", QStringLiteral("H1"), [&ops] { ops.convertToHeader1(); }},
      {KeyboardToolbarButton::Header2, "header2", QStringLiteral("H2"), [&ops] { ops.convertToHeader2(); }},
      {KeyboardToolbarButton::Paragraph, "paragraph", QStringLiteral("\u00B6"), [&ops] { ops.convertToParagraph(); }},
      {KeyboardToolbarButton::OrderedList, "orderedList", QStringLiteral("1."), [&ops] { ops.convertToOrderedListItem(); }},
      {KeyboardToolbarButton::UnorderedList, "unorderedList", QStringLiteral("\u2022"),
       [&ops] { ops.convertToUnorderedListItem(); }},
      {KeyboardToolbarButton::Blockquote, "blockquote", QStringLiteral("\u201D"), [&ops] { ops.convertToBlockquote(); }},
      {KeyboardToolbarButton::HorizontalRule, "horizontalRule", QStringLiteral("\u2015"), [&ops] { ops.convertToHr(); }},
  };
  for (const KeyboardToolbarSpec& spec : specs) {
    auto* button = new QToolButton;
    button->setObjectName(QStringLiteral("keyboardToolbar_") + QLatin1String(spec.name));
    button->setAutoRaise(true);
    button->setFixedSize(34, 40);
    button->setFocusPolicy(Qt::NoFocus);
    if (!spec.label.isEmpty()) button->setText(spec.label);
    if (spec.which == KeyboardToolbarButton::InsertImage) button->setToolTip(QStringLiteral("Insert image"));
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
  applyTheming();
  bindTheme(this, [this] { applyTheming(); });
}

QToolButton* QuelvaKeyboardEditingToolbar::button(KeyboardToolbarButton which) const {
  return buttons_[static_cast<int>(which)];
}

// The bar follows the system's appearance, not the app's theme: with no
// colour-scheme query in this Qt, the palette's window lightness stands in.
void QuelvaKeyboardEditingToolbar::applyTheming() {
  const Theme& theme = currentTheme();
  const bool dark = QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
  const QColor ink = dark ? QColor(Qt::white) : QColor(Qt::black);
  const QColor disabled = withOpacity(ink, 50);
  setStyleSheet(QStringLiteral("#quelvaKeyboardEditingToolbar, #keyboardToolbarButtons, QScrollArea { background: %1; }"
                               "QToolButton { color: %2; font-size: 15px; border: none; border-radius: 8px; }"
                               "QToolButton:disabled { color: %3; }"
                               "QToolButton[active=\"true\"] { color: %4; background: %5; font-weight: 800; }"
                               "#keyboardToolbarDivider { background: %3; }")
                    .arg(cssColor(theme.colorScheme.surfaceContainer), cssColor(ink), cssColor(disabled),
                         cssColor(theme.colorScheme.primary), cssColor(withAlpha(theme.colorScheme.primary, 36))));
  button(KeyboardToolbarButton::InsertImage)->setIcon(lineIcon(LineIcon::image, ink, 20));
  closeButton_->setIcon(lineIcon(LineIcon::unfold, ink, 20));
  auto setFont = [this](KeyboardToolbarButton which, int size, auto apply) {
    QFont font = button(which)->font();
    font.setPixelSize(size);
    apply(font);
    button(which)->setFont(font);
  };
  setFont(KeyboardToolbarButton::Bold, 16, [](QFont& f) { f.setBold(true); });
  setFont(KeyboardToolbarButton::Italics, 16, [](QFont& f) { f.setItalic(true); });
  setFont(KeyboardToolbarButton::Underline, 16, [](QFont& f) { f.setUnderline(true); });
  setFont(KeyboardToolbarButton::Strikethrough, 16, [](QFont& f) { f.setStrikeOut(true); });
  setFont(KeyboardToolbarButton::Header2, 13, [](QFont&) {});
}

void QuelvaKeyboardEditingToolbar::refresh() {
  const std::array<bool, kKeyboardToolbarButtonCount> enabled =
      keyboardToolbarEnabled(editor_->document().nodes(), editor_->selection());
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
    styleButton->setProperty("active", on);
    styleButton->style()->unpolish(styleButton);
    styleButton->style()->polish(styleButton);
  }
}

QCoro::Task<void> QuelvaKeyboardEditingToolbar::showInsertImageDialog() {
  QPointer<QuelvaKeyboardEditingToolbar> self(this);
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
  try {
    const QUrl parsed(url, QUrl::StrictMode);
    if (url.isEmpty() || !parsed.isValid()) {
      showErrorSnackBar(QStringLiteral("Invalid image URL"));
      return;
    }
    ensureParagraphSelection();
    const std::optional<BodySelection> selection = getSelection();
    if (!selection) {
      showErrorSnackBar(QStringLiteral("Could not create a valid selection for image insertion"));
      return;
    }
    const BodyDocument& document = editor_->document();
    const BodyNode* node = document.node(selection->extent.node);
    if (node == nullptr || !std::holds_alternative<BodyParagraph>(node->content)) {
      if (document.nodes().isEmpty()) {
        showErrorSnackBar(QStringLiteral("Could not find a valid position to insert the image"));
        return;
      }
      editor_->edit([&url](QList<BodyNode>& nodes) {
        nodes.append(BodyNode::make(BodyParagraph{}));
        nodes.append(BodyNode::make(BodyImage{url, {}, {}}));
      });
      return;
    }
    bool inserted = false;
    try {
      inserted = editor_->insertImageAtCaret(url);
    } catch (const std::exception&) {
      inserted = false;
    }
    if (!inserted) {
      const QUuid after = node->id;
      editor_->edit([&url, &after](QList<BodyNode>& nodes) {
        for (qsizetype i = 0; i < nodes.size(); ++i) {
          if (nodes[i].id == after) {
            nodes.insert(i + 1, BodyNode::make(BodyImage{url, {}, {}}));
            return;
          }
        }
      });
    }
  } catch (const std::exception& error) {
    showErrorSnackBar(QStringLiteral("Error inserting image: ") + QString::fromUtf8(error.what()));
  }
}

std::optional<BodySelection> QuelvaKeyboardEditingToolbar::getSelection() const {
  if (savedSelection_) return savedSelection_;
  return editor_->selection();
}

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
