// The Meta and TikTok pixel cards on the integrations page against the test
// double: the settings form saves the whole record its platform expects
// (the default id, the stored metadata, pixels without an id left out, the
// automatic mode as null), the cards and panels offer the test event only
// with a pixel, the test event sends the first pixel with the code as typed,
// and a disconnect removes only its own entry from the store as the
// platform holds it.

#include "quelva_ravureda/src/integrations/widgets/pixel_integration_cards.h"

#include "quelva/core/json.h"
#include "quelva/actions/actions.h"
#include "quelva/core/quelva.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/src/core/record_list_model.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/src/integrations/dialogs/pixel_dialog_content.h"
#include "quelva_ravureda/src/integrations/integration_card_pattern.h"
#include "quelva_ravureda/src/integrations/widgets/integration_card.h"
#include "quelva_ravureda/src/widgets/quelva_card.h"
#include "quelva_ravureda/src/widgets/toggle_controls.h"
#include "tests/quelva_ravureda/integrations/integration_hub_fixture.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace ravureda {
namespace {

using fake_platform::Json;
using integrations_testing::kAtlas;
using test_support::waitUntil;

class PixelCardsTest : public integrations_testing::IntegrationHubTest {
 protected:
  // Types into the open pixel dialog and confirms it.
  void fillPixelDialog(const QString& name, const QString& id, const QString& secret) {
    auto* nameField = waitFor<FormTextField>(QStringLiteral("pixelName"));
    auto* idField = shown<FormTextField>(QStringLiteral("pixelId"));
    auto* secretField = shown<FormTextField>(QStringLiteral("pixelSecret"));
    ASSERT_TRUE(nameField && idField && secretField);
    nameField->edit()->setText(name);
    idField->edit()->setText(id);
    secretField->edit()->setText(secret);
    auto* dialog = shown<FormDialog>(QStringLiteral("pixelDialog"));
    ASSERT_TRUE(dialog);
    dialog->shell().submit();
  }
  QStringList menuEntries(PixelDialogContent* form, const QString& prefix) {
    QStringList texts;
    for (int i = 0;; ++i) {
      auto* entry = form->findChild<QPushButton*>(prefix + QStringLiteral(":") + QString::number(i));
      if (!entry) return texts;
      texts.append(entry->text());
    }
  }
  QString anchorText(PixelDialogContent* form, const QString& name) {
    auto* anchor = form->findChild<QPushButton*>(name);
    return anchor ? anchor->text() : QString();
  }
  QWidget* card(const char* name) { return waitFor<QWidget>(QString::fromLatin1(name)); }
};

// A first Meta connection: the form's defaults, a pixel added through its
// dialog (blank fields refused), the saved record, and the card connected
// with its test button.
TEST_F(PixelCardsTest, MetaFormStartsFromTheDefaultsAndSavesTheWholeRecord) {
  openStore(kAtlas, [](Json& store) { store["integrations"].erase("metaPixel"); });
  showPage();
  EXPECT_FALSE(shown(QStringLiteral("metaPixelCardTest")));
  auto* form = openForm<PixelDialogContent>(QStringLiteral("metaPixelCardConnect"), QStringLiteral("metaPixelDialogContent"));
  ASSERT_TRUE(form);
  EXPECT_TRUE(shown<QLabel>(QStringLiteral("pixelListEmpty")));
  EXPECT_TRUE(form->activeSwitch()->isChecked());
  EXPECT_TRUE(anchorText(form, QStringLiteral("pixelOrderEvent")).contains(QStringLiteral("Purchase")));
  EXPECT_TRUE(anchorText(form, QStringLiteral("pixelDraftEvent")).contains(QStringLiteral("Lead")));
  EXPECT_TRUE(anchorText(form, QStringLiteral("pixelReportMode")).contains(QStringLiteral("Default (auto)")));
  EXPECT_EQ(menuEntries(form, QStringLiteral("pixelOrderEvent")),
            (QStringList{QStringLiteral("Not set"), QStringLiteral("Lead"), QStringLiteral("Purchase"),
                         QStringLiteral("View content"), QStringLiteral("Add to cart"), QStringLiteral("Initiate checkout")}));

  form->showPixelDialog();
  fillPixelDialog(QStringLiteral("   "), QString(), QString());
  test_support::drainEvents();
  EXPECT_EQ(shown<FormTextField>(QStringLiteral("pixelName"))->message(), QStringLiteral("This field cannot be empty."));
  EXPECT_EQ(shown<FormTextField>(QStringLiteral("pixelId"))->message(), QStringLiteral("This field cannot be empty."));
  // The add changes one row of the list: one inserted, nothing else redrawn.
  PixelEntryList* list = form->pixelList();
  QSignalSpy inserted(&list->rows(), &QAbstractItemModel::rowsInserted);
  QSignalSpy reset(&list->rows(), &QAbstractItemModel::modelReset);
  QSignalSpy changed(&list->rows(), &QAbstractItemModel::dataChanged);
  fillPixelDialog(QStringLiteral(" Main "), QStringLiteral("120330"), QString());
  ASSERT_TRUE(waitUntil([&] { return !shown<FormDialog>(QStringLiteral("pixelDialog")); }));
  ASSERT_EQ(form->pixels().size(), 1);
  EXPECT_FALSE(shown<QLabel>(QStringLiteral("pixelListEmpty")));
  EXPECT_EQ(inserted.size(), 1);
  EXPECT_EQ(reset.size(), 0);
  EXPECT_EQ(changed.size(), 0);
  ASSERT_EQ(list->rows().rowCount(), 1);
  EXPECT_EQ(list->titleAt(0), QStringLiteral(" Main "));
  EXPECT_EQ(list->rows().recordAt(0).id, QStringLiteral("120330"));
  test_support::drainEvents();
  EXPECT_GE(list->height(), list->visualRect(list->rows().index(0, 0)).bottom());

  submit();
  ASSERT_TRUE(waitUntil([&] { return shown<FormPanel>(QStringLiteral("formPanel")) == nullptr; }));
  EXPECT_EQ(lastPutBody()["integrations"]["metaPixel"],
            (Json{{"id", "default"},
                  {"pixels", Json::array({Json{{"name", " Main "}, {"id", "120330"}, {"key", ""}}})},
                  {"objective", "purchase"},
                  {"draftObjective", "lead"},
                  {"active", true},
                  {"metadata", Json::object()},
                  {"oauth2", nullptr},
                  {"mode", nullptr}}));
  EXPECT_TRUE(waitFor(QStringLiteral("metaPixelCardTest")));
  EXPECT_TRUE(shown(QStringLiteral("metaPixelCardDisconnect")));
}

// A stored TikTok record: the unnamed pixel is listed by its place and its
// removal question names its id; the pixel without an id is shown but not
// saved; the stored id gives way to the default, the stored metadata stays;
// the chosen mode and events go by their names.
TEST_F(PixelCardsTest, TiktokFormKeepsItsEditsAndSavesTheDefaultIdAndTheStoredMetadata) {
  openStore(kAtlas, [](Json& store) {
    store["integrations"]["tiktokPixel"] = {
        {"id", "custom"},
        {"pixels", Json::array({Json{{"name", "Shop"}, {"id", "CQ1"}, {"accessToken", "tok-1"}},
                                Json{{"name", ""}, {"id", "CQ2"}},
                                Json{{"name", "No id"}, {"id", ""}}})},
        {"objective", "purchase"},
        {"draftObjective", "purchase"},
        {"active", false},
        {"metadata", Json{{"legacy", 1}}},
        {"mode", "server"}};
  });
  showPage();
  auto* form =
      openForm<PixelDialogContent>(QStringLiteral("tiktokPixelCardSettings"), QStringLiteral("tiktokPixelDialogContent"));
  ASSERT_TRUE(form);
  EXPECT_FALSE(form->activeSwitch()->isChecked());
  EXPECT_EQ(form->pixelTitle(1), QStringLiteral("Pixel 2"));
  EXPECT_EQ(menuEntries(form, QStringLiteral("pixelDraftEvent")).size(), 10);
  EXPECT_EQ(menuEntries(form, QStringLiteral("pixelDraftEvent")).last(), QStringLiteral("Purchase"));
  EXPECT_TRUE(anchorText(form, QStringLiteral("pixelReportMode")).contains(QStringLiteral("Server only")));

  // The removal question names the unnamed pixel by its id; "Cancel" keeps it.
  // The list's own delete button asks it.
  PixelEntryList* list = form->pixelList();
  ASSERT_EQ(list->rows().rowCount(), 3);
  EXPECT_EQ(list->titleAt(1), QStringLiteral("Pixel 2"));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->actionRect(1, QStringLiteral("delete")).center());
  ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("confirmDialogCancel")) != nullptr; }));
  bool namesId = false;
  for (QWidget* top : QApplication::topLevelWidgets())
    for (QLabel* label : top->findChildren<QLabel*>())
      namesId = namesId || (label->isVisible() && label->text().startsWith(QStringLiteral("Are you sure")) &&
                            label->text().contains(QStringLiteral("CQ2")));
  EXPECT_TRUE(namesId);
  ASSERT_NO_FATAL_FAILURE(common_views_test::pressOnScreen(shown(QStringLiteral("confirmDialogCancel"))));
  test_support::drainEvents();
  EXPECT_EQ(form->pixels().size(), 3);

  // Edited in place through the row's edit button: the first pixel keeps
  // its place (its row alone changes), its token emptied.
  QSignalSpy changed(&list->rows(), &QAbstractItemModel::dataChanged);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->actionRect(0, QStringLiteral("edit")).center());
  auto* token = waitFor<FormTextField>(QStringLiteral("pixelSecret"));
  EXPECT_EQ(token->text(), QStringLiteral("tok-1"));
  // The access token is a secret: hidden until its eye shows it.
  EXPECT_EQ(token->edit()->echoMode(), QLineEdit::Password);
  ASSERT_TRUE(token->revealAction());
  ASSERT_NO_FATAL_FAILURE(common_views_test::pressActionButton(token->revealAction()));
  EXPECT_EQ(token->edit()->echoMode(), QLineEdit::Normal);
  ASSERT_NO_FATAL_FAILURE(common_views_test::pressActionButton(token->revealAction()));
  EXPECT_EQ(token->edit()->echoMode(), QLineEdit::Password);
  fillPixelDialog(QStringLiteral("Shop 2"), QStringLiteral("CQ1"), QString());
  ASSERT_TRUE(waitUntil([&] { return form->pixels().first().name == QStringLiteral("Shop 2"); }));
  ASSERT_EQ(changed.size(), 1);
  EXPECT_EQ(changed.first().at(0).toModelIndex().row(), 0);
  EXPECT_EQ(list->titleAt(0), QStringLiteral("Shop 2"));
  EXPECT_EQ(list->rows().rowCount(), 3);

  // Each entry is chosen from its menu, opened from its field first.
  for (const char* entry : {"pixelOrderEvent:0", "pixelReportMode:both"}) {
    const QString name = QString::fromLatin1(entry);
    auto* field = form->findChild<QPushButton*>(name.section(u':', 0, 0));
    ASSERT_NO_FATAL_FAILURE(common_views_test::pressOnScreen(field));
    // The menu hangs from its field, at least as wide as it, below or above
    // it (a long list scrolls): it covers a field beside it whole, not a part
    // of it beside a stub of its text, and never its own; each entry has the
    // room its text needs.
    QWidget* card = nullptr;
    ASSERT_TRUE(waitUntil([&] {
      for (QWidget* open : form->window()->findChildren<QWidget*>(QStringLiteral("menuCard")))
        if (open->isVisible()) card = open;
      return card != nullptr;
    }));
    const QRect fieldBox(field->mapTo(form->window(), QPoint(0, 0)), field->size());
    const QRect cardBox(card->mapTo(form->window(), QPoint(0, 0)), card->size());
    EXPECT_TRUE(cardBox.left() <= fieldBox.left() && cardBox.right() >= fieldBox.right())
        << entry << ": card " << cardBox.left() << "+" << cardBox.width() << ", field " << fieldBox.left() << "+"
        << fieldBox.width();
    for (QPushButton* choice : card->findChildren<QPushButton*>())
      EXPECT_GE(choice->width(), choice->sizeHint().width()) << choice->objectName().toStdString();
    EXPECT_FALSE(cardBox.intersects(fieldBox)) << entry << ": card " << cardBox.top() << ".." << cardBox.bottom()
                                            << ", field " << fieldBox.top() << ".." << fieldBox.bottom();
    // The open menu's entries stand on the window's overlay layer.
    ASSERT_NO_FATAL_FAILURE(common_views_test::pressOnScreen(form->window()->findChild<QPushButton*>(name)));
    ASSERT_TRUE(waitUntil([&] { return common_views_test::menuLayersGone(*form->window()); }));
  }
  test_support::drainEvents();
  EXPECT_TRUE(anchorText(form, QStringLiteral("pixelReportMode")).contains(QStringLiteral("Both (server + client)")));
  submit();
  ASSERT_TRUE(waitUntil([&] { return shown<FormPanel>(QStringLiteral("formPanel")) == nullptr; }));
  EXPECT_EQ(lastPutBody()["integrations"]["tiktokPixel"],
            (Json{{"id", "default"},
                  // A member the stored pixel did not hold stays out.
                  {"pixels", Json::array({Json{{"name", "Shop 2"}, {"id", "CQ1"}, {"accessToken", ""}},
                                          Json{{"name", ""}, {"id", "CQ2"}}})},
                  {"objective", "none"},
                  {"draftObjective", "purchase"},
                  {"active", false},
                  // The form writes no metadata: the stored one stays.
                  {"metadata", Json{{"legacy", 1}}},
                  {"mode", "both"}}));

  // "Default (auto)" saves no mode; removing every pixel brings the empty text back.
  // The saved store reaches the holder a turn after the panel closes; the
  // card is built again from it.
  ASSERT_TRUE(waitUntil([&] {
    const auto& store = holder->state().store;
    return store && store->integrations.tiktokPixel && store->integrations.tiktokPixel->pixels.size() == 2;
  }));
  form = openForm<PixelDialogContent>(QStringLiteral("tiktokPixelCardSettings"), QStringLiteral("tiktokPixelDialogContent"));
  ASSERT_TRUE(form);
  // The unnamed pixel moves up and is named by its new place.
  form->removePixel(0);
  ASSERT_EQ(form->pixelList()->rows().rowCount(), 1);
  EXPECT_EQ(form->pixelList()->titleAt(0), QStringLiteral("Pixel 1"));
  form->removePixel(0);
  EXPECT_TRUE(shown<QLabel>(QStringLiteral("pixelListEmpty")));
  EXPECT_EQ(form->pixelList()->rows().rowCount(), 0);
  form->setMode(std::nullopt);
  EXPECT_EQ(form->tiktokIntegration().mode, std::nullopt);
  EXPECT_TRUE(form->tiktokIntegration().pixels.isEmpty());
}

