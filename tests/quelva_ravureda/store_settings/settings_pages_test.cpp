/*
 * Drives each settings page against the fake platform and checks the JSON of the PUT it sends. A
 * test opens the sample store, shows one page, opens a dialog, changes widgets found by object
 * name, submits, then reads puts(). Refused input is checked right after the submit, with no wait,
 * because the form validates before it sends. Saves run asynchronously, so their results are
 * polled with waitUntil. Snack texts come from one queue shared by the whole process.
 */
#include "quelva_ravureda/src/store_settings/sections/branches_settings_view.h"
#include "quelva_ravureda/src/store_settings/sections/colors_settings_view.h"
#include "quelva_ravureda/src/store_settings/sections/contacts_settings_view.h"
#include "quelva_ravureda/src/store_settings/sections/images_settings_view.h"
#include "quelva_ravureda/src/store_settings/sections/location_settings_view.h"
#include "quelva_ravureda/src/store_settings/sections/settings_form_fields.h"
#include "quelva_ravureda/src/store_settings/sections/settings_row_list.h"
#include "quelva_ravureda/src/store_settings/sections/subdomain_settings_view.h"

#include "quelva/stores/store.h"
#include "quelva_ravureda/src/core/url_launcher.h"
#include "quelva_ravureda/src/store_settings/store_settings_edits.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "quelva_ravureda/src/widgets/icon_dialog.h"
#include "quelva_ravureda/src/uploader/image_picker_and_uploader.h"
#include "quelva_ravureda/src/widgets/quelva_animated_logo.h"
#include "quelva_ravureda/src/widgets/side_panel.h"
#include "quelva_ravureda/src/widgets/snack_bar_view.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"
#include "tests/quelva_ravureda/integrations/integrations_test_support.h"
#include "tests/quelva_ravureda/store_settings/settings_page_fixture.h"
#include "tests/quelva_ravureda/store_settings/settings_url_recorder.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace ravureda {
namespace {

using fake_platform::Json;
using integrations_testing::kAtlas;

// Gives an empty text when no snack is up, it has no content or it is already leaving, so a poll
// for a text cannot match a snack on its way out. The content may be the label itself or a widget
// that holds one.
QString settingsPagesSnackText() {
  SnackBarView* view = SnackBarQueue::instance().current();
  if (view == nullptr || view->content() == nullptr || view->isExiting()) return {};
  if (auto* label = qobject_cast<QLabel*>(view->content())) return label->text();
  auto* label = view->content()->findChild<QLabel*>();
  return label ? label->text() : QString();
}

class SettingsPagesTest : public settings_testing::SettingsPageTest {
 protected:
  // The fixture's page member owns the result, so the pointer is good until the next show or
  // TearDown.
  template <typename Page>
  Page* show() {
    return showPage<Page>(pageServices());
  }
  // Submits the dialog and waits for its save to end.
  bool submitAndWait(FormDialog* dialog, int putsBefore) {
    // The dialog deletes itself once it closes after a successful save.
    QPointer<FormDialog> open(dialog);
    dialog->shell().submit();
    return test_support::waitUntil([&] {
      // Both halves are needed. Before the save starts the status is not inProgress either, so
      // only a new PUT proves that something was sent; the PUT alone is seen while its reply is
      // still pending. The result is also true for a save the platform refused, so the caller has
      // to check the outcome. putsBefore is the number of PUTs already sent: 0 for a first save, 1
      // for a second.
      return (!open || open->shell().status() != FutureStatus::inProgress) && puts().size() > putsBefore;
    });
  }
  // A failed ASSERT leaves only this helper, and the test goes on after the call. The same holds
  // for waitForRows and pressRowAction.
  void press(const QString& name) {
    auto* button = find<QAbstractButton>(name);
    ASSERT_NE(button, nullptr) << name.toStdString();
    common_views_test::pressOnScreen(button);
  }
  // The painted rows of the page's list, named "<entry>Rows".
  int rowCount(const QString& list) {
    auto* rows = find<SettingsRowList>(list);
    // A list that does not exist yet counts as 0 rows, so this can be polled while the page is
    // still building.
    return rows ? rows->rowCount() : 0;
  }
  void waitForRows(const QString& list, int count) {
    // Waits for at least count rows; a test that needs the exact number checks it afterwards.
    ASSERT_TRUE(test_support::waitUntil([&] { return rowCount(list) >= count; }));
  }
  // A press on a painted row's button, where the pointer would press it.
  void pressRowAction(const QString& list, int row, const QString& action) {
    auto* rows = find<SettingsRowList>(list);
    ASSERT_NE(rows, nullptr);
    // The buttons are painted, not widgets, so find cannot reach them. The list gives the button's
    // box, and the click goes to the viewport at its centre. An empty box stops the helper before
    // it clicks a meaningless point.
    const QRect box = rows->actionRect(row, action);
    ASSERT_FALSE(box.isEmpty());
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, box.center());
  }

};

