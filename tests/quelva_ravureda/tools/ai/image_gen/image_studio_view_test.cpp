/*
 * Exercises the image studio's screen, its bloc and its small pure helpers, from template
 * rendering to the sidebar and the template picker. The screen tests open a real ImageStudioView
 * in a bare window, drive it with bloc events or simulated clicks, and compare the state, the
 * widgets and the requests the fake server recorded. Replies arrive through the event loop, so a
 * test waits for a condition before it asserts on the outcome. Locale, theme and snack bars
 * outlive a single screen, which is why the fixtures set or clear them around each test. A window
 * owns its view, and both have to go before the repositories and clients they point to.
 */
#include "quelva_ravureda/src/tools/ai/image_gen/image_studio_view.h"

#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/color_scheme.h"
#include "quelva_ravureda/src/config/theme/theme_style_sheet.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/config/theme/theme_controller.h"
#include "quelva_ravureda/src/core/file_share_service.h"
#include "quelva_ravureda/src/tools/ai/image_gen/image_studio_preview.h"
#include "quelva_ravureda/src/tools/ai/widgets/history_item_widget.h"
#include "quelva_ravureda/src/uploader/cubit/widgets/image_editor_integration.h"
#include "tests/quelva_ravureda/tools/ai/image_gen/image_studio_fixture.h"
#include "quelva_ravureda/src/widgets/landing_page_template_card.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva/configs/config_repository.h"
#include "quelva_ravureda/src/widgets/ai_price_badge.h"
#include "quelva_ravureda/src/remote_config/config_provider.h"
#include "quelva_ravureda/src/widgets/resource_view.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"
#include "quelva_ravureda/src/widgets/upload_zone.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/support/global_state_guard.h"
#include "tests/support/png_bytes.h"
#include "tests/support/screenshots.h"
#include "tests/support/unwritable_folder.h"
#include "timing/test_clock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUrl>

