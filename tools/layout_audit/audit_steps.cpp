#include "tools/layout_audit/audit_steps.h"

#include "quelva_ravureda/src/orders/list/views/product_landing_page/wizard/product_landing_page_wizard_view.h"
#include "tools/screen_session/screen_session.h"

#include <QWidget>

#include <map>
#include <stdexcept>

namespace layout_audit {

namespace {

using ravureda::ProductLandingPageWizardType;

const std::map<QString, ProductLandingPageWizardType>& landingWays() {
  static const std::map<QString, ProductLandingPageWizardType> ways = {
      {QStringLiteral("image"), ProductLandingPageWizardType::image},
      {QStringLiteral("template"), ProductLandingPageWizardType::template_},
      {QStringLiteral("ai"), ProductLandingPageWizardType::ai},
  };
  return ways;
}

}  // namespace

QStringList landingWizardSteps() {
  // The config step is the same for every way: seen once.
  return {QStringLiteral("image:1"), QStringLiteral("image:2"), QStringLiteral("image:3"), QStringLiteral("image:4"),
          QStringLiteral("template:2"), QStringLiteral("ai:2"), QStringLiteral("ai:3")};
}

void reachStep(screen_session::ScreenSession& session, const QString& step) {
  const QStringList parts = step.split(u':');
  const auto way = parts.size() == 2 ? landingWays().find(parts[0]) : landingWays().end();
  bool counted = false;
  const int moves = parts.value(1).toInt(&counted);
  if (way == landingWays().end() || !counted) throw std::logic_error(("no wizard step " + step).toStdString());
  auto* wizard = session.window().findChild<ravureda::ProductLandingPageWizardView*>();
  if (!wizard) throw screen_session::SessionFailure("no landing-page wizard on the screen");
  namespace event = ravureda::wizard_event;
  wizard->bloc().add(event::ChooseType{way->second});
  for (int i = 0; i < moves; ++i) wizard->bloc().add(event::Next{});
  session.settle();
  if (wizard->bloc().state().currentStepIndex != moves)
    throw screen_session::SessionFailure(("the wizard did not reach " + step).toStdString());
}

}  // namespace layout_audit