// ---- contacts ----------------------------------------------------------------

TEST_F(SettingsPagesTest, ContactsListTheStoresEntriesAndAddOneAtTheEnd) {
  openStore(kAtlas);
  auto* contacts = show<ContactsSettingsView>();
  waitForRows(QStringLiteral("contactRows"), 2);
  EXPECT_EQ(rowCount(QStringLiteral("contactRows")), 2);
  // The rows and the drop-down name the types in the merchant's language.
  QStringList subtitles;
  auto* rows = find<SettingsRowList>(QStringLiteral("contactRows"));
  for (int i = 0; i < rows->rowCount(); ++i) subtitles.append(rows->rowAt(i).subtitle);
  EXPECT_EQ(subtitles, (QStringList{QStringLiteral("Phone"), QStringLiteral("Instagram")}));

  FormDialog* dialog = contacts->openEntryDialog(std::nullopt);
  ASSERT_NE(dialog, nullptr);
  find<FormTextField>(QStringLiteral("contactValue"))->edit()->setText(QStringLiteral("shop@example.dz"));
  QComboBox* types = find<SettingsChoiceField>(QStringLiteral("contactType"))->combo();
  // The text is checked before index 1 is chosen, so a reordered type list fails here and not
  // later as a wrong type in the JSON.
  EXPECT_EQ(types->itemText(1), QStringLiteral("E-mail"));
  types->setCurrentIndex(1);
  ASSERT_TRUE(submitAndWait(dialog, 0));
  const QList<fake_platform::Request> sent = puts();
  ASSERT_EQ(sent.size(), 1);
  // The update carries the contacts and no other part of the store, but the list goes out whole:
  // the 2 existing entries and the new one at index 2.
  ASSERT_EQ(sent[0].json.size(), 1u);
  const Json list = sent[0].json["contacts"];
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0]["metadata"]["id"], "ct7hq2pa");
  // The name field was left untouched, which is sent as null and not as an empty string.
  EXPECT_EQ(list[2]["name"], nullptr);
  EXPECT_EQ(list[2]["type"], "email");
  EXPECT_EQ(list[2]["value"], "shop@example.dz");
  // The new entry gets an id of its own, as long as the existing "ct7hq2pa".
  EXPECT_EQ(list[2]["metadata"]["id"].get<std::string>().size(), 8u);
  // The page follows the holder.
  waitForRows(QStringLiteral("contactRows"), 3);
}

TEST_F(SettingsPagesTest, ContactValueOverTheLimitOrBlankIsRefusedBeforeSending) {
  openStore(kAtlas);
  auto* contacts = show<ContactsSettingsView>();
  FormDialog* dialog = contacts->openEntryDialog(std::nullopt);
  FormTextField* value = find<FormTextField>(QStringLiteral("contactValue"));
  // 101 characters is one more than the limit of 100.
  value->edit()->setText(QString(101, u'5'));
  dialog->shell().submit();
  EXPECT_EQ(value->message(), QStringLiteral("Value must have a length less than or equal to 100."));
  // Spaces alone count as an empty value.
  value->edit()->setText(QStringLiteral("   "));
  dialog->shell().submit();
  EXPECT_EQ(value->message(), QStringLiteral("This field cannot be empty."));
  EXPECT_TRUE(puts().isEmpty());
}

