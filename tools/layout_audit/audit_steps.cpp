#include "tools/layout_audit/audit_steps.h"

#include "quelva_ravureda/src/auth/payment_method_dialog.h"
#include "quelva_ravureda/src/auth/top_up_bloc.h"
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

QStringList topUpSteps() {
  return {QStringLiteral("automatic:2"), QStringLiteral("automatic:2.5"), QStringLiteral("manual:2"),
          QStringLiteral("manual:3")};
}

namespace {

// The top-up's road to `step`: the road chosen on step 1, its first card and
// an amount its limits take on step 2.
void reachTopUpStep(screen_session::ScreenSession& session, ravureda::TopUpBloc& bloc, const QString& step) {
  namespace event = ravureda::top_up_event;
  using ravureda::PaymentStep;
  const QStringList parts = step.split(u':');
  const bool manual = parts.value(0) == u"manual";
  const QString target = parts.value(1);
  if (!topUpSteps().contains(step)) throw std::logic_error(("no top-up step " + step).toStdString());
  bloc.add(event::ChooseType{manual ? ravureda::PaymentType::manual : ravureda::PaymentType::automatic});
  bloc.add(event::Proceed{});
  session.settle();
  const ravureda::PaymentMethodDialogModel& model = bloc.state().model;
  if (manual && !model.manualCards().isEmpty()) bloc.add(event::ChooseManual{model.manualCards().first()});
  if (!manual && !model.automaticCards().isEmpty()) bloc.add(event::ChooseGateway{model.automaticCards().first()});
  session.settle();
  if (target != u"2") {
    for (const char* amount : {"5000", "1000", "20000", "100", "50"}) {
      if (bloc.state().model.validateAmount(QString::fromLatin1(amount))) continue;
      bloc.add(event::AmountEdited{QString::fromLatin1(amount)});
      break;
    }
    bloc.add(event::Proceed{});
    session.settle();
  }
  const PaymentStep wanted = target == u"2" ? PaymentStep::two : target == u"3" ? PaymentStep::three : PaymentStep::twoAndHalf;
  if (bloc.state().model.step != wanted) throw screen_session::SessionFailure(("the top-up did not reach " + step).toStdString());
}

}  // namespace

void reachStep(screen_session::ScreenSession& session, const QString& step) {
  if (auto* topUp = session.window().findChild<ravureda::PaymentMethodDialog*>()) {
    reachTopUpStep(session, topUp->bloc(), step);
    return;
  }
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
