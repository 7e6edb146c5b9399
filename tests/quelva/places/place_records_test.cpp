/*
 * Checks the place records: countries, states, cities, currencies and ZimouCity communes. Small
 * JSON texts are read through fromJson, then compared by field, by exact dumped text, or by
 * equality and hash. The cases fix three things a change could break unnoticed: how ids are joined
 * from codes, how loose values are converted, and which values are refused.
 */
#include "quelva/places/country.h"
#include "quelva/places/state.h"

#include <gtest/gtest.h>

namespace {

using namespace quelva;
using places::City;
using places::State;
using places::ZimouCity;

Json placeJson(const char* text) { return Json::parse(QByteArray(text)); }

TEST(PlaceTest, IdsJoinTheCodes) {
  const State state = State::fromJson(placeJson(
      R"({"countryCode":"DZ","code":"16","name":"Alger","createdAt":"2024-01-01T00:00:00.000Z"})"));
  EXPECT_EQ(state.id(), "DZ-16");
  const City city = City::fromJson(placeJson(
      R"({"countryCode":"DZ","stateCode":"16","name":"Bab Ezzouar","createdAt":"2024-01-01T00:00:00.000Z"})"));
  // The city is given no code of its own, so its name is the last part of the id, spaces included.
  EXPECT_EQ(city.id(), "DZ-16-Bab Ezzouar");
  EXPECT_TRUE(city.toString().startsWith("City(countryCode: DZ, stateCode: 16"));
}

TEST(PlaceTest, LocalesBecomeTextsOrStayAbsent) {
  const Country bare = Country::fromJson(
      placeJson(R"({"code":"DZ","name":"Algeria","phone":"+213","createdAt":"2024-01-01T00:00:00.000Z"})"));
  EXPECT_EQ(bare.locales, std::nullopt);
  // Missing metadata is written as an empty object but missing locales as null, so the two kinds
  // of absence differ on the wire.
  EXPECT_EQ(bare.toJson().dump(),
            R"({"code":"DZ","name":"Algeria","phone":"+213","metadata":{},"locales":null,)"
            R"("createdAt":"2024-01-01T00:00:00.000Z"})");

  const Country named = Country::fromJson(placeJson(R"({"code":"DZ","name":"Algeria","phone":"+213",
      "locales":{"ar":null,"fr":"Algérie","en":3},"metadata":{"b":1,"a":2},"createdAt":"2024-01-01T00:00:00.000Z"})"));
  // Locale values are turned into text: null becomes an empty string and the number 3 becomes "3".
  EXPECT_EQ(named.locales->value("ar"), "");
  EXPECT_EQ(named.locales->value("fr"), "Algérie");
  EXPECT_EQ(named.locales->value("en"), "3");
  const Country reordered = Country::fromJson(placeJson(R"({"code":"DZ","name":"Algeria","phone":"+213",
      "locales":{"en":3,"fr":"Algérie","ar":null},"metadata":{"a":2,"b":1},"createdAt":"2024-01-01T00:00:00.000Z"})"));
  EXPECT_EQ(named, reordered);
  EXPECT_EQ(qHash(named), qHash(reordered));
}

TEST(PlaceTest, CurrencyTruncatesDecimalsAndKeepsItsRate) {
  const char* text = R"({"code":"EUR","name":"Euro","decimals":%1,"rate":%2,"createdAt":"2024-01-01T00:00:00.000Z"})";
  const auto read = [&](const char* decimals, const char* rate) {
    return Currency::fromJson(Json::parse(QString::fromLatin1(text).arg(QLatin1String(decimals), QLatin1String(rate))));
  };
  EXPECT_EQ(read("2.9", "1").decimals, 2);
  // Truncation goes towards zero, so -1.5 gives -1, where rounding down would give -2.
  EXPECT_EQ(read("-1.5", "1").decimals, -1);
  EXPECT_EQ(read("2", "1").symbol, std::nullopt);
  // 1 and 1.0 are the same rate, so the hash must not depend on how the number was written.
  EXPECT_EQ(read("2", "1"), read("2", "1.0"));
  EXPECT_EQ(qHash(read("2", "1")), qHash(read("2", "1.0")));
  EXPECT_EQ(read("2.0", "0.0068").toJson().dump(),
            R"({"code":"EUR","name":"Euro","symbol":null,"decimals":2,"rate":0.0068,"metadata":{},)"
            R"("createdAt":"2024-01-01T00:00:00.000Z"})");
  EXPECT_THROW((void)read("2", "\"1\""), FormatException);
}

TEST(PlaceTest, MissingOrMistypedRequiredValuesFail) {
  // In turn: no name, a code given as a number, a date that cannot be parsed, and locales given as
  // a list.
  for (const char* bad : {R"({"countryCode":"DZ","code":"16","createdAt":"2024-01-01T00:00:00.000Z"})",
                          R"({"countryCode":"DZ","code":16,"name":"Alger","createdAt":"2024-01-01T00:00:00.000Z"})",
                          R"({"countryCode":"DZ","code":"16","name":"Alger","createdAt":"hier"})",
                          R"({"countryCode":"DZ","code":"16","name":"Alger","locales":[],"createdAt":"2024-01-01T00:00:00Z"})"})
    EXPECT_THROW((void)State::fromJson(placeJson(bad)), FormatException) << bad;
}

TEST(PlaceTest, ZimouCommunesNeedIntegerIds) {
  const ZimouCity city = ZimouCity::fromJson(placeJson(R"({"id":12,"name":"Bab Ezzouar","wilaya_id":16,"zip_code":null})"));
  EXPECT_EQ(city.wilaya, std::nullopt);
  EXPECT_EQ(city.toJson().dump(), R"({"id":12,"name":"Bab Ezzouar","wilaya_id":16,"zip_code":null,"wilaya":null})");
  const ZimouCity embedded = ZimouCity::fromJson(
      placeJson(R"({"id":12,"name":"Bab Ezzouar","wilaya_id":16,"zip_code":"16024","wilaya":{"id":16,"name":"Alger"}})"));
  EXPECT_EQ(embedded.wilaya->name, "Alger");
  // An id must be a JSON integer: the text "12" and even 12.0 are refused, unlike the currency
  // decimals, where 2.0 reads as 2. A bad id in the embedded wilaya fails the whole commune.
  for (const char* bad : {R"({"id":"12","name":"x","wilaya_id":16})", R"({"id":12.0,"name":"x","wilaya_id":16})",
                          R"({"id":12,"name":"x","wilaya_id":16,"wilaya":{"id":"16","name":"Alger"}})"})
    EXPECT_THROW((void)ZimouCity::fromJson(placeJson(bad)), FormatException) << bad;
}

}  // namespace
