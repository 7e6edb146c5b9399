/*
 * Tests the custom domain settings: the tile that copies a DNS record, the setup panel with its
 * steps, and the page that shows, verifies and removes a domain. The fixture hands the widgets a
 * clipboard and a URL opener that record what they get, and a factory for the domain's state
 * holder. Actions go through that holder to the platform, and the tests read back the requests,
 * the holder's state, the widgets and the snack messages. Steps count from zero in the state, so
 * step 1 is what the messages call step 2. Snacks sit in one shared queue, which is cleared where
 * an older message could pass for a new one.
 */
#include "quelva_ravureda/src/store_settings/sections/domain_settings_view.h"

#include "quelva/core/quelva.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/src/core/url_launcher.h"
#include "quelva_ravureda/src/store_settings/custom_domain_bloc.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"
#include "quelva_ravureda/src/widgets/snack_bar_view.h"
#include "tests/quelva_ravureda/integrations/integrations_test_support.h"
#include "tests/quelva_ravureda/store_settings/settings_url_recorder.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <memory>

namespace ravureda {
namespace {

// Keeps each copied text in order, so a test can tell one copy from several and leaves the system
// clipboard alone.
class DnsTileClipboard final : public ClipboardService {
 public:
  void setText(const QString& text) override { copied.append(text); }
  // With nothing copied the index is -1, for which value() returns an empty string.
  [[nodiscard]] QString text() const override { return copied.value(copied.size() - 1); }
  QStringList copied;
};

// The record has a host but an empty value, so one tile shows both cases: a working copy button
// beside a disabled one, with a dash in place of the value.
TEST(DnsRecordTileTest, CopiesHostAndValueAndDisablesEmptyOnes) {
  common_views_test::CommonViewsWindow window(AppLocale::en);
  DnsTileClipboard clipboard;
  auto* tile = new DnsRecordTile(DnsRecord{QStringLiteral("TXT"), QStringLiteral("_verify.atlas.dz"), QString()},
                                 clipboard, &window.window);
  tile->show();
  EXPECT_TRUE(tile->copyHostButton()->isEnabled());
  EXPECT_FALSE(tile->copyValueButton()->isEnabled());
  EXPECT_EQ(tile->findChild<QLabel*>(QStringLiteral("dnsRecordValue"))->text(), QStringLiteral("—"));
  common_views_test::pressOnScreen(tile->copyHostButton());
  EXPECT_EQ(clipboard.copied, QStringList{QStringLiteral("_verify.atlas.dz")});
  ASSERT_NE(SnackBarQueue::instance().current(), nullptr);
  QWidget* content = SnackBarQueue::instance().current()->content();
  // The snack's content may be the label itself or a widget that holds one, so both are tried.
  auto* label = qobject_cast<QLabel*>(content) ? qobject_cast<QLabel*>(content) : content->findChild<QLabel*>();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text(), QStringLiteral("Copy: _verify.atlas.dz"));
}

using fake_platform::Json;
using integrations_testing::kAtlas;

// Builds the page or the panel in a real window over a signed-in store. Both widgets have two
// owners, the window as Qt parent and a unique_ptr here, which is why the order of teardown
// matters.
class DomainSettingsTest : public integrations_testing::SignedInStoreTest {
 protected:
  void SetUp() override {
    // The base goes first, since the stores holder used by the factory and the services comes from
    // it.
    SignedInStoreTest::SetUp();
    window = std::make_unique<common_views_test::CommonViewsWindow>(AppLocale::en, QSize(1000, 800));
    domain.clipboard = &clipboard;
    // The factory runs when a widget asks for its holder, so it reads the stores holder at that
    // time. It gives a new domain holder per call, owned by the caller.
    domain.holders = [this](const QString& storeId) {
      return std::make_unique<CustomDomainBloc>(quelva::qv().stores(), *holder, storeId);
    };
  }
  void TearDown() override {
    // Page and panel go before the window. Deleting a child takes it off its parent's list, while
    // deleting the window first would delete them too and leave these pointers to delete them
    // again. The base comes last because the widgets hold on to its stores holder.
    page.reset();
    panel.reset();
    window.reset();
    SignedInStoreTest::TearDown();
  }
  [[nodiscard]] SettingsPageServices services() {
    // The integration saver is the one belonging to this stores holder, so page and test share the
    // same store state. Opened addresses are recorded in urls.
    return SettingsPageServices{holder.get(), &IntegrationSaver::of(*holder), &urls, {}};
  }
  // Without a name the panel starts at adding a domain; with one it opens on a domain already
  // attached. The close callback does nothing, so the panel stays up for the checks.
  DomainSetupPanel* showPanel(std::optional<QString> initialName = std::nullopt) {
    auto* made = new DomainSetupPanel(services(), domain, kAtlas, std::move(initialName), [] {}, &window->window);
    // As wide as the side panel it opens in, and as tall as the window: its
    // later steps have the room the panel gives them.
    made->resize(UiScale::instance().px(460), window->window.height());
    made->show();
    // A panel from an earlier call is deleted here, after the new one exists. A test that looks up
    // widgets by name should reset the old one first.
    panel.reset(made);
    return made;
  }
  DomainSettingsView* showPage() {
    auto* made = new DomainSettingsView(services(), kAtlas, domain, &window->window);
    made->resize(window->window.size());
    made->show();
    page.reset(made);
    return made;
  }
  // Searches the whole window, so it also reaches widgets inside the page, the panel and whatever
  // else is parented there.
  template <typename T>
  T* find(const QString& name) {
    return window->window.findChild<T*>(name);
  }
  // A missing or disabled button is reported by name. The ASSERT lines leave this helper and not
  // the calling test, which carries on after such a failure.
  void press(const QString& name) {
    auto* button = find<QAbstractButton>(name);
    ASSERT_NE(button, nullptr) << name.toStdString();
    ASSERT_TRUE(button->isEnabled()) << name.toStdString();
    common_views_test::pressOnScreen(button);
  }
  // Idle means no event being worked on and none of the four running flags set. It also holds
  // before an action has begun, so waits pair it with a sign of the result.
  [[nodiscard]] bool settled(CustomDomainBloc& domainHolder) {
    const CustomDomainState& s = domainHolder.state();
    return !domainHolder.isBusy() && !s.submitting && !s.checking && !s.verifying && !s.removing;
  }
  // One word per checked record, in the order the labels are found; empty until a check has
  // answered.
  [[nodiscard]] QStringList checkStatuses() {
    QStringList words;
    for (QLabel* label : window->window.findChildren<QLabel*>(QStringLiteral("domainCheckStatus")))
      words.append(label->text());
    return words;
  }

