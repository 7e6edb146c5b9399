// The template editor screen against the test double: the template service
// host for the schema and the defaults, the platform for the store.

#include "quelva_ravureda/src/stores/views/template_editor_view.h"

#include "quelva/actions/actions.h"
#include "quelva/core/format_error.h"
#include "quelva/core/json.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_feedback.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/stores/views/template_editor/ai_dialogs.h"
#include "quelva_ravureda/src/stores/views/template_editor/canvas_parts.h"
#include "quelva_ravureda/src/stores/views/template_editor/catalog.h"
#include "quelva_ravureda/src/stores/views/template_editor/drag_manager.h"
#include "quelva_ravureda/src/stores/views/template_editor_scope.h"
#include "quelva_ravureda/src/template/models/template_data.h"
#include "quelva_ravureda/src/template/services/template_service.h"
#include "quelva_ravureda/src/template/template_merge.h"
#include "quelva_ravureda/src/tools/ai/widgets/composer_field.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "tests/quelva_ravureda/stores/stores_test_support.h"
#include "tests/quelva_ravureda/template/template_documents.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/support/async_helpers.h"
#include "timing/test_clock.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <algorithm>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace ravureda {
namespace {

using fake_platform::Override;
using stores_testing::kAtlas;
using test_support::runTask;
using test_support::waitUntil;

// The text must be valid JSON: parse throws on what it cannot read, and the test that called this
// then fails.
quelva::Json templateTestJson(const char* text) { return quelva::Json::parse(QByteArray(text)); }

// Fixture for tests of the whole screen. A test first shapes what the double serves, then calls
// open() to build the editor inside the window, waits with settled() for the load to end, and
// checks the editor's controller, its holder's state and the requests the double recorded. The
// double's record, the store held by bloc and the editor's own data are three separate copies, so
// a change to one shows in another after a read or a save.
class TemplateEditorScreen : public stores_testing::StoresHolderTest {
 protected:
  void SetUp() override {
    StoresHolderTest::SetUp();
    // Set before any view is built, because tests compare literal English texts such as "No store
    // is open".
    runTask(LocaleSettings::instance().setLocale(AppLocale::en));
    window = std::make_unique<QWidget>();
    // Wide enough for the layout with the inspector beside the canvas; tests of the narrow layout
    // shrink the window themselves.
    window->resize(1400, 900);
  }
  void TearDown() override {
    // The view is a child of the window and dies with it, so the pointer is cleared first. Both
    // steps come before the base teardown because the view's services read bloc and hold the
    // saver's raw pointer.
    view = nullptr;
    window.reset();
    StoresHolderTest::TearDown();
  }

  // The double's defaults with these template-wide props.
  void serveDefaultsWithProps(const char* props) {
    // Starts from the defaults the double already serves, so the schema, the pages and the rest
    // stay consistent and props is the one member that differs.
    quelva::Json defaults = runTask(TemplateService(QUrl(hostUrl())).fetchTemplateData()).defaults;
    defaults.set(QStringLiteral("props"), templateTestJson(props));
    server().overrideRoute("GET", QStringLiteral("/api/template/defaults"), Override::reply(200, defaults.dump()));
    // The fetch above left its own requests behind; without this, templatePaths() would count them
    // as the editor's.
    server().clearRequests();
  }
  // Changes templateData inside the whole record and leaves the other metadata alone. This reaches
  // the double only: a store already held by bloc keeps its old template until it is read again,
  // so call this before open(), or follow it with Refresh and Find.
  void storeTemplateData(const fake_platform::Json& value) {
    fake_platform::Json store = server().record(fake_platform::FakePlatform::kStores, kAtlas);
    store["metadata"]["templateData"] = value;
    server().putRecord(fake_platform::FakePlatform::kStores, store);
  }
  // The store is handed as a callable, not as a value, so each call sees what bloc holds at that
  // moment. That is how a retry can pick up a store that was read after the view was built.
  [[nodiscard]] TemplateEditorServices services() {
    return TemplateEditorServices{[this] { return bloc->state().store; }, saver.get(), QUrl(hostUrl())};
  }
  // As the router opens it: once the store is the current one.
  void open(TemplateEditorOptions options = {.showReset = true}) {
    send(stores_event::Find{kAtlas});
    // Building the view earlier would give an editor that fails with "No store is open".
    ASSERT_TRUE(waitUntil([&] { return bloc->state().isCurrent(kAtlas); }));
    // The window becomes the parent and so the owner; a test that deletes the view itself must do
    // so before the window goes.
    view = new TemplateEditorView(services(), std::move(options), nullptr, window.get());
    view->resize(window->size());
    window->show();
    // A view opened again into the shown window shows only when told.
    view->show();
  }
  // True as soon as loading has ended, whether it ended in ready or in failed, so tests that need
  // one of the two check the status as well.
  bool settled() {
    return waitUntil([&] { return view->holder().state().status != TemplateEditorStatus::loading; });
  }
  // The template service's requests in recorded order, with those to the stores API left out. The
  // cast lets this const helper call server().
  [[nodiscard]] QStringList templatePaths() const {
    QStringList paths;
    for (const fake_platform::Request& request : const_cast<TemplateEditorScreen*>(this)->server().requests())
      if (request.path.startsWith(u"/api/template")) paths.append(request.path);
    return paths;
  }
  [[nodiscard]] quelva::Json theme() const { return view->controller()->data().props.value(QStringLiteral("theme")); }
  // Searches the whole window and not just the view, so dialogs and menus parented to the window
  // are found too. Gives nullptr when nothing has that name and type, which some tests use to wait
  // for a dialog to close.
  template <typename T>
  T* find(const char* name) const {
    return window->findChild<T*>(QString::fromLatin1(name));
  }