namespace ravureda::studio_test {
namespace {

namespace ev = image_studio_event;
using test_support::waitUntil;

// Takes plain literals so that the case tables stay compact. `schema` describes the variables and
// `props` holds the template's own values; leaving `props` out gives an empty object, not null.
quelva::ImagePromptTemplate promptTemplateOf(const char* prompt, const char* schema, const char* props = "{}") {
  quelva::ImagePromptTemplate promptTemplate;
  promptTemplate.id = QStringLiteral("tpl");
  promptTemplate.prompt = QString::fromUtf8(prompt);
  promptTemplate.propsSchema = quelva::JsonObject(quelva::Json::parse(QByteArray(schema)));
  promptTemplate.props = quelva::JsonObject(quelva::Json::parse(QByteArray(props)));
  return promptTemplate;
}

// The values being rendered are passed as the second argument, apart from the template's own
// `props`, which stay empty in these cases.
TEST(ImageStudioTemplates, RenderingReplacesThePlaceholdersOfFilledVariablesAndListsThem) {
  struct Case {
    const char* name;
    const char* prompt;
    const char* schema;
    const char* props;
    const char* rendered;
  };
  // In the first row " caftan " is trimmed and replaces {product}, while {surface} has no value,
  // so it stays in the text and out of the list. A variable without a name is labelled from its
  // key: background_color becomes "Background color". Trimming touches the ends of the prompt
  // alone, so the double space inside "Keep  as is" survives. The heading is left out when no
  // variable has a value.
  const QList<Case> cases = {
      {"only the first of two filled", "A {product} on a {surface}",
       R"({"product": {"name": "Product", "placeholder": "{product}"}, "surface": {"name": "Surface", "placeholder": "{surface}"}})",
       R"({"product": " caftan "})", "A caftan on a {surface}\n\nTemplate variables\n- Product: caftan"},
      {"a key of two words without a name", "Shot", R"({"background_color": {}})", R"({"background_color": "beige"})",
       "Shot\n\nTemplate variables\n- Background color: beige"},
      {"an empty placeholder lists but replaces nothing", "Keep  as is", R"({"mood": {"name": "Mood", "placeholder": ""}})",
       R"({"mood": "calm"})", "Keep  as is\n\nTemplate variables\n- Mood: calm"},
      {"a number is written as text", "{n} items", R"({"n": {"name": "Count", "placeholder": "{n}"}})", R"({"n": 3})",
       "3 items\n\nTemplate variables\n- Count: 3"},
      {"no value lists nothing", "  Plain prompt  ", R"({"x": {"placeholder": "{x}"}})", "{}", "Plain prompt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(renderTemplatePrompt(promptTemplateOf(c.prompt, c.schema), quelva::Json::parse(QByteArray(c.props)),
                                   QStringLiteral("Template variables"))
                  .toStdString(),
              c.rendered);
  }
  // With no template the result is an empty string, without even the heading.
  EXPECT_EQ(renderTemplatePrompt(std::nullopt, quelva::Json::object(), QStringLiteral("Template variables")), "");
}

TEST(ImageStudioTemplates, ApplyingFillsMissingAndNullValuesFromTheDefaults) {
  // One key for each situation: "a" is null and takes its default, "b" keeps what was given, "c"
  // is absent and is filled in, "d" has no default and stays absent, and "extra" is kept although
  // the schema does not know it.
  const auto promptTemplate = promptTemplateOf(
      "p", R"({"a": {"default": "A"}, "b": {"default": "B"}, "c": {"default": "C"}, "d": {}})",
      R"({"a": null, "b": "given", "extra": 1})");
  EXPECT_EQ(templatePropsWithDefaults(promptTemplate),
            quelva::Json::parse(QByteArray(R"({"a": "A", "b": "given", "extra": 1, "c": "C"})")));
}

TEST(ImageStudioTemplates, TagsAreTrimmedUniqueAndSorted) {
  // Trimming has to come before the comparison: "caftan" and "caftan " from two templates count as
  // one tag, and a tag of two spaces becomes blank and is dropped.
  quelva::ImagePromptTemplate one, two;
  one.tags = {QStringLiteral(" shoes"), QStringLiteral(""), QStringLiteral("caftan")};
  two.tags = {QStringLiteral("caftan "), QStringLiteral("  ")};
  EXPECT_EQ(promptTemplateTags({one, two}), (QStringList{QStringLiteral("caftan"), QStringLiteral("shoes")}));
}

TEST(ImageStudioScreen, TheTooltipCarriesTheRoundedEstimate) {
  // 35.4 and 35.5 lie on either side of the rounding step and give 35 and 36. Without an estimate
  // the separator goes as well as the price, which leaves the bare label.
  EXPECT_EQ(imageStudioActionTooltip(QStringLiteral("Generate"), 35.4, QStringLiteral("DZD")), "Generate · 35 DZD");
  EXPECT_EQ(imageStudioActionTooltip(QStringLiteral("Generate"), 35.5, QStringLiteral("DZD")), "Generate · 36 DZD");
  EXPECT_EQ(imageStudioActionTooltip(QStringLiteral("Generate"), std::nullopt, QStringLiteral("DZD")), "Generate");
}

TEST(ImageStudioExport, FileNamesKeepTheMerchantsNameAndEndInPng) {
  struct Case {
    const char* typed;
    const char* fileName;
    ExportFileName saved;
    const char* mime;
  };
  // An empty name falls back to a fixed prefix and the time in milliseconds. An ending counts as
  // PNG in either case and is kept as typed, so photo.PNG gains no second one. Another dot is not
  // taken for an extension: my.photo becomes my.photo.png, and the split is made at the last dot,
  // giving "my.photo" and "png".
  const QList<Case> cases = {
      {"", "quelva_ai_1718000000000.png", {"quelva_ai_1718000000000", "png"}, "image/png"},
      {"  photo ", "photo.png", {"photo", "png"}, "image/png"},
      {"photo.PNG", "photo.PNG", {"photo", "PNG"}, "image/png"},
      {"my.photo", "my.photo.png", {"my.photo", "png"}, "image/png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const QString name = exportDefaultFileName(QString::fromUtf8(c.typed), 1718000000000);
    EXPECT_EQ(name, c.fileName);
    const ExportFileName split = splitExportFileName(name);
    EXPECT_EQ(split, c.saved);
    EXPECT_EQ(mimeTypeForImageExtension(split.extension), c.mime);
  }
}

// Opens whole screens over the signed-in bloc fixture. A test sets `downloadFolder_`, `share_` or
// `shareFolder_` before calling `open`, because these are read while the services are put
// together; `editorResult_` is read at each run of the editor and may change later.
class ImageStudioViewTest : public ImageStudioTest {
 protected:
  void SetUp() override {
    ImageStudioTest::SetUp();
    promptTemplates_ = std::make_unique<quelva::ImagePromptTemplateRepository>(*client_);
    // The screens read the language and the direction: both are set here,
    // whatever an earlier test left (a right-to-left one put the drawer at
    // the right edge).
    (void)test_support::runTask(LocaleSettings::instance().setLocale(AppLocale::en));
    applyLocaleToApplication(AppLocale::en);
  }
  void TearDown() override {
    // The view is a child of the window and goes with it. This comes first because the view was
    // given pointers to members that are torn down below.
    delete window_;
    // No snack bar of this screen waits for the next test's window.
    SnackBarQueue::instance().clear();
    // Built on `*client_`, so it is released before the base TearDown destroys the client.
    promptTemplates_.reset();
    ImageStudioTest::TearDown();
  }
  std::unique_ptr<quelva::ImagePromptTemplateRepository> promptTemplates_;
  // Returns a view owned by `window_`. Each call overwrites that pointer, so a test that opens a
  // second screen deletes the first window beforehand; otherwise TearDown would delete just the
  // last one. The window has no layout, hence the same size is set on both widgets.
  ImageStudioView* open(QSize size, QVariantMap arguments = {}) {
    window_ = new QWidget;
    ImageStudioViewServices services;
    services.studio.generations = generations_.get();
    services.studio.images = &images_;
    services.studio.events = events_;
    services.downloadFolder = downloadFolder_.value_or(downloads_.path());
    services.share = share_;
    services.studio.shareFolder = shareFolder_;
    // Stands in for the editor dialog: it notes whether it was handed bytes or an address, bytes
    // first, and answers with `editorResult_`. An empty result plays the merchant leaving without
    // saving.
    services.editImage = [this](QWidget*, std::optional<QByteArray> bytes,
                                std::optional<QString> url) -> QCoro::Task<std::optional<QByteArray>> {
      editedFrom_ = bytes ? QStringLiteral("bytes") : url.value_or(QStringLiteral("none"));
      std::optional<QByteArray> result = editorResult_;
      co_return result;
    };
    auto* view = new ImageStudioView(std::move(services), arguments, window_);
    window_->resize(size);
    view->resize(size);
    window_->show();
    return view;
  }

  // Null between screens. TearDown deletes whatever is here, so a test that has already deleted
  // its last window sets this back to null.
  QWidget* window_ = nullptr;
  QTemporaryDir downloads_;
  // Where downloads go, when not in downloads_.
  std::optional<QString> downloadFolder_;
  // The export sheet's share step, and where its copies are written; none
  // and empty: the system's.
  FileShareService* share_ = nullptr;
  QString shareFolder_;
  QString editedFrom_;
  std::optional<QByteArray> editorResult_;
};

// The welcome panel's glyphs and the error page's are drawn in the colours
// of the theme now shown, again when it changes.
TEST(ImageStudioPreviewLook, TheGlyphsFollowAChangeOfTheme) {
  // Declared first and therefore destroyed last, after the controller and the panel that work on
  // the global theme.
  const test_support::KeptGlobalStates kept;
  UiScale scale;
  ThemeController controller{scale};
  controller.apply(getTheme(Brightness::light, QColor::fromRgba(0xFF18AC18)));
  ImageStudioPreviewPanel panel({});
  auto* select = panel.findChild<QToolButton*>(QStringLiteral("imageStudioSelectImage"));
  ASSERT_NE(select, nullptr);
  QLabel* glyph = nullptr;
  // The error page is found and inspected without being shown. Its glyph is the label with a
  // pixmap; the labels that hold words have none.
  for (QLabel* label : panel.findChild<QWidget*>(QStringLiteral("imageStudioPreviewError"))->findChildren<QLabel*>())
    if (!label->pixmap().isNull()) glyph = label;
  ASSERT_NE(glyph, nullptr);
  // Pixels are compared, since two icons can be told apart by what they draw. The second theme
  // changes both the brightness and the accent colour, so a glyph drawn from either one has to
  // look different.
  const QImage selectBefore = select->icon().pixmap(18, 18).toImage();
  const QImage glyphBefore = glyph->pixmap().toImage();
  controller.apply(getTheme(Brightness::dark, QColor::fromRgba(0xFF1565C0)));
  EXPECT_NE(select->icon().pixmap(18, 18).toImage(), selectBefore);
  EXPECT_NE(glyph->pixmap().toImage(), glyphBefore);
}

// A generation started from no picture shows the processing layer's logo
// and words alone: the welcome's title, hint and select button give way
// instead of showing through under them, and come back when it ends.
TEST(ImageStudioPreviewLook, ProcessingFromNoPictureShowsOnlyTheLayersWords) {
  const test_support::KeptGlobalStates kept;
  UiScale scale;
  ThemeController controller{scale};
  controller.apply(getTheme(Brightness::light, QColor::fromRgba(0xFF18AC18)));
  ImageStudioPreviewPanel panel({});
  panel.resize(600, 500);
  panel.show();
  // Collects the words of the labels and buttons that would be seen in the panel, leaving out what
  // lies inside the processing layer. `isVisibleTo(&panel)` judges visibility relative to the
  // panel, so a hidden parent in between hides its children here too.
  const auto textsInSight = [&panel] {
    QStringList shown;
    for (QWidget* widget : panel.findChildren<QWidget*>()) {
      if (!widget->isVisibleTo(&panel) || panel.processingLayer()->isAncestorOf(widget)) continue;
      if (auto* label = qobject_cast<QLabel*>(widget); label && !label->text().isEmpty()) shown << label->text();
      if (auto* button = qobject_cast<QAbstractButton*>(widget); button && !button->text().isEmpty()) shown << button->text();
    }
    return shown;
  };
  ImageStudioState state;
  panel.render(state);
  EXPECT_FALSE(panel.processingLayer()->isVisible());
  // Taken before processing starts and compared as a whole list at the end, so a text that fails
  // to come back, or an additional one, is noticed. Three is the least expected: title, hint and
  // select button.
  const QStringList welcome = textsInSight();
  EXPECT_GE(welcome.size(), 3) << welcome.join(u'|').toStdString();
  state.isProcessing = true;
  panel.render(state);
  EXPECT_TRUE(panel.processingLayer()->isVisible());
  // With the layer's own words left out, an empty list means that nothing of the welcome page
  // shows beneath it.
  EXPECT_EQ(textsInSight(), QStringList()) << textsInSight().join(u'|').toStdString();
  test_support::keepScreenshot(panel.grab().toImage(), QStringLiteral("image_studio_processing_from_nothing"));
  state.isProcessing = false;
  panel.render(state);
  EXPECT_FALSE(panel.processingLayer()->isVisible());
  EXPECT_EQ(textsInSight(), welcome);
}

TEST_F(ImageStudioViewTest, TheSidebarAndBackButtonFromTwelveHundredAndTheFullButtonFromFiveHundred) {
  struct Case {
    int width;
    bool sidebar;
    bool fullButton;
  };
  // Each limit is tried on both sides. 1200 has the sidebar and 1199 does not, though both keep
  // the full button; 500 still has the full button and 499 swaps it for the compact one. The two
  // generate buttons exclude each other at each of these widths.
  for (const Case& c : QList<Case>{{1200, true, true}, {1199, false, true}, {500, false, true}, {499, false, false}}) {
    SCOPED_TRACE(c.width);
    ImageStudioView* view = open(QSize(c.width, 800));
    EXPECT_EQ(view->sidebar()->isVisibleTo(window_), c.sidebar);
    EXPECT_EQ(view->generateButton()->isVisibleTo(window_), c.fullButton);
    EXPECT_EQ(view->compactGenerateButton()->isVisibleTo(window_), !c.fullButton);
    // These windows carry no configuration, so there is no estimate and the tooltip is the bare
    // action.
    EXPECT_EQ(view->actionTooltip(), "Generate");
    // The bar's title narrows with an ellipsis instead of holding its width.
    auto* title = view->findChild<DataLabel*>(QStringLiteral("imageStudioTitle"));
    ASSERT_NE(title, nullptr);
    EXPECT_FALSE(title->dataText().isEmpty());
    // A minimum width below the full text's width is what lets the bar shrink the title instead of
    // being held open by it.
    EXPECT_LT(title->minimumSizeHint().width(), title->fontMetrics().horizontalAdvance(title->dataText()));
    // The pointer is cleared as well: after the last width no new window replaces it, and TearDown
    // deletes it again, which does nothing on null.
    delete window_;
    window_ = nullptr;
  }
}

// The full generate button is a filled one: its label and price read against
// what the button paints behind it (they were drawn white on a light grey).
TEST_F(ImageStudioViewTest, TheGenerateButtonsLabelReadsAgainstItsFill) {
  UiScale scale;
  ThemeController controller{scale};
  controller.apply(getTheme(Brightness::light, QColor::fromRgba(0xFF18AC18)));
  ImageStudioView* view = open(QSize(900, 800));
  // With the platform's models the label carries the first one's price.
  quelva::ConfigRepository configs(*client_);
  // The view goes under the provider, so the configuration is found above it. The provider is
  // sized by hand because the window has no layout.
  auto* provider = new ConfigProviderWidget(configs, view, window_);
  provider->resize(window_->size());
  provider->show();
  ASSERT_TRUE(waitUntil([&] { return provider->provider().config() != nullptr; }));
  // The screen takes the first model when it is shown with the configuration.
  view->hide();
  view->show();
  QPushButton* button = view->generateButton();
  AiGenerateLabelWithPrice* label = nullptr;
  // The priced label appears some time after the model is taken, so it is looked up again at each
  // poll. A width above zero shows that it has been laid out, which the pixel scan below depends
  // on.
  ASSERT_TRUE(waitUntil([&] {
    label = button->findChild<AiGenerateLabelWithPrice*>();
    return label && label->isVisibleTo(button) && label->width() > 0;
  }));
  test_support::drainEvents();
  const QImage image = button->grab().toImage().convertToFormat(QImage::Format_ARGB32);
  test_support::keepScreenshot(window_->grab().toImage(), QStringLiteral("image_studio_generate_en"));
  // The fill: the colour most of the button's top row holds.
  QHash<QRgb, int> counts;
  // Row 2 lies above the text, and leaving out an eighth at each end avoids the rounded corners: a
  // button 160 pixels wide is sampled from x = 20 to 139.
  for (int x = image.width() / 8; x < image.width() * 7 / 8; ++x) ++counts[image.pixel(x, 2)];
  QRgb fill = 0;
  // Looking up a colour that was not counted gives 0, so the first real colour replaces the
  // starting value and the most frequent one remains.
  for (auto it = counts.begin(); it != counts.end(); ++it)
    if (it.value() > counts.value(fill)) fill = it.key();
  // The ink: the pixel of the label that stands out most from the fill.
  const auto ratio = [](QRgb a, QRgb b) {
    const double la = relativeLuminance(QColor(a));
    const double lb = relativeLuminance(QColor(b));
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
  };
  // Cutting the label's rectangle to the image keeps each `pixel` call below within bounds.
  const QRect area = QRect(label->mapTo(button, QPoint(0, 0)), label->size()) & image.rect();
  ASSERT_FALSE(area.isEmpty());
  // Starts at 1, the ratio of a colour with itself. The maximum is sought because the smoothed
  // edges of the letters are blends with a weaker contrast than the ink.
  double best = 1;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) best = std::max(best, ratio(image.pixel(x, y), fill));
  // As every filled button of the theme reads: its foreground on the accent.
  const Theme theme = currentTheme();
  EXPECT_EQ(QColor(fill), theme.colorScheme.primary);
  // The small allowance absorbs rounding in the drawn colours. The expected figure is computed
  // from the theme, so the check still holds when the palette changes.
  EXPECT_GE(best, ratio(filledButtonForeground(theme).rgb(), theme.colorScheme.primary.rgb()) - 0.05)
      << "fill " << QColor(fill).name().toStdString();

  // The narrow window's round button is filled too, its glyph in the same ink.
  delete window_;
  // At 450 pixels the screen is below the limit of 500, so the compact button is the one shown.
  // `theme` was copied above and outlives the first window.
  ImageStudioView* narrow = open(QSize(450, 800));
  QToolButton* compact = narrow->compactGenerateButton();
  ASSERT_TRUE(waitUntil([&] { return compact->isVisible() && compact->width() > 0; }));
  test_support::drainEvents();
  const QImage round = compact->grab().toImage().convertToFormat(QImage::Format_ARGB32);
  test_support::keepScreenshot(window_->grab().toImage(), QStringLiteral("image_studio_generate_compact_en"));
  // Its fill beside the glyph, half way between the centre and the edge.
  const QRgb roundFill = round.pixel(round.width() / 2, round.height() / 6);
  EXPECT_EQ(QColor(roundFill), theme.colorScheme.primary);
  double roundBest = 1;
  // Scans the middle half in both directions, so the corners outside the round shape are not taken
  // for the glyph's ink.
  for (int y = round.height() / 4; y < round.height() * 3 / 4; ++y)
    for (int x = round.width() / 4; x < round.width() * 3 / 4; ++x)
      roundBest = std::max(roundBest, ratio(round.pixel(x, y), roundFill));
  EXPECT_GE(roundBest, ratio(filledButtonForeground(theme).rgb(), theme.colorScheme.primary.rgb()) - 0.05);
}

TEST_F(ImageStudioViewTest, TheDrawerLiesAlongTheLeadingEdgeAndATapBesideItClosesIt) {
  // 800 pixels is too narrow for the fixed sidebar, so the leading button opens the drawer
  // instead.
  ImageStudioView* view = open(QSize(800, 800));
  QTest::mouseClick(view->findChild<QToolButton*>(QStringLiteral("imageStudioLeading")), Qt::LeftButton);
  QWidget* drawer = window_->findChild<QWidget*>(QStringLiteral("imageStudioDrawer"));
  ASSERT_NE(drawer, nullptr);
  // The drawer's geometry is read after it has reached the window's full height, not while it is
  // still being placed.
  ASSERT_TRUE(waitUntil([&] { return drawer->isVisible() && drawer->height() == window_->height(); }));
  // Zero is the leading edge because SetUp chose English, a left-to-right language.
  EXPECT_EQ(drawer->mapTo(window_, QPoint(0, 0)).x(), 0);
  EXPECT_LT(drawer->width(), window_->width() / 2);
  ASSERT_TRUE(waitUntil([&] { return drawer->findChild<HistoryItemWidget*>(QStringLiteral("imageStudioCreateNew")); }));

  QTest::mouseClick(window_->findChild<QWidget*>(QStringLiteral("imageStudioDrawerScrim")), Qt::LeftButton);
  // Closing has to remove the drawer from the window's children; a drawer that is merely hidden
  // would still be found and fail this wait.
  ASSERT_TRUE(waitUntil([&] { return window_->findChild<QWidget*>(QStringLiteral("imageStudioDrawer")) == nullptr; }));
}

TEST_F(ImageStudioViewTest, OpeningAConversationShowsItsLatestResultAndAFailedOpeningSaysWhy) {
  ImageStudioView* view = open(QSize(1400, 900), {{QStringLiteral("generationId"), QStringLiteral("gen_002")}});
  // A filled history is asked for too, since `isOpening` being false does not by itself show that
  // the conversation has arrived.
  ASSERT_TRUE(waitUntil([&] { return !view->bloc().state().isOpening && !view->bloc().state().history.isEmpty(); }));
  const ImageStudioState& state = view->bloc().state();
  EXPECT_EQ(state.generationId, QStringLiteral("gen_002"));
  EXPECT_EQ(state.generatedImageUrl, server().hostUrl() + QStringLiteral("/storage/ai/gen_002.png"));
  EXPECT_EQ(state.historyIndex, 0);
  EXPECT_EQ(view->actionText(), "Apply");
  EXPECT_TRUE(view->findChild<QPushButton*>(QStringLiteral("imageStudioExport"))->isVisibleTo(window_));

  // Another user's generation is not found: the loader closes with the error.
  view->bloc().add(ev::OpenGeneration{QStringLiteral("gen_001x"), std::nullopt});
  ASSERT_TRUE(waitUntil([&] { return view->bloc().state().notice.kind == ImageStudioNotice::Kind::error; }));
  EXPECT_FALSE(view->bloc().state().isOpening);
  // A failed opening leaves the conversation on show as it was, so the id is still that of the
  // first one.
  EXPECT_EQ(view->bloc().state().generationId, QStringLiteral("gen_002"));
  EXPECT_FALSE(view->bloc().state().notice.detail.isEmpty());
}

// Counts the replies of one address that reached the client.
class StudioReplyCounter final : public quelva::HttpInterceptor {
 public:
  explicit StudioReplyCounter(QString path) : path_(std::move(path)) {}
  void onResponse(const quelva::HttpResponse& response) override { seen += response.url().path() == path_; }
  int seen = 0;

