/*
 * Describes a Storeino product as nested structs whose fields are mostly read by the lenient
 * functions of source_json_values.h. A missing field marked orDefault takes the member's initial
 * value, whereas a value that is present but unreadable takes the fallback of its reader, and the
 * two can differ. Ids are generated as member initial values, so each object built gets its own.
 * QFK is used where the JSON key and the member name differ, as with "_id" and id.
 */
#pragma once
// A Storeino shop's products as the platform's import action returns them.
// Values of the importer only; never sent back.
#include "quelva/core/client_id.h"
#include "quelva/core/record.h"
#include "quelva_ravureda/src/tools/import/models/source_json_values.h"

namespace ravureda {

// Prices may come as numbers or texts: "19.5" gives 19.5, and a text that is no number gives 0,
// the same as a missing price.
struct StoreinoPrice {
  double buyingPrice = 0;
  double salePrice = 0;
  double comparePrice = 0;

  QUELVA_RECORD(StoreinoPrice, QF(buyingPrice).orDefault().readWith(&importDoubleFromJson),
                QF(salePrice).orDefault().readWith(&importDoubleFromJson),
                QF(comparePrice).orDefault().readWith(&importDoubleFromJson))
};

// Stock and order limits in whole units, with fractions cut off: "2.9" gives 2.
struct StoreinoQuantity {
  qint64 instock = 0;
  qint64 transporting = 0;
  std::optional<QString> unit;
  qint64 increment = 1;
  // The underscore is there because default is a C++ keyword; the JSON key stays "default".
  qint64 default_ = 1;
  qint64 min = 1;
  // 10000 stands for a missing limit only; a text that holds no number is read as 0 by
  // importNumberFromJson.
  qint64 max = 10000;

  QUELVA_RECORD(StoreinoQuantity, QF(instock).orDefault().readWith(&importNumberFromJson),
                QF(transporting).orDefault().readWith(&importNumberFromJson), QF(unit),
                QF(increment).orDefault().readWith(&importNumberFromJson),
                QFK("default", default_).orDefault().readWith(&importNumberFromJson),
                QF(min).orDefault().readWith(&importNumberFromJson),
                QF(max).orDefault().readWith(&importNumberFromJson))
};

// The id is read by the same function as a variant's imageId, so a number 7 on one side and a text
// "7" on the other both end as "7" and can be compared.
struct StoreinoImage {
  QString src;
  std::optional<QString> title;
  qint64 width = 0;
  qint64 height = 0;
  QString id = quelva::makeClientId(24);

  QUELVA_RECORD(StoreinoImage, QF(src), QF(title), QF(width).orDefault().readWith(&importNumberFromJson),
                QF(height).orDefault().readWith(&importNumberFromJson),
                QFK("_id", id).orDefault().readWith(&importIdFromJson))
};

// The text is optional, but the id is always filled, generated when the shop sends none.
struct StoreinoOptionValue {
  std::optional<QString> value1;
  QString id = quelva::makeClientId(24);

  QUELVA_RECORD(StoreinoOptionValue, QF(value1), QFK("_id", id).orDefault().readWith(&importIdFromJson))
};

// An option with its list of values; a missing list reads as empty. The style is kept as received,
// so unknown styles reach the import too.
struct StoreinoOption {
  QString name;
  std::optional<QString> style;  // "IMAGE" and "COLOR" mean something to the import
  QList<StoreinoOptionValue> values;
  QString id = quelva::makeClientId(24);
  std::optional<QString> key;

  QUELVA_RECORD(StoreinoOption, QF(name), QF(style), QF(values).orDefault(),
                QFK("_id", id).orDefault().readWith(&importIdFromJson), QF(key))
};

// Separate from StoreinoQuantity: a variant has a pack size but no order limits or unit. A missing
// pack counts as 1.
struct StoreinoVariantQuantity {
  qint64 instock = 0;
  qint64 transporting = 0;
  qint64 pack = 1;

