#pragma once
// The machinery under the generated text tree (strings_ar.h): every root and
// group is a TranslationNode that creates its sub-groups on first read and keeps
// them, and reads its texts from the static table of its root's locale, falling
// back to the Arabic table for a text that locale does not define.

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <initializer_list>
#include <memory>
#include <vector>

class QObject;

namespace ravureda {

class Translations;
class TranslationNode;

enum class AppLocale { ar, en, fr };

// One value put into a text built from values: whole numbers in decimal digits,
// anything else in its text form.
class TextArg {
 public:
  TextArg(const QString& text) : text_(text) {}
  TextArg(QStringView text) : text_(text.toString()) {}
  TextArg(const char* text) : text_(QString::fromUtf8(text)) {}
  TextArg(int value) : text_(QString::number(value)) {}
  TextArg(long value) : text_(QString::number(value)) {}
  TextArg(long long value) : text_(QString::number(value)) {}
  TextArg(unsigned value) : text_(QString::number(value)) {}
  TextArg(unsigned long value) : text_(QString::number(value)) {}
  TextArg(unsigned long long value) : text_(QString::number(value)) {}
  TextArg(double value) : text_(QString::number(value)) {}
  [[nodiscard]] const QString& text() const { return text_; }

 private:
  QString text_;
};

// Static data of one locale, indexed by member id (the same numbering in every
// locale). A null text or a negative list size marks a member the locale lacks.
struct TextEntry {
  const char16_t* text;
  qsizetype size;
};
struct ListEntry {
  const TextEntry* items;
  qsizetype size;
};
struct ListOfListsEntry {
  const ListEntry* lists;
  qsizetype size;
};
struct TranslationTable {
  AppLocale locale;
  const TextEntry* texts;
  const ListEntry* lists;
  const ListOfListsEntry* listsOfLists;
  TranslationNode* (*createGroup)(int group, const Translations* root);
};

const TranslationTable& arabicTranslationTable();

class TranslationNode {
 public:
  virtual ~TranslationNode();
  TranslationNode(const TranslationNode&) = delete;
  TranslationNode& operator=(const TranslationNode&) = delete;

  // Sub-groups created on this node so far (they are created on first read).
  [[nodiscard]] int createdGroupCount() const;
  [[nodiscard]] const Translations& root() const;
  [[nodiscard]] const TranslationTable& table() const { return *table_; }

 protected:
  struct Param {
    QStringView name;
    const TextArg& value;
  };

  // For a root: the root is its own root.
  TranslationNode(const TranslationTable& table, int childCount);
  TranslationNode(const Translations* root, int childCount);

  [[nodiscard]] const TranslationNode& child(int slot, int group) const;
  [[nodiscard]] QString text(int member) const;
  [[nodiscard]] QString format(int member, std::initializer_list<Param> params) const;
  [[nodiscard]] QStringList list(int member) const;
  [[nodiscard]] QList<QStringList> listOfLists(int member) const;

  // Held as the base: a root is not yet its derived self while this
  // constructor runs.
  const TranslationNode* root_;
  const TranslationTable* table_;

 private:
  mutable std::vector<std::unique_ptr<TranslationNode>> children_;
};

// Replaces every {name} of `text` that names one of `params` by its value, in
// one pass (a value that itself holds braces is left as it is); other braces
// stay characters of the text.
QString fillTextMarkers(const QString& text, std::initializer_list<std::pair<QStringView, QString>> params);

}  // namespace ravureda