// Two entries equal in every field: the edit and the deletion touch only the
// row they were opened from.
TEST_F(SettingsPagesTest, EqualContactsAreEditedAndDeletedByTheirRow) {
  // The metadata is empty, so there is no id to tell the two entries apart and only the row index
  // can.
  const Json twin = Json::parse(R"({"name":null,"type":"phone","value":"0550 00 00 00","metadata":{}})");
  openStore(kAtlas, [&](Json& record) { record["contacts"] = Json::array({twin, twin}); });
  auto* contacts = show<ContactsSettingsView>();
  waitForRows(QStringLiteral("contactRows"), 2);

  FormDialog* dialog = contacts->openEntryDialog(1);
  find<FormTextField>(QStringLiteral("contactName"))->edit()->setText(QStringLiteral("Boutique"));
  ASSERT_TRUE(submitAndWait(dialog, 0));
  Json list = puts().last().json["contacts"];
  ASSERT_EQ(list.size(), 2u);
  // The first twin must come back unchanged; an edit that looked its entry up by value could have
  // changed this one instead of row 1.
  EXPECT_EQ(list[0], twin);
  EXPECT_EQ(list[1]["name"], "Boutique");

  // The PUT being answered is not enough: the holder must have taken the edit over before the
  // store is opened again. value(1) gives a default entry when the list is shorter, so polling is
  // harmless.
  ASSERT_TRUE(test_support::waitUntil([&] {
    return holder->state().store && holder->state().store->contacts.value(1).name == QStringLiteral("Boutique");
  }));
  // Opening the store again brings both twins back and starts the PUT list afresh, which is why
  // the deletion below is expected as PUT number 1 although the edit has already sent one.
  openStore(kAtlas, [&](Json& record) { record["contacts"] = Json::array({twin, twin}); });
  // The painted row's own button opens the confirmation.
  pressRowAction(QStringLiteral("contactRows"), 0, QStringLiteral("delete"));
  press(QStringLiteral("settingsDeleteConfirm"));
  ASSERT_TRUE(test_support::waitUntil([&] { return puts().size() == 1; }));
  list = puts().last().json["contacts"];
  EXPECT_EQ(list, Json::array({twin}));
}

// The confirmation is busy while its save runs: a second "Delete" sends
// nothing, and the dialog closes when the save ends.
TEST_F(SettingsPagesTest, DeleteConfirmationSendsOneUpdateAndClosesWhenSaved) {
  openStore(kAtlas);
  auto* contacts = show<ContactsSettingsView>();
  waitForRows(QStringLiteral("contactRows"), 1);
  // The 80 ms delay keeps the first save running while the second press arrives; with an instant
  // reply the dialog could be gone before it.
  server().overrideRoute("PUT", QStringLiteral("/v1/stores/:storeId"),
                         fake_platform::Override::delayed(std::chrono::milliseconds(80), 1));
  contacts->confirmEntryDeletion(0);
  auto* confirm = find<QPushButton>(QStringLiteral("settingsDeleteConfirm"));
  common_views_test::pressOnScreen(confirm);
  // Checked with no wait: the button has to be disabled by the press itself, or a quick second
  // press could still get through.
  EXPECT_FALSE(confirm->isEnabled());
  test_support::clickThroughWindow(confirm);
  // The dialog may be closed but not yet deleted, or already gone from the window; either counts
  // as closed.
  ASSERT_TRUE(test_support::waitUntil([&] { return find<IconDialog>(QStringLiteral("settingsDeleteDialog")) == nullptr ||
                                                   find<IconDialog>(QStringLiteral("settingsDeleteDialog"))->isClosed(); }));
  ASSERT_EQ(puts().size(), 1);
  // Row 0 was the phone, so of the two contacts only the Instagram one is left in the list sent.
  EXPECT_EQ(puts()[0].json["contacts"].size(), 1u);
  EXPECT_EQ(puts()[0].json["contacts"][0]["type"], "instagram");
}

