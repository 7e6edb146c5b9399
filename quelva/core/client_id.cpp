#include "quelva/core/client_id.h"

#include <QRandomGenerator>

namespace quelva {

QString makeClientId() {
  static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyz";
  static constexpr char alphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  auto* rng = QRandomGenerator::system();
  QString id;
  id.reserve(24);
  id += QChar(letters[rng->bounded(26)]);
  for (int i = 1; i < 24; ++i) id += QChar(alphabet[rng->bounded(36)]);
  return id;
}

}  // namespace quelva
