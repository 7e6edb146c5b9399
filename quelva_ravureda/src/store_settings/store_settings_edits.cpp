/*
 * Prepares the store settings' changes and reads the values those settings show, without sending
 * anything itself. The update builders start from an empty StoreUpdate and set just the fields
 * they concern; where a field is a compound value such as the banner or metadata, they begin with
 * the stored value so that its other members survive. Further functions convert colours to and
 * from hex text, edit branches and order labels, and turn the custom domain replies into records
 * and checks. These JSON readers tolerate missing or wrongly typed members by giving empty texts,
 * empty lists or false.
 */
#include "quelva_ravureda/src/store_settings/store_settings_edits.h"

#include "quelva/core/client_id.h"
#include "quelva/core/http_error.h"
#include "quelva/stores/store_configs.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_settings_view.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/services/wilaya_lookup.h"
#include "quelva_ravureda/src/config/theme/text_color.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/widgets/data_text.h"

#include <QColor>
#include <QRegularExpression>

namespace ravureda {

namespace {

// A value that is no string and an empty string both come back as empty text, so a caller that
// must tell them apart has to test the type itself.
QString settingsEditsText(const quelva::Json& object, const QString& key) {
  if (!object.isObject()) return {};
  const quelva::Json value = object.value(key);
  return value.isString() ? value.toString() : QString();
}

// Anything but an array gives an empty list, which lets callers loop over the result without a
// check of their own.
QList<quelva::Json> settingsEditsList(const quelva::Json& object, const QString& key) {
  QList<quelva::Json> items;
  if (!object.isObject()) return items;
  const quelva::Json list = object.value(key);
  if (!list.isArray()) return items;
  for (qsizetype i = 0; i < list.size(); ++i) items.append(list.at(i));
  return items;
}

}  // namespace

// ---- location ------------------------------------------------------------

QString storeCountryCode(const quelva::Store& store) {
  // The address wins over the configured selection, even when its country is an empty text,
  // because only presence is tested.
  if (store.address && store.address->country) return *store.address->country;
  if (store.configs && store.configs->selectedCountry) return *store.configs->selectedCountry;
  return QStringLiteral("dz");
}

QString storeCountryName(const quelva::Store& store, const Translations& texts) {
  const QList<quelva::StoreCountryConfig> countries = store.configs ? store.configs->countries
                                                                    : QList<quelva::StoreCountryConfig>{};
  // Without configured countries there is no native name to look up, so the name comes from the
  // interface's own texts. This also guarantees that first() below has an element.
  if (countries.isEmpty()) return texts.settingsView().general().algeria();
  const QString code = storeCountryCode(store);
  // Codes are compared exactly, including upper and lower case. A code that matches none of the
  // countries gives the first country's name.
  for (const quelva::StoreCountryConfig& country : countries)
    if (country.code == code) return country.nativeName;
  return countries.first().nativeName;
}

// City, state, street and zip come out set even when they were absent, as empty texts. The country
// is taken from the argument and replaces the one in the given address; members not named here
// pass through unchanged.
quelva::EmbaddedAddress addressToSave(const std::optional<quelva::EmbaddedAddress>& given, const QString& country) {
  quelva::EmbaddedAddress address = given.value_or(quelva::EmbaddedAddress{});
  const auto trimmed = [](const std::optional<QString>& text) { return text.value_or(QString()).trimmed(); };
  address.city = trimmed(address.city);
  address.state = trimmed(address.state);
  address.street = trimmed(address.street);
  address.zip = trimmed(address.zip);
  address.country = country.trimmed();
  return address;
}

// ---- partial updates -------------------------------------------------------

quelva::StoreUpdate storeTextUpdate(StoreTextField field, const QString& text) {
  quelva::StoreUpdate update;
  switch (field) {
    case StoreTextField::name: update.name = text; break;
    case StoreTextField::title: update.title = text; break;
    case StoreTextField::description: update.description = text; break;
  }
  return update;
}

quelva::StoreUpdate slugUpdate(const QString& slug) {
  quelva::StoreUpdate update;
  update.slug = slug;
  return update;
}

quelva::StoreUpdate taglineUpdate(const std::optional<quelva::StoreBanner>& stored, const QString& title,
                                  const QString& url, bool enabled) {
  quelva::StoreUpdate update;
  // The banner goes into the update as a whole, so it starts from the stored one; a fresh banner
  // would lose the members that these three arguments don't cover.
  quelva::StoreBanner banner = stored.value_or(quelva::StoreBanner{});
  banner.title = title;
  banner.url = url;
  banner.enabled = enabled;
  update.banner = banner;
  return update;
}

quelva::StoreUpdate addressUpdate(const quelva::EmbaddedAddress& address) {
  quelva::StoreUpdate update;
  update.address = address;
  return update;
}

quelva::StoreUpdate domainDeletionUpdate() {
  quelva::StoreUpdate update;
  // The field is named in a list of its own because an update without a domain value would look
  // the same as one that doesn't concern the domain.
  update.setToNull = QStringList{QStringLiteral("domain")};
  return update;
}

quelva::StoreUpdate imagesUpdate(const std::optional<QString>& iconUrl, const std::optional<QString>& logoUrl) {
  quelva::StoreUpdate update;
  update.iconUrl = iconUrl;
  update.logoUrl = logoUrl;
  // Both names are listed on each call, so an absent URL is marked for clearing and not merely
  // left out of the update.
  update.setToNull = QStringList{QStringLiteral("iconUrl"), QStringLiteral("logoUrl")};
  return update;
}

// Nothing is merged with the stored contacts here: the given list goes into the update as it is,
// so it must already contain the entries to keep.
quelva::StoreUpdate contactsUpdate(const QList<quelva::EmbaddedContact>& contacts) {
  quelva::StoreUpdate update;
  update.contacts = contacts;
  return update;
}

quelva::StoreUpdate addressesUpdate(const QList<quelva::EmbaddedAddress>& addresses) {
  quelva::StoreUpdate update;
  update.addresses = addresses;
  return update;
}

quelva::StoreUpdate decorationUpdate(const quelva::StoreDecoration& decoration) {
  quelva::StoreUpdate update;
  update.decoration = decoration;
  return update;
}

// ---- list rows -------------------------------------------------------------

quelva::JsonObject newEntryMetadata() {
  quelva::JsonObject metadata;
  metadata.set(QStringLiteral("id"), quelva::makeClientId(8));
  return metadata;
}

// The metadata is handed in, so a new contact can take newEntryMetadata() while an edited one
// keeps the id it already has.
quelva::EmbaddedContact contactFromDialog(const QString& name, quelva::EmbaddedContactType type, const QString& value,
                                          const quelva::JsonObject& metadata) {
  quelva::EmbaddedContact contact;
  // An empty name leaves the member unset instead of storing an empty text.
  if (!name.isEmpty()) contact.name = name;
  contact.type = type;
  contact.value = value;
  contact.metadata = metadata;
  return contact;
}

quelva::EmbaddedAddress newBranch(const QString& street, const QString& state, const QString& city,
                                  const quelva::JsonObject& metadata) {
  quelva::EmbaddedAddress branch;
  branch.street = street;
  branch.state = state;
  branch.city = city;
  branch.country = QStringLiteral("DZ");
  branch.metadata = metadata;
  return branch;
}

// Works on its own copy of the entry and overwrites three members, so country, zip and metadata,
// with the id in it, stay as they were.
quelva::EmbaddedAddress editedBranch(quelva::EmbaddedAddress entry, const QString& street, const QString& state,
                                     const QString& city) {
  entry.street = street;
  entry.state = state;
  entry.city = city;
  return entry;
}

QString branchPlaceText(const quelva::EmbaddedAddress& branch, const Translations& texts) {
  const QString unknown = texts.settingsView().branches().cityStateNotSpecified();
  if (!branch.city || !branch.state) return unknown;
  const std::optional<Wilaya> wilaya = getStateByCode(*branch.state);
  // The commune is looked up together with its wilaya's code, so a commune code that doesn't
  // belong to that wilaya isn't resolved by its number alone.
  const std::optional<Commune> commune = getCityByCode(*branch.city, *branch.state);
  // Codes another client wrote that name no wilaya or commune.
  if (!wilaya || !commune) return unknown;
  // Both names in the interface's language where its tables have them, each
  // isolated so that the comma stays between them in either direction.
  const int wilayaIndex = wilaya->code.toInt() - 1;
  // Codes count from 1 and the name tables from 0, so wilaya code "16" reads index 15. The
  // commune's index applies within its own wilaya's list.
  const int communeIndex = commune->code.toInt() - 1;
  // When the interface's table has no entry at this index, the name from the lookup is used.
  const QString wilayaName = texts.state().names().value(wilayaIndex, wilaya->name);
  const QStringList communes = texts.state().cities().value(wilayaIndex);
  const QString communeName = communes.isEmpty() ? commune->name : communes.value(communeIndex, commune->name);
  return isolatedText(wilayaName) + QStringLiteral(", ") + isolatedText(communeName);
}

// ---- colours ---------------------------------------------------------------

qint64 storeColor(const std::optional<quelva::StoreDecoration>& decoration, StoreColorSlot slot) {
  // A store without a decoration reports 0 for each slot.
  if (!decoration) return 0;
  switch (slot) {
    case StoreColorSlot::primary: return decoration->primary;
    case StoreColorSlot::secondary: return decoration->secondary;
    case StoreColorSlot::primaryDark: return decoration->primaryDark;
    case StoreColorSlot::secondaryDark: return decoration->secondaryDark;
  }
  return 0;
}

// Keeps the lowest 32 bits, so a negative value gives its unsigned form: -1 becomes "ffffffff".
// Leading zeros aren't written, so 0x00112233 becomes "112233".
QString colorHexText(qint64 argb) { return QString::number(quint32(quint64(argb) & 0xFFFFFFFFu), 16); }

// Reads what colorHexText() writes, and also upper case digits, a sign and longer texts. Blanks
// and prefixes such as "#" or "0x" are refused, since each character after the sign must be a hex
// digit.
std::optional<qint64> readColorHex(const QString& text) {
  qsizetype at = 0;
  bool negative = false;
  if (at < text.size() && (text[at] == u'+' || text[at] == u'-')) {
    negative = text[at] == u'-';
    ++at;
  }
  // Refuses an empty text and a sign with nothing after it.
  if (at == text.size()) return std::nullopt;
  // Wrapping arithmetic keeps the lowest bits exact however long the text is.
  quint64 value = 0;
  for (; at < text.size(); ++at) {
    const char16_t c = text[at].toLower().unicode();
    int digit = -1;
    if (c >= u'0' && c <= u'9') digit = c - u'0';
    if (c >= u'a' && c <= u'f') digit = 10 + (c - u'a');
    if (digit < 0) return std::nullopt;
    // Digits beyond the sixteenth push the oldest ones out at the top, which doesn't disturb the
    // 32 bits kept at the end: "1ff112233" gives 0xff112233.
    value = value * 16 + quint64(digit);
  }
  // Two's complement negation on the unsigned value, which avoids signed overflow. "-1" becomes
  // all ones and, after the mask, 0xffffffff.
  if (negative) value = ~value + 1;
  return qint64(value & 0xFFFFFFFFu);
}

// Picks opaque black or opaque white as the colour for content on the given one. The alpha bits
// are forced to opaque first, so 0x00FFFFFF and 0xFFFFFFFF get the same answer.
qint64 colorForeground(qint64 argb) {
  const QColor colour = QColor::fromRgb(QRgb(quint32(quint64(argb) & 0xFFFFFFFFu)) | 0xFF000000u);
  return textColor(colour) == QColor(Qt::black) ? qint64(0xFF000000) : qint64(0xFFFFFFFF);
}

// Sets a slot's colour and its matching foreground together, so that the two can't drift apart;
// the other slots keep their stored values. Change a colour through here and not by assigning the
// member alone.
quelva::StoreDecoration decorationWithColor(const std::optional<quelva::StoreDecoration>& stored, StoreColorSlot slot,
                                            qint64 argb) {
  quelva::StoreDecoration decoration = stored.value_or(quelva::StoreDecoration{});
  const qint64 foreground = colorForeground(argb);
  switch (slot) {
    case StoreColorSlot::primary:
      decoration.primary = argb;
      decoration.onPrimary = foreground;
      break;
    case StoreColorSlot::secondary:
      decoration.secondary = argb;
      decoration.onSecondary = foreground;
      break;
    case StoreColorSlot::primaryDark:
      decoration.primaryDark = argb;
      decoration.onPrimaryDark = foreground;
      break;
    case StoreColorSlot::secondaryDark:
      decoration.secondaryDark = argb;
      decoration.onSecondaryDark = foreground;
      break;
  }
  return decoration;
}

FieldCheck colorHexCheck() {
  return [](const QString& value, const Translations& texts) -> std::optional<QString> {
    // Uses the same reader that yields the colour, so the check passes exactly the texts that can
    // be read. No value means the text is valid.
    if (readColorHex(value)) return std::nullopt;
    return texts.settingsView().colors().invalidValue();
  };
}

// ---- order labels ------------------------------------------------------------

quelva::StoreUpdate customTagsUpdate(const quelva::Store& fresh, const QList<quelva::CustomOrderTag>& tags) {
  // The metadata goes out whole with one key replaced, so its other keys carry the values that
  // `fresh` holds. An outdated store passed here would put old values into the update.
  quelva::JsonObject metadata = fresh.metadata;
  quelva::Json list = quelva::Json::array();
  for (const quelva::CustomOrderTag& tag : tags) list.append(tag.toJson());
  metadata.set(QStringLiteral("customOrderTags"), std::move(list));
  quelva::StoreUpdate update;
  update.metadata = std::move(metadata);
  return update;
}

// Tags are found by name, and no `edited` value means removal. Tags that share the name are
// changed or removed together, and a name that matches none returns the list unchanged, since
// nothing is ever added here.
QList<quelva::CustomOrderTag> customTagsEdited(QList<quelva::CustomOrderTag> tags, const QString& name,
                                               const std::optional<quelva::CustomOrderTag>& edited) {
  if (!edited) {
    tags.removeIf([&](const quelva::CustomOrderTag& tag) { return tag.name == name; });
    return tags;
  }
  // The dialog's two fields written over the stored tag: what else it holds stays.
  for (quelva::CustomOrderTag& tag : tags) {
    if (tag.name != name) continue;
    tag.name = edited->name;
    tag.color = edited->color;
  }
  return tags;
}

FieldCheck labelColorCheck() {
  return [](const QString& value, const Translations& texts) -> std::optional<QString> {
    // Stricter than colorHexCheck(): no sign, and at most eight digits after any leading zeros.
    // "000ff112233" passes, while "1ff112233" and "-1" fail. The pattern is anchored so that a
    // valid part inside a longer text isn't enough.
    static const QRegularExpression hex(QRegularExpression::anchoredPattern(QStringLiteral("0*[0-9A-Fa-f]{1,8}")));
    if (hex.match(value).hasMatch()) return std::nullopt;
    return texts.settingsView().colors().invalidValue();
  };
}

// ---- custom domain -----------------------------------------------------------

QList<DnsRecord> recordsForSelectedMethod(const quelva::Json& instructions, const QString& method) {
  QList<DnsRecord> records;
  // Verification records come first and are included whichever method is selected; the method only
  // decides which records follow.
  for (const quelva::Json& entry : settingsEditsList(instructions, QStringLiteral("verification"))) {
    const QString type = settingsEditsText(entry, QStringLiteral("type"));
    // Tests the type directly because settingsEditsText() hides the difference: a missing or
    // non-string type becomes "TXT", while an empty string stays empty.
    const bool hasType = entry.isObject() && entry.value(QStringLiteral("type")).isString();
    records.append(DnsRecord{hasType ? type : QStringLiteral("TXT"), settingsEditsText(entry, QStringLiteral("domain")),
                             settingsEditsText(entry, QStringLiteral("value"))});
  }
  // Only the exact text "A" selects address records; any other method falls to the CNAME branch.
  if (method == u"A") {
    for (const quelva::Json& entry : settingsEditsList(instructions, QStringLiteral("recommendedIPv4"))) {
      // Here "value" is a list of addresses, and only its first one becomes a record. An entry
      // whose first address is missing, empty or no string adds nothing.
      const QList<quelva::Json> addresses = settingsEditsList(entry, QStringLiteral("value"));
      const QString first = !addresses.isEmpty() && addresses.first().isString() ? addresses.first().toString() : QString();
      if (!first.isEmpty()) records.append(DnsRecord{QStringLiteral("A"), QStringLiteral("@"), first});
    }
  } else {
    for (const quelva::Json& entry : settingsEditsList(instructions, QStringLiteral("recommendedCNAME"))) {
      // For CNAME entries "value" is a single text and not a list, so it is read directly.
      const QString value = settingsEditsText(entry, QStringLiteral("value"));
      if (!value.isEmpty()) records.append(DnsRecord{QStringLiteral("CNAME"), QStringLiteral("www"), value});
    }
  }
  return records;
}

QStringList availableDomainMethods(const quelva::Json& reply) {
  QStringList methods;
  for (const quelva::Json& method : settingsEditsList(reply, QStringLiteral("availableMethods")))
    if (method.isString()) methods.append(method.toString());
  // With no usable method in the reply both are offered, so the result is never empty.
  if (methods.isEmpty()) methods = QStringList{QStringLiteral("A"), QStringLiteral("CNAME")};
  return methods;
}

// Keeps the selection while it is still offered and otherwise moves to the first offer: with only
// "CNAME" available, "A" becomes "CNAME". The test for an empty list protects first() and leaves
// the selection alone.
QString fixedUpDomainMethod(const QStringList& available, const QString& selected) {
  if (available.contains(selected) || available.isEmpty()) return selected;
  return available.first();
}

QList<DnsRecordCheck> dnsRecordChecks(const quelva::Json& reply) {
  QList<DnsRecordCheck> checks;
  for (const quelva::Json& entry : settingsEditsList(reply, QStringLiteral("recordChecks"))) {
    DnsRecordCheck check;
    check.name = settingsEditsText(entry, QStringLiteral("name"));
    check.message = settingsEditsText(entry, QStringLiteral("message"));
    // Only the exact status "found" counts; a missing or different status reads as not found.
    check.found = settingsEditsText(entry, QStringLiteral("status")) == u"found";
    checks.append(check);
  }
  return checks;
}

// Only a JSON boolean true gives true. The text "true" or the number 1 gives false, as does a
// reply that is no object.
bool replyFlag(const quelva::Json& reply, const QString& key) {
  if (!reply.isObject()) return false;
  const quelva::Json value = reply.value(key);
  return value.isBool() && value.toBool();
}

QString domainFailureMessage(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const quelva::HttpError& http) {
    // The server's own message is preferred when the failed request's body has one. A body that is
    // no object reads as empty text and goes on to the general wording.
    const QString message = settingsEditsText(http.body(), QStringLiteral("message"));
    if (!message.isEmpty()) return message;
  } catch (...) {
  }
  // Reached by errors of other kinds, which the empty handler lets through, and by HTTP errors
  // without a message.
  return errorText(error);
}

}  // namespace ravureda
