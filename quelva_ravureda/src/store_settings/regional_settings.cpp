/*
 * Turns a stored configuration into a working selection, applies edits to it, and builds the
 * configuration to save. Countries and currencies are edited as bare codes, so their save merges
 * the codes with loaded records and stored entries; languages are edited as full entries and
 * written back directly. The refusal checks look at the selection alone and are separate from the
 * builders, which do not call them. The remaining functions serve the panels with flags, searches
 * and candidate languages, and none of the code here keeps state beyond the constant language
 * table.
 */
#include "quelva_ravureda/src/store_settings/regional_settings.h"

#include "quelva/places/country.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_settings_view.h"

#include <QSet>

#include <algorithm>

namespace ravureda {

namespace {

quelva::StoreLanguageConfig regionalLanguageEntry(const char* code, const char* name, const char16_t* nativeName,
                                                  bool rtl) {
  quelva::StoreLanguageConfig language;
  language.code = QString::fromLatin1(code);
  language.name = QString::fromLatin1(name);
  // Reads up to the terminating zero, so the native name must be a zero-terminated UTF-16 literal;
  // the code and name are plain ASCII, which Latin-1 decoding covers.
  language.nativeName = QString::fromUtf16(nativeName);
  language.rtl = rtl;
  return language;
}

// Codes of the stored list in order, a repeat counted once.
template <typename Config>
RegionalSelection regionalSelectionFrom(const QList<Config>& stored, const std::optional<QString>& defaultCode) {
  RegionalSelection selection;
  // Stored EUR, USD, EUR gives EUR, USD: the first position of a repeated code counts. The default
  // is copied as stored, without being looked up among the codes.
  for (const Config& entry : stored)
    if (!selection.codes.contains(entry.code)) selection.codes.append(entry.code);
  selection.defaultCode = defaultCode;
  return selection;
}

// The loaded records whose code is selected, in loaded order, then the
// selected codes the loaded list lacks. A code the store already holds
// keeps its entry as the store holds it (what another client wrote in it
// included); only a code added here is made from the loaded record.
template <typename Loaded, typename Config, typename Convert>
QList<Config> regionalSavedList(const QList<Loaded>& loaded, const QList<Config>& stored,
                                const RegionalSelection& working, Convert convert) {
  // Say EUR, USD and GBP are loaded, USD and XAU are stored, and XAU, USD and EUR are selected.
  // The first loop converts EUR, reuses the stored USD and skips GBP; the second adds the stored
  // XAU. The result is EUR, USD, XAU, whatever order the user selected them in.
  QList<Config> result;
  // Serves both loops: it drops a record repeated in the loaded list and tells the second loop
  // which selected codes are already done.
  QSet<QString> placed;
  for (const Loaded& record : loaded) {
    if (!working.codes.contains(record.code) || placed.contains(record.code)) continue;
    placed.insert(record.code);
    const auto held = std::find_if(stored.begin(), stored.end(),
                                   [&record](const Config& entry) { return entry.code == record.code; });
    result.append(held != stored.end() ? *held : convert(record));
  }
  // These leftovers follow the order of the selection. A code found in neither list is left out,
  // since there is no record or entry to build it from.
  for (const QString& code : working.codes) {
    if (placed.contains(code)) continue;
    for (const Config& entry : stored) {
      if (entry.code != code) continue;
      placed.insert(code);
      result.append(entry);
      // Takes the first stored entry of a code, so a repeat in the store is not carried into the
      // saved list.
      break;
    }
  }
  return result;
}

}  // namespace

const QList<quelva::StoreLanguageConfig>& storeLanguageTable() {
  // Built on the first call and shared afterwards; callers get a reference to the same list.
  static const QList<quelva::StoreLanguageConfig> table{
      regionalLanguageEntry("ar", "Arabic", u"العربية", true),
      regionalLanguageEntry("en", "English", u"English", false),
      regionalLanguageEntry("fr", "French", u"Français", false),
      regionalLanguageEntry("es", "Spanish", u"Español", false),
      regionalLanguageEntry("de", "German", u"Deutsch", false),
      regionalLanguageEntry("it", "Italian", u"Italiano", false),
      regionalLanguageEntry("pt", "Portuguese", u"Português", false),
      regionalLanguageEntry("tr", "Turkish", u"Türkçe", false),
      regionalLanguageEntry("ru", "Russian", u"Русский", false),
      regionalLanguageEntry("zh", "Chinese", u"中文", false),
      regionalLanguageEntry("ja", "Japanese", u"日本語", false),
      regionalLanguageEntry("ko", "Korean", u"한국어", false),
      regionalLanguageEntry("ur", "Urdu", u"اردو", true),
      regionalLanguageEntry("fa", "Persian", u"فارسی", true),
      regionalLanguageEntry("he", "Hebrew", u"עברית", true),
      regionalLanguageEntry("hi", "Hindi", u"हिन्दी", false),
      regionalLanguageEntry("bn", "Bengali", u"বাংলা", false),
      regionalLanguageEntry("id", "Indonesian", u"Bahasa Indonesia", false),
      regionalLanguageEntry("ms", "Malay", u"Bahasa Melayu", false),
      regionalLanguageEntry("nl", "Dutch", u"Nederlands", false),
      regionalLanguageEntry("pl", "Polish", u"Polski", false),
      regionalLanguageEntry("vi", "Vietnamese", u"Tiếng Việt", false),
      regionalLanguageEntry("th", "Thai", u"ไทย", false),
      regionalLanguageEntry("sw", "Swahili", u"Kiswahili", false),
  };
  return table;
}

QString countryFlag(const QString& code) {
  const QString upper = code.toUpper();
  // Limits the letters to A to Z, so that the offsets computed below stay within 0 to 25. A letter
  // such as É is turned away although it is Latin.
  const auto isLetter = [](QChar c) { return c >= u'A' && c <= u'Z'; };
  // Anything but two Latin letters would give symbols that draw no flag.
  if (upper.size() != 2 || !isLetter(upper[0]) || !isLetter(upper[1]))
    return QStringLiteral("\U0001F3F3\U0000FE0F");
  // For "fr" the offsets are 5 and 17, which gives U+1F1EB and U+1F1F7, the pair drawn as the
  // French flag.
  const char32_t symbols[2] = {char32_t(0x1F1E6 + (upper[0].unicode() - u'A')),
                               char32_t(0x1F1E6 + (upper[1].unicode() - u'A'))};
  // Both symbols lie beyond the 16-bit range, so the returned string holds four QChars, not two.
  return QString::fromUcs4(symbols, 2);
}

bool matchesSettingsSearch(const QString& searchText, const QString& query) {
  if (query.isEmpty()) return true;
  return searchText.toLower().contains(query.toLower());
}

QList<qsizetype> settingsSearchMatches(const QStringList& searchTexts, const QString& query) {
  QList<qsizetype> kept;
  kept.reserve(searchTexts.size());
  // Lowered once for the whole list instead of once per text. The test must stay equal to
  // matchesSettingsSearch(), or the two searches would keep different items.
  const QString lowered = query.toLower();
  for (qsizetype i = 0; i < searchTexts.size(); ++i)
    if (lowered.isEmpty() || searchTexts[i].toLower().contains(lowered)) kept.append(i);
  return kept;
}

QList<quelva::StoreLanguageConfig> filterLanguages(const QList<quelva::StoreLanguageConfig>& languages,
                                                   const QString& query) {
  if (query.isEmpty()) return languages;
  QList<quelva::StoreLanguageConfig> kept;
  // The fields are tested one by one, so a query cannot match across the end of one and the start
  // of the next. "en" keeps English by its code and French by its name.
  for (const auto& language : languages)
    if (matchesSettingsSearch(language.code, query) || matchesSettingsSearch(language.name, query) ||
        matchesSettingsSearch(language.nativeName, query))
      kept.append(language);
  return kept;
}

QList<quelva::StoreLanguageConfig> languageCandidates(const QList<quelva::StoreLanguageConfig>& working) {
  QList<quelva::StoreLanguageConfig> candidates;
  for (const auto& entry : storeLanguageTable()) {
    bool present = false;
    // Codes are compared exactly, case included. customLanguage() lower-cases what is typed, so a
    // custom "FR" is held as "fr" and hides the table's French.
    for (const auto& language : working) present = present || language.code == entry.code;
    if (!present) candidates.append(entry);
  }
  return candidates;
}

void RegionalSelection::add(const QString& code) {
  if (codes.contains(code)) return;
  codes.append(code);
  // On an empty selection, adding EUR makes it the default; adding USD afterwards leaves EUR in
  // place.
  if (!defaultCode) defaultCode = code;
}

void RegionalSelection::remove(const QString& code) {
  codes.removeAll(code);
  // Runs after the removal, so the code just removed cannot be picked again. With EUR, USD, GBP
  // and default EUR, removing EUR makes USD the default, while removing GBP changes no default. A
  // selection without a default compares unequal to any code and stays without one.
  if (defaultCode == code) defaultCode = codes.isEmpty() ? std::nullopt : std::optional<QString>(codes.first());
}

RegionalSelection countrySelectionOf(const std::optional<quelva::StoreConfigs>& configs) {
  if (!configs) return {};
  return regionalSelectionFrom(configs->countries, configs->selectedCountry);
}

RegionalSelection currencySelectionOf(const std::optional<quelva::StoreConfigs>& configs) {
  if (!configs) return {};
  return regionalSelectionFrom(configs->currencies, configs->selectedCurrency);
}

bool LanguageSelection::contains(const QString& code) const {
  for (const auto& language : languages)
    if (language.code == code) return true;
  return false;
}

void LanguageSelection::add(const quelva::StoreLanguageConfig& language) {
  // Appends without looking for a repeat; languageCandidates() and customLanguage() are where
  // codes already present are filtered out.
  languages.append(language);
  if (!defaultCode) defaultCode = language.code;
}

void LanguageSelection::remove(const QString& code) {
  languages.removeIf([&](const quelva::StoreLanguageConfig& language) { return language.code == code; });
  if (defaultCode == code)
    defaultCode = languages.isEmpty() ? std::nullopt : std::optional<QString>(languages.first().code);
}

LanguageSelection languageSelectionOf(const std::optional<quelva::StoreConfigs>& configs) {
  if (!configs) return {};
  // The entries are taken over whole, repeats included, unlike the code selections;
  // withLanguages() writes the list back the same way.
  return LanguageSelection{configs->languages, configs->defaultLanguage};
}

CustomLanguageResult customLanguage(const QString& code, const QString& name, const QString& nativeName, bool rtl,
                                    const LanguageSelection& working) {
  quelva::StoreLanguageConfig language;
  // Normalised before the checks, so a field of blanks counts as empty and " FR " is refused when
  // "fr" is already in the list.
  language.code = code.trimmed().toLower();
  language.name = name.trimmed();
  language.nativeName = nativeName.trimmed();
  language.rtl = rtl;
  if (language.code.isEmpty() || language.name.isEmpty() || language.nativeName.isEmpty())
    return {std::nullopt, CustomLanguageRefusal::emptyField};
  if (working.contains(language.code)) return {std::nullopt, CustomLanguageRefusal::alreadyAdded};
  // Either the language or the refusal is set, not both, so a caller can test one of them.
  return {language, std::nullopt};
}

std::optional<RegionalRefusal> languagesSaveRefusal(const LanguageSelection& working) {
  // An empty list without a default passes, so a store can be saved with no languages; the default
  // is required once there is an entry. countriesSaveRefusal() follows the same rule.
  if (!working.defaultCode && !working.languages.isEmpty()) return RegionalRefusal::noDefaultLanguage;
  return std::nullopt;
}

std::optional<RegionalRefusal> countriesSaveRefusal(const RegionalSelection& working) {
  if (!working.defaultCode && !working.codes.isEmpty()) return RegionalRefusal::noDefaultCountry;
  return std::nullopt;
}

std::optional<RegionalRefusal> currenciesSaveRefusal(const RegionalSelection& working) {
  // Unlike languages and countries, an empty currency list is refused. It is reported as
  // noCurrency even though the default is missing too.
  if (working.codes.isEmpty()) return RegionalRefusal::noCurrency;
  if (!working.defaultCode) return RegionalRefusal::noDefaultCurrency;
  return std::nullopt;
}

QString regionalRefusalText(RegionalRefusal refusal) {
  // Looked up at each call, so a text already handed out does not follow a later language change.
  const auto& texts = LocaleSettings::instance().currentTranslations().settingsView();
  switch (refusal) {
    case RegionalRefusal::noDefaultLanguage:
      return texts.languages().selectDefaultLanguage();
    case RegionalRefusal::noDefaultCountry:
      return texts.countries().selectDefaultCountry();
    case RegionalRefusal::noCurrency:
      return texts.currencies().selectLeastOneCurrency();
    case RegionalRefusal::noDefaultCurrency:
      return texts.currencies().selectDefaultCurrency();
  }
  // Reached only by a value outside the enumeration, as the cases above cover its four members.
  return {};
}

quelva::StoreConfigs emptyStoreConfigs() { return quelva::StoreConfigs{}; }

quelva::StoreConfigs withLanguages(const std::optional<quelva::StoreConfigs>& stored,
                                   const LanguageSelection& working) {
  // Works on a copy of the stored configuration, so the parts not assigned below go back
  // unchanged.
  quelva::StoreConfigs configs = stored.value_or(emptyStoreConfigs());
  configs.languages = working.languages;
  configs.defaultLanguage = working.defaultCode;
  return configs;
}

quelva::StoreConfigs withCountries(const std::optional<quelva::StoreConfigs>& stored,
                                   const QList<quelva::Country>& loaded, const RegionalSelection& working) {
  quelva::StoreConfigs configs = stored.value_or(emptyStoreConfigs());
  // The stored list is both read and replaced here. This works because the merge builds a separate
  // list, which is assigned once the reading is done.
  configs.countries = regionalSavedList(loaded, configs.countries, working, [](const quelva::Country& country) {
    quelva::StoreCountryConfig entry;
    entry.code = country.code;
    entry.name = country.name;
    entry.nativeName = country.name;
    return entry;
  });
  configs.selectedCountry = working.defaultCode;
  return configs;
}

quelva::StoreConfigs withCurrencies(const std::optional<quelva::StoreConfigs>& stored,
                                    const QList<quelva::Currency>& loaded, const RegionalSelection& working) {
  quelva::StoreConfigs configs = stored.value_or(emptyStoreConfigs());
  // The conversion runs just for currencies new to the store. One it already holds keeps its
  // stored rate and precision, even when the loaded record has other values, so a save does not
  // refresh rates.
  configs.currencies = regionalSavedList(loaded, configs.currencies, working, [](const quelva::Currency& currency) {
    quelva::StoreCurrencyConfig entry;
    entry.code = currency.code;
    entry.symbol = currency.symbol.value_or(currency.code);
    entry.precision = int(currency.decimals);
    entry.rate = currency.rate;
    return entry;
  });
  // Assigned even when there is no default, which clears the one stored before.
  configs.selectedCurrency = working.defaultCode;
  return configs;
}

bool regionalEditorRereads(const std::optional<quelva::StoreConfigs>& before,
                           const std::optional<quelva::StoreConfigs>& after, bool saving) {
  if (saving) return false;
  // Compares the whole configuration, so a change outside the regional lists counts as well, and
  // so does going from no configuration to one.
  return before != after;
}

}  // namespace ravureda
