/*
 * Drives the whole editor page as a user would, with mouse and keys sent to real widgets found by
 * object name, and then checks the model, the undo stack and the PNG handed over. Opening a tool
 * starts a session on the model: Done turns it into one undo step, Close throws it away, and with
 * no tool open the same two buttons finish or leave the editor. Further tests run the awaitable
 * entry points, which give the edited bytes or nothing, on bytes and on addresses served by a fake
 * host with a hand-driven clock. Pages go away through the event loop, so tests wait for that.
 */
#include "quelva_ravureda/src/image_editor/image_editor_page.h"

#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/image_editor/emoji_catalogue.h"
#include "quelva_ravureda/src/image_editor/emoji_picker_page.h"
#include "quelva_ravureda/src/image_editor/image_editor_canvas.h"
#include "quelva_ravureda/src/core/network_image_cache.h"
#include "quelva_ravureda/src/image_editor/image_editor_texts.h"
#include "quelva_ravureda/src/image_editor/image_renderer.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/feedback/feedback_submission.h"
#include "quelva_ravureda/src/media/widgets/media_picker_dialog.h"
#include "quelva_ravureda/src/uploader/cubit/widgets/image_editor_integration.h"
#include "testing/fake_platform/fake_platform.h"
#include "tests/support/async_helpers.h"
#include "tests/support/fake_platform_fixture.h"
#include "timing/test_clock.h"
#include "tests/support/png_bytes.h"
#include "tests/support/screenshots.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>

namespace {

using namespace ravureda;
using test_support::waitUntil;

ImageDocument imagePageDocument(QSize size = {400, 300}) {
  QImage picture(size, QImage::Format_ARGB32);
  picture.fill(Qt::darkCyan);
  ImageDocument document;
  document.picture = makeSharedPicture(std::move(picture));
  return document;
}

// Decoding is tied to PNG. Bytes in another format, or none, leave a null image of size 0 × 0, so
// comparing the size checks the format as well.
QSize decodedSize(const QByteArray& png) {
  QImage image;
  image.loadFromData(png, "PNG");
  return image.size();
}

class ImageEditorPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_.resize(390, 844);
    root_.show();
    // The shared recents outlive a single test; without clearing them an earlier pick would show
    // up in the next one.
    EmojiRecents::shared().clear();
  }
  // Adds a new page to the root each time and points page_ at it; an earlier page is not removed.
  // The events are processed so that layout is done before a test asks for positions.
  ImageEditorPage* open(QSize picture = {400, 300}) {
    page_ = new ImageEditorPage(&root_, imagePageDocument(picture));
    QApplication::processEvents();
    return page_;
  }
  // Looks through all descendants and gives null when nothing has that name. With no parent given
  // it searches the current page, so open() has to come first.
  template <typename T = QPushButton>
  T* child(const QString& name, QWidget* in = nullptr) {
    return (in ? in : static_cast<QWidget*>(page_))->findChild<T*>(name);
  }
  void click(const QString& name, QWidget* in = nullptr) {
    auto* button = child(name, in);
    // A fatal failure in a helper only leaves the helper: the test itself goes on after a missing
    // button.
    ASSERT_NE(button, nullptr) << name.toStdString();
    QTest::mouseClick(button, Qt::LeftButton);
  }
  // A drag across the canvas, in widget points.
  void drag(QPoint from, QPoint to) {
    ImageEditorCanvas* canvas = page_->canvas();
    QTest::mousePress(canvas, Qt::LeftButton, {}, from);
    // Passing through the midpoint makes the canvas handle a move that is not yet the end of the
    // drag.
    QTest::mouseMove(canvas, (from + to) / 2);
    QTest::mouseMove(canvas, to);
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, to);
    QApplication::processEvents();
  }
  // Maps with the transform of the moment, so the result is stale once the view, crop or turn
  // changes. Rounding to whole pixels is why the tests below allow a small tolerance.
  QPoint onCanvas(QPointF documentPoint) {
    return page_->canvas()->documentToWidget().map(documentPoint).toPoint();
  }

  // The root owns the pages as their parent, and page_ merely watches: it turns null when the page
  // is deleted, which the tests use to see that a page has gone.
  QWidget root_;
  QPointer<ImageEditorPage> page_;
};

