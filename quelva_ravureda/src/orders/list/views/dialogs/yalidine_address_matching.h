#pragma once
// How the Yalidine dialogs bridge an order's free-text wilaya and commune to
// the platform's communes and Yalidine's pickup centres: the text
// similarity, the best commune and wilaya for a text, and the matcher that
// loads a wilaya's communes and a commune's centres into the dialog's
// matching state.

#include "quelva/integrations/yalidine/yalidine_order_create_request.h"
#include "quelva/orders/order.h"
#include "quelva/places/state.h"

#include <qcorotask.h>

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace quelva {
class HttpClient;
}

namespace ravureda {

// One platform commune as the dialogs list it.
struct YalidineCommune {
  QString id;  // "v1_city_index" as text, or the city's name without one
  QString name;
  QStringList centerIds;  // metadata "yalidine" -> "centerIds"
  quelva::places::City city;

  [[nodiscard]] static YalidineCommune fromCity(const quelva::places::City& city);
  bool operator==(const YalidineCommune&) const = default;
};

// One pickup centre; only its id is known, the label is built from it.
struct YalidineCenter {
  QString centerId;
  QString id;
  QString name;  // "Center " and the id, in the current language

  bool operator==(const YalidineCenter&) const = default;
};

// Lower case, Latin accents folded to their letters, blank runs made one
// blank, the ends trimmed, and anything that is no letter (of any script),
// digit, "_" or blank removed: «  Sidi  Bel-Abbès » gives «sidi belabbes»,
// «البليدة» stays as it is.
[[nodiscard]] QString normalizeString(const QString& text);
// Edit distance with unit costs over UTF-16 code units.
[[nodiscard]] qsizetype levenshteinDistance(const QString& a, const QString& b);
// 1 for equal normal forms; 0.9 x shorter / longer when one holds the other;
// else 1 - distance / longer, plus 0.1 x common prefix / shorter; 0 to 1.
[[nodiscard]] double calculateSimilarity(const QString& a, const QString& b);

// One list of communes with what a match reads of it, worked out once when
// the list comes: each name's normal form, and the first entry of each id
// and of each normal form. A match then folds only the text it looks for,
// finds an exact entry by hash, and scores the others only when none is
// exact: first the entry spelt the same but for blanks, whose score every
// other must reach, then each other only as far as it still could.
// Every match of a commune list goes through this table.
class YalidineCommuneTable {
 public:
  YalidineCommuneTable() = default;
  explicit YalidineCommuneTable(QList<YalidineCommune> communes);

  [[nodiscard]] const QList<YalidineCommune>& communes() const noexcept { return communes_; }
  // The first entry whose id equals `name` or whose name has the same
  // normal form; else the most similar entry (the earlier on a tie) when it
  // scores 0.5 or more.
  [[nodiscard]] std::optional<YalidineCommune> bestMatch(const std::optional<QString>& name) const;

 private:
  QList<YalidineCommune> communes_;
  QStringList normalForms_;
  QHash<QString, qsizetype> firstById_;
  QHash<QString, qsizetype> firstByNormalForm_;
  // Normal forms without their blanks.
  QHash<QString, qsizetype> firstByLetters_;
};

// The best match of `name` in `communes`, for a list matched once; a list
// matched many times keeps its YalidineCommuneTable.
[[nodiscard]] std::optional<YalidineCommune> findBestMatchingCommune(const std::optional<QString>& name,
                                                                     const QList<YalidineCommune>& communes);
// The two-digit code equal to `text` («9» is none), else the wilaya whose
// Arabic name is most similar when it scores 0.6 or more.
[[nodiscard]] std::optional<QString> findBestMatchingState(const std::optional<QString>& text);

// What the matching reads and changes of a Yalidine dialog.
struct YalidineMatchingState {
  quelva::YalidineOrderCreateRequest request;
  QString selectedStateCode;
  QList<YalidineCommune> communes;
  QList<YalidineCenter> centers;
  bool isLoadingCommunes = false;
  bool isLoadingCenters = false;
  bool communesLoaded = false;
  // The commune the next commune load looks for.
  std::optional<QString> communeNameToMatch;

  bool operator==(const YalidineMatchingState&) const = default;
};

// The matching state of one Yalidine dialog and its loads. Loads are
// numbered: a load overtaken by a newer one of the same kind changes
// nothing when its reply comes, and nothing runs once the matcher is gone.
// `changed` is the dialog's refresh: the state changed, redraw.
class YalidineAddressMatcher final : public QObject {
  Q_OBJECT

 public:
  // The send dialog's copy, or the edit dialog's: the edit copy also asks
  // the platform's wilaya for centres, loads centres after a commune match
  // only for a stop desk, keeps the stop-desk id when no centre is found
  // and writes its log lines with "Yalidine (edit): ".
  enum class Variant { send, edit };

  // Asks the platform's communes and wilayas through `http`.
  YalidineAddressMatcher(quelva::Order order, quelva::Store store, YalidineMatchingState initial, Variant variant,
                         quelva::HttpClient& http, QObject* parent = nullptr);
  ~YalidineAddressMatcher() override;

  [[nodiscard]] const YalidineMatchingState& state() const noexcept { return state_; }
  // The dialog's own edits (the merchant's choices); no redraw of their own.
  void setRequest(quelva::YalidineOrderCreateRequest request);
  void setSelectedStateCode(QString code);
  void setCommuneNameToMatch(std::optional<QString> name);

  // Loads the communes of `stateCode`, matches `communeNameToMatch` among
  // them and, on a match, loads its centres. Never fails: failures are
  // logged and leave an empty list.
  QCoro::Task<void> loadCommunesForState(QString stateCode);
  // Loads the centres of `commune` when the request is for a stop desk.
  QCoro::Task<void> loadCentersForCity(YalidineCommune commune);

 signals:
  void changed();

 private:
  QString centreLogLead() const;

  quelva::Order order_;
  quelva::Store store_;
  YalidineMatchingState state_;
  Variant variant_;
  quelva::HttpClient& http_;
  quint64 communeLoads_ = 0;
  quint64 centreLoads_ = 0;
};

}  // namespace ravureda
