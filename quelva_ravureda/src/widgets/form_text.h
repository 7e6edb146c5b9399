#pragma once
// A text a view words when it draws it: the table's text in the language of
// the moment, asked for again on every change of language, or a fixed text
// (data, or a text the caller words itself). The form shells, the panels and
// the integration cards take their own texts as FormText and bind them with
// bindTexts, so that a caller's `[] { return texts().title(); }` follows a
// switch of language while the view stays open.

#include <QString>

#include <functional>
#include <type_traits>
#include <utility>

namespace ravureda {

class FormText {
 public:
  FormText() = default;
  FormText(QString fixed) : fixed_(std::move(fixed)) {}
  template <typename Word>
    requires std::is_invocable_r_v<QString, const Word&> && (!std::is_convertible_v<Word, QString>)
  FormText(Word word) : word_(std::move(word)) {}

  [[nodiscard]] QString text() const { return word_ ? word_() : fixed_; }
  [[nodiscard]] bool isEmpty() const { return text().isEmpty(); }
  // True for a table's text, which a change of language words again.
  [[nodiscard]] bool followsLanguage() const { return static_cast<bool>(word_); }

 private:
  std::function<QString()> word_;
  QString fixed_;
};

}  // namespace ravureda
