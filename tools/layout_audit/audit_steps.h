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

// Takes the wizard on the settled screen (the top-up sheet, else the
// landing-page wizard) to `step` (one of the above) and settles; throws when
// no wizard is shown or it does not get there.
void reachStep(screen_session::ScreenSession& session, const QString& step);

}  // namespace layout_audit
