// The body editor sheet: what it returns on "Update" and on closing, the
// discard question, images deleted in it and AI text applied to it; the
// detailed-information card that opens it; and the body's write rule on
// every way a body reaches the product's save.

#include "quelva_ravureda/src/stores/views/product/product_body_editor/product_body_editor.h"

#include "quelva_ravureda/rich_text_editor/editor_configs/toolbar/quelva_keyboard_editing_toolbar.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/theme_controller.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva/products/product.h"
#include "quelva_ravureda/src/products/list/models/product_copy.h"
#include "quelva_ravureda/src/stores/views/product/body_markdown_reader.h"
#include "quelva_ravureda/src/stores/views/product/body_write_rule.h"
#include "quelva_ravureda/src/stores/views/product/product_ai_edits.h"
#include "quelva_ravureda/src/stores/views/product/product_editor_values.h"
#include "quelva_ravureda/src/stores/views/product/product_body_editor/product_body_card.h"
#include "quelva_ravureda/src/stores/views/product/product_markdown_preview.h"
#include "quelva_ravureda/src/widgets/shown_picture.h"
#include "tests/quelva_ravureda/application_reset.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/support/async_helpers.h"
#include "tests/support/global_state_guard.h"
#include "tests/support/text_recording_device.h"
#include "tests/support/window_click.h"
#include "tests/support/screenshots.h"

#include <gtest/gtest.h>

#include <cmark.h>

#include <cstdlib>

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

namespace ravureda {
namespace {

using test_support::waitUntil;

// Opens the sheet over a real window the way the app does and keeps the pending result, so a test
// can act on the sheet first and read what it gave back afterwards. The window is declared before
// the task and the sheet pointer, so it is destroyed last, after the task that was started with it
// as parent.
struct BodySheetFixture {
  explicit BodySheetFixture(const QString& body, ProductBodyEditorServices services = {}) {
    window.resize(480, 900);
    window.show();
    // The call has to come before the lookup of the sheet below: the task runs as far as putting
    // the sheet up and then stays pending until the sheet closes.
    task.emplace(showProductBodyEditor(&window, body, std::move(services)));
    QApplication::processEvents();
    sheet = window.findChild<ProductBodyEditor*>();
  }
  // Searches the window and everything under it by object name, so it also reaches a question
  // shown over the sheet. The result is null when there is no such child, which asking() relies
  // on.
  template <typename T>
  T* find(const char* name) {
    return window.findChild<T*>(QString::fromLatin1(name));
  }
  // Puts the caret after the last character when the body ends in a paragraph, or at offset 0 of
  // the last node when it is of another kind, then sends key presses. The last node is looked up
  // on each call, so this still works after the document has been replaced. With an empty text it
  // only moves the caret.
  void typeAtEnd(const QString& text) {
    QuelvaProductBodyEditor* editor = sheet->editor();
    const BodyNode& last = editor->document().nodes().last();
    const auto* paragraph = std::get_if<BodyParagraph>(&last.content);
    editor->setSelection(BodySelection::collapsed({last.id, paragraph ? int(paragraph->text.text().size()) : 0}));
    QTest::keyClicks(editor->textEdit(), text);
  }
  // The discard question counts as open exactly while its confirm button exists under the window.
  [[nodiscard]] bool asking() { return find<QPushButton>("confirmDialogConfirm") != nullptr; }
  // Waits for the sheet's result. The task is moved out, so this can be called once per fixture,
  // after the press that closes the sheet. An empty optional means the sheet closed without a
  // body; an optional holding an empty string means "Update" on an empty body.
  std::optional<QString> finish() { return test_support::runTask(std::move(*task)); }

