// The template editor screen against the test double: the template service
// host for the schema and the defaults, the platform for the store.

#include "quelva_ravureda/src/stores/views/template_editor_view.h"

#include "quelva/core/json.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/src/stores/views/template_editor_scope.h"
#include "quelva_ravureda/src/template/services/template_service.h"
#include "quelva_ravureda/src/template/template_merge.h"
#include "tests/quelva_ravureda/stores/stores_test_support.h"
#include "tests/support/async_helpers.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace ravureda {
namespace {

using fake_platform::Override;
using stores_testing::kAtlas;
using test_support::runTask;
using test_support::waitUntil;

quelva::Json templateTestJson(const char* text) { return quelva::Json::parse(QByteArray(text)); }

class TemplateEditorScreen : public stores_testing::StoresHolderTest {
 protected:
  void SetUp() override {
    StoresHolderTest::SetUp();
    runTask(LocaleSettings::instance().setLocale(AppLocale::en));
    window = std::make_unique<QWidget>();
    window->resize(1400, 900);
  }
  void TearDown() override {
    view = nullptr;
    window.reset();
    StoresHolderTest::TearDown();
  }

  // The double's defaults with these template-wide props.
  void serveDefaultsWithProps(const char* props) {
    quelva::Json defaults = runTask(TemplateService(QUrl(hostUrl())).fetchTemplateData()).defaults;
    defaults.set(QStringLiteral("props"), templateTestJson(props));
    server().overrideRoute("GET", QStringLiteral("/api/template/defaults"), Override::reply(200, defaults.dump()));
    server().clearRequests();
  }
  void storeTemplateData(const fake_platform::Json& value) {
    fake_platform::Json store = server().record(fake_platform::FakePlatform::kStores, kAtlas);
    store["metadata"]["templateData"] = value;
    server().putRecord(fake_platform::FakePlatform::kStores, store);
  }
  [[nodiscard]] TemplateEditorServices services() {
    return TemplateEditorServices{[this] { return bloc->state().store; }, saver.get(), QUrl(hostUrl())};
  }
  void open(TemplateEditorOptions options = {.showReset = true}) {
    send(stores_event::Find{kAtlas});
    view = new TemplateEditorView(services(), std::move(options), nullptr, window.get());
    view->resize(window->size());
    window->show();
  }
  bool settled() {
    return waitUntil([&] { return view->holder().state().status != TemplateEditorStatus::loading; });
  }
  [[nodiscard]] QStringList templatePaths() const {
    QStringList paths;
    for (const fake_platform::Request& request : const_cast<TemplateEditorScreen*>(this)->server().requests())
      if (request.path.startsWith(u"/api/template")) paths.append(request.path);
    return paths;
  }
  [[nodiscard]] quelva::Json theme() const { return view->controller()->data().props.value(QStringLiteral("theme")); }
  template <typename T>
  T* find(const char* name) const {
    return window->findChild<T*>(QString::fromLatin1(name));
  }

