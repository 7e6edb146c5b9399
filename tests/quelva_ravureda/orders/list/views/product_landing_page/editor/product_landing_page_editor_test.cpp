/*
 * Drives the landing page editor screen against a fake platform and checks which page and
 * breakpoint it opens on, what a Save sends and how failures are shown. The first test calls the
 * two choosing functions directly; the others share a fixture that owns the HTTP client, the
 * repository, a window and the screen inside it. A test prepares records on the fake server, calls
 * open(), waits for a status, then compares the screen's state with the requests and records the
 * server kept. The screen is a child of the window, so it has to be destroyed before the window
 * is.
 */
#include "quelva_ravureda/src/orders/list/views/product_landing_page/editor/product_landing_page_editor_bloc.h"
#include "quelva_ravureda/src/orders/list/views/product_landing_page/editor/product_landing_page_editor_screen.h"

#include "quelva/actions/actions.h"
#include "quelva/core/http_client.h"
#include "quelva/product_landing_pages/landing_page_defaults.h"
#include "quelva/product_landing_pages/product_landing_page_repository.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/stores/views/template_editor_view.h"
#include "quelva_ravureda/src/template/models/template_data.h"
#include "quelva_ravureda/src/template/models/template_schema.h"
#include "quelva_ravureda/src/template/template_editor_controller.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"
#include "quelva_ravureda/src/widgets/snack_bar_view.h"
#include "tests/quelva_ravureda/application_reset.h"
#include "tests/quelva_ravureda/template/template_documents.h"
#include "tests/support/async_helpers.h"
#include "tests/support/fake_platform_fixture.h"
#include "tests/support/screenshots.h"
#include "tests/support/window_click.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace ravureda {
namespace {

using test_support::waitUntil;
using Raw = nlohmann::ordered_json;

// Each row gives a schema, the pages found in the data, and the page and breakpoint expected. With
// data pages gone and home, gone is not in the schema, so home is chosen and its layout gives lg.
// With gone alone the choice falls to landing_page, whose only breakpoint is md.
TEST(LandingPageEditorChoice, TheFirstDataPageTheSchemaKnowsElseItsLandingPageElseItsFirst) {
  const auto schemaOf = [](const char* json) { return TemplateSchema::fromMap(quelva::Json::parse(QString::fromUtf8(json))); };
  const char* withLanding = R"({"pages":{"home":{"layout":{"lg":[],"sm":[]}},"landing_page":{"layout":{"md":[]}}}})";
  const char* withoutLanding = R"({"pages":{"home":{"layout":{}},"shop":{"layout":{"sm":[]}}}})";
  // The page and breakpoint columns are expected results; the schema and dataPages columns are the
  // input.
  struct Row {
    const char* name;
    const char* schema;
    QStringList dataPages;
    QString page;
    QString breakpoint;
  };
  // The last two rows cover the fallbacks. Without landing_page in the schema its first page,
  // home, is taken, and as home's layout is empty the breakpoint is sm, although shop has one of
  // its own. With no pages at all the answer is still landing_page at sm, even though the data
  // names home.
  const QList<Row> rows{
      {"second data page known", withLanding, {QStringLiteral("gone"), QStringLiteral("home")}, QStringLiteral("home"),
       QStringLiteral("lg")},
      {"no data page known", withLanding, {QStringLiteral("gone")}, QStringLiteral("landing_page"), QStringLiteral("md")},
      {"no landing page in the schema", withoutLanding, {}, QStringLiteral("home"), QStringLiteral("sm")},
      {"a schema without pages", R"({"pages":{}})", {QStringLiteral("home")}, QStringLiteral("landing_page"),
       QStringLiteral("sm")}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const TemplateSchema schema = schemaOf(row.schema);
    const QString page = ProductLandingPageEditorBloc::chooseTemplatePage(schema, row.dataPages);
    EXPECT_EQ(page, row.page);
    // The breakpoint is asked for the page just returned, not for the expected one, so a wrong
    // page can fail both checks of a row.
    EXPECT_EQ(ProductLandingPageEditorBloc::chooseBreakpoint(schema, page), row.breakpoint);
  }
}

// Signs in as the sample merchant and keeps the objects the screen works with alive for as long as
// it is shown.
class LandingPageEditorTest : public test_support::FakePlatformTest {
 protected:
  void SetUp() override {
    FakePlatformTest::SetUp();
    // The tests compare English wording such as "Saved" and "Error", so the language is set before
    // a screen is built.
    test_support::runTask(LocaleSettings::instance().setLocale(AppLocale::en));
    client_ = std::make_unique<quelva::HttpClient>(QUrl(apiBaseUrl()));
    client_->setHeader("Authorization", sampleMerchantBearer());
    repository_ = std::make_unique<quelva::ProductLandingPageRepository>(*client_);
    store_.id = QStringLiteral("sto_atlas01");
    store_.slug = QStringLiteral("atlas");
  }
  void TearDown() override {
    SnackBarQueue::instance().clear();
    // The screen goes before the window: deleting the window first would delete its child too, and
    // the unique_ptr would then delete it a second time.
    screen_.reset();
    window_.reset();
    resetApplicationLocale();
    // The locale settings are one shared instance, so the language set by a test is put back to
    // Arabic here.
    test_support::runTask(LocaleSettings::instance().setLocale(AppLocale::ar));
    FakePlatformTest::TearDown();
  }