TEST_F(ImageEditorPageTest, AStrokeEnablesUndoAndUndoEnablesRedo) {
  open();
  EXPECT_FALSE(child(QStringLiteral("imageEditorUndo"))->isEnabled());
  click(QStringLiteral("imageEditorTool_paint"));
  EXPECT_TRUE(page_->subEditorOpen());
  // A tool page keeps the top bar and gives up the main bottom bar.
  EXPECT_TRUE(page_->topBar()->isVisible());
  EXPECT_FALSE(page_->bottomBar()->isVisible());
  drag(onCanvas({50, 50}), onCanvas({200, 150}));
  EXPECT_EQ(page_->model()->document().strokes.size(), 1u);
  // With a tool open, Done keeps the tool's work and returns to the main page; it does not finish
  // the editor.
  click(QStringLiteral("imageEditorDone"));
  EXPECT_FALSE(page_->subEditorOpen());
  EXPECT_TRUE(page_->bottomBar()->isVisible());
  auto* undo = child(QStringLiteral("imageEditorUndo"));
  auto* redo = child(QStringLiteral("imageEditorRedo"));
  ASSERT_TRUE(undo->isEnabled());
  EXPECT_FALSE(redo->isEnabled());
  QTest::mouseClick(undo, Qt::LeftButton);
  EXPECT_TRUE(page_->model()->document().strokes.empty());
  EXPECT_TRUE(redo->isEnabled());
  QTest::mouseClick(redo, Qt::LeftButton);
  EXPECT_EQ(page_->model()->document().strokes.size(), 1u);
}

TEST_F(ImageEditorPageTest, ClosingAToolPageDiscardsWhatItChanged) {
  open();
  click(QStringLiteral("imageEditorTool_blur"));
  // The slider counts in hundredths: 300 is a blur of 3.
  child<QSlider>(QStringLiteral("imageBlurAmount"))->setValue(300);
  EXPECT_EQ(page_->model()->document().adjustments.blur, 3);
  click(QStringLiteral("imageEditorClose"));
  EXPECT_EQ(page_->model()->document().adjustments.blur, 0);
  EXPECT_FALSE(page_->canUndo());
  EXPECT_FALSE(page_->canRedo());
  // Close left the tool only; the page itself stays open.
  EXPECT_FALSE(page_->isClosed());
}

TEST_F(ImageEditorPageTest, ALayerIsSelectedMovedScaledAndRemovedStepByStep) {
  open();
  EditorLayer layer;
  layer.kind = LayerKind::text;
  layer.text.text = QStringLiteral("Sale");
  layer.text.fontSize = 40;
  const int id = page_->addLayer(layer);
  const QPointF start = page_->model()->document().layers[0].transform.position;
  QApplication::processEvents();

  // The press on the unselected layer both selects it and starts the move, so no click is needed
  // beforehand.
  drag(onCanvas(start), onCanvas(start + QPointF(60, 40)));
  EXPECT_EQ(page_->canvas()->selectedLayer(), id);
  const LayerTransform moved = page_->model()->document().layers[0].transform;
  EXPECT_NEAR(moved.position.x(), start.x() + 60, 2);
  EXPECT_NEAR(moved.position.y(), start.y() + 40, 2);
  EXPECT_FALSE(page_->layersBeingTransformed());

  // The corner handle, pulled outward twice as far from the centre, doubles the layer.
  const QPointF handle = *page_->canvas()->handlePosition();
  // The centre is taken from the position after the move; from the starting position the pull
  // would not be a doubling.
  const QPointF centre = page_->canvas()->documentToWidget().map(moved.position);
  // Scale follows the distance from the centre: the handle at distance d is pulled to 2d, which
  // takes the scale from 1 to 2.
  drag(handle.toPoint(), (centre + (handle - centre) * 2).toPoint());
  EXPECT_NEAR(page_->model()->document().layers[0].transform.scale, 2, 0.1);

  // Move and scale are a step each: one undo takes the scale back only.
  page_->undo();
  EXPECT_NEAR(page_->model()->document().layers[0].transform.scale, 1, 1e-9);
  EXPECT_NEAR(page_->model()->document().layers[0].transform.position.x(), start.x() + 60, 2);

  // The key press is handled for the selected layer, so focus and selection are set here and not
  // assumed to have survived the undo.
  page_->canvas()->setFocus();
  page_->canvas()->selectLayer(id);
  QTest::keyClick(page_->canvas(), Qt::Key_Delete);
  EXPECT_TRUE(page_->model()->document().layers.empty());
}

