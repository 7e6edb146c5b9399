/*
 * Describes a Lightfunnels product as a tree of plain structs, each pairing its members with JSON
 * keys in its QUELVA_RECORD list. Small records come first and LightfunnelsProduct last, because
 * the std::optional members need their types complete. Whole numbers pass through the three
 * integer readers declared at the top, which take 12 or 12.7 but refuse the text "12". Fields
 * marked orDefault fall back to the member's initial value, while std::optional members keep "not
 * given" apart from zero or empty text.
 */
#pragma once
// One Lightfunnels product as the platform's import action returns it, with
// the records nested in it; keys kept as the source writes them. Values of
// the importer only; never sent back.
#include "quelva/core/record.h"

namespace ravureda {

// An integer of the source: any JSON number, truncated toward zero; another
// kind fails the reading.
[[nodiscard]] qint64 lightfunnelsInteger(const quelva::Json::Raw& value);
// Null gives nothing; any other value follows lightfunnelsInteger, so a text still fails the
// reading.
[[nodiscard]] std::optional<qint64> lightfunnelsOptionalInteger(const quelva::Json::Raw& value);
// Keeps the order and the duplicates of the array. One element that is not a number fails the
// whole list, and so does a null element.
[[nodiscard]] QList<qint64> lightfunnelsIntegers(const quelva::Json::Raw& value);

// The element lists stay raw JSON, so an option value that is a number or an object does not fail
// the product here; whoever uses the values has to check their kind.
struct LightfunnelsProductOption {
  QString id;
  QString type;
  QString label;
  QList<quelva::Json> options;        // the values; the import expects texts
  QList<quelva::Json> options_types;  // per-value descriptions, colours among them

  QUELVA_RECORD(LightfunnelsProductOption, QF(id), QF(type).orDefault(), QF(label), QF(options).orDefault(),
                QF(options_types).orDefault())
};

// One choice of a variant, held as texts: the option's id and label together with the value
// picked.
struct LightfunnelsVariantOption {
  QString id;
  QString label;
  QString value;

  QUELVA_RECORD(LightfunnelsVariantOption, QF(id), QF(label), QF(value))
};

// The numeric ids go through lightfunnelsInteger, while the uid members are separate texts; the
// two forms are not interchangeable.
struct LightfunnelsVariant {
  QString product_title;
  qint64 id = 0;
  QString uid;
  quelva::Number price;
  // Empty when there is no compare price, which stays distinct from a price of 0.
  std::optional<quelva::Number> compare_at_price;
  QString image;
  QList<LightfunnelsVariantOption> options;
  QString sku;
  qint64 product_id = 0;
  QString product_uid;
  std::optional<QString> file_id;
  std::optional<QString> file_uid;
  std::optional<QString> image_uid;
  QString title;
  QString product_type;

  QUELVA_RECORD(LightfunnelsVariant, QF(product_title), QF(id).readWith(&lightfunnelsInteger), QF(uid), QF(price),
                QF(compare_at_price), QF(image), QF(options).orDefault(), QF(sku).orDefault(),
                QF(product_id).readWith(&lightfunnelsInteger), QF(product_uid), QF(file_id), QF(file_uid),
                QF(image_uid), QF(title), QF(product_type))
};

// An entry of the product's imagesList, which carries an id and uid beside the path; the product's
// images list holds bare texts instead.
struct LightfunnelsImage {
  qint64 id = 0;
  QString uid;
  QString path;

  QUELVA_RECORD(LightfunnelsImage, QF(id).readWith(&lightfunnelsInteger), QF(uid), QF(path))
};

// A quantity with its price rule. The id is a text here although product_id is a whole number.
struct LightfunnelsPriceBundle {
  qint64 product_id = 0;
  QString id;
  qint64 quantity = 0;
  // Has to be read together with type: 10 can be a share or an amount. The reading accepts any
  // text as type, so the user of the bundle must handle unknown ones.
  quelva::Number value;
  QString type;  // "percentage" or "fixed" mean something to the import
  std::optional<QString> sticker_text;
  std::optional<QString> offer_text;
  QString label;

  QUELVA_RECORD(LightfunnelsPriceBundle, QF(product_id).readWith(&lightfunnelsInteger), QF(id),
                QF(quantity).readWith(&lightfunnelsInteger), QF(value), QF(type), QF(sticker_text), QF(offer_text),
                QF(label))
};

// Apart from id and the two optional uids, each field has a default, so a sparsely filled bump
// still reads. A missing enabled counts as false.
struct LightfunnelsOrderBump {
  QString id;
  QString sku;
  quelva::Number price;
  QString title;
  bool enabled = false;
  std::optional<QString> file_uid;
  std::optional<QString> image_uid;
  QString description;
  // Not optional, unlike the compare price of a variant or product: a missing one becomes a
  // default Number and can't be told from one given with that value.
  quelva::Number compare_at_price;

  QUELVA_RECORD(LightfunnelsOrderBump, QF(id), QF(sku).orDefault(), QF(price).orDefault(), QF(title).orDefault(),
                QF(enabled).orDefault(), QF(file_uid), QF(image_uid), QF(description).orDefault(),
                QF(compare_at_price).orDefault())
};

// All four fields are optional, so users must check each one. The end date stays text; nothing is
// parsed or validated at reading.
struct LightfunnelsCountdown {
  std::optional<QString> id;
  std::optional<QString> type;
  std::optional<QString> text;
  std::optional<QString> end_date;

