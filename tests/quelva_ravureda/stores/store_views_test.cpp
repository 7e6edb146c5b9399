/*
 * Tests the store shell from its plain rules up to its widgets. The first tests call free
 * functions with hand-made stores: which navigation entries a user gets, which one is marked, how
 * zoom steps. The later ones use the StoreViewsTest fixture, where events go to the stores holder,
 * widgets get their collaborators through a StoreShellContext, and writes are checked as PUT
 * requests in the fake server's log. The context reads the fixture's user id and remote config
 * through callbacks, so a test changes them simply by assigning the fields. Writes finish
 * asynchronously, so a test waits for them before it looks.
 */
#include "quelva/configs/app_config.h"
#include "quelva/core/json_raw.h"
#include "quelva/files/file_object.h"
#include "quelva/files/file_service.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_app_bar_actions.h"
#include "quelva_ravureda/i18n/strings_app_auth.h"
#include "quelva_ravureda/i18n/strings_app_bar_actions.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_settings_view.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/core/preferences_store.h"
#include "quelva_ravureda/src/router/route_groups.h"
#include "quelva_ravureda/src/router/router.h"
#include "quelva_ravureda/src/settings/settings_bloc.h"
#include "quelva_ravureda/src/store_settings/widgets/modular_countries_widget.h"
#include "quelva_ravureda/src/store_settings/widgets/modular_members_widget.h"
#include "quelva_ravureda/src/stores/bloc/store_onboarding_bloc.h"
#include "quelva_ravureda/src/stores/stores_router_facts.h"
#include "quelva_ravureda/src/stores/views/store_shell_context.h"
#include "quelva_ravureda/src/stores/views/widgets/navigation_sidebar.h"
#include "quelva_ravureda/src/stores/views/widgets/profile_icon_button.h"
#include "quelva_ravureda/src/stores/views/widgets/store_error_state.h"
#include "quelva_ravureda/src/stores/views/widgets/store_header.h"
#include "quelva_ravureda/src/stores/widgets/store_onboarding_helper.h"
#include "quelva_ravureda/src/stores/widgets/store_logo_field.h"
#include "quelva_ravureda/src/stores/widgets/store_onboarding_view.h"
#include "tests/support/png_bytes.h"
#include "tests/quelva_ravureda/core/test_opened_urls.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/quelva_ravureda/router/test_router_session.h"
#include "tests/quelva_ravureda/settings/test_locale_target.h"
#include "tests/quelva_ravureda/stores/stores_test_support.h"
#include "tests/support/global_state_guard.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace ravureda {
namespace {

using common_views_test::pressOnScreen;

using namespace stores_testing;

// ---- who sees which entry ---------------------------------------------------

quelva::Store storeWithMember(quelva::StoreMemberRole role, QStringList scopes) {
  // The store belongs to "owner", who is not in the member map; role and scopes go to "member"
  // alone. A test picks between the two by the user id it asks the gates for.
  quelva::Store store;
  store.id = QStringLiteral("s1");
  store.userId = QStringLiteral("owner");
  quelva::StoreMember member;
  member.userId = QStringLiteral("member");
  member.role = role;
  member.scopes = std::move(scopes);
  store.members.insert(member.userId, member);
  return store;
}

// Keeps the order of the entries, so comparing the result checks their sequence as well as their
// presence.
QStringList keysOf(const QList<NavigationEntry>& entries) {
  QStringList out;
  for (const NavigationEntry& entry : entries) out.append(entry.key);
  return out;
}

// One row of expectations. The role is given to "member", while user is the one whose view is
// computed, so for the owner's row the role has no bearing on that user. The name becomes part of
// the test's name and must therefore be letters, digits or underscores.
struct RoleCase {
  const char* name;
  quelva::StoreMemberRole role;
  QString user;
  QStringList sidebar;
  QStringList bottomBar;
  QStringList createMenu;
  QStringList moreMenu;
};

class NavigationGates : public ::testing::TestWithParam<RoleCase> {};

// The scopes are left empty for each row, so what a member sees here comes from the role alone.
// The sidebar is compared as one list, its sections followed by its bottom entries.
TEST_P(NavigationGates, ShowTheEntriesTheRoleAndScopesAllow) {
  const RoleCase& c = GetParam();
  const quelva::Store store = storeWithMember(c.role, {});
  const StoreGates gates = StoreGates::of(store, c.user);
  const QString pattern = QStringLiteral("/stores/:storeId");
  EXPECT_EQ(keysOf(sidebarSectionEntries(gates, store.id, pattern)) + keysOf(sidebarBottomEntries(gates, store.id, pattern)),
            c.sidebar);
  EXPECT_EQ(keysOf(bottomBarEntries(gates, store.id, pattern, QStringLiteral("/stores/s1"))), c.bottomBar);
  EXPECT_EQ(keysOf(createMenuEntries(gates, store.id)), c.createMenu);
  EXPECT_EQ(keysOf(moreMenuEntries(gates, store.id, pattern)), c.moreMenu);
}

// The owner's whole sidebar in display order. "insights" is not among them: it is reached through
// the more menu, as the owner's row below expects.
const QStringList kAllSections = {"overview", "products",     "orders", "pos",     "landingPages",
                                  "templates", "shipping", "integrations", "media", "settings"};

// The lists are independent of each other: the confirmer's create menu still holds "createImage",
// although the confirmer's bottom bar has no "create" entry and shows "leaderboard" instead.
INSTANTIATE_TEST_SUITE_P(
    Roles, NavigationGates,
    ::testing::Values(
        RoleCase{"owner", quelva::StoreMemberRole::editor, QStringLiteral("owner"), kAllSections,
                 {"overview", "products", "create", "orders", "more"},
                 {"createProduct", "createOrder", "createCategory", "createMember", "createImage"},
                 {"pos", "landingPages", "insights", "templates", "shipping", "integrations", "media", "settings"}},
        // The media library needs no scope: every member reaches it.
        RoleCase{"editorWithoutScopes", quelva::StoreMemberRole::editor, QStringLiteral("member"), {"media"},
                 {"create", "more"}, {"createImage"}, {"media"}},
        RoleCase{"confirmerWithoutScopes", quelva::StoreMemberRole::confermer, QStringLiteral("member"), {"media"},
                 {"more", "leaderboard"}, {"createImage"}, {"leaderboard", "media"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Selection is decided from the route pattern, with :storeId left unfilled, not from a real
// address. The owner is used because all entries are then present, so an empty result means that
// nothing is marked and not that the entry is hidden.
TEST(NavigationSelection, SubPagesMarkProductsButNotSettingsAndAnalyticsMarksMore) {
  const quelva::Store store = storeWithMember(quelva::StoreMemberRole::editor, {});
  const StoreGates owner = StoreGates::of(store, QStringLiteral("owner"));
  const auto selected = [&](const QList<NavigationEntry>& entries) {
    QStringList out;
    for (const NavigationEntry& entry : entries)
      if (entry.selected) out.append(entry.key);
    return out;
  };
  const auto sidebar = [&](const QString& pattern) {
    return selected(sidebarSectionEntries(owner, store.id, pattern) + sidebarBottomEntries(owner, store.id, pattern));
  };
  EXPECT_EQ(sidebar(QStringLiteral("/stores/:storeId/products/create")), QStringList{"products"});
  // A page below settings leaves the settings entry unmarked, unlike products/create just above,
  // which marks products.
  EXPECT_EQ(sidebar(QStringLiteral("/stores/:storeId/settings/members")), QStringList{});
  EXPECT_EQ(sidebar(QStringLiteral("/stores/:storeId/analytics")), QStringList{});
  // Analytics has no entry of its own in the sidebar, so nothing is marked there; in the bottom
  // bar the mark falls on "more", the menu that holds "insights".
  EXPECT_EQ(selected(bottomBarEntries(owner, store.id, QStringLiteral("/stores/:storeId/analytics"), QString())),
            QStringList{"more"});
  EXPECT_EQ(selected(moreMenuEntries(owner, store.id, QStringLiteral("/stores/:storeId/productLandingPages"))),
            QStringList{"landingPages"});
  // Index 1 is "landingPages", which follows "pos" in the owner's more menu. The glyph is read on
  // the page where that entry is the selected one; a new entry placed before it would shift the
  // index.
  EXPECT_EQ(moreMenuEntries(owner, store.id, QStringLiteral("/stores/:storeId/productLandingPages")).at(1).glyph,
            58626);
  // The till: its own entry in the sidebar, under "more" in the bottom bar.
  EXPECT_EQ(sidebar(QStringLiteral("/stores/:storeId/pos")), QStringList{"pos"});
  EXPECT_EQ(selected(bottomBarEntries(owner, store.id, QStringLiteral("/stores/:storeId/pos"), QString())),
            QStringList{"more"});
  EXPECT_EQ(selected(moreMenuEntries(owner, store.id, QStringLiteral("/stores/:storeId/pos"))), QStringList{"pos"});
}

// Switching fills the new store's id into the current route pattern, so the orders page of one
// store leads to the orders page of the next. For the address, a domain that is present but has no
// name counts as none and the slug is used; once it has a name, the name is shown as it is.
TEST(StoreSwitching, KeepsThePageAndShowsTheAddressWithoutScheme) {
  EXPECT_EQ(switchedStoreLocation(QStringLiteral("/stores/:storeId/orders"), QStringLiteral("s2")), u"/stores/s2/orders");
  quelva::Store store;
  store.slug = QStringLiteral("atlas");
  store.domain = quelva::StoreDomain{};
  store.domain->name = QString();
  EXPECT_TRUE(storeDisplayAddress(store).startsWith(u"atlas."));
  store.domain->name = QStringLiteral("atlas.dz");
  EXPECT_EQ(storeDisplayAddress(store), u"atlas.dz");
}

// In a box 100 wide with a radius of 18, the path starts where the corner's curve meets the top
// edge: x = 18 from the left, or 100 - 18 = 82 when mirrored. The checks go by element index, so
// adding or reordering path segments changes what they look at.
TEST(TopStartBorder, FollowsTheStartEdgeAndMirrorsInRightToLeft) {
  const QPainterPath ltr = topStartBorderPath(QSizeF(100, 50), 18, Qt::LeftToRight);
  EXPECT_TRUE(ltr.boundingRect().contains(QPointF(0, 40)));
  EXPECT_EQ(ltr.elementAt(0).x, 18);
  const QPainterPath rtl = topStartBorderPath(QSizeF(100, 50), 18, Qt::RightToLeft);
  EXPECT_EQ(rtl.elementAt(0).x, 82);
  EXPECT_EQ(rtl.elementAt(3).x, 100) << "the vertical line runs along the right edge";
}

// ---- zoom -----------------------------------------------------------------------

TEST(ZoomRules, StepsStayInRangeAndTheLimitsAllowForRemainders) {
  // 0.65 - 0.1 would be 0.55, below the smallest zoom, so the step stops at 0.6.
  EXPECT_DOUBLE_EQ(zoomAfterStep(0.65, -0.1), 0.6);
  double zoom = 1.0;
  // Four steps lead from 1.0 to 0.6, but 0.1 has no exact binary form and repeated subtraction may
  // end a hair above 0.6. The limit check has to accept that remainder, or the button would stay
  // live at 60%. The five steps up to 1.5 test the same at the other end.
  for (int i = 0; i < 4; ++i) zoom = zoomAfterStep(zoom, -0.1);
  EXPECT_FALSE(canDecreaseZoom(zoom));
  zoom = 1.0;
  for (int i = 0; i < 5; ++i) zoom = zoomAfterStep(zoom, 0.1);
  EXPECT_DOUBLE_EQ(zoom, 1.5);
  EXPECT_FALSE(canIncreaseZoom(zoom));
  EXPECT_EQ(zoomPercentText(0.6), u"60%");
  EXPECT_EQ(zoomPercentText(1.1), u"110%");
  EXPECT_EQ(zoomPercentText(1.5), u"150%");
}

// Adds a shell context to the stores holder's fixture. The config starts as a null pointer, which
// the onboarding code reads as every step switched on; a test that wants fewer steps assigns its
// own before building the view.
class StoreViewsTest : public StoresHolderTest {
 protected:
  // The base has to run first, since the context is built over its bloc and saver. The callbacks
  // capture the fixture and look at userId and config when called, so changing either later takes
  // effect without a new context. A missing user becomes an empty id.
  void SetUp() override {
    StoresHolderTest::SetUp();
    session.signIn(kSampleMerchantId);
    context = std::make_unique<StoreShellContext>(StoreShellContext{*bloc, router});
    context->userId = [this] { return userId.value_or(QString()); };
    context->storeSaver = saver.get();
    context->remoteConfig = [this] { return config; };
  }
  // The context refers to the base's bloc, so it is dropped before the base takes that down.
  void TearDown() override {
    context.reset();
    StoresHolderTest::TearDown();
  }

  // Declaration order matters: the router is initialised from the session and the groups, so both
  // must stand before it, and they are destroyed after it.
  router_testing::TestSession session;
  RouteGroups groups;
  Router router{session, groups};
  std::unique_ptr<StoreShellContext> context;
  std::shared_ptr<const quelva::AppConfig> config;
};

// Checks the full round of a press: the button sends a stepped value to the settings holder, and
// the label and the enabled state then follow from its new state. From 0.65 a single press gives
// 0.6, which is the limit, so the button goes dead at once and the reset button reads 60%.
TEST_F(StoreViewsTest, ZoomButtonsSendTheSteppedValueAndFollowTheSettings) {
  QTemporaryDir dir;
  PreferencesStore preferences(dir.filePath(QStringLiteral("prefs.ini")));
  settings_testing::NoLocaleSwitch locales;
  SettingsBloc settings(QStringLiteral("en"), preferences, locales);
  // The holder is busy from its construction until its first work is done; waiting here keeps that
  // work from mixing with the zoom events below.
  ASSERT_TRUE(test_support::waitUntil([&] { return !settings.isBusy(); }));
  context->settings = &settings;
  // In the app bar's corner of a window, its menu opened by a press on the avatar.
  QWidget window;
  window.resize(1000, 700);
  auto* button = new ProfileIconButton(*context, &window);
  button->adjustSize();
  button->move(window.width() - button->width(), 0);
  window.show();
  pressOnScreen(button->findChild<QToolButton*>(QStringLiteral("profileAvatar")));
  const auto zoomTo = [&](double value) {
    settings.add(settings_event::ZoomChanged{value});
    ASSERT_TRUE(test_support::waitUntil([&] { return !settings.isBusy(); }));
  };
  zoomTo(0.65);
  ASSERT_TRUE(button->zoomOutButton()->isEnabled());
  pressOnScreen(button->zoomOutButton());
  ASSERT_TRUE(test_support::waitUntil([&] { return !settings.isBusy(); }));
  EXPECT_DOUBLE_EQ(settings.state().zoom(), 0.6);
  EXPECT_FALSE(button->zoomOutButton()->isEnabled());
  EXPECT_EQ(button->zoomResetButton()->text(), u"60%");

  zoomTo(1.0);
  // Each press is waited out so that the next one steps from the settled value: 0.9, 0.8, 0.7,
  // 0.6.
  for (int i = 0; i < 4; ++i) {
    pressOnScreen(button->zoomOutButton());
    ASSERT_TRUE(test_support::waitUntil([&] { return !settings.isBusy(); }));
  }
  EXPECT_FALSE(button->zoomOutButton()->isEnabled()) << settings.state().zoom();
  pressOnScreen(button->zoomResetButton());
  ASSERT_TRUE(test_support::waitUntil([&] { return !settings.isBusy(); }));
  EXPECT_DOUBLE_EQ(settings.state().zoom(), 1.0);
  pressOnScreen(button->zoomInButton());
  ASSERT_TRUE(test_support::waitUntil([&] { return !settings.isBusy(); }));
  EXPECT_EQ(button->zoomResetButton()->text(), u"110%");
}

// The menu is built once; a language switch alone renames its rows.
TEST_F(StoreViewsTest, ProfileMenuFollowsALanguageSwitch) {
  // The test switches the application-wide language. The guard is declared first, so it is
  // destroyed last, after the button and the settings are gone.
  const test_support::KeptGlobalStates kept;
  QTemporaryDir dir;
  PreferencesStore preferences(dir.filePath(QStringLiteral("prefs.ini")));
  settings_testing::NoLocaleSwitch locales;
  SettingsBloc settings(QStringLiteral("en"), preferences, locales);
  ASSERT_TRUE(test_support::waitUntil([&] { return !settings.isBusy(); }));
  context->settings = &settings;
  test_support::runTask(LocaleSettings::instance().setLocale(AppLocale::en));
  applyLocaleToApplication(AppLocale::en);
  test_support::drainEvents();
  ProfileIconButton button(*context);
  // Searches all widgets of the application by object name, so a row is found whatever window or
  // parent the menu has. The first match counts, and a name that is not found gives a null string,
  // which then fails the comparison.
  const auto row = [&](const char* name) {
    for (QWidget* widget : QApplication::allWidgets())
      if (widget->objectName() == QLatin1String(name)) return qobject_cast<QToolButton*>(widget)->text();
    return QString();
  };
  EXPECT_EQ(row("signOutEntry"), LocaleSettings::instance().currentTranslations().app().auth().user().signOut());
  // Each round changes both the translations and the application's own locale, then drains the
  // events so the existing rows can react. The button is not rebuilt, so new texts can come only
  // from that reaction.
  for (const AppLocale locale : {AppLocale::fr, AppLocale::ar}) {
    test_support::runTask(LocaleSettings::instance().setLocale(locale));
    applyLocaleToApplication(locale);
    test_support::drainEvents();
    const Translations& texts = LocaleSettings::instance().currentTranslations();
    SCOPED_TRACE(languageCode(locale).toStdString());
    EXPECT_EQ(row("signOutEntry"), texts.app().auth().user().signOut());
    EXPECT_EQ(row("profileEntry"), texts.appBarActions().profile());
    EXPECT_EQ(row("languageMenu"), texts.appBarActions().language().language());
    // Just the end is compared, as the row may carry something in front of the language's name.
    EXPECT_TRUE(row("language_en").endsWith(texts.appBarActions().language().english()));
    EXPECT_EQ(row("theme_light"), texts.appBarActions().theme().light());
    EXPECT_EQ(button.zoomInButton()->toolTip(), texts.appBarActions().zoom().increaseZoom());
  }
}

// No Load or Find is sent by the test itself, so a current store at the end is the work of the
// retry button. The language is fixed before the view is built because the message is compared as
// English text.
TEST_F(StoreViewsTest, RetrySendsAFindEachTime) {
  const test_support::KeptGlobalStates kept;
  test_support::runTask(LocaleSettings::instance().setLocale(AppLocale::en));
  StoreErrorState view(*bloc, kSahel);
  view.resize(420, 640);
  view.show();
  auto* message = view.findChild<QLabel*>(QStringLiteral("storeErrorMessage"));
  EXPECT_EQ(message->text(), u"Failed to load store. Please try again.");
  pressOnScreen(view.findChild<QPushButton*>(QStringLiteral("storeRetry")));
  settle();
  EXPECT_EQ(state().store->id, kSahel);
}

// ---- the router's store questions ----------------------------------------------

TEST_F(StoreViewsTest, RouterFactsAnswerFromTheHoldersStores) {
  // The facts object is built once, before anything is loaded, and is then asked again after each
  // change: it has to answer from the holder's present state and the present user. Load fills the
  // list and Find makes one store the current one.
  StoresRouterFacts facts(*bloc, [this] { return userId.value_or(QString()); });
  EXPECT_FALSE(facts.isStoreKnown(kAtlas));
  EXPECT_FALSE(facts.currentStoreId());
  send(stores_event::Load{});
  send(stores_event::Find{kAtlas});
  EXPECT_TRUE(facts.isStoreKnown(kAtlas));
  EXPECT_TRUE(facts.ownsStore(kAtlas));
  EXPECT_TRUE(facts.hasStoreScope(kAtlas, QStringLiteral("store.settings")));
  EXPECT_EQ(facts.currentStoreId(), kAtlas);
  EXPECT_TRUE(facts.currentStorePublicUrl()->startsWith(u"https://"));
  // Only the user changes here, not the store: ownership is lost at once, and the scopes now come
  // from the confirmer's membership, which has "orders" but not "products.read".
  userId = kConfirmer;
  EXPECT_FALSE(facts.ownsStore(kAtlas));
  EXPECT_TRUE(facts.hasStoreScope(kAtlas, QStringLiteral("orders")));
  EXPECT_FALSE(facts.hasStoreScope(kAtlas, QStringLiteral("products.read")));

  // The picker passes its choice on to the same holder, so the new current store is read after the
  // holder has settled.
  StoresBlocPickerStores picker(*bloc);
  picker.setCurrentStore(*state().listed(kSahel));
  settle();
  EXPECT_EQ(picker.currentStore()->id, kSahel);
}

// ---- onboarding -------------------------------------------------------------------

std::shared_ptr<const quelva::AppConfig> onboardingConfig(bool active, std::optional<bool> branding,
                                                          bool language, std::optional<bool> members = std::nullopt) {
  // An optional switch left empty means that the config says nothing about that step, which is
  // different from false: the step then stays on.
  auto config = std::make_shared<quelva::AppConfig>();
  quelva::FeatureConfig feature;
  feature.active = active;
  quelva::OnboardingConfig switches;
  switches.enableBranding = branding;
  switches.enableLang = language;
  switches.enableMembers = members;
  feature.onboarding = switches;
  config->features.insert(QStringLiteral("onboarding"), feature);
  return config;
}

// Without any config all seven steps run. With branding and language false, five remain, and
// members is among them although its switch was never given.
TEST(OnboardingSteps, AreOnUnlessTheirSwitchIsFalse) {
  using S = OnboardingStep;
  EXPECT_EQ(enabledOnboardingSteps(nullptr),
            (QList<S>{S::branding, S::language, S::country, S::currency, S::members, S::deliveryService, S::complete}));
  EXPECT_EQ(enabledOnboardingSteps(onboardingConfig(true, false, false).get()),
            (QList<S>{S::country, S::currency, S::members, S::deliveryService, S::complete}));
  quelva::Store store;
  store.metadata.set(QStringLiteral("onboardingPassed"), quelva::Json(QStringLiteral("true")));
  EXPECT_FALSE(onboardingFlag(store, QStringLiteral("onboardingPassed"))) << "only the boolean counts";
  store.metadata.set(QStringLiteral("onboardingPassed"), quelva::Json(true));
  EXPECT_TRUE(onboardingFlag(store, QStringLiteral("onboardingPassed")));
}

// The enabled steps are country, currency, members, delivery service and complete, hence the
// counter's 5. Three calls of nextStep lead from the first to the delivery service, the last step
// with something to fill in, where the primary button reads "done" and starts the write.
TEST_F(StoreViewsTest, TheWalkSkipsSwitchedOffStepsAndRecordsItsEnd) {
  config = onboardingConfig(true, false, false);
  send(stores_event::Load{});
  const quelva::Store store = *state().listed(kSahel);
  bool closed = false;
  StoreOnboardingView view(*context, store, [&] { closed = true; });
  view.resize(420, 760);
  view.show();
  EXPECT_EQ(view.currentStep(), OnboardingStep::country);
  EXPECT_TRUE(qobject_cast<ModularCountriesWidget*>(view.body())) << "the step is the settings' own editor";
  EXPECT_EQ(view.counterText(), u"1/5");
  EXPECT_TRUE(view.backButton()->isHidden());
  view.nextStep();
  view.nextStep();
  view.nextStep();
  EXPECT_EQ(view.currentStep(), OnboardingStep::deliveryService);
  const auto& texts = LocaleSettings::instance().currentTranslations().settingsView().onboarding();
  EXPECT_EQ(view.primaryButton()->text(), texts.done());
  pressOnScreen(view.primaryButton());
  EXPECT_EQ(view.currentStep(), OnboardingStep::complete) << "shown before the write is answered";
  EXPECT_EQ(view.counterText(), u"5/5");
  EXPECT_TRUE(view.skipButton()->isHidden());
  EXPECT_TRUE(view.backButton()->isHidden());
  // The view has already moved on to the closing step, so the request may still be on its way and
  // must be waited for before the log is read.
  ASSERT_TRUE(test_support::waitUntil([&] { return !server().requests("PUT", QStringLiteral("/v1/stores/") + kSahel).isEmpty(); }));
  const auto put = server().requests("PUT", QStringLiteral("/v1/stores/") + kSahel).last();
  EXPECT_EQ(put.json.size(), 1u) << "only the metadata is sent";
  EXPECT_EQ(put.json["metadata"]["onboardingPassed"], true);
  // The holder takes the flag from the repository's update stream.
  ASSERT_TRUE(test_support::waitUntil([&] { return onboardingFlag(*state().listed(kSahel), QStringLiteral("onboardingPassed")); }));
  pressOnScreen(view.primaryButton());
  EXPECT_TRUE(closed);
}

// The last step's Preview Store closes the panel and opens the store's
// address; an address that opens nothing is told while the step still shows.
TEST_F(StoreViewsTest, PreviewStoreTellsWhenTheAddressDoesNotOpen) {
  config = onboardingConfig(true, false, false);
  send(stores_event::Load{});
  const auto& texts = LocaleSettings::instance().currentTranslations();
  // The first name has no scheme and is opened as an https address. The second already reads as a
  // scheme that is not for the web: it must open nothing and show the general error, while the
  // panel closes once in both rounds.
  for (const char* domain : {"atlas.example.dz", "javascript:alert(1)"}) {
    quelva::Store store = *state().listed(kSahel);
    quelva::StoreDomain named;
    named.name = QString::fromLatin1(domain);
    store.domain = named;
    QWidget window;
    window.resize(600, 800);
    int closes = 0;
    auto* view = new StoreOnboardingView(*context, store, [&] { ++closes; });
    (new QVBoxLayout(&window))->addWidget(view);
    window.show();
    // Three steps reach the delivery service; the press on the primary button then brings the
    // closing step, where the preview button is.
    for (int step = 0; step < 3; ++step) view->nextStep();
    pressOnScreen(view->primaryButton());
    ASSERT_EQ(view->currentStep(), OnboardingStep::complete);
    // The button's caption is a label inside it, so the button is found through its child labels
    // and not by its own text.
    QPushButton* preview = nullptr;
    for (auto* button : view->findChildren<QPushButton*>())
      for (auto* label : button->findChildren<QLabel*>())
        if (label->text() == texts.settingsView().onboarding().completion().previewStore()) preview = button;
    ASSERT_TRUE(preview);
    // The queue is shared by the whole application; a message left from before would be taken for
    // the preview's answer.
    SnackBarQueue::instance().clear();
    core_testing::OpenedUrls opened;
    pressOnScreen(preview);
    EXPECT_EQ(closes, 1);
    const bool web = QLatin1String(domain) == QLatin1String("atlas.example.dz");
    EXPECT_EQ(opened.urls, web ? QList<QUrl>{QUrl(QStringLiteral("https://atlas.example.dz"))} : QList<QUrl>{});
    EXPECT_EQ(common_views_test::shownSnackText(), web ? QString() : texts.app().general().error()) << domain;
    SnackBarQueue::instance().clear();
  }
}

// The members step works over the stores' repository the shell hands down;
// without one it says the step is not there yet.
TEST_F(StoreViewsTest, TheMembersStepWorksOverTheRepositoryTheShellHandsDown) {
  config = onboardingConfig(true, false, false, true);
  send(stores_event::Load{});
  const quelva::Store store = *state().listed(kSahel);
  // The view is built anew in each round, after the pointer is set. Both rounds must stop at the
  // members step, two steps after country; what differs is whether its body is the real members
  // editor.
  for (const bool handed : {true, false}) {
    SCOPED_TRACE(handed);
    context->storeRepository = handed ? stores.get() : nullptr;
    StoreOnboardingView view(*context, store, [] {});
    view.nextStep();
    view.nextStep();
    ASSERT_EQ(view.currentStep(), OnboardingStep::members);
    EXPECT_EQ(qobject_cast<ModularMembersWidget*>(view.body()) != nullptr, handed);
  }
}

// The config stays null, so the walk begins at branding. With the PUT answered by 500, the panel
// must still close, or a failing server would hold the user in it, and the skipped flag must not
// appear on the store in the holder.
TEST_F(StoreViewsTest, SkipClosesAfterTheWriteEvenWhenItFails) {
  send(stores_event::Load{});
  server().overrideRoute("PUT", QStringLiteral("/v1/stores/:id"), fake_platform::Override::reply(500, quelva::Json::object().raw()));
  bool closed = false;
  StoreOnboardingView view(*context, *state().listed(kSahel), [&] { closed = true; });
  view.resize(420, 760);
  view.show();
  EXPECT_EQ(view.currentStep(), OnboardingStep::branding);
  pressOnScreen(view.skipButton());
  ASSERT_TRUE(test_support::waitUntil([&] { return closed; }));
  EXPECT_FALSE(onboardingFlag(*state().listed(kSahel), QStringLiteral("onboardingSkipped")));
}

// The branding field takes a local picture, uploads it (compressed, at most
// 300 x 200) and the step saves its address as the logo.
TEST_F(StoreViewsTest, TheLogoFieldUploadsAPickedPictureAndTheStepSavesIt) {
  send(stores_event::Load{});
  quelva::setStoragePublicBaseUrl(QStringLiteral("https://cdn.example.dz/storage/"));
  quelva::FileService files(*http);
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("atlas logo.png"));
  {
    // The inner block closes the file at its end, so the picture's bytes are written out before
    // the upload reads them.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(test_support::pngBytes(Qt::red));
  }
  QString picked;
  // Stands in for the file dialog. It reads the variable at the moment of the call: still empty
  // for the first choice, which counts as cancelled, and the real path after that.
  context->pickImage = [&](QWidget*) { return picked; };
  context->files = &files;
  StoreOnboardingBloc holder(saver.get(), *state().listed(kSahel));
  BrandingStepContent step(holder, *context);
  step.resize(420, 640);
  step.show();
  const auto uploads = [&] { return server().requests("POST", QStringLiteral("/v1/services/files")); };
  const auto puts = [&] { return server().requests("PUT", QStringLiteral("/v1/stores/") + kSahel); };

  // A cancelled choice uploads nothing.
  step.field()->choose();
  // Gives an upload started by mistake the chance to reach the server; without it the empty log
  // would prove nothing.
  test_support::drainEvents();
  EXPECT_TRUE(uploads().isEmpty());

  picked = path;
  step.field()->choose();
  ASSERT_TRUE(step.field()->isUploading());
  step.field()->choose();  // ignored while the upload runs
  ASSERT_TRUE(test_support::waitUntil([&] { return step.field()->url().has_value(); }));
  ASSERT_EQ(uploads().size(), 1);
  EXPECT_TRUE(uploads().front().body.contains("atlas logo.png"));
  // Waits for the save to end as well as for the request, so the removal below starts from a step
  // that is idle and knows the saved logo.
  ASSERT_TRUE(test_support::waitUntil([&] { return puts().size() == 1 && !step.isSaving(); }));
  EXPECT_EQ(puts().first().json["logoUrl"], step.field()->url()->toStdString());

  // Delete empties the field and the store loses the logo just saved,
  // although the panel was opened on a store without one.
  pressOnScreen(step.field()->findChild<QPushButton*>(QStringLiteral("storeLogoRemove")));
  ASSERT_TRUE(test_support::waitUntil([&] { return puts().size() == 2 && !step.isSaving(); }));
  EXPECT_TRUE(puts().last().json["logoUrl"].is_null());
}

// The reset starts from the platform's copy, so metadata written since stays.
TEST_F(StoreViewsTest, ResetDropsBothFlagsAndKeepsTheRest) {
  // The record is changed directly on the server and the test never loads it into the holder, so
  // "theme" can reach the PUT only if the reset fetches the store first. The two flags must be
  // absent from the metadata sent, not set to false.
  fake_platform::Json stored = server().record(QStringLiteral("stores"), kSahel);
  stored["metadata"]["onboardingPassed"] = true;
  stored["metadata"]["onboardingSkipped"] = true;
  stored["metadata"]["theme"] = "dark";
  server().putRecord(QStringLiteral("stores"), stored);
  test_support::runTask(StoreOnboardingHelper::resetOnboarding(*saver, kSahel));
  const auto put = server().requests("PUT", QStringLiteral("/v1/stores/") + kSahel).last();
  EXPECT_EQ(put.json.size(), 1u) << "only the metadata is sent";
  EXPECT_FALSE(put.json["metadata"].contains("onboardingPassed"));
  EXPECT_FALSE(put.json["metadata"].contains("onboardingSkipped"));
  EXPECT_EQ(put.json["metadata"]["theme"], "dark");
}

// A removed logo must reach the server as null; leaving it out of the body
// would keep the old logo on the store.
TEST_F(StoreViewsTest, BrandingSendsOnlyRealChangesAndClearsARemovedLogo) {
  send(stores_event::Load{});
  quelva::Store withLogo = *state().listed(kSahel);
  withLogo.logoUrl = QStringLiteral("https://cdn.example.dz/logo.png");
  const auto puts = [&] { return server().requests("PUT", QStringLiteral("/v1/stores/") + kSahel); };

  // Two cases without a real change: the same address set again, and no logo on a store that has
  // none. Each gets its own holder, so one cannot influence the other, and the events are drained
  // before the log is expected to be empty.
  StoreOnboardingBloc sameHolder(saver.get(), withLogo);
  BrandingStepContent same(sameHolder, *context);
  same.setLogoUrl(QStringLiteral("https://cdn.example.dz/logo.png"));
  quelva::Store withoutLogo = withLogo;
  withoutLogo.logoUrl.reset();
  StoreOnboardingBloc noneHolder(saver.get(), withoutLogo);
  BrandingStepContent none(noneHolder, *context);
  none.setLogoUrl(std::nullopt);
  test_support::drainEvents();
  EXPECT_TRUE(puts().isEmpty());

  StoreOnboardingBloc removingHolder(saver.get(), withLogo);
  BrandingStepContent removing(removingHolder, *context);
  removing.setLogoUrl(std::nullopt);
  // Both checks on the body are needed: reading a key that is not there could look like null, so
  // its presence is tested first.
  ASSERT_TRUE(test_support::waitUntil([&] { return puts().size() == 1 && !removing.isSaving(); }));
  EXPECT_TRUE(puts().first().json.contains("logoUrl"));
  EXPECT_TRUE(puts().first().json["logoUrl"].is_null());
}

// Takes away one obstacle after another: the store's own flag, the switched-off feature, then the
// wrong user. In each refused case the other conditions hold, so the refusal has one cause, and
// the last call differs from the one before it by the user alone.
TEST_F(StoreViewsTest, OpensByItselfOnlyForTheOwnerOfAStoreNotSetUp) {
  QWidget window;
  window.resize(900, 700);
  window.show();
  send(stores_event::Find{kSahel});
  quelva::Store fresh = *state().store;
  fresh.metadata.remove(QStringLiteral("onboardingPassed"));
  // The panel is looked for among all widgets, so it is found whether it opens inside the window
  // or in one of its own.
  const auto panelOpen = [&] {
    for (QWidget* widget : QApplication::allWidgets())
      if (qobject_cast<StoreOnboardingView*>(widget)) return true;
    return false;
  };
  StoreOnboardingHelper::showIfNeeded(&window, *context);
  EXPECT_FALSE(panelOpen()) << "set up already";
  send(stores_event::Set{fresh});
  // The feature itself is inactive here while its step switches are on, so it is the active flag
  // that keeps the panel shut.
  config = onboardingConfig(false, true, true);
  StoreOnboardingHelper::showIfNeeded(&window, *context);
  EXPECT_FALSE(panelOpen()) << "switched off";
  config.reset();
  userId = kConfirmer;
  StoreOnboardingHelper::showIfNeeded(&window, *context);
  EXPECT_FALSE(panelOpen()) << "not the owner";
  userId = kSampleMerchantId;
  StoreOnboardingHelper::showIfNeeded(&window, *context);
  EXPECT_TRUE(panelOpen());
}

}  // namespace
}  // namespace ravureda
