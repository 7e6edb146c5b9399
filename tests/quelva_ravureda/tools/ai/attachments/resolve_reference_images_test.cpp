/*
 * Checks how a list of attachments becomes an ordered map from picture address to label. Each
 * table case goes through resolveReferences, which runs the resolver to its end against lookups
 * over a few in-memory products and stores. The result is then flattened into a list of pairs, so
 * that order counts in the comparison as much as content. Expected labels depend on the names and
 * pictures of those records, so changing a record changes the cases that use its id.
 */
#include "quelva_ravureda/src/tools/ai/attachments/resolve_reference_images.h"

#include "tests/support/async_helpers.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace ravureda {
namespace {

using Entries = std::vector<std::pair<QString, QString>>;

// An absent photo and a blank media entry are different inputs, which is why photo is optional
// while media is a plain list.
quelva::Product referenceProduct(const QString& id, const QString& name, std::optional<QString> photo,
                                 QStringList media) {
  quelva::Product product;
  product.id = id;
  product.name = name;
  product.photoUrl = std::move(photo);
  product.media = std::move(media);
  return product;
}

quelva::Store referenceStore(const QString& id, const QString& name, std::optional<QString> logo,
                             std::optional<QString> icon) {
  quelva::Store store;
  store.id = id;
  store.name = name;
  store.logoUrl = std::move(logo);
  store.iconUrl = std::move(icon);
  return store;
}

// The lookups over a few records; "broken" ids throw, as a failed request does.
ReferenceImageUrls resolveReferences(const QList<quelva::Attachment>& attachments) {
  // The records differ in their pictures: p_same repeats its photo as first media, p_media has two
  // distinct pictures, and p_bare has no photo and a blank media entry.
  const QList<quelva::Product> products{
      referenceProduct("p_same", "Kaftan", "https://cdn/k.jpg", {"https://cdn/k.jpg", "https://cdn/k2.jpg"}),
      referenceProduct("p_media", "Babouche", "https://cdn/b.jpg", {"https://cdn/b2.jpg"}),
      referenceProduct("p_bare", "Tea", std::nullopt, {"  "})};
  // One store has both pictures, one just an icon and one neither, which covers each step of the
  // fallback from logo to icon.
  const QList<quelva::Store> stores{referenceStore("s_logo", "Atlas", "https://cdn/logo.png", "https://cdn/icon.png"),
                                    referenceStore("s_icon", "Sahel", std::nullopt, "https://cdn/sahel-icon.png"),
                                    referenceStore("s_none", "Tell", std::nullopt, std::nullopt)};
  // The co_return makes this a coroutine, so the exception is kept in the task and reaches the
  // resolver when it awaits the lookup, not at the call.
  ReferenceProductLookup findProduct = [products](QString id) -> QCoro::Task<std::optional<quelva::Product>> {
    if (id == QLatin1String("broken")) throw std::runtime_error("lookup failed");
    // Stays empty for an unknown id such as "p_gone": a missing record is a normal answer, unlike
    // the exception above.
    std::optional<quelva::Product> found;
    for (const auto& p : products)
      if (p.id == id) found = p;
    co_return found;
  };
  ReferenceStoreLookup findStore = [stores](QString id) -> QCoro::Task<std::optional<quelva::Store>> {
    if (id == QLatin1String("broken")) throw std::runtime_error("lookup failed");
    std::optional<quelva::Store> found;
    for (const auto& s : stores)
      if (s.id == id) found = s;
    co_return found;
  };
  return test_support::runTask(resolveAttachmentsToReferenceImageUrls(attachments, findProduct, findStore));
}

// Copies the entries in the map's iteration order, so an entry in the wrong place fails the test
// even if its label is right.
Entries referenceEntries(const ReferenceImageUrls& map) {
  Entries out;
  for (const auto& entry : map) out.emplace_back(entry.first, entry.second);
  return out;
}

// The default label is an empty text, not an absent one, while the default prompt is absent.
quelva::Attachment refImage(const QString& url, std::optional<QString> label = QString(),
                            std::optional<QString> prompt = std::nullopt) {
  return quelva::ImageAttachment{url, std::move(label), std::move(prompt)};
}

// The pairs in expected are address first, then label, in the order the map should yield them.
struct ReferenceCase {
  const char* name;
  QList<quelva::Attachment> attachments;
  Entries expected;
};

class ResolveReferenceImagesTable : public ::testing::TestWithParam<ReferenceCase> {};

TEST_P(ResolveReferenceImagesTable, MapsAddressesToLabelsInFirstSeenOrder) {
  EXPECT_EQ(referenceEntries(resolveReferences(GetParam().attachments)), GetParam().expected);
}

// Joins label and prompt when both have text: "  logo " and " keep colours  " are trimmed and
// joined by it. With one of them missing or blank no dash appears.
const QString kDash = QStringLiteral(" \u2014 ");

// A repeated image keeps its place but takes the later label: a, z, a gives a with "second", then
// z. Product media never overwrites: b2.jpg stays "mine" and the photo b.jpg follows it. For a
// product the photo comes first, then the first media with " (media)" added to the label; k2.jpg,
// second in p_same, yields nothing. An absent label falls back to the record's name, "Babouche",
// whereas an empty one stays empty and leaves " (media)" alone for the media entry.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResolveReferenceImagesTable,
    ::testing::Values(
        ReferenceCase{"imageLabelAndPromptTrimmed",
                      {refImage("https://cdn/a.png", "  logo ", " keep colours  ")},
                      {{"https://cdn/a.png", "logo" + kDash + "keep colours"}}},
        ReferenceCase{"promptAloneOrNothing",
                      {refImage("https://cdn/a.png", std::nullopt, " style "), refImage("https://cdn/b.png", "  ", " ")},
                      {{"https://cdn/a.png", "style"}, {"https://cdn/b.png", ""}}},
        ReferenceCase{"pendingAndBlankImagesSkipped",
                      {refImage("pending://1735689600000000_0", "x"), refImage("   "), refImage("https://cdn/c.png")},
                      {{"https://cdn/c.png", ""}}},
        ReferenceCase{"duplicateImageKeepsFirstPlaceWithSecondLabel",
                      {refImage("https://cdn/a.png", "first"), refImage("https://cdn/z.png", "middle"),
                       refImage("https://cdn/a.png", "second")},
                      {{"https://cdn/a.png", "second"}, {"https://cdn/z.png", "middle"}}},
        ReferenceCase{"productPhotoEqualToFirstMediaGivesOneEntry",
                      {quelva::ProductAttachment{"p_same", std::nullopt, std::nullopt}},
                      {{"https://cdn/k.jpg", "Kaftan"}}},
        ReferenceCase{"productPhotoThenMedia",
                      {quelva::ProductAttachment{"p_media", "Shoes", " side view "}},
                      {{"https://cdn/b.jpg", "Shoes" + kDash + "side view"},
                       {"https://cdn/b2.jpg", "Shoes" + kDash + "side view (media)"}}},
        ReferenceCase{"productEmptyLabelStaysEmpty",
                      {quelva::ProductAttachment{"p_media", QString(), std::nullopt}},
                      {{"https://cdn/b.jpg", ""}, {"https://cdn/b2.jpg", " (media)"}}},
        ReferenceCase{"mediaNeverReplacesAnEntry",
                      {refImage("https://cdn/b2.jpg", "mine"),
                       quelva::ProductAttachment{"p_media", std::nullopt, std::nullopt}},
                      {{"https://cdn/b2.jpg", "mine"}, {"https://cdn/b.jpg", "Babouche"}}},
        ReferenceCase{"productWithoutPicturesAndMissingProduct",
                      {quelva::ProductAttachment{"p_bare", std::nullopt, std::nullopt},
                       quelva::ProductAttachment{"p_gone", std::nullopt, std::nullopt}},
                      {}},
        ReferenceCase{"storeLogoThenIconFallbackThenNeither",
                      {quelva::StoreAttachment{"s_logo", std::nullopt, std::nullopt},
                       quelva::StoreAttachment{"s_icon", "Ours", std::nullopt},
                       quelva::StoreAttachment{"s_none", std::nullopt, std::nullopt}},
                      {{"https://cdn/logo.png", "Atlas"}, {"https://cdn/sahel-icon.png", "Ours"}}},
        ReferenceCase{"failedLookupSkipsOnlyThatAttachment",
                      {quelva::ProductAttachment{"broken", std::nullopt, std::nullopt},
                       quelva::StoreAttachment{"broken", std::nullopt, std::nullopt},
                       refImage("https://cdn/a.png", "after")},
                      {{"https://cdn/a.png", "after"}}},
        ReferenceCase{"linksAndAudioSkipped",
                      {quelva::UrlAttachment{"https://cdn/page.html", QString(), std::nullopt},
                       quelva::AudioAttachment{"https://cdn/v.mp3", QString(), std::nullopt}},
                      {}}),
    [](const ::testing::TestParamInfo<ReferenceCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ravureda
