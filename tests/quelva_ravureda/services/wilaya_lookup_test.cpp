/*
 * Checks the wilaya and commune lookups against fixed expectations and against the English JSON
 * text lists. The whole-table tests compare sizes first and then walk entry by entry, which ties a
 * code counted from 1 to a JSON position counted from 0. Two parameterised suites then feed in
 * single codes, well formed and not, where a case row without a name stands for an empty result.
 * Both suites expect a found entry to carry the codes exactly as the caller spelled them.
 */
#include "quelva_ravureda/services/wilaya_lookup.h"

#include "tests/quelva_ravureda/i18n/test_state_json.h"

#include <gtest/gtest.h>

namespace ravureda {

// GoogleTest finds PrintTo through the namespace of the printed type, so this one and the next sit
// in ravureda itself; inside the unnamed namespace they would not be found for these types.
void PrintTo(const Wilaya& w, std::ostream* os) {
  *os << "Wilaya(" << w.code.toStdString() << ", " << w.name.toStdString() << ")";
}
void PrintTo(const Commune& c, std::ostream* os) {
  *os << "Commune(" << c.code.toStdString() << ", " << c.name.toStdString() << ", "
      << c.stateCode.toStdString() << ")";
}

namespace {

QString q(const char* utf8) { return QString::fromUtf8(utf8); }

TEST(WilayaLookup, AllStatesInCodeOrderInEitherScript) {
  const QList<Wilaya> arabic = getAllStates();
  const QList<Wilaya> latin = getAllStates(AlgeriaScript::latin);
  ASSERT_EQ(arabic.size(), 58);
  ASSERT_EQ(latin.size(), 58);
  const auto names = test_support::loadStateJson("en").at("state").at("names");
  for (int i = 0; i < 58; ++i) {
    // Pads the code to two digits with zeros: index 4 gives "05" and index 57 gives "58".
    const QString code = QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0'));
    EXPECT_EQ(arabic[i].code, code);
    EXPECT_EQ(latin[i].code, code);
    EXPECT_EQ(latin[i].name, q(names.at(i).get<std::string>().c_str()));
  }
  EXPECT_EQ(latin[1], (Wilaya{"02", "Chlef"}));
  EXPECT_EQ(arabic[1].name, q(" الشلف"));  // the stored spelling keeps its leading blank
  EXPECT_EQ(arabic[43].name, q("عين الدفلة"));
}

// The commune table must be the English text lists entry for entry, so that a
// commune code from the lookup indexes the translated names.
TEST(WilayaLookup, CommuneTableIsTheLatinTextLists) {
  const auto cities = test_support::loadStateJson("en").at("state").at("cities");
  qsizetype total = 0;
  for (int wilaya = 1; wilaya <= 58; ++wilaya) {
    const QList<Commune> communes = getCitiesByStateCode(QString::number(wilaya));
    const auto& list = cities.at(wilaya - 1);
    // A fatal check, because the loop below indexes the JSON list by the lookup's size and must
    // not run when the two differ.
    ASSERT_EQ(size_t(communes.size()), list.size()) << "wilaya " << wilaya;
    for (qsizetype i = 0; i < communes.size(); ++i) {
      EXPECT_EQ(communes[i].name, q(list.at(i).get<std::string>().c_str()));
      // Commune codes restart at 1 in each wilaya, so index 0 carries code 1 whichever wilaya is
      // read.
      EXPECT_EQ(communes[i].code.toInt(), i + 1);
    }
    total += communes.size();
  }
  EXPECT_EQ(total, 1542);
}

TEST(WilayaLookup, CitiesOfAWilaya) {
  const QList<Commune> algiers = getCitiesByStateCode("16");
  ASSERT_EQ(algiers.size(), 57);
  EXPECT_EQ(algiers.first(), (Commune{"01", "Ain Benian", "16"}));
  EXPECT_EQ(algiers.last(), (Commune{"57", "Zeralda", "16"}));

  const QList<Commune> adrar = getCitiesByStateCode("1");
  ASSERT_EQ(adrar.size(), 16);
  for (const Commune& c : adrar) EXPECT_EQ(c.stateCode, "1");  // kept as given, not "01"

  // Two spellings of one name stand side by side here as codes 44 and 45. Dropping either would
  // shift the codes after them.
  const QList<Commune> tizi = getCitiesByStateCode("15");
  ASSERT_EQ(tizi.size(), 68);
  EXPECT_EQ(tizi[43].name, "Larba Nath Irathen");
  EXPECT_EQ(tizi[44].name, "Larbaa Nath Irathen");

  // Text that is no number gives an empty list here, unlike getCityByCode, which reads such a
  // state code as 1.
  for (const char* code : {"59", "0", "", "abc", "-16", "1 6"}) {
    EXPECT_TRUE(getCitiesByStateCode(code).isEmpty()) << code;
  }
}

struct StateCase {
  const char* label;
  const char* code;
  std::optional<const char*> name;  // absent: no wilaya
};

void PrintTo(const StateCase& c, std::ostream* os) { *os << c.label; }

class StateByCode : public testing::TestWithParam<StateCase> {};

TEST_P(StateByCode, Reads) {
  const StateCase& c = GetParam();
  const std::optional<Wilaya> state = getStateByCode(c.code);
  if (!c.name) {
    EXPECT_EQ(state, std::nullopt);
    return;
  }
  ASSERT_TRUE(state.has_value());
  // Compares with the code as passed in: " +05 " finds the fifth wilaya, and the result still says
  // " +05 ", not "05".
  EXPECT_EQ(*state, (Wilaya{q(c.code), q(*c.name)}));
}

// The huge code is 2^32 + 16, so cutting it to 32 bits would leave 16 and wrongly find Algiers.
INSTANTIATE_TEST_SUITE_P(
    WilayaLookup, StateByCode,
    testing::Values(StateCase{"Algiers", "16", "الجزائر"},
                    StateCase{"OneDigitKeptAsGiven", "5", "باتنة"},
                    StateCase{"LeadingZero", "05", "باتنة"},
                    StateCase{"BlanksAndSign", " +05 ", "باتنة"},
                    StateCase{"Last", "58", "المنيعة"},
                    StateCase{"Zero", "0", std::nullopt},
                    StateCase{"PastTheEnd", "59", std::nullopt},
                    StateCase{"Negative", "-5", std::nullopt},
                    StateCase{"Empty", "", std::nullopt},
                    StateCase{"NoDigits", "abc", std::nullopt},
                    StateCase{"TrailingLetters", "5a", std::nullopt},
                    StateCase{"SignOnly", "+", std::nullopt},
                    // Must not wrap around into 1 to 58.
                    StateCase{"Huge", "4294967312", std::nullopt}),
    [](const auto& info) { return std::string(info.param.label); });

struct CityCase {
  const char* label;
  const char* code;
  const char* stateCode;
  std::optional<const char*> name;  // absent: no commune
};

void PrintTo(const CityCase& c, std::ostream* os) { *os << c.label; }

class CityByCode : public testing::TestWithParam<CityCase> {};

TEST_P(CityByCode, Reads) {
  const CityCase& c = GetParam();
  // The expected name is the same Latin spelling for both scripts; the script must not change the
  // result.
  for (AlgeriaScript lang : {AlgeriaScript::arabic, AlgeriaScript::latin}) {
    SCOPED_TRACE(toString(lang).toStdString());
    const std::optional<Commune> city = getCityByCode(c.code, c.stateCode, lang);
    if (!c.name) {
      EXPECT_EQ(city, std::nullopt);
      continue;
    }
    ASSERT_TRUE(city.has_value());
    EXPECT_EQ(*city, (Commune{q(c.code), q(*c.name), q(c.stateCode)}));
  }
}

// A code that is no number counts as 1, while a number out of range finds nothing. So "2" with
// state "x" is the second commune of wilaya 1, Akabli, and "" with "16" is the first of Algiers,
// but "0" with "16" is absent.
INSTANTIATE_TEST_SUITE_P(
    WilayaLookup, CityByCode,
    testing::Values(CityCase{"Aoulef", "3", "1", "Aoulef"},
                    CityCase{"PaddedCodes", "03", "01", "Aoulef"},
                    CityCase{"LastOfAdrar", "16", "1", "Zaouiet Kounta"},
                    CityCase{"PastAdrar", "17", "1", std::nullopt},
                    CityCase{"StateNoNumberIsAdrar", "2", "x", "Akabli"},
                    CityCase{"CodeNoNumberIsFirst", "", "16", "Ain Benian"},
                    CityCase{"BothNoNumber", "?", "", "Adrar"},
                    CityCase{"ZeroCode", "0", "16", std::nullopt},
                    CityCase{"NegativeCode", "-1", "16", std::nullopt},
                    CityCase{"StatePastTheEnd", "1", "60", std::nullopt},
                    CityCase{"StateZero", "1", "0", std::nullopt},
                    CityCase{"CountsTheDoubledEntry", "46", "15", "M'kira"},
                    CityCase{"LastCommuneOverall", "3", "58", "Hassi Gara"}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace ravureda