  QUELVA_RECORD(LightfunnelsCountdown, QF(id), QF(type), QF(text), QF(end_date))
};

// One question with its answer; none of the three texts has a default declared.
struct LightfunnelsFaq {
  QString id;
  QString answer;
  QString question;

  QUELVA_RECORD(LightfunnelsFaq, QF(id), QF(answer), QF(question))
};

// A choice within a custom option; a missing price falls back to a default Number.
struct LightfunnelsCustomOptionValue {
  QString id;
  QString name;
  quelva::Number price;

  QUELVA_RECORD(LightfunnelsCustomOptionValue, QF(id), QF(name), QF(price).orDefault())
};

// An extra input of the product, apart from the options that make up its variants. An empty values
// list is valid.
struct LightfunnelsCustomOption {
  QString id;
  QString name;
  QString type;
  bool required = false;
  QList<LightfunnelsCustomOptionValue> values;

  QUELVA_RECORD(LightfunnelsCustomOption, QF(id), QF(name), QF(type), QF(required).orDefault(),
                QF(values).orDefault())
};

// Just the id is a plain member; the content fields may each be empty and need a check before use.
struct LightfunnelsTestimonial {
  QString id;
  std::optional<QString> image;
  std::optional<QString> name;
  std::optional<QString> position;
  std::optional<QString> comment;

  QUELVA_RECORD(LightfunnelsTestimonial, QF(id), QF(image), QF(name), QF(position), QF(comment))
};

struct LightfunnelsFeature {
  QString id;
  std::optional<QString> title;
  std::optional<QString> description;
  std::optional<QString> image;

  QUELVA_RECORD(LightfunnelsFeature, QF(id), QF(title), QF(description), QF(image))
};

// The rate and both dates stay texts as received, so sorting or averaging needs a conversion
// first; only id is read as a number.
struct LightfunnelsReview {
  QString uid;
  qint64 id = 0;
  QString name;
  QString rate;
  QString avatar;
  QString content;
  QString date;
  QString raw_date;
  QStringList images;

  QUELVA_RECORD(LightfunnelsReview, QF(uid), QF(id).readWith(&lightfunnelsInteger), QF(name), QF(rate), QF(avatar),
                QF(content), QF(date), QF(raw_date), QF(images).orDefault())
};

// The root record. default_variant_id, variants_ids and variants are read independently of each
// other, so an id found in one is not proof of an entry in another.
struct LightfunnelsProduct {
  qint64 id = 0;
  QString uid;
  QString title;
  QString slug;
  std::optional<QString> notice_text;
  QString description;  // HTML
  std::optional<QString> seo_description;
  QList<LightfunnelsProductOption> options;
  // Uses the optional reader because null is a valid answer here; lightfunnelsInteger alone would
  // fail on it.
  std::optional<qint64> default_variant_id;
  QString sku;
  quelva::Number price;
  std::optional<quelva::Number> compare_at_price;
  // Empty means no bump was given, which differs from a bump whose enabled is false.
  std::optional<LightfunnelsOrderBump> order_bump;
  QList<LightfunnelsFaq> faq;
  QStringList tags;
  std::optional<LightfunnelsCountdown> countdown;
  std::optional<QString> shipping_group_id;
  std::optional<QString> custom_funnel_uid;
  QList<LightfunnelsCustomOption> custom_options;
  // Independent of the list above: custom_options can hold entries while this is false.
  bool enable_custom_options = false;
  QList<LightfunnelsTestimonial> testimonials;
  QList<LightfunnelsFeature> features;
  QString product_type;
  QList<qint64> variants_ids;
  QList<LightfunnelsVariant> variants;
  QStringList images;
  QList<LightfunnelsImage> imagesList;
  std::optional<QString> thumbnail;
  QList<LightfunnelsPriceBundle> price_bundles;
  std::optional<QString> price_bundle_id;
  // Score and count are texts, hence the default "0" rather than a number.
  QString review_score = QStringLiteral("0");
  QString review_count = QStringLiteral("0");
  QList<LightfunnelsReview> reviews;
  // Held as raw JSON, like crossSell below, so no shape is imposed on the elements.
  QList<quelva::Json> shipping;
  QList<quelva::Json> crossSell;

  // Each member is bound to its key by its name here, so renaming a member changes the key that is
  // read. A new member needs an entry in this list as well.
  QUELVA_RECORD(LightfunnelsProduct, QF(id).readWith(&lightfunnelsInteger), QF(uid), QF(title), QF(slug),
                QF(notice_text), QF(description), QF(seo_description), QF(options).orDefault(),
                QF(default_variant_id).readWith(&lightfunnelsOptionalInteger), QF(sku).orDefault(), QF(price),
                QF(compare_at_price), QF(order_bump), QF(faq).orDefault(), QF(tags).orDefault(), QF(countdown),
                QF(shipping_group_id), QF(custom_funnel_uid), QF(custom_options).orDefault(),
                QF(enable_custom_options).orDefault(), QF(testimonials).orDefault(), QF(features).orDefault(),
                QF(product_type), QF(variants_ids).orDefault().readWith(&lightfunnelsIntegers),
                QF(variants).orDefault(), QF(images).orDefault(), QF(imagesList).orDefault(), QF(thumbnail),
                QF(price_bundles).orDefault(), QF(price_bundle_id), QF(review_score).orDefault(),
                QF(review_count).orDefault(), QF(reviews).orDefault(), QF(shipping).orDefault(),
                QF(crossSell).orDefault())
};

}  // namespace ravureda