// In a narrow French window the event menu is wider than its field where an
// entry needs it ("Consultation du contenu"), and a long list (TikTok's ten)
// scrolls beside its bar without cutting an entry.
TEST_F(PixelCardsTest, ANarrowMenuGivesEachEntryTheRoomOfItsText) {
  common_views_test::CommonViewsWindow screen(AppLocale::fr, {420, 820});
  auto* column = new QVBoxLayout(&screen.window);
  auto* meta = new PixelDialogContent(std::optional<quelva::MetaPixelIntegration>());
  auto* tiktok = new PixelDialogContent(std::optional<quelva::TiktokPixelIntegration>());
  column->addWidget(meta);
  column->addWidget(tiktok);
  for (PixelDialogContent* form : {meta, tiktok}) {
    SCOPED_TRACE(form->objectName().toStdString());
    auto* field = form->findChild<QPushButton*>(QStringLiteral("pixelOrderEvent"));
    ASSERT_NO_FATAL_FAILURE(common_views_test::pressOnScreen(field));
    QWidget* card = nullptr;
    ASSERT_TRUE(waitUntil([&] {
      for (QWidget* open : screen.window.findChildren<QWidget*>(QStringLiteral("menuCard")))
        if (open->isVisible()) card = open;
      return card != nullptr;
    }));
    EXPECT_GE(card->width(), field->width());
    const QList<QPushButton*> choices = card->findChildren<QPushButton*>();
    ASSERT_FALSE(choices.isEmpty());
    for (QPushButton* choice : choices)
      EXPECT_GE(choice->width(), choice->sizeHint().width()) << choice->text().toStdString();
    // An entry chosen closes it.
    ASSERT_NO_FATAL_FAILURE(common_views_test::pressOnScreen(choices.first()));
    ASSERT_TRUE(waitUntil([&] { return common_views_test::menuLayersGone(screen.window); }));
  }
}