 private:
  QString path_;
};

// A PNG of one colour, so that a test can tell which picture arrived by comparing bytes.
fake_platform::Reply studioPngReply(QColor color) {
  fake_platform::Reply reply;
  reply.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("image/png")));
  reply.body = test_support::pngBytes(color);
  return reply;
}

TEST_F(ImageStudioViewTest, ALateDownloadForAnEntryLeftNeverReplacesThePictureOnShow) {
  // The server measures its delays on this clock, so the slow reply is held until the test
  // advances it and the order of the two replies does not depend on the machine's speed.
  timing::TestClock serverClock;
  server().setClock(serverClock);
  // The handler captures the colour by value because it runs long after this loop has ended.
  for (const auto& [path, color] : {std::pair{"/storage/slow.png", QColor(Qt::red)}, {"/storage/quick.png", QColor(Qt::blue)}})
    server().addRoute("GET", QString::fromLatin1(path), [color](const fake_platform::Request&) { return studioPngReply(color); },
                      fake_platform::Access::Public);
  server().overrideRoute("GET", QStringLiteral("/storage/slow.png"), fake_platform::Override::delayed(300ms));
  auto counter = std::make_shared<StudioReplyCounter>(QStringLiteral("/storage/slow.png"));
  images_.addInterceptor(counter);
  ImageStudioView* view = open(QSize(1400, 900));

  // One completed generation with two results fills the history with two entries: entry 0 points
  // to the slow picture and entry 1 to the quick one.
  fake_platform::Json message = {{"id", "gen_x"}, {"status", "completed"}};
  message["generations"] = fake_platform::Json::array(
      {{{"id", "r1"}, {"generatedImageUrl", (hostUrl() + "/storage/slow.png").toStdString()}},
       {{"id", "r2"}, {"generatedImageUrl", (hostUrl() + "/storage/quick.png").toStdString()}}});
  view->bloc().add(ev::RealtimeMessage{quelva::Json(message)});
  ASSERT_TRUE(waitUntil([&] { return view->bloc().state().history.size() == 2; }));
  view->bloc().add(ev::RestoreEntry{0});
  // The slow download must be under way before the merchant moves on. Without this wait the second
  // entry could be chosen first, and there would be no late reply to test.
  ASSERT_TRUE(waitUntil([&] { return !server().requests("GET", QStringLiteral("/storage/slow.png")).isEmpty(); }));
  // The merchant moves on before the first picture has come.
  view->bloc().add(ev::RestoreEntry{1});
  ASSERT_TRUE(waitUntil([&] { return view->bloc().state().imageBytes.has_value(); }));
  EXPECT_EQ(view->bloc().state().imageBytes, test_support::pngBytes(Qt::blue));

  serverClock.advance(300ms);
  // Shows that the late reply really came in. Without it the checks below could pass simply
  // because the red picture was still on its way. The two rounds of events then give the code
  // waiting for the reply its chance to act on it.
  ASSERT_TRUE(waitUntil([&] { return counter->seen == 1; }));
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  EXPECT_EQ(view->bloc().state().imageBytes, test_support::pngBytes(Qt::blue));
  EXPECT_EQ(view->bloc().state().imageSourceUrl, hostUrl() + QStringLiteral("/storage/quick.png"));
  // The interceptor is taken off and the system clock restored here because the server outlives
  // this function, while `serverClock` ends with it.
  images_.removeInterceptor(counter);
  server().setClock(timing::systemClock());
}