  // Without a page the screen has just the id and must fetch the page; with one it starts from
  // that object. Assigning window_ deletes any earlier window with its children, so a test that
  // opens twice must reset screen_ beforehand.
  void open(const QString& pageId, std::optional<quelva::ProductLandingPage> page = std::nullopt, int width = 1200) {
    window_ = std::make_unique<QWidget>();
    LandingPageEditorScreenServices services;
    services.repository = repository_.get();
    // Reads store_ at the time of the call, so the fixture has to outlive the screen.
    services.currentStore = [this] { return std::optional<quelva::Store>(store_); };
    // Template requests go to the fake server's host as well.
    services.templateServiceUrl = QUrl(hostUrl());
    screen_ = std::make_unique<ProductLandingPageEditorScreen>(std::move(services), pageId, std::move(page), window_.get());
    window_->resize(UiScale::instance().px(width), UiScale::instance().px(800));
    screen_->resize(window_->size());
    window_->show();
  }
  [[nodiscard]] LandingPageEditorStatus status() { return screen_->holder().state().status; }
  // The editor's Save pressed where it shows, and its answer.
  void saveThroughTheWindow() {
    // The button is looked up again on every poll, since it may appear only once the editor is
    // built. The ASSERTs leave just this helper, which is why callers wrap it in
    // ASSERT_NO_FATAL_FAILURE.
    QToolButton* save = nullptr;
    ASSERT_TRUE(waitUntil([&] {
      save = screen_->findChild<QToolButton*>(QStringLiteral("templateEditorSave"));
      return save && save->isVisible();
    }));
    ASSERT_TRUE(test_support::clickReaches(save));
    // The saved notice comes with the platform's answer, so the PUT can be read from the server
    // once this returns.
    ASSERT_TRUE(waitUntil([&] { return screen_->holder().state().notice.kind == LandingPageEditorNotice::Kind::saved; }));
  }
  // Built from the server's current record, so it includes whatever a test has put there before.
  quelva::ProductLandingPage samplePage(const QString& id) {
    return quelva::ProductLandingPage::fromJson(quelva::Json(server().record(QStringLiteral("product_landing_pages"), id)));
  }
  // Looks at the message showing now and gives an empty list when there is none.
  QStringList snackTexts() const {
    QStringList shown;
    if (SnackBarView* snack = SnackBarQueue::instance().current())
      for (QLabel* label : snack->findChildren<QLabel*>()) shown.append(label->text());
    return shown;
  }

