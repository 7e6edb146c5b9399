/*
 * Checks how custom tags on an order are edited, written and shown. The tags are a history list
 * inside the order's metadata: pure functions take a list of entries and return a changed one, and
 * the writer applies such a function and sends the whole metadata to the platform. The dialog and
 * the menu sit on top and reach the writer through OrderTagInputs, which also supplies the store
 * and the signed-in user. Because metadata is replaced as a whole, the main thing kept here is
 * that nothing else in it, and no earlier edit, gets lost.
 */
#include "quelva_ravureda/src/orders/tags/order_tag_edits.h"
#include "quelva_ravureda/src/orders/tags/order_tag_widgets.h"

#include "quelva/core/json_raw.h"
#include "quelva/orders/order.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "quelva_ravureda/src/widgets/menu.h"
#include "tests/quelva_ravureda/orders/order_samples.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/support/async_helpers.h"
#include "timing/test_clock.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QApplication>
#include <QPushButton>

namespace {

using ravureda::common_views_test::pressOnScreen;

using namespace ravureda;
using namespace ravureda::testing_orders;
using quelva::CustomOrderTag;
using test_support::runTask;
using test_support::waitUntil;

// The colours are ARGB values. In JSON they appear in decimal: 0xFFFF0000 is 4294901760 and
// 0xFF0000FF is 4278190335, the numbers used in the sample order below.
const CustomOrderTag kVip{std::nullopt, QStringLiteral("vip"), std::nullopt, 0xFFFF0000};
const CustomOrderTag kLate{std::nullopt, QStringLiteral("late"), std::nullopt, 0xFF0000FF};

// An order of the sample store with the note of its metadata and two
// entries of "vip" by a member, one of "late" without an author.
const char* kTaggedOrder = R"({
  "id": "ord_tagged", "storeId": "sto_atlas01", "createdAt": "2026-12-01T09:30:00.000Z",
  "updatedAt": "2026-12-01T09:30:00.000Z", "items": [{"productId": "prd_1", "productName": "Robe"}],
  "subtotal": 2500, "total": 2500, "calculatedTotal": 2500, "status": "pending",
  "metadata": {"note": "ring twice", "customOrderTagHistories": [
    {"userId": "usr_confirmer01", "tag": {"name": "vip", "color": 4294901760}, "note": "first", "createdAt": "2026-12-01T10:00:00"},
    {"userId": null, "tag": {"name": "late", "color": 4278190335}, "note": null, "createdAt": "2026-12-01T11:00:00"},
    {"userId": "usr_confirmer01", "tag": {"name": "vip", "color": 4294901760}, "note": "again", "createdAt": "2026-12-02T08:00:00"}]}})";

// Writes an entry as "name:note", with "-" for an absent note. This keeps a cleared note ("vip:")
// apart from one that was not set ("vip:-").
QStringList tagNamesOf(const TagEntries& entries) {
  QStringList names;
  for (const auto& entry : entries) names.append(entry.tag.name + QLatin1Char(':') + entry.note.value_or("-"));
  return names;
}