// The event menus name the events in the current language (the fixture's is
// English), Meta's six and TikTok's ten in the order of their values.
TEST_F(PixelCardsTest, EventMenusNameTheEventsInTheCurrentLanguage) {
  struct Case {
    AppLocale locale;
    QStringList meta;
    QString tiktokLast;
  };
  const Case cases[] = {
      {AppLocale::ar,
       {QStringLiteral("غير محدد"), QStringLiteral("تسجيل طلب"), QStringLiteral("شراء"), QStringLiteral("عرض محتوى"),
        QStringLiteral("إضافة إلى السلة"), QStringLiteral("تهيئة الدفع")},
       QStringLiteral("شراء")},
      {AppLocale::fr,
       {QStringLiteral("Non défini"), QStringLiteral("Prospect"), QStringLiteral("Achat"),
        QStringLiteral("Consultation du contenu"), QStringLiteral("Ajout au panier"), QStringLiteral("Début du paiement")},
       QStringLiteral("Achat")},
  };
  for (const Case& c : cases) {
    test_support::runTask(LocaleSettings::instance().setLocale(c.locale));
    PixelDialogContent meta{std::optional<quelva::MetaPixelIntegration>()};
    PixelDialogContent tiktok{std::optional<quelva::TiktokPixelIntegration>()};
    EXPECT_EQ(menuEntries(&meta, QStringLiteral("pixelOrderEvent")), c.meta);
    const QStringList tiktokEntries = menuEntries(&tiktok, QStringLiteral("pixelDraftEvent"));
    ASSERT_EQ(tiktokEntries.size(), 10);
    EXPECT_EQ(tiktokEntries.last(), c.tiktokLast);
  }
  test_support::runTask(LocaleSettings::instance().setLocale(AppLocale::en));
}

