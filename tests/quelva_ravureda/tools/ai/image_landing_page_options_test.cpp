/*
 * Drives the landing-page image screen and its options panel as a merchant would, against a fake
 * platform server. The fixture builds real repositories and services on one HTTP client, fills the
 * server's history, and open() mounts the view in a window of a chosen size once configuration and
 * first history page have arrived. The tests then click, scroll, generate, download or share, and
 * read the outcome from the bloc's state, the recorded server requests, the recorded share calls,
 * the navigation list or the snack bar. Snack bars and the language live in singletons, so tests
 * clear or restore them between steps. Window width matters throughout: it decides between sheet
 * and side panel, and between preview and bottom sheet.
 */
#include "quelva_ravureda/src/tools/ai/image_landing_page_gen_view.h"

#include "quelva/actions/actions.h"
#include "quelva/configs/config_repository.h"
#include "quelva/core/http_client.h"
#include "quelva/files/file_service.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_image_landing_page_gen.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/core/file_share_service.h"
#include "quelva_ravureda/src/core/helpers/csv_file.h"
#include "quelva_ravureda/src/remote_config/config_provider.h"
#include "quelva_ravureda/src/tools/ai/landing_page_templates.h"
#include "quelva_ravureda/src/tools/ai/widgets/composer_field.h"
#include "quelva_ravureda/src/tools/ai/widgets/image_generation_output_settings.h"
#include "quelva_ravureda/src/tools/ai/widgets/image_landing_page_aspect_ratio_dropdown.h"
#include "quelva_ravureda/src/tools/ai/widgets/image_landing_page_generation_options_panel.h"
#include "quelva_ravureda/src/widgets/side_panel.h"
#include "testing/fake_platform/image_generation_control.h"
#include "tests/quelva_ravureda/tools/ai/landing_history_list.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/support/async_helpers.h"
#include "tests/support/fake_platform_fixture.h"
#include "tests/support/screenshots.h"
#include "tests/support/unwritable_folder.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace ravureda {
namespace {

using namespace std::chrono_literals;
using test_support::waitUntil;
namespace lgev = landing_gen_event;

// Builds a model with just an id and a name. The tests rely on the two differing: fields show the
// name, while callbacks report the id.
quelva::AIModel optionsModel(const char* id, const char* name) {
  quelva::AIModel model;
  model.id = QString::fromLatin1(id);
  model.name = QString::fromLatin1(name);
  return model;
}

// Hands nothing over, as a merchant who cancels the save dialog; or, when
// told, "saves" to a path and remembers what it got; or writes the file
// where the merchant chose, as the save dialog's share does.
class OptionsTestShare final : public FileShareService {
 public:
  // Records the file before deciding the outcome, so shared also counts cancelled and failed
  // hand-overs. copyTo wins over accept; with neither set the result is empty, which stands for a
  // cancelled dialog.
  QCoro::Task<std::optional<QString>> share(SharedFile file) override {
    shared.append(file);
    std::optional<QString> place;
    if (copyTo) {
      QFile in(file.path);
      (void)in.open(QIODevice::ReadOnly);
      // Nothing here catches, so an exception from the write leaves through the task before place
      // is set and reaches the code awaiting the share. The refused saves in the download test
      // depend on that path.
      writeFileReplacing(*copyTo, in.readAll());
      place = copyTo;
    } else if (accept) {
      place = file.path;
    }
    co_return place;
  }
  void openContainingFolder(const QString&) override {}
  // Stays set for the rest of a test once switched on, as the fixture keeps one share object
  // across calls.
  bool accept = false;
  std::optional<QString> copyTo;
  QList<SharedFile> shared;
};

// Exercises the panel alone, without server or view: the options go in by value of the test's
// choosing and the callbacks write into optionals, so an optional that is still empty means its
// callback never ran.
TEST(ImageLandingPageOptionsPanel, ChoicesAreKeptAndReportedAndModelsFallBack) {
  common_views_test::CommonViewsWindow screen(AppLocale::en, {460, 900});
  auto* column = new QVBoxLayout(&screen.window);
  ImageLandingPageGenerationOptions options;
  // An id that matches neither model given below, to force the fallback to the first entry.
  options.imageModelId = QStringLiteral("gone");
  std::optional<ImageAspectRatio> ratio;
  std::optional<QString> textModel;
  std::optional<ImageOutputSize> size;
  ImageLandingPageGenerationOptionsCallbacks callbacks;
  callbacks.onAspectRatioChanged = [&](ImageAspectRatio r) { ratio = r; };
  callbacks.onTextModelChanged = [&](QString id) { textModel = id; };
  callbacks.onOutputSizeChanged = [&](ImageOutputSize s) { size = s; };
  auto* panel = new ImageLandingPageGenerationOptionsPanel(
      options, {optionsModel("img1", "Image One"), optionsModel("img2", "Image Two")},
      {optionsModel("txt1", "Text One"), optionsModel("txt2", "Text Two")}, callbacks);
  column->addWidget(panel);
  test_support::drainEvents();

  QComboBox* ratios = panel->aspectRatioField()->field();
  ASSERT_EQ(ratios->count(), 10);
  EXPECT_EQ(ratios->itemText(0), "9:32");
  EXPECT_EQ(ratios->itemText(1), "Landing Page (1:8)");
  EXPECT_EQ(ratios->itemText(9), "32:9");
  EXPECT_EQ(ratios->currentIndex(), 0);
  // Emitting activated by hand runs the panel's handler as a pick by the user would, but does not
  // itself move the combo box's current index. That is why the checks read the callback's value
  // and panel->options() instead of the box.
  emit ratios->activated(1);
  EXPECT_EQ(ratio, ImageAspectRatio::landingPage);
  EXPECT_EQ(panel->options().aspectRatio, ImageAspectRatio::landingPage);

  // An id the configuration no longer has shows the first model.
  EXPECT_EQ(panel->imageModelField()->currentText(), "Image One");
  emit panel->textModelField()->activated(1);
  // Index 1 of the text models has to come back as the id "txt2", not as the shown name "Text
  // Two".
  EXPECT_EQ(textModel, QStringLiteral("txt2"));
  EXPECT_EQ(panel->noModelsText(), nullptr);

  QComboBox* sizes = panel->outputSettings()->imageSizeField();
  EXPECT_EQ(sizes->currentText(), "2K (Medium)");
  emit sizes->activated(2);
  EXPECT_EQ(size, ImageOutputSize::k4);
  test_support::keepScreenshot(screen.window.grab().toImage(), QStringLiteral("landing_options_en"));

  // One empty list: only the no-models text, the other settings stay.
  auto* bare = new ImageLandingPageGenerationOptionsPanel(options, {optionsModel("img1", "Image One")}, {}, {});
  // The second panel has one image model but no text model. A single empty list is enough to drop
  // both model fields, so the image field must be null too although it would have had an entry to
  // show.
  column->addWidget(bare);
  EXPECT_EQ(bare->imageModelField(), nullptr);
  EXPECT_EQ(bare->textModelField(), nullptr);
  ASSERT_NE(bare->noModelsText(), nullptr);
  EXPECT_EQ(bare->noModelsText()->text(),
            "No AI models are available for this workflow. Update platform AI models in admin settings.");
  EXPECT_NE(bare->aspectRatioField(), nullptr);
}

// Owns what the view borrows: the services are handed over as raw pointers, so the window holding
// the view has to go before them. Tests call seedHistory() and set shareFolder_ before open(),
// because the view loads its first page and receives the folder there.
class ImageLandingPageScreenTest : public test_support::FakePlatformTest {
 protected:
  // The base set-up comes first, since the server address used for the client is taken from it.
  // Repositories and services are all built on client_, which therefore has to exist before them
  // and outlive them.
  void SetUp() override {
    FakePlatformTest::SetUp();
    client_ = std::make_unique<quelva::HttpClient>(QUrl(apiBaseUrl()));
    client_->setHeader("Authorization", sampleMerchantBearer());
    actions_ = std::make_unique<quelva::Actions>(*client_);
    files_ = std::make_unique<quelva::FileService>(*client_);
    generations_ = std::make_unique<quelva::ImageGenerationsRepository>(*client_);
    configs_ = std::make_unique<quelva::ConfigRepository>(*client_);
  }
  void TearDown() override {
    // Takes things down in reverse: the view first, as it points at the services, then the
    // services, then the client they refer to, and the fake platform last. Resetting a service
    // earlier would leave the live view with a dangling pointer.
    screen_.reset();
    configs_.reset();
    generations_.reset();
    files_.reset();
    actions_.reset();
    client_.reset();
    FakePlatformTest::TearDown();
  }
  // 25 landing-page generations of the merchant, newest first: pending,
  // processing, completed with and without image, failed with and without
  // image; one image address answers 404.
  void seedHistory() {
    // Clears the sample entries so that the total is exactly the 25 added here; the tests wait for
    // that number.
    landing_history_test::dropSampleLandingGenerations(server());
    const QList<std::pair<const char*, bool>> kinds = {{"pending", false},   {"processing", false}, {"completed", true},
                                                       {"completed", false}, {"failed", true},      {"failed", false}};
    // Lists come newest first: lp_24 heads the first page.
    for (int i = 0; i < 25; ++i) {
      // The status repeats every six records, so the number tells the kind: 19 % 6 = 1 is
      // processing, 20 % 6 = 2 is completed with an image, 22 % 6 = 4 is failed with an image.
      // Reordering kinds changes what lp_19, lp_20 and lp_22 mean in the tests.
      const auto& [status, image] = kinds.at(i % kinds.size());
      // Ids are padded to two digits (lp_04), whereas the image address below uses the bare number
      // (lp_2.png for lp_02). The records share one createdAt, so the date does not tell them
      // apart.
      fake_platform::Json g{{"id", QStringLiteral("lp_%1").arg(i, 2, 10, QLatin1Char('0')).toStdString()},
                            {"userId", kSampleMerchantId.toStdString()},
                            {"status", status},
                            {"prompt", QStringLiteral("Landing %1").arg(i).toStdString()},
                            {"tags", fake_platform::Json::array({"image_landing_page"})},
                            {"createdAt", "2026-12-01T10:00:00.000Z"}};
      if (image) g["generatedImageUrl"] = (hostUrl() + QStringLiteral("/storage/ai/lp_%1.png").arg(i)).toStdString();
      // Replaces the address lp_04 has just been given. The record still has a non-empty address,
      // so it counts as having an image even though loading it fails.
      if (i == 4) g["generatedImageUrl"] = (hostUrl() + QStringLiteral("/storage/missing/none.png")).toStdString();
      server().putRecord(QStringLiteral("image_generations"), g);
    }
  }
  // Mounts a fresh view and returns it once it is usable. The window owns the view, so a second
  // call destroys the former one and pointers obtained from it, such as panels, menus or the list,
  // must not be used afterwards.
  ImageLandingPageGenView* open(QSize size, AppLocale locale = AppLocale::en) {
    // Without this reset the assignment below would build the new window while the old one was
    // still alive, and both views would exist for a moment.
    screen_.reset();
    screen_ = std::make_unique<common_views_test::CommonViewsWindow>(locale, size);
    auto* column = new QVBoxLayout(&screen_->window);
    column->setContentsMargins(0, 0, 0, 0);
    ImageLandingPageGenViewServices services;
    services.generator.actions = actions_.get();
    services.generator.files = files_.get();
    // Images are fetched through a separate client that never gets the merchant's Authorization
    // header or a base address, which is why the tests pass complete addresses built from
    // hostUrl().
    services.generator.images = &images_;
    services.generations = generations_.get();
    services.share = &share_;
    services.generator.shareFolder = shareFolder_;
    // Navigation is only written down, so a test can compare the exact location. The list survives
    // another open() and has to be cleared by hand.
    services.go = [this](const QString& location) { went_.append(location); };
    auto* view = new ImageLandingPageGenView(std::move(services), {});
    auto* provider = new ConfigProviderWidget(*configs_, view, &screen_->window);
    column->addWidget(provider);
    // EXPECT is used because the ASSERT macros return without a value and so do not compile in a
    // function that returns a pointer. The waits follow the start-up: configuration, then the
    // model chosen from it, then the first history page with no request left running.
    EXPECT_TRUE(waitUntil([&] { return provider->provider().config() != nullptr; }));
    EXPECT_TRUE(waitUntil([&] { return view->bloc().state().imageModelId.has_value(); }));
    EXPECT_TRUE(waitUntil([&] { return view->history().state().items.has_value() && !view->history().isBusy(); }));
    test_support::drainEvents();
    return view;
  }
  // Counts the history requests the server has recorded, whichever view sent them, so an exact
  // number is meaningful only in a test that opens one view.
  int historyRequests() { return int(server().requests("GET", QStringLiteral("/v1/image_generations")).size()); }
  // Searches only the pages loaded so far and dereferences items, so open() must have finished
  // and, for older records, the list must have been scrolled. A missing id fails the test and
  // yields an empty generation instead of stopping it.
  ImageGeneration loaded(ImageLandingPageGenView* view, const char* id) {
    for (const ImageGeneration& g : *view->history().state().items)
      if (g.id == QLatin1String(id)) return g;
    ADD_FAILURE() << id;
    return {};
  }

