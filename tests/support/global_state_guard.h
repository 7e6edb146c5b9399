#pragma once
// What the application holds for every window at once, checked around each
// test: the layout direction, the default locale, the font, the palette, the
// style and its sheet, the top-level windows on screen, the open popup and
// the modal window; a test program adds what its own code holds so (the
// interface language, the theme) with registerGlobalState.
//
// Rule: a test leaves the application as it found it. The guard reads every
// registered state as a test starts and again once its fixture is gone; a
// state that differs is told, naming the test, the state and both values,
// and is put back (its restore is called with the value read at the start),
// so that the next test starts as this one did: what one test leaves never
// reaches a later one of the same process, and each fixture sets what it
// reads. A window left on screen is closed and a popup left open is closed.
// A state left changed fails its test, in every test program; with
// QUELVA_GLOBAL_STATE=tell in the environment the guard only tells it on the
// error output, on a line that starts with "[ LEFT     ]" (to list every
// leak of a whole run at once).

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace test_support {

struct GlobalState {
  // Shown in the failure.
  QString name;
  // The state as text: two reads of the same state give the same text.
  std::function<QString()> read;
  // Puts the state of `value` (a text `read` gave) back.
  std::function<void(const QString& value)> restore;
};

// Adds `state` to those checked around every test of the program. Call it
// before the tests run (a static registrar in the program's sources).
void registerGlobalState(GlobalState state);

// Puts the guard among the test listeners (test_main.cpp does it for every
// program).
void installGlobalStateGuard();

// Every state the guard checks, the application's own first, then the
// registered ones in their order.
[[nodiscard]] const std::vector<GlobalState>& globalStates();
// Each state's value now, in that order.
[[nodiscard]] QStringList readGlobalStates();
// The indexes of the states that differ from `atStart` (readGlobalStates).
[[nodiscard]] std::vector<size_t> changedGlobalStates(const QStringList& atStart);
// Puts those states back as `atStart` holds them.
void restoreGlobalStates(const QStringList& atStart, const std::vector<size_t>& changed);

// The indexes of the states that differ from `atStart` and that a fixture
// puts back: every state but the windows on screen and the open popup, which
// a test mends by deleting what it showed (the guard still tells those).
[[nodiscard]] std::vector<size_t> changedSettings(const QStringList& atStart);

// Reads every state as it is made and puts back, as it goes, the settings
// (changedSettings) that changed meanwhile: a fixture that sets a language, a
// direction or a look for its screen holds one, as its first member, and
// leaves the application as it found it. The common fixtures hold one
// (FakePlatformTest, the router's, the render fixtures', the shared views'
// window), so that a test built on them may set any language or look and
// need not put it back.
//
// Keepers nest. One that goes while a newer one lives (a window replaced by
// the next one, a std::unique_ptr assigned anew: the new window is made
// before the old one goes) puts nothing back, which would undo what the
// newer one's owner set, and hands what it read to the newer one, which puts
// it back when it goes.
class KeptGlobalStates {
 public:
  KeptGlobalStates();
  ~KeptGlobalStates();
  KeptGlobalStates(const KeptGlobalStates&) = delete;
  KeptGlobalStates& operator=(const KeptGlobalStates&) = delete;

 private:
  QStringList kept_;
};

}  // namespace test_support
