#pragma once
// The emoji table compiled from Unicode's emoji-test.txt and CLDR's annotations at build time
// (tools/generate_emoji_table.py): the fully-qualified emoji without the
// Component group and skin-tone variants, in Unicode's order.

#include <span>

namespace ravureda {

struct EmojiTableRow {
  const char* emoji;      // UTF-8
  const char* name;       // Unicode's short name: "grinning face"
  const char* searchKey;  // in lower case: the name, then CLDR's names and keywords in en, ar, fr
  int group;              // index into emojiGroupNames()
};

[[nodiscard]] std::span<const char* const> emojiGroupNames();
[[nodiscard]] std::span<const EmojiTableRow> emojiTable();

}  // namespace ravureda