  std::unique_ptr<quelva::HttpClient> client_;
  quelva::HttpClient images_;
  std::unique_ptr<quelva::Actions> actions_;
  std::unique_ptr<quelva::FileService> files_;
  std::unique_ptr<quelva::ImageGenerationsRepository> generations_;
  std::unique_ptr<quelva::ConfigRepository> configs_;
  std::unique_ptr<common_views_test::CommonViewsWindow> screen_;
  OptionsTestShare share_;
  // Where the copies handed over are written; empty: the system's.
  QString shareFolder_;
  QStringList went_;
};

// Checks both sides of the width limit, 499 giving a sheet and 500 a side panel, then follows an
// aspect ratio and a template from the panels into the JSON that is sent.
TEST_F(ImageLandingPageScreenTest, PanelsAreSheetsOnNarrowWindowsAndChoicesReachTheRequest) {
  for (const int width : {499, 500}) {
    SCOPED_TRACE(width);
    ImageLandingPageGenView* view = open(QSize(width, 800));
    PanelRoute* options = view->showGenerationOptionsPanel();
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->isSidePanel(), width >= 500);
    test_support::drainEvents();
    test_support::keepScreenshot(screen_->window.grab().toImage(), QStringLiteral("landing_options_panel_%1").arg(width));
    // Closes the options before the templates open, so the screenshot and the next check concern
    // one panel at a time.
    options->dismiss();
    PanelRoute* templates = view->showTemplatePanel();
    EXPECT_EQ(templates->isSidePanel(), width >= 500);
    templates->dismiss();
  }
  ImageLandingPageGenView* view = open(QSize(1400, 900));
  PanelRoute* options = view->showGenerationOptionsPanel();
  auto* panel = options->findChild<ImageLandingPageGenerationOptionsPanel*>();
  ASSERT_NE(panel, nullptr);
  emit panel->aspectRatioField()->field()->activated(1);
  // Waits for the bloc to take the ratio, since the request is built after generate() and would
  // otherwise be able to carry the former value.
  ASSERT_TRUE(waitUntil([&] { return view->bloc().state().aspectRatio == ImageAspectRatio::landingPage; }));
  options->dismiss();
  // The template panel marks the pick; "custom" names none, so none is marked at first.
  PanelRoute* templates = view->showTemplatePanel();
  test_support::drainEvents();
  test_support::keepScreenshot(screen_->window.grab().toImage(), QStringLiteral("landing_templates_en"));
  templates->dismiss();
  view->bloc().add(lgev::SetTemplate{builtInLandingPageTemplates().at(1).name});
  view->composer()->field()->editor()->setPlainText(QStringLiteral("Caftan"));
  view->generate();
  // generate() returns before the request has arrived, so the server is polled for it; the
  // optional read on the next line is dereferenced and must be filled by then.
  ASSERT_TRUE(waitUntil([&] { return server().lastRequest("POST", QStringLiteral("/v1/actions/generateImageLandingPage")).has_value(); }));
  const auto request = server().lastRequest("POST", QStringLiteral("/v1/actions/generateImageLandingPage"));
  EXPECT_EQ(request->json["aspectRatio"], "1:8");
  EXPECT_EQ(request->json["templateData"]["name"], "E-commerce Style");
  // No model is picked in this test, so this is the one the view settled on by itself while open()
  // was waiting for imageModelId.
  EXPECT_EQ(request->json["imageModel"], "image-standard");
}

