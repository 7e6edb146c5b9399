#include "quelva/core/shared_texts.h"

#include <unordered_map>

namespace quelva {

namespace {

// Longer texts (notes, addresses) rarely repeat; a reply of unique short
// texts stops being pooled once the pool is this full.
constexpr std::size_t kSharedTextMaxBytes = 64;
constexpr std::size_t kSharedTextMaxEntries = 1 << 16;

thread_local SharedTexts* openSharedTexts = nullptr;

}  // namespace

struct SharedTexts::Pool {
  std::unordered_map<std::string, QString> texts;
};

SharedTexts::SharedTexts() : pool_(std::make_unique<Pool>()), outer_(openSharedTexts) { openSharedTexts = this; }

SharedTexts::~SharedTexts() { openSharedTexts = outer_; }

QString SharedTexts::read(const std::string& utf8) {
  SharedTexts* scope = openSharedTexts;
  if (!scope || utf8.size() > kSharedTextMaxBytes) return QString::fromStdString(utf8);
  auto& texts = scope->pool_->texts;
  const auto known = texts.find(utf8);
  if (known != texts.end()) return known->second;
  QString text = QString::fromStdString(utf8);
  if (texts.size() < kSharedTextMaxEntries) texts.emplace(utf8, text);
  return text;
}

}  // namespace quelva
