#pragma once
// The later steps of the wizards the audit opens: each is seen as the
// merchant reaches it, by the wizard's own moves from its first page.

#include <QString>
#include <QStringList>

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
// its route: its product list ("select"), or for the importers of whole
// shops the review of the chosen ones ("review").
[[nodiscard]] QStringList importSteps(const QString& importer);

// Takes the wizard on the settled screen (the top-up sheet, an importer, the
// image prompt wizard, else the landing-page wizard) to `step` (one of the above) and settles; throws when
// no wizard is shown or it does not get there.
void reachStep(screen_session::ScreenSession& session, const QString& step);

}  // namespace layout_audit
