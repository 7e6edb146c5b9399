#pragma once
// The rules of the store's regional settings (languages, countries,
// currencies), apart from any view: the languages a store can offer, the
// flag of a country code, the search of the pick-one panels, what adding,
// removing and choosing the default do to a selection, and the
// configuration each save sends.

#include "quelva/stores/store_configs.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace quelva {
struct Country;
struct Currency;
}  // namespace quelva

namespace ravureda {

// The 24 languages the add sheets offer, in their order.
[[nodiscard]] const QList<quelva::StoreLanguageConfig>& storeLanguageTable();

// The flag of a two-letter country code in any case (two regional indicator
// symbols); any other length gives the white flag.
[[nodiscard]] QString countryFlag(const QString& code);

// Whether an item with `searchText` stays in the list for `query`: an empty
// query keeps everything; otherwise the query, neither trimmed nor split,
// must lie in the search text, case ignored on both sides.
[[nodiscard]] bool matchesSettingsSearch(const QString& searchText, const QString& query);
// The indexes of `searchTexts` that `query` keeps, in order.
[[nodiscard]] QList<qsizetype> settingsSearchMatches(const QStringList& searchTexts, const QString& query);

// The languages of the working list a language search keeps: its code, name
// or native name holds the query.
[[nodiscard]] QList<quelva::StoreLanguageConfig> filterLanguages(const QList<quelva::StoreLanguageConfig>& languages,
                                                                 const QString& query);
// The table's languages whose code the working list lacks.
[[nodiscard]] QList<quelva::StoreLanguageConfig> languageCandidates(
    const QList<quelva::StoreLanguageConfig>& working);

// A working selection of codes with its default. The codes keep their
// insertion order and hold no repeat.
struct RegionalSelection {
  QStringList codes;
  std::optional<QString> defaultCode;

  // Adds the code (a repeat changes nothing); the first code added to a
  // selection without a default becomes it.
  void add(const QString& code);
  // Removes the code; a removed default passes to the first code left, or
  // to none.
  void remove(const QString& code);
  bool operator==(const RegionalSelection&) const = default;
};

// The selection a stored configuration gives (a repeated code counts once).
[[nodiscard]] RegionalSelection countrySelectionOf(const std::optional<quelva::StoreConfigs>& configs);
[[nodiscard]] RegionalSelection currencySelectionOf(const std::optional<quelva::StoreConfigs>& configs);

// The language list and its default, edited like a selection.
struct LanguageSelection {
  QList<quelva::StoreLanguageConfig> languages;
  std::optional<QString> defaultCode;

  [[nodiscard]] bool contains(const QString& code) const;
  void add(const quelva::StoreLanguageConfig& language);
  void remove(const QString& code);
  bool operator==(const LanguageSelection&) const = default;
};
[[nodiscard]] LanguageSelection languageSelectionOf(const std::optional<quelva::StoreConfigs>& configs);

// What the custom-language dialog makes of its fields, or why it refuses
// them (the code is trimmed and lower-cased, the names trimmed).
enum class CustomLanguageRefusal { emptyField, alreadyAdded };
struct CustomLanguageResult {
  std::optional<quelva::StoreLanguageConfig> language;
  std::optional<CustomLanguageRefusal> refusal;
};
[[nodiscard]] CustomLanguageResult customLanguage(const QString& code, const QString& name, const QString& nativeName,
                                                  bool rtl, const LanguageSelection& working);

// Why a save is refused before anything is sent.
enum class RegionalRefusal { noDefaultLanguage, noDefaultCountry, noCurrency, noDefaultCurrency };
[[nodiscard]] std::optional<RegionalRefusal> languagesSaveRefusal(const LanguageSelection& working);
[[nodiscard]] std::optional<RegionalRefusal> countriesSaveRefusal(const RegionalSelection& working);
// "At least one" is checked before the default.
[[nodiscard]] std::optional<RegionalRefusal> currenciesSaveRefusal(const RegionalSelection& working);
// The refusal's text in the current language.
[[nodiscard]] QString regionalRefusalText(RegionalRefusal refusal);

// The configuration a save sends: the store's own (or the empty one when it
// has none) with only the edited list and its default replaced.
[[nodiscard]] quelva::StoreConfigs emptyStoreConfigs();
[[nodiscard]] quelva::StoreConfigs withLanguages(const std::optional<quelva::StoreConfigs>& stored,
                                                 const LanguageSelection& working);
// Countries in loaded order, each with its name as native name. A selected
// code the loaded list lacks keeps its stored entry (after the loaded ones),
// so a shorter reference list never removes it from the store.
[[nodiscard]] quelva::StoreConfigs withCountries(const std::optional<quelva::StoreConfigs>& stored,
                                                 const QList<quelva::Country>& loaded,
                                                 const RegionalSelection& working);
// Currencies in loaded order: symbol (its code when it has none), precision
// from its decimals, rate. Missing codes are kept as stored, as above.
[[nodiscard]] quelva::StoreConfigs withCurrencies(const std::optional<quelva::StoreConfigs>& stored,
                                                  const QList<quelva::Currency>& loaded,
                                                  const RegionalSelection& working);

// Whether an editor takes the store's configuration again: on any change of
// it, but never while one of its own saves runs (the holder's copy then
// still lags behind the edit being sent).
[[nodiscard]] bool regionalEditorRereads(const std::optional<quelva::StoreConfigs>& before,
                                         const std::optional<quelva::StoreConfigs>& after, bool saving);

}  // namespace ravureda
