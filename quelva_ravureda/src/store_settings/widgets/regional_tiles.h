#pragma once
// The rows of the modular regional editors (languages, countries,
// currencies): the square badge, the names, the tile of a selected entry with
// its "Default" chip and menu, and the candidate row of the add panels.

#include <QString>

#include <functional>

class QLabel;
class QWidget;

namespace ravureda {

// A 40-pixel rounded square holding `text` (bold unless `large`, which draws
// it bigger, as for a flag). `strong` uses the primary colour, for the
// default row whose own tint is the primary container.
[[nodiscard]] QLabel* regionalBadge(const QString& text, bool strong = false, bool large = false);

// The title over the subtitle, both data shown as plain text; `rtlBadge`
// adds the small "RTL" badge after the subtitle.
[[nodiscard]] QWidget* regionalNames(const QString& title, const QString& subtitle, bool rtlBadge = false);

struct RegionalTileOptions {
  bool isDefault = false;
  bool saving = false;
  // The menu's "Set as Default" text; the entry shows only on another row.
  QString setDefaultText;
  std::function<void()> onSetDefault;
  // Absent: no "Delete" entry.
  std::function<void()> onRemove;
};

// One selected entry: tinted and outlined when it is the default, with the
// star chip "Default" and the three-dot menu (disabled while saving). Takes
// `badge` and `names`; the tile's object name is `objectName`.
[[nodiscard]] QWidget* regionalTile(const QString& objectName, QWidget* badge, QWidget* names,
                                    const RegionalTileOptions& options);

// A candidate of an add panel: badge, names and a small filled "Add" button
// that picks it.
[[nodiscard]] QWidget* regionalCandidateRow(const QString& objectName, QWidget* badge, QWidget* names,
                                            std::function<void()> select);

// A thin busy bar under the list while a save runs.
[[nodiscard]] QWidget* regionalSavingBar(const QString& objectName);

}  // namespace ravureda
