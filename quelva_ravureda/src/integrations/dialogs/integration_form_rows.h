#pragma once
// The rows that the integrations' settings forms share: a muted note and a
// switch with its title and subtitle. Texts go in as plain text, either worded
// once or as a Wording, a function that reads the tables: a row given
// Wordings words its texts again on every language change (bindTexts), so a
// page built once follows the language without building itself again.

#include <functional>

class QColor;
class QLabel;
class QString;
class QWidget;

namespace ravureda {

struct TextStyle;

class ToggleSwitch;

// Reads a text from the current tables each time it is called.
using Wording = std::function<QString()>;

// A wrapping line in the muted text colour.
[[nodiscard]] QLabel* integrationFormNote(const QString& text);
[[nodiscard]] QLabel* integrationFormNote(Wording text);
// A wrapping line of plain text in `style` and `color`.
[[nodiscard]] QLabel* integrationTextLine(const QString& text, const TextStyle& style, const QColor& color);
[[nodiscard]] QLabel* integrationTextLine(Wording text, const TextStyle& style, const QColor& color);
// The title over the subtitle at the start, the switch at the end; a press
// on the texts turns the switch. Takes `toggle`.
[[nodiscard]] QWidget* integrationSwitchRow(ToggleSwitch* toggle, const QString& title, const QString& subtitle);
// An empty `subtitle` function: the title alone.
[[nodiscard]] QWidget* integrationSwitchRow(ToggleSwitch* toggle, Wording title, Wording subtitle);

}  // namespace ravureda
