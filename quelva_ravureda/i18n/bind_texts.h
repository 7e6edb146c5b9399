#pragma once
// The one way a view follows the interface's language. The root applies a new
// language to the whole application (applyLocaleToApplication) only once the
// texts, the number and date formats and the layout direction are all the new
// ones, and that sends every widget one QEvent::LanguageChange. A view that
// sets its texts once (labels, tooltips, placeholders, menu entries, cached
// or painted strings) binds that setting with bindTexts; a view that reads the
// texts while it paints binds its repaint (and the clearing of any cache).

#include <functional>

class QWidget;

namespace ravureda {

// Runs `apply` now and again on every language change while `widget` lives.
void bindTexts(QWidget* widget, std::function<void()> apply);
// Runs `apply` on every language change only: for texts the constructor
// already set, or a binding whose first run must wait for the widget's parts.
void onLanguageChange(QWidget* widget, std::function<void()> apply);

}  // namespace ravureda