// What the cards and panels offer by the store's state.
TEST_F(PixelCardsTest, CardsAndPanelsOfferTheTestOnlyWithAPixel) {
  struct Case {
    const char* name;
    Json entry;  // null: none
    bool connected;
    bool test;
  };
  const Case cases[] = {
      {"none", nullptr, false, false},
      {"inactive without pixels", Json{{"pixels", Json::array()}, {"active", false}}, true, false},
      {"with a pixel", Json{{"pixels", Json::array({Json{{"name", "A"}, {"id", "9"}}})}, {"active", true}}, true, true},
  };
  openStore(kAtlas, [](Json& store) { store["integrations"].erase("metaPixel"); });
  showPage();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The holder's store changes; the page builds its cards again.
    quelva::Store store = *holder->state().store;
    store.integrations.metaPixel.reset();
    if (!c.entry.is_null())
      store.integrations.metaPixel = quelva::MetaPixelIntegration::fromJson(quelva::Json(c.entry));
    holder->add(stores_event::Set{store});
    ASSERT_TRUE(waitUntil([&] { return holder->state().store->integrations.metaPixel.has_value() == c.connected; }));
    test_support::drainEvents();
    QWidget* host = card("metaPixelCard");
    ASSERT_TRUE(host);
    EXPECT_EQ(shown(QStringLiteral("metaPixelCardConnect")) != nullptr, !c.connected);
    EXPECT_EQ(shown(QStringLiteral("metaPixelCardTest")) != nullptr, c.test);
    PanelRoute* panel = showIntegrationPatternPanel(host, *holder, *holder->state().store, metaPixelCardPattern(*holder, platformPixelCardServices(quelva::qv().actions())));
    test_support::drainEvents();
    EXPECT_EQ(shown<QWidget>(QStringLiteral("metaPixelCardPanelConnect")) != nullptr, !c.connected);
    EXPECT_EQ(shown<QWidget>(QStringLiteral("metaPixelCardTestTile")) != nullptr, c.test);
    EXPECT_EQ(shown<QWidget>(QStringLiteral("metaPixelCardCatalogTile")) != nullptr, c.connected);
    EXPECT_EQ(shown(QStringLiteral("metaPixelCardFootDisconnect")) != nullptr, c.connected);
    panel->dismissWith(QVariant());
    ASSERT_TRUE(waitUntil([&] { return !shown<QWidget>(QStringLiteral("metaPixelCardPanel")); }));
  }
}

