/*
 * Drives the landing page generator's screen as a merchant would, in a window over a fake
 * platform, and checks what is shown. open() builds the screen under a configuration widget and
 * waits until the models and the history are there; the tests then press, type, paste or drop.
 * Results are read from the widgets, the snack bar and the history cards, and from the bloc where
 * the widgets do not tell. Later steps often replace a route's reply to bring about a refusal or a
 * failed upload.
 */
#include "quelva_ravureda/src/tools/ai/image_landing_page_gen_view.h"

#include "quelva/actions/actions.h"
#include "quelva/configs/app_config.h"
#include "quelva/configs/config_repository.h"
#include "quelva/core/http_client.h"
#include "quelva/files/file_service.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/remote_config/config_provider.h"
#include "quelva_ravureda/src/tools/ai/widgets/composer_field.h"
#include "quelva_ravureda/src/widgets/ai_price_badge.h"
#include "quelva_ravureda/src/widgets/upload_zone.h"
#include "tests/quelva_ravureda/tools/ai/landing_history_list.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "tests/support/async_helpers.h"
#include "tests/support/fake_platform_fixture.h"
#include "tests/support/png_bytes.h"
#include "tests/support/screenshots.h"

#include <QMimeData>
#include <QTest>
#include <QPushButton>
#include <QScrollArea>
#include <QLabel>
#include <QListView>
#include <QTextCursor>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace ravureda {
namespace {

using namespace std::chrono_literals;
using test_support::waitUntil;
namespace lgev = landing_gen_event;

const QString kLandingViewStartPath = QStringLiteral("/v1/actions/generateImageLandingPage");

// Owns the services that the screen uses through plain pointers, and the window that holds the
// screen. A test may open several screens, one after the other.
class ImageLandingPageGenViewTest : public test_support::FakePlatformTest {
 protected:
  void SetUp() override {
    FakePlatformTest::SetUp();
    client_ = std::make_unique<quelva::HttpClient>(QUrl(apiBaseUrl()));
    client_->setHeader("Authorization", sampleMerchantBearer());
    actions_ = std::make_unique<quelva::Actions>(*client_);
    files_ = std::make_unique<quelva::FileService>(*client_);
    generations_ = std::make_unique<quelva::ImageGenerationsRepository>(*client_);
    configs_ = std::make_unique<quelva::ConfigRepository>(*client_);
  }
  // The screen goes first, because its view still points to the services below, and the client
  // goes last, because these were built on it.
  void TearDown() override {
    screen_.reset();
    configs_.reset();
    generations_.reset();
    files_.reset();
    actions_.reset();
    client_.reset();
    FakePlatformTest::TearDown();
  }
  // The screen filling a window of `size`, under the loaded configuration.
  ImageLandingPageGenView* open(QSize size, AppLocale locale = AppLocale::en, QVariantMap arguments = {}) {
    // Takes the old screen down before the new one is built; the assignment alone would have both
    // windows alive for a moment. A view returned by an earlier call is gone from here on.
    screen_.reset();
    screen_ = std::make_unique<common_views_test::CommonViewsWindow>(locale, size);
    auto* column = new QVBoxLayout(&screen_->window);
    column->setContentsMargins(0, 0, 0, 0);
    ImageLandingPageGenViewServices services;
    services.generator.actions = actions_.get();
    services.generator.files = files_.get();
    services.generations = generations_.get();
    // Stands in for leaving the screen and counts the calls.
    services.home = [this] { ++wentHome_; };
    auto* view = new ImageLandingPageGenView(std::move(services), arguments);
    // The provider wraps the view, which finds its configuration through it.
    auto* provider = new ConfigProviderWidget(*configs_, view, &screen_->window);
    column->addWidget(provider);
    // The order follows the data: the configuration arrives first, then the models are chosen from
    // it. The history loads by itself and must be idle too, so that the tests start from a settled
    // screen.
    EXPECT_TRUE(waitUntil([&] { return provider->provider().config() != nullptr; }));
    EXPECT_TRUE(waitUntil([&] { return view->bloc().state().imageModelId.has_value(); }));
    EXPECT_TRUE(waitUntil([&] { return !view->history().isBusy(); }));
    test_support::drainEvents();
    return view;
  }
  QString editorText(ImageLandingPageGenView* view) { return view->composer()->field()->editor()->toPlainText(); }