TEST(OrderTagEdits, OfferedTagsAndEntryEdits) {
  const quelva::Order order = sampleOrder(R"({"metadata": {"customOrderTagHistories": [
      {"tag": {"name": "vip", "color": 1}, "createdAt": "2026-12-01T10:00:00"}]}})");
  // A tag already on the order is recognised by its name: the order's "vip" has colour 1, unlike
  // kVip, and is still not offered again.
  const QList<CustomOrderTag> offered = tagsOfferedFor(order, {kLate, kVip});
  ASSERT_EQ(offered.size(), 1);
  EXPECT_EQ(offered[0].name, "late");
  EXPECT_TRUE(storeCustomOrderTags(nullptr).isEmpty());

  const quelva::DateTime at = quelva::DateTime::local(2026, 12, 3, 9, 0);
  // Adding appends without looking for the same name, so the list ends as vip, late, vip. The
  // repeated name is what the save and removal below have to cope with.
  TagEntries entries = withTagAdded({}, kVip, QString("u1"), at);
  entries = withTagAdded(entries, kLate, std::nullopt, at);
  entries = withTagAdded(entries, kVip, QString("u2"), at);
  // Both "vip" entries are rewritten; a cleared note is stored as an empty text.
  const TagEntries saved = withTagSaved(entries, "vip", QString("owner"), QString(), at);
  EXPECT_EQ(tagNamesOf(saved), (QStringList{"vip:", "late:-", "vip:"}));
  EXPECT_EQ(saved[0].userId, "owner");
  EXPECT_EQ(saved[2].userId, "owner");
  EXPECT_EQ(saved[1].userId, std::nullopt);
  // Removal goes by name too and takes both "vip" entries, wherever they stand in the list.
  EXPECT_EQ(tagNamesOf(withoutTag(entries, "vip")), (QStringList{"late:-"}));

  // What another client stored in an entry stays when its note is saved.
  const quelva::Order stored = sampleOrder(R"({"metadata": {"customOrderTagHistories": [
      {"tag": {"name": "vip", "color": 1, "webIcon": "star"}, "createdAt": "2026-12-01T10:00:00",
       "webPinned": true}]}})");
  const TagEntries resaved =
      withTagSaved(quelva::customOrderTagHistories(stored), "vip", QString("owner"), QString("call"), at);
  ASSERT_EQ(resaved.size(), 1);
  // Looks at the JSON that would be sent, since webPinned and webIcon are keys the typed entry
  // does not show as fields here. They have to survive both at the entry's level and inside its
  // tag.
  const quelva::Json::Raw kept = resaved[0].toJson().raw();
  EXPECT_EQ(kept.value("webPinned", false), true);
  EXPECT_EQ(kept["tag"].value("webIcon", ""), "star");
  EXPECT_EQ(kept.value("note", ""), "call");
}

TEST(OrderTagEdits, AuthorAndWhoMayChangeAnEntry) {
  const quelva::Order order = sampleOrder(R"({"metadata": {"customOrderTagHistories": [
      {"userId": "usr_a", "tag": {"name": "vip", "color": 1}, "createdAt": "2026-12-01T10:00:00"},
      {"tag": {"name": "late", "color": 1}, "createdAt": "2026-12-01T10:00:00"}]}})");
  const TagEntries entries = quelva::customOrderTagHistories(order);
  const quelva::Store store = sampleStore(R"({"members": {"usr_a": {"userId": "usr_a", "name": "Amina",
      "role": "confermer", "createdAt": "2026-01-01T00:00:00Z"}}})");
  // The author text depends on who is looking: one's own entry reads "You", another member's reads
  // the member's name, and an entry without an author gets the "Unknown" text.
  EXPECT_EQ(tagAuthorText(&entries[0], QString("usr_a"), store.members, "You", "Unknown"), "You");
  EXPECT_EQ(tagAuthorText(&entries[0], QString("usr_owner"), store.members, "You", "Unknown"), "Amina");
  EXPECT_EQ(tagAuthorText(&entries[1], QString("usr_a"), store.members, "You", "Unknown"), "Unknown");
  struct Row {
    bool owner;
    const char* user;
    const char* tag;
    bool may;
  };
  // The owner may change an entry written by somebody else, and a member may change his own. An
  // entry without an author is open to a plain member, and so is a tag the order does not carry,
  // as the last two rows show.
  for (const Row& row : {Row{true, "usr_owner", "vip", true}, Row{false, "usr_a", "vip", true},
                         Row{false, "usr_b", "vip", false}, Row{false, "usr_b", "late", true},
                         Row{false, "usr_b", "none", true}}) {
    EXPECT_EQ(mayEditTagEntry(row.owner, QString(row.user), entries, row.tag), row.may) << row.user << row.tag;
  }
}