  QWidget window;
  std::optional<QCoro::Task<std::optional<QString>>> task;
  // Becomes null by itself if the sheet is deleted, so a test can ask whether the sheet is still
  // there without touching a dead object.
  QPointer<ProductBodyEditor> sheet;
};

TEST(ProductBodyEditor, ClosingWithoutEditsAsksNothing) {
  BodySheetFixture fixture(QStringLiteral("Old body"));
  ASSERT_NE(fixture.sheet, nullptr);
  common_views_test::pressOnScreen(fixture.find<QToolButton>("productBodyEditorClose"));
  // Gives a question the chance to appear before the check that there is none.
  QApplication::processEvents();
  EXPECT_FALSE(fixture.asking());
  EXPECT_EQ(fixture.finish(), std::nullopt);
}

TEST(ProductBodyEditor, AnEditAsksBeforeItIsThrownAway) {
  BodySheetFixture fixture(QStringLiteral("Old body"));
  fixture.typeAtEnd(QStringLiteral("!"));
  EXPECT_EQ(fixture.sheet->currentBody(), QStringLiteral("Old body!"));

  // Escape (from inside the text) asks; Cancel keeps the sheet and the edit.
  QTest::keyClick(fixture.sheet->editor()->textEdit(), Qt::Key_Escape);
  // The question may come up only after further events, so it is polled for instead of being
  // expected right after the key press.
  ASSERT_TRUE(waitUntil([&] { return fixture.asking(); }));
  // The title has no object name to look it up by here, so every label in the window is compared
  // with the expected words.
  bool titled = false;
  for (QLabel* label : fixture.window.findChildren<QLabel*>()) titled |= label->text() == QStringLiteral("Discard changes?");
  EXPECT_TRUE(titled);
  common_views_test::pressOnScreen(fixture.find<QPushButton>("confirmDialogCancel"));
  ASSERT_TRUE(waitUntil([&] { return !fixture.asking(); }));
  // The pointer is tested before isClosed() is called, since the sheet could already have been
  // deleted if Cancel had closed it.
  ASSERT_TRUE(fixture.sheet && !fixture.sheet->isClosed());
  EXPECT_EQ(fixture.sheet->currentBody(), QStringLiteral("Old body!"));

  // The close button asks too; Discard closes with nothing.
  common_views_test::pressOnScreen(fixture.find<QToolButton>("productBodyEditorClose"));
  ASSERT_TRUE(waitUntil([&] { return fixture.asking(); }));
  common_views_test::pressOnScreen(fixture.find<QPushButton>("confirmDialogConfirm"));
  EXPECT_EQ(fixture.finish(), std::nullopt);
}

// The placeholder is that of the interface's language.
TEST(ProductBodyEditor, EmptyBodyShowsThePlaceholderAndUpdatesToEmpty) {
  // Held until the end of the test, because the next line changes the locale for the whole
  // process, not only for this sheet.
  const test_support::KeptGlobalStates kept;
  test_support::runTask(LocaleSettings::instance().setLocale(AppLocale::ar));
  // The braces matter: with round brackets around QString() this line would declare a function
  // instead of a fixture.
  BodySheetFixture fixture{QString()};
  const QList<BodyNode>& nodes = fixture.sheet->document().nodes();
  // An empty body is still shown as two nodes, and the first, the heading, holds the placeholder
  // as real text. The check at the end therefore matters: that text must not be returned as the
  // body.
  ASSERT_EQ(nodes.size(), 2);
  EXPECT_EQ(std::get<BodyParagraph>(nodes[0].content).blockType, BodyBlockType::Header1);
  EXPECT_EQ(std::get<BodyParagraph>(nodes[0].content).text.text(), QStringLiteral("عنوان المنتج"));
  common_views_test::pressOnScreen(fixture.find<QPushButton>("productBodyEditorUpdate"));
  // Comparing with a plain QString fails on an empty optional, so this proves that "Update"
  // returned a body, an empty one, and was not taken for a close.
  EXPECT_EQ(fixture.finish(), QString());
}

TEST(ProductBodyEditor, ADeletedImageLeavesTheUpdatedBody) {
  BodySheetFixture fixture(QStringLiteral("Intro\n\n![](https://cdn.example/shirt.png)\n\nEnd"));
  auto* remove = fixture.find<QToolButton>("productBodyImageDelete");
  ASSERT_NE(remove, nullptr);
  common_views_test::pressOnScreen(remove);
  // Waits for the document itself to lose the picture before "Update" is pressed, so the returned
  // body cannot be one read before the deletion took effect.
  ASSERT_TRUE(waitUntil([&] { return !fixture.sheet->currentBody().contains(QStringLiteral("shirt.png")); }));
  common_views_test::pressOnScreen(fixture.find<QPushButton>("productBodyEditorUpdate"));
  const std::optional<QString> body = fixture.finish();
  ASSERT_TRUE(body.has_value());
  EXPECT_FALSE(body->contains(QStringLiteral("shirt.png")));
  // The blank lines around the picture go with it: two paragraphs remain with a single blank line
  // between them, not two.
  EXPECT_EQ(*body, QStringLiteral("Intro\n\nEnd"));
}

TEST(ProductBodyEditor, AppliedAiTextIsWhatTheNextKeystrokeExtends) {
  // Starts with a value the sheet would not pass, so finding it empty later shows that the dialog
  // service was called and was given no text.
  std::optional<QString> askedCode = QStringLiteral("unset");
  std::function<void(QString)> apply;
  ProductBodyEditorServices services;
  // Stands in for the AI dialog: it records the text it was handed and keeps the callback, so the
  // test decides when the AI text arrives. It captures the two locals by reference, which is why
  // they are declared before the fixture and outlive it.
  services.aiDialog = [&](QWidget*, QString language, std::optional<QString> code, std::function<void(QString)> done,
                          BodyAiPromptBuilder) {
    EXPECT_EQ(language, QStringLiteral("markdown"));
    askedCode = code;
    apply = std::move(done);
  };
  BodySheetFixture fixture(QString(), services);
  common_views_test::pressOnScreen(fixture.find<QToolButton>("productBodyEditorAi"));
  EXPECT_EQ(askedCode, std::nullopt) << "an empty body starts the dialog in create mode";
  ASSERT_TRUE(apply);
  apply(QStringLiteral("# Caftan\n\nSilk"));
  EXPECT_EQ(fixture.sheet->currentBody(), QStringLiteral("# Caftan\n\nSilk"));
  // Typing must land in the nodes made from the applied text. If the text field still held the old
  // empty body, the added letter would bring that back or get lost.
  fixture.typeAtEnd(QStringLiteral("s"));
  EXPECT_EQ(fixture.sheet->currentBody(), QStringLiteral("# Caftan\n\nSilks"));
  common_views_test::pressOnScreen(fixture.find<QToolButton>("productBodyEditorAi"));
  // The second opening gets the text as it stands now, applied text and typed letter together, not
  // the text that was applied.
  EXPECT_EQ(askedCode, QStringLiteral("# Caftan\n\nSilks"));
  common_views_test::pressOnScreen(fixture.find<QPushButton>("productBodyEditorUpdate"));
  EXPECT_EQ(fixture.finish(), QStringLiteral("# Caftan\n\nSilks"));
}

// Italics over a whole line and bold over its start, set as a merchant does
// (keys to select, the toolbar's buttons), come back when the saved body is
// opened again, and saving that changes nothing.
TEST(ProductBodyEditor, OverlappingStylesComeBackWhenTheBodyIsOpenedAgain) {
  BodySheetFixture fixture(QStringLiteral("Robe kabyle. brodée"));
  QTextEdit* text = fixture.sheet->editor()->textEdit();
  fixture.window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&fixture.window));
  // A click into the text puts the caret there and shows the toolbar.
  const QPoint inText = text->viewport()->mapTo(&fixture.window, text->cursorRect(text->textCursor()).center());
  QTest::mouseClick(fixture.window.windowHandle(), Qt::LeftButton, {}, inText);
  ASSERT_TRUE(waitUntil([&] { return text->hasFocus(); }));
  // Clicks at the button's place in the window instead of calling the button, so the event goes
  // through the window to whatever lies at that point. A failed assertion in here only leaves the
  // lambda, not the test.
  auto clickTool = [&](KeyboardToolbarButton which) {
    QToolButton* button = fixture.sheet->editor()->toolbar()->button(which);
    ASSERT_TRUE(button != nullptr && button->isVisible());
    QTest::mouseClick(fixture.window.windowHandle(), Qt::LeftButton, {},
                      button->mapTo(&fixture.window, button->rect().center()));
  };
  QTest::keyClick(text, Qt::Key_Home, Qt::ControlModifier);
  QTest::keyClick(text, Qt::Key_End, Qt::ShiftModifier);
  clickTool(KeyboardToolbarButton::Italics);
  QTest::keyClick(text, Qt::Key_Home);
  // Eleven steps select "Robe kabyle": 4 letters, a space and 6 letters. The full stop stays
  // outside the bold.
  for (int i = 0; i < 11; ++i) QTest::keyClick(text, Qt::Key_Right, Qt::ShiftModifier);
  clickTool(KeyboardToolbarButton::Bold);
  const QString saved = fixture.sheet->currentBody();
  // Both styles start at the first letter, so they open together as three asterisks. Two close the
  // bold after "kabyle", and the last one closes the italics at the end of the line. Closing in
  // that order keeps the bold nested inside the italics.
  EXPECT_EQ(saved, QStringLiteral("***Robe kabyle**. brodée*"));
  // A copy, not a reference: the first sheet is closed by the next step, and its nodes are still
  // needed for the comparison with the reopened one.
  const QList<BodyNode> edited = fixture.sheet->document().nodes();
  ASSERT_TRUE(test_support::clickReaches(fixture.find<QPushButton>("productBodyEditorUpdate")));
  ASSERT_EQ(fixture.finish(), saved);

