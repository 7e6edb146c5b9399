// The body editor over its document: typing shortcuts, the toolbar's enabled
// column and actions, images from the library and the image buttons, all
// seen through the document and its change notice.

#include "quelva_ravureda/rich_text_editor/editor_configs/demo_mobile_editing_android/quelva_product_body_editor.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_merchant_store_products_create_view.h"
#include "quelva_ravureda/rich_text_editor/editor_configs/toolbar/keyboard_height_builder.h"
#include "quelva_ravureda/rich_text_editor/editor_configs/toolbar/quelva_keyboard_editing_toolbar.h"
#include "quelva_ravureda/src/stores/views/product/body_markdown_writer.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/support/async_helpers.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QLabel>
#include <QPointer>
#include <QScopeGuard>
#include <QScrollArea>
#include <QTest>
#include <QTextBlock>
#include <QToolButton>
#include <QWheelEvent>

namespace ravureda {
namespace {

// The type defaults to a plain paragraph, so rows that need a header or a quote pass it as the
// second argument. Tests read the node's id back from the list or document instead of choosing one
// here.
BodyNode bodyEditorTestParagraph(const QString& text, BodyBlockType type = BodyBlockType::Paragraph) {
  return BodyNode::make(BodyParagraph{AttributedText(text), type, {}});
}
BodyNode bodyEditorTestItem(const QString& text, BodyListType type) {
  return BodyNode::make(BodyListItem{type, AttributedText(text), 0});
}

// The library stand-in: hands back the addresses it was given.
class BodyEditorTestPicker final : public ProductMediaPicker {
 public:
  // Passing std::nullopt makes pickImages give back no list at all, which is how the library test
  // plays a picker closed without a choice. An empty list would be a different answer.
  explicit BodyEditorTestPicker(std::optional<QStringList> urls) : urls_(std::move(urls)) {}
  QCoro::Task<std::optional<QStringList>> pickImages(QWidget*) override {
    ++opened;
    // urls_ is a member, so co_return copies it and leaves it in place; a picker opened twice
    // would give the same addresses again.
    co_return urls_;
  }
  int opened = 0;

 private:
  std::optional<QStringList> urls_;
};

using common_views_test::pressOnScreen;

// Holds a document, the editor working on it and a count of the change notices. The notice
// captures this and the editor gets the document's address, so a fixture has to stay where it was
// built; the tests construct it in place and pass it on by reference.
struct BodyEditorFixture {
  explicit BodyEditorFixture(QList<BodyNode> nodes) : document(std::move(nodes)) {
    editor = std::make_unique<QuelvaProductBodyEditor>(&document, [this](BodyDocument& changed) {
      ++changes;
      // The notice must hand over the very document the editor was given, not a copy, so the
      // addresses are compared.
      EXPECT_EQ(&changed, &document);
    });
    // The editor gets a real size and is shown, with events processed, before a test touches it,
    // because the presses on toolbar buttons need widgets that are laid out.
    editor->resize(480, 700);
    editor->show();
    QApplication::processEvents();
  }
  void caretAt(qsizetype node, int offset) {
    // The index is turned into the node's id at the time of the call, so after a split or a
    // removal the caller passes the position the node has by then. The index is not checked and
    // must lie within the document.
    editor->setSelection(BodySelection::collapsed({document.nodes()[node].id, offset}));
  }
  [[nodiscard]] QString markdown() const { return serializeBodyDocumentToMarkdown(document); }