TEST_F(ImageStudioViewTest, DownloadsSaveUnderTheTypedNameAndAPictureThatCannotBeFetchedSaysSo) {
  ImageStudioView* view = open(QSize(1400, 900));
  // The picture is given as bytes without an address, so the first download needs no request.
  view->bloc().add(ev::ShowImage{test_support::pngBytes(Qt::green), std::nullopt});
  ASSERT_TRUE(waitUntil([&] { return view->bloc().state().imageBytes.has_value(); }));
  (void)test_support::runTask(view->exportDownload(QStringLiteral("photo.PNG")));
  EXPECT_TRUE(QFile::exists(QDir(downloads_.path()).filePath(QStringLiteral("photo.PNG"))));

  // Only an address, which answers 404.
  view->bloc().add(ev::ClearImage{});
  fake_platform::Json message = {{"id", "gen_y"}, {"status", "completed"}};
  message["generations"] = fake_platform::Json::array(
      {{{"id", "r404"}, {"generatedImageUrl", (hostUrl() + "/storage/missing.png").toStdString()}}});
  view->bloc().add(ev::RealtimeMessage{quelva::Json(message)});
  view->bloc().add(ev::RestoreEntry{0});
  ASSERT_TRUE(waitUntil([&] { return view->bloc().state().generatedImageUrl.has_value(); }));
  (void)test_support::runTask(view->exportDownload(QString()));
  // Nothing more is written (the merchant is told "Failed to load image").
  EXPECT_EQ(QDir(downloads_.path()).entryList(QDir::Files).size(), 1);
}

TEST_F(ImageStudioViewTest, ADownloadThatCannotBeWrittenSaysWhyInTheInterfaceLanguage) {
  // Set before `open`, which copies the folder into the view's services.
  downloadFolder_ = test_support::unwritableFolder(downloads_.path());
  ImageStudioView* view = open(QSize(1400, 900));
  view->bloc().add(ev::ShowImage{test_support::pngBytes(Qt::green), std::nullopt});
  ASSERT_TRUE(waitUntil([&] { return view->bloc().state().imageBytes.has_value(); }));
  (void)test_support::runTask(view->exportDownload(QStringLiteral("photo")));
  EXPECT_EQ(common_views_test::shownSnackText(), "Permission to access the gallery is denied.");

  // The first message is cleared so that the next check reads a new one. The same view then
  // exports again in Arabic, which shows that the text is chosen when the failure happens and not
  // when the screen is built. English is put back at the end.
  SnackBarQueue::instance().clear();
  (void)test_support::runTask(LocaleSettings::instance().setLocale(AppLocale::ar));
  (void)test_support::runTask(view->exportDownload(QStringLiteral("photo")));
  EXPECT_EQ(common_views_test::shownSnackText(), QStringLiteral("تم رفض إذن الوصول إلى المعرض."));
  (void)test_support::runTask(LocaleSettings::instance().setLocale(AppLocale::en));
}

// Keeps the files the export sheet shares, and their bytes.
class StudioKeepingShare final : public FileShareService {
 public:
  QCoro::Task<std::optional<QString>> share(SharedFile file) override {
    QFile read(file.path);
    bytes = read.open(QIODevice::ReadOnly) ? read.readAll() : QByteArray();
    shared.append(file);
    co_return std::optional<QString>(QStringLiteral("/home/merchant/photo.png"));
  }
  void openContainingFolder(const QString&) override {}
  QList<SharedFile> shared;
  QByteArray bytes;
};

TEST_F(ImageStudioViewTest, TheShareHandsThePictureOverUnderItsNameAndACopyThatCannotBeWrittenSaysSo) {
  // Lives on the stack while the view keeps a raw pointer to it, so each window of this test is
  // deleted before the function returns.
  StudioKeepingShare share;
  share_ = &share;
  ImageStudioView* view = open(QSize(1400, 900));
  view->bloc().add(ev::ShowImage{test_support::pngBytes(Qt::green), std::nullopt});
  ASSERT_TRUE(waitUntil([&] { return view->bloc().state().imageBytes.has_value(); }));
  (void)test_support::runTask(view->exportShare(QStringLiteral("photo.png")));
  ASSERT_EQ(share.shared.size(), 1);
  EXPECT_EQ(QFileInfo(share.shared.first().path).fileName(), "photo.png");
  EXPECT_EQ(share.shared.first().mimeType, "image/png");
  EXPECT_EQ(share.bytes, test_support::pngBytes(Qt::green));
  // A successful share shows no message of the screen's own.
  EXPECT_TRUE(common_views_test::shownSnackText().isEmpty());
  delete window_;

  // The folder is read while the view is built, so the second half needs a new screen. The first
  // window was deleted above, and `open` replaces the dangling pointer.
  shareFolder_ = test_support::unwritableFolder(downloads_.path());
  view = open(QSize(1400, 900));
  view->bloc().add(ev::ShowImage{test_support::pngBytes(Qt::green), std::nullopt});
  ASSERT_TRUE(waitUntil([&] { return view->bloc().state().imageBytes.has_value(); }));
  (void)test_support::runTask(view->exportShare(QStringLiteral("photo.png")));
  // The copy is written before anything is shared, so when writing fails the share step is not
  // reached and the count stays at the one from the first half.
  EXPECT_EQ(share.shared.size(), 1) << "nothing more is handed over";
  EXPECT_EQ(common_views_test::shownSnackText(), "Failed to share image");
  // Done here rather than in TearDown because `share` ends with this function. Clearing both
  // pointers keeps TearDown from deleting the window twice.
  delete window_;
  window_ = nullptr;
  share_ = nullptr;
}

