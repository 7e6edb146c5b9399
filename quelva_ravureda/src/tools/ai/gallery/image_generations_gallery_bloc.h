#pragma once
// The public gallery of generated images, page by page: the first page when
// the gallery opens (and again on a reset), the next one each time the
// merchant nears the end of what is loaded. A failed page is not reported:
// the list keeps what it had and the next ask tries the same page again.

#include "quelva/core/json_object.h"
#include "quelva_ravureda/src/core/bloc.h"

#include <QList>
#include <QStringList>

#include <variant>

namespace quelva {
class ImageGenerationsRepository;
struct ImageGenerationsPage;
}

namespace ravureda {

struct ImageGenerationsGalleryState {
  // The generations loaded so far, in the server's order.
  QList<quelva::JsonObject> posts;
  // Each post's search text (galleryPostSearchText), side by side with
  // `posts`: folded once, as its page arrives.
  QStringList searchTexts;
  // The page the next load asks for, counted from 1.
  int page = 1;
  bool hasMore = true;
  // The first page is on its way (the list is empty).
  bool isFirstLoading = true;
  // A further page is on its way.
  bool isLoadingMore = false;
  bool operator==(const ImageGenerationsGalleryState&) const = default;
};

// `state` once page `page` arrived: its posts appended, whether more pages
// exist taken from the reply, the next page the one after `page`.
[[nodiscard]] ImageGenerationsGalleryState withGalleryPage(ImageGenerationsGalleryState state,
                                                           const quelva::ImageGenerationsPage& reply, int page);

namespace gallery_event {
// With `reset`, starts over at page 1 and supersedes a load under way, whose
// reply is then dropped; without, loads the next page, only while more pages
// exist and no load is under way or asked for.
struct Load {
  bool reset = false;
};
}  // namespace gallery_event
using ImageGenerationsGalleryEvent = std::variant<gallery_event::Load>;

class ImageGenerationsGalleryBloc final
    : public Bloc<ImageGenerationsGalleryState, ImageGenerationsGalleryEvent> {
  Q_OBJECT

 public:
  // `generations` outlives the holder.
  explicit ImageGenerationsGalleryBloc(quelva::ImageGenerationsRepository& generations, QObject* parent = nullptr);

 protected:
  QCoro::Task<void> handle(ImageGenerationsGalleryEvent event, Run run) override;
  bool admit(const ImageGenerationsGalleryEvent& event) override;

 private:
  quelva::ImageGenerationsRepository* generations_;
};

}  // namespace ravureda
