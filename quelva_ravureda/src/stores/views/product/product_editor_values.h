#pragma once
// The product as the editor holds it while the merchant works on it: plain
// fields, one per product field, and the pure rules over them (the main
// image, the automatic slug, the name's effect on the slug) and the two
// request records a save sends. Nothing here talks to the platform.

#include "quelva/attachments/attachment.h"
#include "quelva/core/json.h"
#include "quelva/core/json_object.h"
#include "quelva/core/number.h"
#include "quelva/products/product.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace ravureda {

struct ProductEditorValues {
  QString name;
  // The last part of the product's public address. A new product starts
  // with a fresh id here, so that it has an address before it has a name.
  QString slug;
  // The merchant saved a slug of their own: the name no longer rewrites it.
  bool slugEdited = false;
  // Carried unchanged from the read product to the save.
  quelva::Json decoration;
  // The image the merchant made the main one; see getPhotoUrl.
  std::optional<QString> photoUrl;
  QStringList media;
  // The main image as read when it was not among the read media (an
  // imported product's thumbnail): left as stored until another is chosen.
  std::optional<QString> photoUrlBesideMedia;
  std::optional<QString> title;
  std::optional<QString> description;
  std::optional<QString> body = QString();
  std::optional<QString> sku;
  std::optional<QString> barcode;
  quelva::Number price = 0;
  std::optional<quelva::Number> discount;
  std::optional<quelva::Number> stock;
  std::optional<quelva::Number> cost;
  quelva::ProductStatus status = quelva::ProductStatus::published;
  quelva::ProductType type = quelva::ProductType::physical;
  quelva::JsonObject metadata;
  std::optional<quelva::IntegrationsData> integrationsData;
  std::optional<QString> shippingMethodId;
  std::optional<QString> shippingPriceId;
  std::optional<QString> categoryId;
  std::optional<quelva::ProductVariant> variant;
  std::optional<QList<quelva::ProductOffer>> offers;
  std::optional<QList<quelva::ProductAddon>> addons;
  // What the read product held beyond the editor's record, given back
  // unchanged by the save (another client's keys); equal whatever it holds.
  quelva::record::UnknownMembers unknownMembers;
  // The members the read product held a value for (a new product: none): a
  // save writes null only over those, so that an unchanged save writes no
  // null where nothing was stored; the embedded "category" is cleared only
  // when the category changed from `categoryIdAsRead`.
  QStringList heldWhenRead;
  std::optional<QString> categoryIdAsRead;

  friend bool operator==(const ProductEditorValues&, const ProductEditorValues&) = default;
};

// Whether the editor's draft is still the product as read: every field as it
// stands, the metadata by what it means. A switch of the metadata holds a
// flag, and a flag that is false reads as one that is absent: a switch the
// merchant turned on and off again (false where the product as read held
// nothing) leaves no change, as does any section whose off state is its
// flag's absence. The one comparison behind the editor's draft.
[[nodiscard]] bool sameDraft(const ProductEditorValues& draft, const ProductEditorValues& read);

// The main image that a save sends: the chosen one while it is still among
// the media, else the first medium, or none without media. A main image that
// was read beside the media and is still the chosen one gives none and is
// not sent: the platform keeps it.
[[nodiscard]] std::optional<QString> getPhotoUrl(const std::optional<QString>& photoUrl, const QStringList& media,
                                                 const std::optional<QString>& besideMedia = std::nullopt);
[[nodiscard]] std::optional<QString> getPhotoUrl(const ProductEditorValues& values);
// The product's pictures as image attachments of an AI request: the main
// image first, then the other media in order; no empty entry, and the main
// image not a second time.
[[nodiscard]] QList<quelva::Attachment> productMediaAsAttachments(const ProductEditorValues& values);

// The automatic slug: the current slug made clean again, or, when it is
// empty, the name's slug. May be empty.
[[nodiscard]] QString generateSlug(const QString& slug, const QString& name);
[[nodiscard]] QString generateSlug(const ProductEditorValues& values);

// A new name; until the merchant saved a slug of their own the slug is made
// clean again (so the name itself never enters a slug that is not empty).
void changeProductName(ProductEditorValues& values, const QString& name);
// The slug the merchant saved in the permalink bar: `text` trimmed, small
// and made clean, or the automatic slug when it is blank. From then on the
// name leaves the slug alone.
void saveProductSlug(ProductEditorValues& values, const QString& text);

// The read product's fields, as the editor starts from them. The store,
// counters, dates and embedded category are not the editor's to change.
[[nodiscard]] ProductEditorValues productEditorValuesFrom(const quelva::Product& product);

// The create request of a new product with the id the editor drew for it.
[[nodiscard]] quelva::ProductCreate productCreateFrom(const ProductEditorValues& values, const QString& id,
                                                      const QString& storeId);
// The update request: every field the editor holds, the optional ones it
// lets the merchant empty named in the clear list so that emptying them
// reaches the platform.
[[nodiscard]] quelva::ProductUpdate productUpdateFrom(const ProductEditorValues& values, const QString& storeId);

}  // namespace ravureda
