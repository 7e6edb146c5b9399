/*
 * Drives the add, edit and delete dialogs of the custom labels page against a store with three
 * labels, two of them sharing a name. Each test opens the store, shows the page, works a dialog,
 * then reads the JSON of the PUT requests, since a label change travels inside the store's
 * metadata. The fixture's request list keeps growing through a test, so a second save is read at
 * index 1.
 */
#include "quelva_ravureda/src/store_settings/sections/custom_labels_settings_view.h"

#include "quelva/stores/store.h"
#include "quelva_ravureda/src/store_settings/dialogs.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "tests/quelva_ravureda/integrations/integrations_test_support.h"
#include "tests/quelva_ravureda/store_settings/settings_page_fixture.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QPushButton>

#include <memory>

namespace ravureda {
namespace {

using fake_platform::Json;
using integrations_testing::kAtlas;

class CustomLabelsTest : public settings_testing::SettingsPageTest {
 protected:
  CustomLabelsSettingsView* show() {
    return showPage<CustomLabelsSettingsView>(pageServices());
  }
  void labelledStore() {
    openStore(kAtlas, [](Json& record) {
      // A key the labels have no part in, there to show that a save carries the rest of the
      // metadata along.
      record["metadata"]["keep"] = "me";
      record["metadata"]["customOrderTags"] = Json::parse(R"([
          {"userId":"usr_x","name":"VIP","note":"n","color":4280391411},
          {"userId":null,"name":"Late","note":null,"color":4294198070},
          {"userId":null,"name":"VIP","note":null,"color":4278190335}])");
    });
  }

};

// The whole metadata goes back with the label appended, its name as typed;
// a colour that does not fit 32 bits is refused before anything is sent.
TEST_F(CustomLabelsTest, AddSendsTheWholeMetadataWithTheLabelAppended) {
  labelledStore();
  auto* labels = show();
  // Row names count from zero, so row 2 is the last of the three labels and the store has reached
  // the page before the dialog opens.
  ASSERT_TRUE(test_support::waitUntil([&] { return find<QWidget>("customTagRow_2") != nullptr; }));
  FormDialog* dialog = showAddCustomTagDialog(labels->window(), labels->dialogServices());
  FormTextField* color = dialog->findChild<FormTextField*>("customTagColor");
  EXPECT_EQ(color->text(), QStringLiteral("ff2196f3"));
  dialog->findChild<FormTextField*>("customTagName")->edit()->setText(QStringLiteral(" Rush "));
  // Nine hex digits overflow 32 bits, "zz" is not hex, and a sign is refused too.
  for (const QString& refused : {QStringLiteral("1ff2196f3"), QStringLiteral("zz"), QStringLiteral("-1")}) {
    color->edit()->setText(refused);
    dialog->shell().submit();
    EXPECT_EQ(color->message(), QString::fromUtf8("Invalid value")) << refused.toStdString();
  }
  EXPECT_TRUE(puts().isEmpty());
  color->edit()->setText(QStringLiteral("ff4caf50"));
  dialog->shell().submit();
  ASSERT_TRUE(test_support::waitUntil([&] { return puts().size() == 1; }));
  const Json metadata = puts()[0].json["metadata"];
  EXPECT_EQ(metadata["keep"], "me");
  ASSERT_EQ(metadata["customOrderTags"].size(), 4u);
  EXPECT_EQ(metadata["customOrderTags"][0]["note"], "n");
  // The typed ff4caf50 is read as hex, which is 4283215696 in the JSON. The spaces around the name
  // stay.
  EXPECT_EQ(metadata["customOrderTags"][3],
            Json::parse(R"({"userId":null,"name":" Rush ","note":null,"color":4283215696})"));
  ASSERT_TRUE(test_support::waitUntil([&] { return find<QWidget>("customTagRow_3") != nullptr; }));
}

// Labels go by name: an edit gives every label of it the dialog's name and
// colour (its author and note stay), a deletion removes every one.
TEST_F(CustomLabelsTest, EditAndDeleteTouchEveryLabelOfTheName) {
  labelledStore();
  auto* labels = show();
  // Only the name is set, so the dialog saves the colour of this fresh label, expected as 0 below,
  // over the stored 4280391411.
  quelva::CustomOrderTag vip;
  vip.name = QStringLiteral("VIP");
  FormDialog* dialog = showEditCustomTagDialog(labels->window(), labels->dialogServices(), vip);
  dialog->findChild<FormTextField*>("customTagName")->edit()->setText(QStringLiteral("Gold"));
  // The dialog may be deleted once it closes, so the wait accepts either a null pointer or a
  // closed dialog.
  QPointer<FormDialog> open(dialog);
  dialog->shell().submit();
  ASSERT_TRUE(test_support::waitUntil([&] { return puts().size() == 1 && (!open || open->isClosed()); }));
  Json tags = puts()[0].json["metadata"]["customOrderTags"];
  ASSERT_EQ(tags.size(), 3u);
  EXPECT_EQ(tags[0], Json::parse(R"({"userId":"usr_x","name":"Gold","note":"n","color":0})"));
  EXPECT_EQ(tags[2]["name"], "Gold");
  EXPECT_EQ(tags[1]["name"], "Late");

  // This half starts from what the edit stored: Gold, Late, Gold. Removing Late leaves the two
  // renamed labels.
  quelva::CustomOrderTag late;
  late.name = QStringLiteral("Late");
  showDeleteCustomTagDialog(labels->window(), labels->dialogServices(), late);
  auto* confirm = find<QPushButton>("settingsDeleteConfirm");
  ASSERT_NE(confirm, nullptr);
  common_views_test::pressOnScreen(confirm);
  ASSERT_TRUE(test_support::waitUntil([&] { return puts().size() == 2; }));
  tags = puts()[1].json["metadata"]["customOrderTags"];
  ASSERT_EQ(tags.size(), 2u);
  EXPECT_EQ(tags[0]["name"], "Gold");
  EXPECT_EQ(tags[1]["name"], "Gold");
}

}  // namespace
}  // namespace ravureda
