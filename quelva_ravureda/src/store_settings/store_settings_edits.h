#pragma once
// The rules of the store settings screens, apart from any view: the country
// the location row names, the partial update each editor sends, the list
// edits of the contacts and branches pages, the colour text of the colours
// page, and the DNS records of the custom domain panel.

#include "quelva/core/json.h"
#include "quelva/orders/order.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/src/core/helpers/validators.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <exception>
#include <optional>

namespace ravureda {

class Translations;

// ---- location ------------------------------------------------------------

// The store's country code: its address's, else the configuration's
// selected country, else "dz".
[[nodiscard]] QString storeCountryCode(const quelva::Store& store);
// The name the location row shows: the native name of the configured country
// of that code, else of the first configured country; "Algeria" in the
// tables' language when the store configures none.
[[nodiscard]] QString storeCountryName(const quelva::Store& store, const Translations& texts);
// What the address dialog saves: `given` (or a new address) with its texts
// trimmed (an absent one becomes empty) and `country`; location and metadata
// kept.
[[nodiscard]] quelva::EmbaddedAddress addressToSave(const std::optional<quelva::EmbaddedAddress>& given,
                                                    const QString& country);

// ---- partial updates -------------------------------------------------------

enum class StoreTextField { name, title, description };
// One text field, sent as typed.
[[nodiscard]] quelva::StoreUpdate storeTextUpdate(StoreTextField field, const QString& text);
[[nodiscard]] quelva::StoreUpdate slugUpdate(const QString& slug);
// The tagline: the stored one (or a new one) with the three fields written
// over it; its metadata and what else it holds stay.
[[nodiscard]] quelva::StoreUpdate taglineUpdate(const std::optional<quelva::StoreBanner>& stored, const QString& title,
                                                const QString& url, bool enabled);
[[nodiscard]] quelva::StoreUpdate addressUpdate(const quelva::EmbaddedAddress& address);
// {"domain": null}: clears the domain field through the plain store update.
[[nodiscard]] quelva::StoreUpdate domainDeletionUpdate();
// Both keys always go; an absent picture is sent as null, which clears it.
[[nodiscard]] quelva::StoreUpdate imagesUpdate(const std::optional<QString>& iconUrl,
                                               const std::optional<QString>& logoUrl);
[[nodiscard]] quelva::StoreUpdate contactsUpdate(const QList<quelva::EmbaddedContact>& contacts);
[[nodiscard]] quelva::StoreUpdate addressesUpdate(const QList<quelva::EmbaddedAddress>& addresses);
[[nodiscard]] quelva::StoreUpdate decorationUpdate(const quelva::StoreDecoration& decoration);

// ---- list rows -------------------------------------------------------------

// A row of a list page is the entry at its position when the page was drawn.
// The save re-reads the store: the row's entry is the one at that position
// while it still equals what the row showed, else the first entry that does
// (another screen moved it); none when it is gone.
template <typename T>
[[nodiscard]] std::optional<qsizetype> rowEntryIndex(const QList<T>& fresh, qsizetype row, const T& shown) {
  if (row >= 0 && row < fresh.size() && fresh.at(row) == shown) return row;
  const qsizetype found = fresh.indexOf(shown);
  if (found < 0) return std::nullopt;
  return found;
}
// The list with the row's entry replaced by `edit(entry)`, or removed when
// `edit` is not given; unchanged when the entry is gone. Only that one entry
// changes, also when another one equals it.
template <typename T, typename Edit>
[[nodiscard]] QList<T> editedRow(QList<T> fresh, qsizetype row, const T& shown, Edit edit) {
  if (const std::optional<qsizetype> at = rowEntryIndex(fresh, row, shown)) fresh[*at] = edit(fresh.at(*at));
  return fresh;
}
template <typename T>
[[nodiscard]] QList<T> removedRow(QList<T> fresh, qsizetype row, const T& shown) {
  if (const std::optional<qsizetype> at = rowEntryIndex(fresh, row, shown)) fresh.removeAt(*at);
  return fresh;
}

// The metadata of an entry made on these pages: {"id": 8 random characters}.
[[nodiscard]] quelva::JsonObject newEntryMetadata();

// A contact as the dialog gives it: an empty name is none, the value as typed.
[[nodiscard]] quelva::EmbaddedContact contactFromDialog(const QString& name, quelva::EmbaddedContactType type,
                                                        const QString& value, const quelva::JsonObject& metadata);
// A new branch: the dialog's street, wilaya and commune, country "DZ", no
// zip and no location.
[[nodiscard]] quelva::EmbaddedAddress newBranch(const QString& street, const QString& state, const QString& city,
                                                const quelva::JsonObject& metadata);
// The entry with the dialog's street, wilaya and commune; the rest kept.
[[nodiscard]] quelva::EmbaddedAddress editedBranch(quelva::EmbaddedAddress entry, const QString& street,
                                                   const QString& state, const QString& city);
// The row's subtitle: "<wilaya>, <commune>", or the "City and state not
// specified" text when either is missing or names no wilaya or commune.
[[nodiscard]] QString branchPlaceText(const quelva::EmbaddedAddress& branch, const Translations& texts);
// The wilaya the branch dialog starts at: the entry's, else "09"; the
// commune: the entry's, else "01".
inline constexpr auto kNewBranchState = "09";
inline constexpr auto kNewBranchCity = "01";

// ---- colours ---------------------------------------------------------------

enum class StoreColorSlot { primary, secondary, primaryDark, secondaryDark };

// The stored colour of a slot; 0 (transparent) when the store has no
// decoration.
[[nodiscard]] qint64 storeColor(const std::optional<quelva::StoreDecoration>& decoration, StoreColorSlot slot);
// Lower-case hexadecimal of the lowest 32 bits, without prefix or leading
// zeros: 0xFF4CAF50 gives "ff4caf50", 0 gives "0".
[[nodiscard]] QString colorHexText(qint64 argb);
// The lowest 32 bits of a hexadecimal integer (digits and a-f in either
// case, an optional leading sign); none for any other text.
[[nodiscard]] std::optional<qint64> readColorHex(const QString& text);
// Black on a colour whose relative luminance is above 0.5, else white
// (alpha ignored).
[[nodiscard]] qint64 colorForeground(qint64 argb);
// The decoration to send: the stored one (or the default one) with the
// slot's colour and its foreground set.
[[nodiscard]] quelva::StoreDecoration decorationWithColor(const std::optional<quelva::StoreDecoration>& stored,
                                                          StoreColorSlot slot, qint64 argb);
// The colour field's rule: a hexadecimal integer, else "القيمة غير صحيحة"
// (in the tables' language).
[[nodiscard]] FieldCheck colorHexCheck();

// ---- order labels ------------------------------------------------------------

// The store's metadata with "customOrderTags" holding `tags` and every other
// key as stored, as an update of the metadata alone.
[[nodiscard]] quelva::StoreUpdate customTagsUpdate(const quelva::Store& fresh,
                                                   const QList<quelva::CustomOrderTag>& tags);
// Every label named `name` given the name and colour of `edited` (or removed
// without one); what else a label holds stays as stored.
[[nodiscard]] QList<quelva::CustomOrderTag> customTagsEdited(QList<quelva::CustomOrderTag> tags, const QString& name,
                                                             const std::optional<quelva::CustomOrderTag>& edited);
// A label colour: a hexadecimal number of at most 32 bits (no sign), else
// "القيمة غير صحيحة"; larger values would be cut on the way to the store.
[[nodiscard]] FieldCheck labelColorCheck();

// ---- custom domain -----------------------------------------------------------

struct DnsRecord {
  QString type;
  QString host;
  QString value;
  friend bool operator==(const DnsRecord&, const DnsRecord&) = default;
};

// The verification records (all of them; type "TXT" when absent), then the
// A records of "recommendedIPv4" (host "@", the first address) when the
// method is "A", else the CNAME records of "recommendedCNAME" (host "www");
// A and CNAME records without a value are dropped.
[[nodiscard]] QList<DnsRecord> recordsForSelectedMethod(const quelva::Json& instructions, const QString& method);

// The methods a reply offers ("availableMethods" when it is a non-empty
// list, else A and CNAME) and the method to keep selected among them.
[[nodiscard]] QStringList availableDomainMethods(const quelva::Json& reply);
[[nodiscard]] QString fixedUpDomainMethod(const QStringList& available, const QString& selected);

struct DnsRecordCheck {
  QString name;
  QString message;
  // Only the status "found" counts; a missing status is a missing record.
  bool found = false;
  friend bool operator==(const DnsRecordCheck&, const DnsRecordCheck&) = default;
};
[[nodiscard]] QList<DnsRecordCheck> dnsRecordChecks(const quelva::Json& reply);
// Only the value true counts.
[[nodiscard]] bool replyFlag(const quelva::Json& reply, const QString& key);

// The platform's own words for a failed domain request: the text under
// "message" of the reply's JSON body, else the failure in the current
// language.
[[nodiscard]] QString domainFailureMessage(std::exception_ptr error);

}  // namespace ravureda
