/*
 * Runs the frosted glass action bar as an overlay on a real image editor page, with the page's own
 * bars hidden. Clicks on the bar's buttons open, keep or discard the page's tools, and the checks
 * read the result from the page's model, from the bar's widgets and from its mask. Further cases
 * cover the timed move of the pill, the labels' width limit, the language switch and which widget
 * gets the pointer. The last ones compare rendered pixels to see that the glass really blurs what
 * lies behind it.
 */
#include "quelva_ravureda/src/image_editor/custom_frosted_glass_action_bar.h"

#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/image_editor/frosted_glass_pane.h"
#include "quelva_ravureda/src/image_editor/image_editor_canvas.h"
#include "quelva_ravureda/src/image_editor/image_editor_page.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/support/async_helpers.h"
#include "tests/support/screenshots.h"
#include "quelva_ravureda/src/widgets/ink_ripple.h"
#include "timing/test_clock.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QToolButton>

namespace ravureda {
namespace {

// A document with nothing but a 400 by 300 picture in one colour, so a test starts without layers,
// strokes or history. The glass test asks for white to get a strong edge against the canvas around
// it.
ImageDocument actionBarDocument(QColor colour = Qt::darkCyan) {
  QImage picture(QSize(400, 300), QImage::Format_ARGB32_Premultiplied);
  picture.fill(colour);
  ImageDocument document;
  document.picture = makeSharedPicture(std::move(picture));
  return document;
}

class ActionBarTest : public ::testing::Test {
 protected:
  // Rebuilds everything, so a test can call it once per language. The old window is destroyed
  // before the new one is built, and the page and the bar go with it; the QPointers then turn null
  // by themselves. The callback counters carry on from one opening to the next.
  void open(AppLocale locale = AppLocale::en, QSize size = {390, 844}, QColor colour = Qt::darkCyan) {
    screen_.reset();
    screen_ = std::make_unique<common_views_test::CommonViewsWindow>(locale, size);
    page_ = new ImageEditorPage(&screen_->window, actionBarDocument(colour));
    bar_ = new CustomFrostedGlassActionBar(
        page_, [this] { ++stickersOpened_; }, [this] { ++picturesPicked_; });
    // Without this the page's own top and bottom bars would show together with the overlay's.
    page_->setOwnBarsShown(false);
    page_->addMainOverlay(bar_, ImageEditorPage::OverlayScope::everyPage);
    QApplication::processEvents();
  }
  QToolButton* button(const QString& name) { return bar_->findChild<QToolButton*>(name); }
  // A drag with the left button across `target`, in its own points.
  static void dragOn(QWidget* target, QPoint from, QPoint to) {
    // All three events go to the same widget even if `to` lies outside it, as with a real drag,
    // where the widget that took the press keeps the mouse.
    QTest::mousePress(target, Qt::LeftButton, {}, from);
    QTest::mouseMove(target, to);
    QTest::mouseRelease(target, Qt::LeftButton, {}, to);
    QApplication::processEvents();
  }

