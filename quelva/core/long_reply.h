#pragma once
// A reply read into records at once when it is short, on a worker
// (onWorker) when it is long: a store's whole list or history would hold
// the window's thread while it is decoded and read. The request asks for
// its reply undecoded (HttpRequest::decodeResponse = false); `read` decodes
// it and touches nothing but the reply.

#include "quelva/core/http_client.h"
#include "quelva/core/worker_task.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <utility>

namespace quelva {

template <typename T>
QCoro::Task<T> readLongReplyOnWorker(HttpResponse reply, qsizetype workerBytes, T (*read)(HttpResponse&)) {
  if (reply.body().size() < workerBytes) co_return read(reply);
  // Named values, no temporaries inside the co_await (GCC 12 destroyed a
  // captured reply there twice). The work is moved to the worker, which
  // releases the reply's bytes too.
  std::function<T()> work = [held = std::make_shared<HttpResponse>(std::move(reply)), read] { return read(*held); };
  QCoro::Task<T> reading = onWorker<T>(std::move(work));
  T records = co_await std::move(reading);
  co_return records;
}

}  // namespace quelva