// Adds the tag writer, working on the order repository of the base fixture, and a test clock on
// which the menu's opening animation runs. The clock is declared first, so it exists before the
// writer and is destroyed after it.
class OrderTagWriterTest : public OrdersScreenTest {
 protected:
  timing::TestClock clock_{timing::TestClock::kDefaultStart};
  OrderTagWriter writer_{orders_};
};

TEST_F(OrderTagWriterTest, PuttingATagSendsTheWholeMetadataWithTheNewEntry) {
  const quelva::Order order = storedOrder(R"({"id": "ord_plain", "storeId": "sto_atlas01",
      "createdAt": "2026-12-01T09:30:00.000Z", "updatedAt": "2026-12-01T09:30:00.000Z",
      "items": [{"productId": "prd_1", "productName": "Robe"}], "subtotal": 2500, "total": 2500,
      "calculatedTotal": 2500, "status": "pending", "metadata": {"note": "ring twice", "delivery": {"service": "yalidine"}}})");
  const quelva::DateTime now = quelva::DateTime::now();
  // The edit is passed as a function on the entries instead of a finished list, which lets the
  // writer apply it to the entries it holds when its turn comes.
  const quelva::Order updated = runTask(writer_.write(
      order, [&](TagEntries entries) { return withTagAdded(std::move(entries), kVip, QString("usr_merchant01"), now); }));
  const auto request = server().lastRequest("PUT", "/v1/orders/ord_plain");
  ASSERT_TRUE(request);
  // Compares the exact body. Apart from the store's id it holds nothing but the metadata, so other
  // fields of the order cannot be overwritten by a tag. "note" and "delivery" are repeated because
  // leaving them out of a whole metadata would drop them.
  EXPECT_EQ(QString::fromUtf8(request->body),
            QStringLiteral(R"({"storeId":"sto_atlas01","metadata":{"note":"ring twice","delivery":{"service":"yalidine"},)"
                           R"("customOrderTagHistories":[{"userId":"usr_merchant01",)"
                           R"("tag":{"userId":null,"name":"vip","note":null,"color":4294901760},"note":null,"createdAt":"%1"}]}})")
                .arg(now.toIso8601()));
  EXPECT_FALSE(now.toIso8601().endsWith('Z'));  // local time, no zone
  EXPECT_EQ(quelva::customOrderTagHistories(updated).size(), 1);
}

TEST_F(OrderTagWriterTest, TwoQuickEditsOfOneOrderKeepBoth) {
  const quelva::Order order = storedOrder(kTaggedOrder);
  const quelva::DateTime now = quelva::DateTime::now();
  // Both start from the same card's order, the second before the first answered.
  auto first = writer_.write(order, [&](TagEntries e) { return withoutTag(std::move(e), "late"); });
  // Started from the same stale order as the first. Built on that copy, its result would be vip,
  // late, vip, late: the removed entry would return and the list would have four entries.
  auto second = writer_.write(order, [&](TagEntries e) { return withTagAdded(std::move(e), kLate, std::nullopt, now); });
  (void)runTask(std::move(first));
  const quelva::Order last = runTask(std::move(second));
  // Two requests are expected: the edits run one after the other and are not merged into a single
  // write.
  ASSERT_EQ(server().requests("PUT", "/v1/orders/ord_tagged").size(), 2);
  // The second write was built on the first one's reply: "late" went and came back at the end.
  EXPECT_EQ(tagNamesOf(quelva::customOrderTagHistories(last)), (QStringList{"vip:first", "vip:again", "late:-"}));
  EXPECT_EQ(last.metadata.value("note").toString(), "ring twice");
}