  BodySheetFixture reopened(saved);
  const QList<BodyNode>& nodes = reopened.sheet->document().nodes();
  ASSERT_EQ(nodes.size(), 1);
  ASSERT_EQ(edited.size(), 1);
  // Only the content is compared, since a node also carries an id, which is not part of the body's
  // text.
  EXPECT_EQ(nodes.front().content, edited.front().content);
  EXPECT_EQ(productBodyMarkdown(reopened.sheet->document()), saved);
}

TEST(ProductBodyEditor, ImageLinksStandOnLinesOfTheirOwn) {
  // The picture has a size, 300 by 200, yet the line looked for below closes its bracket right
  // after the address, so the written link carries no size. The picture is also the last node, so
  // the line break after it has to be there even when nothing follows.
  BodyDocument document({BodyNode::make(BodyParagraph{AttributedText(QStringLiteral("a"))}),
                         BodyNode::make(BodyImage{QStringLiteral("https://cdn.example/x.png"), QStringLiteral("x"),
                                                  BodyImageSize{300, 200}})});
  const QString markdown = productBodyMarkdown(document);
  EXPECT_TRUE(markdown.contains(QStringLiteral("\n![x](https://cdn.example/x.png)\n"))) << markdown.toStdString();
}

TEST(ProductBodyEditor, SavingKeepsTextThatLooksLikeAnImage) {
  // An exclamation mark before a link, and an image link inside code.
  const QString text = QStringLiteral("Voir !ici et ![a](b)");
  // Span ends are exclusive. Counting from 0, the exclamation mark is character 5, so 6 to 9 is
  // the linked "ici", and 13 to 20 is the whole image-like text set as code. Written without care,
  // the mark at 5 followed by the link's opening bracket would read back as a picture.
  BodyDocument document({BodyNode::make(BodyParagraph{AttributedText(
      text, {{BodyAttribution::Link, 6, 9, QStringLiteral("https://shop.dz/guide")}, {BodyAttribution::Code, 13, 20, {}}})})});
  const QString markdown = productBodyMarkdown(document);
  // The check is a round trip: it does not fix how the mark is escaped, only that reading the
  // result gives one paragraph with the same text and the same spans.
  const QList<BodyNode> reopened = readMarkdownBodyNodes(markdown);
  ASSERT_EQ(reopened.size(), 1) << markdown.toStdString();
  EXPECT_EQ(reopened.front().content, document.nodes().front().content) << markdown.toStdString();
}

