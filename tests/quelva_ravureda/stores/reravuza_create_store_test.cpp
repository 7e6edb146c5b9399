/*
 * Drives the dialog for creating a store with key presses and clicks, against a fake server, and
 * checks both the requests that arrive and what the dialog shows afterwards. The slug rule is
 * tested on its own first, since the field applies it on each edit. In the dialog tests open() has
 * to come first: it sets form, which type() and logoButton() use. Requests are answered later, so
 * the tests wait for a visible result, such as a new location, an error status or a logo URL,
 * before they count requests or read text. A test that needs Arabic signs in again before it opens
 * the dialog.
 */
#include "quelva_ravureda/src/stores/views/reravuza_create_store.h"

#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "quelva_ravureda/src/widgets/quelva_card.h"
#include "tests/quelva_ravureda/stores/stores_views_fixture.h"
#include "tests/support/png_bytes.h"
#include "tests/support/screenshots.h"
#include "quelva/core/json_raw.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QLabel>
#include <gtest/gtest.h>

namespace ravureda {
namespace {

using test_support::waitUntil;

struct SlugCase {
  const char* name;
  const char* typed;
  const char* shown;
};

class SlugNormalisation : public ::testing::TestWithParam<SlugCase> {};

// Typed one key at a time, as the field sees it.
TEST_P(SlugNormalisation, EachEditIsNormalised) {
  QString slug;
  // Each key is added to the text that is already normalised, not to the raw input. For "12shop"
  // the 1 is dropped, then the 2, and only "shop" builds up.
  for (QChar key : QString::fromUtf8(GetParam().typed)) slug = normalizeSlug(slug + key);
  EXPECT_EQ(slug, QString::fromUtf8(GetParam().shown));
}

// One trailing hyphen has to survive, as in "shop-", because the next key may continue the slug;
// sending the form takes it off.
INSTANTIATE_TEST_SUITE_P(Typing, SlugNormalisation,
                         ::testing::Values(SlugCase{"UnderscoreSpaceCase", "My_Shop 2", "my-shop-2"},
                                           SlugCase{"LeadingHyphen", "-shop", "shop"},
                                           SlugCase{"SecondHyphenMerges", "shop--", "shop-"},
                                           SlugCase{"LeadingDigits", "12shop", "shop"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A paste is a single edit, and one call strips one leading digit and shortens a run of hyphens by
// one. The result can therefore still be an invalid slug, which is why the form has to check it
// again on submit.
TEST(SlugNormalisationPaste, APastedLeadingDigitRunLosesOneDigitPerEdit) {
  EXPECT_EQ(normalizeSlug(QStringLiteral("12shop")), QStringLiteral("2shop"));
  EXPECT_EQ(normalizeSlug(QStringLiteral("a---b")), QStringLiteral("a--b"));
}

class CreateStoreDialogTest : public stores_test::StoresViewsTest {
 protected:
  // The dialog owns the form, so the stored pointer is valid only as long as that dialog lives.
  FormDialog* open() {
    FormDialog* dialog = showCreateStoreDialog(&window(), services());
    form = dialog->findChild<ReravuzaCreateStore*>();
    return dialog;
  }
  // Uses key clicks and not setText, so that the slug passes through the normalising of the field
  // one character at a time.
  void type(const QString& name, const QString& slug) {
    QTest::keyClicks(form->nameEdit(), name);
    QTest::keyClicks(form->slugEdit(), slug);
  }
  // Returns the store requests received so far, so an empty list means that nothing was sent.
  QList<fake_platform::Request> creates() {
    return server().requests("POST", QStringLiteral("/v1/stores"));
  }

  // A small PNG on disk for the picture chooser to answer with.
  QString writePng(const QString& name) {
    const QString path = files.filePath(name);
    QFile file(path);
    // ASSERT_TRUE cannot be used here, since it returns without a value and this function returns
    // a QString.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    // One plain colour over the whole picture, so that the logo test can recognise it from a
    // single pixel.
    file.write(test_support::pngBytes(QColor(0xF4, 0x43, 0x36), {64, 64}));
    return path;
  }
  QAbstractButton* logoButton() { return form->findChild<QAbstractButton*>(QStringLiteral("createStoreLogo")); }

  // Null until open() has run.
  ReravuzaCreateStore* form = nullptr;
  // Removed with the fixture, so the paths from writePng hold for one test only.
  QTemporaryDir files;
};

TEST_F(CreateStoreDialogTest, SendsTheNewStoreBodyAndOpensTheStore) {
  FormDialog* dialog = open();
  type(QStringLiteral("Shop"), QStringLiteral("My_Shop 2"));
  EXPECT_EQ(form->slugEdit()->text(), QStringLiteral("my-shop-2"));
  // The condition is never true, so this is a fixed pause of 50 ms before the screenshot.
  test_support::waitUntil([] { return false; }, std::chrono::milliseconds(50));
  test_support::keepScreenshot(window().grab().toImage(), QStringLiteral("create_store_dialog_en"));
  QTest::mouseClick(dialog->shell().submitButton(), Qt::LeftButton);
  // Waits for the new location and not just for the request: the dialog moves on only after the
  // reply, and by then the store is in the server's collection, which is read below.
  ASSERT_TRUE(waitUntil([&] { return !locations.isEmpty(); }));

  ASSERT_EQ(creates().size(), 1);
  const quelva::Json body = quelva::Json::parse(creates().front().body);
  // Compares the key names together with the order in which keys() gives them, so an added,
  // dropped or moved key fails here.
  EXPECT_EQ(body.keys(), (QStringList{"id", "name", "slug", "banner", "action", "domain", "decoration", "logoUrl",
                               "ondarkLogoUrl", "categories", "title", "description", "addresses", "address",
                               "metadata", "contacts", "integrations", "defaultShippingRates", "shippingPriceId"}));
  EXPECT_EQ(body.value(QStringLiteral("name")).dumpString(), QStringLiteral("\"Shop\""));
  EXPECT_EQ(body.value(QStringLiteral("slug")).dumpString(), QStringLiteral("\"my-shop-2\""));
  // Comparing the dumped text covers the whole nested object at once, including nulls and key
  // order.
  EXPECT_EQ(body.value(QStringLiteral("banner")).dumpString(),
            QStringLiteral(R"({"title":"Comprehensive offers and discounts","url":null,"enabled":false,"metadata":{}})"));
  // The colours are ARGB written in decimal: 4294967295 is 0xFFFFFFFF, opaque white, and
  // 4278190080 is 0xFF000000, opaque black.
  EXPECT_EQ(body.value(QStringLiteral("decoration")).dumpString(),
            QStringLiteral(R"({"primary":4280723098,"onPrimary":4294967295,"primaryDark":4285132974,)"
                           R"("onPrimaryDark":4278190080,"secondary":4294940672,"onSecondary":4294967295,)"
                           R"("secondaryDark":4294945600,"onSecondaryDark":4278190080,"useLogoDarkFilter":true,)"
                           R"("showStoreLogoInHeader":null,"logoFullHeight":null,"showStoreNameInHeader":null,)"
                           R"("metadata":{},"theme":null})"));
  EXPECT_EQ(body.value(QStringLiteral("logoUrl")).dumpString(), QStringLiteral("null"));
  EXPECT_EQ(body.value(QStringLiteral("title")).dumpString(), QStringLiteral("\"\""));
  EXPECT_EQ(body.value(QStringLiteral("description")).dumpString(), QStringLiteral("\"Description for the most beautiful store on the moon\""));
  EXPECT_EQ(body.value(QStringLiteral("contacts")).dumpString(),
            QStringLiteral(R"([{"name":"quelva chat","type":"telegram","value":"https://t.me/quelva_support","metadata":{}}])"));
  EXPECT_EQ(body.value(QStringLiteral("integrations")).dumpString(), QStringLiteral(R"({"metadata":{},"sms":{},"telegram":{}})"));
  const quelva::Json rates = body.value(QStringLiteral("defaultShippingRates"));
  // The size has to be checked first, because the loop below would pass on an empty list without
  // comparing anything.
  ASSERT_EQ(rates.size(), 58);
  for (qsizetype state = 0; state < rates.size(); ++state) EXPECT_EQ(rates.at(state).dumpString(), QStringLiteral("[0,0]"));

  // The id comes from the record that the server stored, found by its slug, so the last check
  // proves that the dialog opened that very store.
  QString createdId;
  for (const auto& store : server().collection(QStringLiteral("stores")))
    if (store.value("slug", "") == "my-shop-2") createdId = QString::fromStdString(store.value("id", ""));
  ASSERT_FALSE(createdId.isEmpty());
  EXPECT_EQ(locations, QStringList{QStringLiteral("/stores/") + createdId});
}

TEST_F(CreateStoreDialogTest, BlackSwatchAndTrailingHyphen) {
  FormDialog* dialog = open();
  type(QStringLiteral("Noir"), QStringLiteral("noir-"));
  // The swatch's object name ends in its ARGB value in hex; ff000000 is the 4278190080 expected in
  // the body.
  QTest::mouseClick(form->findChild<QAbstractButton*>(QStringLiteral("createStoreSwatch_ff000000")), Qt::LeftButton);
  QTest::mouseClick(dialog->shell().submitButton(), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return !creates().isEmpty(); }));
  const quelva::Json body = quelva::Json::parse(creates().front().body);
  // The hyphen that typing leaves at the end is gone from the body.
  EXPECT_EQ(body.value(QStringLiteral("slug")).dumpString(), QStringLiteral("\"noir\""));
  EXPECT_EQ(body.value(QStringLiteral("decoration")).value(QStringLiteral("primary")).dumpString(), QStringLiteral("4278190080"));
}

TEST_F(CreateStoreDialogTest, EmptyFieldsSendNothing) {
  // Signing in comes before open(), so that the dialog is built with Arabic texts.
  signIn(kSampleMerchantId, AppLocale::ar);
  FormDialog* dialog = open();
  QTest::mouseClick(dialog->shell().submitButton(), Qt::LeftButton);
  // There is no result to wait for when nothing should happen, so pending events are run to give a
  // stray request the chance to show up.
  test_support::drainEvents();
  test_support::keepScreenshot(window().grab().toImage(), QStringLiteral("create_store_dialog_ar"));
  EXPECT_TRUE(creates().isEmpty());
  auto* name = dialog->findChild<FormTextField*>(QStringLiteral("formField_name"));
  auto* slug = dialog->findChild<FormTextField*>(QStringLiteral("formField_slug"));
  // Both fields report at once, so the user does not find the second empty field only after
  // filling in the first.
  EXPECT_EQ(name->message(), QStringLiteral("هذا الحقل يجب ملؤه."));
  EXPECT_EQ(slug->message(), QStringLiteral("هذا الحقل يجب ملؤه."));

  // Typed digits are stripped as they come in. setText is no user edit in Qt, as it does not emit
  // textEdited, so "2shop" stays in the field and reaches the check made on submit.
  QTest::keyClicks(form->slugEdit(), QStringLiteral("12"));
  form->slugEdit()->setText(QStringLiteral("2shop"));
  QTest::mouseClick(dialog->shell().submitButton(), Qt::LeftButton);
  EXPECT_EQ(slug->message(), QStringLiteral("يجب أن يكون الرابط باللغة الإنجليزية ويحتوي فقط على حروف صغيرة وأرقام وشرطات"));
  EXPECT_TRUE(creates().isEmpty());
}

TEST_F(CreateStoreDialogTest, ServerRefusalsShowPerFieldAndKeepTheInput) {
  FormDialog* dialog = open();
  type(QStringLiteral("Atlas"), QStringLiteral("atlas"));
  // Takes the slug of a store that the server already has, which makes the fake server itself
  // refuse the request.
  const QString takenSlug = QString::fromStdString(server().collection(QStringLiteral("stores")).front().value("slug", ""));
  form->slugEdit()->setText(takenSlug);
  QTest::mouseClick(dialog->shell().submitButton(), Qt::LeftButton);
  // A second press while the first request runs sends nothing more.
  QTest::mouseClick(dialog->shell().submitButton(), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return dialog->shell().status() == FutureStatus::error; }));
  // Counted only after the error has arrived, when both presses have been handled.
  EXPECT_EQ(creates().size(), 1);
  auto* slug = dialog->findChild<FormTextField*>(QStringLiteral("formField_slug"));
  EXPECT_EQ(slug->message(), QStringLiteral("The slug has already been taken."));
  ASSERT_NE(dialog->shell().errorAlert(), nullptr);
  EXPECT_EQ(form->nameEdit()->text(), QStringLiteral("Atlas"));
  // The fields have to be usable again after a refusal, so that the user can correct the slug and
  // resubmit.
  EXPECT_TRUE(form->nameEdit()->isEnabled());
  EXPECT_TRUE(locations.isEmpty());
  EXPECT_FALSE(dialog->isClosed());
}

// A refusal that is not a validation error read "Something went wrong".
TEST_F(CreateStoreDialogTest, AnOtherFailureShowsItsOwnTextAndKeepsTheInput) {
  // Replaces the normal answer of the route, and so must be in place before the submit click. A
  // 403 with only a message names no field, so the text has to appear in the alert.
  server().overrideRoute("POST", QStringLiteral("/v1/stores"),
                         fake_platform::Override::reply(403, QByteArray(R"({"message":"Your plan allows 2 stores"})")));
  FormDialog* dialog = open();
  type(QStringLiteral("Atlas"), QStringLiteral("atlas"));
  QTest::mouseClick(dialog->shell().submitButton(), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return dialog->shell().status() == FutureStatus::error; }));
  ASSERT_NE(dialog->shell().errorAlert(), nullptr);
  // Joins the texts of the labels inside the alert, so the check does not depend on which label
  // carries the message.
  QStringList shown;
  for (QLabel* label : dialog->shell().errorAlert()->findChildren<QLabel*>()) shown.append(label->text());
  // The platform's own message, not the fixed "Something went wrong".
  EXPECT_TRUE(shown.join(u' ').contains(QStringLiteral("Your plan allows 2 stores"))) << shown.join(u'|').toStdString();
  EXPECT_EQ(form->nameEdit()->text(), QStringLiteral("Atlas"));
  EXPECT_FALSE(dialog->isClosed());
}

TEST_F(CreateStoreDialogTest, AnUploadedLogoGoesIntoTheNewStore) {
  FormDialog* dialog = open();
  // Has to be set before the click, because the chooser answers with this path. The blank in the
  // file name checks that the upload sends the name unchanged.
  pickedImage = writePng(QStringLiteral("brand logo.png"));
  QTest::mouseClick(logoButton(), Qt::LeftButton);
  // Read straight after the click without waiting: the flag has to be up at once, since it is what
  // makes the second click do nothing.
  ASSERT_TRUE(form->isUploadingLogo());
  // A second click while the upload runs starts nothing.
  QTest::mouseClick(logoButton(), Qt::LeftButton);
  // The URL is there only once the upload has been answered, so the request count below covers
  // both clicks.
  ASSERT_TRUE(waitUntil([&] { return form->logoUrl().has_value(); }));
  const auto uploads = server().requests("POST", QStringLiteral("/v1/services/storage/upload"));
  ASSERT_EQ(uploads.size(), 1);
  EXPECT_TRUE(uploads.front().body.contains("filename=\"brand logo.png\""));
  const QString url = *form->logoUrl();
  EXPECT_TRUE(url.startsWith(server().hostUrl() + QStringLiteral("/storage/stores/"))) << url.toStdString();

  // The circle shows the stored picture once it has loaded.
  EXPECT_TRUE(waitUntil([&] {
    // Grabbed anew on each attempt, because the picture arrives some time after the URL. The
    // centre pixel lies well inside the circle, away from its edge.
    const QImage shown = logoButton()->grab().toImage();
    return shown.pixelColor(shown.width() / 2, shown.height() / 2) == QColor(0xF4, 0x43, 0x36);
  }));
  type(QStringLiteral("Logo"), QStringLiteral("logo-shop"));
  test_support::keepScreenshot(window().grab().toImage(), QStringLiteral("create_store_dialog_logo_en"));
  QTest::mouseClick(dialog->shell().submitButton(), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return !creates().isEmpty(); }));
  const quelva::Json body = quelva::Json::parse(creates().front().body);
  // The store has to carry the same URL that the upload returned, where the test without a logo
  // expects null.
  EXPECT_EQ(body.value(QStringLiteral("logoUrl")).toString(), url);
}