// A deletion has no form: its failure closes the loading snack and shows the
// error; the confirmation stays open for another try.
TEST_F(SettingsPagesTest, FailedDeletionShowsTheErrorAndKeepsTheConfirmation) {
  openStore(kAtlas);
  auto* contacts = show<ContactsSettingsView>();
  server().overrideRoute("PUT", QStringLiteral("/v1/stores/:storeId"),
                         fake_platform::Override::reply(500, Json{{"message", "down"}}, 1));
  contacts->confirmEntryDeletion(1);
  press(QStringLiteral("settingsDeleteConfirm"));
  auto* confirm = find<QPushButton>(QStringLiteral("settingsDeleteConfirm"));
  // An enabled button means the save has ended. The snack text is awaited too, since it is empty
  // while the loading snack leaves and the error has not come up yet.
  ASSERT_TRUE(test_support::waitUntil([&] { return confirm->isEnabled() && !settingsPagesSnackText().isEmpty(); }));
  EXPECT_NE(settingsPagesSnackText(), QStringLiteral("Update..."));
  // One entry in the queue shows that the error took the loading snack's place and was not lined
  // up behind it.
  EXPECT_EQ(SnackBarQueue::instance().size(), 1);
  EXPECT_FALSE(find<IconDialog>(QStringLiteral("settingsDeleteDialog"))->isClosed());
  // The holder still has both contacts: a failed save must not remove the entry locally.
  EXPECT_EQ(holder->state().store->contacts.size(), 2);
}

// ---- branches ----------------------------------------------------------------

TEST_F(SettingsPagesTest, NewBranchStartsInWilaya09Commune01) {
  openStore(kAtlas);
  auto* branches = show<BranchesSettingsView>();
  waitForRows(QStringLiteral("branchRows"), 2);
  FormDialog* dialog = branches->openEntryDialog(std::nullopt);
  // Only the street is typed, so the wilaya, commune and country checked below are the dialog's
  // own starting values.
  find<FormTextField>(QStringLiteral("branchStreet"))->edit()->setText(QStringLiteral("Cité 200 logements"));
  ASSERT_TRUE(submitAndWait(dialog, 0));
  const Json list = puts().last().json["addresses"];
  ASSERT_EQ(list.size(), 3u);
  const Json added = list[2];
  EXPECT_EQ(added["state"], "09");
  EXPECT_EQ(added["city"], "01");
  EXPECT_EQ(added["country"], "DZ");
  EXPECT_EQ(added["zip"], nullptr);
  EXPECT_EQ(added["location"], nullptr);
  EXPECT_EQ(added["street"], "Cité 200 logements");
  // An existing branch goes out again with its own zip, because the whole list is sent and
  // whatever it left out would be lost.
  EXPECT_EQ(list[1]["zip"], "31000");
}

TEST_F(SettingsPagesTest, AnotherWilayaAsksForItsCommuneAgain) {
  openStore(kAtlas);
  auto* branches = show<BranchesSettingsView>();
  waitForRows(QStringLiteral("branchRows"), 1);
  FormDialog* dialog = branches->openEntryDialog(1);
  auto* wilaya = find<SettingsChoiceField>(QStringLiteral("branchWilaya"));
  auto* commune = find<SettingsChoiceField>(QStringLiteral("branchCommune"));
  EXPECT_EQ(wilaya->value(), QStringLiteral("31"));
  EXPECT_EQ(commune->value(), QStringLiteral("02"));
  // The entry is found by its stored code and not by its label or position, so the test does not
  // depend on the order or language of the list.
  wilaya->combo()->setCurrentIndex(wilaya->combo()->findData(QStringLiteral("16")));
  // Commune codes count within one wilaya, so "02" of wilaya 31 must not be carried over to wilaya
  // 16. The field is emptied and the form refuses to submit until a commune is chosen.
  EXPECT_EQ(commune->value(), QString());
  dialog->shell().submit();
  EXPECT_EQ(commune->message(), QStringLiteral("This field cannot be empty."));
  EXPECT_TRUE(puts().isEmpty());

  commune->combo()->setCurrentIndex(0);
  ASSERT_TRUE(submitAndWait(dialog, 0));
  const Json edited = puts().last().json["addresses"][1];
  EXPECT_EQ(edited["state"], "16");
  EXPECT_EQ(edited["city"], "01");
  // The entry's own zip and metadata stay.
  EXPECT_EQ(edited["zip"], "31000");
  EXPECT_EQ(edited["metadata"]["id"], "br6pz1ny");
}