TEST(ProductBodyCard, ShowsThePreviewOrTheEmptyStateAndAsksForTheEditor) {
  ProductBodyCard card;
  card.resize(600, 300);
  card.show();
  QApplication::processEvents();
  EXPECT_TRUE(card.findChild<QWidget*>(QStringLiteral("productBodyEmpty"))->isVisible());
  EXPECT_EQ(card.findChild<QWidget*>(QStringLiteral("productBodyPreviewArea"))->height(), 200);
  int edits = 0;
  int ai = 0;
  QObject::connect(&card, &ProductBodyCard::editRequested, [&] { ++edits; });
  QObject::connect(&card, &ProductBodyCard::aiRequested, [&] { ++ai; });
  common_views_test::pressOnScreen(card.findChild<QPushButton*>(QStringLiteral("productBodyCreateAi")));
  EXPECT_EQ(ai, 1);
  // The button lies inside the preview area, which itself asks for the editor when clicked. A
  // press on the button must not count as a click on the area as well.
  EXPECT_EQ(edits, 0);
  // A point near the corner, away from the centred contents, so the click meets the area itself
  // and not the AI button.
  QTest::mouseClick(card.findChild<QWidget*>(QStringLiteral("productBodyPreviewArea")), Qt::LeftButton, {}, QPoint(30, 30));
  EXPECT_EQ(edits, 1);
  common_views_test::pressOnScreen(card.findChild<QPushButton*>(QStringLiteral("productBodyEdit")));
  EXPECT_EQ(edits, 2);

  // White space is a body; a long one keeps the area at 200.
  card.setBody(QStringLiteral("  "));
  EXPECT_FALSE(card.findChild<QWidget*>(QStringLiteral("productBodyEmpty"))->isVisible());
  EXPECT_TRUE(card.preview()->isVisible());
  QString longBody;
  for (int i = 0; i < 40; ++i) longBody += QStringLiteral("Line %1\n").arg(i);
  card.setBody(longBody);
  QApplication::processEvents();
  EXPECT_EQ(card.findChild<QWidget*>(QStringLiteral("productBodyPreviewArea"))->height(), 200);
  // The area clips what it shows, but the preview still holds all 40 lines.
  EXPECT_EQ(card.preview()->markdown(), longBody);
}

// However the empty text wraps, it stays above "Create with AI", inside the
// area, in every language and from the card of the narrowest window (400)
// to wide ones.
// With the theme's fonts, as the app shows it: the icon, then the whole text,
// then the button, none over another.
TEST(ProductBodyCard, TheEmptyTextStaysClearOfTheAiButton) {
  const test_support::KeptGlobalStates kept;
  UiScale scale;
  ThemeController controller{scale};
  controller.apply(getTheme(Brightness::light, QColor::fromRgba(0xFF18AC18)));
  for (const AppLocale locale : {AppLocale::ar, AppLocale::en, AppLocale::fr}) {
    applyLocaleToApplication(locale);
    test_support::runTask(LocaleSettings::instance().setLocale(locale));
    // A new card is built for each width and language, after the locale is set, so no text or
    // layout carries over from the round before.
    for (const int width : {352, 396, 700}) {
      ProductBodyCard card;
      card.setLayoutDirection(locale == AppLocale::ar ? Qt::RightToLeft : Qt::LeftToRight);
      // The height is the one the card asks for, not one chosen here, so a card that asks for too
      // little room for its empty state fails the checks below.
      card.resize(width, card.sizeHint().height());
      card.show();
      QApplication::processEvents();
      auto* area = card.findChild<QWidget*>(QStringLiteral("productBodyPreviewArea"));
      auto* text = card.findChild<QLabel*>(QStringLiteral("productBodyEmptyText"));
      auto* ai = card.findChild<QPushButton*>(QStringLiteral("productBodyCreateAi"));
      auto* icon = card.findChild<QLabel*>(QStringLiteral("productBodyEmptyIcon"));
      // All three boxes are converted to the area's coordinates; their own positions are relative
      // to their direct parents and could not be compared.
      const QRect textBox(text->mapTo(area, QPoint(0, 0)), text->size());
      const QRect iconBox(icon->mapTo(area, QPoint(0, 0)), icon->size());
      const QRect button(ai->mapTo(area, QPoint(0, 0)), ai->size());
      const std::string where = std::to_string(int(locale)) + " at " + std::to_string(width);
      ASSERT_TRUE(text->isVisible()) << where;
      // heightForWidth gives the height the wrapped text needs at the label's actual width. A
      // smaller label would cut off its last line while still passing the overlap checks.
      EXPECT_GE(textBox.height(), text->heightForWidth(text->width())) << where << ": every line shows";
      // QRect's bottom() is the last row inside the box, top + height - 1. A text at 100 with a
      // height of 40 ends at 139, so a button starting at 140 passes and one at 139 overlaps.
      EXPECT_LT(textBox.bottom(), button.top()) << where;
      EXPECT_GE(textBox.top(), 0) << where;
      ASSERT_TRUE(icon->isVisible()) << where << ": text " << textBox.top() << ".." << textBox.bottom() << ", button at "
                                     << button.top() << ", area " << area->height();
      // Guards against the layout making room for the text by squeezing the icon.
      EXPECT_GE(iconBox.height(), 48) << where;
      EXPECT_GE(iconBox.top(), 0) << where;
      EXPECT_LT(iconBox.bottom(), textBox.top()) << where;
    }
  }
}