  std::unique_ptr<common_views_test::CommonViewsWindow> screen_;
  QPointer<ImageEditorPage> page_;
  QPointer<CustomFrostedGlassActionBar> bar_;
  int stickersOpened_ = 0;
  int picturesPicked_ = 0;
};

TEST_F(ActionBarTest, UndoAndRedoFollowTheHistoryAndAToolPageTakesTheBottomBar) {
  open();
  EXPECT_FALSE(page_->topBar()->isVisible());
  EXPECT_FALSE(page_->bottomBar()->isVisible());
  QToolButton* undo = button(QStringLiteral("imageEditorActionUndo"));
  QToolButton* redo = button(QStringLiteral("imageEditorActionRedo"));
  EXPECT_FALSE(undo->isEnabled());
  EXPECT_FALSE(redo->isEnabled());

  QTest::mouseClick(button(QStringLiteral("imageEditorAction_blur")), Qt::LeftButton);
  ASSERT_EQ(page_->openTool(), ImageEditorPage::Tool::blur);
  EXPECT_FALSE(bar_->bottomBar()->isVisible());
  EXPECT_TRUE(bar_->topBar()->isVisible());
  // The change is made on the model directly; the test is about what the bar's done and close do
  // with it, not about the tool's own controls.
  page_->model()->setBlur(2);
  // On a tool page the bar's done keeps the tool's change as one step.
  QTest::mouseClick(button(QStringLiteral("imageEditorActionDone")), Qt::LeftButton);
  EXPECT_FALSE(page_->subEditorOpen());
  EXPECT_TRUE(bar_->bottomBar()->isVisible());
  // The pill turns back into undo and redo.
  ASSERT_TRUE(test_support::waitUntil([&] { return undo->isVisible(); }));
  ASSERT_TRUE(undo->isEnabled());
  EXPECT_FALSE(redo->isEnabled());
  QTest::mouseClick(undo, Qt::LeftButton);
  // One undo brings blur from 2 to 0 and leaves nothing more to undo, which shows that the tool's
  // change was kept as a single step.
  EXPECT_EQ(page_->model()->document().adjustments.blur, 0);
  EXPECT_FALSE(undo->isEnabled());
  EXPECT_TRUE(redo->isEnabled());

  // And its close discards them.
  QTest::mouseClick(button(QStringLiteral("imageEditorAction_tune")), Qt::LeftButton);
  page_->model()->setBlur(4);
  QTest::mouseClick(button(QStringLiteral("imageEditorActionClose")), Qt::LeftButton);
  EXPECT_FALSE(page_->subEditorOpen());
  EXPECT_EQ(page_->model()->document().adjustments.blur, 0);
  // On a tool page close leaves that page alone; the editor itself stays open.
  EXPECT_FALSE(page_->isClosed());
}

TEST_F(ActionBarTest, OnThePaintPageTheTopBarStepsAsideWhileAStrokeIsDrawn) {
  open();
  QTest::mouseClick(button(QStringLiteral("imageEditorAction_paint")), Qt::LeftButton);
  ASSERT_EQ(page_->openTool(), ImageEditorPage::Tool::paint);
  ImageEditorCanvas* canvas = page_->canvas();
  const QPoint from = canvas->rect().center();
  QTest::mousePress(canvas, Qt::LeftButton, {}, from);
  QTest::mouseMove(canvas, from + QPoint(40, 30));
  // The stroke is still held here: the checks must come between press and release, as the release
  // brings the top bar back.
  QApplication::processEvents();
  EXPECT_TRUE(page_->strokeBeingDrawn());
  EXPECT_FALSE(bar_->topBar()->isVisible());
  // Nothing of the hidden bar takes the pointer.
  EXPECT_FALSE(bar_->mask().contains(bar_->topBar()->geometry().center()));
  QTest::mouseRelease(canvas, Qt::LeftButton, {}, from + QPoint(40, 30));
  QApplication::processEvents();
  EXPECT_FALSE(page_->strokeBeingDrawn());
  EXPECT_TRUE(bar_->topBar()->isVisible());
  // The bar stepping aside did not break the drag: press, move and release ended up as one stroke.
  EXPECT_EQ(page_->model()->document().strokes.size(), 1u);
}

TEST_F(ActionBarTest, ThePillMovesToTheToolsTitleOverTheToolsTransition) {
  // With the test clock, time passes only through advance(), so the progress can be read at exact
  // moments, including 0 right after the click.
  timing::TestClock clock;
  open();
  auto* pill = bar_->findChild<QWidget*>(QStringLiteral("imageEditorActionPill"));
  auto* title = bar_->findChild<QLabel*>(QStringLiteral("imageEditorActionToolTitle"));
  QToolButton* undo = button(QStringLiteral("imageEditorActionUndo"));
  const int mainWidth = pill->width();
  QTest::mouseClick(button(QStringLiteral("imageEditorAction_crop")), Qt::LeftButton);
  EXPECT_EQ(bar_->toolPageProgress(), 0);
  clock.advance(std::chrono::milliseconds(100));
  const double early = bar_->toolPageProgress();
  EXPECT_GT(early, 0);
  // After 100 ms the move has begun but is short of the middle, and undo is still shown; the title
  // has replaced it once the move has ended at 300 ms.
  EXPECT_LT(early, 0.5);
  EXPECT_TRUE(undo->isVisible());
  clock.advance(std::chrono::milliseconds(200));
  EXPECT_EQ(bar_->toolPageProgress(), 1);
  // Lets the events queued by the end of the move be handled before visibility and sizes are read.
  QApplication::processEvents();
  EXPECT_FALSE(undo->isVisible());
  EXPECT_TRUE(title->isVisible());
  EXPECT_EQ(title->text(), imageToolTitle(ImageEditorPage::Tool::cropRotate));
  EXPECT_GT(pill->width(), mainWidth);
  // Its mask follows: the wider pill takes the pointer at its new edge.
  EXPECT_TRUE(bar_->mask().contains(pill->mapTo(bar_, QPoint(pill->width() - 3, pill->height() / 2))));
  // Back the same way.
  QTest::mouseClick(button(QStringLiteral("imageEditorActionClose")), Qt::LeftButton);
  clock.advance(std::chrono::milliseconds(300));
  QApplication::processEvents();
  EXPECT_EQ(bar_->toolPageProgress(), 0);
  EXPECT_TRUE(undo->isVisible());
  EXPECT_EQ(pill->width(), mainWidth);

  // Tune opens without the move, text with a short one.
  QTest::mouseClick(button(QStringLiteral("imageEditorAction_tune")), Qt::LeftButton);
  // Read without advancing the clock: for this tool the progress jumps straight to 1, and its
  // close jumps back to 0.
  EXPECT_EQ(bar_->toolPageProgress(), 1);
  QTest::mouseClick(button(QStringLiteral("imageEditorActionClose")), Qt::LeftButton);
  EXPECT_EQ(bar_->toolPageProgress(), 0);
  QTest::mouseClick(button(QStringLiteral("imageEditorAction_text")), Qt::LeftButton);
  clock.advance(std::chrono::milliseconds(150));
  // 150 ms are enough here, half of the 300 ms given to the crop page.
  EXPECT_EQ(bar_->toolPageProgress(), 1);
}

TEST_F(ActionBarTest, APressedButtonRipplesOnce) {
  timing::TestClock clock;
  open();
  QToolButton* paint = button(QStringLiteral("imageEditorAction_blur"));
  auto* ripple = paint->findChild<InkRipple*>();
  ASSERT_NE(ripple, nullptr);
  EXPECT_FALSE(ripple->running());
  QTest::mousePress(paint, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_TRUE(ripple->running());
  EXPECT_TRUE(ripple->isVisible());
  // The ripple spans the whole button, whatever point was pressed; the press here is near a
  // corner.
  EXPECT_EQ(ripple->geometry(), paint->rect());
  clock.advance(std::chrono::milliseconds(InkRipple::kDurationMs / 2));
  // A range around the half, so that the check does not depend on the exact easing.
  EXPECT_GT(ripple->progress(), 0.3);
  EXPECT_LT(ripple->progress(), 0.7);
  QTest::mouseRelease(paint, Qt::LeftButton, {}, QPoint(5, 5));
  // Half the duration had already passed before the release; a full one more takes it beyond the
  // end, and it must stop there instead of starting again.
  clock.advance(std::chrono::milliseconds(InkRipple::kDurationMs));
  EXPECT_FALSE(ripple->running());
  EXPECT_EQ(ripple->progress(), 0);
  // The ripple never takes the pointer from its button.
  EXPECT_TRUE(ripple->testAttribute(Qt::WA_TransparentForMouseEvents));
}

// Eight actions at 64 pixels each need 8 * 64 = 512, so a row of 511 shows icons only and one of
// 512 shows the labels.
TEST_F(ActionBarTest, LabelsShowFromSixtyFourPixelsPerAction) {
  open();
  const int gaps = 2 * UiScale::instance().px(CustomFrostedGlassActionBar::kSideGap);
  const struct {
    int rowWidth;
    bool labels;
  } cases[] = {{500, false}, {511, false}, {512, true}, {900, true}};
  for (const auto& c : cases) {
    // The row loses a side gap at each end, so both are added to get exactly the wanted row width;
    // the next check confirms it.
    bar_->resize(c.rowWidth + gaps, 800);
    QApplication::processEvents();
    EXPECT_EQ(bar_->availableRowWidth(), c.rowWidth);
    EXPECT_EQ(bar_->labelsShown(), c.labels) << c.rowWidth;
    EXPECT_EQ(button(QStringLiteral("imageEditorAction_paint"))->toolButtonStyle(),
              c.labels ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly)
        << c.rowWidth;
  }
}

TEST_F(ActionBarTest, TheEightActionsInTheirOrderWithTheirTexts) {
  const char* const names[] = {"paint", "text", "crop", "tune", "filter", "blur", "stickers", "picture"};
  const QStringList arabicLabels{QStringLiteral("رسم"), QStringLiteral("نص"),    QStringLiteral("قص"),
                                 QStringLiteral("ضبط"), QStringLiteral("فلتر"),  QStringLiteral("ضبابي"),
                                 QStringLiteral("ملصق"), QStringLiteral("صورة")};
  const QStringList englishTooltips{QStringLiteral("Paint"),  QStringLiteral("Text"),     QStringLiteral("Crop/ Rotate"),
                                    QStringLiteral("Tune"),   QStringLiteral("Filter"),   QStringLiteral("Blur"),
                                    QStringLiteral("Stickers"), QStringLiteral("Choose a picture")};
  for (const AppLocale locale : {AppLocale::ar, AppLocale::en}) {
    open(locale, {1400, 900});
    QStringList labels;
    QStringList tooltips;
    // Starts at -1 so that a first item placed at x = 0 passes too.
    int previousX = -1;
    for (const char* name : names) {
      QToolButton* item = button(QStringLiteral("imageEditorAction_") + QLatin1String(name));
      ASSERT_NE(item, nullptr) << name;
      // Left to right in every language, in the order of the list.
      EXPECT_GT(item->x(), previousX) << name;
      previousX = item->x();
      labels << item->text();
      tooltips << item->toolTip();
    }
    // The labels are compared in Arabic and the tooltips in English; the order of the items is
    // checked in both.
    if (locale == AppLocale::ar) { EXPECT_EQ(labels, arabicLabels); }
    if (locale == AppLocale::en) { EXPECT_EQ(tooltips, englishTooltips); }
    EXPECT_TRUE(bar_->labelsShown());
    test_support::keepScreenshot(screen_->window.grab().toImage(),
                                 QStringLiteral("image_editor_action_bar_") + languageCode(locale) + QStringLiteral("_1400"));
  }
  QTest::mouseClick(button(QStringLiteral("imageEditorAction_stickers")), Qt::LeftButton);
  QTest::mouseClick(button(QStringLiteral("imageEditorAction_picture")), Qt::LeftButton);
  // These two actions call the callbacks given to the bar and open no tool page. Both clicks are
  // made once, after the loop, on the bar opened last.
  EXPECT_EQ(stickersOpened_, 1);
  EXPECT_EQ(picturesPicked_, 1);
  EXPECT_FALSE(page_->subEditorOpen());
}

// The items' width follows their words: after a language switch each label
// fits whole and takes no more room than in a bar opened in that language,
// at every width the window is taken to.
TEST_F(ActionBarTest, TheItemsTakeTheWidthOfTheLabelsOfTheLanguageShown) {
  const char* const names[] = {"paint", "text", "crop", "tune", "filter", "blur", "stickers", "picture"};
  // Looks the buttons up again on each call, because open() replaces the bar and pointers kept
  // from before would dangle.
  const auto widths = [&] {
    QList<int> taken;
    for (const char* name : names) taken << button(QStringLiteral("imageEditorAction_") + QLatin1String(name))->width();
    return taken;
  };
  const struct {
    AppLocale from;
    AppLocale to;
  } switches[] = {{AppLocale::ar, AppLocale::fr}, {AppLocale::fr, AppLocale::ar}};
  for (const auto& change : switches) {
    SCOPED_TRACE((languageCode(change.from) + QStringLiteral(" to ") + languageCode(change.to)).toStdString());
    open(change.to, {1400, 900});
    // The measure to compare with: the widths in a bar opened in the target language at 1400. The
    // window is then opened anew in the other language and switched while it is showing.
    const QList<int> fresh = widths();
    open(change.from, {1400, 900});
    test_support::runTask(LocaleSettings::instance().setLocale(change.to));
    applyLocaleToApplication(change.to);
    QApplication::processEvents();
    // The narrow step in the middle hides the labels, so coming back to 1400 also shows that no
    // old width is kept from before.
    for (const int width : {1400, 420, 1400}) {
      screen_->window.resize(width, 900);
      QApplication::processEvents();
      SCOPED_TRACE(width);
      // At 420 the eight items get at most 420 / 8 = 52 pixels each, under the 64 that labels
      // need; at 1400 there is ample room.
      ASSERT_EQ(bar_->labelsShown(), width == 1400);
      for (const char* name : names) {
        QToolButton* item = button(QStringLiteral("imageEditorAction_") + QLatin1String(name));
        // Measured with the item's own font, so a label wider than its button is caught in
        // whatever font the machine has.
        if (bar_->labelsShown())
          EXPECT_GE(item->width(), item->fontMetrics().horizontalAdvance(item->text())) << name << " is cut";
      }
      // `fresh` was taken at 1400, so the widths can be compared only there.
      if (width == 1400) EXPECT_EQ(widths(), fresh);
    }
  }
}

TEST_F(ActionBarTest, TheBarsTakeTheirGesturesAndLeaveTheRestToTheCanvas) {
  open();
  QWidget* card = page_->card();
  EditorLayer layer;
  layer.kind = LayerKind::emoji;
  layer.text.text = QStringLiteral("★");
  // Enlarged so that the layer reaches well around the point under the bar, and a drag that got
  // through would surely catch it.
  layer.transform.scale = 6;
  // A layer under the middle of the bottom bar, and nothing else selected.
  const QWidget* bottom = bar_->bottomBar();
  const QPoint underBar = bottom->mapTo(card, bottom->rect().center());
  // The layer's position is in document coordinates. The point goes from the card to the canvas,
  // and the inverse of documentToWidget() then takes it into the document.
  layer.transform.position =
      page_->canvas()->documentToWidget().inverted().map(QPointF(page_->canvas()->mapFrom(card, underBar)));
  const int id = page_->addLayer(layer);
  QApplication::processEvents();
  const LayerTransform before = page_->model()->document().layers[0].transform;
  // childAt() gives the innermost visible child at the point and respects masks, so it names the
  // widget a real click there would reach.
  QWidget* target = card->childAt(underBar);
  ASSERT_NE(target, nullptr);
  ASSERT_NE(target, page_->canvas());
  const QPoint local = target->mapFrom(card, underBar);
  dragOn(target, local, local + QPoint(0, -150));
  EXPECT_EQ(page_->model()->document().layers[0].transform, before);
  // 0 stands for no selection: the press on the bar did not even select the layer beneath.
  EXPECT_EQ(page_->canvas()->selectedLayer(), 0);

  // Between the bars the pointer reaches the canvas: a drag there moves the layer.
  page_->model()->transformLayer(id, [&] {
    LayerTransform moved = before;
    moved.position = page_->canvas()->documentToWidget().inverted().map(
        QPointF(page_->canvas()->rect().center()));
    return moved;
  }());
  QApplication::processEvents();
  const QPoint middle = page_->canvas()->mapTo(card, page_->canvas()->rect().center());
  EXPECT_EQ(card->childAt(middle), page_->canvas());
  dragOn(page_->canvas(), page_->canvas()->mapFrom(card, middle), page_->canvas()->mapFrom(card, middle) + QPoint(30, 0));
  // The same kind of drag now selects the layer, so the bar was what held it back before.
  EXPECT_EQ(page_->canvas()->selectedLayer(), id);
}

TEST_F(ActionBarTest, TheGlassBlursTheCanvasPictureBehindIt) {
  open(AppLocale::en, {390, 844}, Qt::white);
  QApplication::processEvents();
  EXPECT_TRUE(qobject_cast<FrostedGlassPane*>(bar_->bottomBar())->drewBackdrop());
  // Two panes across the white picture's top edge, one with the canvas behind
  // it and one without: just above the edge the blurred one is lighter, the
  // white spread into it.
  QWidget* card = page_->card();
  const QRectF picture = page_->canvas()->pictureRect();
  // The middle of the picture's top edge, in the card's coordinates, since both panes are children
  // of the card.
  const QPoint edge = page_->canvas()->mapTo(card, picture.topLeft().toPoint() + QPoint(int(picture.width() / 2), 0));
  auto* frosted = new FrostedGlassPane(page_->canvas(), card);
  // An empty source gives this pane no canvas to blur, so it serves as the sharp reference.
  auto* bare = new FrostedGlassPane(FrostedGlassPane::CanvasSource(), card);
  // Each pane is 90 by 60 with the edge at half its height. They stand to the left and right of
  // the edge's middle with 20 pixels between them, so neither covers the other.
  frosted->setGeometry(edge.x() - 100, edge.y() - 30, 90, 60);
  bare->setGeometry(edge.x() + 10, edge.y() - 30, 90, 60);
  for (QWidget* pane : {static_cast<QWidget*>(frosted), static_cast<QWidget*>(bare)}) {
    pane->show();
    // Raised above the canvas and the action bar, so that the grab shows the panes themselves.
    pane->raise();
  }
  // grab() paints the widgets at once, so drewBackdrop() below tells about this painting.
  const QImage shot = card->grab().toImage();
  EXPECT_TRUE(frosted->drewBackdrop());
  EXPECT_FALSE(bare->drewBackdrop());
  // Both samples are taken 5 pixels above the edge, outside the white picture: only blurring can
  // bring white there. The margin of 10 keeps small rounding differences from passing as blur.
  const int blurred = shot.pixelColor(frosted->geometry().center().x(), edge.y() - 5).lightness();
  const int sharp = shot.pixelColor(bare->geometry().center().x(), edge.y() - 5).lightness();
  EXPECT_GT(blurred, sharp + 10) << blurred << " " << sharp;
}

// The result is made 8 times smaller: 160 by 80 becomes 20 by 10. The edge at x = 80 lands at
// column 80 / 8 = 10, which is why that column is sampled for the mixed tone.
TEST(FrostedGlassBlur, SoftensAnEdgeAtASmallSize) {
  QImage image(160, 80, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::black);
  for (int y = 0; y < 80; ++y)
    for (int x = 80; x < 160; ++x) image.setPixelColor(x, y, Qt::white);
  const QImage blurred = frostedGlassBlur(image, 8);
  ASSERT_EQ(blurred.size(), QSize(20, 10));
  // Far from the edge each side keeps its colour; at the edge they meet.
  EXPECT_LT(blurred.pixelColor(1, 5).lightness(), 20);
  EXPECT_GT(blurred.pixelColor(18, 5).lightness(), 235);
  const int atEdge = blurred.pixelColor(10, 5).lightness();
  // Both limits matter: a plain reduction without blur would leave column 10 fully white, as it
  // covers source columns 80 to 87.
  EXPECT_GT(atEdge, 60);
  EXPECT_LT(atEdge, 230);
}

}  // namespace
}  // namespace ravureda
