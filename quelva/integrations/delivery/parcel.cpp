/*
 * Supplies the small text and copy helpers of the parcel records, and cleans product texts for
 * Ecotrack. removeEmojis walks a text once by code point, dropping symbols first and folding white
 * space second.
 */
#include "quelva/integrations/delivery/parcel.h"

#include "quelva/core/record_codec.h"

#include <array>
#include <utility>

namespace quelva {

// One definition for each record that the header declares with QUELVA_RECORD.
QUELVA_DEFINE_RECORD(ParcelContact)
QUELVA_DEFINE_RECORD(ParcelAddress)
QUELVA_DEFINE_RECORD(ParcelPackage)
QUELVA_DEFINE_RECORD(ParcelLineItem)
QUELVA_DEFINE_RECORD(ParcelCreate)

QString ParcelContact::displayName() const {
  // Each name is trimmed before joining and the whole again after, so a missing name leaves no
  // stray blank: none and " Ali " give " Ali", then "Ali".
  const QString joined = (firstName.value_or(QString()).trimmed() + QLatin1Char(' ') +
                          lastName.value_or(QString()).trimmed())
                             .trimmed();
  return joined.isEmpty() ? QStringLiteral("Client") : joined;
}

ParcelCreate ParcelCreate::copyWith(std::optional<QString> newNote) const {
  ParcelCreate copy = *this;
  // The note is replaced even by none, so calling this with std::nullopt clears it.
  copy.note = std::move(newNote);
  return copy;
}

QString parcelLineItemsQuantitiesJoin(const QList<ParcelLineItem>& lines) {
  QStringList quantities;
  for (const auto& line : lines) quantities << QString::number(line.quantity);
  return quantities.join(QStringLiteral(", "));
}

namespace {

// Both ends of a range are included, and overlaps do no harm because the search stops at the first
// hit.
constexpr std::array<std::pair<char32_t, char32_t>, 28> kEmojiRanges{{
    {0x1F600, 0x1F64F}, {0x1F300, 0x1F5FF}, {0x1F680, 0x1F6FF}, {0x1F900, 0x1F9FF}, {0x1FA70, 0x1FAFF},
    {0x1F000, 0x1F02F}, {0x2700, 0x27BF},   {0x2B00, 0x2BFF},   {0x2900, 0x297F},   {0x3000, 0x303F},
    {0x20A0, 0x20CF},   {0x25A0, 0x25FF},   {0x2600, 0x26FF},   {0x1F170, 0x1F251}, {0x1F650, 0x1F67F},
    {0x1F700, 0x1F77F}, {0x1F780, 0x1F7FF}, {0x1F800, 0x1F8FF}, {0x1FA00, 0x1FA6F}, {0x1FB00, 0x1FBFF},
    {0x1FC00, 0x1FCFF}, {0x1FD00, 0x1FDFF}, {0x1FE00, 0x1FEFF}, {0x1FF00, 0x1FFFF}, {0xFE00, 0xFE0F},
    {0x200D, 0x200D},   {0x200B, 0x200D},   {0xFEFF, 0xFEFF},
}};

bool isEmojiCodePoint(char32_t c) {
  for (const auto& [low, high] : kEmojiRanges)
    if (c >= low && c <= high) return true;
  return false;
}

// The white space of ECMAScript's \s: tabs, line breaks, the no-break space,
// the Unicode space separators, the line and paragraph separators and the
// byte order mark (already removed above).
bool isScriptSpace(char32_t c) {
  switch (c) {
    case 0x09: case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x20: case 0xA0: case 0x1680:
    case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000: case 0xFEFF:
      return true;
    default:
      return c >= 0x2000 && c <= 0x200A;
  }
}

}  // namespace

QString removeEmojis(const QString& text) {
  if (text.isEmpty()) return text;
  QString out;
  out.reserve(text.size());
  bool pendingSpace = false;
  // Code points rather than QChars, since most of these symbols lie above 0xFFFF and take two
  // QChars each.
  for (const char32_t c : text.toUcs4()) {
    // This test comes before the white space one, so U+3000, which is in both sets, vanishes
    // without leaving a blank.
    if (isEmojiCodePoint(c)) continue;
    if (isScriptSpace(c)) {
      pendingSpace = true;
      continue;
    }
    // A blank is written only once a later character follows, which trims both ends. pendingSpace
    // also outlives a dropped symbol: "a", blank, emoji, blank, "b" becomes "a b".
    if (pendingSpace && !out.isEmpty()) out += QLatin1Char(' ');
    pendingSpace = false;
    out += QString::fromUcs4(&c, 1);
  }
  return out;
}

}  // namespace quelva