TEST(ProductBodyEditor, ScreenshotsOfTheSheetAndTheCard) {
  const test_support::KeptGlobalStates kept;
  UiScale scale;
  ThemeController controller{scale};
  const QList<std::pair<const char*, QString>> bodies{
      {"ar", QStringLiteral("# قفطان تقليدي\n\nقماش حريري **مطرز يدويا**.\n\n  * مقاسات من S إلى XL\n  * توصيل إلى 58 ولاية\n\n---\n\n"
                            "## العناية\n\n> غسل يدوي بماء بارد\n\n![](http://127.0.0.1:9/missing.png)")},
      {"en", QStringLiteral("# Traditional caftan\n\nHand-embroidered **silk** fabric.\n\n  * Sizes S to XL\n  * Delivery to 58 "
                            "wilayas\n\n---\n\n## Care\n\n> Hand wash in cold water\n\n![](http://127.0.0.1:9/missing.png)")},
  };
  for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
    controller.apply(getTheme(brightness, QColor::fromRgba(0xFF18AC18)));
    const QString shade = brightness == Brightness::dark ? QStringLiteral("dark") : QStringLiteral("light");
    for (const auto& [language, body] : bodies) {
      const bool arabic = QString::fromLatin1(language) == u"ar";
      const Qt::LayoutDirection direction = arabic ? Qt::RightToLeft : Qt::LeftToRight;
      applyLocaleToApplication(arabic ? AppLocale::ar : AppLocale::en);
      test_support::runTask(LocaleSettings::instance().setLocale(arabic ? AppLocale::ar : AppLocale::en));
      for (const int width : {480, 1400}) {
        QWidget window;
        window.setLayoutDirection(direction);
        window.resize(width, 900);
        window.show();
        ProductBodyEditor* sheet = new ProductBodyEditor(&window, body);
        sheet->show();
        // Nodes 0 and 1 are the heading and the paragraph in both languages, so index 2 is the
        // first list item. The caret goes into it so that the pictures show the toolbar in use.
        const BodyNode& first = sheet->document().nodes()[2];
        sheet->editor()->setSelection(BodySelection::collapsed({first.id, 3}));
        // The picture has to have failed before anything is drawn; otherwise the sheet would be
        // caught while still loading and the message would be missing.
        ASSERT_TRUE(
            waitUntil([&] { return sheet->editor()->imageFailed(QStringLiteral("http://127.0.0.1:9/missing.png")); }));
        QApplication::processEvents();
        EXPECT_TRUE(sheet->editor()->toolbar()->isVisible());
        // The failed picture says so in the interface's language.
        test_support::TextRecordingDevice drawn(window.size());
        renderAsShown(window, drawn);
        // The recorded pieces are joined with nothing between them, so a message drawn in several
        // runs is still found. The failure output separates them with a bar to show where each
        // began.
        EXPECT_TRUE(drawn.engine.texts.join(QString()).contains(arabic ? QStringLiteral("تعذّر تحميل الصورة")
                                                                       : QStringLiteral("Image failed to load")))
            << drawn.engine.texts.join(u'|').toStdString();
        test_support::keepScreenshot(window.grab().toImage(),
                                     QStringLiteral("product_body_sheet_%1_%2_%3").arg(language).arg(width).arg(shade));
        sheet->dismiss();
      }
      for (const int width : {420, 1400}) {
        QWidget holder;
        holder.setLayoutDirection(direction);
        auto* card = new ProductBodyCard(&holder);
        // The narrow card is kept empty and the wide one gets the body, so both states are
        // pictured in each language and shade.
        card->setBody(width == 420 ? QString() : body);
        holder.resize(width, 320);
        // A margin of 12 on each side: a holder of 420 gives a card 396 wide, one of the widths
        // the empty state is measured at above.
        card->setGeometry(12, 12, width - 24, card->sizeHint().height());
        holder.setAutoFillBackground(true);
        holder.show();
        QApplication::processEvents();
        test_support::keepScreenshot(holder.grab().toImage(),
                                     QStringLiteral("product_body_card_%1_%2_%3").arg(language).arg(width).arg(shade));
      }
    }
  }
  resetApplicationLook();
}

