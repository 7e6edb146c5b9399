#pragma once
// What the layout audit knows of the program's own words: every text of
// each language's tables (with the Arabic ones that English and French
// leave to Arabic), and the wire names of the platform's enumerations, read
// from their declarations.

#include <QSet>
#include <QString>

#include <map>

namespace layout_audit {

class InterfaceTexts {
 public:
  // Reads the tables under `textsDir` (one folder per language) and the
  // enumerations declared under `sourceDir`; throws std::runtime_error when
  // a table cannot be read.
  static InterfaceTexts load(const QString& textsDir, const QString& sourceDir);

  // Whether `text` is a whole text of `language`'s tables, or one they show
  // in Arabic.
  [[nodiscard]] bool holds(const QString& language, const QString& text) const;
  // The language ("ar", "en" or "fr") whose own tables hold `text` as a whole
  // text when `language`'s do not: an English text in a French window, say.
  // Empty when `language`'s tables hold it too, or no table does.
  [[nodiscard]] QString otherLanguageOf(const QString& language, const QString& text) const;
  // Whether `word` is a word of some text of `language`'s tables (a brand
  // named in a sentence, for one).
  [[nodiscard]] bool usesWord(const QString& language, const QString& word) const;
  // The wire name of a value of a platform enumeration ("pending").
  [[nodiscard]] bool isWireName(const QString& word) const { return wireNames_.contains(word); }
  // The name of a platform enumeration ("OrderStatus").
  [[nodiscard]] bool isTypeName(const QString& word) const { return typeNames_.contains(word); }

 private:
  std::map<QString, QSet<QString>> texts_;
  std::map<QString, QSet<QString>> own_;  // each language's tables alone
  std::map<QString, QSet<QString>> words_;
  QSet<QString> wireNames_;
  QSet<QString> typeNames_;
};

}  // namespace layout_audit
