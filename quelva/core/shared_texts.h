#pragma once
// Texts that come again and again across the records of one reply (a
// store's id, a wilaya, a product's name, a payment method) are read into
// one shared string while a SharedTexts scope is open on the thread: a list
// of ten thousand orders keeps each such text once instead of ten thousand
// times. Strings share their data implicitly and records never change, so
// sharing is invisible to the readers of the records.

#include <QString>

#include <memory>
#include <string>

namespace quelva {

class SharedTexts {
 public:
  SharedTexts();
  ~SharedTexts();
  SharedTexts(const SharedTexts&) = delete;
  SharedTexts& operator=(const SharedTexts&) = delete;

  // The text of `utf8`: shared with an equal short text read before while a
  // scope is open, a new string otherwise.
  [[nodiscard]] static QString read(const std::string& utf8);

 private:
  struct Pool;
  std::unique_ptr<Pool> pool_;
  SharedTexts* outer_ = nullptr;
};

}  // namespace quelva