// ---- the body's write rule on every way in ----

// A body with every kind of address and markup the rule refuses, and the
// words that must stay.
const QString kHostileBody = QStringLiteral(
    "Voir [le guide](javascript:alert(1)) et [ici](JaVaScRiPt:alert(2)), [v](vbscript:msgbox(1)) "
    "<javascript:alert(3)> ![photo](data:image/png;base64,AAAA) [mail](mailto:vente@shop.dz)\n\n"
    "<script>alert(4)</script>\n\n"
    "Texte <img src=x onerror=alert(5)> fin\n\n"
    "![taille](javascript:alert(6) =10x10)\n\n"
    "[r]\n\n[r]: data:text/html,x\n\n"
    "![ok](https://cdn.shop.dz/robe.jpg)\n\n"
    "Fin de la description");

// What in the stored body breaks the rule, as the storefront (CommonMark)
// and as the body editor read it: empty when nothing.
std::string bodyRuleFault(const QString& body) {
  // Lists what may pass instead of what may not, so an unknown scheme, a relative address or an
  // empty one counts as a fault. Case and surrounding spaces are ignored. A mail address is
  // accepted for a link but not for a picture.
  const auto allowed = [](const QString& url, bool link) {
    const QString lower = url.trimmed().toLower();
    return lower.startsWith(QLatin1String("https://")) || lower.startsWith(QLatin1String("http://")) ||
           (link && lower.startsWith(QLatin1String("mailto:")));
  };
  const QByteArray utf8 = body.toUtf8();
  cmark_node* root = cmark_parse_document(utf8.constData(), static_cast<size_t>(utf8.size()), CMARK_OPT_DEFAULT);
  std::string fault;
  cmark_iter* iter = cmark_iter_new(root);
  // Stops at the first fault. The emptiness test comes first, so no further event is read once
  // something is found.
  for (cmark_event_type event; fault.empty() && (event = cmark_iter_next(iter)) != CMARK_EVENT_DONE;) {
    cmark_node* node = cmark_iter_get_node(iter);
    const cmark_node_type type = cmark_node_get_type(node);
    // The iterator reports a node with children twice, on entering and on leaving; looking at it
    // once is enough.
    if (event != CMARK_EVENT_ENTER) continue;
    // HTML that is escaped, or that sits in a code span or code block, is parsed as text or code
    // and does not arrive here. Only markup a browser would be handed does.
    if (type == CMARK_NODE_HTML_BLOCK || type == CMARK_NODE_HTML_INLINE)
      fault = std::string("raw HTML ") + cmark_node_get_literal(node);
    // Links in angle brackets and links through a reference definition are resolved by the parser
    // into the same node types, so they need no checks of their own.
    if ((type == CMARK_NODE_LINK || type == CMARK_NODE_IMAGE) &&
        !allowed(QString::fromUtf8(cmark_node_get_url(node)), type == CMARK_NODE_LINK))
      fault = std::string("the address ") + cmark_node_get_url(node);
  }
  // The literals and addresses belong to the tree, but the fault is a std::string built from
  // copies, so it outlives both calls.
  cmark_iter_free(iter);
  cmark_node_free(root);
  // A second reading, because the two parsers can disagree. CommonMark takes a picture with a size
  // after its address, such as =10x10, for plain text, so if the editor reads it as a picture only
  // this pass can refuse its address.
  for (const BodyNode& node : readMarkdownBodyNodes(body)) {
    if (const auto* image = std::get_if<BodyImage>(&node.content); image && !allowed(image->url, false))
      fault = "the picture " + image->url.toStdString();
    const AttributedText* text = nullptr;
    if (const auto* paragraph = std::get_if<BodyParagraph>(&node.content)) text = &paragraph->text;
    if (const auto* item = std::get_if<BodyListItem>(&node.content)) text = &item->text;
    // Nodes without text, such as pictures, leave the pointer null and are given an empty list of
    // spans.
    for (const BodySpan& span : text ? text->spans() : QList<BodySpan>())
      if (span.attribution == BodyAttribution::Link && !allowed(span.url, true)) fault = "the link " + span.url.toStdString();
  }
  return fault;
}

// The body the product's save sends for the editor's values.
QString bodyRuleSent(ProductEditorValues values, std::optional<QString> body) {
  // The values are a copy, so the caller's stay unchanged. Nothing here alters the body: whatever
  // differs in the result was done on the way to the save. A save without a body and one with an
  // empty body both come out as an empty string.
  values.body = std::move(body);
  return productUpdateFrom(values, QStringLiteral("sto_1")).body.value_or(QString());
}

// The text the body sheet gives back on "Update" after `act`.
template <typename Act>
QString bodyRuleSheet(const QString& body, Act act, ProductBodyEditorServices services = {}) {
  BodySheetFixture fixture(body, std::move(services));
  act(fixture);
  // An expectation, not an assertion, because an assertion can only be used in a function that
  // returns nothing.
  EXPECT_TRUE(test_support::clickReaches(fixture.find<QPushButton>("productBodyEditorUpdate")));
  return fixture.finish().value_or(QString());
}

