// The body editor as the merchant uses it, against the document model: a
// generated document (every kind of node, nested styles, both kinds of line
// break, Arabic and Latin, emoji, text that looks like Markdown, U+FEFF) is
// loaded into the editor, typed into, pasted into and deleted from with key
// events at random places, edits undone with Ctrl+Z, styled and converted
// with the toolbar's buttons pressed on the window, blocks joined with
// Backspace and Delete at their edges and beside pictures and rules; the body it saves is the body of the same edits
// made on the model, and opened again the editor shows that body, one block
// a node.

#include "quelva_ravureda/rich_text_editor/editor_configs/demo_mobile_editing_android/quelva_product_body_editor.h"
#include "quelva_ravureda/rich_text_editor/editor_configs/toolbar/quelva_keyboard_editing_toolbar.h"
#include "quelva_ravureda/src/stores/views/product/body_markdown_reader.h"
#include "quelva_ravureda/src/stores/views/product/body_markdown_writer.h"
#include "quelva_ravureda/src/stores/views/product/product_body_editor/product_body_editor.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"

#include <gtest/gtest.h>
#include <rapidcheck.h>
#include <rapidcheck/gtest.h>

#include <QApplication>
#include <QHash>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolButton>

#include <array>
#include <bitset>
#include <vector>

