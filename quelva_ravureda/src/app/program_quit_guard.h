#pragma once
// Quitting keeps unsaved edits. Every editor of the program (a page, a
// sheet, a wizard, a form dialog or panel) answers one contract, DraftHolder
// of open_drafts.h (form dialogs and panels get it from their base, and a
// route the route table marks as an editor shows only a page that answers
// it), so no editor can be added that quitting or leaving would pass by.
//
// A close of the main window (its close button, and Qt's quit, which closes
// every window first) asks once about every open editor that holds a draft,
// naming what would be lost; leaving a page (the sidebar, back, a link,
// another store, signing out) asks the router's one leave question about the
// same drafts. An answer of no keeps the window and every draft as they
// were. A quit that the program starts itself (the self-update's restart)
// asks first, through quitWhenAllowed, and then closes without a second
// question.

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

namespace ravureda {

class Router;

class ProgramQuitGuard final : public QObject {
  Q_OBJECT

 public:
  // Watches the closes of `window`. `router` outlives the guard.
  ProgramQuitGuard(QWidget& window, Router& router, QObject* parent = nullptr);
  ~ProgramQuitGuard() override;

  // Runs `quit` once the leave guard lets the program go; the closes that
  // `quit` brings about while it runs pass without asking. False, with
  // nothing run, when the merchant stays (or a question already shows).
  QCoro::Task<bool> quitWhenAllowed(std::function<void()> quit);
  // The question about the open drafts shows, until it has been answered
  // and has gone.
  [[nodiscard]] bool isAsking() const { return asking_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QCoro::Task<void> closeWhenAllowed();
  // Something would be lost by quitting now, or a page asks before it goes.
  [[nodiscard]] bool mayLoseWork() const;
  // The one question; true when the program may go.
  QCoro::Task<bool> askToQuit();

  QPointer<QWidget> window_;
  Router& router_;
  // Set while a close the merchant allowed runs.
  bool passing_ = false;
  // Set while the question about the drafts shows.
  bool asking_ = false;
};

}  // namespace ravureda