TEST(BodyWriteRule, EveryWayInSavesOnlyAllowedAddressesAndNoRawHtml) {
  // One route by which a body reaches the save, with the text that came out at its end; the name
  // is only for failure messages.
  struct WayIn {
    const char* name;
    QString sent;
  };
  // The order of the entries matters: the last loop of this test picks ways by index.
  std::vector<WayIn> ways;
  // A body another client stored, reopened, one character typed.
  ways.push_back({"stored body reopened and typed in",
                  bodyRuleSent({}, bodyRuleSheet(kHostileBody, [](BodySheetFixture& f) { f.typeAtEnd(QStringLiteral(".")); }))});
  // The same body saved with the product while the merchant changed the price only.
  quelva::Product stored;
  stored.body = kHostileBody;
  ways.push_back({"stored body saved untouched", bodyRuleSent(productEditorValuesFrom(stored), stored.body)});
  // A copy does not go through the update built for the editor, so its body is taken straight from
  // productCopy, which has to apply the rule by itself.
  ways.push_back({"a stored product's copy", productCopy(stored, QStringLiteral("sto_2")).body.value_or(QString())});
  ways.push_back({"typed", bodyRuleSent({}, bodyRuleSheet(QStringLiteral("Robe"), [](BodySheetFixture& f) {
                    f.typeAtEnd(QStringLiteral(" [x](javascript:alert(1)) <script>alert(2)</script>"));
                  }))});
  ways.push_back({"pasted", bodyRuleSent({}, bodyRuleSheet(QStringLiteral("Robe"), [](BodySheetFixture& f) {
                    // The clipboard carries markup both as HTML and as plain text, so the test
                    // holds whichever of the two the paste takes. The clipboard takes ownership of
                    // the object, so it is not deleted here.
                    auto* mime = new QMimeData;
                    mime->setHtml(QStringLiteral("<a href=\"javascript:alert(1)\">le guide</a><script>alert(2)</script>"));
                    mime->setText(QStringLiteral(" [le guide](javascript:alert(1)) <img src=x onerror=alert(3)>"));
                    QApplication::clipboard()->setMimeData(mime);
                    // Types nothing; it only moves the caret to the end, where the paste should
                    // go.
                    f.typeAtEnd(QString());
                    QTest::keyClick(f.sheet->editor()->textEdit(), Qt::Key_V, Qt::ControlModifier);
                  }))});
  ProductBodyEditorServices ai;
  std::function<void(QString)> apply;
  // Only the callback is kept. The press on the AI button fills it in, and the action then calls
  // it with the full body, as the dialog would.
  ai.aiDialog = [&apply](QWidget*, QString, std::optional<QString>, std::function<void(QString)> done, BodyAiPromptBuilder) {
    apply = std::move(done);
  };
  ways.push_back({"AI text applied in the sheet", bodyRuleSent({}, bodyRuleSheet(QString(), [&apply](BodySheetFixture& f) {
                    common_views_test::pressOnScreen(f.find<QToolButton>("productBodyEditorAi"));
                    ASSERT_TRUE(apply);
                    apply(kHostileBody);
                  }, ai))});
  ProductEditorValues assisted;
  quelva::Json reply = quelva::Json::object();
  reply.set(QStringLiteral("body"), quelva::Json(kHostileBody));
  // The reply is written into the values passed in, whose body is then sent like an edited one. An
  // empty optional is the expected outcome of applying it.
  EXPECT_EQ(applyAiProductReply(ProductAiTarget::whole, assisted, reply), std::nullopt);
  ways.push_back({"the assistant's reply", bodyRuleSent(assisted, assisted.body)});
  for (const WayIn& way : ways) {
    EXPECT_EQ(bodyRuleFault(way.sent), "") << way.name << ": " << way.sent.toStdString();
    // Refused markup stays as the characters it was written with, shown as text.
    const QByteArray utf8 = way.sent.toUtf8();
    // The option makes cmark pass raw HTML and script addresses through. Without it the renderer
    // would drop them itself, and the checks below would succeed even for a body that broke the
    // rule.
    char* html = cmark_markdown_to_html(utf8.constData(), static_cast<size_t>(utf8.size()), CMARK_OPT_UNSAFE);
    const std::string rendered(html);
    // cmark allocates the result and leaves it to the caller to free, after the copy above.
    std::free(html);
    // Each entry contains an angle bracket or an attribute with its quote, so refused markup that
    // survives as escaped text does not match; only live markup does.
    for (const char* banned : {"<script", "<img src=x", "href=\"javascript", "href=\"vbscript", "src=\"data"})
      EXPECT_EQ(rendered.find(banned), std::string::npos) << way.name << ": " << banned << " in " << rendered;
  }
  // What the merchant reads stays: the links' words, the allowed mail link and picture.
  for (const WayIn& way : {ways[0], ways[1], ways[2], ways[5], ways[6]}) {
    // The match is case-sensitive, so the lower-case "fin" can only be the word after the refused
    // picture tag, not the "Fin" that opens the last paragraph.
    for (const char* kept : {"le guide", "ici", "mailto:vente@shop.dz", "https://cdn.shop.dz/robe.jpg", "fin"})
      EXPECT_TRUE(way.sent.contains(QLatin1String(kept))) << way.name << ": " << kept << " in " << way.sent.toStdString();
  }
}