TEST_F(ImageEditorPageTest, ADragOnTheBottomBarLeavesTheLayerUnderItAlone) {
  open();
  QWidget* bar = page_->bottomBar();
  QWidget* card = page_->card();
  // The card holds both the bar and the canvas, so the point goes through its coordinates on the
  // way from one to the other.
  const QPoint inCard = bar->mapTo(card, QPoint(bar->width() / 2, bar->height() / 2));
  const QPoint inBar = page_->canvas()->mapFrom(card, inCard);
  EditorLayer layer;
  layer.kind = LayerKind::emoji;
  layer.text.text = QStringLiteral("★");
  layer.transform.scale = 5;
  // The inverse transform turns the widget point into a document point, which puts the enlarged
  // layer right below the middle of the bar.
  layer.transform.position = page_->canvas()->documentToWidget().inverted().map(QPointF(inBar));
  page_->addLayer(layer);
  QApplication::processEvents();
  const LayerTransform before = page_->model()->document().layers[0].transform;
  // What lies on top at that point is the bar, and the bar takes the drag.
  QWidget* target = card->childAt(inCard);
  // QTest sends events straight to the widget it is given, whatever covers it. Asking the card for
  // its topmost child at the point is therefore what makes this a real test of who gets the drag.
  ASSERT_NE(target, nullptr);
  ASSERT_NE(target, page_->canvas());
  const QPoint local = target->mapFrom(card, inCard);
  QTest::mousePress(target, Qt::LeftButton, {}, local);
  QTest::mouseMove(target, local + QPoint(0, -120));
  QTest::mouseRelease(target, Qt::LeftButton, {}, local + QPoint(0, -120));
  EXPECT_EQ(page_->model()->document().layers[0].transform, before);
  // Adding the layer is itself one step, so undo may be available; a second step would mean that
  // the drag had changed something.
  EXPECT_FALSE(page_->canUndo() && page_->model()->undoStack().count() > 1);
}

TEST_F(ImageEditorPageTest, DoneHandsOverOnePngHoweverOftenItIsPressed) {
  open();
  QSignalSpy finished(page_.data(), &ImageEditorPage::finished);
  auto* done = child(QStringLiteral("imageEditorDone"));
  QTest::mouseDClick(done, Qt::LeftButton);
  QTest::mouseClick(done, Qt::LeftButton);
  // Called directly on top of the clicks. The page must still exist here, since it is deleted only
  // once the event loop runs, as the wait below expects.
  page_->done();
  ASSERT_EQ(finished.count(), 1);
  EXPECT_EQ(decodedSize(finished.at(0).at(0).toByteArray()), QSize(400, 300));
  EXPECT_TRUE(waitUntil([&] { return page_.isNull(); }));
}

TEST_F(ImageEditorPageTest, CropSixteenByNineThenRotateLeft) {
  open({1600, 1600});
  QSignalSpy finished(page_.data(), &ImageEditorPage::finished);
  click(QStringLiteral("imageEditorTool_crop"));
  click(QStringLiteral("imageCropRatio_16*9"));
  click(QStringLiteral("imageEditorDone"));
  // The full width of 1600 at 16*9 gives a height of 1600 · 9 / 16 = 900.
  EXPECT_EQ(page_->model()->document().outputSize(), QSize(1600, 900));
  EXPECT_EQ(page_->model()->undoStack().count(), 1);
  click(QStringLiteral("imageEditorTool_crop"));
  click(QStringLiteral("imageCropRotate"));
  click(QStringLiteral("imageEditorDone"));
  // The first Done closes the crop tool, the second hands over the picture.
  click(QStringLiteral("imageEditorDone"));
  ASSERT_EQ(finished.count(), 1);
  EXPECT_EQ(decodedSize(finished.at(0).at(0).toByteArray()), QSize(900, 1600));
}