TEST_F(ImageStudioViewTest, TheEditorGetsTheBytesElseTheAddressAndItsResultBecomesThePictureToEdit) {
  ImageStudioView* view = open(QSize(1400, 900));
  (void)test_support::runTask(view->openImageEditor());
  // Nothing to edit: the editor does not open.
  EXPECT_TRUE(editedFrom_.isEmpty());

  // Both bytes and an address are present, so the stub's "bytes" below shows which of them the
  // screen hands over.
  view->bloc().add(ev::ShowImage{test_support::pngBytes(Qt::green), QStringLiteral("https://cdn.example/src.png")});
  ASSERT_TRUE(waitUntil([&] { return view->bloc().state().imageBytes.has_value(); }));
  editorResult_ = test_support::pngBytes(Qt::yellow);
  (void)test_support::runTask(view->openImageEditor());
  EXPECT_EQ(editedFrom_, "bytes");
  // The edited picture comes back as an event to the bloc, hence the wait.
  ASSERT_TRUE(waitUntil([&] { return view->bloc().state().imageBytes == test_support::pngBytes(Qt::yellow); }));
  EXPECT_TRUE(view->bloc().state().isEditing);
  // The editor's result replaces the bytes but leaves the address of the picture it was made from.
  EXPECT_EQ(view->bloc().state().imageSourceUrl, QStringLiteral("https://cdn.example/src.png"));

  // Leaving the editor keeps the picture.
  editorResult_.reset();
  (void)test_support::runTask(view->openImageEditor());
  EXPECT_EQ(view->bloc().state().imageBytes, test_support::pngBytes(Qt::yellow));
}

TEST_F(ImageStudioViewTest, APickedTemplateIsAppliedWithItsDefaultsAndItsVariablesDialogChangesThem) {
  QString formSchemaKeys;
  int formsBuilt = 0;
  std::function<void(QString, quelva::Json)> report;
  ImageStudioView* view = nullptr;
  {
    // Put together by hand because `open` passes neither the template repository nor a form
    // builder. No realtime stream is given either, so the state changes through the picker and the
    // form alone.
    window_ = new QWidget;
    ImageStudioViewServices services;
    services.studio.generations = generations_.get();
    services.studio.images = &images_;
    services.promptTemplates = promptTemplates_.get();
    // Replaces the real form with a plain label. It notes which variables it was built for, counts
    // how often it is built and keeps the callback, through which the test later acts as the
    // typing merchant.
    services.templatePropsForm = [&](const quelva::JsonObject& schema, const quelva::Json&,
                                     std::function<void(QString, quelva::Json)> changed) -> QWidget* {
      formSchemaKeys = schema.keys().join(u',');
      ++formsBuilt;
      report = std::move(changed);
      return new QLabel(QStringLiteral("form"));
    };
    view = new ImageStudioView(std::move(services), {}, window_);
    window_->resize(1400, 900);
    view->resize(1400, 900);
    window_->show();
  }
  (void)view->showPromptTemplatePicker();
  LandingPageTemplateCard* card = nullptr;
  // The picker is left running while the test works in it. Its cards are made from the server's
  // reply, so the card is polled for by its object name.
  ASSERT_TRUE(waitUntil([&] {
    card = window_->findChild<LandingPageTemplateCard*>(QStringLiteral("imageStudioTemplateCard_ipt_studio"));
    return card != nullptr;
  }));
  QTest::mouseClick(card, Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return view->bloc().state().selectedTemplate.has_value(); }));
  EXPECT_EQ(view->bloc().state().selectedTemplate->id, "ipt_studio");
  // The chosen template's default is already filled in before the variables dialog reports
  // anything.
  EXPECT_EQ(view->bloc().state().templateProps, quelva::Json::parse(QByteArray(R"({"background": "white"})")));
  // The callback is set when the form is built, so having it means that the dialog is open.
  ASSERT_TRUE(waitUntil([&] { return static_cast<bool>(report); }));
  EXPECT_EQ(formSchemaKeys, "background");
  report(QStringLiteral("background"), quelva::Json(QStringLiteral("sand")));
  ASSERT_TRUE(waitUntil([&] {
    return view->bloc().state().templateProps == quelva::Json::parse(QByteArray(R"({"background": "sand"})"));
  }));
  // "Fond" is the variable's own name from its schema and not its key "background", so the line
  // does not follow the interface language.
  EXPECT_TRUE(view->bloc().effectivePrompt().contains(QStringLiteral("- Fond: sand")));
  // A change keeps the form the merchant is typing in.
  test_support::drainEvents();
  // Pending events are run first to give a rebuild the chance to happen. A second form would have
  // thrown away the field the merchant is typing in.
  EXPECT_EQ(formsBuilt, 1);
}

// ---- source picture, preview, sidebar and template picker -----------------

ImageGeneration studioRecordOf(const char* id, const char* status) {
  ImageGeneration record;
  record.id = QString::fromLatin1(id);
  record.status = QString::fromLatin1(status);
  return record;
}

TEST(ImageStudioSidebar, EntriesInProgressLeadInTheirOwnOrder) {
  ImageStudioState state;
  // Two of the five are in progress, b as pending and d as processing. They move to the front and
  // keep their mutual order, and the rest follow in theirs: a,b,c,d,e becomes b,d,a,c,e.
  const QList<ImageGeneration> records = {studioRecordOf("a", "completed"), studioRecordOf("b", "pending"),
                                          studioRecordOf("c", "completed"), studioRecordOf("d", "processing"),
                                          studioRecordOf("e", "completed")};
  // Starts at -1, a value no count can have, so the check below shows that the function writes it:
  // the number of leading entries, here 2.
  int running = -1;
  QStringList ids;
  for (const ImageGeneration& r : sidebarGenerationOrder(records, state, &running)) ids << r.id;
  EXPECT_EQ(ids.join(u','), "b,d,a,c,e");
  EXPECT_EQ(running, 2);

  // The conversation on show follows its live status, not the list's.
  state.generationId = QStringLiteral("c");
  // Record c is listed as completed, yet counts as in progress while the open conversation says
  // "processing". Record a is not the open one and keeps the status from the list.
  state.generationStatus = QStringLiteral("processing");
  EXPECT_TRUE(isGenerationInProgress(records[2], state));
  EXPECT_FALSE(isGenerationInProgress(records[0], state));
  state.generationStatus = QStringLiteral("completed");
  EXPECT_FALSE(isGenerationInProgress(records[2], state));
}

TEST(ImageStudioTemplates, OneTemplatesTagsAreTrimmedWithoutBlanksOrRepeatsInTheirOrder) {
  quelva::ImagePromptTemplate sale;
  // " Sale " is trimmed to "Sale" and comes first, "sale" differs in case and stays, the empty one
  // is dropped, and the last "Sale" is a repeat.
  sale.tags = {QStringLiteral(" Sale "), QStringLiteral("sale"), QString(), QStringLiteral("Sale")};
  EXPECT_EQ(extractTemplateTags(sale), (QStringList{QStringLiteral("Sale"), QStringLiteral("sale")}));
  // Together the two templates give Sale, caftan and sale. Upper-case letters have lower codes
  // than lower-case ones, so "Sale" sorts before "caftan".
  quelva::ImagePromptTemplate other;
  other.tags = {QStringLiteral("caftan"), QStringLiteral("Sale")};
  // The header: every loaded template's, by character codes.
  EXPECT_EQ(promptTemplateTags({other, sale}),
            (QStringList{QStringLiteral("Sale"), QStringLiteral("caftan"), QStringLiteral("sale")}));
}

