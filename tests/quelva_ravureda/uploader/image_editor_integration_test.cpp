/*
 * Checks how the image editor, opened on a picture, works with its prompt bar and the AI edit
 * behind it. open() starts openImageEditor, keeps the running task and waits until the page has
 * loaded its picture. A test then drives the page or its ImageEditorOpener and reads the result
 * from the document, the requests the fake platform received, the snack bar texts and the edited
 * pictures handed back. The task completes only when the editor is done or closed, so it has to be
 * kept for as long as the page is in use.
 */
#include "quelva_ravureda/src/uploader/cubit/widgets/image_editor_integration.h"

#include "quelva/actions/actions.h"
#include "quelva/core/http_client.h"
#include "quelva_ravureda/src/core/observable_flag.h"
#include "quelva_ravureda/src/image_editor/ai_image_toolbar_widget.h"
#include "quelva_ravureda/src/image_editor/custom_frosted_glass_action_bar.h"
#include "quelva_ravureda/src/image_editor/image_editor_canvas.h"
#include "quelva_ravureda/src/image_editor/image_editor_page.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"
#include "quelva_ravureda/src/widgets/snack_bar_view.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/support/async_helpers.h"
#include "tests/support/fake_platform_fixture.h"

#include "timing/test_clock.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <QCoro/QCoroSignal>
#include <QLabel>
#include <QLineEdit>

namespace ravureda {
namespace {

using test_support::waitUntil;

class ImageEditorIntegrationTest : public test_support::FakePlatformTest {
 protected:
  void SetUp() override {
    FakePlatformTest::SetUp();
    http_ = std::make_unique<quelva::HttpClient>(QUrl(apiBaseUrl()));
    http_->setHeader("Authorization", sampleMerchantBearer());
    // Built on the client above and used with its session header. The members are declared in the
    // same order, so the client is destroyed after the actions that use it.
    actions_ = std::make_unique<quelva::Actions>(*http_);
    screen_ = std::make_unique<common_views_test::CommonViewsWindow>(AppLocale::en, QSize(390, 844));
    // Collects the messages' texts for as long as the window lives.
    QObject::connect(&SnackBarQueue::instance(), &SnackBarQueue::snackBarShown, &screen_->window,
                     [this](SnackBarView* view) {
                       const auto labels = view->findChildren<QLabel*>(QStringLiteral("snackBarText"));
                       snacks_ << (labels.isEmpty() ? QString() : labels.first()->text());
                     });
  }
  void TearDown() override {
    // Queue, window, platform: each goes before what it depends on.
    SnackBarQueue::instance().clear();
    screen_.reset();
    FakePlatformTest::TearDown();
  }
  // Opens the editor on a placeholder photo of the double; the AI edit goes
  // to the double's action unless the test answers it.
  ImageEditorPage* open(std::optional<QString> aspectRatio = std::nullopt, AiImageEditCall aiEdit = {}) {
    ImageEditorOpenOptions options;
    options.aspectRatio = std::move(aspectRatio);
    options.storeId = QStringLiteral("sto_atlas01");
    // Appends, so the size of the list tells how often a picture was handed over, and an empty
    // list means never.
    options.onImageEdited = [this](QByteArray png) { edited_.append(png); };
    // A call supplied by the test wins; without one the edit goes through the real Actions to the
    // fake platform, where its request can be inspected.
    options.aiEdit = aiEdit ? std::move(aiEdit)
                            : AiImageEditCall([this](QByteArray png, QString prompt, QString storeId,
                                                     std::optional<QString> ratio) {
                                return actions_->editOrGenerateSimpleImage(std::move(png), std::move(prompt),
                                                                           std::move(storeId), std::move(ratio));
                              });
    // Kept in the fixture because it is still suspended when open() returns. The page is looked up
    // straight away, which works because it is created before the first suspension.
    task_ = std::make_unique<QCoro::Task<void>>(
        openImageEditor(&screen_->window, hostUrl() + QStringLiteral("/id/7/400/300"), std::move(options)));
    auto* page = screen_->window.findChild<ImageEditorPage*>();
    EXPECT_NE(page, nullptr);
    // Until the picture has loaded, the document has none to measure or edit.
    EXPECT_TRUE(waitUntil([&] { return !page->loading(); }));
    return page;
  }
  // The opener is a child of the page, so this and prompt() may be used only while the page
  // exists.
  static ImageEditorOpener* opener(ImageEditorPage* page) { return page->findChild<ImageEditorOpener*>(); }
  static QLineEdit* prompt(ImageEditorPage* page) { return opener(page)->promptBar()->promptField(); }
  [[nodiscard]] int aiRequests() {
    return int(server().requests("POST", QStringLiteral("/v1/actions/editOrGenerateSimpleImage")).size());
  }