// Covers which generations are listed, and then what a tap does at 601 and at 600 pixels, the two
// sides of the limit between inline preview and bottom sheet.
TEST_F(ImageLandingPageScreenTest, TheHistoryListsWhatCanBeShownAndTapsFollowTheWindowWidth) {
  seedHistory();
  ImageLandingPageGenView* view = open(QSize(601, 900));
  // Scrolled to its end, the list pages on until the total is loaded.
  ASSERT_TRUE(waitUntil([&] {
    // The scroll is repeated inside the polled condition because each loaded page lengthens the
    // list and moves its end away. At 10 per page, 25 records take three pages, so a single scroll
    // would not get there.
    view->historyList()->scrollToBottom();
    return view->history().state().items->size() == 25 && !view->history().isBusy();
  }));
  QStringList ids;
  for (const ImageGeneration& g : view->visibleGenerations()) ids.append(g.id);
  for (const ImageGeneration& g : *view->history().state().items) {
    const bool listed = ids.contains(g.id);
    // Being listed depends on the status only while work is going on; after that the image address
    // decides. So lp_03 (completed, no image) and lp_05 (failed, no image) stay out, while lp_04
    // is in, as only the presence of its address is tested.
    const bool expected = g.isProcessing() || !g.generatedImageUrl.value_or(QString()).isEmpty();
    EXPECT_EQ(listed, expected) << g.id.toStdString();
  }
  // A failed generation with an image shows "Ready" and its menu; a processing one has no menu.
  using Part = ImageLandingHistoryDelegate::Part;
  namespace lh = landing_history_test;
  const ImageGeneration failedWithImage = loaded(view, "lp_22");
  ASSERT_EQ(failedWithImage.status, QStringLiteral("failed"));
  const std::optional<ImageLandingHistoryCardFace> failedCard = lh::historyCardFace(view, QStringLiteral("lp_22"));
  ASSERT_TRUE(failedCard.has_value());
  EXPECT_TRUE(failedCard->menu);
  EXPECT_EQ(failedCard->badgeText, "Ready");
  const std::optional<ImageLandingHistoryCardFace> processingCard = lh::historyCardFace(view, QStringLiteral("lp_19"));
  ASSERT_TRUE(processingCard.has_value());
  EXPECT_FALSE(processingCard->menu);
  EXPECT_EQ(processingCard->badgeText, "Processing…");
  // The click helper reports false when the card has no such part to hit, which proves the menu is
  // absent. The click on the card itself does land, and must still select nothing.
  EXPECT_FALSE(lh::clickHistoryPart(view, QStringLiteral("gen:lp_19"), Part::menu));
  ASSERT_TRUE(lh::clickHistoryPart(view, QStringLiteral("gen:lp_19"), Part::card));
  test_support::drainEvents();
  EXPECT_FALSE(view->bloc().state().selectedHistoryKey.has_value());
  // Calls the handler directly as well, so the refusal is shown to lie in the view and not merely
  // in how the list passes on clicks.
  view->tapCard(loaded(view, "lp_19"));
  test_support::drainEvents();
  EXPECT_FALSE(view->bloc().state().selectedHistoryKey.has_value());

  // The dots of a card at 601 open its five entries.
  ASSERT_TRUE(lh::clickHistoryPart(view, QStringLiteral("gen:lp_22"), Part::menu));
  QMenu* menu = nullptr;
  ASSERT_TRUE(waitUntil([&] {
    // The menu appears some time after the click, so it is looked up anew at each poll; the
    // pointer left by the last one is used below.
    menu = view->findChild<QMenu*>(QStringLiteral("imageLandingPageGenCardMenu"));
    return menu && menu->isVisible();
  }));
  QStringList entries;
  for (QAction* entry : menu->actions()) entries.append(entry->data().toString());
  EXPECT_EQ(entries, (QStringList{"preview", "edit", "download", "share", "open"}));
  ASSERT_NO_FATAL_FAILURE(common_views_test::pressMenuEntry(menu, menu->actions().at(1)));
  EXPECT_EQ(went_, (QStringList{"/tools/imageGen?generationId=lp_22"}));
  // Emptied so that the later comparison sees only the location produced by the entry with the odd
  // id.
  went_.clear();

  // 601: the tap fills the preview and puts the title into the prompt.
  const ImageGeneration ready = loaded(view, "lp_20");
  ASSERT_TRUE(lh::clickHistoryPart(view, QStringLiteral("gen:lp_20"), Part::card));
  ASSERT_TRUE(waitUntil([&] { return view->bloc().state().previewImageUrl == ready.generatedImageUrl; }));
  EXPECT_EQ(view->composer()->field()->editor()->toPlainText(), ready.displayTitle());
  ASSERT_TRUE(waitUntil([&] { return view->findChild<QWidget*>(QStringLiteral("imageLandingPageGenPreviewActions")) != nullptr; }));
  test_support::keepScreenshot(screen_->window.grab().toImage(), QStringLiteral("landing_history_preview_601"));

  // "edit" opens the studio with the id encoded as one value.
  ImageGeneration odd = ready;
  // Left unencoded, the ampersand would end the value, and the studio would read generationId as
  // "a" followed by a second parameter "b". The expected a%26b keeps it whole.
  odd.id = QStringLiteral("a&b");
  view->runCardAction(odd, QStringLiteral("edit"));
  EXPECT_EQ(went_, (QStringList{"/tools/imageGen?generationId=a%26b"}));

  // 600: the bottom sheet instead.
  view = open(QSize(600, 900));
  ASSERT_TRUE(lh::clickHistoryPart(view, QStringLiteral("gen:lp_20"), Part::card));
  // The search starts from the window, not from the view. The preview address must remain unset,
  // since at this width the sheet takes the place of the inline preview.
  ASSERT_TRUE(waitUntil([&] { return view->window()->findChild<QWidget*>(QStringLiteral("imageLandingPageGenSheet")) != nullptr; }));
  EXPECT_FALSE(view->bloc().state().previewImageUrl.has_value());
}

