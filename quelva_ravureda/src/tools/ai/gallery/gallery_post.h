#pragma once
// What the community gallery reads of a published generation, as the server
// sends it, and the steps of its screen that need no widget: the search over
// the loaded posts, the grid's column count by window width and the studio
// address a remix opens.

#include "quelva/core/json_object.h"
#include "quelva_ravureda/src/core/kept_searches.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace ravureda {

// "id" in its text form; empty when missing.
[[nodiscard]] QString galleryPostId(const quelva::Json& post);
// "generatedImageUrl" as it stands (not trimmed); empty when missing.
[[nodiscard]] QString galleryPostImageUrl(const quelva::Json& post);
// "configs" "prompt", else the "configs" "prompt" of the last of
// "generations", trimmed: the first that is not empty.
[[nodiscard]] QString galleryPostPrompt(const quelva::Json& post);
// The "user" object's "name" and "photoUrl", trimmed; empty when missing.
[[nodiscard]] QString galleryPostUserName(const quelva::Json& post);
[[nodiscard]] QString galleryPostUserPhoto(const quelva::Json& post);

// What the search reads of a post: its prompt and its user name,
// case-folded, in one text with kGallerySearchSeparator between them,
// folded once when the post arrives (ImageGenerationsGalleryState).
[[nodiscard]] QString galleryPostSearchText(const quelva::Json& post);
inline constexpr char16_t kGallerySearchSeparator = u'\0';

// The posts whose prompt or user name contains `query` (trimmed, any case);
// all of them for an empty query. Nothing is asked of the server. `texts`
// are the posts' search texts side by side, `searches` the searches kept
// over them (the next key typed looks among the finds of the one before).
[[nodiscard]] QList<quelva::JsonObject> filterGalleryPosts(const QList<quelva::JsonObject>& posts,
                                                          const QStringList& texts, const QString& query,
                                                          KeptSearches& searches);
// The same, folding the posts' texts for this search alone.
[[nodiscard]] QList<quelva::JsonObject> filterGalleryPosts(const QList<quelva::JsonObject>& posts,
                                                          const QString& query);
// Columns of the post and skeleton grids: 2 under 420, 3 under 520, 4 under
// 900, 5 under 1200, 6 from there.
[[nodiscard]] int galleryColumnCount(int width);
// The studio opened on the post's generation; the id is sent as one query
// value (percent-encoded), so it cannot add parameters or a fragment.
[[nodiscard]] QString galleryRemixLocation(const QString& id);

}  // namespace ravureda
