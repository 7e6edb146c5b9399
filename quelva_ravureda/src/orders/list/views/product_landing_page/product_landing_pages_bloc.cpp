#include "quelva_ravureda/src/orders/list/views/product_landing_page/product_landing_pages_bloc.h"

#include "quelva/core/create_from_read.h"
#include "quelva/realtime/landing_page_events.h"
#include "quelva_ravureda/src/core/app_log.h"
#include "quelva_ravureda/src/core/error_text.h"

#include <QDebug>

namespace ravureda {

quelva::Json landingPagesListParams(const QString& storeId, const std::optional<QString>& productId) {
  quelva::Json params = quelva::Json::object();
  params.set(QStringLiteral("store_id"), storeId);
  if (productId) params.set(QStringLiteral("product_id"), *productId);
  quelva::Json with = quelva::Json::array();
  with.append(QStringLiteral("lor"));
  params.set(QStringLiteral("with"), with);
  return params;
}

ProductLandingPagesBloc::ProductLandingPagesBloc(quelva::ProductLandingPageRepository& repository, QString storeId,
                                                 std::optional<QString> productId,
                                                 std::shared_ptr<quelva::StoreLandingPageEvents> events,
                                                 QObject* parent)
    : Bloc(ProductLandingPagesState{}, EventOrder::inOrder, parent),
      repository_(repository),
      storeId_(std::move(storeId)),
      list_(std::make_unique<ProductLandingPageResourceController>(repository, landingPagesListParams(storeId_, productId))),
      events_(std::move(events)) {
  // Made here or anywhere else in the program (the wizard, a duplicate):
  // listed at once, the channel's echo then replacing it.
  list_->followCreates([storeId = storeId_, productId](const quelva::ProductLandingPage& page) {
    return page.storeId == storeId && (!productId || page.productId == *productId);
  });
  if (events_)
    connect(events_.get(), &quelva::StoreLandingPageEvents::changed, this,
            [this](const quelva::LandingPageChange& change) { applyChange(change); });
}

ProductLandingPagesBloc::~ProductLandingPagesBloc() {
  // The list's own handlers may still be waiting on replies.
  close();
  list_->close();
}

void ProductLandingPagesBloc::applyChange(const quelva::LandingPageChange& change) {
  switch (change.kind) {
    case quelva::LandingPageChangeKind::deleted:
      list_->removeItemById(change.pageId);
      return;
    case quelva::LandingPageChangeKind::updated:
      if (change.page) list_->replaceItem(*change.page);
      return;
    case quelva::LandingPageChangeKind::created:
      // The echo of a page this program made is listed already: it replaces it.
      if (change.page) list_->addItem(*change.page);
      return;
  }
}

quelva::ProductLandingPageCreate ProductLandingPagesBloc::duplicateOf(const quelva::ProductLandingPage& page) {
  // From the page as read, so that what another client stored on it reaches
  // the copy too; its id, times and the records embedded in it stay with it.
  quelva::ProductLandingPageCreate copy = quelva::record::createFromRead<quelva::ProductLandingPageCreate>(
      page, {"id", "createdAt", "updatedAt", "template", "product", "store"});
  copy.name = page.name + QStringLiteral(" (Copy)");
  return copy;
}

QCoro::Task<void> ProductLandingPagesBloc::handle(ProductLandingPagesEvent event, Run run) {
  if (auto* duplicating = std::get_if<landing_pages_event::Duplicate>(&event)) {
    co_await duplicate(std::move(duplicating->page), run);
  } else if (auto* deleting = std::get_if<landing_pages_event::Delete>(&event)) {
    QList<quelva::ProductLandingPage> one{std::move(deleting->page)};
    co_await remove(std::move(one), false, run);
  } else if (auto* many = std::get_if<landing_pages_event::DeleteMany>(&event)) {
    if (many->pages.isEmpty()) co_return;
    co_await remove(std::move(many->pages), true, run);
  }
}

void ProductLandingPagesBloc::setWorking(const Run& run) {
  ProductLandingPagesState next = state();
  next.working = true;
  run.setState(std::move(next));
}

void ProductLandingPagesBloc::finish(const Run& run, LandingPagesNotice::Kind kind, QString text, int count) {
  ProductLandingPagesState next = state();
  next.working = false;
  next.notice = LandingPagesNotice{kind, std::move(text), count, ++noticeSerial_};
  run.setState(std::move(next));
}

QCoro::Task<void> ProductLandingPagesBloc::duplicate(quelva::ProductLandingPage page, Run run) {
  setWorking(run);
  std::exception_ptr failure;
  QString name;
  try {
    quelva::ProductLandingPageCreate copy = duplicateOf(page);
    auto creating = repository_.create(std::move(copy), {}, run.token());
    const quelva::ProductLandingPage created = co_await std::move(creating);
    name = created.name;
  } catch (...) {
    failure = std::current_exception();
  }
  if (!run) co_return;
  if (failure) {
    QUELVA_CO_WARNING(lcApp).noquote() << "Landing page duplicate failed:" << errorLogText(failure);
    finish(run, LandingPagesNotice::Kind::duplicateFailed, errorText(failure));
    co_return;
  }
  // The list has taken the copy from the repository's create already; the
  // reload brings it once more, in its place, by id.
  finish(run, LandingPagesNotice::Kind::duplicated, name);
  list_->refresh();
}

QCoro::Task<void> ProductLandingPagesBloc::remove(QList<quelva::ProductLandingPage> pages, bool many, Run run) {
  setWorking(run);
  int deleted = 0;
  for (const quelva::ProductLandingPage& page : pages) {
    std::exception_ptr failure;
    try {
      auto deleting = repository_.remove(page.id, run.token());
      co_await std::move(deleting);
    } catch (...) {
      failure = std::current_exception();
    }
    if (!run) co_return;
    if (failure) {
      QUELVA_CO_WARNING(lcApp).noquote() << "Landing page delete failed:" << page.id << errorLogText(failure);
      finish(run, LandingPagesNotice::Kind::deleteFailed, errorText(failure), deleted);
      co_return;
    }
    ++deleted;
    // Gone on the platform: out of the list and the selection now, whatever
    // the channel tells later.
    list_->removeItemById(page.id);
    emit pagesRemoved(QStringList{page.id});
    if (!run) co_return;
  }
  finish(run, many ? LandingPagesNotice::Kind::deletedMany : LandingPagesNotice::Kind::deleted, QString(), deleted);
  list_->refresh();
}

}  // namespace ravureda

#include "moc_product_landing_pages_bloc.cpp"
