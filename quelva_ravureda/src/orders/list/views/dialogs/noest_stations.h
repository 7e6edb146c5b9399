#pragma once
// Noest's stop-desk stations, built in: the carrier publishes no list to
// read, and the send form must offer the offices of a wilaya without a
// request. Keys are the wilaya in two digits and one or two letters; the
// code sent to Noest is the key without its leading zero.

#include <QList>
#include <QString>
#include <QStringView>

namespace ravureda {

struct NoestStation {
  QStringView key;
  QStringView name;
  QStringView address;

  // What Noest's "station_code" takes: "01A" gives "1A", "16A" stays.
  [[nodiscard]] QString code() const;
};

// The 78 stations in table order.
[[nodiscard]] const QList<NoestStation>& noestStations();
// The stations of wilaya `wilaya` in table order; none for a wilaya without
// an office (50, 54, 56, 57) or outside 1 to 58.
[[nodiscard]] QList<NoestStation> noestStationsOfWilaya(qint64 wilaya);

}  // namespace ravureda