// ---- colours -----------------------------------------------------------------

TEST_F(SettingsPagesTest, ColourOfAStoreWithoutDecorationSendsTheDefaultOne) {
  openStore(kAtlas);
  auto* colors = show<ColorsSettingsView>();
  FormDialog* dialog = colors->openColorDialog(StoreColorSlot::secondary);
  FormTextField* value = find<FormTextField>(QStringLiteral("colorValue"));
  // With no decoration stored, the field starts at "0".
  EXPECT_EQ(value->text(), QStringLiteral("0"));
  // The leading # makes the value invalid. The accepted form below is eight hex digits, alpha
  // first.
  value->edit()->setText(QStringLiteral("#ff0000"));
  dialog->shell().submit();
  EXPECT_EQ(value->message(), QStringLiteral("Invalid value"));
  value->edit()->setText(QStringLiteral("ffff9800"));
  ASSERT_TRUE(submitAndWait(dialog, 0));
  const Json decoration = puts().last().json["decoration"];
  // "ffff9800" read as hex is 0xFFFF9800 = 4294940672. The colour is sent as a number, and it is
  // too large for a signed 32-bit integer, hence the LL.
  EXPECT_EQ(decoration["secondary"], 4294940672LL);
  EXPECT_EQ(decoration["onSecondary"], 4294967295LL);
  // The colours that were not edited are filled in from the default decoration, so the platform
  // gets a complete one of 14 keys and not a lone secondary colour.
  EXPECT_EQ(decoration["primary"], 0xFF4CAF50LL);
  EXPECT_EQ(decoration["secondaryDark"], 0xFFFFAB40LL);
  EXPECT_EQ(decoration["useLogoDarkFilter"], true);
  EXPECT_EQ(decoration["theme"], nullptr);
  EXPECT_EQ(decoration.size(), 14u);
}

// ---- subdomain ---------------------------------------------------------------

TEST_F(SettingsPagesTest, TakenSlugShowsThePlatformsMessageUnderTheField) {
  openStore(kAtlas);
  auto* subdomain = show<SubdomainSettingsView>();
  FormDialog* dialog = subdomain->openSlugDialog();
  FormTextField* slug = find<FormTextField>(QStringLiteral("slugField"));
  EXPECT_EQ(slug->text(), QStringLiteral("atlas-mode"));
  // The capital A is enough to have the slug refused before anything is sent.
  slug->edit()->setText(QStringLiteral("Atlas"));
  dialog->shell().submit();
  EXPECT_EQ(slug->message(),
            QStringLiteral("The slug must be in English and contain only lowercase letters, numbers, and hyphens"));
  EXPECT_TRUE(puts().isEmpty());

  slug->edit()->setText(QStringLiteral("sahel-electro"));
  // This slug passes the form's own check, so only the platform can refuse it. submitAndWait still
  // returns true, as the request was sent and has ended; the message and the open dialog show the
  // refusal.
  ASSERT_TRUE(submitAndWait(dialog, 0));
  EXPECT_EQ(puts().last().json, Json::parse(R"({"slug":"sahel-electro"})"));
  EXPECT_EQ(slug->message(), QStringLiteral("This subdomain is already taken"));
  EXPECT_FALSE(dialog->isClosed());

  slug->edit()->setText(QStringLiteral("atlas-mode-dz"));
  QPointer<FormDialog> open(dialog);
  // The refused attempt counts as a PUT too, so the wait starts from 1.
  ASSERT_TRUE(submitAndWait(dialog, 1));
  ASSERT_TRUE(test_support::waitUntil([&] { return !open || open->isClosed(); }));
  EXPECT_EQ(stored(kAtlas)["slug"], "atlas-mode-dz");
}

