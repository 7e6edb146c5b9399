/*
 * Calls the functions behind the store settings editors directly and compares what they return,
 * without opening a page. Most follow one of two patterns: an edit takes a stored value and
 * returns it with one part changed, so whole values are compared to catch side effects, or an
 * update is checked for the keys it would send. Each test builds its own input. Where the wording
 * depends on the language, translations are built first and passed in. The branch test also lays
 * text out, because the order seen on screen can differ from the order in the string.
 */
#include "quelva_ravureda/src/store_settings/store_settings_edits.h"

#include "quelva/stores/store_configs.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/services/wilaya_lookup.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/partner/widgets/qr_code_payload.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "tests/support/async_helpers.h"
#include "tests/support/laid_line.h"

#include <gtest/gtest.h>

#include <QGuiApplication>

#include <stdexcept>

namespace ravureda {
namespace {

// ---- colours ---------------------------------------------------------------

struct ColorTextCase {
  // Also becomes the suffix of the test's name through the generator at the end of the suite, so
  // it must be unique and hold only letters, digits and underscores.
  const char* name;
  QString text;
  std::optional<qint64> value;  // none: refused
  // Compared only when a value is expected; refused rows leave it at 0.
  qint64 foreground = 0;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name for a failing row in
// place of the object's bytes.
void PrintTo(const ColorTextCase& c, std::ostream* os) { *os << c.name; }

class StoreColorTextTest : public testing::TestWithParam<ColorTextCase> {};

// The parser and the form check must agree on every row: a text that gives no value must give a
// message, and one that gives a value must give none.
TEST_P(StoreColorTextTest, ReadsTheLowest32BitsAndPicksTheForeground) {
  const ColorTextCase& c = GetParam();
  EXPECT_EQ(readColorHex(c.text), c.value);
  const auto en = test_support::runTask(buildTranslations(AppLocale::en));
  const std::optional<QString> message = runFieldChecks({requiredCheck(), colorHexCheck()}, c.text, *en);
  // Refused rows end here, since the foreground check below dereferences the value.
  if (!c.value) {
    EXPECT_TRUE(message.has_value());
    return;
  }
  EXPECT_EQ(message, std::nullopt);
  EXPECT_EQ(colorForeground(*c.value), c.foreground);
}

// Held in 64 bits so that a full alpha byte does not make the colour negative: 0xFF000000 is
// 4278190080, too large for a signed 32-bit integer.
constexpr qint64 kStoreBlack = 0xFF000000;
constexpr qint64 kStoreWhite = 0xFFFFFFFF;

// The greys bc and bb sit on either side of the point where the foreground changes from black to
// white. Digits beyond eight are dropped from the front, so 12ff4caf50 gives 0xFF4CAF50, and -1
// wraps to 0xFFFFFFFF. Six digits stay as they are, with alpha 0, and are not made opaque.
INSTANTIATE_TEST_SUITE_P(
    Texts, StoreColorTextTest,
    testing::Values(ColorTextCase{"green_white", QStringLiteral("ff4caf50"), 0xFF4CAF50, kStoreWhite},
                    ColorTextCase{"orange_accent_black", QStringLiteral("ffffab40"), 0xFFFFAB40, kStoreBlack},
                    ColorTextCase{"grey_bc_black", QStringLiteral("ffbcbcbc"), 0xFFBCBCBC, kStoreBlack},
                    ColorTextCase{"grey_bb_white", QStringLiteral("ffbbbbbb"), 0xFFBBBBBB, kStoreWhite},
                    ColorTextCase{"six_digits_alpha_zero", QStringLiteral("ffffff"), 0x00FFFFFF, kStoreBlack},
                    ColorTextCase{"capitals", QStringLiteral("FF4CAF50"), 0xFF4CAF50, kStoreWhite},
                    ColorTextCase{"longer_than_32_bits", QStringLiteral("12ff4caf50"), 0xFF4CAF50, kStoreWhite},
                    ColorTextCase{"minus_one", QStringLiteral("-1"), 0xFFFFFFFF, kStoreBlack},
                    ColorTextCase{"number_sign", QStringLiteral("#ff0000"), std::nullopt},
                    ColorTextCase{"colour_name", QStringLiteral("red"), std::nullopt},
                    ColorTextCase{"sign_alone", QStringLiteral("+"), std::nullopt},
                    ColorTextCase{"empty", QString(), std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// The text is not padded to eight digits: 0x00FFFFFF gives ffffff, which the table above reads
// back as the same number.
TEST(StoreColorTest, HexTextAndMessages) {
  EXPECT_EQ(colorHexText(0xFF4CAF50), QStringLiteral("ff4caf50"));
  EXPECT_EQ(colorHexText(0), QStringLiteral("0"));
  EXPECT_EQ(colorHexText(0x00FFFFFF), QStringLiteral("ffffff"));
  const auto ar = buildTranslationsSync(AppLocale::ar);
  EXPECT_EQ(runFieldChecks({requiredCheck(), colorHexCheck()}, QStringLiteral("red"), *ar),
            QStringLiteral("القيمة غير صحيحة"));
  // A lone blank counts as missing, so the message is the one for a required field and not the one
  // for a wrong value.
  EXPECT_EQ(runFieldChecks({requiredCheck(), colorHexCheck()}, QStringLiteral(" "), *ar),
            QStringLiteral("هذا الحقل يجب ملؤه."));
}

// Setting a slot writes two fields, the colour and the foreground that goes with it. Comparing
// whole decorations shows that nothing else moved.
TEST(StoreColorTest, SavingOneColourKeepsTheRestOfTheDecoration) {
  // No decoration: the default one with the colour and its foreground.
  const quelva::StoreDecoration fresh = decorationWithColor(std::nullopt, StoreColorSlot::secondary, 0xFFFF9800);
  quelva::StoreDecoration expected;
  // Decimal forms of 0xFFFF9800, the colour passed in, and of 0xFFFFFFFF, the white chosen to
  // stand on it.
  expected.secondary = 4294940672;
  expected.onSecondary = 4294967295;
  EXPECT_EQ(fresh, expected);
  // A missing decoration reads as 0, not as an absent value.
  EXPECT_EQ(storeColor(std::nullopt, StoreColorSlot::primaryDark), 0);

  quelva::StoreDecoration stored;
  // Another slot's colour, a flag and free-form theme data, all of which have to survive the
  // change of primaryDark.
  stored.primary = 0xFF112233;
  stored.showStoreNameInHeader = true;
  stored.theme = quelva::JsonObject(quelva::Json::parse(QStringLiteral(R"({"font":"Cairo"})")));
  const quelva::StoreDecoration saved = decorationWithColor(stored, StoreColorSlot::primaryDark, 0xFFBCBCBC);
  quelva::StoreDecoration kept = stored;
  kept.primaryDark = 0xFFBCBCBC;
  // Grey bc is on the light side of the limit, so its foreground is black, where the orange above
  // got white.
  kept.onPrimaryDark = kStoreBlack;
  EXPECT_EQ(saved, kept);
  EXPECT_EQ(storeColor(saved, StoreColorSlot::primaryDark), 0xFFBCBCBC);
}

// ---- location ------------------------------------------------------------

quelva::StoreCountryConfig settingsCountry(const char* code, const char* nativeName) {
  // The code fills the first two members alike. The native name is read as UTF-8 because callers
  // pass Arabic text.
  return quelva::StoreCountryConfig{QString::fromLatin1(code), QString::fromLatin1(code), QString::fromUtf8(nativeName)};
}

// One store is filled step by step, so every expectation relies on the assignments above it: first
// nothing, then configured countries, then a selection, then an address.
TEST(StoreLocationTest, CountryNameOfTheAddressOrTheSelectionOrAlgeria) {
  const auto fr = test_support::runTask(buildTranslations(AppLocale::fr));
  quelva::Store store;
  EXPECT_EQ(storeCountryCode(store), QStringLiteral("dz"));
  EXPECT_EQ(storeCountryName(store, *fr), QStringLiteral("Algérie"));

  quelva::StoreConfigs configs;
  configs.countries = {settingsCountry("dz", "الجزائر"), settingsCountry("fr", "France")};
  store.configs = configs;
  // Once countries are configured, the name is the configured native one, even though the
  // translations passed in are French.
  EXPECT_EQ(storeCountryName(store, *fr), QStringLiteral("الجزائر"));
  store.configs->selectedCountry = QStringLiteral("fr");
  EXPECT_EQ(storeCountryName(store, *fr), QStringLiteral("France"));
  // The selection is still fr, so an answer other than France shows that the address's country is
  // asked before the selection.
  store.address = quelva::EmbaddedAddress{};
  store.address->country = QStringLiteral("tn");
  // Not configured: the first configured country.
  EXPECT_EQ(storeCountryName(store, *fr), QStringLiteral("الجزائر"));
}

TEST(StoreLocationTest, SavedAddressIsTrimmedAndKeepsLocationAndMetadata) {
  quelva::EmbaddedAddress given;
  given.street = QStringLiteral("  12 rue Didouche  ");
  given.zip = QStringLiteral(" 16000");
  given.location = quelva::EmbaddedLocation{QStringLiteral("sn2"), 36.75, 3.06};
  given.metadata.set(QStringLiteral("id"), QStringLiteral("a1"));
  // The given address has no country; the second argument supplies it.
  const quelva::EmbaddedAddress saved = addressToSave(given, QStringLiteral("dz"));
  EXPECT_EQ(saved.street, QStringLiteral("12 rue Didouche"));
  EXPECT_EQ(saved.zip, QStringLiteral("16000"));
  // City and state were never set. An unset optional does not equal QString(), so they have to
  // come back as empty strings.
  EXPECT_EQ(saved.city, QString());
  EXPECT_EQ(saved.state, QString());
  EXPECT_EQ(saved.country, QStringLiteral("dz"));
  EXPECT_EQ(saved.location, given.location);
  EXPECT_EQ(saved.metadata, given.metadata);
}

// ---- list rows -------------------------------------------------------------

TEST(StoreListRowsTest, TwoEqualEntriesChangeOneAtATime) {
  // This entry will stand at both 0 and 2, so equality alone cannot tell which row is meant; the
  // index decides while it still points at an equal entry.
  quelva::EmbaddedContact phone;
  phone.value = QStringLiteral("0550 12 34 56");
  quelva::EmbaddedContact mail = contactFromDialog({}, quelva::EmbaddedContactType::email,
                                                   QStringLiteral("shop@example.dz"), newEntryMetadata());
  const QList<quelva::EmbaddedContact> list{phone, mail, phone};
  const auto renamed = [](quelva::EmbaddedContact entry) {
    entry.name = QStringLiteral("Shop");
    return entry;
  };
  const QList<quelva::EmbaddedContact> edited = editedRow(list, 2, phone, renamed);
  EXPECT_EQ(edited[0], phone);
  EXPECT_EQ(edited[2].name, QStringLiteral("Shop"));
  // Removing the first phone instead would give mail, phone, so the order of the result proves
  // that index 2 was the one removed.
  EXPECT_EQ(removedRow(list, 2, phone), (QList<quelva::EmbaddedContact>{phone, mail}));
  // Moved by another screen: the first entry that equals the row's.
  EXPECT_EQ(removedRow(list, 1, phone), (QList<quelva::EmbaddedContact>{mail, phone}));
  // Gone: nothing changes.
  EXPECT_EQ(removedRow(QList<quelva::EmbaddedContact>{mail}, 0, phone), QList<quelva::EmbaddedContact>{mail});

  EXPECT_EQ(mail.name, std::nullopt);
  EXPECT_EQ(mail.metadata.value(QStringLiteral("id")).toString().size(), 8);
  // Two calls give different ids, which tells apart entries added with the same text.
  EXPECT_NE(newEntryMetadata(), newEntryMetadata());
}

TEST(StoreListRowsTest, BranchesAndTheirPlace) {
  const auto en = test_support::runTask(buildTranslations(AppLocale::en));
  const quelva::EmbaddedAddress branch =
      newBranch(QStringLiteral("Rue 1"), QString::fromLatin1(kNewBranchState), QString::fromLatin1(kNewBranchCity), {});
  // Capitals here, while storeCountryCode above answers dz in lower case, so the two do not match
  // as they stand.
  EXPECT_EQ(branch.country, QStringLiteral("DZ"));
  EXPECT_EQ(branch.zip, std::nullopt);
  EXPECT_EQ(branch.location, std::nullopt);

  // The zip is set by hand because editedBranch takes only the street, the state and the city; it
  // must carry over the zip and the country.
  quelva::EmbaddedAddress algiers = branch;
  algiers.zip = QStringLiteral("16000");
  // The state comes before the city, both as codes: 16 and 01 are shown as Alger and Ain Benian
  // below.
  algiers = editedBranch(algiers, QStringLiteral("Rue 2"), QStringLiteral("16"), QStringLiteral("01"));
  EXPECT_EQ(algiers.zip, QStringLiteral("16000"));
  EXPECT_EQ(algiers.country, QStringLiteral("DZ"));
  // One script per place, the interface's, each name isolated: an English
  // row read "Ain Benian ,الجزائر" (an Arabic wilaya before a Latin commune).
  const struct {
    AppLocale locale;
    const char* wilaya;
    const char* commune;
  } places[] = {{AppLocale::en, "Alger", "Ain Benian"}, {AppLocale::fr, "Alger", "Ain Benian"},
                {AppLocale::ar, "الجزائر", "عين بنيان"}};
  for (const auto& place : places) {
    const auto texts = test_support::runTask(buildTranslations(place.locale));
    const QString shown = branchPlaceText(algiers, *texts);
    EXPECT_EQ(shown, isolatedText(QString::fromUtf8(place.wilaya)) + QStringLiteral(", ") +
                         isolatedText(QString::fromUtf8(place.commune)));
    // Read in the interface's direction, the comma follows the wilaya.
    const Qt::LayoutDirection direction = place.locale == AppLocale::ar ? Qt::RightToLeft : Qt::LeftToRight;
    // Gives the x of each cursor position, indexed like the string, so places on screen can be
    // compared whatever the order of the characters.
    const QList<qreal> xs = test_support::cursorXs(shown, QGuiApplication::font(), direction, 400);
    const qsizetype comma = shown.indexOf(u',');
    // One past the first letter is a position inside the name, clear of its edge, where text of
    // two directions can meet.
    const qreal wilayaEdge = xs[shown.indexOf(QString::fromUtf8(place.wilaya)) + 1];
    const qreal communeEdge = xs[shown.indexOf(QString::fromUtf8(place.commune)) + 1];
    // Reading from the left, what comes first has the smaller x; from the right, the larger. The
    // same order therefore needs opposite comparisons.
    if (direction == Qt::LeftToRight) {
      EXPECT_LT(wilayaEdge, xs[comma]);
      EXPECT_GT(communeEdge, xs[comma]);
    } else {
      EXPECT_GT(wilayaEdge, xs[comma]);
      EXPECT_LT(communeEdge, xs[comma]);
    }
  }

  quelva::EmbaddedAddress unknown = algiers;
  unknown.city.reset();
  EXPECT_EQ(branchPlaceText(unknown, *en), QStringLiteral("City and state not specified"));
  // The commune is set again but state 77 finds no wilaya. Half a place is not shown: the text is
  // the same as for a missing city.
  unknown.city = QStringLiteral("01");
  unknown.state = QStringLiteral("77");
  EXPECT_EQ(branchPlaceText(unknown, *en), QStringLiteral("City and state not specified"));
}

// ---- updates ---------------------------------------------------------------

TEST(StoreUpdatesTest, EachEditorSendsItsKeys) {
  // With no stored tagline the banner still carries an empty metadata object.
  const quelva::Json tagline =
      taglineUpdate(std::nullopt, QStringLiteral("Soldes"), QStringLiteral("https://shop.dz"), true).toJson();
  EXPECT_EQ(tagline.value(QStringLiteral("banner")),
            quelva::Json::parse(QStringLiteral(R"({"title":"Soldes","url":"https://shop.dz","enabled":true,"metadata":{}})")));
  // Over a stored tagline, what it holds besides the three fields stays.
  const auto stored = quelva::StoreBanner::fromJson(quelva::Json::parse(
      QStringLiteral(R"({"title":"Old","url":null,"enabled":false,"metadata":{"webSource":"x"},"webColor":"red"})")));
  // An empty link is sent as an empty string, not as null, and webColor stays although it is not
  // one of the edited fields.
  EXPECT_EQ(taglineUpdate(stored, QStringLiteral("Soldes"), QString(), true).toJson().value(QStringLiteral("banner")),
            quelva::Json::parse(QStringLiteral(
                R"({"title":"Soldes","url":"","enabled":true,"metadata":{"webSource":"x"},"webColor":"red"})")));

  EXPECT_EQ(domainDeletionUpdate().setToNull, QStringList{QStringLiteral("domain")});
  const quelva::StoreUpdate images = imagesUpdate(QStringLiteral("https://cdn/icon.png"), std::nullopt);
  EXPECT_EQ(images.iconUrl, QStringLiteral("https://cdn/icon.png"));
  EXPECT_EQ(images.logoUrl, std::nullopt);
  // Both keys are listed although the icon has a value, so a listed key is not necessarily an
  // empty one.
  EXPECT_EQ(images.setToNull, (QStringList{QStringLiteral("iconUrl"), QStringLiteral("logoUrl")}));
  // Blanks around the text are kept, unlike in addressToSave.
  EXPECT_EQ(storeTextUpdate(StoreTextField::description, QStringLiteral(" x ")).description, QStringLiteral(" x "));
  EXPECT_EQ(slugUpdate(QStringLiteral("atlas")).slug, QStringLiteral("atlas"));
}

// Compares the text itself, since comparing parsed JSON would hide a change in key order or
// spacing.
TEST(StoreQrPayloadTest, StorePayloadIsCompactJsonInOrder) {
  EXPECT_EQ(QRCodePayload::store(QStringLiteral("sto_atlas01")).toJsonText(),
            QStringLiteral(R"({"version":1,"type":"store","data":"sto_atlas01"})"));
}

// ---- custom domain -----------------------------------------------------------

TEST(StoreDomainRecordsTest, RecordsOfTheSelectedMethod) {
  // Mixes usable entries with ones whose value is empty or missing, which must yield no A or CNAME
  // record.
  const quelva::Json instructions = quelva::Json::parse(QStringLiteral(R"({
    "recommendedIPv4": [{"value": ["203.0.113.10", "203.0.113.11"]}, {"value": []}, {}],
    "recommendedCNAME": [{"value": "stores.example.net"}, {"value": ""}, {}],
    "verification": [{"domain": "_verify.shop.dz", "value": "token-1"}, {"type": "TXT", "domain": "_v2.shop.dz"}]
  })"));
  // A verification entry without a type becomes TXT, and one without a value is kept with an empty
  // text.
  const QList<DnsRecord> verification{
      {QStringLiteral("TXT"), QStringLiteral("_verify.shop.dz"), QStringLiteral("token-1")},
      {QStringLiteral("TXT"), QStringLiteral("_v2.shop.dz"), QString()}};
  // Of the two addresses in the first entry only the first is used.
  const QList<DnsRecord> a{{QStringLiteral("A"), QStringLiteral("@"), QStringLiteral("203.0.113.10")}};
  const QList<DnsRecord> cname{{QStringLiteral("CNAME"), QStringLiteral("www"), QStringLiteral("stores.example.net")}};
  // Verification records come first and are the same for both methods.
  EXPECT_EQ(recordsForSelectedMethod(instructions, QStringLiteral("A")), verification + a);
  EXPECT_EQ(recordsForSelectedMethod(instructions, QStringLiteral("CNAME")), verification + cname);
  EXPECT_TRUE(recordsForSelectedMethod(quelva::Json::object(), QStringLiteral("A")).isEmpty());
  EXPECT_TRUE(recordsForSelectedMethod(quelva::Json(), QStringLiteral("CNAME")).isEmpty());
}

TEST(StoreDomainRecordsTest, MethodsChecksAndFlags) {
  // A missing list and an empty one both mean that both methods are offered.
  EXPECT_EQ(availableDomainMethods(quelva::Json::object()), (QStringList{QStringLiteral("A"), QStringLiteral("CNAME")}));
  EXPECT_EQ(availableDomainMethods(quelva::Json::parse(QStringLiteral(R"({"availableMethods":[]})"))),
            (QStringList{QStringLiteral("A"), QStringLiteral("CNAME")}));
  const QStringList onlyCname = availableDomainMethods(quelva::Json::parse(QStringLiteral(R"({"availableMethods":["CNAME"]})")));
  // A selected method that is not offered gives way to the one that is; an offered one stays
  // selected.
  EXPECT_EQ(fixedUpDomainMethod(onlyCname, QStringLiteral("A")), QStringLiteral("CNAME"));
  EXPECT_EQ(fixedUpDomainMethod(QStringList{QStringLiteral("A"), QStringLiteral("CNAME")}, QStringLiteral("CNAME")),
            QStringLiteral("CNAME"));

  const quelva::Json reply = quelva::Json::parse(QStringLiteral(R"({"recordChecks":[
      {"name":"@","status":"found","message":"203.0.113.10"}, {"name":"www"}],
      "allResolved":"true","verified":true})"));
  // Only the entry with status found counts as resolved; the one without status or message gives
  // false and an empty text.
  EXPECT_EQ(dnsRecordChecks(reply), (QList<DnsRecordCheck>{{QStringLiteral("@"), QStringLiteral("203.0.113.10"), true},
                                                           {QStringLiteral("www"), QString(), false}}));
  // The text "true" is not the boolean true, so the flag is off, just as for a missing key.
  EXPECT_FALSE(replyFlag(reply, QStringLiteral("allResolved")));
  EXPECT_TRUE(replyFlag(reply, QStringLiteral("verified")));
  EXPECT_FALSE(replyFlag(reply, QStringLiteral("missing")));
}

TEST(StoreDomainRecordsTest, FailureWithoutPlatformMessageSpeaksInTheCurrentLanguage) {
  const std::exception_ptr failure = std::make_exception_ptr(std::runtime_error("socket closed"));
  // Compared with errorText and not with a fixed sentence, so the test holds in whichever language
  // is current.
  EXPECT_EQ(domainFailureMessage(failure), errorText(failure));
}

}  // namespace
}  // namespace ravureda
