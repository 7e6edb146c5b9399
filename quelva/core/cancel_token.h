#pragma once
// The cancel token on its own, for the many headers that take one and need
// nothing else of the HTTP client.

#include <memory>

class QNetworkReply;

namespace quelva {

class HttpClient;

// Aborts every request that carries it. Copies share one state, so a token
// handed to many requests stops all of them at once; a cancelled token stays
// cancelled and fails later requests at once.
class CancelToken {
 public:
  CancelToken();

  void cancel();
  [[nodiscard]] bool isCancelled() const noexcept;

 private:
  friend class HttpClient;
  void attach(QNetworkReply* reply) const;
  void detach(QNetworkReply* reply) const;

  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace quelva