TEST_F(SettingsPagesTest, SubdomainRowOpensThePlatformAddressOrSaysItCannot) {
  // The store also has a domain of its own, yet the row must open the address built from the slug.
  openStore(kAtlas, [](Json& record) { record["domain"] = Json{{"name", "atlas.dz"}, {"metadata", Json::object()}}; });
  show<SubdomainSettingsView>();
  QWidget* row = nullptr;
  // Laid out, so that the press lands inside the row.
  ASSERT_TRUE(test_support::waitUntil([&] {
    row = find<QWidget>(QStringLiteral("subdomainRow"));
    return row != nullptr && row->isVisible() && row->width() > 40 && row->height() > 12;
  }));
  QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(20, 10));
  ASSERT_EQ(urls.opened.size(), 1);
  EXPECT_TRUE(urls.opened[0].toString().startsWith(QStringLiteral("https://atlas-mode.")));
  // From here on the recorder answers that the link could not be opened, which the page has to
  // report in a snack.
  urls.answer = false;
  QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(20, 10));
  ASSERT_TRUE(test_support::waitUntil([] { return settingsPagesSnackText() == QStringLiteral("Error opening link"); }));
}

// ---- location ----------------------------------------------------------------

TEST_F(SettingsPagesTest, AddressDialogTrimsTheTextsAndKeepsLocationAndMetadata) {
  openStore(kAtlas, [](Json& record) {
    record["address"] = Json::parse(R"({"city":null,"state":"16","country":null,"street":"  12 rue Larbi Ben M'hidi ",
        "zip":null,"location":{"geohash":"sn2","lat":36.77,"long":3.06},"metadata":{"id":"ad1"}})");
    record["configs"]["selectedCountry"] = "dz";
  });
  auto* location = show<LocationSettingsView>();
  location->editAddress();
  ASSERT_TRUE(test_support::waitUntil([&] { return find<QPushButton>(QStringLiteral("addressSave")) != nullptr; }));
  // The button reads "Update" because the store already has an address; without one it reads
  // "Save", as the cancel test below checks.
  EXPECT_EQ(find<QPushButton>(QStringLiteral("addressSave"))->text(), QStringLiteral("Update"));
  press(QStringLiteral("addressSave"));
  ASSERT_TRUE(test_support::waitUntil([&] { return puts().size() == 1; }));
  const Json address = puts()[0].json["address"];
  EXPECT_EQ(address["street"], "12 rue Larbi Ben M'hidi");
  // The null city comes back as an empty text, while the null country is filled from the store's
  // selectedCountry.
  EXPECT_EQ(address["city"], "");
  EXPECT_EQ(address["country"], "dz");
  EXPECT_EQ(address["location"]["geohash"], "sn2");
  EXPECT_EQ(address["metadata"], Json::parse(R"({"id":"ad1"})"));
}

TEST_F(SettingsPagesTest, CancelledAddressDialogSendsNothing) {
  openStore(kAtlas);
  auto* location = show<LocationSettingsView>();
  location->editAddress();
  ASSERT_TRUE(test_support::waitUntil([&] { return find<QPushButton>(QStringLiteral("addressCancel")) != nullptr; }));
  EXPECT_EQ(find<QPushButton>(QStringLiteral("addressSave"))->text(), QStringLiteral("Save"));
  press(QStringLiteral("addressCancel"));
  // Lets queued events run first, so that a save posted by the cancel would show up in puts().
  QCoreApplication::processEvents();
  EXPECT_TRUE(puts().isEmpty());
}

