/*
 * Loads the gallery's pages one after another into a growing list. admit decides whether a load
 * may start; handle publishes the loading state, awaits the repository and publishes the outcome,
 * with withGalleryPage merging a reply that arrived. Events run as latest wins, so a superseded
 * run must stop after its await without touching the state.
 */
#include "quelva_ravureda/src/tools/ai/gallery/image_generations_gallery_bloc.h"

#include "quelva/core/cancel_token.h"
#include "quelva/image_generations/image_generations_repository.h"
#include "quelva_ravureda/src/core/app_log.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/tools/ai/gallery/gallery_post.h"

namespace ravureda {

ImageGenerationsGalleryState withGalleryPage(ImageGenerationsGalleryState state,
                                             const quelva::ImageGenerationsPage& reply, int page) {
  state.posts.append(reply.data);
  state.searchTexts.reserve(state.posts.size());
  // Texts are added in the order of the posts, one for each, because the search uses a text's
  // position as the post's index.
  for (const quelva::JsonObject& post : reply.data) state.searchTexts.append(galleryPostSearchText(post));
  state.hasMore = reply.hasMore;
  state.page = page + 1;
  return state;
}

ImageGenerationsGalleryBloc::ImageGenerationsGalleryBloc(quelva::ImageGenerationsRepository& generations,
                                                         QObject* parent)
    : Bloc(ImageGenerationsGalleryState{}, EventOrder::latestWins, parent), generations_(&generations) {}

bool ImageGenerationsGalleryBloc::admit(const ImageGenerationsGalleryEvent& event) {
  if (std::get<gallery_event::Load>(event).reset) return true;
  // A further page waits for the load under way, and for a reset asked for
  // but not begun, which a later event would otherwise supersede.
  const ImageGenerationsGalleryState& now = state();
  // isFirstLoading starts out true, so a plain load is refused until a load with `reset` has run
  // and finished.
  return now.hasMore && !now.isFirstLoading && !now.isLoadingMore && !isBusy();
}

QCoro::Task<void> ImageGenerationsGalleryBloc::handle(ImageGenerationsGalleryEvent event, Run run) {
  ImageGenerationsGalleryState next = state();
  if (std::get<gallery_event::Load>(event).reset) {
    next = ImageGenerationsGalleryState{};
  } else {
    next.isLoadingMore = true;
  }
  run.setState(next);
  // Fixed before the await, so the merge and the log speak of the page that was asked for.
  const int page = next.page;
  try {
    auto request = generations_->gallery(page, run.token());
    quelva::ImageGenerationsPage reply = co_await std::move(request);
    if (!run) co_return;
    next = withGalleryPage(state(), reply, page);
  } catch (const std::exception&) {
    if (!run) co_return;
    QUELVA_CO_INFO(lcApp).noquote() << "[Gallery] page" << page << "failed:" << errorLogText(std::current_exception());
    next = state();
  }
  // Both outcomes clear the flags; left set, they would make admit refuse further pages. After a
  // failed first page hasMore is still true, so a plain load can ask for page 1 again.
  next.isFirstLoading = false;
  next.isLoadingMore = false;
  run.setState(std::move(next));
}

}  // namespace ravureda

#include "moc_image_generations_gallery_bloc.cpp"