// Proves that redraws leave the model alone: the signal spies catch resets and data changes, and
// comparing a record's address before and after shows that the row was not rebuilt.
TEST_F(ImageLandingPageScreenTest, ARedrawKeepsTheCardsThatReadTheSameAndFollowsTheLanguage) {
  namespace lh = landing_history_test;
  seedHistory();
  ImageLandingPageGenView* view = open(QSize(1400, 900));
  ASSERT_TRUE(waitUntil([&] {
    view->historyList()->scrollToBottom();
    return view->history().state().items->size() == 25 && !view->history().isBusy();
  }));
  test_support::drainEvents();
  ImageLandingHistoryModel* rows = view->historyRows();
  const auto recordOf = [&](const char* id) {
    // Returns the address of the record stored in the model, not a copy. The test only compares
    // it, so an equal address means the same row object is still in place.
    return &rows->recordAt(rows->rowOfId(QStringLiteral("gen:") + QLatin1String(id)));
  };
  const ImageLandingHistoryRow* untouched = recordOf("lp_20");
  // Attached after the 25 records are loaded, so the inserts and changes of paging are not
  // counted.
  QSignalSpy resets(rows, &QAbstractItemModel::modelReset);
  QSignalSpy changes(rows, &QAbstractItemModel::dataChanged);
  // The tap marks one card; the rows stay as they were and are only painted again.
  view->tapCard(loaded(view, "lp_22"));
  // The highlight is read from the card's face, which is worked out when asked for. That lets the
  // mark change while both spies stay at zero.
  ASSERT_TRUE(waitUntil([&] { return lh::historyCardFace(view, QStringLiteral("lp_22"))->highlighted; }));
  EXPECT_FALSE(lh::historyCardFace(view, QStringLiteral("lp_20"))->highlighted);
  EXPECT_EQ(recordOf("lp_20"), untouched);
  EXPECT_EQ(resets.size(), 0);
  EXPECT_EQ(changes.size(), 0);

  // The same list drawn again (a tick, a page's wait) changes no row.
  emit view->history().stateChanged();
  test_support::drainEvents();
  EXPECT_EQ(resets.size(), 0);
  EXPECT_EQ(changes.size(), 0);
  EXPECT_EQ(recordOf("lp_20"), untouched);

  // Another language: every card speaks it.
  test_support::runTask(LocaleSettings::instance().setLocale(AppLocale::ar));
  const QString ready = LocaleSettings::instance().currentTranslations().imageLandingPageGen().status().ready();
  // If the translated word were also "Ready", the wait below would succeed without the cards
  // having changed language.
  ASSERT_NE(ready, QStringLiteral("Ready"));
  const auto badgeOf = [&](const char* id) {
    const auto face = lh::historyCardFace(view, QString::fromLatin1(id));
    return face ? face->badgeText : QString();
  };
  EXPECT_TRUE(waitUntil([&] { return badgeOf("lp_20") == ready && badgeOf("lp_22") == ready; }));
  // Only resets are ruled out for a language change; the count of dataChanged is deliberately not
  // checked again here.
  EXPECT_EQ(resets.size(), 0);
  // The language belongs to a singleton that outlives this window, so it is put back to English,
  // whose texts the other tests compare against.
  test_support::runTask(LocaleSettings::instance().setLocale(AppLocale::en));
}