// Takes whatever bytes it is given and still declares them a PNG, so a body of filler can be
// served as a picture too.
fake_platform::Reply studioPicture(const QByteArray& body) {
  fake_platform::Reply reply;
  reply.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("image/png")));
  reply.body = body;
  return reply;
}

TEST_F(ImageStudioTest, APictureFromTheLibraryBecomesTheSourceAndKeepsTheConversationOpen) {
  server().addRoute("GET", QStringLiteral("/storage/ai/pick.png"),
                    [](const fake_platform::Request&) { return studioPicture(test_support::pngBytes(Qt::red)); },
                    fake_platform::Access::Public);
  // A conversation on show, with a result.
  fake_platform::Json message = {{"id", "gen_open"}, {"status", "completed"}};
  message["generations"] =
      fake_platform::Json::array({{{"id", "r1"}, {"generatedImageUrl", "https://cdn.example/r1.png"}}});
  add(ev::RealtimeMessage{quelva::Json(message)});
  add(ev::RestoreEntry{0});
  ASSERT_TRUE(waitUntil([&] { return state().generatedImageUrl.has_value(); }));
  add(ev::OpenGeneration{QStringLiteral("gen_002"), std::nullopt});
  ASSERT_TRUE(waitUntil([&] { return state().generationId == QStringLiteral("gen_002") && !state().isOpening; }));

  // A status other than 200 changes nothing and says nothing.
  server().overrideRoute("GET", QStringLiteral("/storage/ai/missing.png"),
                         fake_platform::Override::reply(404, fake_platform::Json{{"error", "Not found"}}));
  // A snapshot by value, against which both the failed and the successful load are compared.
  const ImageStudioState before = state();
  add(ev::LoadImageFromUrl{hostUrl() + QStringLiteral("/storage/ai/missing.png")});
  // Nothing is expected to change, so there is no state to wait for. The test waits for the
  // request, for the bloc to come to rest and for pending events, so that an unwanted change would
  // have shown by the time of the checks.
  ASSERT_TRUE(waitUntil([&] { return !server().requests("GET", QStringLiteral("/storage/ai/missing.png")).isEmpty(); }));
  ASSERT_TRUE(settle());
  test_support::drainEvents();
  EXPECT_EQ(state().imageSourceUrl, before.imageSourceUrl);
  EXPECT_EQ(state().notice, before.notice);

  const QString url = hostUrl() + QStringLiteral("/storage/ai/pick.png");
  add(ev::LoadImageFromUrl{url});
  ASSERT_TRUE(waitUntil([&] { return state().imageSourceUrl == url; }));
  EXPECT_EQ(state().imageBytes, test_support::pngBytes(Qt::red));
  // A picture from the library switches the studio to editing; the conversation, its result and
  // its history stay as in the snapshot.
  EXPECT_TRUE(state().isEditing);
  EXPECT_EQ(state().mode, AiStudioMode::edit);
  EXPECT_EQ(state().generationId, QStringLiteral("gen_002"));
  EXPECT_EQ(state().generatedImageUrl, before.generatedImageUrl);
  EXPECT_EQ(state().history, before.history);

  // A dropped picture replaces it and has no address.
  add(ev::SetSourceImage{test_support::pngBytes(Qt::blue), std::nullopt});
  ASSERT_TRUE(waitUntil([&] { return state().imageBytes == test_support::pngBytes(Qt::blue); }));
  EXPECT_FALSE(state().imageSourceUrl.has_value());
  EXPECT_EQ(state().generationId, QStringLiteral("gen_002"));
}

TEST_F(ImageStudioTest, APictureLargerThanTheLimitOrUnreachableSaysFailedToLoadImage) {
  // Replaces the fixture's bloc with one whose limit is 64 bytes. No realtime stream is passed, so
  // only the events added here drive it.
  ImageStudioServices services;
  services.generations = generations_.get();
  services.images = &images_;
  services.untitledPrompt = [] { return QStringLiteral("Generate"); };
  services.maxImageBytes = 64;
  bloc_ = std::make_unique<ImageStudioBloc>(std::move(services));
  server().addRoute("GET", QStringLiteral("/storage/ai/big.png"),
                    [](const fake_platform::Request&) { return studioPicture(QByteArray(4096, 'x')); },
                    fake_platform::Access::Public);
  // The first address answers with 4096 bytes, far above the limit. The second names port 1 of
  // this machine, where the connection is expected to fail. Both must end in the same notice.
  for (const QString& url : {hostUrl() + QStringLiteral("/storage/ai/big.png"), QStringLiteral("http://127.0.0.1:1/none.png")}) {
    SCOPED_TRACE(url.toStdString());
    // The two failures give notices of the same kind and text, so the growing serial is what shows
    // that the second round raised one of its own.
    const int serial = state().notice.serial;
    add(ev::LoadImageFromUrl{url});
    ASSERT_TRUE(waitUntil([&] { return state().notice.serial > serial; }));
    EXPECT_EQ(state().notice.kind, ImageStudioNotice::Kind::error);
    EXPECT_EQ(state().notice.text, ImageStudioNotice::Text::failedLoadImage);
    EXPECT_FALSE(state().notice.detail.isEmpty());
    EXPECT_FALSE(state().imageBytes.has_value());
  }
}

TEST_F(ImageStudioTest, ClearKeepsThePromptAndAttachmentsAndUndoNeedsAnEarlierEntry) {
  const QList<quelva::Attachment> links = {
      quelva::UrlAttachment{QStringLiteral("https://shop.example"), std::nullopt, std::nullopt}};
  // The three events are handled in turn, so once `isEditing` is set the prompt and the links are
  // already in the state.
  add(ev::SetPrompt{QStringLiteral("a caftan")});
  add(ev::SetAttachments{links});
  add(ev::SetSourceImage{test_support::pngBytes(Qt::green), std::nullopt});
  ASSERT_TRUE(waitUntil([&] { return state().isEditing; }));
  add(ev::ClearImage{});
  ASSERT_TRUE(waitUntil([&] { return !state().isEditing; }));
  EXPECT_FALSE(state().imageBytes.has_value());
  EXPECT_EQ(state().mode, AiStudioMode::generate);
  EXPECT_EQ(state().prompt, "a caftan");
  EXPECT_EQ(state().attachments.size(), 1);

  // Position -1, then 0: nothing to go back to.
  add(ev::Undo{});
  // Undo without an earlier entry changes nothing there is to wait for, so the test waits for the
  // bloc to finish and then checks that the position is still -1.
  ASSERT_TRUE(settle());
  EXPECT_EQ(state().historyIndex, -1);
  fake_platform::Json message = {{"id", "gen_u"}, {"status", "completed"}};
  message["generations"] = fake_platform::Json::array({{{"id", "r1"}, {"generatedImageUrl", "https://cdn.example/1.png"}},
                                                       {{"id", "r2"}, {"generatedImageUrl", "https://cdn.example/2.png"}}});
  add(ev::RealtimeMessage{quelva::Json(message)});
  add(ev::RestoreEntry{0});
  ASSERT_TRUE(waitUntil([&] { return state().historyIndex == 0; }));
  add(ev::Undo{});
  ASSERT_TRUE(settle());
  EXPECT_EQ(state().historyIndex, 0);
  // From entry 1 one step back leads to 0, and the first result's address is on show again. At 0
  // the undo above had no effect.
  add(ev::RestoreEntry{1});
  add(ev::Undo{});
  ASSERT_TRUE(settle());
  EXPECT_EQ(state().historyIndex, 0);
  EXPECT_EQ(state().generatedImageUrl, QStringLiteral("https://cdn.example/1.png"));
}

