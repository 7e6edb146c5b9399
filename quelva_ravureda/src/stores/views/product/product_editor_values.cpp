#include "quelva_ravureda/src/stores/views/product/product_editor_values.h"

#include "quelva/core/slugify.h"
#include "quelva_ravureda/src/stores/views/product/body_write_rule.h"

namespace ravureda {

std::optional<QString> getPhotoUrl(const std::optional<QString>& photoUrl, const QStringList& media,
                                   const std::optional<QString>& besideMedia) {
  if (photoUrl && media.contains(*photoUrl)) return photoUrl;
  if (photoUrl && photoUrl == besideMedia) return std::nullopt;
  // None chosen, or the chosen one was deleted or replaced: the first
  // picture left is the main one, so the product never keeps a deleted file.
  if (media.isEmpty()) return std::nullopt;
  return media.first();
}

namespace {

// The metadata without its false and null entries: what a switch turned
// off means, whether it wrote false or never wrote at all.
quelva::JsonObject meaningOf(const quelva::JsonObject& metadata) {
  quelva::JsonObject meant = metadata;
  for (const QString& key : metadata.keys()) {
    const quelva::Json value = metadata.value(key);
    if (value.isNull() || (value.isBool() && !value.toBool())) meant.remove(key);
  }
  return meant;
}

}  // namespace

bool sameDraft(const ProductEditorValues& draft, const ProductEditorValues& read) {
  if (draft.metadata == read.metadata) return draft == read;
  ProductEditorValues meantDraft = draft;
  ProductEditorValues meantRead = read;
  meantDraft.metadata = meaningOf(draft.metadata);
  meantRead.metadata = meaningOf(read.metadata);
  return meantDraft == meantRead;
}

std::optional<QString> getPhotoUrl(const ProductEditorValues& values) {
  return getPhotoUrl(values.photoUrl, values.media, values.photoUrlBesideMedia);
}

QList<quelva::Attachment> productMediaAsAttachments(const ProductEditorValues& values) {
  QList<quelva::Attachment> attachments;
  const std::optional<QString> main = getPhotoUrl(values);
  const auto picture = [](const QString& url) { return quelva::Attachment(quelva::ImageAttachment{url, QString(), {}}); };
  if (main && !main->isEmpty()) attachments.append(picture(*main));
  for (const QString& url : values.media) {
    if (!url.isEmpty() && url != main) attachments.append(picture(url));
  }
  return attachments;
}

QString generateSlug(const QString& slug, const QString& name) {
  return quelva::slugify(slug.isEmpty() ? name : slug);
}

QString generateSlug(const ProductEditorValues& values) { return generateSlug(values.slug, values.name); }

void changeProductName(ProductEditorValues& values, const QString& name) {
  values.name = name;
  if (!values.slugEdited) values.slug = generateSlug(values);
}

void saveProductSlug(ProductEditorValues& values, const QString& text) {
  const QString typed = text.trimmed().toLower();
  values.slug = typed.isEmpty() ? generateSlug(values) : quelva::slugify(typed);
  values.slugEdited = true;
}

namespace {

// The members an update may clear (write null over), in the update's order.
const QStringList& productClearableMembers() {
  static const QStringList members{
      QStringLiteral("shippingMethodId"), QStringLiteral("shippingPriceId"), QStringLiteral("variant"),
      QStringLiteral("offers"),           QStringLiteral("addons"),          QStringLiteral("discount"),
      QStringLiteral("stock"),            QStringLiteral("sku"),             QStringLiteral("barcode"),
      QStringLiteral("category"),         QStringLiteral("categoryId")};
  return members;
}

}  // namespace

ProductEditorValues productEditorValuesFrom(const quelva::Product& product) {
  ProductEditorValues values;
  values.name = product.name;
  values.slug = product.slug;
  values.decoration = product.decoration;
  values.photoUrl = product.photoUrl;
  values.media = product.media;
  if (product.photoUrl && !product.media.contains(*product.photoUrl)) values.photoUrlBesideMedia = product.photoUrl;
  values.categoryId = product.categoryId;
  values.title = product.title;
  values.description = product.description;
  values.body = product.body;
  values.sku = product.sku;
  values.barcode = product.barcode;
  values.price = product.price;
  values.discount = product.discount;
  values.stock = product.stock;
  values.cost = product.cost;
  values.variant = product.variant;
  values.offers = product.offers;
  values.addons = product.addons;
  values.status = product.status;
  values.type = product.type;
  values.metadata = product.metadata;
  values.shippingMethodId = product.shippingMethodId;
  values.shippingPriceId = product.shippingPriceId;
  // None stays none: an all-null object is not written where none was stored.
  values.integrationsData = product.integrationsData;
  values.unknownMembers = product.unknownMembers;
  const quelva::Json read = product.toJson();
  for (const QString& key : productClearableMembers())
    if (read.contains(key) && !read.value(key).isNull()) values.heldWhenRead.append(key);
  values.categoryIdAsRead = product.categoryId;
  return values;
}

namespace {

// A blank slug would give the product no address: the name's slug stands in.
QString productEditorSentSlug(const ProductEditorValues& values) {
  return values.slug.isEmpty() ? generateSlug(values) : values.slug;
}

// The fields both requests carry, by the same names: the update's optional
// members take the values as set.
template <typename Request>
void fillProductEditorRequest(Request& request, const ProductEditorValues& values, const QString& storeId) {
  request.name = values.name;
  request.slug = productEditorSentSlug(values);
  request.decoration = values.decoration;
  request.photoUrl = getPhotoUrl(values);
  request.media = values.media;
  request.storeId = storeId;
  request.shippingMethodId = values.shippingMethodId;
  request.shippingPriceId = values.shippingPriceId;
  request.categoryId = values.categoryId;
  request.title = values.title;
  request.description = values.description;
  // However the body came, it is written by the one rule of bodies.
  request.body = bodyMarkdownForWrite(values.body);
  request.sku = values.sku;
  request.barcode = values.barcode;
  request.price = values.price;
  request.cost = values.cost;
  request.discount = values.discount;
  request.stock = values.stock;
  request.variant = values.variant;
  request.offers = values.offers;
  request.addons = values.addons;
  request.integrationsData = values.integrationsData;
  request.status = values.status;
  request.type = values.type;
  request.metadata = values.metadata;
}

}  // namespace

quelva::ProductCreate productCreateFrom(const ProductEditorValues& values, const QString& id, const QString& storeId) {
  quelva::ProductCreate create;
  create.id = id;
  fillProductEditorRequest(create, values, storeId);
  return create;
}

quelva::ProductUpdate productUpdateFrom(const ProductEditorValues& values, const QString& storeId) {
  quelva::ProductUpdate update;
  fillProductEditorRequest(update, values, storeId);
  update.unknownMembers = values.unknownMembers;
  // The fields the merchant can empty, cleared where the read product held
  // them; "category" (the embedded copy) only when the category changed, so
  // that the platform keeps no stale one beside a new categoryId.
  for (const QString& key : productClearableMembers())
    if (values.heldWhenRead.contains(key) && key != QLatin1String("category") && key != QLatin1String("categoryId"))
      update.setToNull.append(key);
  if (values.categoryId != values.categoryIdAsRead) {
    if (values.heldWhenRead.contains(QStringLiteral("category"))) update.setToNull.append(QStringLiteral("category"));
    if (!values.categoryId) update.setToNull.append(QStringLiteral("categoryId"));
  }
  // The last picture went with the main image: the stored one is cleared.
  if (values.photoUrl && values.photoUrl != values.photoUrlBesideMedia && !getPhotoUrl(values))
    update.setToNull.append(QStringLiteral("photoUrl"));
  return update;
}

}  // namespace ravureda