TEST_F(ImageEditorPageTest, ALockedRatioTurnsWithTheRotation) {
  open({1600, 1600});
  click(QStringLiteral("imageEditorTool_crop"));
  click(QStringLiteral("imageCropRatio_16*9"));
  click(QStringLiteral("imageCropRotate"));
  // The band now stands 900 × 1600; a corner pulled in keeps it standing.
  const std::vector<QPointF> corners = page_->canvas()->cropHandlePositions();
  ASSERT_EQ(corners.size(), 4u);
  // Corner 0 is the top left and corner 2 the bottom right. The target lies three quarters of the
  // way from 0 to 2, which aims for about 675 × 1200, and 1200 / 675 is again 16 / 9.
  drag(corners[2].toPoint(), ((corners[0] * 1 + corners[2] * 3) / 4).toPoint());
  click(QStringLiteral("imageEditorDone"));
  const QSize kept = page_->model()->document().outputSize();
  EXPECT_LT(kept.width(), 900);
  EXPECT_NEAR(qreal(kept.height()) / kept.width(), 16.0 / 9.0, 0.02) << kept.width() << "x" << kept.height();
}

TEST_F(ImageEditorPageTest, CropHandlesDragTheFrameFreeOrAtTheChosenRatio) {
  open({400, 300});
  click(QStringLiteral("imageEditorTool_crop"));
  std::vector<QPointF> corners = page_->canvas()->cropHandlePositions();
  ASSERT_EQ(corners.size(), 4u);
  // The bottom right corner pulled to the middle: a quarter of the picture is kept.
  drag(corners[2].toPoint(), ((corners[0] + corners[2]) / 2).toPoint());
  click(QStringLiteral("imageEditorDone"));
  const QSize quarter = page_->model()->document().outputSize();
  // Half of 400 by half of 300; the margin of 6 takes up the rounding between widget and picture
  // pixels.
  EXPECT_NEAR(quarter.width(), 200, 6);
  EXPECT_NEAR(quarter.height(), 150, 6);
  EXPECT_EQ(page_->model()->undoStack().count(), 1);

  // At 1*1 (300 × 300 over the whole picture) the top left corner pulled
  // down and to the middle keeps the square: the height follows the width.
  click(QStringLiteral("imageEditorTool_crop"));
  click(QStringLiteral("imageCropRatio_1*1"));
  // Read again, because choosing a ratio has moved the frame and the earlier corners no longer
  // apply.
  corners = page_->canvas()->cropHandlePositions();
  // The square spans x from 50 to 350. Its left edge pulled to 200 leaves a width of 150, while
  // the pointer's y of 250 would leave a height of only 50; the width decides, so 150 × 150 is
  // kept.
  drag(corners[0].toPoint(), page_->canvas()->documentToWidget().map(QPointF(200, 250)).toPoint());
  click(QStringLiteral("imageEditorDone"));
  const QSize square = page_->model()->document().outputSize();
  EXPECT_EQ(square.width(), square.height());
  EXPECT_NEAR(square.width(), 150, 4);
  page_->undo();
  // One undo returns to the crop of the first session, not to the whole picture.
  EXPECT_EQ(page_->model()->document().outputSize(), quarter);
}

TEST_F(ImageEditorPageTest, CloseWithEditsAsksAndNoKeepsThem) {
  open();
  click(QStringLiteral("imageEditorTool_tune"));
  // The slider is in hundredths here too, so 40 is stored as 0.4.
  child<QSlider>(QStringLiteral("imageTune_brightness"))->setValue(40);
  click(QStringLiteral("imageEditorDone"));
  QSignalSpy finished(page_.data(), &ImageEditorPage::finished);
  click(QStringLiteral("imageEditorClose"));
  // Searched from the root, so the question is found whether or not it is a child of the page.
  auto* keep = root_.findChild<QPushButton*>(QStringLiteral("imageEditorKeepEdits"));
  ASSERT_NE(keep, nullptr);
  QTest::mouseClick(keep, Qt::LeftButton);
  QApplication::processEvents();
  // Checked before any use of page_, which would be null had the answer closed the page.
  ASSERT_FALSE(page_.isNull());
  EXPECT_FALSE(page_->isClosed());
  EXPECT_NEAR(page_->model()->document().adjustments.tune.brightness, 0.4, 1e-9);

  click(QStringLiteral("imageEditorClose"));
  QPushButton* discard = nullptr;
  ASSERT_TRUE(waitUntil([&] {
    discard = root_.findChild<QPushButton*>(QStringLiteral("imageEditorDiscardEdits"));
    // Waiting for a visible button makes sure that the click reaches a question that is being
    // shown.
    return discard && discard->isVisible();
  }));
  QTest::mouseClick(discard, Qt::LeftButton);
  EXPECT_TRUE(waitUntil([&] { return page_.isNull(); }));
  // Discarding closes the page without the finished signal, so no bytes are handed over.
  EXPECT_EQ(finished.count(), 0);
}

