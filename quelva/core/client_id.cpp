/*
 * Draws random lower-case identifiers from the system generator; the upper-case form is the same
 * draw converted afterwards.
 */
#include "quelva/core/client_id.h"

#include <QRandomGenerator>

#include <algorithm>

namespace quelva {

QString makeClientId(int length) {
  // Zero or a negative length becomes 1, as the leading letter is appended whatever the length.
  length = std::max(length, 1);
  static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyz";
  static constexpr char alphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  auto* rng = QRandomGenerator::system();
  QString id;
  id.reserve(length);
  id += QChar(letters[rng->bounded(26)]);
  for (int i = 1; i < length; ++i) id += QChar(alphabet[rng->bounded(36)]);
  return id;
}

QString makeUpperClientId(int length) { return makeClientId(length).toUpper(); }

}  // namespace quelva
