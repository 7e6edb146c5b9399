#pragma once
// A member's rights as the merchant sees them: nine areas of the store, each
// absent, full or view only, and their translation to and from the scope
// texts the platform keeps. The picker shows a selection and reports the
// next one; its owner keeps it.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;

namespace ravureda {

class ToggleSwitch;

// The nine area keys, in display order and in the order of the written scopes.
[[nodiscard]] const QStringList& memberScopeAreaKeys();

// The selected area keys, each once, in the order they were added.
using MemberAreaSelection = QStringList;
// Area key to view only (true) or full (false or absent).
using MemberAreaFlags = QHash<QString, bool>;

struct MemberAreaScopeState {
  MemberAreaSelection selectedAreas;
  MemberAreaFlags readOnlyAreas;

  friend bool operator==(const MemberAreaScopeState&, const MemberAreaScopeState&) = default;
};

// The areas a scope list grants; "*" and "store" grant all nine in full,
// older scope names are read as their area, unknown texts are ignored.
[[nodiscard]] MemberAreaScopeState memberAreaStateFromScopes(const QStringList& scopes);
// The scopes of a selection, in area order, each once; keys that are no
// area are ignored. Empty for an empty selection.
[[nodiscard]] QStringList memberScopesFromAreaSelection(const MemberAreaSelection& selected,
                                                        const MemberAreaFlags& readOnly);
// Whether an area can be made view only ("integrations" and "team" cannot).
[[nodiscard]] bool memberAreaSupportsViewOnly(const QString& key);
// The area's title in the current language; the key itself for no area.
[[nodiscard]] QString memberAreaTitle(const QString& key);

// The picker's actions on a selection, as new values (the given ones stay).
[[nodiscard]] MemberAreaScopeState memberAreasToggled(const MemberAreaScopeState& state, const QString& key,
                                                      bool ticked);
[[nodiscard]] MemberAreaScopeState memberAreasAllSelected();

// Shows the selection it is given: a checkbox per area and, under a ticked
// area that can be view only, the "View only" switch. Every change calls the
// callbacks with the next values (selection before flags); the picker shows
// them only once its owner hands them back through setAreaState().
class MemberScopeAreaPicker final : public QWidget {
  Q_OBJECT

 public:
  using SelectionChanged = std::function<void(const MemberAreaSelection&)>;
  using FlagsChanged = std::function<void(const MemberAreaFlags&)>;

  MemberScopeAreaPicker(MemberAreaScopeState state, SelectionChanged onSelectedAreasChanged,
                        FlagsChanged onReadOnlyAreasChanged, QWidget* parent = nullptr);

  void setAreaState(MemberAreaScopeState state);
  [[nodiscard]] const MemberAreaScopeState& state() const { return state_; }

  [[nodiscard]] QCheckBox* areaCheck(const QString& key) const;
  // The area's view-only switch; shown only under a ticked area.
  [[nodiscard]] ToggleSwitch* viewOnlySwitch(const QString& key) const;
  [[nodiscard]] QPushButton* selectAllButton() const { return selectAll_; }
  [[nodiscard]] QPushButton* clearAllButton() const { return clearAll_; }

 private:
  struct AreaRow {
    QString key;
    QCheckBox* check = nullptr;
    QLabel* subtitle = nullptr;
    QWidget* viewOnlyRow = nullptr;
    ToggleSwitch* viewOnly = nullptr;
    QLabel* viewOnlyTitle = nullptr;
    QLabel* viewOnlySubtitle = nullptr;
  };
  void hand(const MemberAreaScopeState& next, bool selectionToo);
  void applyTexts();

  MemberAreaScopeState state_;
  SelectionChanged onSelected_;
  FlagsChanged onFlags_;
  QLabel* title_;
  QLabel* hint_;
  QPushButton* selectAll_;
  QPushButton* clearAll_;
  QList<AreaRow> rows_;
};

}  // namespace ravureda