  std::unique_ptr<QWidget> window;
  // Not owned here: the window deletes it. A test that deletes it early sets it to null or opens a
  // new one before using it again.
  TemplateEditorView* view = nullptr;
};

// The stored theme has a primary colour but no rounded, the defaults have both. Merged, primary
// comes from the store (#3B82F6) and rounded 8 survives from the defaults, so objects are merged
// member by member.
TEST_F(TemplateEditorScreen, LoadsSchemaThenDefaultsAndLaysTheStoredTemplateOverThem) {
  serveDefaultsWithProps(R"({"theme":{"primary":"#FFFFFF","rounded":8}})");
  storeTemplateData({{"props", {{"theme", {{"primary", "#3B82F6"}}}}}});
  open();
  ASSERT_TRUE(settled());
  ASSERT_EQ(view->holder().state().status, TemplateEditorStatus::ready);
  // Exactly two requests in this order; a second load or a swapped order would fail here.
  EXPECT_EQ(templatePaths(), (QStringList{"/api/template/schema", "/api/template/defaults"}));
  EXPECT_EQ(theme(), templateTestJson(R"({"primary":"#3B82F6","rounded":8})"));
  // The controller keeps the defaults apart from the merged data, still with their own #FFFFFF.
  // Reset depends on that.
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
  // Drops the requests of the load, so what is found below came from the save.
  server().clearRequests();
  common_views_test::pressOnScreen(find<QToolButton>("templateEditorSave"));
  // Waits for the notice rather than for the PUT, since the notice shows that the reply has been
  // handled too.
  ASSERT_TRUE(waitUntil([&] { return view->holder().state().notice.kind == TemplateEditorNotice::Kind::saved; }));
  const QList<fake_platform::Request> puts = server().requests("PUT", QStringLiteral("/v1/stores/") + kAtlas);
  ASSERT_EQ(puts.size(), 1);
  const fake_platform::Json body = fake_platform::Json::parse(puts.first().body.toStdString());
  // The body has the single member metadata; no other field of the store is sent with a template
  // save.
  ASSERT_EQ(body.size(), 1u);
  const fake_platform::Json& metadata = body.at("metadata");
  // Metadata the editor never touches travels along with the template, so a save does not send a
  // metadata object reduced to templateData.
  EXPECT_TRUE(metadata.contains("customOrderTags"));
  EXPECT_EQ(metadata.at("onboardingPassed"), true);
  EXPECT_EQ(metadata.at("templateData").at("props").at("theme").at("primary"), "#112233");
  EXPECT_FALSE(view->holder().state().saving);
  // The stored template is what the next load starts from.
  EXPECT_EQ(server().record(fake_platform::FakePlatform::kStores, kAtlas)["metadata"]["templateData"]["props"]["theme"]
                ["primary"],
            "#112233");
}

// Laid over the defaults, read, and saved unchanged, the store's template
// gives back everything another client stored in it.
TEST_F(TemplateEditorScreen, AnUnchangedSaveStoresTheStoredTemplateWhole) {
  // With these defaults under the stored template, the merge has something to lay it over while
  // the expected result is still the stored document itself.
  server().overrideRoute("GET", QStringLiteral("/api/template/defaults"),
                         Override::reply(200, template_testing::emptyProductDetailsDefaults().dump()));
  const quelva::Json stored = template_testing::templateWithUnknownMembers();
  storeTemplateData(stored.raw());
  open();
  ASSERT_TRUE(settled());
  ASSERT_EQ(view->holder().state().status, TemplateEditorStatus::ready);
  common_views_test::pressOnScreen(find<QToolButton>("templateEditorSave"));
  ASSERT_TRUE(waitUntil([&] { return view->holder().state().notice.kind == TemplateEditorNotice::Kind::saved; }));
  // Both sides are compared as quelva::Json, so the double's own JSON type plays no part in the
  // result.
  EXPECT_EQ(quelva::Json(fake_platform::Json(
                server().record(fake_platform::FakePlatform::kStores, kAtlas)["metadata"]["templateData"])),
            stored);
}

TEST_F(TemplateEditorScreen, ResetAsksFirstAndBringsBackTheDefaults) {
  serveDefaultsWithProps(R"({"theme":{"primary":"#FFFFFF","rounded":8}})");
  storeTemplateData({{"props", {{"theme", {{"primary", "#3B82F6"}}}}}});
  open();
  ASSERT_TRUE(settled());
  // Presses Reset, waits for the dialog's button of that name and presses it. The lambda returns
  // void, as the ASSERT macros need, and a failed ASSERT leaves the lambda but not the test.
  const auto answer = [&](const char* button) {
    common_views_test::pressOnScreen(find<QToolButton>("templateEditorReset"));
    ASSERT_TRUE(waitUntil([&] { return find<QPushButton>(button) != nullptr; }));
    common_views_test::pressOnScreen(find<QPushButton>(button));
  };
  answer("confirmDialogCancel");
  // The cancelled dialog must be gone before Reset is pressed again; otherwise the next search
  // could find the confirm button of the old dialog.
  ASSERT_TRUE(waitUntil([&] { return find<QPushButton>("confirmDialogCancel") == nullptr; }));
  // Cancelling leaves the merged template in place: primary is still the stored #3B82F6 and not
  // the default #FFFFFF.
  EXPECT_EQ(theme().value(QStringLiteral("primary")), quelva::Json(QStringLiteral("#3B82F6")));
  answer("confirmDialogConfirm");
  ASSERT_TRUE(waitUntil([&] { return view->holder().state().notice.kind == TemplateEditorNotice::Kind::resetDone; }));
  EXPECT_EQ(theme().value(QStringLiteral("primary")), quelva::Json(QStringLiteral("#FFFFFF")));
  // Nothing is stored until the merchant saves.
  EXPECT_TRUE(server().requests("PUT", QStringLiteral("/v1/stores/") + kAtlas).isEmpty());
}

TEST_F(TemplateEditorScreen, AStoredTemplateThatIsNotAnObjectShowsTheErrorScreenAndRetryLoadsAgain) {
  // A JSON string where an object is expected. The failure concerns the stored template alone, as
  // the defaults served here are untouched.
  storeTemplateData("not a template");
  open();
  ASSERT_TRUE(settled());
  EXPECT_EQ(view->holder().state().status, TemplateEditorStatus::failed);
  EXPECT_EQ(find<QLabel>("templateEditorErrorText")->text(), u"The store's saved template cannot be read");
  storeTemplateData({{"props", {{"padding", 4}}}});
  // The editor takes the stored template from the store held by bloc, so repairing the double's
  // record is not enough: bloc has to read the store again before the retry can succeed.
  send(stores_event::Refresh{kAtlas});
  send(stores_event::Find{kAtlas});
  common_views_test::pressOnScreen(find<QPushButton>("templateEditorRetry"));
  ASSERT_TRUE(waitUntil([&] { return view->holder().state().status == TemplateEditorStatus::ready; }));
  EXPECT_EQ(view->controller()->data().props.value(QStringLiteral("padding")), quelva::Json(4));
}

// A default template nested deep, to the template's own limit (past the
// general reading limit of replies), comes from the service whole, opens and
// writes back as it came, another client's member at the deepest level kept.
// Saved, it goes to the store whole, the store's reply carries it back, and
// the store read again opens it as it was.
TEST_F(TemplateEditorScreen, ADeepTemplateArrivesOpensAndIsSavedBackWholeWhileTheStoreCanCarryIt) {
  // 90 is a plain deep template; kMaxNesting is the deepest one still accepted, so the second
  // round tests the limit itself.
  for (const int levels : {90, TemplateData::kMaxNesting}) {
    SCOPED_TRACE(levels);
    const quelva::Json deep = template_testing::nestedTemplate(levels);
    // Confirms that the general parser refuses this document. That the editor still opens it below
    // shows that template replies are read with a higher limit.
    if (levels == TemplateData::kMaxNesting) {
      EXPECT_THROW((void)quelva::Json::parse(deep.dump()), quelva::FormatException);
    }
    server().overrideRoute("GET", QStringLiteral("/api/template/defaults"), Override::reply(200, deep.dump()));
    fake_platform::Json store = server().record(fake_platform::FakePlatform::kStores, kAtlas);
    // The first round leaves its 90-level template in the record. Removed here, the second round
    // opens on the defaults alone, with nothing laid over them.
    store["metadata"].erase("templateData");
    server().putRecord(fake_platform::FakePlatform::kStores, store);
    // Makes bloc read the store again, so the template saved in the previous round is not taken
    // from its held copy.
    send(stores_event::Refresh{kAtlas});
    // Null in the first round, where delete does nothing; in the second it is the view reopened at
    // the end of the first. open() then sets the pointer anew.
    delete view;
    open();
    ASSERT_TRUE(settled());
    ASSERT_EQ(view->holder().state().status, TemplateEditorStatus::ready) << (view->holder().state().error ? failureText(*view->holder().state().error,
                                                                     LocaleSettings::instance().currentTranslations())
                                                       : QString())
                                                          .toStdString();
    // With no stored template, the editor's data equals the defaults, and converting to the model
    // and back loses nothing at any level.
    EXPECT_EQ(view->controller()->data().toJson(), deep);
    EXPECT_EQ(view->controller()->defaults().toJson(), deep);
    server().clearRequests();
    common_views_test::pressOnScreen(find<QToolButton>("templateEditorSave"));
    // Waits for any notice, not just saved, so a failed save reports its own text below instead of
    // running into the timeout.
    ASSERT_TRUE(waitUntil([&] { return view->holder().state().notice.kind != TemplateEditorNotice::Kind::none; }));
    const TemplateEditorNotice notice = view->holder().state().notice;
    EXPECT_EQ(notice.kind, TemplateEditorNotice::Kind::saved) << notice.text.toStdString();
    const QList<fake_platform::Request> puts = server().requests("PUT", QStringLiteral("/v1/stores/") + kAtlas);
    ASSERT_EQ(puts.size(), 1);
    // The same document is checked at each stop: here what the editor sent, next what the double
    // stored, then what bloc took from the reply.
    EXPECT_EQ(quelva::Json(fake_platform::Json::parse(puts.first().body.toStdString())["metadata"]["templateData"]),
              deep);
    EXPECT_EQ(quelva::Json(server().record(fake_platform::FakePlatform::kStores, kAtlas)["metadata"]["templateData"]),
              deep);
    // The update's reply is the store the holder keeps, once it has handled
    // what the save told it.
    settle();
    ASSERT_TRUE(bloc->state().store.has_value());
    EXPECT_EQ(bloc->state().store->metadata.value(QStringLiteral("templateData")), deep);

    // Read again from the platform, the store carries it whole, and it opens.
    fake_platform::Json renamed = server().record(fake_platform::FakePlatform::kStores, kAtlas);
    // The template is the same before and after the reread, so the changed name, "Atlas 90" in the
    // first round, is the one sign that the new read has arrived.
    renamed["name"] = "Atlas " + std::to_string(levels);
    server().putRecord(fake_platform::FakePlatform::kStores, renamed);
    send(stores_event::Refresh{kAtlas});
    ASSERT_TRUE(waitUntil([&] { return bloc->state().store->name == QString::fromStdString(renamed["name"]); }))
        << reravuzaStoresStatusName(bloc->state().status).toStdString();
    EXPECT_EQ(bloc->state().store->metadata.value(QStringLiteral("templateData")), deep);
    // This time the store carries the template as well, so the reopened editor lays the deep
    // template over equally deep defaults and must still get the same document.
    delete view;
    open();
    ASSERT_TRUE(settled());
    ASSERT_EQ(view->holder().state().status, TemplateEditorStatus::ready) << (view->holder().state().error ? failureText(*view->holder().state().error,
                                                                     LocaleSettings::instance().currentTranslations())
                                                       : QString())
                                                          .toStdString();
    EXPECT_EQ(view->controller()->data().toJson(), deep);
  }
}

// A store's reply nested past what any template takes is refused as an
// unreadable reply: the merchant's template stays in the editor, and neither
// the holder's store nor the stored one changes.
TEST_F(TemplateEditorScreen, AStoreReplyPastTheTemplateLimitIsRefusedAndNothingIsLost) {
  const quelva::Json deep = template_testing::nestedTemplate(TemplateData::kMaxNesting);
  server().overrideRoute("GET", QStringLiteral("/api/template/defaults"), Override::reply(200, deep.dump()));
  // Copies of the double's record here and of bloc's store below, taken before the save, to
  // compare with once it has been refused.
  const fake_platform::Json storedBefore = server().record(fake_platform::FakePlatform::kStores, kAtlas);
  open();
  ASSERT_TRUE(settled());
  ASSERT_EQ(view->holder().state().status, TemplateEditorStatus::ready);
  const std::optional<quelva::Store> heldBefore = bloc->state().store;
  fake_platform::Json tooDeep = storedBefore;
  tooDeep["metadata"]["templateData"] = template_testing::nestedTemplate(
      TemplateData::kMaxNesting, false, quelva::Json::kMaxTemplateCarrierNestingDepth).raw();
  // Replaces just the reply to the PUT. The override answers in place of the double's own handler,
  // so its record does not take the saved template either.
  server().overrideRoute("PUT", QStringLiteral("/v1/stores/:id"), Override::reply(200, tooDeep));
  common_views_test::pressOnScreen(find<QToolButton>("templateEditorSave"));
  // Any notice ends the wait, so a save wrongly reported as done fails on the next line and not by
  // timeout.
  ASSERT_TRUE(waitUntil([&] { return view->holder().state().notice.kind != TemplateEditorNotice::Kind::none; }));
  EXPECT_EQ(view->holder().state().notice.kind, TemplateEditorNotice::Kind::saveFailed);
  EXPECT_TRUE(view->holder().state().notice.text.contains(u"The server's reply could not be read"))
      << view->holder().state().notice.text.toStdString();
  // The failed save leaves the editor's data as it was, so the merchant can save again without
  // redoing the work.
  EXPECT_EQ(view->controller()->data().toJson(), deep);
  EXPECT_EQ(bloc->state().store, heldBefore);
  EXPECT_EQ(server().record(fake_platform::FakePlatform::kStores, kAtlas), storedBefore);
}

// One level more: the service's document is refused by the template's own
// rule, with its text, and the store's template is left as it was.
TEST_F(TemplateEditorScreen, ATemplateNestedPastTheLimitIsRefusedWithItsOwnTextAndNothingIsWritten) {
  const quelva::Json tooDeep = template_testing::nestedTemplate(TemplateData::kMaxNesting + 1, true);
  server().overrideRoute("GET", QStringLiteral("/api/template/defaults"), Override::reply(200, tooDeep.dump()));
  // Taken before opening, to show that a load that fails writes nothing back.
  const fake_platform::Json storedBefore =
      server().record(fake_platform::FakePlatform::kStores, kAtlas)["metadata"]["templateData"];
  open();
  ASSERT_TRUE(settled());
  EXPECT_EQ(view->holder().state().status, TemplateEditorStatus::failed);
  // The exact text matters: it names the template's nesting rule, where the general message for an
  // unreadable reply would not tell the merchant what is wrong.
  EXPECT_EQ(find<QLabel>("templateEditorErrorText")->text(),
            u"The template nests its components more than 200 levels deep");
  EXPECT_TRUE(server().requests("PUT", QStringLiteral("/v1/stores/") + kAtlas).isEmpty());
  EXPECT_EQ(server().record(fake_platform::FakePlatform::kStores, kAtlas)["metadata"]["templateData"], storedBefore);
}

// Without the store read there is no stored template to lay over the
// defaults: the editor shows the error, not the defaults, and a Save (pressed,
// or sent to its holder) writes nothing.
TEST_F(TemplateEditorScreen, WithoutTheStoreReadTheEditorShowsTheErrorAndSavesNothing) {
  const fake_platform::Json storedBefore = server().record(fake_platform::FakePlatform::kStores, kAtlas);
  // Built by hand and not through open(), which would read the store first and so remove the very
  // condition under test.
  view = new TemplateEditorView(services(), {.showReset = true}, nullptr, window.get());
  view->resize(window->size());
  window->show();
  view->show();
  ASSERT_TRUE(settled());
  EXPECT_EQ(view->holder().state().status, TemplateEditorStatus::failed);
  EXPECT_EQ(find<QLabel>("templateEditorErrorText")->text(), u"No store is open");
  EXPECT_TRUE(find<QWidget>("templateEditorFailed")->isVisible());
  // There is no controller until a load has succeeded, so code that uses controller() has to know
  // that the status is ready.
  EXPECT_EQ(view->controller(), nullptr);
  // Sent straight to the holder, past the buttons, so the refusal is shown to sit in the holder
  // and not just in what the screen displays.
  view->holder().add(template_editor_event::Save{});
  // Nothing signals that a save did not happen, so the pending events are run first; a save
  // started by the event would then have had its chance to show.
  test_support::drainEvents();
  EXPECT_FALSE(view->holder().state().saving);
  EXPECT_TRUE(server().requests("PUT", QStringLiteral("/v1/stores/") + kAtlas).isEmpty());
  EXPECT_EQ(server().record(fake_platform::FakePlatform::kStores, kAtlas), storedBefore);

  // The store read, the retry opens the stored template.
  storeTemplateData({{"props", {{"padding", 4}}}});
  // The same view recovers: its store callable now returns a store, and the retry runs the load
  // from the start.
  send(stores_event::Find{kAtlas});
  ASSERT_TRUE(waitUntil([&] { return bloc->state().isCurrent(kAtlas); }));
  common_views_test::pressOnScreen(find<QPushButton>("templateEditorRetry"));
  ASSERT_TRUE(waitUntil([&] { return view->holder().state().status == TemplateEditorStatus::ready; }));
  EXPECT_EQ(view->controller()->data().props.value(QStringLiteral("padding")), quelva::Json(4));
}

TEST_F(TemplateEditorScreen, AReplyAfterTheScreenWentChangesNothing) {
  // Holds back the second reply of the load, which leaves a moment when the view can be deleted
  // while its request is still open.
  server().overrideRoute("GET", QStringLiteral("/api/template/defaults"), Override::delayed(std::chrono::milliseconds(50)));
  open();
  // Both requests have reached the double, so the schema has been answered and the delayed
  // defaults are what the editor is waiting for.
  ASSERT_TRUE(waitUntil([&] { return templatePaths().size() == 2; }));
  // The load is still under way here. Whatever resumes on the late reply must not touch the
  // deleted view or its holder.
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
  common_views_test::pressOnScreen(find<QToolButton>("templateEditorRightPanelTab2"));
  view->controller()->updateThemeProperty(QStringLiteral("padding"), quelva::Json(8));
  EXPECT_EQ(view->tab(), TemplateEditorView::themeTab);

  // Without a selection the sheet rests at its strip when the layout turns narrow.
  view->controller()->clearSelection();
  window->resize(420, 900);
  // The view sits in the window without a layout, so resizing the window does not resize it and
  // both are set.
  view->resize(420, 900);
  EXPECT_FALSE(panel->isVisible());
  ASSERT_TRUE(sheet->isVisible());
  EXPECT_EQ(sheet->maximumHeight(), TemplateEditorView::kSheetStripHeight);
  // The strip holds the tab row alone: no half of the catalog's search field
  // peeks out of it above the bottom bar.
  auto* sheetContent = find<QWidget>("templateEditorSheetScroll");
  ASSERT_TRUE(sheetContent);
  EXPECT_FALSE(sheetContent->isVisible());
  // The sheet rises over 300 ms: to 0.4, then, selected again, to 0.7.
  view->controller()->selectComponent(0, QStringLiteral("header"), 0);
  // 900 * 4 / 10 is 360 pixels, a share of the view's height; the wait covers the animation.
  EXPECT_TRUE(waitUntil([&] { return sheet->maximumHeight() == 900 * 4 / 10; }));
  EXPECT_TRUE(sheetContent->isVisible());
  // Selecting the same component again counts as a new request and raises the sheet further, to
  // 900 * 7 / 10 = 630 pixels.
  view->controller()->selectComponent(0, QStringLiteral("header"), 0);
  EXPECT_TRUE(waitUntil([&] { return sheet->maximumHeight() == 900 * 7 / 10; }));
  // Without the reset flag the bar holds Save alone.
  EXPECT_NE(find<QToolButton>("templateEditorReset"), nullptr);
}

TEST_F(TemplateEditorScreen, AHostedEditorUsesItsCallersControllerAndSave) {
  const TemplateFetchResult fetched = runTask(TemplateService(QUrl(hostUrl())).fetchTemplateData());
  // The caller's own controller, living on the test's stack. The view borrows it and must be gone
  // before it is.
  TemplateEditorController caller(QStringLiteral("sm"), QStringLiteral("home"), TemplateData::fromJson(fetched.defaults),
                                  TemplateData::fromJson(fetched.defaults), fetched.rawSchema, fetched.schema);
  std::optional<TemplateData> handed;
  TemplateEditorOptions options;
  options.hosting.controller = &caller;
  // The hosted save is a coroutine that receives the template. It writes to a local by reference,
  // one more reason for the view to go before the test body ends.
  options.hosting.onSave = [&handed](TemplateData data) -> QCoro::Task<void> {
    handed = std::move(data);
    co_return;
  };
  // Forgets the fetch made above for the caller, so the empty list below proves that the hosted
  // editor loads nothing itself.
  server().clearRequests();
  open(std::move(options));
  ASSERT_TRUE(settled());
  EXPECT_EQ(view->controller(), &caller);
  EXPECT_TRUE(templatePaths().isEmpty());
  // These options leave showReset unset, and the button is then not built at all.
  EXPECT_EQ(find<QToolButton>("templateEditorReset"), nullptr);
  common_views_test::pressOnScreen(find<QToolButton>("templateEditorSave"));
  // The template is handed over before the coroutine has returned, so the wait also covers saving
  // going back to false.
  ASSERT_TRUE(waitUntil([&] { return handed.has_value() && !view->holder().state().saving; }));
  EXPECT_EQ(*handed, caller.data());
  // With a hosting caller the editor neither writes to the platform nor shows a saved notice; both
  // are left to the caller.
  EXPECT_TRUE(server().requests("PUT", QStringLiteral("/v1/stores/") + kAtlas).isEmpty());
  EXPECT_EQ(view->holder().state().notice.kind, TemplateEditorNotice::Kind::none);
  // Deleted here and not in TearDown, which runs after caller and handed have gone out of scope.
  delete view;
  view = nullptr;
}


// The descendants of `root` named `name` that are of type T.
template <typename T>
QList<T*> templateParts(const QObject* root, const char* name) {
  QList<T*> out;
  for (QWidget* widget : root->findChildren<QWidget*>(QString::fromLatin1(name)))
    if (auto* part = dynamic_cast<T*>(widget)) out.append(part);
  return out;
}

// The home page's main section with these components (JSON list).
fake_platform::Json templateHomeMain(const char* components) {
  return fake_platform::Json::parse(std::string(R"({"pages":{"home":{"sections":{"main":{"components":)") + components +
                                    "}}}}}");
}

// Fixture for the canvas and the catalog. openWith() starts from a known main section,
// catalogItem() brings a card into view, dragTo() and drop() send the mouse events, and
// mainTypes() reads the outcome from the controller's data. Positions are passed as global points,
// since the source and the target of a drag are different widgets.
class TemplateCanvasDrags : public TemplateEditorScreen {
 protected:
  void openWith(const char* mainComponents, QSize size = {1400, 900}) {
    // Stored before open(), because the editor reads the template while it loads; the window is
    // sized first since open() takes the view's size from it.
    storeTemplateData(templateHomeMain(mainComponents));
    window->resize(size);
    open();
    ASSERT_TRUE(settled());
    view->resize(size);
    // Drags aim at real positions, so the tiles must have been laid out. The list therefore needs
    // at least one component: an empty one would wait until the timeout.
    ASSERT_TRUE(waitUntil([&] { return !rootTiles().isEmpty() && rootTiles().first()->height() > 0; }));
  }
  // The visible tiles of main from top to bottom. findChildren follows the object tree, which need
  // not match the screen after a move or an insert, hence the sort by global height. Hidden tiles
  // are left out.
  [[nodiscard]] QList<TemplateRootTile*> rootTiles() const {
    QList<TemplateRootTile*> tiles;
    if (QWidget* card = find<QWidget>("templateSectionCard_main"))
      for (TemplateRootTile* tile : templateParts<TemplateRootTile>(card, "templateRootTile")) if (tile->isVisible()) tiles.append(tile);
    std::sort(tiles.begin(), tiles.end(), [](QWidget* a, QWidget* b) { return a->mapToGlobal(QPoint()).y() < b->mapToGlobal(QPoint()).y(); });
    return tiles;
  }
  // Read from the controller and not from the tiles, so it is right immediately after a drop,
  // before the canvas has caught up.
  [[nodiscard]] QStringList mainTypes() const {
    QStringList types;
    const TemplatePage* page = view->controller()->data().pages.find(QStringLiteral("home"));
    for (const TemplateComponent& component : page->sections.find(QStringLiteral("main"))->components) types.append(component.type);
    return types;
  }
  // The right panel's catalog card of `type`, its group opened.
  QWidget* catalogItem(const QString& type) {
    // The narrow and the wide layout have a catalog each, so the item is looked up inside the one
    // in use; in the narrow layout the sheet has to be on its catalog tab first.
    QWidget* catalog = find<QWidget>(narrowView() ? "templateEditorSheetCatalog" : "templateEditorRightPanelCatalog");
    QWidget* item = catalog->findChild<QWidget*>(QStringLiteral("templateCatalogItem_") + type);
    QWidget* group = item;
    while (group && !group->objectName().startsWith(u"templateCatalogGroup_")) group = group->parentWidget();
    // An item in a closed group has no usable place on screen, so its group is found by walking up
    // the parents and opened. The EXPECT that follows is not an ASSERT because this function
    // returns a value.
    group->findChild<QToolButton*>(QStringLiteral("templateCatalogGroupHeader"))->setChecked(true);
    EXPECT_TRUE(waitUntil([&] { return item->isVisible() && item->height() > 0; }));
    return item;
  }
  bool narrowView() const { return view->narrow(); }
  // Presses `source`, moves past the start distance and then over `at` (global).
  void dragTo(QWidget* source, QPoint at) {
    const QPoint start = source->rect().center();
    QTest::mousePress(source, Qt::LeftButton, {}, start);
    QTest::mouseMove(source, start + QPoint(12, 12));
    QTest::mouseMove(source, source->mapFromGlobal(at));
  }
  void drop(QWidget* source, QPoint at) { QTest::mouseRelease(source, Qt::LeftButton, {}, source->mapFromGlobal(at)); }
  static QPoint centreOf(QWidget* widget) { return widget->mapToGlobal(widget->rect().center()); }
};

// In Arabic a component's name, and a catalog item's name and type, sit at
// the start beside their icon (the right), whatever their script.
TEST_F(TemplateCanvasDrags, InArabicTheNamesSitAtTheStartBesideTheirIcons) {
  const AppLocale before = LocaleSettings::instance().currentLocale();
  // Puts back both the application's locale and the setting, also when an ASSERT leaves the test
  // early; SetUp sets just the setting for the next test.
  const auto restore = qScopeGuard([before] {
    applyLocaleToApplication(before);
    test_support::runTask(LocaleSettings::instance().setLocale(before));
  });
  applyLocaleToApplication(AppLocale::ar);
  test_support::runTask(LocaleSettings::instance().setLocale(AppLocale::ar));
  // The window was made in SetUp, before the switch to Arabic, so it is given its direction
  // explicitly.
  window->setLayoutDirection(Qt::RightToLeft);
  openWith(R"([{"type":"hero","instanceId":"a"}])");
  const QList<DataLabel*> names = templateParts<DataLabel>(rootTiles().at(0), "templateCardName");
  ASSERT_FALSE(names.isEmpty());
  EXPECT_TRUE(names.first()->alignment() & Qt::AlignRight) << names.first()->dataText().toStdString();
  QWidget* item = catalogItem(QStringLiteral("image"));
  // Other labels of the item, if it has them, are filtered out: those showing data are DataLabels.
  QList<const DataLabel*> labels;
  for (const QLabel* label : item->findChildren<QLabel*>())
    if (const auto* data = dynamic_cast<const DataLabel*>(label)) labels.append(data);
  // Checked before the loop, which would pass without testing anything on an empty list.
  ASSERT_EQ(labels.size(), 2) << "the name and the type";
  for (const DataLabel* label : labels) EXPECT_TRUE(label->alignment() & Qt::AlignRight) << label->dataText().toStdString();
}

TEST_F(TemplateCanvasDrags, ACatalogItemDroppedOnTheThirdRootTileLandsBeforeIt) {
  openWith(R"([{"type":"hero","instanceId":"a"},{"type":"hero","instanceId":"b"},{"type":"footer","instanceId":"c"}])");
  ASSERT_EQ(rootTiles().size(), 3);
  QWidget* item = catalogItem(QStringLiteral("image"));
  // The widget itself is kept, to show at the end that the insert moved this tile and did not
  // build a new one.
  TemplateRootTile* third = rootTiles().at(2);
  QSignalSpy counts(view->drags(), &TemplateDragManager::countChanged);
  dragTo(item, centreOf(third));
  ASSERT_TRUE(view->drags()->dragging());
  ASSERT_NE(view->drags()->feedback(), nullptr);
  // The overlay belongs to the hovered tile and marks where the item would land; it has to go out
  // again after the drop.
  TemplateInsertOverlay* overlay = templateParts<TemplateInsertOverlay>(third, "templateInsertOverlay").value(0);
  EXPECT_TRUE(overlay->hovering());
  drop(item, centreOf(third));
  // Dropped on index 2, the image takes index 2 and the footer moves on to 3.
  EXPECT_EQ(mainTypes(), (QStringList{"hero", "hero", "image", "footer"}));
  // The new component is selected right after the drop.
  EXPECT_EQ(view->controller()->selection().component, 2);
  // One start, one end; the feedback has gone and the tile kept its state.
  EXPECT_EQ(counts.size(), 2);
  EXPECT_EQ(view->drags()->count(), 0);
  EXPECT_EQ(view->drags()->feedback(), nullptr);
  EXPECT_FALSE(overlay->hovering());
  ASSERT_TRUE(waitUntil([&] { return rootTiles().size() == 4; }));
  // The footer's tile is now the fourth, and still the same widget.
  EXPECT_EQ(rootTiles().at(3), third);
}

TEST_F(TemplateCanvasDrags, EscapeCancelsAndEachDragReportsOneEnd) {
  openWith(R"([{"type":"hero","instanceId":"a"},{"type":"footer","instanceId":"c"}])");
  QWidget* item = catalogItem(QStringLiteral("image"));
  QSignalSpy counts(view->drags(), &TemplateDragManager::countChanged);
  dragTo(item, centreOf(rootTiles().at(1)));
  ASSERT_EQ(view->drags()->count(), 1);
  // The screen's one count is its session's.
  EXPECT_EQ(view->drags()->session().count(), 1);
  // The key goes to the window and not to the pressed card: Escape works without the card having
  // the keyboard focus.
  QTest::keyClick(window.get(), Qt::Key_Escape);
  EXPECT_FALSE(view->drags()->dragging());
  // The button is still down after Escape. Neither its release nor a further cancel may drop the
  // item or report a second end.
  drop(item, centreOf(rootTiles().at(1)));
  view->drags()->cancel();
  EXPECT_EQ(mainTypes(), (QStringList{"hero", "footer"}));
  // One signal for the start with count 1 and one for the end with count 0, although three things
  // tried to end the drag.
  ASSERT_EQ(counts.size(), 2);
  EXPECT_EQ(counts.at(0).at(0).toInt(), 1);
  EXPECT_EQ(counts.at(1).at(0).toInt(), 0);
  // A press released without moving is a tap: it selects and drags nothing.
  QWidget* card = templateParts<TemplateComponentCard>(rootTiles().at(1), "templateComponentCard").value(0);
  QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(card->width() / 2, card->height() / 2));
  EXPECT_EQ(view->controller()->selection().component, 1);
  EXPECT_EQ(counts.size(), 2);
}

// The slot allows 2 children and has 2, so it starts full.
TEST_F(TemplateCanvasDrags, AFullSlotTakesOnlyItsOwnChildren) {
  openWith(R"([{"type":"custom","instanceId":"box","code":"","slotsSchema":{"items":{"name":"Items","maxChildren":2}},
               "slots":{"items":[{"type":"hero","instanceId":"s1"},{"type":"footer","instanceId":"s2"}]}}])");
  QWidget* slot = find<QWidget>("templateSlot_items");
  ASSERT_NE(slot, nullptr);
  // No gap target between full children; the end shows the full marker.
  QList<TemplateDropBox*> boxes = templateParts<TemplateDropBox>(slot, "templateDropBox");
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_EQ(boxes.first()->look(), TemplateDropLook::slotFull);
  QList<TemplateComponentCard*> children = templateParts<TemplateComponentCard>(slot, "templateComponentCard");
  ASSERT_EQ(children.size(), 2);
  // Sorted by position on screen, so index 0 is the upper child whatever the order in the object
  // tree.
  std::sort(children.begin(), children.end(), [](QWidget* a, QWidget* b) { return a->mapToGlobal(QPoint()).y() < b->mapToGlobal(QPoint()).y(); });
  // Taken before any drag, so both drags aim at the same point.
  const QPoint firstChild = centreOf(children.at(0));

  QWidget* item = catalogItem(QStringLiteral("image"));
  dragTo(item, firstChild);
  // The refusal shows while hovering already: the child's overlay does not light up for a foreign
  // item.
  EXPECT_FALSE(templateParts<TemplateInsertOverlay>(children.at(0)->parentWidget(), "templateInsertOverlay").value(0)->hovering());
  drop(item, firstChild);
  // Walks down from the controller's data on each call and keeps no reference between calls,
  // because a drop changes the lists it reads.
  const auto slotTypes = [&] {
    QStringList types;
    const TemplateComponent& box = view->controller()->data().pages.find(QStringLiteral("home"))->sections.find(QStringLiteral("main"))->components.first();
    for (const TemplateComponent& child : *box.slotComponents->find(QStringLiteral("items"))) types.append(child.type);
    return types;
  };
  EXPECT_EQ(slotTypes(), (QStringList{"hero", "footer"}));

  // Its own second child goes before the first.
  dragTo(children.at(1), firstChild);
  drop(children.at(1), firstChild);
  EXPECT_EQ(slotTypes(), (QStringList{"footer", "hero"}));
  EXPECT_EQ(view->drags()->count(), 0);
}

TEST_F(TemplateCanvasDrags, ADragHeldNearTheCanvasBottomScrollsTenPixelsEveryFiftyMilliseconds) {
  QString many = QStringLiteral("[");
  // Thirty components give a page longer than the canvas. The first arg puts a comma before each
  // entry but the first, the second makes the ids h0 to h29.
  for (int i = 0; i < 30; ++i) many += QStringLiteral(R"(%1{"type":"hero","instanceId":"h%2"})").arg(i ? "," : "").arg(i);
  many += u']';
  openWith(many.toUtf8().constData(), {1400, 700});
  auto* scroll = find<QScrollArea>("templateEditorCanvas");
  QScrollBar* bar = scroll->verticalScrollBar();
  // The steps below set the bar to 100, which needs that much room to scroll.
  ASSERT_TRUE(waitUntil([&] { return bar->maximum() > 100; }));
  QWidget* item = catalogItem(QStringLiteral("image"));
  // Created after the last wait of this test; from here on time moves by advance(), which makes
  // the pixel counts exact.
  timing::TestClock clock;
  // 20 pixels above the lower edge, inside the zone that scrolls.
  const QPoint nearBottom = scroll->mapToGlobal(QPoint(scroll->width() / 2, scroll->height() - 20));
  dragTo(item, nearBottom);
  // Entering the zone does not scroll at once; the first step comes after a full interval.
  EXPECT_EQ(bar->value(), 0);
  clock.advance(std::chrono::milliseconds(50));
  EXPECT_EQ(bar->value(), 10);
  clock.advance(std::chrono::milliseconds(50));
  EXPECT_EQ(bar->value(), 20);
  // On to the end of the content, and no further.
  const int ticks = (bar->maximum() - 20 + 9) / 10;
  clock.advance(std::chrono::milliseconds(50) * ticks);
  EXPECT_EQ(bar->value(), bar->maximum());
  // Out of the zone it stops.
  bar->setValue(100);
  // The drag goes on, but its pointer is now at the middle of the canvas: four intervals pass
  // without a step.
  QTest::mouseMove(item, item->mapFromGlobal(scroll->mapToGlobal(scroll->rect().center())));
  clock.advance(std::chrono::milliseconds(200));
  EXPECT_EQ(bar->value(), 100);
  // Back in the zone and released: the release ends the drag and the scrolling.
  QTest::mouseMove(item, item->mapFromGlobal(nearBottom));
  clock.advance(std::chrono::milliseconds(50));
  EXPECT_EQ(bar->value(), 110);
  // Released 40 pixels below the canvas. If the timer outlived the drag, the bar would move past
  // 110 during the next 200 ms.
  drop(item, scroll->mapToGlobal(QPoint(scroll->width() / 2, scroll->height() + 40)));
  clock.advance(std::chrono::milliseconds(200));
  EXPECT_EQ(bar->value(), 110);
}

TEST_F(TemplateCanvasDrags, BelowSixHundredTheFrameIs95PercentAndALongPressDragsAndFoldsTheSheet) {
  openWith(R"([{"type":"hero","instanceId":"a"}])", {500, 900});
  // 95 percent of 500 is 475, and changing the breakpoint to lg below does not change it: in a
  // narrow view the width alone decides.
  EXPECT_EQ(view->canvas()->frame()->width(), 475);
  view->controller()->setBreakpoint(QStringLiteral("lg"));
  EXPECT_EQ(view->canvas()->frame()->width(), 475);
  view->controller()->selectComponent(0, QStringLiteral("main"), 0);
  QWidget* sheet = find<QWidget>("templateEditorSheet");
  // Waited out before the test clock is created, so the sheet's rise to 360 is over when time is
  // taken in hand.
  ASSERT_TRUE(waitUntil([&] { return sheet->maximumHeight() == 900 * 4 / 10; }));
  // The selection has brought up the properties, so the sheet is switched to its catalog before an
  // item is looked up there.
  common_views_test::pressOnScreen(find<QToolButton>("templateEditorSheetTab0"));
  QWidget* item = catalogItem(QStringLiteral("image"));
  // With nothing selected a tap on the card adds nothing.
  view->controller()->clearSelection();
  timing::TestClock clock;
  // A short press is no drag.
  QTest::mousePress(item, Qt::LeftButton, {}, item->rect().center());
  clock.advance(std::chrono::milliseconds(300));
  QTest::mouseRelease(item, Qt::LeftButton, {}, item->rect().center());
  // The time after the release shows that letting go also ends the wait for a long press; no drag
  // may start late.
  clock.advance(std::chrono::milliseconds(300));
  EXPECT_FALSE(view->drags()->dragging());
  QTest::mousePress(item, Qt::LeftButton, {}, item->rect().center());
  // The pointer has not moved at all: in the narrow layout, holding for this time is what starts
  // the drag.
  clock.advance(TemplateDragManager::kLongPress);
  EXPECT_TRUE(view->drags()->dragging());
  // A little more than the 300 ms the sheet takes, so it is fully folded to its strip and the
  // canvas is free to drop on.
  clock.advance(std::chrono::milliseconds(320));
  EXPECT_EQ(sheet->maximumHeight(), TemplateEditorView::kSheetStripHeight);
  // Cancelled before the release, so the item is not dropped and the count returns to 0.
  QTest::keyClick(window.get(), Qt::Key_Escape);
  QTest::mouseRelease(item, Qt::LeftButton, {}, item->rect().center());
  EXPECT_EQ(view->drags()->count(), 0);
}

TEST_F(TemplateCanvasDrags, TilesAreKeptByInstanceIdAndAnEditRedrawsOnlyItsOwn) {
  openWith(R"([{"type":"custom","instanceId":"box","code":"","slotsSchema":{"items":{}},"slots":{"items":[]}},
               {"type":"hero","instanceId":"b"},{"type":"footer","instanceId":"c"}])");
  TemplateRootTile* box = rootTiles().at(0);
  // Looks at visibility and not at existence, so it holds whether a collapsed tile hides its slot
  // blocks or removes them.
  const auto slotsShown = [&] {
    QList<QWidget*> blocks = box->findChildren<QWidget*>(QStringLiteral("templateSlotBlock"));
    return std::any_of(blocks.begin(), blocks.end(), [](QWidget* block) { return block->isVisible(); });
  };
  EXPECT_TRUE(slotsShown());
  box->setExpanded(false);
  EXPECT_FALSE(slotsShown());
  // The target index is counted before the component is taken out: 3 is the end of the three, and
  // the box ends up last, at index 2.
  view->controller()->moveComponent(0, QStringLiteral("main"), 0, 0, QStringLiteral("main"), 3);
  ASSERT_TRUE(waitUntil([&] { return rootTiles().size() == 3 && rootTiles().at(2) == box; }));
  // Being collapsed is state of the widget and not of the template, so it survives the move just
  // because the tile is reused.
  EXPECT_FALSE(box->expanded());
  // After the move, index 0 is the hero with id b.
  view->controller()->selectComponent(0, QStringLiteral("main"), 0);
  view->controller()->updateComponentProperty(QStringLiteral("title"), quelva::Json(QStringLiteral("Welcome")));
  // One of the three tiles was redrawn; the others, the collapsed box among them, were left alone.
  EXPECT_EQ(view->canvas()->redrawnTiles(), 1);
  // The label is looked up afresh on each try, as the redraw may have replaced it.
  ASSERT_TRUE(waitUntil([&] {
    DataLabel* name = templateParts<DataLabel>(rootTiles().at(0), "templateCardName").value(0);
    return name && name->isVisible() && name->dataText() == u"Welcome";
  }));
}

TEST_F(TemplateCanvasDrags, TheDuplicateMenuCopiesInPlaceOrToAnotherPagesSection) {
  openWith(R"([{"type":"hero","instanceId":"a"}])");
  // The entry of that name in the open menu.
  const auto entry = [&](const char* name) -> QPushButton* {
    for (QPushButton* button : window->findChildren<QPushButton*>(QString::fromLatin1(name)))
      if (button->isVisible()) return button;
    return nullptr;
  };
  // The card's shown duplicate button: a redrawn card hides its old one until
  // it is deleted.
  const auto openMenu = [&] {
    QToolButton* button = nullptr;
    if (!waitUntil([&] {
          for (QToolButton* shown : rootTiles().at(0)->findChildren<QToolButton*>(QStringLiteral("templateCardDuplicate")))
            if (shown->isVisible()) button = shown;
          return button != nullptr;
        }))
      return false;
    common_views_test::pressOnScreen(button);
    return !::testing::Test::HasFatalFailure() &&
           waitUntil([&] { return entry("templateDuplicateInPlace") != nullptr; });
  };
  ASSERT_TRUE(openMenu());
  ASSERT_NE(entry("templateDuplicateTo_landing_page_main"), nullptr);
  ASSERT_NO_FATAL_FAILURE(common_views_test::pressOnScreen(entry("templateDuplicateTo_landing_page_main")));
  // Points into the controller's data, so it is used before the next edit. The copy is appended
  // after what the landing page already had, and the home page is unchanged.
  const TemplatePage* landing = view->controller()->data().pages.find(QStringLiteral("landing_page"));
  EXPECT_EQ(landing->sections.find(QStringLiteral("main"))->components.last().type, u"hero");
  EXPECT_EQ(mainTypes(), (QStringList{"hero"}));
  // The first menu and its layers must be gone, or the second round could find the old entry or
  // press on a layer that still covers the card.
  ASSERT_TRUE(waitUntil([&] {
    return entry("templateDuplicateInPlace") == nullptr && common_views_test::menuLayersGone(*window);
  }));
  ASSERT_TRUE(openMenu());
  ASSERT_NO_FATAL_FAILURE(common_views_test::pressOnScreen(entry("templateDuplicateInPlace")));
  EXPECT_EQ(mainTypes(), (QStringList{"hero", "hero"}));
}

// Stands in for the AI dialogs: it records each request and answers with a result the test has
// prepared, without showing anything.
class TemplateAiOpenerDouble final : public TemplateAiComponentOpener {
 public:
  // The answer is given before open() returns, so result has to be filled in before the button is
  // pressed, and the component is there as soon as the press is over.
  void open(QWidget*, TemplateAiComponentRequest request, std::function<void(TemplateAiComponentResult)> onResult) override {
    requests.append(std::move(request));
    onResult(result);
  }
  QList<TemplateAiComponentRequest> requests;
  TemplateAiComponentResult result;
};

TEST_F(TemplateCanvasDrags, TheSectionsAiButtonAddsTheGeneratedComponentAtTheTop) {
  TemplateAiOpenerDouble opener;
  opener.result.code = QStringLiteral("<div>{{title}}</div>");
  opener.result.propsSchema = templateTestJson(R"({"heading":{"type":"string"}})");
  opener.result.props = templateTestJson(R"({"heading":"Bienvenue"})");
  // A title of blanks counts as none: the added component gets no title at all, not one made of
  // spaces.
  opener.result.title = QStringLiteral("  ");
  storeTemplateData(templateHomeMain(R"([{"type":"hero","instanceId":"a"}])"));
  // Opened by hand because openWith() does not take options.
  TemplateEditorOptions options;
  options.aiOpener = &opener;
  open(std::move(options));
  ASSERT_TRUE(settled());
  ASSERT_TRUE(waitUntil([&] { return find<QWidget>("templateSectionCard_main") != nullptr; }));
  common_views_test::pressOnScreen(
      find<QWidget>("templateSectionCard_main")->findChild<QToolButton*>(QStringLiteral("templateSectionAi")));
  ASSERT_EQ(opener.requests.size(), 1);
  // No current code in the request means a new component, not a change to an existing one.
  EXPECT_FALSE(opener.requests.first().currentCode.has_value());
  // The generated component goes in before the hero, and is selected, which is how it is read
  // below.
  EXPECT_EQ(mainTypes(), (QStringList{"custom", "hero"}));
  const TemplateComponent added = *view->controller()->selectedComponent();
  EXPECT_EQ(added.code, opener.result.code);
  EXPECT_EQ(added.props.value(QStringLiteral("heading")), quelva::Json(QStringLiteral("Bienvenue")));
  EXPECT_FALSE(added.title.has_value());
}

// The editor's own AI dialogs ask the platform through the actions the
// caller hands; a caller without them gets an editor that offers no AI.
TEST_F(TemplateCanvasDrags, TheOwnAiAsksThroughTheHandedActionsAndWithoutThemIsNotOffered) {
  storeTemplateData(templateHomeMain(R"([{"type":"hero","instanceId":"a"}])"));
  // Null while the card has not been drawn yet, so the callers wait for it first.
  const auto sectionAi = [&] {
    QWidget* card = find<QWidget>("templateSectionCard_main");
    return card ? card->findChild<QToolButton*>(QStringLiteral("templateSectionAi")) : nullptr;
  };
  open(TemplateEditorOptions{});
  ASSERT_TRUE(settled());
  ASSERT_TRUE(waitUntil([&] { return sectionAi() != nullptr; }));
  EXPECT_EQ(view->aiOpener(), nullptr);
  // The button exists but is hidden. isVisibleTo asks whether it would show along with the window,
  // so the result does not depend on the window being on screen.
  EXPECT_FALSE(sectionAi()->isVisibleTo(window.get()));
  delete view;
  view = nullptr;

  quelva::Actions actions(*http);
  TemplateEditorOptions options;
  // No opener is handed, just the actions; the editor then brings its own dialogs.
  options.aiActions = &actions;
  open(std::move(options));
  view->show();  // the window was already shown
  ASSERT_TRUE(settled());
  ASSERT_TRUE(waitUntil([&] { return sectionAi() != nullptr; }));
  ASSERT_TRUE(sectionAi()->isVisibleTo(window.get()));
  common_views_test::pressOnScreen(sectionAi());
  // Found by type among the window's descendants; the press has opened it without blocking the
  // test.
  auto* dialog = window->findChild<AICustomComponentDialog*>();
  ASSERT_NE(dialog, nullptr);
  dialog->promptEditor()->setPlainText(QStringLiteral("A welcome card"));
  dialog->generate();
  // The component is added when the platform's reply has come back, hence the wait.
  ASSERT_TRUE(waitUntil([&] { return mainTypes().size() == 2; }));
  EXPECT_EQ(mainTypes(), (QStringList{"custom", "hero"}));
  const QList<fake_platform::Request> sent =
      server().requests("POST", QStringLiteral("/v1/actions/generateCustomComponentCode"));
  // One generate sends one request, carrying the store being edited and the prompt as typed.
  ASSERT_EQ(sent.size(), 1);
  const quelva::Json body = quelva::Json::parse(sent.first().body);
  EXPECT_EQ(body.value(QStringLiteral("storeId")), quelva::Json(kAtlas));
  EXPECT_EQ(body.value(QStringLiteral("input")), quelva::Json(QStringLiteral("A welcome card")));
}

// The hook belongs to the object that set it. When a second sheet has taken over, the first one's
// late clear must not remove the second's hook; clearing by the current owner does.
TEST(TemplateDragManager, ASheetClearsTheCollapseHookOnlyWhenItIsItsOwn) {
  QWidget screen;
  TemplateEditorController editor(QStringLiteral("sm"), QStringLiteral("home"), TemplateData{}, TemplateData{},
                                  quelva::Json::object(), TemplateSchema{});
  TemplateDragManager drags(&screen, editor);
  QObject first;
  QObject second;
  int collapsed = 0;
  drags.setCollapseHook(&first, [&] { ++collapsed; });
  drags.setCollapseHook(&second, [&] { collapsed += 10; });
  drags.clearCollapseHook(&first);
  EXPECT_TRUE(drags.hasCollapseHook());
  drags.clearCollapseHook(&second);
  EXPECT_FALSE(drags.hasCollapseHook());
}

TEST(TemplateCanvasValues, LayoutPropsAndSlotCapacity) {
  const auto component = [](const char* json) { return TemplateComponent::fromJson(templateTestJson(json)); };
  // One component with its breakpoint, followed by the columns, the gap and the row direction
  // expected for it.
  struct Case {
    const char* json;
    const char* breakpoint;
    int columns;
    double gap;
    bool row;
  };
  // Columns are held between 1 and 12 (0 gives 1, 20 gives 12) and cut to whole numbers (2.9 gives
  // 2); a text "3" is no number and gives 1. The gap is 4 when not given and may be negative.
  // Per-breakpoint values with none for sm give the lg one before md (4, not 3), or md when it
  // stands alone (6). A flex has 1 column whatever its props say.
  const Case cases[] = {
      {R"({"type":"grid","props":{"columns":0,"gap":20}})", "sm", 1, 20, false},
      {R"({"type":"grid","props":{"columns":20}})", "sm", 12, 4, false},
      {R"({"type":"grid","props":{"columns":2.9,"gap":-5}})", "md", 2, -5, false},
      {R"({"type":"grid","props":{"columns":{"md":3,"lg":4},"gap":{"md":6}}})", "sm", 4, 6, false},
      {R"({"type":"grid","props":{"columns":"3"}})", "lg", 1, 4, false},
      {R"({"type":"flex","props":{"columns":5,"direction":{"sm":"row"}}})", "sm", 1, 4, true},
      {R"({"type":"flex","props":{"direction":"wrap"}})", "sm", 1, 4, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    const TemplateComponent value = component(c.json);
    EXPECT_EQ(templateLayoutColumns(value, QString::fromLatin1(c.breakpoint)), c.columns);
    EXPECT_EQ(templateLayoutGap(value, QString::fromLatin1(c.breakpoint)), c.gap);
    EXPECT_EQ(templateLayoutRowDirection(value, QString::fromLatin1(c.breakpoint)), c.row);
  }
  // Four limits: 2 with 2 children is full, 0 is full even without children, no limit is never
  // full, and the text "2" is not taken as a limit although 2 children are there.
  const TemplateComponent owner = component(
      R"({"type":"custom","slotsSchema":{"two":{"maxChildren":2},"none":{"maxChildren":0},"open":{},"odd":{"maxChildren":"2"}},
          "slots":{"two":[{"type":"a"},{"type":"b"}],"odd":[{"type":"a"},{"type":"b"}]}})");
  EXPECT_TRUE(templateSlotFull(owner, QStringLiteral("two")));
  EXPECT_TRUE(templateSlotFull(owner, QStringLiteral("none")));
  EXPECT_FALSE(templateSlotFull(owner, QStringLiteral("open")));
  EXPECT_FALSE(templateSlotFull(owner, QStringLiteral("odd")));
  // At 500 the breakpoint does not count and the frame takes 95 percent; at 1400 it does, with 420
  // for sm and 840 for xl.
  EXPECT_EQ(TemplateCanvas::frameWidth(500, QStringLiteral("lg")), 475);
  EXPECT_EQ(TemplateCanvas::frameWidth(1400, QStringLiteral("sm")), 420);
  EXPECT_EQ(TemplateCanvas::frameWidth(1400, QStringLiteral("xl")), 840);
}

TEST(TemplateCatalog, SortsByCategoryThenNameAndFiltersOnNameTypeOrCategory) {
  // Each name differs from its type and category, so a query can match through one of the three
  // alone: Picture is the image, Banner the hero.
  const TemplateSchema schema = TemplateSchema::fromMap(templateTestJson(R"({"components":{
      "navbar":{"name":"Navigation bar","category":"layout"},
      "hero":{"name":"Banner","category":"content"},
      "footer":{"name":"Footer","category":"layout"},
      "image":{"name":"Picture","category":"media"}}})"));
  // Writes each group as its category, a colon and its types in order, so "layout:footer,navbar"
  // checks the grouping and the sorting at once.
  const auto shown = [&](const char* query) {
    QStringList out;
    for (const TemplateCatalogGroup& group : templateCatalogGroups(schema, QString::fromUtf8(query))) {
      QStringList types;
      for (const TemplateCatalogItem& item : group.items) types.append(item.type);
      out.append(group.category + u':' + types.join(u','));
    }
    return out;
  };
  EXPECT_EQ(shown(""), (QStringList{"content:hero", "layout:footer,navbar", "media:image"}));
  // Matches the category, regardless of case; "pict" then matches through a name and "hero"
  // through a type. Groups left without items are not listed.
  EXPECT_EQ(shown("LAY"), (QStringList{"layout:footer,navbar"}));
  EXPECT_EQ(shown("pict"), (QStringList{"media:image"}));
  EXPECT_EQ(shown("hero"), (QStringList{"content:hero"}));
  EXPECT_TRUE(shown("zzz").isEmpty());
}