TEST_F(ImageLandingPageScreenTest, PagingStopsAtAnEmptyPageAndTasksComeFirstNewestFirst) {
  seedHistory();
  // The server now claims 30 records but serves an empty second page. Trusting the total alone
  // would keep the view asking, since the 10 loaded never reach 30.
  fake_platform::setImageGenerationsEmptyAfterFirstPage(server(), 30);
  ImageLandingPageGenView* view = open(QSize(1400, 600));
  // The end of the short list is in view: page 2 is asked for once, comes
  // back empty, and the paging ends although the total promises 30.
  ASSERT_TRUE(waitUntil([&] { return historyRequests() == 2 && !view->history().isBusy(); }));
  test_support::drainEvents(50);
  // A smaller height forces a new layout with the list's end in play again, a moment at which
  // another page could be requested. The count has to stay at 2: the first page and the single
  // empty one.
  view->resize(view->width(), 500);
  test_support::drainEvents(50);
  EXPECT_EQ(historyRequests(), 2);
  EXPECT_EQ(view->findChild<QWidget*>(QStringLiteral("imageLandingPageGenMore")), nullptr);
  const auto request = server().lastRequest("GET", QStringLiteral("/v1/image_generations"));
  EXPECT_EQ(request->queryValue(QStringLiteral("page")), QStringLiteral("2"));
  EXPECT_EQ(request->queryValue(QStringLiteral("limit")), QStringLiteral("10"));
  EXPECT_EQ(request->queryValue(QStringLiteral("tags")), QStringLiteral("image_landing_page"));

  // Two failed starts: the newer card above the older, both above the generations.
  server().overrideRoute("POST", QStringLiteral("/v1/actions/generateImageLandingPage"),
                         fake_platform::Override::reply(200, fake_platform::Json{{"success", false}, {"error", "No"}}));
  for (const char* prompt : {"First", "Second"}) {
    view->composer()->field()->editor()->setPlainText(QString::fromLatin1(prompt));
    const qsizetype before = view->bloc().state().tasks.size();
    view->generate();
    // Waits for the task to be added and for generating to end, so that "Second" is not started
    // while "First" is still running and the order of the two is certain.
    ASSERT_TRUE(waitUntil([&] { return view->bloc().state().tasks.size() == before + 1 && !view->bloc().state().isGenerating; }));
  }
  test_support::drainEvents();
  // The state appends, so index 0 is the older task, while the list shows them the other way
  // round.
  const QString older = view->bloc().state().tasks.at(0).id;
  const QString newer = view->bloc().state().tasks.at(1).id;
  namespace lh = landing_history_test;
  const QModelIndex olderCard = lh::historyRowOf(view, QStringLiteral("task:") + older);
  const QModelIndex newerCard = lh::historyRowOf(view, QStringLiteral("task:") + newer);
  const QModelIndex firstGeneration = lh::historyRowOf(view, QStringLiteral("gen:lp_24"));
  ASSERT_TRUE(olderCard.isValid() && newerCard.isValid() && firstGeneration.isValid());
  QListView* list = view->historyList();
  // A smaller y is higher up. Comparing positions with each other keeps the check independent of
  // how far the list is scrolled.
  EXPECT_LT(list->visualRect(newerCard).y(), list->visualRect(olderCard).y());
  EXPECT_LT(list->visualRect(olderCard).y(), list->visualRect(firstGeneration).y());
  EXPECT_EQ(lh::historyTaskFace(view, older)->error, QStringLiteral("No"));
}

