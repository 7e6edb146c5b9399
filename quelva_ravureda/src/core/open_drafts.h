#pragma once
// What the merchant has typed or chosen and not saved, in every open editor
// (a page, a sheet, a wizard, a form dialog): each editor names its draft
// while it holds one. This is the one contract of every editor, and the one
// question asked from it:
//
// - An editor derives from DraftHolder (or, for the form dialogs and panels,
//   gets the same from FormDialog / FormPanel) and answers unsavedDraft():
//   empty while nothing would be lost, else the line naming what would.
// - Quitting (the program's quit guard) asks once about every line there is.
// - Leaving (a press in the sidebar, back, a link, another store, signing
//   out) asks the router's one leave question, naming the same lines, with
//   the same answers: Cancel stays with every draft as it was, a dismissed
//   question counts as Cancel, Confirm leaves and drops them.
// - A route the route table marks as an editor shows only a page that is a
//   DraftHolder; the router refuses any other (see Route::editor).
// - An editor with no model of its own to compare with (every modal overlay:
//   a dialog, a panel, a sheet, from their base) is watched instead: it holds
//   a draft from the merchant's first edit of one of its fields until it
//   closes or saves. An editor inside it that answers for itself answers for
//   what lies inside it, so one draft is named once. Every overlay says which
//   it is, where it is made or in its class: it names its draft by the title
//   it shows (ModalOverlay::nameDraft), or it holds nothing a merchant could
//   lose (a viewer, a progress, a search, a picker whose choice applies at
//   once) and says so (ModalOverlay::holdsNoDraft) with the reason beside it.
// - The watch knows the standard fields by their kind. A control of the
//   program's own through which the merchant changes a value (a colour
//   chosen in the picker, an entry picked from a menu of its own, a picture
//   uploaded) announces each change the merchant makes with markEdited(this);
//   what the program sets by itself announces nothing. The colour picker
//   announces its choice for the control it was opened for (pickColor).
//
// scripts/editor-contract (run as a test) lists every dialog, panel and page
// of the sources and fails for one that answers in none of these ways and is
// not on its short list of those that edit nothing, and for an overlay that
// neither names its draft nor says it holds none; it lists as well every
// control of the program's own that reports a value changed, picked or
// chosen, and fails for one that does not announce it with markEdited and is
// not on its list of those that edit no draft.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace ravureda {

// Calls `edited` each time the merchant edits a field under `root`: types
// into a line or a text, picks an entry, ticks a box or turns a switch, steps
// a number. What the program fills in by itself (a form loading its values)
// is not an edit. Fields added later (a row the form grows) are watched as
// they come.
void watchEdits(QWidget* root, std::function<void()> edited);

// The merchant has just changed the value of `control`, a control that is
// none of the standard fields above: every watch around it takes this as an
// edit, at once (a control made in the same turn as the edit included).
void markEdited(QWidget* control);

class OpenDrafts final {
 public:
  // What would be lost now, in the current language; empty while nothing is.
  using Describe = std::function<QString()>;

  static OpenDrafts& instance();

  // `editor` answers with `describe` until it is destroyed or withdraws;
  // a second call replaces its answer.
  void add(QObject* editor, Describe describe);
  void remove(QObject* editor);

  // `editor` holds a draft, named by `describe`, from the merchant's next
  // edit of a field under `inputs` until remove(editor) (it closed, or it
  // saved: the edit after holds again); nothing while an editor inside it
  // answers for itself. A second call only names it anew.
  void watch(QWidget* editor, QWidget* inputs, Describe describe);
  // The watch of `editor` ends: it answers for itself, or holds nothing.
  void unwatch(QWidget* editor);

  // One line per editor that holds a draft now, in the order they opened.
  [[nodiscard]] QStringList lost() const;
  // The first editor that holds a draft now (the question shows over it);
  // null while none does.
  [[nodiscard]] QObject* firstHolding() const;

 private:
  struct Entry {
    QPointer<QObject> editor;
    Describe describe;
  };
  struct Watched {
    QPointer<QWidget> editor;
    Describe describe;
  };
  void edited(QWidget* editor);
  [[nodiscard]] QString watchedLine(QWidget* editor) const;

  QList<Entry> entries_;
  QList<Watched> watched_;
};

// The editor's side of the contract. `self` is the editor's own object (the
// widget deriving from this class): it answers from its construction to its
// destruction.
class DraftHolder {
 public:
  DraftHolder(const DraftHolder&) = delete;
  DraftHolder& operator=(const DraftHolder&) = delete;

  // What would be lost now, named in the current language; empty while
  // nothing would be.
  [[nodiscard]] virtual QString unsavedDraft() const = 0;

 protected:
  explicit DraftHolder(QObject* self);
  virtual ~DraftHolder();

 private:
  QObject* self_;
};

}  // namespace ravureda