// The card's catalogue tile opens the dialog over the page's services: its
// button asks the platform for the link.
TEST_F(PixelCardsTest, CatalogTileAsksThePlatformThroughThePage) {
  openStore(kAtlas, [](Json& store) { store["integrations"]["metaPixel"] = {{"pixels", Json::array()}}; });
  showPage();
  QWidget* host = card("metaPixelCard");
  ASSERT_TRUE(host);
  auto* tappable = host->findChild<IntegrationCard*>();
  ASSERT_TRUE(tappable);
  QTest::mouseClick(tappable, Qt::LeftButton);
  QWidget* tile = waitFor<QWidget>(QStringLiteral("metaPixelCardCatalogTile"));
  ASSERT_TRUE(tile);
  QTest::mouseClick(tile, Qt::LeftButton);
  QPushButton* generate = waitFor(QStringLiteral("catalogGenerate"));
  ASSERT_TRUE(generate);
  EXPECT_TRUE(generate->isEnabled());
  ASSERT_NO_FATAL_FAILURE(common_views_test::pressOnScreen(generate));
  const QString path = QStringLiteral("/v1/actions/generateCatalogCsv");
  ASSERT_TRUE(waitUntil([&] { return server().lastRequest("POST", path).has_value(); }));
  EXPECT_EQ(server().lastRequest("POST", path)->body, R"({"storeId":"sto_atlas01","platform":"facebook"})");
}