// Walks through the outcomes of handing over an image: not loaded, cancelled, accepted and refused
// by the file system. Download and share differ on a cancel, as the former reports a failure and
// the latter stays silent.
TEST_F(ImageLandingPageScreenTest, DownloadAndShareSayWhatHappened) {
  seedHistory();
  ImageLandingPageGenView* view = open(QSize(1400, 900));
  const QString missing = hostUrl() + QStringLiteral("/storage/missing/none.png");
  test_support::runTask(view->downloadImage(missing, QStringLiteral("Summer sale: 50% off!")));
  EXPECT_EQ(common_views_test::shownSnackText(), "Failed to load image");
  // A failed load has to stop before the hand-over, so the share object must not have been called.
  EXPECT_TRUE(share_.shared.isEmpty());

  // The queue is emptied before each step; otherwise the text of the step before could still be
  // showing and be read as this one's result.
  SnackBarQueue::instance().clear();
  const QString image = hostUrl() + QStringLiteral("/storage/ai/lp_20.png");
  test_support::runTask(view->downloadImage(image, QStringLiteral("Summer sale: 50% off!")));
  EXPECT_EQ(common_views_test::shownSnackText(), "Failed to save image");
  ASSERT_EQ(share_.shared.size(), 1);
  // The title becomes the file name with colon, percent sign and exclamation mark dropped and
  // spaces kept: "Summer sale: 50% off!" gives "Summer sale 50 off.png". Only the end is compared,
  // because the folder in front varies.
  EXPECT_TRUE(share_.shared.at(0).path.endsWith(QStringLiteral("Summer sale 50 off.png")));
  EXPECT_EQ(share_.shared.at(0).mimeType, "image/png");

  // A cancelled share is no success.
  SnackBarQueue::instance().clear();
  test_support::runTask(view->shareImage(image, QStringLiteral("Summer")));
  EXPECT_TRUE(common_views_test::shownSnackText().isEmpty());
  share_.accept = true;
  test_support::runTask(view->shareImage(image, QStringLiteral("Summer")));
  EXPECT_EQ(common_views_test::shownSnackText(), "Shared successfully");
  SnackBarQueue::instance().clear();
  test_support::runTask(view->downloadImage(image, QStringLiteral("Summer")));
  EXPECT_EQ(common_views_test::shownSnackText(), "Image saved successfully");

  // A save the system refuses says why by its kind.
  QTemporaryDir chosen;
  // Two targets that cannot be written for different reasons: a file in a folder without write
  // permission, and a path that is itself a folder. Only the first may be told as a permission
  // problem.
  const struct {
    QString path;
    const char* text;
  } refused[] = {
      {QDir(test_support::unwritableFolder(chosen.path())).filePath(QStringLiteral("Summer.png")),
       "Permission to access the gallery is denied."},
      {chosen.path(), "An unexpected error has occurred."},
  };
  for (const auto& r : refused) {
    SCOPED_TRACE(r.text);
    SnackBarQueue::instance().clear();
    // accept is still true from above, but copyTo is looked at first, so the write to this path
    // decides the result.
    share_.copyTo = r.path;
    test_support::runTask(view->downloadImage(image, QStringLiteral("Summer")));
    EXPECT_EQ(common_views_test::shownSnackText(), r.text);
  }
}

