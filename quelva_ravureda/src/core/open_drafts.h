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

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

namespace ravureda {

class OpenDrafts final {
 public:
  // What would be lost now, in the current language; empty while nothing is.
  using Describe = std::function<QString()>;

  static OpenDrafts& instance();

  // `editor` answers with `describe` until it is destroyed or withdraws;
  // a second call replaces its answer.
  void add(QObject* editor, Describe describe);
  void remove(QObject* editor);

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
  QList<Entry> entries_;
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