// The test event goes to the first pixel with the code as typed, blanks
// and all, and a pixel without a key sends null; a refusal keeps the dialog
// open with the general message and says no success.
TEST_F(PixelCardsTest, TestEventSendsTheFirstPixelAndTheCodeAsTyped) {
  openStore(kAtlas, [](Json& store) {
    store["integrations"]["metaPixel"] = {
        {"pixels", Json::array({Json{{"name", "A"}, {"id", "111"}}, Json{{"name", "B"}, {"id", "222"}, {"key", "k"}}})}};
  });
  showPage();
  QPushButton* test = waitFor(QStringLiteral("metaPixelCardTest"));
  ASSERT_TRUE(test);

  server().overrideRoute("POST", QStringLiteral("/v1/actions/sendMetaPixelTestEvent"),
                         fake_platform::Override::reply(500, Json{{"message", "down"}}, 1));
  ASSERT_NO_FATAL_FAILURE(common_views_test::pressOnScreen(test));
  auto* code = waitFor<FormTextField>(QStringLiteral("pixelTestCode"));
  ASSERT_TRUE(code);
  EXPECT_EQ(code->text(), QStringLiteral("GWCIEV_FLBB_SPIA"));
  auto* dialog = shown<FormDialog>(QStringLiteral("metaPixelTestEventDialog"));
  ASSERT_TRUE(dialog);
  dialog->shell().submit();
  ASSERT_TRUE(waitUntil([&] { return dialog->shell().status() == FutureStatus::error; }));
  EXPECT_EQ(dialog->shell().errorAlert()->titleLabel()->text(), QStringLiteral("Something went wrong, please try again."));
  EXPECT_TRUE(common_views_test::shownSnackText().isEmpty());

  code->edit()->setText(QStringLiteral(" CODE "));
  dialog->shell().submit();
  ASSERT_TRUE(waitUntil([&] { return !shown<FormDialog>(QStringLiteral("metaPixelTestEventDialog")); }));
  const auto sent = server().requests("POST", QStringLiteral("/v1/actions/sendMetaPixelTestEvent"));
  ASSERT_EQ(sent.size(), 2);
  EXPECT_EQ(Json::parse(sent.last().body.toStdString()), (Json{{"id", "111"}, {"key", nullptr}, {"code", " CODE "}}));
  EXPECT_TRUE(waitUntil(
      [] { return common_views_test::shownSnackText() == QStringLiteral("Test event sent successfully"); }));
}

// From the TikTok panel's tile: the panel closes, the first pixel goes with
// its token.
TEST_F(PixelCardsTest, TiktokPanelTileClosesThePanelAndTestsTheFirstPixel) {
  openStore(kAtlas, [](Json& store) {
    store["integrations"]["tiktokPixel"] = {
        {"pixels", Json::array({Json{{"name", "T"}, {"id", "CQ9"}, {"accessToken", "tt"}}, Json{{"id", "CQ8"}}})}};
  });
  showPage();
  QWidget* host = card("tiktokPixelCard");
  ASSERT_TRUE(host);
  showIntegrationPatternPanel(host, *holder, *holder->state().store, tiktokPixelCardPattern(*holder, platformPixelCardServices(quelva::qv().actions())));
  auto* tile = waitFor<QWidget>(QStringLiteral("tiktokPixelCardTestTile"));
  ASSERT_TRUE(tile);
  QTest::mouseClick(tile, Qt::LeftButton);
  auto* dialog = waitFor<FormDialog>(QStringLiteral("tiktokPixelTestEventDialog"));
  ASSERT_TRUE(dialog);
  EXPECT_TRUE(waitUntil([&] { return !shown<QWidget>(QStringLiteral("tiktokPixelCardPanel")); }));
  dialog->shell().submit();
  ASSERT_TRUE(waitUntil([&] { return !shown<FormDialog>(QStringLiteral("tiktokPixelTestEventDialog")); }));
  const auto sent = server().lastRequest("POST", QStringLiteral("/v1/actions/sendTiktokPixelTestEvent"));
  ASSERT_TRUE(sent);
  EXPECT_EQ(Json::parse(sent->body.toStdString()),
            (Json{{"id", "CQ9"}, {"accessToken", "tt"}, {"testCode", "GWCIEV_FLBB_SPIA"}}));
}