TEST_F(OrderTagWriterTest, DialogOfAnotherMembersEntryShowsNoButtonsToAMember) {
  const quelva::Order order = storedOrder(kTaggedOrder);
  const quelva::Store store = sampleStore(R"({"members": {"usr_confirmer01": {"userId": "usr_confirmer01",
      "name": "Samir", "role": "confermer", "createdAt": "2026-01-01T00:00:00Z"}}})");
  // The inputs keep a pointer to the writer and a lambda that refers to the local `store`, so both
  // must live as long as the dialog. The signed-in user is neither the owner nor the author of the
  // "vip" entries.
  OrderTagInputs inputs{&writer_, [&] { return &store; }, [] { return std::optional<QString>("usr_other"); }, {}, {}};
  FormDialog* dialog = editCustomOrderTagsHistories(window(), order, "vip", inputs);
  // With two "vip" entries on the order, the dialog shows the first one: its note is "first" and
  // its time 10:00, not "again" from the next day.
  EXPECT_EQ(dialog->findChild<QLineEdit*>("tagNote")->text(), "first");
  EXPECT_EQ(dialog->findChild<QLabel*>("tagAuthor")->text(), "Added by Samir");
  EXPECT_TRUE(dialog->findChild<QLabel*>("tagDate")->text().contains(QStringLiteral("2026-12-01 at 10:00")));
  // The buttons are absent, not just disabled, so a lookup gives null.
  EXPECT_EQ(dialog->findChild<QPushButton*>("saveTag"), nullptr);
  EXPECT_EQ(dialog->findChild<QPushButton*>("deleteTag"), nullptr);
  dialog->dismiss();
}

TEST_F(OrderTagWriterTest, OwnerSavesAndDeletesEveryEntryOfTheTag) {
  const quelva::Order order = storedOrder(kTaggedOrder);
  const quelva::Store store = sampleStore(R"({"userId": "usr_merchant01"})");
  OrderTagInputs inputs{&writer_, [&] { return &store; }, [] { return std::optional<QString>("usr_merchant01"); }, {}, {}};
  SnackBarTexts snacks;

  // A QPointer, because a closed dialog may be deleted while the test still waits on it; it then
  // turns null instead of dangling.
  QPointer<FormDialog> dialog = editCustomOrderTagsHistories(window(), order, "vip", inputs);
  dialog->findChild<QLineEdit*>("tagNote")->clear();
  pressOnScreen(dialog->findChild<QPushButton*>("saveTag"));
  ASSERT_TRUE(waitUntil([&] { return dialog.isNull() || dialog->isClosed(); }));
  quelva::Order stored = quelva::Order::fromJson(quelva::Json(server().record("orders", "ord_tagged")));
  TagEntries entries = quelva::customOrderTagHistories(stored);
  ASSERT_EQ(entries.size(), 3);
  // Entries 0 and 2 are the two "vip" ones.
  for (int i : {0, 2}) {
    EXPECT_EQ(entries[i].userId, "usr_merchant01");
    EXPECT_EQ(entries[i].note, QString(""));  // cleared, not absent
    // Both entries take the date of the entry the dialog showed. The second was stored with
    // 2026-12-02T08:00:00 and loses that date in the save.
    EXPECT_EQ(entries[i].createdAt, quelva::DateTime::parse("2026-12-01T10:00:00"));
  }
  EXPECT_EQ(entries[1].userId, std::nullopt);

  // Opened on the order as stored after the save. The entry's author is now the owner himself,
  // which is why the text turns to "You".
  dialog = editCustomOrderTagsHistories(window(), stored, "vip", inputs);
  EXPECT_EQ(dialog->findChild<QLabel*>("tagAuthor")->text(), "Added by You");
  pressOnScreen(dialog->findChild<QPushButton*>("deleteTag"));
  ASSERT_TRUE(waitUntil([&] { return dialog.isNull() || dialog->isClosed(); }));
  stored = quelva::Order::fromJson(quelva::Json(server().record("orders", "ord_tagged")));
  // One press deletes both "vip" entries and leaves the other tag alone.
  EXPECT_EQ(tagNamesOf(quelva::customOrderTagHistories(stored)), (QStringList{"late:-"}));
  ASSERT_TRUE(waitUntil([&] { return snacks.texts.size() >= 1; }));
  EXPECT_EQ(snacks.texts.first(), "Order tagged successfully");
}

