#pragma once
// A description of the text tree for tests and checks: the groups with their
// member counts and every member with its id. Views never use it; they read
// texts through the typed members of strings_ar.h.

#include <QString>

#include <span>

namespace ravureda {

enum class TranslationMemberKind { text, list, listOfLists };

struct TranslationGroupInfo {
  const char* path;      // "app.orders.dialogs.noest"
  int members;           // texts and lists the group holds itself
  int defined[3];        // how many of them each locale (ar, en, fr) defines
};

struct TranslationMemberInfo {
  const char* group;
  const char* key;
  TranslationMemberKind kind;
  bool takesValues;
  int id;
};

std::span<const TranslationGroupInfo> translationGroups();
std::span<const TranslationMemberInfo> translationMembers();

class Translations;
// The text of member `id` as the table of `root`'s locale holds it, without the
// Arabic fallback: a null string when that locale does not define it.
QString definedText(const Translations& root, int id);

}  // namespace ravureda