  // Members are destroyed in reverse order, so the repository built on this client goes before it,
  // and the screen before its window.
  std::unique_ptr<quelva::HttpClient> client_;
  std::unique_ptr<quelva::ProductLandingPageRepository> repository_;
  std::unique_ptr<QWidget> window_;
  std::unique_ptr<ProductLandingPageEditorScreen> screen_;
  quelva::Store store_;
};

TEST_F(LandingPageEditorTest, APageReachedByItsAddressIsFetchedAndOpensOnTheFirstPageTheSchemaKnows) {
  Raw page = server().record(QStringLiteral("product_landing_pages"), QStringLiteral("lpg_002"));
  // The ordered JSON keeps insertion order, so old_page stays ahead of Product-Details. Sorted
  // keys would put the capital P first, and the test would no longer show that an unknown page is
  // skipped.
  Raw pages = Raw::object();
  pages["old_page"] = page["defaults"]["pages"]["landing_page"];
  pages["Product-Details"] = page["defaults"]["pages"]["landing_page"];
  page["defaults"]["pages"] = pages;
  server().putRecord(QStringLiteral("product_landing_pages"), page);

  open(QStringLiteral("lpg_002"));
  // Read straight after open(), before the test waits for anything, while the fetch is still
  // unanswered.
  EXPECT_EQ(screen_->title()->text(), QStringLiteral("Loading..."));
  ASSERT_TRUE(waitUntil([&] { return status() == LandingPageEditorStatus::ready && screen_->editor(); }, std::chrono::seconds(10)));
  // Exactly one request: the page is fetched, and not a second time while the editor is prepared.
  EXPECT_EQ(server().requests("GET", QStringLiteral("/v1/product_landing_pages/lpg_002")).size(), 1);
  TemplateEditorController* controller = screen_->holder().controller();
  ASSERT_NE(controller, nullptr);
  EXPECT_EQ(controller->currentPage(), QStringLiteral("Product-Details"));
  EXPECT_EQ(controller->breakpoint(), QStringLiteral("sm"));
}

// The page brings its own schema, which has no pages, so nothing in its content can match. This is
// the last row of the table in the first test, seen through the whole screen.
TEST_F(LandingPageEditorTest, APageWithAnEmptyOwnSchemaPlanOpensOnLandingPageAtSm) {
  quelva::ProductLandingPage page = samplePage(QStringLiteral("lpg_001"));
  page.schema = quelva::JsonObject(quelva::Json::parse(QStringLiteral(R"({"name":"own","pages":{}})")));
  open(page.id, page);
  ASSERT_TRUE(waitUntil([&] { return status() == LandingPageEditorStatus::ready; }, std::chrono::seconds(10)));
  // The page object was handed to open(), so the screen has no reason to ask the platform for it.
  EXPECT_TRUE(server().requests("GET", QStringLiteral("/v1/product_landing_pages/lpg_001")).isEmpty());
  EXPECT_EQ(screen_->holder().controller()->currentPage(), QStringLiteral("landing_page"));
  EXPECT_EQ(screen_->holder().controller()->breakpoint(), QStringLiteral("sm"));
}

// The AI job ends with a page of empty content, as the platform makes it:
// the editor opens it as an empty landing page, never as the storefront,
// and a Save of it unchanged writes that landing page alone.
TEST_F(LandingPageEditorTest, AnAiPageWithEmptyContentOpensAsAnEmptyLandingPage) {
  quelva::Actions actions(*client_);
  const quelva::AiLandingPageStartResult started = test_support::runTask(actions.generateAiLandingPage(
      std::nullopt, QStringLiteral("Page IA"), QStringLiteral("prd_001"), QStringLiteral("Une page"), store_.id));
  // Both are needed further on: the job id is dereferenced in the next call.
  ASSERT_TRUE(started.success && started.jobId);
  const quelva::AiLandingPageJobStatus ended = test_support::runTask(actions.getAiLandingPageJobStatus(*started.jobId));
  ASSERT_EQ(ended.status, QStringLiteral("completed"));
  ASSERT_TRUE(ended.landingPageId);
  // The case under test exists only if the stored content really is an empty object, so that is
  // settled before the editor opens.
  ASSERT_EQ(server().record(QStringLiteral("product_landing_pages"), *ended.landingPageId)["defaults"], Raw::object());

  open(*ended.landingPageId);
  // Waits for the end of loading and preparing, not for ready, so a failure ends the wait at once
  // and the next check can print its text instead of a timeout.
  ASSERT_TRUE(waitUntil([&] { return status() != LandingPageEditorStatus::loading &&
                                     status() != LandingPageEditorStatus::preparing; },
                        std::chrono::seconds(10)));
  ASSERT_EQ(status(), LandingPageEditorStatus::ready) << (screen_->holder().state().error
             ? failureText(*screen_->holder().state().error, LocaleSettings::instance().currentTranslations())
             : QString())
            .toStdString();
  ASSERT_TRUE(screen_->editor());
  TemplateEditorController* controller = screen_->holder().controller();
  EXPECT_EQ(controller->currentPage(), QStringLiteral("landing_page"));
  // Both sides pass through TemplateData, so they are compared in the same normalised form.
  EXPECT_EQ(controller->data().toJson(),
            TemplateData::fromJson(quelva::Json(quelva::emptyLandingPageDefaults())).toJson());
  // Filling in the empty landing page must not count as an edit by the merchant.
  EXPECT_FALSE(screen_->hasUnsavedEdits());

  ASSERT_NO_FATAL_FAILURE(saveThroughTheWindow());
  const auto put = server().lastRequest("PUT", QStringLiteral("/v1/product_landing_pages/") + *ended.landingPageId);
  ASSERT_TRUE(put);
  const Raw body = Raw::parse(put->body.toStdString());
  QStringList written;
  for (auto it = body["defaults"]["pages"].begin(); it != body["defaults"]["pages"].end(); ++it)
    written.append(QString::fromStdString(it.key()));
  EXPECT_EQ(written, QStringList{QStringLiteral("landing_page")});
}

TEST_F(LandingPageEditorTest, SaveWritesTheContentAloneAndSaysHowItWent) {
  open(QStringLiteral("lpg_001"), samplePage(QStringLiteral("lpg_001")));
  // The editor exists before its controller may be set, and save() is called on it directly below,
  // so both are awaited.
  ASSERT_TRUE(waitUntil([&] { return screen_->editor() && screen_->editor()->controller(); }, std::chrono::seconds(10)));
  test_support::keepScreenshot(window_->grab().toImage(), QStringLiteral("landing_page_editor_en"));
  screen_->editor()->save();
  ASSERT_TRUE(waitUntil([&] { return snackTexts().contains(QStringLiteral("Saved")); })) << snackTexts().join(u'|').toStdString();
  const auto put = server().lastRequest("PUT", QStringLiteral("/v1/product_landing_pages/lpg_001"));
  ASSERT_TRUE(put);
  const Raw body = Raw::parse(put->body.toStdString());
  // One member in the body means that the name, product and other fields of the page are not sent,
  // so a Save cannot overwrite them.
  ASSERT_EQ(body.size(), 1u);
  ASSERT_TRUE(body.contains("defaults"));
  EXPECT_TRUE(body["defaults"].contains("pages"));

  // Removes the first save's message, so the next wait can only be met by what the second save
  // shows.
  SnackBarQueue::instance().clear();
  server().overrideRoute("PUT", QStringLiteral("/v1/product_landing_pages/lpg_001"),
                         fake_platform::Override::validation(
                             Raw::array({Raw{{"message", "The defaults are invalid"}, {"field", "defaults"}}}), 1));
  // The Saved message may show while the editor is still marked as saving; the second save starts
  // once that mark is gone.
  ASSERT_TRUE(waitUntil([&] { return !screen_->editor()->holder().state().saving; }));
  screen_->editor()->save();
  ASSERT_TRUE(waitUntil([&] {
    const QString shown = snackTexts().join(u'|');
    // Only the start of the message is compared; the reason after it is left open.
    return shown.contains(QStringLiteral("Failed to save: "));
  })) << snackTexts().join(u'|').toStdString();
  EXPECT_EQ(screen_->holder().state().notice.kind, LandingPageEditorNotice::Kind::saveFailed);
}

// The page's content as another client stored it, saved unchanged and with
// the theme's primary colour changed: the platform holds the same page
// afterwards, but for that colour; the editor then holds no draft.
TEST_F(LandingPageEditorTest, ASaveStoresTheContentWholeButForTheEdit) {
  for (const bool edit : {false, true}) {
    SCOPED_TRACE(edit ? "edited" : "unchanged");
    Raw page = server().record(QStringLiteral("product_landing_pages"), QStringLiteral("lpg_001"));
    // This content has members that the editor's models do not know, so the comparison at the end
    // fails if a Save drops one of them.
    page["defaults"] = template_testing::templateWithUnknownMembers().raw();
    server().putRecord(QStringLiteral("product_landing_pages"), page);
    // The second round still has the first round's screen, and open() replaces the window that
    // owns it.
    screen_.reset();
    open(QStringLiteral("lpg_001"));
    ASSERT_TRUE(waitUntil([&] { return screen_->editor() && screen_->editor()->controller(); }, std::chrono::seconds(10)));
    EXPECT_FALSE(screen_->hasUnsavedEdits());
    if (edit) {
      // What the theme panel's colour field sets.
      screen_->holder().controller()->updateThemeProperty(QStringLiteral("theme"),
                                                          quelva::Json::parse(QStringLiteral(R"({"primary":"#7A1F3D"})")));
      EXPECT_TRUE(screen_->hasUnsavedEdits());
      // The expected record gets the same colour, so one comparison covers both the edit and all
      // that must stay as it was.
      page["defaults"]["props"]["theme"]["primary"] = "#7A1F3D";
    }
    ASSERT_NO_FATAL_FAILURE(saveThroughTheWindow());
    EXPECT_FALSE(screen_->hasUnsavedEdits());
    Raw after = server().record(QStringLiteral("product_landing_pages"), QStringLiteral("lpg_001"));
    // The time of the last change is taken out of both records, as a Save may move it.
    after.erase("updatedAt");
    page.erase("updatedAt");
    EXPECT_EQ(quelva::Json(std::move(after)), quelva::Json(std::move(page)));
  }
}

// The error screen; a language switch while it shows words a failure of
// the program's own again, as the screen opened in that language words it.
TEST_F(LandingPageEditorTest, AnUnknownPageShowsTheErrorScreen) {
  open(QStringLiteral("lpg_missing"));
  ASSERT_TRUE(waitUntil([&] { return status() == LandingPageEditorStatus::failed; }));
  EXPECT_EQ(screen_->title()->text(), QStringLiteral("Error"));
  EXPECT_FALSE(screen_->errorText()->dataText().isEmpty());
  EXPECT_TRUE(screen_->backButton()->isVisible());
  EXPECT_EQ(screen_->editor(), nullptr);

  // The platform down: the failure is the program's to word.
  server().overrideRoute("GET", QStringLiteral("/v1/product_landing_pages/lpg_001"),
                         fake_platform::Override::reply(503, QByteArray(R"({"message":"Down"})")));
  screen_.reset();  // a child of the window
  window_.reset();
  open(QStringLiteral("lpg_001"));
  ASSERT_TRUE(waitUntil([&] { return status() == LandingPageEditorStatus::failed; }));
  // Kept to show below that the text really changes with the language.
  const QString english = screen_->errorText()->dataText();
  for (const AppLocale locale : {AppLocale::fr, AppLocale::ar}) {
    test_support::runTask(LocaleSettings::instance().setLocale(locale));
    applyLocaleToApplication(locale);
    // Lets the events of the language change reach the screen before its text is read.
    test_support::drainEvents();
    ASSERT_TRUE(screen_->holder().state().error);
    // The screen still holds the error itself, not just its text, so it can be worded again.
    // Comparing with the current translations alone would miss a lookup stuck in English, hence
    // the second check.
    EXPECT_EQ(screen_->errorText()->dataText(),
              failureText(*screen_->holder().state().error, LocaleSettings::instance().currentTranslations()));
    EXPECT_NE(screen_->errorText()->dataText(), english) << int(locale);
  }
}

}  // namespace
}  // namespace ravureda