TEST_F(ImageEditorPageTest, TextPageAddsOneLayerWithItsColourAndSize) {
  open();
  click(QStringLiteral("imageEditorTool_text"));
  EXPECT_TRUE(child<QWidget>(QStringLiteral("imageEditorTextBackdrop"))->isVisible());
  QTest::keyClicks(child<QLineEdit>(QStringLiteral("imageTextField")), QStringLiteral("Promo"));
  click(QStringLiteral("imageTextColour0"));
  child<QSlider>(QStringLiteral("imageEditorTextSize"))->setValue(60);
  click(QStringLiteral("imageEditorDone"));
  ASSERT_EQ(page_->model()->document().layers.size(), 1u);
  const EditorLayer& layer = page_->model()->document().layers[0];
  EXPECT_EQ(layer.text.text, QStringLiteral("Promo"));
  EXPECT_EQ(layer.text.fontSize, 60);
  EXPECT_EQ(layer.text.color, QColor(material::red));
  // Typing, colour and size all belong to one tool session and undo together.
  EXPECT_EQ(page_->model()->undoStack().count(), 1);
}

TEST_F(ImageEditorPageTest, EmojiSearchCategoryJumpAndRecents) {
  open();
  click(QStringLiteral("imageEditorTool_emoji"));
  auto* sticker = root_.findChild<StickerPage*>();
  ASSERT_NE(sticker, nullptr);
  QApplication::processEvents();
  // No emoji used yet: the recents say so.
  EXPECT_EQ(sticker->grid()->sections().front().emoji.size(), 0);
  EXPECT_EQ(sticker->grid()->sections().front().emptyText, imageEditorTexts().stickers().noRecents());

  QTest::mouseClick(root_.findChild<QPushButton*>(QStringLiteral("emojiCategory3")), Qt::LeftButton);
  // A section near the end may not reach the top of the view, so the expected value is capped at
  // the scroll bar's maximum.
  EXPECT_EQ(sticker->emojiScroll()->verticalScrollBar()->value(),
            std::min(sticker->grid()->sectionTop(3), sticker->emojiScroll()->verticalScrollBar()->maximum()));
  // Without this the comparison above would also hold if nothing could scroll and both sides were
  // 0.
  EXPECT_GT(sticker->emojiScroll()->verticalScrollBar()->value(), 0);

  QTest::keyClicks(sticker->searchField(), QStringLiteral("grinning face"));
  // A search replaces the category sections with a single one of results.
  ASSERT_EQ(sticker->grid()->sections().size(), 1u);
  const QString first = sticker->grid()->sections().front().emoji.value(0);
  ASSERT_FALSE(first.isEmpty());
  QTest::mouseClick(sticker->grid(), Qt::LeftButton, {}, sticker->grid()->cellCentre(0, 0));
  ASSERT_EQ(page_->model()->document().layers.size(), 1u);
  EXPECT_EQ(page_->model()->document().layers[0].kind, LayerKind::emoji);
  EXPECT_EQ(page_->model()->document().layers[0].text.text, first);
  EXPECT_EQ(page_->model()->document().layers[0].transform.scale, 5);

  click(QStringLiteral("imageEditorTool_emoji"));
  // The first sticker page may still be waiting for its deletion, so the last one found is taken.
  auto* again = root_.findChildren<StickerPage*>().constLast();
  EXPECT_EQ(again->grid()->sections().front().emoji, QStringList{first});
}