  // Members are destroyed in reverse, so the clipboard, the URLs and the services would go before
  // the widgets that use them. TearDown deletes the widgets earlier for that reason.
  std::unique_ptr<common_views_test::CommonViewsWindow> window;
  std::unique_ptr<QWidget> page;
  std::unique_ptr<QWidget> panel;
  DnsTileClipboard clipboard;
  settings_testing::RecordingUrls urls;
  DomainSettingsServices domain;
};

// The whole setup: add, the records of each method, the check.
TEST_F(DomainSettingsTest, SetupAddsTheDomainShowsItsRecordsAndChecksThem) {
  openStore(kAtlas);
  DomainSetupPanel* setup = showPanel();
  // Empty: nothing is sent; capitals: the validator's message, nothing sent.
  setup->submitDomain();
  // Capital letters are enough to fail the validator; the same name in small letters passes below.
  setup->domainField()->edit()->setText(QStringLiteral("Atlas-Mode.dz"));
  setup->submitDomain();
  EXPECT_FALSE(setup->domainField()->message().isEmpty());
  // Covers both submits above, the empty field and the refused name.
  EXPECT_TRUE(server().requests("POST", QStringLiteral("/v1/stores/") + kAtlas + QStringLiteral("/domain")).isEmpty());

  setup->domainField()->edit()->setText(QStringLiteral("atlas-mode.dz"));
  setup->submitDomain();
  setup->submitDomain();  // a second press while the first runs sends nothing
  // Reaching step 1 shows that the reply was taken in, and settled() that nothing is still
  // running. The count below then includes a second request if one was sent.
  ASSERT_TRUE(test_support::waitUntil([&] { return settled(setup->holder()) && setup->holder().state().step == 1; }));
  const auto added = server().requests("POST", QStringLiteral("/v1/stores/") + kAtlas + QStringLiteral("/domain"));
  ASSERT_EQ(added.size(), 1);
  // The body holds the name alone; the store is given by the path.
  EXPECT_EQ(added[0].json, (Json{{"name", "atlas-mode.dz"}}));
  EXPECT_EQ(common_views_test::shownSnackText(), QStringLiteral("Domain added. Choose method and add DNS records in step 2."));
  // The reply's store reaches the stores holder.
  ASSERT_TRUE(test_support::waitUntil(
      [&] { return holder->state().store && holder->state().store->domain && holder->state().store->domain->name == "atlas-mode.dz"; }));

  // "A": the TXT record and one A record with the first address.
  QList<DnsRecordTile*> tiles = setup->findChildren<DnsRecordTile*>();
  ASSERT_EQ(tiles.size(), 2);
  // The TXT host is "_verify." put before the domain, here _verify.atlas-mode.dz. It comes first
  // for either method, with the method's own record after it.
  EXPECT_EQ(tiles[0]->record(), (DnsRecord{"TXT", "_verify.atlas-mode.dz", "verify-sto_atlas01"}));
  EXPECT_EQ(tiles[1]->record(), (DnsRecord{"A", "@", "203.0.113.10"}));
  // The second tile's button must copy its own record's value, not the first one's.
  common_views_test::pressOnScreen(tiles[1]->copyValueButton());
  EXPECT_EQ(clipboard.copied.last(), QStringLiteral("203.0.113.10"));

  // Takes away the "Domain added" and copy messages, so the text read after the check can come
  // from the check alone.
  SnackBarQueue::instance().clear();
  press(QStringLiteral("domainNext"));
  ASSERT_TRUE(test_support::waitUntil([&] { return setup->holder().state().step == 2; }));
  press(QStringLiteral("domainCheck"));
  // settled() may already be true right after the press. Waiting for the status labels as well
  // makes sure the answer has arrived.
  ASSERT_TRUE(test_support::waitUntil([&] { return settled(setup->holder()) && !checkStatuses().isEmpty(); }));
  const auto checks = server().requests("POST", QStringLiteral("/v1/stores/") + kAtlas + QStringLiteral("/domain/check-dns"));
  ASSERT_EQ(checks.size(), 1);
  EXPECT_EQ(checks[0].json, (Json{{"method", "A"}}));
  // Two records were shown, so two words are expected, one for the TXT and one for the A record.
  EXPECT_EQ(checkStatuses(), (QStringList{QStringLiteral("Missing"), QStringLiteral("Missing")}));
  EXPECT_EQ(find<QPushButton>(QStringLiteral("domainCheck"))->text(), QStringLiteral("Check again"));
  EXPECT_EQ(common_views_test::shownSnackText(), QStringLiteral("Some records are missing or incorrect. Fix them and check again."));

  // Another method drops the checks; its records are the CNAME's.
  setup->holder().add(custom_domain_event::SelectMethod{QStringLiteral("CNAME")});
  // The record tiles belong to step 1, so the panel is brought back there from the check.
  setup->holder().add(custom_domain_event::ShowStep{1});
  ASSERT_TRUE(test_support::waitUntil([&] { return setup->holder().state().step == 1; }));
  EXPECT_TRUE(setup->holder().state().checks.isEmpty());
  // Fetched again, as the earlier pointers may refer to tiles replaced when the method changed.
  tiles = setup->findChildren<DnsRecordTile*>();
  ASSERT_EQ(tiles.size(), 2);
  EXPECT_EQ(tiles[1]->record(), (DnsRecord{"CNAME", "www", "stores.example.net"}));
}

TEST_F(DomainSettingsTest, SetupSaysWhatThePlatformAnsweredAndLoadsAnAttachedDomain) {
  openStore(kAtlas);
  const QString path = QStringLiteral("/v1/stores/") + kAtlas + QStringLiteral("/domain");
  // One 409 reply with a message: the platform's own words should reach the user in place of a
  // general text.
  server().overrideRoute("POST", path, fake_platform::Override::reply(409, Json{{"message", "This domain is taken"}}, 1));
  DomainSetupPanel* setup = showPanel();
  setup->domainField()->edit()->setText(QStringLiteral("taken.dz"));
  setup->submitDomain();
  ASSERT_TRUE(test_support::waitUntil([&] { return settled(setup->holder()) && !common_views_test::shownSnackText().isEmpty(); }));
  EXPECT_EQ(common_views_test::shownSnackText(), QStringLiteral("This domain is taken"));
  // The panel stays at the name with the button enabled, so the user can change it or try again.
  EXPECT_EQ(setup->holder().state().step, 0);
  EXPECT_TRUE(find<QPushButton>(QStringLiteral("domainSave"))->isEnabled());

  // A refusal without messages reads "Validation error".
  SnackBarQueue::instance().clear();
  // A validation refusal with an empty list leaves no message to quote, which calls for the
  // fallback text. The name is still in the field, so submitting again needs no typing.
  server().overrideRoute("POST", path, fake_platform::Override::validation(Json::array(), 1));
  setup->submitDomain();
  ASSERT_TRUE(test_support::waitUntil(
      [&] { return settled(setup->holder()) && common_views_test::shownSnackText() == QStringLiteral("Validation error"); }));

  // Opened on an attached domain: its status puts the panel on step 2.
  panel.reset();
  // Attaches the domain through the client, not the panel, so what the reopened panel shows has to
  // come from the platform's status.
  test_support::runTask(quelva::qv().stores().addCustomDomain(QStringLiteral("atlas-mode.dz"), kAtlas));
  DomainSetupPanel* reopened = showPanel(QStringLiteral("atlas-mode.dz"));
  ASSERT_TRUE(test_support::waitUntil([&] { return reopened->holder().state().step == 1; }));
  // The field is filled from the name given at opening, and the TXT and method records are there
  // without a new submit.
  EXPECT_EQ(reopened->domainField()->text(), QStringLiteral("atlas-mode.dz"));
  EXPECT_EQ(reopened->findChildren<DnsRecordTile*>().size(), 2);
}

TEST_F(DomainSettingsTest, PageShowsTheDomainsStateAndVerifiesAndRemovesIt) {
  openStore(kAtlas);
  DomainSettingsView* view = showPage();
  // No domain: the badge and only the edit button.
  EXPECT_NE(find<QToolButton>(QStringLiteral("domainEdit")), nullptr);
  EXPECT_EQ(find<QToolButton>(QStringLiteral("domainDelete")), nullptr);
  // Without a domain there is no address to open, so the call must do nothing.
  view->openDomain();
  EXPECT_TRUE(urls.opened.isEmpty());

  // Another screen attached a domain: the holder reads the store again.
  Json record = stored(kAtlas);
  // A null verifiedAt is a domain attached but not verified, the state in which the page offers
  // the verification button.
  record["domain"] = Json{{"name", "atlas-mode.dz"}, {"verifiedAt", nullptr}, {"metadata", Json::object()}};
  // Writes the platform's record behind the page's back. The page changes once the refresh below
  // has brought the record to the stores holder.
  server().putRecord(fake_platform::FakePlatform::kStores, record);
  holder->add(stores_event::RefreshCurrentStore{});
  ASSERT_TRUE(test_support::waitUntil([&] { return find<QToolButton>(QStringLiteral("domainDelete")) != nullptr; }));
  EXPECT_EQ(find<QToolButton>(QStringLiteral("domainEdit")), nullptr);
  view->openDomain();
  // Holds the single address opened: the scheme https is put before the name, and the earlier call
  // without a domain added nothing.
  EXPECT_EQ(urls.opened, QList<QUrl>{QUrl(QStringLiteral("https://atlas-mode.dz"))});

  // Not verified yet: nothing is said, the store is read again.
  press(QStringLiteral("domainCheckVerification"));
  ASSERT_TRUE(test_support::waitUntil([&] { return settled(view->holder()); }));
  EXPECT_EQ(server().requests("POST", QStringLiteral("/v1/stores/") + kAtlas + QStringLiteral("/domain/verify")).size(), 1);
  // The button stays because the domain is still unverified, so the user can ask again.
  EXPECT_NE(find<QToolButton>(QStringLiteral("domainCheckVerification")), nullptr);

  // Cancelled: nothing sent; confirmed: DELETE, then the row has no domain.
  SnackBarQueue::instance().clear();
  const QString path = QStringLiteral("/v1/stores/") + kAtlas + QStringLiteral("/domain");
  // The confirmation's buttons are found by their text. Hidden ones are skipped, as a closed
  // dialog may still be among the window's children. The cast on the last line gives both returns
  // the same type, which the lambda's deduced return type needs.
  const auto shownButton = [&](const QString& text) {
    for (auto* button : window->window.findChildren<QPushButton*>())
      if (button->isVisible() && button->text() == text) return button;
    return static_cast<QPushButton*>(nullptr);
  };
  press(QStringLiteral("domainDelete"));
  ASSERT_TRUE(test_support::waitUntil([&] { return shownButton(QStringLiteral("Cancel")) != nullptr; }));
  common_views_test::pressOnScreen(shownButton(QStringLiteral("Cancel")));
  // Lets events queued by the cancel run, so a request sent from one of them would be there to
  // count.
  QCoreApplication::processEvents();
  EXPECT_TRUE(server().requests("DELETE", path).isEmpty());
  press(QStringLiteral("domainDelete"));
  ASSERT_TRUE(test_support::waitUntil([&] { return shownButton(QStringLiteral("Delete")) != nullptr; }));
  common_views_test::pressOnScreen(shownButton(QStringLiteral("Delete")));
  // The edit button takes the place of the delete button once the page sees a store without a
  // domain.
  ASSERT_TRUE(test_support::waitUntil([&] { return find<QToolButton>(QStringLiteral("domainEdit")) != nullptr; }));
  EXPECT_EQ(server().requests("DELETE", path).size(), 1);
  ASSERT_TRUE(test_support::waitUntil([&] { return common_views_test::shownSnackText() == QStringLiteral("Updated successfully"); }));
}

}  // namespace
}  // namespace ravureda