// The disconnect builds on the store as the platform holds it: the Meta
// entry goes (no "metaPixel" key at all) and a TikTok entry that another
// client set meanwhile stays; the card offers the connection again.
// A card given no way to send a test event offers none, pixels or not.
TEST_F(PixelCardsTest, WithoutItsSenderACardOffersNoTestEvent) {
  quelva::Store store;
  quelva::MetaPixelIntegration meta;
  meta.pixels.append(quelva::MetaPixel{});
  store.integrations.metaPixel = meta;
  quelva::TiktokPixelIntegration tiktok;
  tiktok.pixels.append(quelva::TiktokPixel{});
  store.integrations.tiktokPixel = tiktok;
  ReravuzaStoresBloc stores(quelva::qv());
  for (const IntegrationCardPattern& pattern : {metaPixelCardPattern(stores), tiktokPixelCardPattern(stores)}) {
    SCOPED_TRACE(pattern.objectName.toStdString());
    ASSERT_FALSE(pattern.actions.isEmpty());
    EXPECT_EQ(pattern.actions.first().part, QStringLiteral("Test"));
    EXPECT_FALSE(pattern.actions.first().shown(store));
  }
  const PixelCardServices platform = platformPixelCardServices(quelva::qv().actions());
  EXPECT_TRUE(metaPixelCardPattern(stores, platform).actions.first().shown(store));
  EXPECT_TRUE(tiktokPixelCardPattern(stores, platform).actions.first().shown(store));
}

TEST_F(PixelCardsTest, MetaDisconnectKeepsATiktokEntrySetElsewhere) {
  openStore(kAtlas, [](Json& store) {
    store["integrations"]["metaPixel"] = {{"pixels", Json::array()}};
    store["integrations"].erase("tiktokPixel");
  });
  showPage();
  Json elsewhere = stored(kAtlas);
  elsewhere["integrations"]["tiktokPixel"] = {{"pixels", Json::array({Json{{"name", "X"}, {"id", "CQX"}}})}};
  server().putRecord(fake_platform::FakePlatform::kStores, elsewhere);
  QPushButton* disconnect = waitFor(QStringLiteral("metaPixelCardDisconnect"));
  ASSERT_TRUE(disconnect);
  ASSERT_NO_FATAL_FAILURE(common_views_test::pressOnScreen(disconnect));
  confirm();
  ASSERT_TRUE(waitFor(QStringLiteral("metaPixelCardConnect")));
  const Json sent = lastPutBody()["integrations"];
  EXPECT_FALSE(sent.contains("metaPixel"));
  ASSERT_TRUE(sent.contains("tiktokPixel"));
  EXPECT_EQ(sent["tiktokPixel"]["pixels"][0]["id"], "CQX");
  EXPECT_TRUE(holder->state().store->integrations.tiktokPixel);
}

// The overview's TikTok card draws the holder's store and follows its
// TikTok entry.
TEST_F(PixelCardsTest, OverviewTiktokCardFollowsTheStore) {
  openStore(kAtlas, [](Json& store) { store["integrations"].erase("tiktokPixel"); });
  QWidget* host = followingTiktokPixelIntegrationCard(*holder, kAtlas, platformPixelCardServices(quelva::qv().actions()));
  window.layout()->addWidget(host);
  window.show();
  EXPECT_TRUE(waitFor(QStringLiteral("tiktokPixelCardConnect")));
  quelva::Store store = *holder->state().store;
  store.integrations.tiktokPixel = quelva::TiktokPixelIntegration{};
  holder->add(stores_event::Set{store});
  EXPECT_TRUE(waitFor(QStringLiteral("tiktokPixelCardDisconnect")));
  EXPECT_FALSE(shown(QStringLiteral("tiktokPixelCardConnect")));
}

}  // namespace
}  // namespace ravureda