TEST_F(SettingsPagesTest, PagesShowOnlyTheLogoWithoutAnOpenStore) {
  // The page is shown before any store is open and must fill itself in once the holder has one.
  auto* contacts = show<ContactsSettingsView>();
  EXPECT_TRUE(contacts->loadingLogo()->isVisible());
  EXPECT_EQ(contacts->cardContent(), nullptr);
  openStore(kAtlas);
  ASSERT_TRUE(test_support::waitUntil([&] { return contacts->cardContent() != nullptr; }));
  EXPECT_FALSE(contacts->loadingLogo()->isVisible());
}

// ---- images ------------------------------------------------------------------

TEST_F(SettingsPagesTest, ImagesDialogSendsBothAddressesAndAnEmptyOneAsNull) {
  const QString icon = hostUrl() + QStringLiteral("/id/3/100/100");
  openStore(kAtlas, [&](Json& store) { store["iconUrl"] = icon.toStdString(); });
  auto* images = show<ImagesSettingsView>();
  // Untouched: both keys, the missing logo as null.
  FormDialog* dialog = images->openImagesDialog();
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(submitAndWait(dialog, 0));
  ASSERT_EQ(puts().size(), 1);
  EXPECT_EQ(puts()[0].json.size(), 2u);
  EXPECT_EQ(puts()[0].json["iconUrl"], icon.toStdString());
  EXPECT_TRUE(puts()[0].json["logoUrl"].is_null());

  // The icon removed and a new logo: the icon cleared, the logo's address sent.
  dialog = images->openImagesDialog();
  auto* iconField = find<ImagePickerAndUploader>(QStringLiteral("storeIconField"));
  ASSERT_NE(iconField, nullptr);
  // The remove button is looked up afresh on each poll, as it may appear only some time after the
  // dialog opens.
  ASSERT_TRUE(test_support::waitUntil([&] { return iconField->findChild<QAbstractButton*>(QStringLiteral("uploaderRemove")); }));
  common_views_test::pressOnScreen(iconField->findChild<QAbstractButton*>(QStringLiteral("uploaderRemove")));
  ASSERT_TRUE(test_support::waitUntil([&] { return iconField->cardKey() == QStringLiteral("uploader-idle"); }));
  const QString logo = hostUrl() + QStringLiteral("/id/4/300/100");
  // Emitting the signal stands in for a finished upload, so no file has to be picked or sent.
  emit find<ImagePickerAndUploader>(QStringLiteral("storeLogoField"))->uploaded(logo);
  ASSERT_TRUE(submitAndWait(dialog, 1));
  EXPECT_TRUE(puts()[1].json["iconUrl"].is_null());
  EXPECT_EQ(puts()[1].json["logoUrl"], logo.toStdString());
}

TEST_F(SettingsPagesTest, ImagesDialogLaysTheFieldsOutByWidthAndCancelSendsNothing) {
  openStore(kAtlas);
  const auto subtitles = [&] {
    QStringList found;
    for (QLabel* label : find<FormDialog>(QStringLiteral("imagesDialog"))->findChildren<QLabel*>(QStringLiteral("settingsRowSubtitle")))
      found.append(label->text());
    return found;
  };
  auto* images = show<ImagesSettingsView>();
  // The page's card names the icon only.
  QStringList card;
  for (QLabel* label : images->cardContent()->findChildren<QLabel*>()) card.append(label->text());
  EXPECT_TRUE(card.contains(QStringLiteral("Store Icon")));
  EXPECT_FALSE(card.contains(QStringLiteral("Store Logo")));

  FormDialog* wide = images->openImagesDialog();
  // The labels come in field order, icon then logo, so index 1 is the logo's. value(1) gives an
  // empty text if it is absent, and the comparison fails without a crash.
  EXPECT_EQ(subtitles().value(1), QStringLiteral("Wide image used as the store logo (300×100)"));
  const auto fieldAt = [&](const char* name, FormDialog* dialog) {
    auto* field = find<ImagePickerAndUploader>(QString::fromLatin1(name));
    // Laid out once the dialog shows.
    EXPECT_TRUE(test_support::waitUntil([&] { return field->isVisible() && field->width() > 0; }));
    QCoreApplication::processEvents();
    // Both positions are taken relative to the dialog, so they can be compared whatever containers
    // the fields sit in.
    return field->mapTo(dialog, QPoint());
  };
  EXPECT_NE(fieldAt("storeIconField", wide).x(), fieldAt("storeLogoField", wide).x());
  wide->dismiss();
  // The next dialog has the same object name, so the old one must be gone before find can be
  // relied on to return the new one.
  ASSERT_TRUE(test_support::waitUntil([&] { return find<FormDialog>(QStringLiteral("imagesDialog")) == nullptr; }));

  // showPage sizes the page by hand, so the page is resized here along with the window.
  window->window.resize(420, 800);
  images->resize(420, 800);
  FormDialog* narrow = images->openImagesDialog();
  EXPECT_EQ(subtitles().value(1), QStringLiteral("Wide image used as the store logo (21:9)"));
  // Side by side in the wide window means different x; stacked in the narrow one means the icon
  // lies above the logo.
  EXPECT_LT(fieldAt("storeIconField", narrow).y(), fieldAt("storeLogoField", narrow).y());
  narrow->dismiss();
  QCoreApplication::processEvents();
  EXPECT_TRUE(puts().isEmpty());
}