TEST_F(ImageEditorPageTest, TheStickersTabHandsBackTheCallersLayer) {
  open();
  QPointer<QScrollArea> sheetGiven;
  page_->setStickerTab([&](std::function<void(EditorLayer)> add, QScrollArea* sheet) -> QWidget* {
    sheetGiven = sheet;
    auto* button = new QPushButton(QStringLiteral("star"));
    button->setObjectName(QStringLiteral("testSticker"));
    // The callback is captured by value because the builder's parameter is gone by the time of the
    // click. The button as context object ends the connection together with it.
    QObject::connect(button, &QPushButton::clicked, button, [add] {
      EditorLayer layer;
      layer.kind = LayerKind::view;
      layer.view.size = {80, 80};
      layer.view.draw = [](QPainter&, const QSizeF&) {};
      layer.transform.scale = 1.5;
      add(layer);
    });
    return button;
  });
  page_->openStickerPage();
  auto* sticker = root_.findChild<StickerPage*>();
  ASSERT_NE(sticker, nullptr);
  EXPECT_EQ(sheetGiven, sticker->stickerSheet());
  // Tab 1 is the Stickers tab.
  sticker->showTab(1);
  QTest::mouseClick(root_.findChild<QPushButton*>(QStringLiteral("testSticker")), Qt::LeftButton);
  ASSERT_EQ(page_->model()->document().layers.size(), 1u);
  EXPECT_EQ(page_->model()->document().layers[0].kind, LayerKind::view);
  EXPECT_EQ(page_->model()->document().layers[0].transform.scale, 1.5);
  // Handing back a layer also closes the sticker page, though only after events have run.
  EXPECT_TRUE(waitUntil([&] { return root_.findChildren<StickerPage*>().isEmpty(); }));
}

TEST_F(ImageEditorPageTest, EditImageGivesThePngOrNothing) {
  const QByteArray bytes = test_support::pngBytes(Qt::blue, {64, 48});
  auto task = editImage(&root_, bytes);
  ImageEditorPage* page = nullptr;
  ASSERT_TRUE(waitUntil([&] { return (page = root_.findChild<ImageEditorPage*>()) != nullptr; }));
  // Queued, so that done() runs inside the event loop that runTask spins while it waits for the
  // result. With the page as context the call is dropped if the page has gone by then.
  QTimer::singleShot(0, page, [page] { page->done(); });
  const std::optional<QByteArray> edited = test_support::runTask(std::move(task));
  ASSERT_TRUE(edited.has_value());
  EXPECT_EQ(decodedSize(*edited), QSize(64, 48));

  // Bytes that are no picture end the task with an empty result.
  EXPECT_FALSE(test_support::runTask(editImage(&root_, QByteArrayLiteral("not a picture"))).has_value());
}

// The editor on a picture at an address of the content host.
class ImageEditorAddressTest : public test_support::FakePlatformTest {
 protected:
  void SetUp() override {
    // The base class goes first.
    FakePlatformTest::SetUp();
    root_.resize(390, 844);
    root_.show();
  }
  // A picture route of its own per test: the image cache is the process' one.
  QUrl servePicture(const QString& path) {
    server().addRoute("GET", path,
                      [](const fake_platform::Request&) {
                        fake_platform::Reply reply;
                        reply.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("image/png")));
                        reply.body = test_support::pngBytes(Qt::blue, {64, 48});
                        return reply;
                      },
                      fake_platform::Access::Public);
    return QUrl(hostUrl() + path);
  }
  // Looks the page up afresh on each call, so it gives null once the page is deleted.
  ImageEditorPage* page() { return root_.findChild<ImageEditorPage*>(); }

  QWidget root_;
};

