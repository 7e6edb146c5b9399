/*
 * Checks the composer in three layers: the function that gives a hint word its opacity at a point
 * of the cycle, the field that runs that cycle while it is empty, and the card that puts actions,
 * a fade and an attachment strip around the field. The opacity tests are pure arithmetic. The
 * widget tests share a fixture that builds a window, put a field or card in it, drain the event
 * loop so that layout has settled, and then read geometry or state back. Time-dependent tests move
 * a test clock by hand, so that positions in the cycle can be computed exactly.
 */
#include "quelva_ravureda/src/tools/ai/widgets/composer_field.h"

#include "quelva_ravureda/src/widgets/animation_controller.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/support/async_helpers.h"
#include "tests/support/screenshots.h"
#include "tests/support/text_recording_device.h"
#include "timing/test_clock.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <QFontMetricsF>
#include <gtest/gtest.h>

namespace ravureda {
namespace {

using namespace std::chrono_literals;
using test_support::drainEvents;

// easeOut(0.5) of the (0, 0, 0.58, 1) curve; easeIn mirrors it.
constexpr double kComposerEaseHalf = 0.6846;

// A single word fades in over 0 to 0.5, holds until 0.75 and fades out by 1. The fade-out mirrors
// the curve, so halfway through it (0.875) the word stands at 1 - easeIn(0.5) = 1 - 0.3154 =
// 0.6846, the same as halfway through the fade-in.
TEST(ComposerWordOpacity, OneWordFadesInStaysAndFadesOut) {
  const struct {
    double t;
    double opacity;
  } cases[] = {{0, 0}, {0.25, kComposerEaseHalf}, {0.5, 1}, {0.75, 1}, {0.875, kComposerEaseHalf}, {1, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.t);
    EXPECT_NEAR(wordOpacity(0, 1, c.t), c.opacity, 1e-3);
  }
  // A hint without words has no slot to divide the first half by, and the answer is 0.
  EXPECT_EQ(wordOpacity(0, 0, 0.5), 0);
}

// Ten words split the first half evenly, 0.5 / 10 = 0.05, so word i fades in from i * 0.05 to (i +
// 1) * 0.05. Word 9 is whole at 0.5, after which all hold and fade out together.
TEST(ComposerWordOpacity, TenWordsShareTheFirstHalfInReadingOrder) {
  // Each word's slot is 0.05 of the cycle: 0.21 s of 4.2 s.
  EXPECT_NEAR(0.05 * kComposerHintCycle.count(), 210, 1e-9);
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    const double start = i * 0.05;
    // Word 0 starts at 0 and has no earlier moment in the cycle to check.
    if (i > 0) { EXPECT_EQ(wordOpacity(i, 10, start - 0.001), 0); }
    // Compared with a tolerance because i * 0.05 is rounded and may land a hair inside the slot.
    EXPECT_NEAR(wordOpacity(i, 10, start), 0, 1e-9);
    EXPECT_NEAR(wordOpacity(i, 10, start + 0.025), kComposerEaseHalf, 1e-3);
    EXPECT_EQ(wordOpacity(i, 10, start + 0.05), 1);
    EXPECT_EQ(wordOpacity(i, 10, 0.7), 1);
    EXPECT_NEAR(wordOpacity(i, 10, 0.875), kComposerEaseHalf, 1e-3);
  }
  // While word 4 fades in, the words after it have not begun.
  EXPECT_EQ(wordOpacity(5, 10, 0.22), 0);
  // Word 4 has the slot 0.20 to 0.25, so at 0.22 word 3 has been whole since 0.20.
  EXPECT_EQ(wordOpacity(3, 10, 0.22), 1);
}

// Gives a test its own English window of 600 by 400. Fields parented to that window go with it in
// TearDown unless the test deletes them sooner.
class ComposerFieldTest : public ::testing::Test {
 protected:
  void SetUp() override { screen_ = std::make_unique<common_views_test::CommonViewsWindow>(AppLocale::en, QSize(600, 400)); }
  void TearDown() override { screen_.reset(); }
  // Places the field by hand, without a layout, at 500 by 300. Events are drained before it is
  // returned, so callers can read sizes at once.
  ComposerField* makeField(ComposerFieldOptions options) {
    auto* field = new ComposerField(std::move(options), &screen_->window);
    field->setGeometry(0, 0, 500, 300);
    field->show();
    drainEvents();
    return field;
  }
  std::unique_ptr<common_views_test::CommonViewsWindow> screen_;
};

// With interception on, the paste keys are handed to the callback and leave the text alone. With
// it off, the same keys paste and the callback stays silent.
TEST_F(ComposerFieldTest, PasteTakenOverCallsOnPasteOnlyAndOffItPastes) {
  QApplication::clipboard()->setText(QStringLiteral("from the clipboard"));
  for (bool intercept : {true, false}) {
    SCOPED_TRACE(intercept);
    int pastes = 0;
    ComposerFieldOptions options;
    options.interceptPaste = intercept;
    options.onPaste = [&] { ++pastes; };
    ComposerField* field = makeField(options);
    field->editor()->setFocus();
    QTest::keyClick(field->editor(), Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(field->editor(), Qt::Key_V, Qt::MetaModifier);
    // A held key repeats.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QStringLiteral("v"), true);
    QApplication::sendEvent(field->editor(), &repeat);
    if (intercept) {
      // Ctrl+V, Meta+V and the auto-repeated Ctrl+V count one each.
      EXPECT_EQ(pastes, 3);
      EXPECT_EQ(field->editor()->toPlainText(), QString());
      // The context menu's paste stays ordinary.
      field->editor()->paste();
      EXPECT_EQ(field->editor()->toPlainText(), QStringLiteral("from the clipboard"));
      EXPECT_EQ(pastes, 3);
    } else {
      EXPECT_EQ(pastes, 0);
      // More than one of the three key events may have pasted, so the text is checked by its start
      // and not as a whole.
      EXPECT_TRUE(field->editor()->toPlainText().startsWith(QStringLiteral("from the clipboard")));
    }
    // Removed here so that the next round's field is alone in the window.
    delete field;
  }
}

// Follows the hint through a cycle, its stop when text arrives and its restart when the text is
// cleared.
TEST_F(ComposerFieldTest, TheHintRunsOnlyWhileTheFieldIsEmpty) {
  timing::TestClock clock;
  ComposerFieldOptions options;
  options.hintText = QStringLiteral("  Describe the voice-over you want  ");
  ComposerField* field = makeField(options);
  AnimationController* hint = field->hintController();
  EXPECT_TRUE(hint->isAnimating());
  EXPECT_TRUE(field->hintView()->isVisible());
  EXPECT_TRUE(field->editor()->placeholderText().isEmpty());
  // 2100 ms is half of the 4200 ms cycle.
  clock.advance(2100ms);
  EXPECT_NEAR(hint->value(), 0.5, 0.01);
  // It repeats without reversing.
  clock.advance(2300ms);
  // 2100 + 2300 = 4400 ms, which is 200 ms into the second cycle, about 0.048. A cycle that ran
  // backwards would stand near 0.952 here.
  EXPECT_NEAR(hint->value(), 200.0 / 4200, 0.01);

  // Typed text stops the animation and resets it to 0, and the editor's own placeholder takes over
  // the hint, outer spaces included.
  field->editor()->setPlainText(QStringLiteral("A calm voice"));
  EXPECT_FALSE(hint->isAnimating());
  EXPECT_EQ(hint->value(), 0);
  EXPECT_FALSE(field->hintView()->isVisible());
  EXPECT_EQ(field->editor()->placeholderText(), options.hintText);
  field->editor()->clear();
  EXPECT_TRUE(hint->isAnimating());
  EXPECT_NEAR(hint->value(), 0, 1e-9);
  // The cycle starts afresh after clear(), so 1050 / 4200 gives 0.25 whatever it had reached
  // before.
  clock.advance(1050ms);
  EXPECT_NEAR(hint->value(), 0.25, 0.01);

  // A blank hint never moves.
  ComposerFieldOptions blank;
  blank.hintText = QStringLiteral("   ");
  ComposerField* other = makeField(blank);
  EXPECT_FALSE(other->hintController()->isAnimating());
  EXPECT_FALSE(other->hintView()->isVisible());
}

TEST_F(ComposerFieldTest, AnEmptyFieldIsAsTallAsItsPlaceholderSoNoLineRunsUnderTheActions) {
  ComposerFieldOptions options;
  // Six words repeated eight times make the 48 words that the drawing check below counts against.
  options.hintText = QString(QStringLiteral("many words of a long placeholder ")).repeated(8);
  options.contentPadding = QMargins(0, 0, 0, 48);
  ComposerField* field = makeField(options);
  const int lineHeight = static_cast<int>(QFontMetricsF(field->editor()->font()).height());
  const int empty = field->editor()->height();
  // The 48 here is the bottom padding, on top of which at least three lines of text must fit.
  EXPECT_GE(empty, 48 + 3 * lineHeight) << "the placeholder wraps to several lines at 500 wide";
  // QRect::bottom() is top + height - 1, hence the 1 taken off.
  EXPECT_GE(field->hintView()->geometry().bottom(), field->editor()->geometry().top() + empty - 1)
      << "the placeholder's view covers the whole field";
  field->editor()->setPlainText(QStringLiteral("a"));
  drainEvents();
  EXPECT_LT(field->editor()->height(), 48 + 2 * lineHeight) << "typed text sizes the field again";
  field->editor()->clear();
  drainEvents();
  EXPECT_EQ(field->editor()->height(), empty);

  // Within a height limit the placeholder gives nothing to scroll to.
  options.maxHeight = 140;
  ComposerField* limited = makeField(options);
  EXPECT_EQ(limited->scrollArea()->height(), 140);
  EXPECT_EQ(limited->scrollArea()->verticalScrollBar()->maximum(), 0);
  // The lines that do not fit above the bottom padding are not drawn under
  // it: the last line drawn ends in an ellipsis.
  limited->hintController()->setValue(kComposerHintWhole);
  QWidget* hint = limited->hintView();
  test_support::TextRecordingDevice device(hint->size());
  // Painting into the recording device collects the strings drawn and where they were drawn, so
  // the test can look at words and not pixels.
  hint->render(&device);
  const QStringList& words = device.engine.texts;
  ASSERT_FALSE(words.isEmpty());
  EXPECT_LT(words.size(), 48) << "a placeholder of 48 words in a field held to 140";
  EXPECT_TRUE(words.back().endsWith(QChar(0x2026))) << words.back().toStdString();
  const QFontMetricsF metrics(hint->font());
  // An origin lies on the baseline, so adding the descent gives the lowest edge of the text. It
  // must stay above the 48 of bottom padding, with half a pixel left for rounding.
  for (qsizetype i = 0; i < words.size(); ++i)
    EXPECT_LE(device.engine.origins[i].y() + metrics.descent(), hint->height() - 48 + 0.5) << words[i].toStdString();
}

TEST_F(ComposerFieldTest, TheFieldGrowsWithItsTextUpToMaxHeightAndPressesOutsideAreReported) {
  int outside = 0;
  ComposerFieldOptions options;
  options.maxHeight = 160;
  options.onTapOutside = [&] { ++outside; };
  auto* column = new QVBoxLayout(&screen_->window);
  auto* field = new ComposerField(options);
  column->addWidget(field);
  auto* elsewhere = new QPushButton(QStringLiteral("elsewhere"));
  column->addWidget(elsewhere);
  // The stretch takes the spare height, so the field's height comes from its text and not from the
  // window.
  column->addStretch(1);
  drainEvents();
  const int empty = field->scrollArea()->height();
  field->editor()->setPlainText(QStringLiteral("one\ntwo\nthree"));
  drainEvents();
  const int three = field->scrollArea()->height();
  EXPECT_GT(three, empty);
  // Forty lines need far more than 160, so the height has to stop at the limit.
  field->editor()->setPlainText(QString(QStringLiteral("line\n")).repeated(40));
  drainEvents();
  EXPECT_EQ(field->scrollArea()->height(), 160);

  // The viewport is the part of a scrolling editor that receives mouse presses, and a press there
  // counts as inside the field.
  QTest::mouseClick(field->editor()->viewport(), Qt::LeftButton);
  EXPECT_EQ(outside, 0);
  QTest::mouseClick(elsewhere, Qt::LeftButton);
  EXPECT_EQ(outside, 1);
}

TEST_F(ComposerFieldTest, TheCardShowsTheBarOnlyWithActionsAndAlwaysTheFade) {
  {
    ComposerFieldCardOptions options;
    options.field.hintText = QStringLiteral("hint");
    auto* card = new ComposerFieldCard(options, &screen_->window);
    card->setGeometry(0, 0, 500, 240);
    card->show();
    drainEvents();
    EXPECT_EQ(card->actionsBar(), nullptr);
    // The fade covers the lowest 90 of the card's 240, so it starts at 150, and it is there even
    // without actions.
    EXPECT_EQ(card->fadeBand()->geometry(), QRect(0, 150, 500, 90));
    // The band lies over the field, and presses have to pass through it to the editor.
    EXPECT_TRUE(card->fadeBand()->testAttribute(Qt::WA_TransparentForMouseEvents));
    delete card;
  }
  ComposerFieldCardOptions options;
  options.field.hintText = QStringLiteral("hint");
  auto* first = new QPushButton(QStringLiteral("Model"));
  options.leadingActions = {first};
  auto* card = new ComposerFieldCard(options, &screen_->window);
  card->setGeometry(0, 0, 500, 240);
  card->show();
  drainEvents();
  ASSERT_NE(card->actionsBar(), nullptr);
  EXPECT_EQ(card->actionsBar()->geometry(), QRect(0, 240 - 48, 500, 48));
  // Without trailing actions the leading row takes the bar's whole width.
  EXPECT_EQ(card->leadingRow()->geometry().width(), 500 - 16);
}

// Pictures of the card (QUELVA_SCREENSHOT_DIR): empty mid-cycle and filled.
TEST_F(ComposerFieldTest, LooksOfTheCardInArabicAndEnglish) {
  const struct {
    AppLocale locale;
    int width;
    const char* name;
  } looks[] = {{AppLocale::ar, 480, "ar_480"}, {AppLocale::en, 480, "en_480"},
               {AppLocale::ar, 1400, "ar_1400"}, {AppLocale::en, 1400, "en_1400"}};
  for (const auto& look : looks) {
    SCOPED_TRACE(look.name);
    // The old window is dropped first, as a plain assignment would build the new one while the old
    // one still stands.
    screen_.reset();
    screen_ = std::make_unique<common_views_test::CommonViewsWindow>(look.locale, QSize(look.width, 320));
    timing::TestClock clock;
    const bool ar = look.locale == AppLocale::ar;
    ComposerFieldCardOptions options;
    options.field.hintText = ar ? QStringLiteral("صف الصورة التي تريدها: المنتج والخلفية والإضاءة والألوان")
                                : QStringLiteral("Describe the picture you want: the product, the background, the light and the colours");
    options.field.contentPadding = QMargins(16, 12, 16, 56);
    options.field.maxHeight = 200;
    auto* strip = new QLabel(ar ? QStringLiteral("شريط المرفقات") : QStringLiteral("Attachment strip"));
    strip->setContentsMargins(16, 10, 16, 0);
    options.attachmentStrip = strip;
    options.leadingActions = {new QPushButton(ar ? QStringLiteral("النموذج") : QStringLiteral("Model")),
                              new QPushButton(ar ? QStringLiteral("الصوت") : QStringLiteral("Voice"))};
    options.trailingActions = {new QPushButton(ar ? QStringLiteral("إنشاء") : QStringLiteral("Generate"))};
    auto* column = new QVBoxLayout(&screen_->window);
    auto* card = new ComposerFieldCard(options);
    card->setMinimumHeight(240);
    column->addWidget(card);
    column->addStretch(1);
    drainEvents();
    // 1900 / 4200 is about 0.45, shortly before the 0.5 at which the last word is whole, so the
    // picture catches the hint while words are still fading in.
    clock.advance(1900ms);
    EXPECT_EQ(card->field()->hintView()->width(), card->field()->editor()->width() - 8);
    test_support::keepScreenshot(screen_->window.grab().toImage(), QStringLiteral("composer_card_empty_") + look.name);
    card->field()->editor()->setPlainText(
        ar ? QStringLiteral("قارورة عطر زجاجية على رخام أبيض، ضوء صباحي ناعم من اليسار، ظلال خفيفة.\nألوان هادئة.")
           : QStringLiteral("A glass perfume bottle on white marble, soft morning light from the left, light shadows.\nCalm colours."));
    drainEvents();
    test_support::keepScreenshot(screen_->window.grab().toImage(), QStringLiteral("composer_card_filled_") + look.name);
  }
}

}  // namespace
}  // namespace ravureda