  // Declared before the editor so that it is destroyed after it: members go in reverse order, and
  // the editor holds a pointer to this document.
  BodyDocument document;
  // Tests compare this with zero or an earlier reading, never with an exact number, so one edit
  // may send several notices.
  int changes = 0;
  std::unique_ptr<QuelvaProductBodyEditor> editor;
};

TEST(QuelvaProductBodyEditor, TypingShortcutsTurnParagraphsIntoBlocks) {
  struct Row {
    const char* name;
    QString typed;
    QString markdown;
  };
  // The last column is what the writer prints, not what was typed: "- a" and "* a" both become an
  // unordered item, written with two spaces and a star, so the dash does not come back.
  const QList<Row> rows{
      {"header 1", "# Title", "# Title"},
      {"header 6", "###### Six", "###### Six"},
      {"star item", "* a", "  * a"},
      {"dash item", "- a", "  * a"},
      {"ordered item", "1. a", "  1. a"},
      {"quote", "> a", "> a"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A new fixture for each row, so the block made by one shortcut is not the starting point of
    // the next.
    BodyEditorFixture fixture({bodyEditorTestParagraph({})});
    fixture.caretAt(0, 0);
    QTest::keyClicks(fixture.editor->textEdit(), row.typed);
    EXPECT_EQ(fixture.markdown(), row.markdown);
    EXPECT_GT(fixture.changes, 0);
  }

  // "---" and a space make a rule, and typing goes on in a paragraph below it.
  BodyEditorFixture fixture({bodyEditorTestParagraph({})});
  fixture.caretAt(0, 0);
  QTest::keyClicks(fixture.editor->textEdit(), QStringLiteral("--- next"));
  // A fatal check, because the lines below index nodes 0 and 1 and would read past the list if the
  // rule had swallowed the paragraph.
  ASSERT_EQ(fixture.document.size(), 2);
  EXPECT_TRUE(std::holds_alternative<BodyHorizontalRule>(fixture.document.nodes()[0].content));
  EXPECT_EQ(std::get<BodyParagraph>(fixture.document.nodes()[1].content).text.text(), QStringLiteral("next"));
}

TEST(QuelvaProductBodyEditor, EveryEditReachesTheDocumentWithFreshIdsForNewBlocks) {
  BodyEditorFixture fixture({bodyEditorTestParagraph(QStringLiteral("ab"))});
  EXPECT_FALSE(fixture.editor->toolbar()->isVisible()) << "no selection, no toolbar";
  // Offset 2 is the end of "ab", so Return carries no text down and "cd" is typed into an empty
  // second block.
  fixture.caretAt(0, 2);
  EXPECT_TRUE(fixture.editor->toolbar()->isVisible());
  QTest::keyClick(fixture.editor->textEdit(), Qt::Key_Return);
  QTest::keyClicks(fixture.editor->textEdit(), QStringLiteral("cd"));
  ASSERT_EQ(fixture.document.size(), 2);
  EXPECT_NE(fixture.document.nodes()[0].id, fixture.document.nodes()[1].id);
  EXPECT_EQ(fixture.markdown(), QStringLiteral("ab\n\ncd"));
  // Taken after the typing, so the later comparison needs a notice from the bold button itself.
  const int before = fixture.changes;

  // Bold on a range goes through the same path.
  QTextCursor cursor = fixture.editor->textEdit()->textCursor();
  // The caret stands after "cd"; moving to the block's start with the anchor kept selects those
  // two letters backwards. The range stays within the second block, which is why "ab" gets no
  // stars.
  cursor.movePosition(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
  // This selection is made in the text widget and not through setSelection, so the bold press also
  // shows that the toolbar follows a selection made there.
  fixture.editor->textEdit()->setTextCursor(cursor);
  // A fatal failure inside a helper returns from the helper alone; the wrapper makes it end the
  // test as well.
  ASSERT_NO_FATAL_FAILURE(pressOnScreen(fixture.editor->toolbar()->button(KeyboardToolbarButton::Bold)));
  EXPECT_EQ(fixture.markdown(), QStringLiteral("ab\n\n**cd**"));
  EXPECT_GT(fixture.changes, before);
  EXPECT_TRUE(fixture.editor->toolbar()->operations().isBoldActive());

  // The hide button clears the selection and with it the toolbar.
  ASSERT_NO_FATAL_FAILURE(
      pressOnScreen(fixture.editor->toolbar()->findChild<QToolButton*>(QStringLiteral("keyboardToolbar_closeKeyboard"))));
  EXPECT_FALSE(fixture.editor->selection().has_value());
  EXPECT_FALSE(fixture.editor->toolbar()->isVisible());
}

TEST(KeyboardEditingToolbar, ButtonsAreIconsAndTheOnStylesDrawFilled) {
  BodyEditorFixture fixture({bodyEditorTestParagraph(QStringLiteral("ab"))});
  fixture.caretAt(0, 1);
  QuelvaKeyboardEditingToolbar& toolbar = *fixture.editor->toolbar();
  // Casts 0 up to the count to the enum, so the button values must run from zero without gaps.
  for (int i = 0; i < kKeyboardToolbarButtonCount; ++i) {
    const QToolButton* shown = toolbar.button(static_cast<KeyboardToolbarButton>(i));
    EXPECT_TRUE(shown->text().isEmpty()) << shown->objectName().toStdString();
    EXPECT_FALSE(shown->icon().isNull()) << shown->objectName().toStdString();
  }
  EXPECT_EQ(toolbar.button(KeyboardToolbarButton::InsertImage)->toolTip(),
            LocaleSettings::instance().currentTranslations().merchantStoreProductsCreateView().bodyToolbar().insertImage());
  QToolButton* bold = toolbar.button(KeyboardToolbarButton::Bold);
  // Draws the icon at a fixed size and a pixel ratio of 1.0, so pictures taken before and after a
  // press can be compared pixel by pixel whatever the screen's scale.
  auto picture = [bold] { return bold->icon().pixmap(QSize(22, 22), 1.0).toImage(); };
  const QImage thin = picture();
  // There is only a caret and no range, so the press has no text to make bold; what it changes
  // here is the active state and the icon.
  ASSERT_NO_FATAL_FAILURE(pressOnScreen(bold));
  ASSERT_TRUE(toolbar.operations().isBoldActive());
  const QImage filled = picture();
  EXPECT_NE(filled, thin);
  // The on form is drawn in the primary colour: its ink is not the black or
  // white of the bar.
  bool tinted = false;
  for (int y = 0; y < filled.height() && !tinted; ++y)
    for (int x = 0; x < filled.width() && !tinted; ++x) {
      const QColor ink = filled.pixelColor(x, y);
      // Full opacity leaves out the soft edges of the drawing. Black, white and greys have a
      // saturation of 0 on a scale to 255, so a value above 60 means real colour. One such pixel
      // is enough, and both loops stop at it.
      tinted = ink.alpha() == 255 && ink.saturation() > 60;
    }
  EXPECT_TRUE(tinted);
  ASSERT_NO_FATAL_FAILURE(pressOnScreen(bold));
  EXPECT_EQ(picture(), thin) << "off again, thin again";
}

TEST(KeyboardHeightBuilder, BuildsWithTheBottomInsetAndAgainOnlyWhenItChanges) {
  QWidget window;
  window.resize(400, 600);
  // Captured by reference in the inset function below, so assigning to it plays the keyboard
  // opening.
  double inset = 0;
  QList<double> built;
  auto* builder = new KeyboardHeightBuilder(
      [&built](QWidget* context, double height) {
        built.append(height);
        return new QLabel(QString::number(height), context);
      },
      [&inset](const QWidget*) { return inset; }, &window);
  window.show();
  QApplication::processEvents();
  EXPECT_EQ(built, QList<double>{0});
  // A QPointer turns null when its widget is deleted, where a plain pointer would dangle and could
  // not be asked.
  QPointer<QWidget> first = builder->view();
  inset = 280;
  // The inset is a plain variable that announces nothing, so the window is resized after the
  // assignment to give the builder occasion to read it again.
  window.resize(400, 620);
  QApplication::processEvents();
  EXPECT_EQ(built, (QList<double>{0, 280}));
  EXPECT_EQ(builder->keyboardHeight(), 280);
  // The old view is checked once the event queue has been drained, so a deletion put off to the
  // event loop counts too.
  test_support::drainEvents();
  EXPECT_TRUE(first.isNull()) << "the earlier view goes";
  // A third size with the inset still at 280: the list of builds must stay at two entries, which
  // shows that the resize alone is no reason to build.
  window.resize(400, 640);
  QApplication::processEvents();
  EXPECT_EQ(built.size(), 2) << "the same inset builds nothing";
  // Without an on-screen keyboard a desktop window has no inset.
  EXPECT_EQ(KeyboardHeightBuilder::inputMethodBottomInset(&window), 0);
}

TEST(QuelvaProductBodyEditor, InputActionIsDoneOnlyForACaretInAListItem) {
  BodyEditorFixture fixture({bodyEditorTestItem(QStringLiteral("item"), BodyListType::Unordered),
                             bodyEditorTestParagraph(QStringLiteral("text"))});
  const QUuid item = fixture.document.nodes()[0].id;
  fixture.caretAt(0, 2);
  EXPECT_EQ(fixture.editor->inputAction(), Qt::EnterKeyDone);
  // Asks through Qt's input method query, the way an on-screen keyboard does, so the key it shows
  // agrees with inputAction().
  EXPECT_EQ(fixture.editor->textEdit()->inputMethodQuery(Qt::ImEnterKeyType).toInt(), int(Qt::EnterKeyDone));
  // The same list item, but a range from 0 to 3 instead of a caret, and the answer falls back to
  // Return.
  fixture.editor->setSelection(BodySelection{{item, 0}, {item, 3}});
  EXPECT_EQ(fixture.editor->inputAction(), Qt::EnterKeyReturn);
  fixture.caretAt(1, 1);
  EXPECT_EQ(fixture.editor->inputAction(), Qt::EnterKeyReturn);
}

TEST(KeyboardEditingToolbar, EnabledColumnFollowsSelectionAndNodeKinds) {
  using B = KeyboardToolbarButton;
  // The rows refer to these nodes by position, 0 for the empty paragraph up to 7 for the image, so
  // a node added in the middle shifts their indices. The ids come from this list, and no editor is
  // involved: the test calls keyboardToolbarEnabled directly.
  const QList<BodyNode> nodes{
      bodyEditorTestParagraph({}),
      bodyEditorTestParagraph(QStringLiteral("Title"), BodyBlockType::Header1),
      bodyEditorTestParagraph(QStringLiteral("one")),
      bodyEditorTestParagraph(QStringLiteral("two")),
      bodyEditorTestItem(QStringLiteral("first"), BodyListType::Ordered),
      bodyEditorTestItem(QStringLiteral("dot"), BodyListType::Unordered),
      bodyEditorTestParagraph(QStringLiteral("said"), BodyBlockType::Blockquote),
      BodyNode::make(BodyImage{QStringLiteral("https://cdn.example/a.png"), {}, {}}),
  };
  auto caret = [&nodes](int index) { return BodySelection::collapsed({nodes[index].id, 0}); };
  struct Row {
    const char* name;
    std::optional<BodySelection> selection;
    QList<B> off;
  };
  // Each row names the buttons that must be off, and a button left out must be on. So the "text
  // paragraph" row also says that the Paragraph button stays enabled inside a paragraph, unlike
  // the header, list and quote buttons in their own blocks. The rule button is on in the first row
  // alone, where the paragraph is empty.
  const QList<Row> rows{
      {"empty paragraph: all on", caret(0), {}},
      {"header 1: H1 off, H2 on", caret(1), {B::Header1, B::HorizontalRule}},
      {"two-paragraph range: blocks off, styles on",
       BodySelection{{nodes[2].id, 1}, {nodes[3].id, 2}},
       {B::Header1, B::Header2, B::Paragraph, B::OrderedList, B::UnorderedList, B::Blockquote, B::HorizontalRule}},
      {"ordered item: ordered off", caret(4), {B::OrderedList, B::HorizontalRule}},
      {"unordered item: unordered off", caret(5), {B::UnorderedList, B::HorizontalRule}},
      {"quote: quote off", caret(6), {B::Blockquote, B::HorizontalRule}},
      {"text paragraph: rule off", caret(2), {B::HorizontalRule}},
      {"image: only the image button",
       caret(7),
       {B::Bold, B::Italics, B::Underline, B::Strikethrough, B::Header1, B::Header2, B::Paragraph, B::OrderedList,
        B::UnorderedList, B::Blockquote, B::HorizontalRule}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const auto enabled = keyboardToolbarEnabled(nodes, row.selection);
    for (int i = 0; i < kKeyboardToolbarButtonCount; ++i) {
      // The result is indexed by the button's enum value, the same number that is cast back for
      // the lookup in the row.
      EXPECT_EQ(enabled[i], !row.off.contains(static_cast<B>(i))) << "button " << i;
    }
  }
}

TEST(KeyboardEditingToolbar, BlockButtonsAndTheRuleButtonChangeTheNode) {
  BodyEditorFixture fixture({bodyEditorTestParagraph(QStringLiteral("a")), bodyEditorTestParagraph({})});
  QuelvaKeyboardEditingToolbar& toolbar = *fixture.editor->toolbar();
  fixture.caretAt(0, 1);
  ASSERT_NO_FATAL_FAILURE(pressOnScreen(toolbar.button(KeyboardToolbarButton::Header1)));
  EXPECT_FALSE(toolbar.button(KeyboardToolbarButton::Header1)->isEnabled());
  EXPECT_TRUE(toolbar.button(KeyboardToolbarButton::Header2)->isEnabled());
  // Each press starts from the block the previous one left: header to ordered item, then header,
  // quote and plain paragraph. The steps therefore also cover changes between a list item and a
  // paragraph type in both directions.
  ASSERT_NO_FATAL_FAILURE(pressOnScreen(toolbar.button(KeyboardToolbarButton::OrderedList)));
  // Trimming takes off the two spaces the writer puts before a list item, and any blank end left
  // by the empty second paragraph.
  EXPECT_EQ(fixture.markdown().trimmed(), QStringLiteral("1. a"));
  ASSERT_NO_FATAL_FAILURE(pressOnScreen(toolbar.button(KeyboardToolbarButton::Header2)));
  ASSERT_NO_FATAL_FAILURE(pressOnScreen(toolbar.button(KeyboardToolbarButton::Blockquote)));
  EXPECT_EQ(fixture.markdown().trimmed(), QStringLiteral("> a"));
  ASSERT_NO_FATAL_FAILURE(pressOnScreen(toolbar.button(KeyboardToolbarButton::Paragraph)));
  EXPECT_EQ(fixture.markdown().trimmed(), QStringLiteral("a"));

  // Index 1 is still the empty paragraph, because the presses above changed the first node's kind
  // without adding nodes. Being empty is what enables the rule button.
  fixture.caretAt(1, 0);
  ASSERT_TRUE(toolbar.button(KeyboardToolbarButton::HorizontalRule)->isEnabled());
  ASSERT_NO_FATAL_FAILURE(pressOnScreen(toolbar.button(KeyboardToolbarButton::HorizontalRule)));
  // At least two and not exactly two, since a paragraph may follow the rule.
  ASSERT_GE(fixture.document.size(), 2);
  EXPECT_TRUE(std::holds_alternative<BodyHorizontalRule>(fixture.document.nodes()[1].content));
}

// At a phone's width the last buttons start beyond the bar's end; the
// wheel, a mouse's only way sideways there, brings them into view, towards
// the end side in either direction of text.
TEST(KeyboardEditingToolbar, AtAPhoneWidthTheWheelBringsTheButtonsBeyondTheEnd) {
  // The layout direction belongs to the whole application. The guard puts it back even when a
  // fatal check leaves the test early, so later tests do not run right to left.
  const auto restore = qScopeGuard([] { QApplication::setLayoutDirection(Qt::LeftToRight); });
  for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
    SCOPED_TRACE(direction == Qt::LeftToRight ? "left to right" : "right to left");
    // Set before the fixture is built, so the editor and its toolbar are created in the direction
    // under test.
    QApplication::setLayoutDirection(direction);
    BodyEditorFixture fixture({bodyEditorTestParagraph({})});
    fixture.editor->resize(420, 700);
    fixture.caretAt(0, 0);
    test_support::drainEvents();
    QToolButton* rule = fixture.editor->toolbar()->button(KeyboardToolbarButton::HorizontalRule);
    QScrollArea* strip = nullptr;
    // Climbs from the button to the nearest scroll area around it, so the test does not depend on
    // how many widgets lie between them. The cast gives null for other widgets and the climb goes
    // on.
    for (QWidget* up = rule->parentWidget(); up != nullptr && strip == nullptr; up = up->parentWidget())
      strip = qobject_cast<QScrollArea*>(up);
    ASSERT_NE(strip, nullptr);
    QWidget* viewport = strip->viewport();
    const auto shown = [&] {
      // The button's rectangle is moved into the viewport's coordinates and must fit whole; a
      // button cut off at the edge does not count as shown.
      return viewport->rect().contains(QRect(rule->mapTo(viewport, QPoint(0, 0)), rule->size()));
    };
    ASSERT_FALSE(shown()) << "the buttons are wider than a phone";
    // Stops as soon as the button is in view and gives up after 12 notches, so a strip that does
    // not scroll fails the check below instead of looping on.
    for (int notch = 0; notch < 12 && !shown(); ++notch) {
      // An angle delta of -120 is one notch of a common wheel, turned down. It is purely vertical,
      // so the strip itself has to turn it into a sideways move.
      QWheelEvent down(QPointF(20, 20), viewport->mapToGlobal(QPointF(20, 20)), QPoint(), QPoint(0, -120),
                       Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
      QApplication::sendEvent(viewport, &down);
    }
    ASSERT_TRUE(shown());
    ASSERT_TRUE(test_support::clickReaches(rule));
    ASSERT_GE(fixture.document.size(), 1);
    EXPECT_TRUE(std::holds_alternative<BodyHorizontalRule>(fixture.document.nodes()[0].content));
  }
}

TEST(KeyboardEditingToolbar, LibraryImagesEndTheDocumentOnLinesOfTheirOwn) {
  BodyEditorFixture fixture({bodyEditorTestParagraph(QStringLiteral("intro")),
                             BodyNode::make(BodyImage{QStringLiteral("https://cdn.example/old.png"), {}, {}})});
  BodyEditorTestPicker picker(QStringList{QStringLiteral("https://cdn.example/a.png"), QStringLiteral("https://cdn.example/b.png")});
  // The picker is passed by address and lives on the stack, so it has to exist for as long as the
  // dialog's task runs; runTask is called while it does.
  fixture.editor->setMediaPicker(&picker);
  fixture.caretAt(1, 0);
  test_support::runTask(fixture.editor->toolbar()->showInsertImageDialog());
  EXPECT_EQ(picker.opened, 1);
  const QList<BodyNode>& nodes = fixture.document.nodes();
  // Two nodes to begin with, plus an empty paragraph and an image for each of the two addresses,
  // make six. The checks below count from the end: last is b.png, then an empty paragraph, a.png
  // and another empty paragraph.
  ASSERT_GE(nodes.size(), 6);
  auto imageUrl = [](const BodyNode& node) {
    const auto* image = std::get_if<BodyImage>(&node.content);
    // A node that is no image gives an empty string, so a wrong order shows as a failed comparison
    // and not as an exception.
    return image ? image->url : QString();
  };
  // Each new image ends the document after a new empty paragraph.
  EXPECT_EQ(imageUrl(nodes.last()), QStringLiteral("https://cdn.example/b.png"));
  EXPECT_TRUE(std::get<BodyParagraph>(nodes[nodes.size() - 2].content).text.isEmpty());
  EXPECT_EQ(imageUrl(nodes[nodes.size() - 3]), QStringLiteral("https://cdn.example/a.png"));
  EXPECT_TRUE(std::get<BodyParagraph>(nodes[nodes.size() - 4].content).text.isEmpty());
  // Comparing whole lines would catch an image written on the same line as other text, which a
  // search in the full string would miss.
  const QStringList lines = fixture.markdown().split(u'\n');
  EXPECT_TRUE(lines.contains(QStringLiteral("![](https://cdn.example/a.png)"))) << fixture.markdown().toStdString();
  EXPECT_TRUE(lines.contains(QStringLiteral("![](https://cdn.example/b.png)")));

  // A closed picker and an address that is no URI change nothing.
  const QString before = fixture.markdown();
  BodyEditorTestPicker closed(std::nullopt);
  fixture.editor->setMediaPicker(&closed);
  test_support::runTask(fixture.editor->toolbar()->showInsertImageDialog());
  // The address has a space in its host, and "%zz" is no percent escape, so it does not parse. The
  // document must come out unchanged.
  fixture.editor->toolbar()->insertImageWithErrorHandling(QStringLiteral("http://exa mple/%zz"));
  EXPECT_EQ(fixture.markdown(), before);
}

TEST(KeyboardEditingToolbar, ImageAtTheCaretSplitsTheParagraph) {
  BodyEditorFixture fixture({bodyEditorTestParagraph(QStringLiteral("headtail"))});
  // Offset 4 falls between "head" and "tail". The image becomes node 1 and the rest moves to node
  // 2, unlike library images, which go to the end of the document.
  fixture.caretAt(0, 4);
  fixture.editor->toolbar()->insertImageWithErrorHandling(QStringLiteral("https://cdn.example/a.png"));
  const QList<BodyNode>& nodes = fixture.document.nodes();
  ASSERT_EQ(nodes.size(), 3);
  EXPECT_EQ(std::get<BodyParagraph>(nodes[0].content).text.text(), QStringLiteral("head"));
  EXPECT_EQ(std::get<BodyImage>(nodes[1].content), (BodyImage{QStringLiteral("https://cdn.example/a.png"), {}, {}}));
  EXPECT_EQ(std::get<BodyParagraph>(nodes[2].content).text.text(), QStringLiteral("tail"));
  // The caret ends up before "tail", so typing goes on after the picture.
  EXPECT_EQ(fixture.editor->selection(), BodySelection::collapsed({nodes[2].id, 0}));
}

TEST(QuelvaProductBodyEditor, ImageButtonsEditTheDocumentWithANotice) {
  BodyEditorFixture fixture({bodyEditorTestParagraph(QStringLiteral("a")),
                             BodyNode::make(BodyImage{QStringLiteral("https://cdn.example/one.png"), QStringLiteral("alt"), {}}),
                             BodyNode::make(BodyImage{QStringLiteral("https://cdn.example/two.png"), {}, {}})});
  // Does two jobs: it records the folder, and while still empty it marks the first call, the only
  // one whose address must be one.png. By the second call that image has been replaced.
  QString askedFolder;
  // The opener reads this by reference when it runs, so the test changes the dialog's next answer
  // by assigning to it.
  std::optional<QString> answer = QStringLiteral("https://cdn.example/new.png");
  // The address and folder are taken by value, which keeps them in the coroutine's own frame for
  // as long as the task lives.
  fixture.editor->setImageEditOpener([&](QWidget*, QString url, QString folder) -> QCoro::Task<std::optional<QString>> {
    if (askedFolder.isEmpty()) { EXPECT_EQ(url, QStringLiteral("https://cdn.example/one.png")); }
    askedFolder = folder;
    co_return answer;
  });
  // Both ids are kept from the start because positions shift once the first image is deleted.
  const QUuid first = fixture.document.nodes()[1].id;
  const QUuid second = fixture.document.nodes()[2].id;
  int changes = fixture.changes;
  test_support::runTask(fixture.editor->editImage(first));
  EXPECT_EQ(askedFolder, QStringLiteral("products/") + first.toString(QUuid::WithoutBraces));
  EXPECT_EQ(fixture.document.indexOf(first), 1) << "replaced in place, same id";
  // The whole image is compared: the alternative text "alt" belonged to the old picture and is
  // gone after the replacement.
  EXPECT_EQ(std::get<BodyImage>(fixture.document.node(first)->content), (BodyImage{QStringLiteral("https://cdn.example/new.png"), {}, {}}));
  EXPECT_GT(fixture.changes, changes);

  // A removed image in the dialog deletes the block; so does the delete button.
  answer = QString();
  changes = fixture.changes;
  test_support::runTask(fixture.editor->editImage(first));
  EXPECT_EQ(fixture.document.node(first), nullptr);
  EXPECT_GT(fixture.changes, changes);
  QToolButton* remove = nullptr;
  for (auto* button : fixture.editor->findChildren<QToolButton*>(QStringLiteral("productBodyImageDelete")))
    if (button->isVisibleTo(fixture.editor.get())) remove = button;
  ASSERT_NE(remove, nullptr);
  changes = fixture.changes;
  ASSERT_NO_FATAL_FAILURE(pressOnScreen(remove));
  // The deletion may finish after the press has returned, so the test waits for the node to go.
  ASSERT_TRUE(test_support::waitUntil([&] { return fixture.document.node(second) == nullptr; }));
  EXPECT_GT(fixture.changes, changes);
  EXPECT_FALSE(fixture.markdown().contains(QStringLiteral("two.png")));
}

// A picture or rule beside a line between two blocks: Backspace and Delete
// there select it and leave it, a second key or its own side removes it
// whole, and a selection deleted across blocks leaves it a node of its own.
TEST(QuelvaProductBodyEditor, JoiningBlocksKeepsEveryPictureAndRule) {
  const QString picture = QStringLiteral("https://cdn.q.dz/p/robe.png");
  for (const bool rule : {false, true}) {
    SCOPED_TRACE(rule ? "rule" : "picture");
    // Builds a new node at each call, so the fixtures and the expected document do not share one.
    auto objectNode = [&] { return rule ? BodyNode::make(BodyHorizontalRule{}) : BodyNode::make(BodyImage{picture, {}, {}}); };
    // The expected text comes from the same writer, so one comparison serves the picture and the
    // rule without spelling out how either is written.
    const QString whole = serializeBodyDocumentToMarkdown(
        QList<BodyNode>{bodyEditorTestParagraph("Robe"), objectNode(), bodyEditorTestParagraph("Soie")});
    const QString without = QStringLiteral("Robe\n\nSoie");
    auto expectShape = [](BodyEditorFixture& fixture) {
      // The text widget must keep one block for each node. Equal markdown alone would not reveal a
      // stray or a missing block in the widget.
      EXPECT_EQ(fixture.editor->textEdit()->document()->blockCount(), fixture.document.size());
    };
    {
      BodyEditorFixture fixture({bodyEditorTestParagraph("Robe"), objectNode(), bodyEditorTestParagraph("Soie")});
      auto* text = fixture.editor->textEdit();
      EXPECT_EQ(fixture.markdown(), whole);
      // The start of "Soie", right behind the object. After the second key "Robe" and "Soie" are
      // still two paragraphs: the object goes without joining its neighbours.
      fixture.caretAt(2, 0);
      QTest::keyClick(text, Qt::Key_Backspace);
      EXPECT_EQ(fixture.markdown(), whole) << "Backspace after it selects it";
      QTest::keyClick(text, Qt::Key_Backspace);
      EXPECT_EQ(fixture.markdown(), without) << "and again removes it";
      expectShape(fixture);
    }
    {
      BodyEditorFixture fixture({bodyEditorTestParagraph("Robe"), objectNode(), bodyEditorTestParagraph("Soie")});
      // Offset 4 is the end of "Robe", so Delete meets the object from the other side.
      fixture.caretAt(0, 4);
      QTest::keyClick(fixture.editor->textEdit(), Qt::Key_Delete);
      EXPECT_EQ(fixture.markdown(), whole) << "Delete before it selects it";
      QTest::keyClick(fixture.editor->textEdit(), Qt::Key_Delete);
      EXPECT_EQ(fixture.markdown(), without);
      expectShape(fixture);
    }
    {
      // An empty block beside it goes, it stays.
      BodyEditorFixture fixture({bodyEditorTestParagraph("Robe"), objectNode(), bodyEditorTestParagraph("")});
      fixture.caretAt(2, 0);
      QTest::keyClick(fixture.editor->textEdit(), Qt::Key_Backspace);
      ASSERT_EQ(fixture.document.size(), 2);
      // Of three nodes two are left after a single key, and the last is not a paragraph, so it was
      // the empty block that went.
      EXPECT_FALSE(std::holds_alternative<BodyParagraph>(fixture.document.nodes()[1].content));
    }
    {
      // "Ro|be" to the start of its block selected and deleted; then typed
      // into with the caret before it.
      BodyEditorFixture fixture({bodyEditorTestParagraph("Robe"), objectNode(), bodyEditorTestParagraph("Soie")});
      const QUuid id = fixture.document.nodes()[1].id;
      // The range covers "be" and the break before the object but not the object itself. A plain
      // text deletion would pull it up into the line with "Ro"; here it has to stay a node between
      // "Ro" and "Soie".
      fixture.editor->setSelection(BodySelection{{fixture.document.nodes()[0].id, 2}, {id, 0}});
      QTest::keyClick(fixture.editor->textEdit(), Qt::Key_Delete);
      // Replaces in a copy, because replace() edits the string it is called on and whole is const.
      EXPECT_EQ(fixture.markdown(), QString(whole).replace(QStringLiteral("Robe"), QStringLiteral("Ro")));
      EXPECT_NE(fixture.document.node(id), nullptr) << "it keeps its id";
      expectShape(fixture);
      // Offset 1 is the place behind the object, as 0 is the one in front. The typed "x" cannot
      // live inside the object, so it gets a paragraph of its own between it and "Soie", making
      // four nodes.
      fixture.editor->setSelection(BodySelection::collapsed({id, 1}));
      QTest::keyClicks(fixture.editor->textEdit(), QStringLiteral("x"));
      EXPECT_EQ(fixture.markdown(), serializeBodyDocumentToMarkdown(QList<BodyNode>{
                                      bodyEditorTestParagraph("Ro"), objectNode(), bodyEditorTestParagraph("x"),
                                      bodyEditorTestParagraph("Soie")}));
      expectShape(fixture);
    }
  }
}

// Text the editor carries out and back in keeps its breaks as they are: a
// soft break stays soft through copy and paste and through a drop; plain
// text from elsewhere comes in with hard breaks.
TEST(QuelvaProductBodyEditor, TextMovedInsideTheEditorKeepsItsBreaks) {
  const QString soft = QStringLiteral("Ligne 1\nLigne 2");
  BodyEditorFixture fixture({bodyEditorTestParagraph(soft), bodyEditorTestParagraph("Fin")});
  auto* text = fixture.editor->textEdit();
  const QUuid first = fixture.document.nodes()[0].id;
  const QUuid last = fixture.document.nodes()[1].id;
  // The break counts as one position: 7 letters and spaces, the break and 7 more give 15, the full
  // length of the text.
  fixture.editor->setSelection(BodySelection{{first, 0}, {first, int(soft.size())}});
  QTest::keyClick(text, Qt::Key_C, Qt::ControlModifier);
  fixture.caretAt(1, 3);
  QTest::keyClick(text, Qt::Key_V, Qt::ControlModifier);
  // The paste joins the block that holds "Fin" and opens no new one. A bare line end in the
  // markdown is the soft break; a hard one would have a backslash before it.
  EXPECT_EQ(fixture.markdown(), QStringLiteral("Ligne 1\nLigne 2\n\nFinLigne 1\nLigne 2"));

  // Dropped at the start of the last block, as a drag inside the editor drops it.
  std::unique_ptr<QMimeData> dragged(new QMimeData);
  // Copies each format the editor put on the clipboard, not just the plain text, into data the
  // test owns, since the clipboard keeps ownership of its own object.
  for (const QString& format : QGuiApplication::clipboard()->mimeData()->formats())
    dragged->setData(format, QGuiApplication::clipboard()->mimeData()->data(format));
  // Puts the caret where the drop should land, so that cursorRect() gives the point for it.
  fixture.editor->setSelection(BodySelection::collapsed({last, 0}));
  const QPoint at = text->cursorRect().center() + QPoint(1, 0);
  QWidget* viewport = text->viewport();
  // Enter, move and drop are sent in the order Qt sends them for a real drag. The events hold a
  // bare pointer to the data, which therefore has to outlive them.
  QDragEnterEvent enter(at, Qt::CopyAction, dragged.get(), Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &enter);
  QDragMoveEvent move(at, Qt::CopyAction, dragged.get(), Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &move);
  QDropEvent drop(at, Qt::CopyAction, dragged.get(), Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &drop);
  EXPECT_EQ(fixture.markdown(), QStringLiteral("Ligne 1\nLigne 2\n\nLigne 1\nLigne 2FinLigne 1\nLigne 2"));

  // Plain text from elsewhere: its line break is a hard break.
  QGuiApplication::clipboard()->setText(QStringLiteral("a\nb"));
  fixture.caretAt(0, 0);
  QTest::keyClick(text, Qt::Key_V, Qt::ControlModifier);
  // The caret was at the very start, so the pasted text comes first: "a", a backslash and line end
  // for the hard break, then "b" directly before the old "Ligne 1", whose own break is still soft.
  EXPECT_TRUE(fixture.markdown().startsWith(QStringLiteral("a\\\nbLigne 1\nLigne 2")));
}

}  // namespace
}  // namespace ravureda