  std::unique_ptr<QWidget> window;
  TemplateEditorView* view = nullptr;
};

TEST_F(TemplateEditorScreen, LoadsSchemaThenDefaultsAndLaysTheStoredTemplateOverThem) {
  serveDefaultsWithProps(R"({"theme":{"primary":"#FFFFFF","rounded":8}})");
  storeTemplateData({{"props", {{"theme", {{"primary", "#3B82F6"}}}}}});
  open();
  ASSERT_TRUE(settled());
  ASSERT_EQ(view->holder().state().status, TemplateEditorStatus::ready);
  EXPECT_EQ(templatePaths(), (QStringList{"/api/template/schema", "/api/template/defaults"}));
  EXPECT_EQ(theme(), templateTestJson(R"({"primary":"#3B82F6","rounded":8})"));
  EXPECT_EQ(view->controller()->defaults().props.value(QStringLiteral("theme")).value(QStringLiteral("primary")),
            quelva::Json(QStringLiteral("#FFFFFF")));
  EXPECT_EQ(view->controller()->currentPage(), u"home");
  EXPECT_EQ(view->controller()->breakpoint(), u"sm");
  // Every element below the screen reaches the same controller.
  EXPECT_EQ(&TemplateEditorScope::of(find<QToolButton>("templateEditorSave")), view->controller());
}

TEST_F(TemplateEditorScreen, SaveWritesTheWholeMetadataWithTheEditedTemplate) {
  open();
  ASSERT_TRUE(settled());
  view->controller()->updateThemeProperty(QStringLiteral("theme"), templateTestJson(R"({"primary":"#112233"})"));
  server().clearRequests();
  find<QToolButton>("templateEditorSave")->click();
  ASSERT_TRUE(waitUntil([&] { return view->holder().state().notice.kind == TemplateEditorNotice::Kind::saved; }));
  const QList<fake_platform::Request> puts = server().requests("PUT", QStringLiteral("/v1/stores/") + kAtlas);
  ASSERT_EQ(puts.size(), 1);
  const fake_platform::Json body = fake_platform::Json::parse(puts.first().body.toStdString());
  ASSERT_EQ(body.size(), 1u);
  const fake_platform::Json& metadata = body.at("metadata");
  EXPECT_TRUE(metadata.contains("customOrderTags"));
  EXPECT_EQ(metadata.at("onboardingPassed"), true);
  EXPECT_EQ(metadata.at("templateData").at("props").at("theme").at("primary"), "#112233");
  EXPECT_FALSE(view->holder().state().saving);
  // The stored template is what the next load starts from.
  EXPECT_EQ(server().record(fake_platform::FakePlatform::kStores, kAtlas)["metadata"]["templateData"]["props"]["theme"]
                ["primary"],
            "#112233");
}

TEST_F(TemplateEditorScreen, ResetAsksFirstAndBringsBackTheDefaults) {
  serveDefaultsWithProps(R"({"theme":{"primary":"#FFFFFF","rounded":8}})");
  storeTemplateData({{"props", {{"theme", {{"primary", "#3B82F6"}}}}}});
  open();
  ASSERT_TRUE(settled());
  const auto answer = [&](const char* button) {
    find<QToolButton>("templateEditorReset")->click();
    ASSERT_TRUE(waitUntil([&] { return find<QPushButton>(button) != nullptr; }));
    find<QPushButton>(button)->click();
  };
  answer("confirmDialogCancel");
  ASSERT_TRUE(waitUntil([&] { return find<QPushButton>("confirmDialogCancel") == nullptr; }));
  EXPECT_EQ(theme().value(QStringLiteral("primary")), quelva::Json(QStringLiteral("#3B82F6")));
  answer("confirmDialogConfirm");
  ASSERT_TRUE(waitUntil([&] { return view->holder().state().notice.kind == TemplateEditorNotice::Kind::resetDone; }));
  EXPECT_EQ(theme().value(QStringLiteral("primary")), quelva::Json(QStringLiteral("#FFFFFF")));
  // Nothing is stored until the merchant saves.
  EXPECT_TRUE(server().requests("PUT", QStringLiteral("/v1/stores/") + kAtlas).isEmpty());
}

TEST_F(TemplateEditorScreen, AStoredTemplateThatIsNotAnObjectShowsTheErrorScreenAndRetryLoadsAgain) {
  storeTemplateData("not a template");
  open();
  ASSERT_TRUE(settled());
  EXPECT_EQ(view->holder().state().status, TemplateEditorStatus::failed);
  EXPECT_EQ(find<QLabel>("templateEditorErrorText")->text(), u"The store's saved template cannot be read");
  storeTemplateData({{"props", {{"padding", 4}}}});
  send(stores_event::Refresh{kAtlas});
  send(stores_event::Find{kAtlas});
  find<QPushButton>("templateEditorRetry")->click();
  ASSERT_TRUE(waitUntil([&] { return view->holder().state().status == TemplateEditorStatus::ready; }));
  EXPECT_EQ(view->controller()->data().props.value(QStringLiteral("padding")), quelva::Json(4));
}

TEST_F(TemplateEditorScreen, AReplyAfterTheScreenWentChangesNothing) {
  server().overrideRoute("GET", QStringLiteral("/api/template/defaults"), Override::delayed(std::chrono::milliseconds(50)));
  open();
  ASSERT_TRUE(waitUntil([&] { return templatePaths().size() == 2; }));
  delete view;
  view = nullptr;
  // A second fetch behind the same delay ends after the first reply came in.
  (void)runTask(TemplateService(QUrl(hostUrl())).fetchTemplateData());
  EXPECT_TRUE(server().requests("PUT", QStringLiteral("/v1/stores/") + kAtlas).isEmpty());
}

TEST_F(TemplateEditorScreen, TheInspectorSitsBesideTheCanvasWhenWideAndInASheetWhenNarrow) {
  open();
  ASSERT_TRUE(settled());
  QWidget* panel = find<QWidget>("templateEditorRightPanel");
  QWidget* sheet = find<QWidget>("templateEditorSheet");
  EXPECT_TRUE(panel->isVisible());
  EXPECT_EQ(panel->width(), TemplateEditorView::kRightPanelWidth);
  EXPECT_FALSE(sheet->isVisible());
  // Selecting a component shows its properties.
  view->controller()->selectComponent(0, QStringLiteral("header"), 0);
  EXPECT_EQ(view->tab(), TemplateEditorView::propertiesTab);
  // An edit of the theme with that component still selected stays on the theme.
  find<QPushButton>("templateEditorRightPanelTab2")->click();
  view->controller()->updateThemeProperty(QStringLiteral("padding"), quelva::Json(8));
  EXPECT_EQ(view->tab(), TemplateEditorView::themeTab);

  view->controller()->clearSelection();
  window->resize(420, 900);
  view->resize(420, 900);
  EXPECT_FALSE(panel->isVisible());
  ASSERT_TRUE(sheet->isVisible());
  EXPECT_EQ(sheet->maximumHeight(), TemplateEditorView::kSheetStripHeight);
  view->controller()->selectComponent(0, QStringLiteral("header"), 0);
  EXPECT_EQ(sheet->maximumHeight(), 900 * 4 / 10);
  view->controller()->selectComponent(0, QStringLiteral("header"), 0);
  EXPECT_EQ(sheet->maximumHeight(), 900 * 7 / 10);
  // Without the reset flag the bar holds Save alone.
  EXPECT_NE(find<QToolButton>("templateEditorReset"), nullptr);
}

TEST_F(TemplateEditorScreen, AHostedEditorUsesItsCallersControllerAndSave) {
  const TemplateFetchResult fetched = runTask(TemplateService(QUrl(hostUrl())).fetchTemplateData());
  TemplateEditorController caller(QStringLiteral("sm"), QStringLiteral("home"), TemplateData::fromJson(fetched.defaults),
                                  TemplateData::fromJson(fetched.defaults), fetched.rawSchema, fetched.schema);
  std::optional<TemplateData> handed;
  TemplateEditorOptions options;
  options.hosting.controller = &caller;
  options.hosting.onSave = [&handed](TemplateData data) -> QCoro::Task<void> {
    handed = std::move(data);
    co_return;
  };
  server().clearRequests();
  open(std::move(options));
  ASSERT_TRUE(settled());
  EXPECT_EQ(view->controller(), &caller);
  EXPECT_TRUE(templatePaths().isEmpty());
  EXPECT_EQ(find<QToolButton>("templateEditorReset"), nullptr);
  find<QToolButton>("templateEditorSave")->click();
  ASSERT_TRUE(waitUntil([&] { return handed.has_value() && !view->holder().state().saving; }));
  EXPECT_EQ(*handed, caller.data());
  EXPECT_TRUE(server().requests("PUT", QStringLiteral("/v1/stores/") + kAtlas).isEmpty());
  EXPECT_EQ(view->holder().state().notice.kind, TemplateEditorNotice::Kind::none);
  delete view;
  view = nullptr;
}

TEST(TemplateMerge, StoredOverDefaults) {
  struct Case {
    const char* name;
    const char* stored;
    const char* defaults;
    const char* merged;
  };
  const Case cases[] = {
      {"ArraysReplaceWhole", R"({"props":{"tags":[3]}})", R"({"pages":{},"props":{"tags":[1,2],"a":1}})",
       R"({"pages":{},"props":{"tags":[3],"a":1}})"},
      {"PagesOfBothStayStoredOnesAfter",
       R"({"pages":{"extra":{"sections":{}},"home":{"props":{"x":2}}}})",
       R"({"pages":{"home":{"props":{"x":1,"y":1},"sections":{}},"other":{"props":{}}},"props":{}})",
       R"({"pages":{"home":{"props":{"x":2,"y":1},"sections":{}},"other":{"props":{}},"extra":{"sections":{}}},"props":{}})"},
      {"AStoredSectionReplacesWhole",
       R"({"pages":{"home":{"sections":{"main":{"components":[]},"new":{"components":[]}}}}})",
       R"({"pages":{"home":{"sections":{"main":{"components":[{"type":"hero"}]},"footer":{"components":[]}}}},"props":{}})",
       R"({"pages":{"home":{"sections":{"main":{"components":[]},"footer":{"components":[]},"new":{"components":[]}}}},"props":{}})"},
      {"OtherTopLevelKeysIgnored", R"({"version":9})", R"({"pages":{},"props":{}})", R"({"pages":{},"props":{}})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const quelva::Json defaults = templateTestJson(c.defaults);
    EXPECT_EQ(mergeTemplateData(templateTestJson(c.stored), defaults), templateTestJson(c.merged));
    EXPECT_EQ(defaults, templateTestJson(c.defaults));
  }
  EXPECT_EQ(mergeTemplateData(std::nullopt, templateTestJson(R"({"pages":{}})")), templateTestJson(R"({"pages":{}})"));
  EXPECT_THROW((void)mergeTemplateData(templateTestJson(R"({"props":{}})"), templateTestJson(R"({"pages":{}})")),
               LocalizedFailure);
}

TEST(TemplatePageTitle, PascalCase) {
  EXPECT_EQ(templatePageTitle(QStringLiteral("landing_page")), u"LandingPage");
  EXPECT_EQ(templatePageTitle(QStringLiteral("home")), u"Home");
}

}  // namespace
}  // namespace ravureda