TEST_F(ImageStudioTest, OnlyAChangeWithAnObjectReachesTheScreensAndClosingOneKeepsTheChannelForTheOthers) {
  // The messages are handed straight to the stream without the server, and the spy counts which of
  // them are passed on.
  QSignalSpy changes(events_.get(), &quelva::UserImageGenerationEvents::changed);
  // The first message is a list instead of an object, and the second is an object whose "data" is
  // a list. Neither counts as a change.
  events_->receive(quelva::Json::parse(QByteArray(R"([{"event": "updated", "data": {"id": "gen_002"}}])")));
  events_->receive(quelva::Json::parse(QByteArray(R"({"event": "updated", "data": [{"id": "gen_002"}]})")));
  EXPECT_EQ(changes.count(), 0);
  // Gives the bloc time to act on anything that slipped through before its history is checked.
  test_support::drainEvents();
  EXPECT_TRUE(state().history.isEmpty());
  events_->receive(quelva::Json::parse(QByteArray(R"({"event": "updated", "data": {"id": "gen_002", "status": "pending"}})")));
  EXPECT_EQ(changes.count(), 1);

  // Another screen (the landing-page generator) holds the same stream; the
  // studio going leaves it joined.
  std::shared_ptr<quelva::UserImageGenerationEvents> other = realtime_->userImageGenerationEvents(kSampleMerchantId);
  EXPECT_EQ(other.get(), events_.get());
  // Destroys the studio while `other` and the fixture still hold the stream. TearDown resets the
  // same pointer again, which does nothing.
  bloc_.reset();
  EXPECT_TRUE(other->isJoined());
}

// Opens screens as ImageStudioViewTest does, but with the template repository and a stub for the
// media picker, for tests of the preview, the sidebar and the template picker. Tests set the
// server's collections before `open`, so that the screen's first request already meets them.
class ImageStudioPanelsTest : public ImageStudioTest {
 protected:
  void SetUp() override {
    ImageStudioTest::SetUp();
    promptTemplates_ = std::make_unique<quelva::ImagePromptTemplateRepository>(*client_);
    // The screens read the language and the direction: both are set here,
    // whatever an earlier test left (a right-to-left one put the drawer at
    // the right edge).
    (void)test_support::runTask(LocaleSettings::instance().setLocale(AppLocale::en));
    applyLocaleToApplication(AppLocale::en);
  }
  void TearDown() override {
    // The window goes first, since its view points to the repository released below and to the
    // clients of the base fixture.
    delete window_;
    SnackBarQueue::instance().clear();
    promptTemplates_.reset();
    ImageStudioTest::TearDown();
  }
  ImageStudioView* open(QSize size, QVariantMap arguments = {}) {
    window_ = new QWidget;
    ImageStudioViewServices services;
    services.studio.generations = generations_.get();
    services.studio.images = &images_;
    services.studio.events = events_;
    services.promptTemplates = promptTemplates_.get();
    // Keeps the request for the test to inspect and answers with `picked_`. Left unset, that means
    // the picker was closed without a choice.
    services.strip.picks.mediaPicker = [this](QWidget*, MediaPickerRequest request)
        -> QCoro::Task<std::optional<QList<quelva::FileObject>>> {
      pickerRequest_ = request;
      std::optional<QList<quelva::FileObject>> picked = picked_;
      co_return picked;
    };
    auto* view = new ImageStudioView(std::move(services), arguments, window_);
    window_->resize(size);
    view->resize(size);
    window_->show();
    return view;
  }
  // Only `count` generations of the merchant, the first `pending` of them
  // still running, as the list pages them (newest first).
  void ownGenerations(int count, int pendingAt = -1) {
    // The records are numbered from 0, as gen_s0 and "Generation 0". `pendingAt` is an index, and
    // -1 matches none, so `ownGenerations(5, 3)` makes the fourth record pending and
    // `ownGenerations(11)` makes eleven completed ones.
    fake_platform::Json records = fake_platform::Json::array();
    for (int i = 0; i < count; ++i)
      records.push_back({{"id", "gen_s" + std::to_string(i)},
                         {"userId", kSampleMerchantId.toStdString()},
                         {"title", "Generation " + std::to_string(i)},
                         {"status", i == pendingAt ? "pending" : "completed"},
                         {"generatedImageUrl", nullptr}});
    server().setCollection(QStringLiteral("image_generations"), records);
  }
  // Lists the rows in view from top to bottom. "Create new" is such a row as well, so a sidebar
  // with five generations gives six titles.
  QStringList sidebarTitles(ImageStudioView* view) {
    QStringList titles;
    for (HistoryItemWidget* row : view->sidebar()->findChildren<HistoryItemWidget*>())
      if (row->isVisibleTo(window_)) titles << row->title();
    return titles;
  }

  std::unique_ptr<quelva::ImagePromptTemplateRepository> promptTemplates_;
  QWidget* window_ = nullptr;
  std::optional<MediaPickerRequest> pickerRequest_;
  std::optional<QList<quelva::FileObject>> picked_;
};

TEST_F(ImageStudioPanelsTest, APendingGenerationIsListedFirstUnderCreateNew) {
  ownGenerations(5, 3);
  ImageStudioView* view = open(QSize(1400, 900));
  ASSERT_TRUE(waitUntil([&] { return sidebarTitles(view).size() == 6; }));
  // Generation 3 is the pending one and moves to the front; the others keep the order 0, 1, 2, 4
  // behind it.
  EXPECT_EQ(sidebarTitles(view), (QStringList{QStringLiteral("Create new"), QStringLiteral("Generation 3"),
                                              QStringLiteral("Generation 0"), QStringLiteral("Generation 1"),
                                              QStringLiteral("Generation 2"), QStringLiteral("Generation 4")}));
  auto* createNew = view->sidebar()->findChild<HistoryItemWidget*>(QStringLiteral("imageStudioCreateNew"));
  ASSERT_NE(createNew, nullptr);
  EXPECT_TRUE(createNew->isSelected());

  // Opening one selects it; "Create new" then starts over in the square shape.
  QTest::mouseClick(view->sidebar()->findChild<HistoryItemWidget*>(QStringLiteral("imageStudioGeneration_gen_s1")),
                    Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return view->bloc().state().generationId == QStringLiteral("gen_s1"); }));
  // The row is looked up again at each poll rather than kept, so the wait also holds if the list
  // is rebuilt after the selection changes.
  ASSERT_TRUE(waitUntil([&] {
    auto* row = view->sidebar()->findChild<HistoryItemWidget*>(QStringLiteral("imageStudioGeneration_gen_s1"));
    return row && row->isSelected();
  }));
  QTest::mouseClick(view->sidebar()->findChild<HistoryItemWidget*>(QStringLiteral("imageStudioCreateNew")), Qt::LeftButton);
  // Starting over drops the conversation's id, and the shape is back to square whatever the opened
  // generation had.
  ASSERT_TRUE(waitUntil([&] { return !view->bloc().state().generationId.has_value(); }));
  EXPECT_EQ(view->bloc().state().aspectRatio, ImageAspectRatio::square);
}

TEST_F(ImageStudioPanelsTest, OnlyAHistoryBeyondOnePageOffersLoadMore) {
  // A page holds ten. Both counts first show 11 rows, ten generations and "Create new", so the
  // button alone tells them apart. With eleven records a click brings the twelfth row and the
  // button goes, as nothing is left to load.
  for (const auto& [count, offered] : QList<std::pair<int, bool>>{{10, false}, {11, true}}) {
    SCOPED_TRACE(count);
    ownGenerations(count);
    ImageStudioView* view = open(QSize(1400, 900));
    ASSERT_TRUE(waitUntil([&] { return sidebarTitles(view).size() == 11; }));
    auto* more = view->sidebar()->findChild<QPushButton*>(QStringLiteral("imageStudioLoadMore"));
    EXPECT_EQ(more != nullptr, offered);
    if (more) {
      EXPECT_EQ(more->text(), "Load More");
      QTest::mouseClick(more, Qt::LeftButton);
      ASSERT_TRUE(waitUntil([&] { return sidebarTitles(view).size() == 12; }));
      EXPECT_EQ(view->sidebar()->findChild<QPushButton*>(QStringLiteral("imageStudioLoadMore")), nullptr);
    }
    delete window_;
    window_ = nullptr;
  }
}

TEST_F(ImageStudioPanelsTest, AnEmptyHistoryShowsNothingAtAll) {
  ownGenerations(0);
  ImageStudioView* view = open(QSize(1400, 900));
  auto* list = view->sidebar()->findChild<ResourceView*>();
  ASSERT_NE(list, nullptr);
  // Waits for the list to settle on its empty state; while it is still loading, a lack of rows
  // would prove nothing.
  ASSERT_TRUE(waitUntil([&] { return list->shown() == ResourceView::Shown::empty; }));
  // Not even "Create new" is shown here, since the helper would have listed it.
  EXPECT_TRUE(sidebarTitles(view).isEmpty());
  for (QLabel* label : list->findChildren<QLabel*>())
    EXPECT_FALSE(label->isVisibleTo(window_) && !label->text().isEmpty()) << label->text().toStdString();
}