TEST_F(CreateStoreDialogTest, AFailedOrCancelledUploadKeepsTheLogoAndTheInput) {
  signIn(kSampleMerchantId, AppLocale::ar);
  // The returned dialog is not needed; the call is made for the form that it sets.
  open();
  type(QStringLiteral("Atlas"), QStringLiteral("atlas"));
  // Cancelled: nothing is uploaded, and nothing is said.
  QTest::mouseClick(logoButton(), Qt::LeftButton);
  // No picture has been set for the chooser at this point, so it answers as if the user had
  // cancelled.
  ASSERT_TRUE(waitUntil([&] { return !form->isUploadingLogo(); }));
  EXPECT_TRUE(server().requests("POST", QStringLiteral("/v1/services/storage/upload")).isEmpty());
  EXPECT_TRUE(snackText().isEmpty());

  // The reply is a 500 with an empty object. It brings no message of its own, so the words shown
  // must come from the app, in the language signed in with.
  server().overrideRoute("POST", QStringLiteral("/v1/services/storage/upload"),
                         fake_platform::Override::reply(500, quelva::Json::object().raw()));
  pickedImage = writePng(QStringLiteral("logo.png"));
  QTest::mouseClick(logoButton(), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return !form->isUploadingLogo(); }));
  // The failure in words: the holder says what went wrong.
  EXPECT_EQ(snackText(), QStringLiteral("خطأ في الخادم. يرجى المحاولة لاحقاً."));
  // A failed upload leaves the logo unset and does not touch the text typed before it.
  EXPECT_FALSE(form->logoUrl().has_value());
  EXPECT_EQ(form->nameEdit()->text(), QStringLiteral("Atlas"));
  EXPECT_EQ(form->slugEdit()->text(), QStringLiteral("atlas"));
}

}  // namespace
}  // namespace ravureda