TEST(TemplateMerge, StoredOverDefaults) {
  struct Case {
    const char* name;
    const char* stored;
    const char* defaults;
    const char* merged;
  };
  // Objects merge member by member and the stored value wins: home's x becomes 2 while y stays 1,
  // and version 9 replaces 1 while name stays. An array is replaced whole, so [3] over [1,2] gives
  // [3]. So is a section: a stored main without components removes the default hero, while the
  // footer it does not mention stays. Pages and sections found only in the store are added.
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
      {"OtherMembersOfTheStoredTemplateAndItsPagesStay",
       R"({"version":9,"pages":{"home":{"title":"Accueil","props":{"x":2}}}})",
       R"({"pages":{"home":{"props":{"x":1},"sections":{},"title":"Home"}},"props":{},"version":1,"name":"base"})",
       R"({"pages":{"home":{"props":{"x":2},"sections":{},"title":"Accueil"}},"props":{},"version":9,"name":"base"})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const quelva::Json defaults = templateTestJson(c.defaults);
    EXPECT_EQ(mergeTemplateData(templateTestJson(c.stored), defaults), templateTestJson(c.merged));
    // The merge works on its own copy: the defaults passed in are unchanged, which the editor
    // needs to be able to reset to them.
    EXPECT_EQ(defaults, templateTestJson(c.defaults));
  }
  // With nothing stored the defaults come back as they are, even without props; the same defaults
  // are refused below once there is a stored template to lay over them.
  EXPECT_EQ(mergeTemplateData(std::nullopt, templateTestJson(R"({"pages":{}})")), templateTestJson(R"({"pages":{}})"));
  EXPECT_THROW((void)mergeTemplateData(templateTestJson(R"({"props":{}})"), templateTestJson(R"({"pages":{}})")),
               LocalizedFailure);
}

// The underscore is dropped and each word begins with a capital; a single word just gets its
// capital.
TEST(TemplatePageTitle, PascalCase) {
  EXPECT_EQ(templatePageTitle(QStringLiteral("landing_page")), u"LandingPage");
  EXPECT_EQ(templatePageTitle(QStringLiteral("home")), u"Home");
}

}  // namespace
}  // namespace ravureda