TEST_F(ImageEditorAddressTest, LoadsUnderTheLoadingOverlayThenEdits) {
  timing::TestClock clock;
  // The delay of the reply runs on this clock, so the picture stays on its way until the test
  // moves the time forward.
  server().setClock(clock);
  const QUrl address = servePicture(QStringLiteral("/media/editor-loads.png"));
  server().overrideRoute("GET", address.path(), fake_platform::Override::delayed(std::chrono::seconds(2), 1));
  auto task = editImageAt(&root_, address);
  // Not waited for: the page has to be there as soon as the call returns, before any byte has
  // arrived.
  ASSERT_NE(page(), nullptr);
  QPointer<ImageEditorPage> editor = page();
  EXPECT_TRUE(editor->loading());
  // Nothing to hand over yet, and no tool opens on the empty page.
  QSignalSpy finished(editor.data(), &ImageEditorPage::finished);
  editor->done();
  editor->openTool(ImageEditorPage::Tool::paint);
  EXPECT_EQ(finished.count(), 0);
  EXPECT_FALSE(editor->subEditorOpen());
  // The clock may move only after the request has reached the server; time advanced earlier would
  // not count towards the delay of the reply.
  ASSERT_TRUE(waitUntil([&] { return server().requests("GET", address.path()).size() == 1; }));
  clock.advance(std::chrono::seconds(3));
  ASSERT_TRUE(waitUntil([&] { return !editor->loading(); }));
  EXPECT_EQ(editor->model()->document().outputSize(), QSize(64, 48));
  QTimer::singleShot(0, editor, [editor] { editor->done(); });
  const std::optional<QByteArray> edited = test_support::runTask(std::move(task));
  ASSERT_TRUE(edited.has_value());
  EXPECT_EQ(decodedSize(*edited), QSize(64, 48));
}

TEST_F(ImageEditorAddressTest, ClosingWhileThePictureLoadsLeavesNothingBehind) {
  timing::TestClock clock;
  server().setClock(clock);
  const QUrl address = servePicture(QStringLiteral("/media/editor-closed.png"));
  server().overrideRoute("GET", address.path(), fake_platform::Override::delayed(std::chrono::seconds(5), 1));
  auto task = editImageAt(&root_, address);
  QPointer<ImageEditorPage> editor = page();
  ASSERT_NE(editor, nullptr);
  QSignalSpy finished(editor.data(), &ImageEditorPage::finished);
  ASSERT_TRUE(waitUntil([&] { return server().requests("GET", address.path()).size() == 1; }));
  // Leaving is at hand above the loading veil.
  auto* close = editor->findChild<QPushButton*>(QStringLiteral("imageEditorClose"));
  ASSERT_NE(close, nullptr);
  QWidget* card = editor->card();
  // childAt gives the topmost widget at the point, so this fails if the loading veil covers the
  // button. The click below would not notice, as it is sent to the button directly.
  EXPECT_EQ(card->childAt(close->mapTo(card, close->rect().center())), close);
  QTest::mouseClick(close, Qt::LeftButton);
  EXPECT_FALSE(test_support::runTask(std::move(task)).has_value());
  ASSERT_TRUE(waitUntil([&] { return editor.isNull(); }));

  // The picture arrives late: it lands in the cache and nowhere else.
  clock.advance(std::chrono::seconds(6));
  ASSERT_TRUE(waitUntil([&] { return NetworkImageCache::instance().holds(address); }));
  // Lets anything still queued by the late arrival run before the checks that nothing came of it.
  test_support::drainEvents();
  EXPECT_EQ(page(), nullptr);
  EXPECT_EQ(finished.count(), 0);
}

TEST_F(ImageEditorAddressTest, APictureThatDoesNotArriveClosesThePage) {
  const QUrl missing(hostUrl() + QStringLiteral("/media/editor-missing.png"));
  // No route serves this path, so loading fails and the task ends without bytes.
  EXPECT_FALSE(test_support::runTask(editImageAt(&root_, missing)).has_value());
  EXPECT_TRUE(waitUntil([&] { return page() == nullptr; }));
}

