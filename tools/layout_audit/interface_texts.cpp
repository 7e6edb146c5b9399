/*
 * Builds the sets of known texts, words and enumeration names once, in load, and then answers
 * lookups from them. The JSON tables of each language are flattened into a set of trimmed strings,
 * and words are cut from that set. Enumeration names come from matching macro declarations in
 * header text, with no C++ parsing. The lookups only read these sets, and an unknown language
 * simply holds nothing.
 */
#include "tools/layout_audit/interface_texts.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <stdexcept>

namespace layout_audit {

namespace {

// Walks nested objects and arrays down to their strings; keys, numbers, booleans and nulls are
// dropped. Strings are trimmed here because holds and otherLanguageOf trim what they look up, so
// both sides must agree.
void collectTableTexts(const QJsonValue& value, QSet<QString>& into) {
  if (value.isString()) {
    into.insert(value.toString().trimmed());
  } else if (value.isArray()) {
    for (const QJsonValue& item : value.toArray()) collectTableTexts(item, into);
  } else if (value.isObject()) {
    const QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) collectTableTexts(it.value(), into);
  }
}

QSet<QString> readLanguageTexts(const QString& folder) {
  QSet<QString> texts;
  const QDir dir(folder);
  const QStringList files = dir.entryList({QStringLiteral("*.json")}, QDir::Files);
  if (files.isEmpty()) throw std::runtime_error(("no text tables in " + folder).toStdString());
  for (const QString& name : files) {
    QFile file(dir.filePath(name));
    if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error(("cannot read " + file.fileName()).toStdString());
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError)
      throw std::runtime_error(("cannot read " + file.fileName() + ": " + error.errorString()).toStdString());
    collectTableTexts(document.object(), texts);
  }
  return texts;
}

QSet<QString> wordsOfTexts(const QSet<QString>& texts) {
  // Hyphens and underscores stay inside a word and case is kept: "Sign-in, now!" gives "Sign-in"
  // and "now".
  static const QRegularExpression separators(QStringLiteral("[^\\p{L}\\p{N}_\\-]+"));
  QSet<QString> words;
  for (const QString& text : texts)
    for (const QString& word : text.split(separators, Qt::SkipEmptyParts)) words.insert(word);
  return words;
}

}  // namespace

InterfaceTexts InterfaceTexts::load(const QString& textsDir, const QString& sourceDir) {
  InterfaceTexts known;
  const QSet<QString> arabic = readLanguageTexts(textsDir + QStringLiteral("/ar"));
  for (const QString& language : {QStringLiteral("ar"), QStringLiteral("en"), QStringLiteral("fr")}) {
    QSet<QString> texts = language == u"ar" ? arabic : readLanguageTexts(textsDir + u'/' + language);
    // Copied before the Arabic texts are united in, since otherLanguageOf must find a text only
    // under a language whose own tables have it.
    known.own_[language] = texts;
    // A text that English or French leaves out is shown in Arabic.
    if (language != u"ar") texts.unite(arabic);
    known.words_[language] = wordsOfTexts(texts);
    known.texts_[language] = std::move(texts);
  }
  // QUELVA_ENUM(Name, a, b, c): the type's name and its values' wire names
  // (a trailing underscore is not sent).
  static const QRegularExpression declaration(QStringLiteral("QUELVA_ENUM\\(\\s*(\\w+)\\s*,([^)]*)\\)"));
  // For example, QUELVA_ENUM(Status, open, new_) adds the type name "Status" and the wire names
  // "open" and "new". The value list ends at the first closing parenthesis and may span lines.
  for (const QString& folder : {QStringLiteral("quelva"), QStringLiteral("quelva_ravureda")}) {
    QDirIterator headers(sourceDir + u'/' + folder, {QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
    while (headers.hasNext()) {
      QFile file(headers.next());
      if (!file.open(QIODevice::ReadOnly)) continue;
      const QString source = QString::fromUtf8(file.readAll());
      for (auto match = declaration.globalMatch(source); match.hasNext();) {
        const auto found = match.next();
        if (found.captured(1) == u"Name") continue;  // the macro's own definition
        known.typeNames_.insert(found.captured(1));
        for (QString value : found.captured(2).split(u',', Qt::SkipEmptyParts)) {
          value = value.trimmed();
          // Only one trailing underscore is cut, so "a__" becomes "a_".
          if (value.endsWith(u'_')) value.chop(1);
          if (!value.isEmpty()) known.wireNames_.insert(value);
        }
      }
    }
  }
  return known;
}

bool InterfaceTexts::holds(const QString& language, const QString& text) const {
  const auto it = texts_.find(language);
  return it != texts_.end() && it->second.contains(text.trimmed());
}

QString InterfaceTexts::otherLanguageOf(const QString& language, const QString& text) const {
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty() || holds(language, trimmed)) return {};
  // The map is walked in key order, so a text that both English and French have, but Arabic lacks,
  // is reported as "en" when asked about "ar".
  for (const auto& [other, texts] : own_)
    if (other != language && texts.contains(trimmed)) return other;
  return {};
}

bool InterfaceTexts::usesWord(const QString& language, const QString& word) const {
  const auto it = words_.find(language);
  return it != words_.end() && it->second.contains(word);
}

}  // namespace layout_audit