  std::unique_ptr<quelva::HttpClient> http_;
  std::unique_ptr<quelva::Actions> actions_;
  std::unique_ptr<common_views_test::CommonViewsWindow> screen_;
  std::unique_ptr<QCoro::Task<void>> task_;
  QStringList snacks_;
  QList<QByteArray> edited_;
};

TEST_F(ImageEditorIntegrationTest, TheFrostedBarsStandInForThePagesOwn) {
  ImageEditorPage* page = open();
  EXPECT_NE(page->findChild<CustomFrostedGlassActionBar*>(), nullptr);
  // Only one set of bars may show: the page's own top bar is hidden, not covered.
  EXPECT_FALSE(page->topBar()->isVisible());
  EXPECT_TRUE(opener(page)->promptBar()->isVisible());
  // The prompt bar gives way to a tool page; the brush starts red, 5 wide.
  page->openTool(ImageEditorPage::Tool::blur);
  // Waited for, since the bar fades out and is hidden only at the end of the fade.
  EXPECT_TRUE(waitUntil([&] { return !opener(page)->promptBar()->isVisible(); }));
  page->closeTool();
  EXPECT_EQ(page->canvas()->brush().color, QColor(Qt::red));
  EXPECT_EQ(page->canvas()->brush().width, 5);
  // Done hands one PNG over and the call completes.
  page->done();
  // Finishing the editor also ends the task that opened it.
  ASSERT_TRUE(waitUntil([&] { return task_->isReady(); }));
  EXPECT_EQ(edited_.size(), 1);
}

TEST_F(ImageEditorIntegrationTest, ThePromptBarFadesOutAndInOverItsTime) {
  // Made before the page, so the fades move only when the test advances the time.
  timing::TestClock clock;
  ImageEditorPage* page = open();
  AiImageToolbarWidget* bar = opener(page)->promptBar();
  EXPECT_EQ(page->overlayPresence(bar), 1);
  page->openTool(ImageEditorPage::Tool::blur);
  // Partway through the fade. The presence is checked against a range because the curve of the
  // fade is not what matters here.
  clock.advance(std::chrono::milliseconds(110));
  EXPECT_TRUE(bar->isVisible());
  EXPECT_GT(page->overlayPresence(bar), 0.3);
  EXPECT_LT(page->overlayPresence(bar), 0.7);
  // 230 ms in all, which is past the end of the fade; only now does the bar become invisible.
  clock.advance(std::chrono::milliseconds(120));
  QApplication::processEvents();
  EXPECT_FALSE(bar->isVisible());
  page->closeTool();
  // The way back is the reverse: the bar is visible from the first moment, and its presence rises
  // afterwards.
  EXPECT_TRUE(bar->isVisible());
  clock.advance(std::chrono::milliseconds(110));
  EXPECT_LT(page->overlayPresence(bar), 0.7);
  clock.advance(std::chrono::milliseconds(120));
  EXPECT_EQ(page->overlayPresence(bar), 1);
}

TEST_F(ImageEditorIntegrationTest, AnAiEditSendsThePictureAndTheTrimmedPromptAndUndoesInOneStep) {
  ImageEditorPage* page = open(QStringLiteral("21:9"));
  // A blank prompt sends nothing.
  prompt(page)->setText(QStringLiteral("   "));
  opener(page)->generateBackgroundImage();
  EXPECT_FALSE(opener(page)->busy()->value());
  EXPECT_EQ(aiRequests(), 0);

  const QSize before = page->model()->document().picture->size();
  prompt(page)->setText(QStringLiteral("  a beach at sunset "));
  opener(page)->generateBackgroundImage();
  // The flag is up as soon as the call returns. Without that, the wait below could end before the
  // edit had begun.
  EXPECT_TRUE(opener(page)->busy()->value());
  ASSERT_TRUE(waitUntil([&] { return !opener(page)->busy()->value(); }));
  const auto request = server().lastRequest("POST", QStringLiteral("/v1/actions/editOrGenerateSimpleImage"));
  ASSERT_TRUE(request);
  const auto parts = fake_platform::parseMultipart(*request);
  ASSERT_TRUE(parts);
  QHash<QString, QByteArray> fields;
  // Looked up by name from here on; if a name came twice, the later part would replace the earlier
  // one.
  for (const auto& part : *parts) fields.insert(part.name, part.body);
  EXPECT_EQ(fields.value("storeId"), "sto_atlas01");
  EXPECT_EQ(fields.value("prompt"), "a beach at sunset");
  // The ratio given to open() travels unchanged to the request.
  EXPECT_EQ(fields.value("aspectRatio"), "21:9");
  EXPECT_EQ(fields.value("resolution"), "MEDIA_RESOLUTION_MEDIUM");
  EXPECT_TRUE(fields.value("imageFile").startsWith("\x89PNG"));
  // The double's answer, a 256 × 256 picture, is the new background; one undo brings the old one back.
  EXPECT_EQ(page->model()->document().picture->size(), QSize(256, 256));
  // The field is emptied only after an edit that worked; the refused edit below keeps its text.
  EXPECT_TRUE(prompt(page)->text().isEmpty());
  // The size tells the two pictures apart, and a single undo must be enough to return to the
  // first.
  page->undo();
  EXPECT_EQ(page->model()->document().picture->size(), before);
}

TEST_F(ImageEditorIntegrationTest, ARefusedEditKeepsThePromptAndThePictureAndSaysWhy) {
  // The refusal comes with status 200 and is told only by the success field, so the status alone
  // does not decide.
  server().overrideRoute("POST", QStringLiteral("/v1/actions/editOrGenerateSimpleImage"),
                         fake_platform::Override::reply(200, fake_platform::Json{{"success", false}, {"message", "No credit"}}));
  ImageEditorPage* page = open();
  const QSize before = page->model()->document().picture->size();
  prompt(page)->setText(QStringLiteral("remove the background"));
  opener(page)->generateBackgroundImage();
  ASSERT_TRUE(waitUntil([&] { return !opener(page)->busy()->value(); }));
  // The words stay in the field so they can be sent again.
  EXPECT_EQ(prompt(page)->text(), QStringLiteral("remove the background"));
  EXPECT_EQ(page->model()->document().picture->size(), before);
  // A refused edit adds no step, so undo does not become available for nothing.
  EXPECT_FALSE(page->canUndo());
  ASSERT_TRUE(waitUntil([&] { return !snacks_.isEmpty(); }));
  EXPECT_EQ(snacks_.last(), QStringLiteral("No credit"));
}

TEST_F(ImageEditorIntegrationTest, AnEditThatEndsAfterThePageClosedReachesNoOne) {
  // The edit waits on this flag's signal, which puts the moment of the answer in the test's hands.
  ObservableFlag answer;
  ImageEditorPage* page = open(std::nullopt, [&answer](QByteArray, QString, QString, std::optional<QString>)
                                                 -> QCoro::Task<quelva::SimpleImageResult> {
    // Held until the test lets it answer.
    co_await qCoro(&answer, &ObservableFlag::changed);
    quelva::SimpleImageResult result;
    // A successful answer is the harder case: it offers a new picture when there is no page to put
    // it on.
    result.success = true;
    result.imageUrl = QStringLiteral("http://127.0.0.1:9/never.png");
    co_return result;
  });
  // Becomes null when the page is deleted, which a plain pointer could not show.
  QPointer<ImageEditorPage> guard(page);
  prompt(page)->setText(QStringLiteral("snow"));
  opener(page)->generateBackgroundImage();
  page->close();
  // The page must really be gone and the opening task ended before the answer is released.
  ASSERT_TRUE(waitUntil([&] { return guard.isNull() && task_->isReady(); }));
  // Emits the change the edit is waiting for, so it resumes with its page already deleted.
  answer.set(true);
  QCoreApplication::processEvents();
  // Closing without Done hands nothing over, and the late answer does not change that.
  EXPECT_TRUE(edited_.isEmpty());
}

}  // namespace
}  // namespace ravureda