namespace ravureda {
namespace {

using common_views_test::pressOnScreen;

// ---- the document model: one character at a time ----

struct ModelCharStyle {
  std::bitset<6> on;
  QString url;
};

std::vector<ModelCharStyle> modelStyles(const AttributedText& text) {
  std::vector<ModelCharStyle> styles(static_cast<size_t>(text.text().size()));
  for (const BodySpan& span : text.spans()) {
    for (int i = span.start; i < span.end; ++i) {
      styles[static_cast<size_t>(i)].on.set(static_cast<size_t>(span.attribution));
      if (span.attribution == BodyAttribution::Link) styles[static_cast<size_t>(i)].url = span.url;
    }
  }
  return styles;
}

AttributedText modelText(const QString& text, const std::vector<ModelCharStyle>& styles) {
  QList<BodySpan> spans;
  for (size_t a = 0; a < 6; ++a) {
    const auto attribution = static_cast<BodyAttribution>(a);
    for (size_t i = 0; i < styles.size();) {
      if (!styles[i].on.test(a)) {
        ++i;
        continue;
      }
      size_t end = i + 1;
      while (end < styles.size() && styles[end].on.test(a) &&
             (attribution != BodyAttribution::Link || styles[end].url == styles[i].url))
        ++end;
      spans.append(BodySpan{attribution, int(i), int(end), attribution == BodyAttribution::Link ? styles[i].url : QString()});
      i = end;
    }
  }
  return AttributedText(text, spans);
}

AttributedText* modelTextOf(BodyNode& node) {
  if (auto* paragraph = std::get_if<BodyParagraph>(&node.content)) return &paragraph->text;
  if (auto* item = std::get_if<BodyListItem>(&node.content)) return &item->text;
  return nullptr;
}

bool modelIsCode(const BodyNode& node) {
  const auto* paragraph = std::get_if<BodyParagraph>(&node.content);
  return paragraph != nullptr && paragraph->blockType == BodyBlockType::Code;
}

// The styles the text edit shows, a character each: the document's own
// after each drawing, and then what the edits give (the document drops bold
// and italics from white space at their ends, the text edit keeps them for
// the next key typed beside it).
using ModelShown = QHash<QUuid, std::vector<ModelCharStyle>>;

std::vector<ModelCharStyle>& modelShownOf(ModelShown& shown, BodyNode& node) {
  auto it = shown.find(node.id);
  if (it == shown.end()) it = shown.insert(node.id, modelStyles(*modelTextOf(node)));
  return *it;
}

// What typing or pasting at `at` does to the node: the new characters take
// the style shown on the character before them (on the first one at the
// start), and their line breaks are hard breaks (line ends in code).
void modelInsert(ModelShown& shown, BodyNode& node, int at, QString inserted) {
  AttributedText* text = modelTextOf(node);
  std::vector<ModelCharStyle>& styles = modelShownOf(shown, node);
  const ModelCharStyle style = styles.empty() ? ModelCharStyle{} : styles[static_cast<size_t>(at > 0 ? at - 1 : 0)];
  inserted.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  for (QChar& c : inserted)
    if (c == u'\n' || c == u'\r' || c == QChar(kBodyHardBreak)) c = modelIsCode(node) ? QChar(kBodySoftBreak) : QChar(kBodyHardBreak);
  QString chars = text->text();
  chars.insert(at, inserted);
  styles.insert(styles.begin() + at, static_cast<size_t>(inserted.size()), style);
  *text = modelText(chars, styles);
}

void modelRemove(ModelShown& shown, BodyNode& node, int from, int to) {
  AttributedText* text = modelTextOf(node);
  std::vector<ModelCharStyle>& styles = modelShownOf(shown, node);
  styles.erase(styles.begin() + from, styles.begin() + to);
  *text = modelText(QString(text->text()).remove(from, to - from), styles);
}

void modelStyle(ModelShown& shown, BodyNode& node, int from, int to, BodyAttribution attribution, bool on) {
  AttributedText* text = modelTextOf(node);
  std::vector<ModelCharStyle>& styles = modelShownOf(shown, node);
  for (int i = from; i < to; ++i) styles[static_cast<size_t>(i)].on.set(static_cast<size_t>(attribution), on);
  *text = modelText(text->text(), styles);
}

bool modelIsObject(const BodyNode& node) {
  return std::holds_alternative<BodyImage>(node.content) || std::holds_alternative<BodyHorizontalRule>(node.content);
}

bool modelIsEmptyText(BodyNode& node) {
  const AttributedText* text = modelTextOf(node);
  return text != nullptr && text->isEmpty();
}

// Two blocks of text joined: the second's characters after the first's, in
// the first (code takes them as lines, without styles).
void modelJoin(BodyNode& first, BodyNode& second) {
  AttributedText* head = modelTextOf(first);
  const AttributedText* tail = modelTextOf(second);
  std::vector<ModelCharStyle> styles = modelStyles(*head);
  QString tailText = tail->text();
  std::vector<ModelCharStyle> tailStyles = modelStyles(*tail);
  if (modelIsCode(first)) {
    tailText.replace(QChar(kBodyHardBreak), QChar(kBodySoftBreak));
    tailStyles.assign(tailStyles.size(), ModelCharStyle{});
  }
  styles.insert(styles.end(), tailStyles.begin(), tailStyles.end());
  *head = modelText(head->text() + tailText, styles);
}

// ---- generated documents ----

// A whole number in [low, high), all of them as likely from the first case on
// (rapidcheck's ranges grow with the case).
int editorPropertyPick(int low, int high) { return *rc::gen::resize(100, rc::gen::inRange(low, high)); }

const QStringList& editorPropertyPieces() {
  static const QStringList pieces{
      "Robe", "kabyle", "brodée", "100", "DA", "منتج", "جديد", "قفطان", "تطريز", "Tailles S à XL", "x",
      "# ", "* ", "- ", "1. ", "> ", "**", "_", "`", "~", "\u00AC", "[a](b)", "![i](p.png)", "<b>", "&amp;", "\\",
      "😀", "👍🏽", "\uFEFF", "\u200F", "\u00A0", ".", "،", "!"};
  return pieces;
}

QString editorPropertyText(bool lines) {
  const int count = editorPropertyPick(0, 8);
  QString out;
  for (int w = 0; w < count; ++w) {
    if (w > 0) {
      const int join = editorPropertyPick(0, 10);
      out += join < 2 ? QString() : join < 7 || !lines ? QStringLiteral(" ") : join < 8 ? QStringLiteral("\n")
                                                                                  : QString(QChar(kBodyHardBreak));
    }
    out += editorPropertyPieces()[editorPropertyPick(0, int(editorPropertyPieces().size()))];
  }
  return out;
}

AttributedText editorPropertyAttributed() {
  const QString text = editorPropertyText(true);
  QList<BodySpan> spans;
  if (text.isEmpty()) return AttributedText(text);
  const int count = editorPropertyPick(0, 4);
  for (int s = 0; s < count; ++s) {
    int start = editorPropertyPick(0, int(text.size()));
    int end = editorPropertyPick(start + 1, int(text.size()) + 1);
    if (text[start].isLowSurrogate()) --start;
    if (end < text.size() && text[end].isLowSurrogate()) ++end;
    // Links are kept for the Markdown round trips; here the styles the
    // toolbar sets, and code, nest.
    const auto attribution = static_cast<BodyAttribution>(editorPropertyPick(0, 5));
    spans.append(BodySpan{attribution, start, end, {}});
  }
  return AttributedText(text, spans);
}

QList<BodyNode> editorPropertyNodes() {
  QList<BodyNode> nodes;
  const int count = editorPropertyPick(1, 7);
  int lastIndent = -1;
  for (int n = 0; n < count; ++n) {
    const int kind = editorPropertyPick(0, 12);
    if (kind < 6) {
      const auto type = static_cast<BodyBlockType>(editorPropertyPick(0, 9));
      const AttributedText text = type == BodyBlockType::Code ? AttributedText(editorPropertyText(true).replace(QChar(kBodyHardBreak), u'\n'))
                                                              : editorPropertyAttributed();
      nodes.append(BodyNode::make(BodyParagraph{text, type, {}}));
      lastIndent = -1;
    } else if (kind < 10) {
      const int indent = editorPropertyPick(0, lastIndent + 2);
      lastIndent = indent;
      const auto type = editorPropertyPick(0, 2) == 0 ? BodyListType::Unordered : BodyListType::Ordered;
      nodes.append(BodyNode::make(BodyListItem{type, editorPropertyAttributed(), indent}));
    } else if (kind == 10) {
      nodes.append(BodyNode::make(BodyImage{QStringLiteral("https://cdn.q.dz/p/%1.png").arg(n), editorPropertyText(false), {}}));
      lastIndent = -1;
    } else {
      nodes.append(BodyNode::make(BodyHorizontalRule{}));
      lastIndent = -1;
    }
  }
  return nodes;
}

// A stored body in Markdown, with the spellings of line breaks other clients
// write: soft breaks, two spaces and a backslash before a line end.
QString editorPropertyStoredBody() {
  static const QStringList pieces{"Livraison vers les 58 wilayas", "Paiement à la livraison", "منتج جديد", "😀",
                                  "\n",  "\n", "  \n", "\\\n", "\n\n", "> ",  "- ", "# ", "**gras**", "\uFEFF",
                                  "```\ncode\nligne\n```\n"};
  QString out;
  const int count = editorPropertyPick(1, 12);
  for (int i = 0; i < count; ++i) out += pieces[editorPropertyPick(0, int(pieces.size()))];
  return out;
}

// ---- the editor, driven as a person does ----

struct EditorUnderTest {
  explicit EditorUnderTest(const QList<BodyNode>& nodes) : document(nodes) {
    editor = std::make_unique<QuelvaProductBodyEditor>(&document, [](BodyDocument&) {});
    editor->resize(1000, 700);
    editor->show();
    QApplication::processEvents();
  }
  [[nodiscard]] QTextEdit* text() const { return editor->textEdit(); }
  BodyDocument document;
  std::unique_ptr<QuelvaProductBodyEditor> editor;
};

// Every block's text as the node's text shows in it.
QStringList editorPropertyShownBlocks(const QuelvaProductBodyEditor& editor) {
  QStringList blocks;
  for (QTextBlock block = editor.textEdit()->document()->begin(); block.isValid(); block = block.next())
    blocks.append(block.text());
  return blocks;
}

QStringList editorPropertyExpectedBlocks(const QList<BodyNode>& nodes) {
  QStringList blocks;
  for (const BodyNode& node : nodes) {
    QString shown;
    if (const auto* paragraph = std::get_if<BodyParagraph>(&node.content)) shown = paragraph->text.text();
    else if (const auto* item = std::get_if<BodyListItem>(&node.content)) shown = item->text.text();
    else shown = QString(QChar::ObjectReplacementCharacter);
    blocks.append(shown.replace(u'\n', QChar(kBodyHardBreak)));
  }
  return blocks;
}

// An offset of the node's text that does not split a character of two code units.
int editorPropertyOffset(const QString& text, int lowest) {
  int offset = editorPropertyPick(lowest, int(text.size()) + 1);
  if (offset > 0 && offset < text.size() && text[offset].isLowSurrogate()) --offset;
  offset = std::max(offset, std::min(lowest, int(text.size())));
  // Raised to the lowest, it may fall inside a pair again: after it then.
  if (offset > 0 && offset < text.size() && text[offset].isLowSurrogate()) ++offset;
  return offset;
}

void editorPropertyKey(QWidget* widget, Qt::Key key, const QString& text = {}, Qt::KeyboardModifiers modifiers = {}) {
  QTest::sendKeyEvent(QTest::Click, widget, key, text, modifiers);
}

RC_GTEST_PROP(QuelvaProductBodyEditorProperty, EditsThroughTheWindowSaveWhatTheModelSays, ()) {
  QList<BodyNode> model = editorPropertyPick(0, 3) == 0 ? readMarkdownBodyNodes(editorPropertyStoredBody()) : editorPropertyNodes();
  EditorUnderTest under(model);
  RC_ASSERT(editorPropertyShownBlocks(*under.editor) == editorPropertyExpectedBlocks(model));
  ModelShown shown;
  QStringList done;
  const int steps = editorPropertyPick(1, 7);
  for (int step = 0; step < steps; ++step) {
    std::vector<qsizetype> textNodes;
    for (qsizetype i = 0; i < model.size(); ++i)
      if (modelTextOf(model[i]) != nullptr) textNodes.push_back(i);
    if (textNodes.empty()) break;
    const qsizetype index = textNodes[static_cast<size_t>(editorPropertyPick(0, int(textNodes.size())))];
    BodyNode& node = model[index];
    const QString chars = modelTextOf(node)->text();
    const QUuid id = node.id;
    const int action = editorPropertyPick(0, 11);
    if (action == 0) {
      // A key typed: Latin, Arabic, Markdown's own signs (a space would be a
      // typing shortcut).
      static const QStringList keys{"a", "é", "ب", "ة", "!", "#", "*", "1", "-", "\u00AC", "~"};
      const QString key = keys[editorPropertyPick(0, int(keys.size()))];
      const int at = editorPropertyOffset(chars, 0);
      under.editor->setSelection(BodySelection::collapsed({id, at}));
      editorPropertyKey(under.text(), Qt::Key_unknown, key);
      modelInsert(shown, node, at, key);
      done.append(QStringLiteral("type %1 at %2:%3").arg(key).arg(index).arg(at));
    } else if (action == 1) {
      // An emoji from the input method.
      const int at = editorPropertyOffset(chars, 0);
      under.editor->setSelection(BodySelection::collapsed({id, at}));
      QInputMethodEvent event;
      event.setCommitString(QStringLiteral("😀"));
      QApplication::sendEvent(under.text(), &event);
      modelInsert(shown, node, at, QStringLiteral("😀"));
      done.append(QStringLiteral("emoji at %1:%2").arg(index).arg(at));
    } else if (action == 2) {
      const int at = editorPropertyOffset(chars, 0);
      under.editor->setSelection(BodySelection::collapsed({id, at}));
      editorPropertyKey(under.text(), Qt::Key_Return, {}, Qt::ShiftModifier);
      modelInsert(shown, node, at, QString(QChar(kBodyHardBreak)));
      done.append(QStringLiteral("shift+enter at %1:%2").arg(index).arg(at));
    } else if (action == 3) {
      static const QStringList pastes{"Ligne 1\nLigne 2", "a\r\nb", "\n\n", "# Titre\n- item", "منتج\u2028جديد",
                                      "**x**", "😀😀", "x\n"};
      const QString pasted = pastes[editorPropertyPick(0, int(pastes.size()))];
      const int at = editorPropertyOffset(chars, 0);
      under.editor->setSelection(BodySelection::collapsed({id, at}));
      QGuiApplication::clipboard()->setText(pasted);
      editorPropertyKey(under.text(), Qt::Key_V, {}, Qt::ControlModifier);
      modelInsert(shown, node, at, pasted);
      done.append(QStringLiteral("paste at %1:%2").arg(index).arg(at));
    } else if (action == 4 && !chars.isEmpty()) {
      // Backspace inside the text (at its start it would join two nodes).
      const int at = editorPropertyOffset(chars, 1);
      under.editor->setSelection(BodySelection::collapsed({id, at}));
      editorPropertyKey(under.text(), Qt::Key_Backspace);
      const int from = at >= 2 && chars[at - 1].isLowSurrogate() && chars[at - 2].isHighSurrogate() ? at - 2 : at - 1;
      modelRemove(shown, node, from, at);
      done.append(QStringLiteral("backspace at %1:%2").arg(index).arg(at));
    } else if (action == 5 && !chars.isEmpty()) {
      // A range selected and deleted.
      const int from = editorPropertyOffset(chars, 0);
      const int to = std::max(from, editorPropertyOffset(chars, from));
      if (from == to) continue;
      under.editor->setSelection(BodySelection{{id, from}, {id, to}});
      editorPropertyKey(under.text(), Qt::Key_Delete);
      if (from < to) modelRemove(shown, node, from, to);
      done.append(QStringLiteral("delete %1:%2-%3").arg(index).arg(from).arg(to));
    } else if (action == 6 && !chars.isEmpty()) {
      // A style button over a range.
      int from = editorPropertyOffset(chars, 0);
      int to = editorPropertyOffset(chars, 0);
      if (from > to) std::swap(from, to);
      if (from == to) continue;
      under.editor->setSelection(BodySelection{{id, from}, {id, to}});
      static constexpr std::array<std::pair<KeyboardToolbarButton, BodyAttribution>, 4> styles{{
          {KeyboardToolbarButton::Bold, BodyAttribution::Bold},
          {KeyboardToolbarButton::Italics, BodyAttribution::Italics},
          {KeyboardToolbarButton::Underline, BodyAttribution::Underline},
          {KeyboardToolbarButton::Strikethrough, BodyAttribution::Strikethrough},
      }};
      const auto [button, attribution] = styles[static_cast<size_t>(editorPropertyPick(0, 4))];
      const bool on = !under.editor->selectionHasAttribution(attribution);
      pressOnScreen(under.editor->toolbar()->button(button));
      modelStyle(shown, node, from, to, attribution, on);
      done.append(QStringLiteral("style %1 %2 over %3:%4-%5").arg(int(attribution)).arg(on).arg(index).arg(from).arg(to));
    } else if (action == 8) {
      // An edit and Ctrl+Z: the node is as it was.
      under.text()->document()->clearUndoRedoStacks();
      const int kind = editorPropertyPick(0, chars.isEmpty() ? 3 : 4);
      const int at = editorPropertyOffset(chars, kind == 3 ? 1 : 0);
      under.editor->setSelection(BodySelection::collapsed({id, at}));
      if (kind == 0) {
        editorPropertyKey(under.text(), Qt::Key_unknown, QStringLiteral("ب"));
      } else if (kind == 1) {
        editorPropertyKey(under.text(), Qt::Key_Return, {}, Qt::ShiftModifier);
      } else if (kind == 2) {
        QGuiApplication::clipboard()->setText(QStringLiteral("x\ny"));
        editorPropertyKey(under.text(), Qt::Key_V, {}, Qt::ControlModifier);
      } else {
        editorPropertyKey(under.text(), Qt::Key_Backspace);
      }
      editorPropertyKey(under.text(), Qt::Key_Z, {}, Qt::ControlModifier);
      done.append(QStringLiteral("undo %1 at %2:%3").arg(kind).arg(index).arg(at));
    } else if (action == 9) {
      // Backspace at the node's start or Delete at its end: two blocks of
      // text join, beside a picture or rule only an empty one goes, and a
      // list item's start makes it a paragraph.
      const bool backward = editorPropertyPick(0, 2) == 0;
      under.editor->setSelection(BodySelection::collapsed({id, backward ? 0 : int(chars.size())}));
      editorPropertyKey(under.text(), backward ? Qt::Key_Backspace : Qt::Key_Delete);
      // The text is drawn anew from the document where the nodes changed.
      const qsizetype before = model.size();
      const bool item = std::holds_alternative<BodyListItem>(node.content);
      if (backward && item) {
        node.content = BodyParagraph{*modelTextOf(node), BodyBlockType::Paragraph, {}};
      } else if (const qsizetype other = backward ? index - 1 : index + 1; other >= 0 && other < model.size()) {
        if (!modelIsObject(model[other])) {
          const qsizetype first = std::min(index, other);
          modelJoin(model[first], model[first + 1]);
          model.removeAt(first + 1);
        } else if (chars.isEmpty()) {
          model.removeAt(index);
        }
      }
      if ((backward && item) || model.size() != before) shown.clear();
      done.append(QStringLiteral("%1 at the edge of %2").arg(backward ? "backspace" : "delete").arg(index));
    } else if (action == 10) {
      // The keys at a picture or rule: on its far side Backspace or Delete
      // takes only an empty block of text beside it, on its near side or
      // with it selected they take it whole.
      std::vector<qsizetype> objects;
      for (qsizetype i = 0; i < model.size(); ++i)
        if (modelIsObject(model[i])) objects.push_back(i);
      if (objects.empty()) continue;
      const qsizetype at = objects[static_cast<size_t>(editorPropertyPick(0, int(objects.size())))];
      const QUuid object = model[at].id;
      // 0: Backspace before it, 1: Delete before it, 2: Delete after it,
      // 3: Backspace after it, 4: it selected.
      const int kind = editorPropertyPick(0, 5);
      if (kind == 4) under.editor->setSelection(BodySelection{{object, 0}, {object, 1}});
      else under.editor->setSelection(BodySelection::collapsed({object, kind < 2 ? 0 : 1}));
      const bool backward = kind == 0 || kind == 3 || (kind == 4 && editorPropertyPick(0, 2) == 0);
      editorPropertyKey(under.text(), backward ? Qt::Key_Backspace : Qt::Key_Delete);
      const qsizetype before = model.size();
      const bool whole = kind == 1 || kind >= 3;
      if (whole) {
        model.removeAt(at);
        if (model.isEmpty()) model = under.document.nodes();
      } else if (const qsizetype other = kind == 0 ? at - 1 : at + 1;
                 other >= 0 && other < model.size() && modelIsEmptyText(model[other])) {
        model.removeAt(other);
      }
      if (model.size() != before || whole) shown.clear();
      done.append(QStringLiteral("key %1 at the picture or rule %2").arg(kind).arg(at));
    } else {
      // A block button with the caret in the node, when it is enabled.
      static constexpr std::array<KeyboardToolbarButton, 7> blocks{
          KeyboardToolbarButton::Header1,       KeyboardToolbarButton::Header2,    KeyboardToolbarButton::Paragraph,
          KeyboardToolbarButton::OrderedList,   KeyboardToolbarButton::UnorderedList, KeyboardToolbarButton::Blockquote,
          KeyboardToolbarButton::HorizontalRule};
      const KeyboardToolbarButton button = blocks[static_cast<size_t>(editorPropertyPick(0, int(blocks.size())))];
      const int at = editorPropertyOffset(chars, 0);
      under.editor->setSelection(BodySelection::collapsed({id, at}));
      if (!under.editor->toolbar()->button(button)->isEnabled()) continue;
      pressOnScreen(under.editor->toolbar()->button(button));
      // The text is drawn anew from the document.
      shown.clear();
      const AttributedText text = *modelTextOf(node);
      auto* paragraph = std::get_if<BodyParagraph>(&node.content);
      auto* item = std::get_if<BodyListItem>(&node.content);
      switch (button) {
        case KeyboardToolbarButton::Header1:
        case KeyboardToolbarButton::Header2:
        case KeyboardToolbarButton::Paragraph: {
          const BodyBlockType type = button == KeyboardToolbarButton::Header1   ? BodyBlockType::Header1
                                     : button == KeyboardToolbarButton::Header2 ? BodyBlockType::Header2
                                                                                : BodyBlockType::Paragraph;
          if (paragraph != nullptr) paragraph->blockType = type;
          else node.content = BodyParagraph{text, type, {}};
          break;
        }
        case KeyboardToolbarButton::OrderedList:
        case KeyboardToolbarButton::UnorderedList:
          node.content = BodyListItem{button == KeyboardToolbarButton::OrderedList ? BodyListType::Ordered : BodyListType::Unordered,
                                      text, item != nullptr ? item->indent : 0};
          break;
        case KeyboardToolbarButton::Blockquote: node.content = BodyParagraph{text, BodyBlockType::Blockquote, {}}; break;
        default: {
          node.content = BodyHorizontalRule{};
          const bool nextIsText = index + 1 < model.size() && modelTextOf(model[index + 1]) != nullptr;
          if (!nextIsText) model.insert(index + 1, under.document.nodes().value(index + 1));
          break;
        }
      }
      done.append(QStringLiteral("block button %1 at %2").arg(int(button)).arg(index));
    }
    RC_CLASSIFY(true, done.last().section(u' ', 0, 0).toStdString());
    const QString saved = productBodyMarkdown(under.document);
    const QString expected = serializeBodyDocumentToMarkdown(model);
    if (saved != expected) RC_LOG() << done.join(QStringLiteral("; ")).toStdString() << "\n";
    RC_ASSERT(saved.toStdString() == expected.toStdString());
    RC_ASSERT(editorPropertyShownBlocks(*under.editor).size() == under.document.size());
  }

  // Opened again, the editor shows the saved body, one block a node, and
  // saves it unchanged.
  const QString saved = productBodyMarkdown(under.document);
  EditorUnderTest reopened(readMarkdownBodyNodes(saved));
  RC_ASSERT(editorPropertyShownBlocks(*reopened.editor) == editorPropertyExpectedBlocks(reopened.document.nodes()));
  RC_ASSERT(productBodyMarkdown(reopened.document).toStdString() == saved.toStdString());
}

// The stored bodies of the reports, one keystroke each.
TEST(QuelvaProductBodyEditorProperty, OneKeystrokeChangesOneCharacter) {
  struct Row {
    QString stored;
    QString saved;
  };
  const QList<Row> rows{
      {QStringLiteral("Livraison vers les 58 wilayas\nPaiement à la livraison\n\nTailles S à XL"),
       QStringLiteral("Livraison vers les 58 wilayas\nPaiement à la livraison\n\nTailles S à XL!")},
      {QStringLiteral("Ligne 1  \nLigne 2"), QStringLiteral("Ligne 1\\\nLigne 2!")},
      {QStringLiteral("> a\n> b\n\n```\nx\ny\n```"), QStringLiteral("> a\n> b\n\n```\nx\ny!\n```")},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.stored.toStdString());
    EditorUnderTest under(readMarkdownBodyNodes(row.stored));
    const BodyNode& last = under.document.nodes().last();
    under.editor->setSelection(BodySelection::collapsed({last.id, 1000}));
    editorPropertyKey(under.text(), Qt::Key_Exclam, QStringLiteral("!"));
    EXPECT_EQ(productBodyMarkdown(under.document), row.saved);
  }
}

}  // namespace
}  // namespace ravureda
