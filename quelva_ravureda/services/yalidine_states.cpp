/*
 * Turns a constant table of names and zones into a shared list, and looks rows up by wilaya
 * number. Ids are not stored in the table but follow from row order, so moving or inserting a row
 * renumbers those after it.
 */
#include "quelva_ravureda/services/yalidine_states.h"

#include <iterator>

namespace ravureda {
namespace {

struct YalidineStateRow {
  const char* name;
  int zone;
};

// Row i is wilaya i + 1.
constexpr YalidineStateRow kYalidineStateRows[] = {
    {"Adrar", 4},       {"Chlef", 2},          {"Laghouat", 3},    {"Oum El Bouaghi", 2}, {"Batna", 2},
    {"Béjaïa", 2},      {"Biskra", 3},         {"Béchar", 4},      {"Blida", 1},          {"Bouira", 2},
    {"Tamanrasset", 4}, {"Tébessa", 3},        {"Tlemcen", 2},     {"Tiaret", 2},         {"Tizi Ouzou", 2},
    {"Alger", 1},       {"Djelfa", 3},         {"Jijel", 2},       {"Sétif", 2},          {"Saïda", 2},
    {"Skikda", 2},      {"Sidi Bel Abbès", 2}, {"Annaba", 2},      {"Guelma", 2},         {"Constantine", 2},
    {"Médéa", 2},       {"Mostaganem", 2},     {"M'Sila", 2},      {"Mascara", 2},        {"Ouargla", 3},
    {"Oran", 2},        {"El Bayadh", 4},      {"Illizi", 4},      {"Bordj Bou Arreridj", 2},
    {"Boumerdès", 1},   {"El Tarf", 2},        {"Tindouf", 4},     {"Tissemsilt", 2},     {"El Oued", 3},
    {"Khenchela", 2},   {"Souk Ahras", 2},     {"Tipaza", 2},      {"Mila", 2},           {"Aïn Defla", 2},
    {"Naâma", 4},       {"Aïn Témouchent", 2}, {"Ghardaïa", 3},    {"Relizane", 2},
};

// Catches a dropped or added row at compile time, though not two swapped ones.
static_assert(std::size(kYalidineStateRows) == 48);

}  // namespace

const QList<YalidineState>& yalidineStates() {
  // A function-local static is built once, even when threads race to the first call, so the
  // returned reference stays valid between calls.
  static const QList<YalidineState> rows = [] {
    QList<YalidineState> built;
    built.reserve(std::size(kYalidineStateRows));
    int id = 1;
    for (const YalidineStateRow& row : kYalidineStateRows)
      built.append(YalidineState{id++, QString::fromUtf8(row.name), row.zone, 1});
    return built;
  }();
  return rows;
}

std::optional<YalidineState> getYalidineStateById(int id) {
  const QList<YalidineState>& rows = yalidineStates();
  // The check precedes at(), which requires a valid index. Id 16 reads index 15, "Alger" in zone
  // 1.
  if (id < 1 || id > rows.size()) return std::nullopt;
  return rows.at(id - 1);
}

}  // namespace ravureda
