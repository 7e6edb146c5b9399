/*
 * Reads a post's raw JSON and builds the gallery's search, column count and remix address. The
 * field readers share galleryRawText and galleryRawMember, which answer a missing member or a
 * parent that is no object with an empty text or a null pointer, so callers need no checks of
 * their own. The search compares case-folded text, either over prepared texts through KeptSearches
 * or by reading each post's prompt and user name afresh.
 */
#include "quelva_ravureda/src/tools/ai/gallery/gallery_post.h"

#include "quelva_ravureda/src/router/route_location.h"

#include <nlohmann/json.hpp>

namespace ravureda {

namespace {

using GalleryRaw = quelva::Json::Raw;

// A member of a raw object in its text form; empty when missing or null.
QString galleryRawText(const GalleryRaw& object, const char* key) {
  if (!object.is_object()) return {};
  const auto found = object.find(key);
  if (found == object.end() || found->is_null()) return {};
  // Strings are taken apart from the rest because dump() would keep their quotes and escapes. The
  // string "42" and the number 42 both give 42.
  if (found->is_string()) return QString::fromStdString(found->get_ref<const std::string&>());
  return QString::fromStdString(found->dump());
}

// The pointer leads into `object` and holds only while that lives unchanged. A member that is
// present but null gives a pointer to a JSON null, not nullptr.
const GalleryRaw* galleryRawMember(const GalleryRaw& object, const char* key) {
  if (!object.is_object()) return nullptr;
  const auto found = object.find(key);
  return found == object.end() ? nullptr : &*found;
}

QString galleryRawPrompt(const GalleryRaw& post) {
  if (const GalleryRaw* configs = galleryRawMember(post, "configs")) {
    const QString prompt = galleryRawText(*configs, "prompt").trimmed();
    // A prompt of spaces counts as none: with "  " here and generations whose prompts are "a" and
    // "b ", the result is "b".
    if (!prompt.isEmpty()) return prompt;
  }
  const GalleryRaw* steps = galleryRawMember(post, "generations");
  // back() on an empty array is undefined, so emptiness is ruled out first.
  if (!steps || !steps->is_array() || steps->empty()) return {};
  if (const GalleryRaw* configs = galleryRawMember(steps->back(), "configs"))
    return galleryRawText(*configs, "prompt").trimmed();
  return {};
}

QString galleryRawUserName(const GalleryRaw& post) {
  const GalleryRaw* user = galleryRawMember(post, "user");
  return user ? galleryRawText(*user, "name").trimmed() : QString();
}

}  // namespace

QString galleryPostId(const quelva::Json& post) { return galleryRawText(post.raw(), "id"); }

QString galleryPostImageUrl(const quelva::Json& post) { return galleryRawText(post.raw(), "generatedImageUrl"); }

QString galleryPostPrompt(const quelva::Json& post) { return galleryRawPrompt(post.raw()); }

QString galleryPostUserName(const quelva::Json& post) { return galleryRawUserName(post.raw()); }

QString galleryPostUserPhoto(const quelva::Json& post) {
  const GalleryRaw* user = galleryRawMember(post.raw(), "user");
  return user ? galleryRawText(*user, "photoUrl").trimmed() : QString();
}

QString galleryPostSearchText(const quelva::Json& post) {
  const GalleryRaw& raw = post.raw();
  // Prompt "Red Mug" by "Ana" becomes "red mug", the separator, then "ana"; without the separator
  // a search for "mugana" would match.
  return galleryRawPrompt(raw).toCaseFolded() + QChar(kGallerySearchSeparator) + galleryRawUserName(raw).toCaseFolded();
}

QList<quelva::JsonObject> filterGalleryPosts(const QList<quelva::JsonObject>& posts, const QStringList& texts,
                                             const QString& query, KeptSearches& searches) {
  const QString folded = query.trimmed().toCaseFolded();
  if (folded.isEmpty()) return posts;
  QList<quelva::JsonObject> passed;
  // Positions found in `texts` serve as indexes into `posts` below. With lists of different
  // lengths they could pick the wrong post or run past the end, so the posts are read directly
  // instead.
  if (folded.contains(QChar(kGallerySearchSeparator)) || texts.size() != posts.size()) {
    // A search that holds the separator could match across the two texts
    // in the joined one: it is looked for in each on its own.
    for (const quelva::JsonObject& post : posts) {
      const GalleryRaw& raw = post.raw();
      if (galleryRawPrompt(raw).toCaseFolded().contains(folded) ||
          galleryRawUserName(raw).toCaseFolded().contains(folded))
        passed.append(post);
    }
    return passed;
  }
  const std::vector<qsizetype>& positions = searches.positionsHolding(texts, folded);
  passed.reserve(qsizetype(positions.size()));
  for (const qsizetype i : positions) passed.append(posts[i]);
  return passed;
}

QList<quelva::JsonObject> filterGalleryPosts(const QList<quelva::JsonObject>& posts, const QString& query) {
  QStringList texts;
  texts.reserve(posts.size());
  for (const quelva::JsonObject& post : posts) texts.append(galleryPostSearchText(post));
  // These searches start empty and end with the call, so nothing carries over to the next query.
  KeptSearches searches;
  return filterGalleryPosts(posts, texts, query, searches);
}

int galleryColumnCount(int width) {
  // The bounds rise and the first that fits decides: 519 gives 3 columns, 520 gives 4, and a zero
  // width gives 2.
  if (width < 420) return 2;
  if (width < 520) return 3;
  if (width < 900) return 4;
  if (width < 1200) return 5;
  return 6;
}

QString galleryRemixLocation(const QString& id) {
  return RouteLocation::make(QStringLiteral("/tools/imageGen"), {{QStringLiteral("generationId"), id}}).toString();
}

}  // namespace ravureda