TEST_F(ImageStudioPanelsTest, TheRoutesIdWinsOverBytesAndABlankIdLeavesThemToEdit) {
  const QByteArray bytes = test_support::pngBytes(Qt::magenta);
  // An id of blanks counts as none, so the bytes are taken as the picture to edit.
  ImageStudioView* view =
      open(QSize(1400, 900), {{QStringLiteral("generationId"), QStringLiteral("   ")}, {QStringLiteral("initialImage"), bytes}});
  ASSERT_TRUE(waitUntil([&] { return view->bloc().state().imageBytes.has_value(); }));
  EXPECT_TRUE(view->bloc().state().isEditing);
  EXPECT_EQ(view->bloc().state().mode, AiStudioMode::edit);
  ASSERT_TRUE(waitUntil([&] { return view->preview()->shown() == ImageStudioPreviewPanel::Shown::image; }));
  delete window_;

  // The id is trimmed before use, so " gen_002 " opens gen_002, and the bytes given beside it are
  // ignored.
  view = open(QSize(1400, 900), {{QStringLiteral("generationId"), QStringLiteral(" gen_002 ")},
                                 {QStringLiteral("initialImage"), bytes}});
  ASSERT_TRUE(waitUntil([&] { return view->bloc().state().generationId == QStringLiteral("gen_002"); }));
  EXPECT_NE(view->bloc().state().imageBytes, bytes);
}

TEST_F(ImageStudioPanelsTest, TheLibraryPickAsksForPicturesAndADropTakesTheFirstFile) {
  ImageStudioView* view = open(QSize(1400, 900));
  EXPECT_EQ(view->preview()->shown(), ImageStudioPreviewPanel::Shown::welcome);
  // Closing the picker without a choice changes nothing.
  (void)test_support::runTask(view->pickImageFromLibrary());
  // The request was kept by the stub although it answered with nothing, so what the screen asks
  // for can be checked apart from what a choice does.
  ASSERT_TRUE(pickerRequest_.has_value());
  EXPECT_EQ(pickerRequest_->folder, "/ai");
  EXPECT_FALSE(pickerRequest_->allowMultiSelect);
  EXPECT_EQ(pickerRequest_->allowedFileTypes.join(u','), "jpg,jpeg,png,webp,heic,heif");
  EXPECT_FALSE(view->bloc().state().imageBytes.has_value());

  QTemporaryDir folder;
  const QString first = folder.filePath(QStringLiteral("first.png"));
  const QString second = folder.filePath(QStringLiteral("second.png"));
  // The two files differ in colour, so the bytes that end up in the state tell which of them was
  // taken.
  for (const auto& [path, color] : {std::pair{first, QColor(Qt::red)}, {second, QColor(Qt::blue)}}) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(test_support::pngBytes(color));
  }
  // The events below keep a pointer to this object, so it has to outlive both of them.
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(first), QUrl::fromLocalFile(second)});
  UploadZone* zone = view->preview()->dropZone();
  const QPoint centre = zone->rect().center();
  // The enter event is sent before the drop, as in a real drag, and both go directly to the zone
  // without the window system.
  QDragEnterEvent enter(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(zone, &enter);
  QDropEvent drop(QPointF(centre), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(zone, &drop);
  ASSERT_TRUE(waitUntil([&] { return view->bloc().state().imageBytes.has_value(); }));
  EXPECT_EQ(view->bloc().state().imageBytes, test_support::pngBytes(Qt::red));
  EXPECT_EQ(view->bloc().state().mode, AiStudioMode::edit);
  ASSERT_TRUE(waitUntil([&] { return view->preview()->shown() == ImageStudioPreviewPanel::Shown::image; }));

  // The zoom stays across pictures until it is reset.
  view->preview()->viewer()->setScale(9);
  EXPECT_EQ(view->preview()->viewer()->scale(), StudioImageViewer::kMaxScale);
  // Bytes that cannot be decoded still become the source picture; the preview answers with its
  // error page, and the zoom chosen before is kept.
  view->bloc().add(ev::SetSourceImage{QByteArray("not a picture"), std::nullopt});
  ASSERT_TRUE(waitUntil([&] { return view->preview()->shown() == ImageStudioPreviewPanel::Shown::displayError; }));
  EXPECT_EQ(view->preview()->viewer()->scale(), StudioImageViewer::kMaxScale);
  QTest::mouseClick(view->preview()->findChild<QToolButton*>(QStringLiteral("imageStudioResetZoom")), Qt::LeftButton);
  EXPECT_EQ(view->preview()->viewer()->scale(), 1.0);
}

// Makes `count` templates that differ in id and name. The first alone carries the sale tags, with
// blanks and repeats, and the others carry "caftan", so a filter on "sale" finds exactly one.
quelva::Json studioTemplates(int count) {
  quelva::Json::Raw all = quelva::Json::Raw::array();
  for (int i = 0; i < count; ++i) {
    quelva::Json::Raw tags = i == 0 ? quelva::Json::Raw::array({" Sale ", "sale", "", "Sale"}) : quelva::Json::Raw::array({"caftan"});
    all.push_back({{"id", "ipt_" + std::to_string(i)}, {"name", "Template " + std::to_string(i)}, {"prompt", "p"},
                   {"tags", tags}, {"propsSchema", quelva::Json::Raw::object()}, {"props", quelva::Json::Raw::object()},
                   {"createdAt", "2026-12-01T10:00:00.000Z"}, {"updatedAt", "2026-12-01T10:00:00.000Z"}});
  }
  return quelva::Json(all);
}

TEST_F(ImageStudioPanelsTest, TagChipsFilterFromPageOneAndScrollingNearTheEndReadsTheNextPage) {
  // 41 is one more than a page of 40, so a second page exists and holds a single template.
  server().setCollection(QStringLiteral("image_prompt_templates"), studioTemplates(41).raw());
  const QString path = QStringLiteral("/v1/image_prompt_templates");
  ImageStudioView* view = open(QSize(1400, 900));
  (void)view->showPromptTemplatePicker();
  ASSERT_TRUE(waitUntil([&] { return view->promptTemplates() && view->promptTemplates()->state().items &&
                                     view->promptTemplates()->state().items->size() == 40; }));
  auto request = server().lastRequest("GET", path);
  ASSERT_TRUE(request.has_value());
  EXPECT_EQ(request->queryValue(QStringLiteral("page")), QStringLiteral("1"));
  EXPECT_EQ(request->queryValue(QStringLiteral("limit")), QStringLiteral("40"));

  QScrollArea* grid = nullptr;
  // The scroll bar has a range only once the cards are laid out; before that, setting its value
  // would do nothing.
  ASSERT_TRUE(waitUntil([&] {
    grid = window_->findChild<QScrollArea*>(QStringLiteral("imageStudioTemplateScroll"));
    return grid && grid->verticalScrollBar()->maximum() > 0;
  }));
  // Stops 100 pixels short of the end: coming near it is enough to read the next page.
  grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum() - 100);
  ASSERT_TRUE(waitUntil([&] { return view->promptTemplates()->state().items->size() == 41; }));
  EXPECT_EQ(server().lastRequest("GET", path)->queryValue(QStringLiteral("page")), QStringLiteral("2"));

  QPushButton* chip = nullptr;
  ASSERT_TRUE(waitUntil([&] {
    chip = window_->findChild<QPushButton*>(QStringLiteral("imageStudioTemplateTag_sale"));
    return chip != nullptr;
  }));
  // Remembers how many requests were made before the click, so the wait below cannot be satisfied
  // by the earlier ones.
  const qsizetype asked = server().requests("GET", path).size();
  QTest::mouseClick(chip, Qt::LeftButton);
  // `items` is optional and is tested before its size is read at each poll, as the list may be
  // unset while the filtered page loads.
  ASSERT_TRUE(waitUntil([&] { return server().requests("GET", path).size() > asked &&
                                     view->promptTemplates()->state().items &&
                                     view->promptTemplates()->state().items->size() == 1; }));
  request = server().lastRequest("GET", path);
  EXPECT_EQ(request->queryValue(QStringLiteral("tags")), QStringLiteral("sale"));
  // Two pages had been read before the filter was set, so page 1 here shows that a new tag starts
  // the list again.
  EXPECT_EQ(request->queryValue(QStringLiteral("page")), QStringLiteral("1"));
  EXPECT_EQ(request->queryValue(QStringLiteral("limit")), QStringLiteral("40"));
}

}  // namespace
}  // namespace ravureda::studio_test