// The Arabic page and dialog read the store images' own wording, word for word.
TEST_F(SettingsPagesTest, ImagesPageAndDialogReadTheirArabicTexts) {
  // SetUp made an English window. It is replaced before the page is built, because the page
  // becomes a child of the window.
  window.reset();
  window = std::make_unique<common_views_test::CommonViewsWindow>(AppLocale::ar, QSize(1000, 800));
  openStore(kAtlas);
  auto* images = show<ImagesSettingsView>();
  QStringList card;
  for (QLabel* label : images->cardContent()->findChildren<QLabel*>()) card.append(label->text());
  EXPECT_TRUE(card.contains(QStringLiteral("إدارة صور وأيقونات المتجر"))) << card.join(u'|').toStdString();
  EXPECT_TRUE(card.contains(QStringLiteral("صورة مربعة تستخدم كأيقونة للمتجر (100×100)"))) << card.join(u'|').toStdString();
  FormDialog* dialog = images->openImagesDialog();
  QStringList subtitles;
  for (QLabel* label : dialog->findChildren<QLabel*>(QStringLiteral("settingsRowSubtitle"))) subtitles.append(label->text());
  EXPECT_EQ(subtitles, (QStringList{QStringLiteral("صورة مربعة تستخدم كأيقونة للمتجر (100×100)"),
                                    QStringLiteral("صورة عريضة تستخدم كشعار للمتجر (300×100)")}));
  dialog->dismiss();
  ASSERT_TRUE(test_support::waitUntil([&] { return find<FormDialog>(QStringLiteral("imagesDialog")) == nullptr; }));
}

TEST_F(SettingsPagesTest, IndexImagesPanelSavesBothAddresses) {
  openStore(kAtlas);
  show<ImagesSettingsView>();
  // The panel gets the holder and the saver directly and not through the page, so it has to save
  // on its own.
  PanelRoute* route = openStoreImagesPanel(&window->window, *holder, IntegrationSaver::of(*holder), kAtlas);
  ASSERT_NE(route, nullptr);
  auto* panel = route->findChild<FormPanel*>(QStringLiteral("imagesPanel"));
  ASSERT_NE(panel, nullptr);
  const QString logo = hostUrl() + QStringLiteral("/id/5/300/100");
  emit route->findChild<ImagePickerAndUploader*>(QStringLiteral("storeLogoField"))->uploaded(logo);
  panel->shell().submit();
  // submitAndWait takes a FormDialog and this is a FormPanel, so the test polls for the PUT
  // itself.
  ASSERT_TRUE(test_support::waitUntil([&] { return puts().size() == 1; }));
  // The icon was never set, and it is still sent, as null, next to the new logo.
  EXPECT_TRUE(puts()[0].json["iconUrl"].is_null());
  EXPECT_EQ(puts()[0].json["logoUrl"], logo.toStdString());
}

}  // namespace
}  // namespace ravureda