// The editor in both languages at both widths: its labels in the language,
// the page left to right whatever the language, and a Stickers tab with the
// library however the editor was opened. The pictures are kept to look at.
TEST_F(ImageEditorPageTest, Screens) {
  const struct {
    AppLocale locale;
    const char* paint;
    const char* stickersTab;
  } languages[] = {{AppLocale::en, "Paint", "Stickers"}, {AppLocale::ar, "الرسم", "الملصقات"}};
  // The language is a setting of the whole process; it is put back below so that later tests start
  // with the one they expect.
  const AppLocale before = LocaleSettings::instance().currentLocale();
  for (const auto& language : languages) {
    test_support::runTask(LocaleSettings::instance().setLocale(language.locale));
    for (const QSize size : {QSize(420, 844), QSize(1400, 900)}) {
      SCOPED_TRACE(language.stickersTab);
      root_.resize(size);
      open({1200, 800});
      EXPECT_EQ(page_->layoutDirection(), Qt::LeftToRight);
      // Takes out the invisible left-to-right mark, which would make the comparison with the plain
      // word fail.
      EXPECT_EQ(child(QStringLiteral("imageEditorTool_paint"))->text().remove(QChar(0x200E)),
                QString::fromUtf8(language.paint));
      EditorLayer layer;
      layer.kind = LayerKind::text;
      layer.text.text = QStringLiteral("Sale -20%");
      layer.text.fontSize = 60;
      // Selected, so that the picture kept of the main page shows a layer in its selected state.
      page_->canvas()->selectLayer(page_->addLayer(layer));
      // Gives for example _en_420x844, so no picture overwrites that of another language or size.
      const QString suffix = QStringLiteral("_%1_%2x%3")
                                 .arg(QLatin1String(language.locale == AppLocale::ar ? "ar" : "en"))
                                 .arg(size.width())
                                 .arg(size.height());
      QApplication::processEvents();
      test_support::keepScreenshot(root_.grab().toImage(), QStringLiteral("image_editor_main") + suffix);
      for (const char* tool : {"paint", "text", "crop", "tune", "filter", "blur"}) {
        click(QStringLiteral("imageEditorTool_") + QLatin1String(tool));
        QApplication::processEvents();
        EXPECT_TRUE(page_->subEditorOpen()) << tool;
        test_support::keepScreenshot(root_.grab().toImage(),
                                     QStringLiteral("image_editor_") + QLatin1String(tool) + suffix);
        // Closed before the next round, because an open tool hides the main bottom bar.
        page_->closeTool();
      }
      page_->openStickerPage();
      QApplication::processEvents();
      auto* stickers = root_.findChild<StickerPage*>();
      ASSERT_NE(stickers, nullptr);
      EXPECT_EQ(child(QStringLiteral("stickerPageTab1"), stickers)->text(), QString::fromUtf8(language.stickersTab));
      test_support::keepScreenshot(root_.grab().toImage(), QStringLiteral("image_editor_stickers") + suffix);
      // Deleted at once, so the next round starts with a single page under the root. Sticker pages
      // are looked up only afterwards, so the list can't hold one that was deleted along with the
      // page.
      delete page_.data();
      qDeleteAll(root_.findChildren<StickerPage*>());
    }
  }
  test_support::runTask(LocaleSettings::instance().setLocale(before));

  // Opened from the media picker, the feedback screenshot or the AI tools:
  // the Stickers tab holds the library each time.
  const std::pair<const char*, std::function<QCoro::Task<std::optional<QByteArray>>(QWidget*, QByteArray)>> openers[] = {
      {"media picker", defaultMediaPickerServices().editImage},
      {"feedback", platformFeedbackServices().editImage},
      {"AI tools", [](QWidget* context, QByteArray bytes) -> QCoro::Task<std::optional<QByteArray>> {
         // This opener is awaited for its end only, and the empty result merely fits it to the
         // type of the table. Context and bytes are parameters, not captures, so they live in the
         // coroutine's own frame across the wait.
         auto editing = openImageEditorOnBytes(context, std::move(bytes), {});
         co_await std::move(editing);
         co_return std::nullopt;
       }},
  };
  for (const auto& [name, opener] : openers) {
    SCOPED_TRACE(name);
    auto editing = opener(&root_, test_support::pngBytes(Qt::darkCyan, {200, 120}));
    ASSERT_TRUE(waitUntil([&] { return root_.findChild<ImageEditorPage*>() != nullptr; }));
    auto* opened = root_.findChild<ImageEditorPage*>();
    opened->openStickerPage();
    auto* stickers = root_.findChild<StickerPage*>();
    ASSERT_NE(stickers, nullptr);
    stickers->showTab(1);
    // The cast gives null for any other widget, so it checks both that the tab has content and
    // that it is the library.
    EXPECT_NE(qobject_cast<DemoBuildStickers*>(stickers->stickerSheet()->widget()), nullptr);
    stickers->dismiss();
    opened->dismiss();
    // Waits for the task and for the page's deletion; otherwise the next round could find this
    // page instead of its own.
    ASSERT_TRUE(waitUntil([&] { return editing.isReady() && root_.findChild<ImageEditorPage*>() == nullptr; }));
  }
}

}  // namespace
