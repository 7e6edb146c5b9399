#pragma once
// A Foorweb shop's products as the platform's import action returns them. The
// shop's own keys are kept letter for letter as member names, its
// misspellings included ("numbreOrders", "delevery", "deleveryoffre").
// Values of the importer only; never sent back.
#include "quelva/core/client_id.h"
#include "quelva/core/record.h"
#include "quelva_ravureda/src/tools/import/models/source_json_values.h"

namespace ravureda {

// One value of an option; `color` is "#RRGGBB" when the value is a colour.
struct FoorwebProductColorOption {
  QString option;
  std::optional<QString> color;

  QUELVA_RECORD(FoorwebProductColorOption, QF(option), QF(color))
};

struct FoorwebProductOption {
  QString title;
  QString color = QStringLiteral("0");
  QList<FoorwebProductColorOption> colorOption;
  std::optional<QString> color1;
  std::optional<QString> color2;
  std::optional<QString> color3;
  std::optional<QString> color4;
  std::optional<QString> option1;
  std::optional<QString> option2;
  std::optional<QString> option3;
  std::optional<QString> option4;

  QUELVA_RECORD(FoorwebProductOption, QF(title), QF(color).orDefault(), QF(colorOption).orDefault(), QF(color1),
                QF(color2), QF(color3), QF(color4), QF(option1), QF(option2), QF(option3), QF(option4))
};

// A quantity offer; price and quantity held as they came (number or text).
struct FoorwebProductOffer {
  QString title;
  quelva::Json price;
  quelva::Json qty;
  bool deleveryoffre = false;

  QUELVA_RECORD(FoorwebProductOffer, QF(title), QF(price), QF(qty), QF(deleveryoffre).orDefault())
};

struct FoorwebProduct {
  // Absent, null or blank: a fresh id at each reading.
  QString id = quelva::makeClientId(24);
  QString name;
  QString sku;
  QString price;
  std::optional<QString> oldPrice;
  QString image;
  QStringList gallery;
  std::optional<QString> short_;
  std::optional<QString> textEditor;  // HTML
  std::optional<QString> comment;
  std::optional<QString> url;
  std::optional<QString> category_id;
  QList<FoorwebProductOption> options;
  QList<FoorwebProductOffer> offers;
  qint64 numbreOrders = 0;
  qint64 visits = 0;
  qint64 review = 5;
  QString show = QStringLiteral("0");
  bool delevery = true;
  std::optional<QString> user;
  std::optional<QStringList> galleryDz;
  std::optional<QStringList> galleryServerDz;
  // Read from {"_seconds", "_nanoseconds"}, written as ISO 8601.
  std::optional<quelva::DateTime> timeStamp;

  QUELVA_RECORD(FoorwebProduct, QF(id).orDefault().readWith(&importIdFromJson), QF(name), QF(sku), QF(price),
                QF(oldPrice), QF(image), QF(gallery), ::quelva::record::field("short", &Self::short_, "short"), QF(textEditor), QF(comment), QF(url),
                QF(category_id), QF(options).orDefault(), QF(offers).orDefault(),
                QF(numbreOrders).orDefault().readWith(&importNumberFromJson),
                QF(visits).orDefault().readWith(&importNumberFromJson),
                QF(review).orDefault().readWith(&importReviewFromJson), QF(show).orDefault(),
                QF(delevery).orDefault().readWith(&importBoolFromJson), QF(user), QF(galleryDz), QF(galleryServerDz),
                QF(timeStamp).readWith(&importTimestampFromJson))
};

}  // namespace ravureda
