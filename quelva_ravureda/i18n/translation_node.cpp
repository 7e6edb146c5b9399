/*
 * Serves texts, lists and sub-groups out of static per-locale tables, deciding member by member
 * whether the locale's own entry or the Arabic one is used. Lookups index the table arrays
 * directly, so an id has to be valid for the array it is used with. Texts with values go through
 * one marker scanner, shared by the tree's format call and the free function for marker texts.
 */
#include "quelva_ravureda/i18n/translation_node.h"

#include "quelva_ravureda/i18n/strings_ar.h"
#include "quelva_ravureda/i18n/translation_catalog.h"

namespace ravureda {

namespace {

QString fromEntry(const TextEntry& entry) {
  // The tables are static data: no copy is made.
  return QString::fromRawData(reinterpret_cast<const QChar*>(entry.text), entry.size);
}

QStringList fromList(const ListEntry& entry) {
  QStringList out;
  out.reserve(entry.size);
  for (qsizetype i = 0; i < entry.size; ++i) out.append(fromEntry(entry.items[i]));
  return out;
}

// The valueOf callback gets the name between the braces and returns a pointer to its value, or
// null to keep the braces. In "No {id}" the brace is at 3 and the close at 6, so the name is "id"
// and reading goes on at 7.
template <typename Fill>
QString fill(const QString& text, Fill&& valueOf) {
  QString out;
  out.reserve(text.size());
  qsizetype i = 0;
  while (i < text.size()) {
    const QChar c = text.at(i);
    if (c == u'{') {
      const qsizetype close = text.indexOf(u'}', i + 1);
      // False both for a missing close (-1) and for an empty "{}", which stay text.
      if (close > i + 1) {
        if (const QString* value = valueOf(QStringView(text).mid(i + 1, close - i - 1))) {
          out += *value;
          i = close + 1;
          continue;
        }
      }
    }
    // Only the brace is copied when no name matches, so in "{x{id}}" the inner {id} is still
    // found.
    out += c;
    ++i;
  }
  return out;
}

}  // namespace

TranslationNode::TranslationNode(const TranslationTable& table, int childCount)
    : root_(this), table_(&table), children_(childCount) {}

TranslationNode::TranslationNode(const Translations* root, int childCount)
    : root_(root), table_(root_->table_), children_(childCount) {}

TranslationNode::~TranslationNode() = default;

const Translations& TranslationNode::root() const { return static_cast<const Translations&>(*root_); }

int TranslationNode::createdGroupCount() const {
  int n = 0;
  for (const auto& c : children_) n += c != nullptr;
  return n;
}

const TranslationNode& TranslationNode::child(int slot, int group) const {
  auto& held = children_[slot];
  // The slot is this node's own index, while the group number tells the table what to build.
  if (!held) held.reset(table_->createGroup(group, &root()));
  return *held;
}

QString TranslationNode::text(int member) const {
  const TextEntry& own = table_->texts[member];
  // Tests the pointer, not the size: a defined but empty text does not fall back to Arabic.
  return fromEntry(own.text ? own : arabicTranslationTable().texts[member]);
}

QString TranslationNode::format(int member, std::initializer_list<Param> params) const {
  return fill(text(member), [&](QStringView name) -> const QString* {
    for (const Param& p : params)
      if (p.name == name) return &p.value.text();
    return nullptr;
  });
}

QStringList TranslationNode::list(int member) const {
  const ListEntry& own = table_->lists[member];
  // Size 0 is a defined empty list and is kept.
  return fromList(own.size >= 0 ? own : arabicTranslationTable().lists[member]);
}

QList<QStringList> TranslationNode::listOfLists(int member) const {
  const ListOfListsEntry& own = table_->listsOfLists[member];
  const ListOfListsEntry& e = own.size >= 0 ? own : arabicTranslationTable().listsOfLists[member];
  QList<QStringList> out;
  out.reserve(e.size);
  for (qsizetype i = 0; i < e.size; ++i) out.append(fromList(e.lists[i]));
  return out;
}

QString fillTextMarkers(const QString& text, std::initializer_list<std::pair<QStringView, QString>> params) {
  return fill(text, [&](QStringView name) -> const QString* {
    for (const auto& p : params)
      if (p.first == name) return &p.second;
    return nullptr;
  });
}

QString definedText(const Translations& root, int id) {
  const TextEntry& own = root.table().texts[id];
  return own.text ? fromEntry(own) : QString();
}

}  // namespace ravureda
