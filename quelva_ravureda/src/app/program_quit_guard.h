#pragma once
// Quitting keeps unsaved edits: a close of the main window (its close
// button, and Qt's quit, which closes every window first) asks the router's
// leave guard, the question a page with unsaved edits asks before it is
// left; an answer of no keeps the window and the page as they were. A quit
// that the program starts itself (the self-update's restart) asks first,
// through quitWhenAllowed, and then closes without a second question.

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

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QCoro::Task<void> closeWhenAllowed();

  QPointer<QWidget> window_;
  Router& router_;
  // Set while a close the merchant allowed runs.
  bool passing_ = false;
};

}  // namespace ravureda