// A body that keeps the rule is saved exactly as another client wrote it,
// its own spelling and all.
TEST(BodyWriteRule, ABodyThatKeepsTheRuleIsSavedAsItStands) {
  // The bodies mix spellings that writing the text anew could change: a break made of two spaces,
  // a link title, a picture size, backslash escapes beside entities. The last one has script tags
  // only inside code, which the rule lets stand.
  for (const char* body : {"# Robe\n\nSoie *brodée*  \nà la main\n\n- [guide](https://shop.dz/g \"t\")\n- <https://shop.dz>",
                           "![a](https://cdn.shop.dz/a.jpg =300x200)\n\n[mail](mailto:a@shop.dz) \\<b\\> &lt;i&gt;",
                           "", "Robe ¬kabyle¬ ~1500~ `<script>`\n\n```\n<script>alert(1)</script>\n```"}) {
    EXPECT_EQ(bodyRuleSent({}, QString::fromUtf8(body)), QString::fromUtf8(body));
    // The predicate and the save have to agree: a body it accepts is one the save leaves alone,
    // the empty body included.
    EXPECT_TRUE(bodyKeepsWriteRule(QString::fromUtf8(body))) << body;
  }
  EXPECT_EQ(bodyRuleSent({}, std::nullopt), QString());
}

// A block of raw HTML another client stored stays through the sheet: opened
// and saved untouched, or after an edit elsewhere, the body keeps its
// characters as a paragraph of text (its lines apart), never as markup, in
// one form whichever way it was saved; a body that keeps the rule is sent
// byte for byte.
TEST(BodyWriteRule, AStoredRawHtmlBlockSurvivesTheSheet) {
  const QString stored = QStringLiteral("Robe\n\n<div class=\"taille\">\n  <b>Soie</b> & lin\n</div>\n\n- <p>S\n\nFin");
  // The expected text has U+2028 where the block had line breaks, so its three lines stay in one
  // paragraph, and the two spaces that indented the second line are gone.
  const QString kept = QStringLiteral("<div class=\"taille\">\u2028<b>Soie</b> & lin\u2028</div>");
  // Reduces a body to its words as the editor reads it: one entry per paragraph or list item, the
  // latter marked with an asterisk. Comparing these leaves the escaping used in the saved text
  // open.
  auto texts = [](const QString& body) {
    QStringList out;
    for (const BodyNode& node : readMarkdownBodyNodes(body)) {
      if (const auto* paragraph = std::get_if<BodyParagraph>(&node.content)) out.append(paragraph->text.text());
      if (const auto* item = std::get_if<BodyListItem>(&node.content)) out.append(QStringLiteral("* ") + item->text.text());
    }
    return out;
  };
  const QStringList read{QStringLiteral("Robe"), kept, QStringLiteral("* <p>S"), QStringLiteral("Fin")};
  EXPECT_EQ(texts(stored), read) << "the sheet opens on it";
  const QString untouched = bodyRuleSent({}, bodyRuleSheet(stored, [](BodySheetFixture&) {}));
  const QString edited = bodyRuleSent({}, bodyRuleSheet(stored, [](BodySheetFixture& f) { f.typeAtEnd(QStringLiteral(".")); }));
  EXPECT_EQ(texts(untouched), read) << untouched.toStdString();
  QStringList readEdited = read;
  // The typed full stop goes to the end of the last paragraph, so "Fin" becomes "Fin." and the
  // other three entries must not change.
  readEdited.last() += u'.';
  EXPECT_EQ(texts(edited), readEdited) << edited.toStdString();
  for (const QString& sent : {untouched, edited}) {
    EXPECT_EQ(bodyRuleFault(sent), "") << sent.toStdString();
    const QByteArray utf8 = sent.toUtf8();
    char* html = cmark_markdown_to_html(utf8.constData(), static_cast<size_t>(utf8.size()), CMARK_OPT_UNSAFE);
    const std::string rendered(html);
    std::free(html);
    // The break tag right after the escaped opening tag shows that the line separator was saved as
    // a hard break; a plain line break in the markdown would be rendered without one.
    EXPECT_NE(rendered.find("&lt;div class=&quot;taille&quot;&gt;<br />"), std::string::npos) << rendered;
    EXPECT_NE(rendered.find("&lt;b&gt;Soie&lt;/b&gt; &amp; lin"), std::string::npos) << rendered;
    EXPECT_EQ(rendered.find("<div"), std::string::npos) << rendered;
  }
  // Untouched, a body that keeps the rule goes out as it came.
  const QString keeping = QStringLiteral("# Robe\n\nSoie  \n*brodée*\n\n* a\n+ b");
  // The two bullets differ and the break is made of two spaces, so a sheet that wrote the body
  // anew from its nodes could hardly return the same characters. "Update" without an edit has to
  // give back the text it was opened with.
  EXPECT_EQ(bodyRuleSent({}, bodyRuleSheet(keeping, [](BodySheetFixture&) {})), keeping);
}

}  // namespace
}  // namespace ravureda