TEST_F(OrderTagWriterTest, FailedDeleteKeepsTheDialogOpen) {
  const quelva::Order order = storedOrder(kTaggedOrder);
  // There is no store here, so nobody counts as its owner. The delete button is still offered
  // because the "late" entry has no author.
  OrderTagInputs inputs{&writer_, [] { return nullptr; }, [] { return std::optional<QString>("usr_merchant01"); }, {}, {}};
  server().overrideRoute("PUT", "/v1/orders/:id", fake_platform::Override::reply(500, quelva::Json::Raw{{"message", "down"}}));
  QPointer<FormDialog> dialog = editCustomOrderTagsHistories(window(), order, "late", inputs);
  pressOnScreen(dialog->findChild<QPushButton*>("deleteTag"));
  ASSERT_TRUE(waitUntil([&] { return !server().requests("PUT", "/v1/orders/ord_tagged").isEmpty(); }));
  // The dialog is looked at after the failure message has appeared. Checked any earlier, it would
  // be open simply because the reply had not come yet.
  ASSERT_TRUE(waitUntil([&] { return SnackBarQueue::instance().isShowing(); }));
  EXPECT_FALSE(dialog.isNull());
  EXPECT_FALSE(dialog->isClosed());
  dialog->dismiss();
}

TEST_F(OrderTagWriterTest, MenuOffersTheTagsNotCarriedAndPutsTheChosenOne) {
  const quelva::Order order = storedOrder(kTaggedOrder);
  const CustomOrderTag gift{std::nullopt, QStringLiteral("gift"), std::nullopt, 0xFF00FF00};
  OrderTagInputs inputs{&writer_, [] { return nullptr; }, [] { return std::optional<QString>("usr_merchant01"); }, {}, {}};
  // The order carries "vip" and "late", so of the three tags of the store just "gift" is left. The
  // 1000 is the width the menu adapts to; at 499, further down, its button loses the text.
  AddCustomTagMenu menu(order, {kVip, gift, kLate}, inputs, 1000, window());
  EXPECT_EQ(menu.offeredNames(), (QStringList{"gift"}));
  EXPECT_EQ(menu.button()->text(), "Tag");
  // Each entry of the open menu is as wide as its label needs.
  menu.show();
  menu.controller().open();
  // Searches the widgets of the whole application by object name instead of the children of
  // `menu`, and takes the visible ones, so entries of a menu that is still closed do not count.
  const auto shownEntries = [] {
    QList<const QPushButton*> shown;
    for (QWidget* widget : QApplication::allWidgets()) {
      const auto* entry = qobject_cast<const QPushButton*>(widget);
      if (entry && entry->isVisible() && (entry->objectName() == "addNewTag" || entry->objectName().startsWith("tag:")))
        shown.append(entry);
    }
    return shown;
  };
  // The menu opens on the test clock.
  clock_.advance(std::chrono::seconds(1));
  // Two entries: the one for a new tag and "tag:gift".
  ASSERT_TRUE(waitUntil([&] { return shownEntries().size() == 2; }));
  for (const QPushButton* entry : shownEntries())
    EXPECT_GE(entry->width(), entry->sizeHint().width()) << entry->objectName().toStdString();
  menu.controller().close();
  // Puts the tag through the method itself, after the menu is closed, so the request does not
  // depend on a click in an animated popup.
  menu.addTagToOrder(gift);
  ASSERT_TRUE(waitUntil([&] { return !server().requests("PUT", "/v1/orders/ord_tagged").isEmpty(); }));
  const auto sent = server().lastRequest("PUT", "/v1/orders/ord_tagged");
  // The three entries of the order plus the new one, which stands last at index 3.
  EXPECT_EQ(sent->json["metadata"]["customOrderTagHistories"].size(), 4u);
  EXPECT_EQ(sent->json["metadata"]["customOrderTagHistories"][3]["tag"]["name"], "gift");
  AddCustomTagMenu narrow(order, {kVip}, inputs, 499, window());
  EXPECT_TRUE(narrow.button()->text().isEmpty());
}

}  // namespace