  std::unique_ptr<quelva::HttpClient> client_;
  std::unique_ptr<quelva::Actions> actions_;
  std::unique_ptr<quelva::FileService> files_;
  std::unique_ptr<quelva::ImageGenerationsRepository> generations_;
  std::unique_ptr<quelva::ConfigRepository> configs_;
  std::unique_ptr<common_views_test::CommonViewsWindow> screen_;
  int wentHome_ = 0;
};

TEST_F(ImageLandingPageGenViewTest, TheBodysWidthChoosesTheLayout) {
  using Layout = ImageLandingPageGenView::Layout;
  // 500 and 960 are the first widths of the next layout; one pixel less still belongs to the one
  // before.
  EXPECT_EQ(ImageLandingPageGenView::layoutForWidth(499), Layout::mobile);
  EXPECT_EQ(ImageLandingPageGenView::layoutForWidth(500), Layout::tablet);
  EXPECT_EQ(ImageLandingPageGenView::layoutForWidth(959), Layout::tablet);
  EXPECT_EQ(ImageLandingPageGenView::layoutForWidth(960), Layout::desktop);
  struct Case {
    int width;
    Layout layout;
    const char* name;
  };
  // Arabic is read from right to left, so the same widths must also hold for the mirrored screen.
  for (const AppLocale locale : {AppLocale::en, AppLocale::ar}) {
    for (const Case& c : QList<Case>{{499, Layout::mobile, "499"},
                                     {500, Layout::tablet, "500"},
                                     {959, Layout::tablet, "959"},
                                     {960, Layout::desktop, "960"}}) {
      SCOPED_TRACE(c.width);
      ImageLandingPageGenView* view = open(QSize(c.width, 760), locale);
      EXPECT_EQ(view->currentLayout(), c.layout);
      // isVisibleTo() asks whether the widget would show together with the window, so the answer
      // does not depend on the window itself being on screen. The preview is the part that mobile
      // gives up.
      EXPECT_EQ(view->previewPanel()->isVisibleTo(&screen_->window), c.layout != Layout::mobile);
      EXPECT_TRUE(view->composer()->isVisibleTo(&screen_->window));
      EXPECT_TRUE(view->historyCard()->isVisibleTo(&screen_->window));
      test_support::keepScreenshot(screen_->window.grab().toImage(),
                                   QStringLiteral("landing_gen_") + QLatin1String(c.name) +
                                       (locale == AppLocale::ar ? QStringLiteral("_ar") : QStringLiteral("_en")));
    }
  }
  // The mobile layout puts the history above the composer.
  ImageLandingPageGenView* view = open(QSize(480, 760));
  // Both positions are mapped to the window, since widgets with different parents cannot be
  // compared by their own coordinates.
  EXPECT_LT(view->historyCard()->mapTo(&screen_->window, QPoint()).y(),
            view->composer()->mapTo(&screen_->window, QPoint()).y());
  // The title gives way to the bar's buttons: it narrows and ends in an
  // ellipsis rather than pushing them off or being cut mid-letter.
  auto* title = view->findChild<DataLabel*>(QStringLiteral("imageLandingPageGenTitle"));
  ASSERT_NE(title, nullptr);
  // A minimum below the full text's width is what lets the layout shrink the title.
  EXPECT_LT(title->minimumSizeHint().width(), title->fontMetrics().horizontalAdvance(title->dataText()));
  // Half the width the text needs, so it has to be shortened.
  title->resize(title->fontMetrics().horizontalAdvance(title->dataText()) / 2, title->height());
  EXPECT_TRUE(title->isElided());
}

// The composer's template button keeps its name where the row has room and
// gives way to its icon alone (the name in its tooltip) where it has not, so
// the settings button beside it stays whole.
TEST_F(ImageLandingPageGenViewTest, TheTemplateButtonShowsItsIconAloneWhereTheComposerIsNarrow) {
  // 601 falls in the tablet layout and has too little room for the name; 1200 falls in the desktop
  // layout and has enough.
  for (const int width : {601, 1200}) {
    SCOPED_TRACE(width);
    ImageLandingPageGenView* view = open(QSize(width, 760), AppLocale::en);
    test_support::drainEvents();
    QPushButton* button = view->templateButton();
    QWidget* settings = view->settingsButton();
    const bool narrow = width == 601;
    EXPECT_EQ(button->text(), narrow ? QString() : QStringLiteral("custom"));
    EXPECT_EQ(button->toolTip(), narrow ? QStringLiteral("custom") : QString());
    // Stays the same at both widths, so a screen reader can still name the button when it shows
    // its icon alone.
    EXPECT_EQ(button->accessibleName(), QStringLiteral("custom"));
    const QWidget* row = settings->parentWidget();
    EXPECT_TRUE(row->rect().contains(settings->geometry())) << "the settings button is whole";
    // The span from one button's edge to the other's must fit in the row, which also catches a
    // pair that is whole but pushed too far.
    EXPECT_LE(button->geometry().united(settings->geometry()).width(), view->composer()->leadingRow()->width());
  }
}

TEST_F(ImageLandingPageGenViewTest, StartsWithTheProductsAttachmentsAndTheFirstModels) {
  // The arguments arrive as a map of names and values, the form in which the screen is opened.
  ImageLandingPageGenView* view = open(QSize(1200, 800), AppLocale::en,
                                       {{QStringLiteral("initialStoreId"), QStringLiteral("sto_1")},
                                        {QStringLiteral("initialStoreName"), QStringLiteral("Shop")},
                                        {QStringLiteral("initialProductId"), QStringLiteral("prd_1")},
                                        {QStringLiteral("initialProductName"), QStringLiteral("Shoe")},
                                        {QStringLiteral("initialText"), QStringLiteral("Sneakers")}});
  const ImageLandingPageGenState& state = view->bloc().state();
  // Nothing was picked, so these are the screen's own choices from the loaded configuration.
  EXPECT_EQ(state.imageModelId, QStringLiteral("image-standard"));
  EXPECT_EQ(state.textModelId, QStringLiteral("text-fast"));
  ASSERT_EQ(view->strip()->attachments().size(), 2);
  EXPECT_EQ(view->strip()->attachments().at(0).label(), QStringLiteral("Shop"));
  EXPECT_EQ(editorText(view), "Sneakers");
  EXPECT_EQ(view->templateButton()->text(), "custom");
  EXPECT_TRUE(view->generateButton()->isEnabled());
  EXPECT_TRUE(view->shownPrice().has_value());
  // The sample history: the running generation and the two with a picture, as the server sends them.
  QStringList listed;
  // The ids are compared as a list, so their order counts as well.
  for (const ImageGeneration& g : view->visibleGenerations()) listed.append(g.id);
  EXPECT_EQ(listed, (QStringList{"lpg_001", "lpg_002", "lpg_003"}));
  // Their pictures are the double's own.
  EXPECT_TRUE(view->visibleGenerations().at(1).generatedImageUrl.value_or(QString()).startsWith(hostUrl() + "/storage/ai/"));
  EXPECT_TRUE(view->historyList()->isVisibleTo(&screen_->window));
  EXPECT_FALSE(view->emptyState()->isVisibleTo(&screen_->window));
  common_views_test::pressOnScreen(view->findChild<QToolButton*>(QStringLiteral("imageLandingPageGenBack")));
  EXPECT_EQ(wentHome_, 1);

  // Without any landing-page generation: the empty state.
  landing_history_test::dropSampleLandingGenerations(server());
  // The screen has to be opened again to load the emptied history; this also replaces the old
  // view, so the pointer is set anew.
  view = open(QSize(1200, 800));
  EXPECT_TRUE(view->emptyState()->isVisibleTo(&screen_->window));
}

// The price on the generate button follows the configured models: a key
// typed in the prompt keeps it, a new configuration prices the run anew and
// the keys after it keep the new price.
TEST_F(ImageLandingPageGenViewTest, ThePriceFollowsTheModelsAndAKeyKeepsIt) {
  ImageLandingPageGenView* view = open(QSize(1200, 800));
  // Looks the label up at each call rather than keeping a pointer, so a label replaced in the
  // meantime does no harm. Null when there is no label or no badge.
  const auto shownBadge = [view]() -> AiPriceBadge* {
    auto* label = view->findChild<AiGenerateLabelWithPrice*>(QStringLiteral("imageLandingPageGenGenerateLabel"));
    return label ? label->badge() : nullptr;
  };
  QPlainTextEdit* editor = view->composer()->field()->editor();
  // Goes to the end first, so the typed letter is the last character and the check below can find
  // it.
  const auto typeKey = [editor] {
    editor->setFocus();
    editor->moveCursor(QTextCursor::End);
    QTest::keyClick(editor, Qt::Key_A);
    test_support::drainEvents();
  };
  ASSERT_NE(shownBadge(), nullptr);
  const double before = shownBadge()->priceDzd();
  EXPECT_GT(before, 0.0);
  typeKey();
  EXPECT_TRUE(editorText(view).endsWith(u'a'));
  ASSERT_NE(shownBadge(), nullptr);
  EXPECT_DOUBLE_EQ(shownBadge()->priceDzd(), before);

  // The dollar at twice the dinars.
  ConfigProvider* provider = ConfigProvider::of(view);
  ASSERT_NE(provider, nullptr);
  // Changes a new configuration object and hands that over, as a freshly loaded one would be. A
  // rate that is not set counts as 250, which makes the new one 500.
  auto next = std::make_shared<quelva::AppConfig>(*provider->config());
  next->aiModels->exchangeRate = next->aiModels->exchangeRate.value_or(250.0) * 2;
  provider->setConfig(next);
  test_support::drainEvents();
  ASSERT_NE(shownBadge(), nullptr);
  const double after = shownBadge()->priceDzd();
  // Asks for a higher price, not for exactly twice the old one.
  EXPECT_GT(after, before);
  EXPECT_EQ(view->shownPrice(), after);
  typeKey();
  ASSERT_NE(shownBadge(), nullptr);
  // A key pressed now must not bring back the price from before the change.
  EXPECT_DOUBLE_EQ(shownBadge()->priceDzd(), after);
}

TEST_F(ImageLandingPageGenViewTest, GenerateReportsWhatHappened) {
  ImageLandingPageGenView* view = open(QSize(1200, 800));
  common_views_test::pressOnScreen(view->generateButton());
  // The editor is still empty, so the press ends in a request for input.
  ASSERT_TRUE(waitUntil([&] { return common_views_test::shownSnackText() == "Please enter product/brand/store information"; }));

  server().overrideRoute("POST", kLandingViewStartPath,
                         fake_platform::Override::reply(200, fake_platform::Json{{"success", true},
                                                                                 {"id", "gen_lp"},
                                                                                 {"metadata", {{"quotedUserCostDzd", 12.5}}}},
                                                        1));
  // Removes the earlier message, so that the wait below can only be met by a new one.
  SnackBarQueue::instance().clear();
  view->composer()->field()->editor()->setPlainText(QStringLiteral("Caftan"));
  common_views_test::pressOnScreen(view->generateButton());
  ASSERT_TRUE(waitUntil([&] {
    return common_views_test::shownSnackText() ==
           QStringLiteral("✅ Started. Estimated charge: 12.500 DZD (debited when the image is ready).");
  }));
  // The start clears the prompt in the state, and the editor has to follow.
  EXPECT_TRUE(editorText(view).isEmpty());

  // A refusal without a reason leaves a failed card with the general one and a remove button.
  server().overrideRoute("POST", kLandingViewStartPath,
                         fake_platform::Override::reply(200, fake_platform::Json{{"success", false}}, 1));
  view->composer()->field()->editor()->setPlainText(QStringLiteral("Caftan"));
  common_views_test::pressOnScreen(view->generateButton());
  // Waits for the failed task and for the end of the run, as the task may be listed while the
  // request is still going.
  ASSERT_TRUE(waitUntil([&] { return !view->bloc().state().tasks.isEmpty() && !view->bloc().state().isGenerating; }));
  test_support::drainEvents();
  const QString failed = view->bloc().state().tasks.constLast().id;
  // Reads what the history row shows for this task; rows of tasks are found by "task:" and the id.
  const std::optional<ImageLandingTaskCardFace> card = landing_history_test::historyTaskFace(view, failed);
  ASSERT_TRUE(card.has_value());
  EXPECT_TRUE(card->failed);
  // The reply gave no reason, so the card shows the general text instead of staying empty.
  EXPECT_EQ(card->error, QStringLiteral("Failed to start generation"));
  EXPECT_EQ(card->badgeText, QStringLiteral("Failed"));
  EXPECT_EQ(editorText(view), "Caftan");
  test_support::keepScreenshot(screen_->window.grab().toImage(), QStringLiteral("landing_gen_failed_task_en"));
  // Its remove button takes the card away.
  ASSERT_TRUE(landing_history_test::clickHistoryPart(view, QStringLiteral("task:") + failed,
                                                     ImageLandingHistoryDelegate::Part::remove));
  // The press is handled as an event, so the task leaves the state a little later; the row has to
  // be gone with it.
  ASSERT_TRUE(waitUntil([&] { return view->bloc().state().tasks.isEmpty(); }));
  EXPECT_FALSE(landing_history_test::historyRowOf(view, QStringLiteral("task:") + failed).isValid());
}

// A refused start (a low balance, whatever the reply's words; a server
// fault) keeps the prompt the merchant typed, tells why in the window's
// language on the failed card and in the snack bar, and the merchant can
// start again.
TEST_F(ImageLandingPageGenViewTest, ARefusedStartKeepsThePromptAndTellsWhyInTheWindowsLanguage) {
  // The kind is what the app should make of the status. The words in the 402 reply differ on
  // purpose from those expected on screen.
  const struct {
    int status;
    fake_platform::Json body;
    FailureKind kind;
  } refusals[] = {{402, fake_platform::Json{{"message", "Insufficient balance"}}, FailureKind::lowBalance},
                  {500, fake_platform::Json::object(), FailureKind::serverError}};
  const QString prompt = QStringLiteral("Caftan rouge");
  QStringList told;
  for (const AppLocale locale : {AppLocale::ar, AppLocale::en, AppLocale::fr}) {
    for (const auto& refusal : refusals) {
      SCOPED_TRACE(languageCode(locale).toStdString() + " " + std::to_string(refusal.status));
      ImageLandingPageGenView* view = open(QSize(1200, 800), locale);
      // Loads the language's tables separately, so the expected words do not come from the screen
      // being tested.
      const auto tables = test_support::runTask(buildTranslations(locale));
      const QString why = failureText(FailureReason{refusal.kind, refusal.status, {}}, *tables);
      told << why;
      server().overrideRoute("POST", kLandingViewStartPath,
                             fake_platform::Override::reply(refusal.status, refusal.body, 1));
      ComposerTextEdit* editor = view->composer()->field()->editor();
      editor->setFocus();
      // Types key by key, so the prompt reaches the state the way it does for a merchant.
      QTest::keyClicks(editor, prompt);
      ASSERT_EQ(editorText(view), prompt);
      SnackBarQueue::instance().clear();
      // The server keeps the requests of earlier rounds, so the new ones are counted from here.
      const qsizetype starts = server().requests("POST", kLandingViewStartPath).size();
      common_views_test::pressOnScreen(view->generateButton());
      ASSERT_TRUE(waitUntil([&] { return common_views_test::shownSnackText() == why; }))
          << common_views_test::shownSnackText().toStdString();
      ASSERT_TRUE(waitUntil([&] { return !view->bloc().state().isGenerating; }));
      test_support::drainEvents();
      EXPECT_EQ(editorText(view), prompt);
      ASSERT_FALSE(view->bloc().state().tasks.isEmpty());
      const std::optional<ImageLandingTaskCardFace> card =
          landing_history_test::historyTaskFace(view, view->bloc().state().tasks.constLast().id);
      ASSERT_TRUE(card.has_value());
      EXPECT_TRUE(card->failed);
      EXPECT_EQ(card->error, why);

      // The same prompt goes again with the next press.
      common_views_test::pressOnScreen(view->generateButton());
      // One request for the refused press and one for this, sent without typing anything again.
      ASSERT_TRUE(waitUntil([&] { return server().requests("POST", kLandingViewStartPath).size() == starts + 2; }));
      const auto again = server().lastRequest("POST", kLandingViewStartPath);
      ASSERT_TRUE(again);
      EXPECT_TRUE(again->body.contains(prompt.toUtf8())) << again->body.toStdString();
      // The run must be over before the next round replaces the screen.
      ASSERT_TRUE(waitUntil([&] { return !view->bloc().state().isGenerating; }));
    }
  }
  // Three languages with two refusals each make six texts; fewer would mean that two of them share
  // their words.
  told.removeDuplicates();
  EXPECT_EQ(told.size(), 6) << "each language words each refusal its own way";
}

TEST_F(ImageLandingPageGenViewTest, PastingTakesAPngAsAReferenceAndTextAtTheSelection) {
  ImageLandingPageGenView* view = open(QSize(1200, 800));
  ComposerTextEdit* editor = view->composer()->field()->editor();
  editor->setPlainText(QStringLiteral("Hello world"));
  // Selects "world": the anchor stays at 6 while the caret moves on to 11.
  QTextCursor cursor = editor->textCursor();
  cursor.setPosition(6);
  cursor.setPosition(11, QTextCursor::KeepAnchor);
  editor->setTextCursor(cursor);

  QMimeData png;
  // The clipboard offers a picture and a text together. The picture wins, and the editor's text
  // stays as it was.
  png.setData(QStringLiteral("image/png"), test_support::pngBytes(Qt::red));
  png.setText(QStringLiteral("ignored"));
  test_support::runTask(view->handlePaste(&png));
  ASSERT_TRUE(waitUntil([&] { return view->strip()->attachments().size() == 1; }));
  EXPECT_FALSE(isPendingReferenceUrl(view->strip()->attachments().at(0).value()));
  EXPECT_EQ(editor->toPlainText(), "Hello world");

  // Counts the editor's signals: a replacement must arrive as one change, not as a removal
  // followed by an insertion. The caret ends at 6 + 5 = 11.
  int changes = 0;
  QObject::connect(editor, &QPlainTextEdit::textChanged, [&] { ++changes; });
  QMimeData text;
  text.setText(QStringLiteral("there"));
  test_support::runTask(view->handlePaste(&text));
  EXPECT_EQ(editor->toPlainText(), "Hello there");
  EXPECT_EQ(editor->textCursor().position(), 11);
  EXPECT_FALSE(editor->textCursor().hasSelection());
  EXPECT_EQ(changes, 1);

  QMimeData jpeg;
  // A JPEG without any text gives neither a reference nor a change in the editor.
  jpeg.setData(QStringLiteral("image/jpeg"), QByteArray("\xFF\xD8\xFF\xE0", 4));
  test_support::runTask(view->handlePaste(&jpeg));
  test_support::drainEvents();
  EXPECT_EQ(editor->toPlainText(), "Hello there");
  EXPECT_EQ(view->strip()->attachments().size(), 1);
}

TEST_F(ImageLandingPageGenViewTest, DroppedPicturesFillTheirPlaceholdersAndAFailedRunLeavesNone) {
  ImageLandingPageGenView* view = open(QSize(1200, 800));
  // Two pictures without a file name, in different colours so that their bytes differ.
  const QList<DroppedFile> two{{QString(), QStringLiteral("image/png"), test_support::pngBytes(Qt::red)},
                               {QString(), QStringLiteral("image/png"), test_support::pngBytes(Qt::blue)}};
  test_support::runTask(view->handleDroppedFiles(two));
  // Both entries are there as soon as the drop has been handled; the uploads may still be running,
  // which is why the test waits below.
  ASSERT_EQ(view->bloc().state().attachments.size(), 2);
  EXPECT_NE(view->bloc().state().attachments.at(0).value(), view->bloc().state().attachments.at(1).value());
  ASSERT_TRUE(waitUntil([&] {
    const auto& list = view->bloc().state().attachments;
    return list.size() == 2 && !isPendingReferenceUrl(list.at(0).value()) && !isPendingReferenceUrl(list.at(1).value());
  }));
  const auto upload = server().lastRequest("POST", QStringLiteral("/v1/services/files"));
  ASSERT_TRUE(upload);
  EXPECT_TRUE(upload->body.contains("/ai/refs"));

  server().overrideRoute("POST", QStringLiteral("/v1/services/files"),
                         fake_platform::Override::reply(500, fake_platform::Json{{"message", "full"}}));
  // The failed uploads are not thrown at the caller here. Two placeholders join the two finished
  // pictures, making four, and disappear once the run has failed.
  test_support::runTask(view->handleDroppedFiles(two));
  EXPECT_EQ(view->bloc().state().attachments.size(), 4);
  ASSERT_TRUE(waitUntil([&] { return view->bloc().state().attachments.size() == 2; }));
}

}  // namespace
}  // namespace ravureda
