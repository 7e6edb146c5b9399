#pragma once
// The later steps of the wizards the audit opens: each is seen as the
// merchant reaches it, by the wizard's own moves from its first page.

#include <QString>
#include <QStringList>

#include "testing/fake_platform/http_message.h"

#include <map>

namespace fake_platform {
class FakePlatform;
}

namespace screen_session {
class ScreenSession;
}

namespace layout_audit {

// The steps of the landing-page wizard past its type step, as "WAY:N" (the
// way chosen on the type step, then N moves on).
[[nodiscard]] QStringList landingWizardSteps();
// The steps of the wallet top-up past its first, as "ROAD:STEP" (the
// automatic or the manual road, then its step: 2, 2.5 or 3).
[[nodiscard]] QStringList topUpSteps();
// The steps of the product image prompt wizard past its template step.
[[nodiscard]] QStringList imagePromptSteps();

// The steps past the address of the importer named by the last segment of
// its route: its product list ("select"); the question before an import of
// the importers of products ("confirm"), the review of the chosen ones of
// the importers of whole shops ("review"); the outcome of a run ("run").
[[nodiscard]] QStringList importSteps(const QString& importer);
// The leaderboard over a ranking of several confirmers, podium first
// ("podium"): the sample data has one.
[[nodiscard]] QStringList leaderboardSteps();

// The image editor with the action bars the image field gives it, at the
// sticker library of its sticker page ("stickers"): the page the editor's
// sticker action opens over its canvas.
[[nodiscard]] QStringList stickerSteps();

// A list under a floating add button at its end ("end"): at rest its rows
// pass under the button; at its end the list keeps room for the last one.
[[nodiscard]] QStringList listEndSteps();

// The collections of the double's sample data that `step` writes (an import
// run's products, the confirmers of the podium's orders).
[[nodiscard]] QStringList collectionsWrittenBy(const QString& step);

// Those collections as they were when made, put back when it goes: what one
// step writes is not seen by the screens after it.
class KeptCollections {
 public:
  KeptCollections(fake_platform::FakePlatform& platform, const QStringList& collections);
  ~KeptCollections();
  KeptCollections(const KeptCollections&) = delete;
  KeptCollections& operator=(const KeptCollections&) = delete;

 private:
  fake_platform::FakePlatform& platform_;
  std::map<QString, fake_platform::Json> kept_;
};

// Takes the wizard on the settled screen (the image field's editor, the top-up
// sheet, an importer, the image prompt wizard, the leaderboard, else the
// landing-page wizard) to
// `step` (one of the above) and settles; throws when no wizard is shown or it
// does not get there.
void reachStep(screen_session::ScreenSession& session, const QString& step);
// Puts back what reaching `step` moved that the screens after it would see
// (a list scrolled to its end goes back to its top).
void leaveStep(screen_session::ScreenSession& session, const QString& step);

}  // namespace layout_audit