  QUELVA_RECORD(StoreinoVariantQuantity, QF(instock).orDefault().readWith(&importNumberFromJson),
                QF(transporting).orDefault().readWith(&importNumberFromJson),
                QF(pack).orDefault().readWith(&importNumberFromJson))
};

// Names an option and the value chosen for it; either may be empty, so check both before matching
// against the product's options.
struct StoreinoVariantOption {
  std::optional<QString> option;
  std::optional<QString> value;

  QUELVA_RECORD(StoreinoVariantOption, QF(option), QF(value))
};

// Up to three choices, each in its own optional member rather than in a list. Price and quantity
// are optional as whole records, so a variant without its own price differs from one priced 0.
struct StoreinoVariant {
  QString name;
  std::optional<StoreinoVariantOption> option1;
  std::optional<StoreinoVariantOption> option2;
  std::optional<StoreinoVariantOption> option3;
  std::optional<StoreinoPrice> price;
  std::optional<StoreinoVariantQuantity> quantity;
  // Absent: a fresh id, which names no image.
  QString imageId = quelva::makeClientId(24);
  // With importBoolFromJson the number 1 or the text "true" marks it unavailable, and so does any
  // text other than "0" or "false".
  bool unavailable = false;
  QString id = quelva::makeClientId(24);

  QUELVA_RECORD(StoreinoVariant, QF(name), QF(option1), QF(option2), QF(option3), QF(price), QF(quantity),
                QF(imageId).orDefault().readWith(&importIdFromJson),
                QF(unavailable).orDefault().readWith(&importBoolFromJson),
                QFK("_id", id).orDefault().readWith(&importIdFromJson))
};

// A missing keywords list reads as empty, and hide stays false unless the shop sends a value for
// it.
struct StoreinoSeo {
  std::optional<QString> title;
  std::optional<QString> description;
  QStringList keywords;
  bool hide = false;

  QUELVA_RECORD(StoreinoSeo, QF(title), QF(description), QF(keywords).orDefault(),
                QF(hide).orDefault().readWith(&importBoolFromJson))
};

// The name has no default declared, while a missing id is generated and then matches no id of the
// shop.
struct StoreinoCollection {
  QString id = quelva::makeClientId(24);
  QString name;
  std::optional<QString> slug;

  QUELVA_RECORD(StoreinoCollection, QFK("_id", id).orDefault().readWith(&importIdFromJson), QF(name), QF(slug))
};

// The root record. Price, quantity and seo are optional as whole records; the lists are empty when
// missing, so they can be looped over without a check.
struct StoreinoProduct {
  QString id = quelva::makeClientId(24);
  QString name;
  std::optional<QString> slug;
  std::optional<QString> description;  // the long description, as the shop wrote it
  // Read from the key "reference", not "sku".
  std::optional<QString> sku;
  std::optional<StoreinoPrice> price;
  std::optional<StoreinoQuantity> quantity;
  QList<StoreinoImage> images;
  QList<StoreinoOption> options;
  QList<StoreinoVariant> variants;
  std::optional<StoreinoSeo> seo;
  std::optional<QString> status;       // "PUBLISH" publishes
  std::optional<QString> type;
  std::optional<QString> productType;  // "PHYSICAL" or "DIGITAL"
  QList<StoreinoCollection> collections;
  QStringList tags;
  // Free-form object kept as JSON; no field of it is interpreted at reading.
  std::optional<quelva::JsonObject> metadata;

  QUELVA_RECORD(StoreinoProduct, QFK("_id", id).orDefault().readWith(&importIdFromJson), QF(name), QF(slug),
                QF(description), QFK("reference", sku), QF(price), QF(quantity), QF(images).orDefault(),
                QF(options).orDefault(), QF(variants).orDefault(), QF(seo), QF(status), QF(type), QF(productType),
                QF(collections).orDefault(), QF(tags).orDefault(), QF(metadata))
};

}  // namespace ravureda
