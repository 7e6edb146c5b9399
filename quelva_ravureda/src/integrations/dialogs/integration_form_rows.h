#pragma once
// The rows that the integrations' settings forms share: a muted note and a
// switch with its title and subtitle. Texts go in as plain text.

class QLabel;
class QString;
class QWidget;

namespace ravureda {

class ToggleSwitch;

// A wrapping line in the muted text colour.
[[nodiscard]] QLabel* integrationFormNote(const QString& text);
// The title over the subtitle at the start, the switch at the end; a press
// on the texts turns the switch. Takes `toggle`.
[[nodiscard]] QWidget* integrationSwitchRow(ToggleSwitch* toggle, const QString& title, const QString& subtitle);

}  // namespace ravureda