// Here the temporary copy fails, one step before the share object is reached, unlike the refused
// saves above, which fail inside it.
TEST_F(ImageLandingPageScreenTest, ACopyThatCannotBeWrittenSaysWhyAndIsNotHandedOver) {
  seedHistory();
  QTemporaryDir root;
  // Has to be set before open(), which passes the folder to the view's services.
  shareFolder_ = test_support::unwritableFolder(root.path());
  ImageLandingPageGenView* view = open(QSize(1400, 900));
  const QString image = hostUrl() + QStringLiteral("/storage/ai/lp_20.png");
  // The download says why by the failure's kind; the share tells it as an error.
  SnackBarQueue::instance().clear();
  test_support::runTask(view->downloadImage(image, QStringLiteral("Summer")));
  EXPECT_EQ(common_views_test::shownSnackText(), "An unexpected error has occurred.");
  SnackBarQueue::instance().clear();
  test_support::runTask(view->shareImage(image, QStringLiteral("Summer")));
  const auto& errors = LocaleSettings::instance().currentTranslations().imageLandingPageGen().errors();
  // The expected text is put together from the same kind of exception and the current
  // translations, so the check follows the wording of errorText() and does not repeat it.
  EXPECT_EQ(common_views_test::shownSnackText(),
            errors.errorPrefix() + errorText(std::make_exception_ptr(FileSaveException("not written"))));
  // Neither the download nor the share may pass on a file that was never written.
  EXPECT_TRUE(share_.shared.isEmpty());
}

// Uses the bloc without a view, as fetching bytes needs only the image client and the limit. The
// same address is fetched twice, so the limit is the only difference between the two results.
TEST_F(ImageLandingPageScreenTest, ADownloadPastTheLimitIsNoPicture) {
  ImageLandingPageGenServices services;
  services.images = &images_;
  services.maxImageBytes = 16;
  ImageLandingPageGenBloc bloc(services, {});
  const QString image = hostUrl() + QStringLiteral("/storage/ai/big.png");
  EXPECT_FALSE(test_support::runTask(bloc.fetchImageBytes(image)).has_value());
  // 50 * 1024 * 1024 is 52,428,800 bytes. A second bloc is built with it, so the new limit is in
  // place from construction.
  services.maxImageBytes = 50LL * 1024 * 1024;
  ImageLandingPageGenBloc roomy(services, {});
  EXPECT_TRUE(test_support::runTask(roomy.fetchImageBytes(image)).has_value());
}

}  // namespace
}  // namespace ravureda
