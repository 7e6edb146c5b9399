#include "tools/layout_audit/audit_steps.h"

#include "quelva_ravureda/src/auth/payment_method_dialog.h"
#include "quelva_ravureda/src/auth/top_up_bloc.h"
#include "quelva_ravureda/src/orders/list/views/product_landing_page/wizard/product_landing_page_wizard_view.h"
#include "quelva_ravureda/src/stores/views/product/widgets/product_image_prompt_wizard/product_image_prompt_wizard_view.h"
#include "quelva_ravureda/src/tools/import/views/import_view_kit.h"
#include "testing/fake_platform/fake_platform.h"
#include "tools/screen_session/screen_session.h"
#include "tools/screen_session/screen_settle.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QWidget>

#include <chrono>
#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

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

QStringList importSteps(const QString& importer) {
  // A run's products leave the sample store with the step (KeptCollections).
  if (importer == u"foorweb" || importer == u"storeino")
    return {QStringLiteral("select"), QStringLiteral("review"), QStringLiteral("run")};
  return {QStringLiteral("select"), QStringLiteral("confirm"), QStringLiteral("run")};
}

QStringList leaderboardSteps() { return {QStringLiteral("podium")}; }

QStringList listEndSteps() { return {QStringLiteral("end")}; }

QStringList stickerSteps() { return {QStringLiteral("stickers")}; }

QStringList collectionsWrittenBy(const QString& step) {
  if (step == u"run") return {QStringLiteral("products"), QStringLiteral("categories"), QStringLiteral("storage_objects")};
  if (step == u"podium") return {QStringLiteral("orders"), QStringLiteral("users")};
  return {};
}

KeptCollections::KeptCollections(fake_platform::FakePlatform& platform, const QStringList& collections)
    : platform_(platform) {
  for (const QString& name : collections)
    if (platform.hasCollection(name)) kept_.emplace(name, platform.collection(name));
}

KeptCollections::~KeptCollections() {
  for (auto& [name, records] : kept_) platform_.setCollection(name, std::move(records));
}

QStringList imagePromptSteps() { return {QStringLiteral("customize"), QStringLiteral("apply")}; }

namespace {

// The shown widget of that object name in `window`: a page left from an
// earlier visit may linger there hidden.
QWidget* shownChild(QWidget& window, const QString& name) {
  for (QWidget* child : window.findChildren<QWidget*>(name))
    if (child->isVisible()) return child;
  return nullptr;
}

// A tap at `at` on `widget`, as the merchant's click gives it.
void tapAt(QWidget* widget, QPointF at) {
  for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
  }
}

// A tap at the middle of `widget`.
void tap(QWidget* widget) { tapAt(widget, QRectF(widget->rect()).center()); }

// The image prompt wizard's road to `step`: its first template, then Next
// (and Next again to the apply step, which starts the generation).
void reachImagePromptStep(screen_session::ScreenSession& session, ravureda::ProductImagePromptWizardView& wizard,
                          const QString& step) {
  using ravureda::ProductImagePromptStep;
  if (!imagePromptSteps().contains(step)) throw std::logic_error(("no image prompt step " + step).toStdString());
  QWidget* card = nullptr;
  for (QWidget* child : wizard.findChildren<QWidget*>())
    if (child->objectName().startsWith(QStringLiteral("promptWizardTemplate_")) && child->isVisible()) {
      card = child;
      break;
    }
  if (!card) throw screen_session::SessionFailure("the image prompt wizard lists no template");
  tap(card);
  session.settle();
  (void)wizard.bloc().handleNext();
  if (step == u"apply") {
    session.settle();
    (void)wizard.bloc().handleNext();
  }
  session.settle();
  const ProductImagePromptStep wanted = step == u"apply" ? ProductImagePromptStep::apply : ProductImagePromptStep::customize;
  if (wizard.bloc().state().step != wanted)
    throw screen_session::SessionFailure(("the image prompt wizard did not reach " + step).toStdString());
}

// An address of the sample shops the platform reads, for each importer.
const std::map<QString, QString>& importAddresses() {
  static const std::map<QString, QString> addresses = {
      {QStringLiteral("WooCommerceImportView"), QStringLiteral("https://shop.example")},
      {QStringLiteral("YouCanImportView"), QStringLiteral("https://shop.example")},
      {QStringLiteral("FoorwebImportView"), QStringLiteral("https://myshop.foorweb.com")},
      {QStringLiteral("StoreinoImportView"), QStringLiteral("https://atlas.storeino.com")},
      {QStringLiteral("LightfunnelsImportView"),
       QStringLiteral("https://atlas.lightfunnels.com/products/sneaker\nhttps://atlas.lightfunnels.com/products/hoodie")},
  };
  return addresses;
}

// Presses the importer's button `name`, as the merchant's click does.
void pressImportButton(QWidget& importer, const char* name) {
  // The importer's own first, then the window's (a dialog over it).
  auto* button = importer.findChild<QPushButton*>(QString::fromLatin1(name));
  if (!button) button = importer.window()->findChild<QPushButton*>(QString::fromLatin1(name));
  if (!button || !button->isVisible() || !button->isEnabled())
    throw screen_session::SessionFailure("the importer offers no " + std::string(name));
  tap(button);
}

// Types `address` into the importer's field and asks for its products:
// Enter in the field, or the check button of the importer of links.
void typeImportAddress(ravureda::ImportStepsView& importer, const QString& address) {
  if (auto* field = importer.findChild<QLineEdit*>(QStringLiteral("importUrlField"))) {
    field->setText(address);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(field, &press);
  } else if (auto* links = importer.findChild<QPlainTextEdit*>(QStringLiteral("importLinksField"))) {
    links->setPlainText(address);
    pressImportButton(importer, "importPrimaryAction");
  } else {
    throw screen_session::SessionFailure("the importer has no address field");
  }
}

// The importer's road to `step`: its sample address typed; for the review,
// every product chosen, then Next.
void reachImportStep(screen_session::ScreenSession& session, ravureda::ImportStepsView& importer, const QString& step) {
  const auto address = importAddresses().find(importer.objectName());
  if (address == importAddresses().end())
    throw std::logic_error(("the audit has no sample shop for " + importer.objectName()).toStdString());
  // The page stays when the same route is opened again: back to its list.
  for (int back = importer.currentStep(); back > 1; --back) {
    auto* button = importer.findChild<QPushButton*>(QStringLiteral("importBack"));
    if (!button) button = importer.findChild<QPushButton*>(QStringLiteral("importPrevious"));
    if (!button || !button->isVisible()) throw screen_session::SessionFailure("the importer shows no way back");
    tap(button);
    session.settle();
  }
  if (importer.currentStep() == 0) typeImportAddress(importer, address->second);
  session.settle();
  if (importer.currentStep() != 1) throw screen_session::SessionFailure("the importer did not list the shop's products");
  if (step == u"select") return;
  // Every product chosen: by the importer's button, else tile by tile.
  const auto* primary = importer.findChild<QPushButton*>(QStringLiteral("importPrimaryAction"));
  if (auto* all = importer.findChild<QPushButton*>(QStringLiteral("importSelectAll")); all && all->isVisible()) {
    pressImportButton(importer, "importSelectAll");
  } else if (auto* grid = importer.findChild<QListView*>(QStringLiteral("importProductGridView"));
             grid && primary && !primary->isEnabled()) {
    // None chosen yet (a page seen again keeps its choice).
    for (int row = 0; row < grid->model()->rowCount(); ++row)
      tapAt(grid->viewport(), QRectF(grid->visualRect(grid->model()->index(row, 0))).center());
  }
  session.settle();
  const bool shop = importer.findChild<QPushButton*>(QStringLiteral("importNext")) != nullptr;
  if (shop) {
    // The review of the chosen products, then the run from it.
    pressImportButton(importer, "importNext");
    session.settle();
    if (importer.currentStep() != 2) throw screen_session::SessionFailure(("the importer did not reach " + step).toStdString());
    if (step == u"review") return;
    pressImportButton(importer, "importStart");
  } else {
    // The question before the run, then its answer.
    pressImportButton(importer, "importPrimaryAction");
    session.settle();
    if (step == u"confirm") {
      if (!importer.window()->findChild<QPushButton*>(QStringLiteral("confirmDialogConfirm")))
        throw screen_session::SessionFailure("the importer asked nothing before its run");
      return;
    }
    pressImportButton(importer, "confirmDialogConfirm");
  }
  QPointer<ravureda::ImportStepsView> still(&importer);
  const auto ended = [&] {
    // The importer of links leaves for the products once its run is over.
    if (!still) return true;
    if (!shop) return still->currentStep() == 2;
    const auto* done = still->findChild<QWidget*>(QStringLiteral("importImportedLine"));
    return done && done->isVisible();
  };
  if (!session.settler().runUntil(ended, session.deadline()))
    throw screen_session::SessionFailure("the import run did not end");
  session.settle();
}

// The leaderboard over confirmers enough for its podium: the store's orders
// shared out among five of them, unevenly, then the list refreshed as the
// merchant's tap does.
void reachPodium(screen_session::ScreenSession& session, QWidget& leaderboard) {
  fake_platform::FakePlatform& platform = session.platform();
  const std::vector<std::pair<const char*, const char*>> confirmers = {
      {"usr_merchant01", nullptr},
      {"usr_confirmer01", nullptr},
      {"usr_confirmer02", "Karim Boudiaf"},
      {"usr_confirmer03", "سارة بن يوسف"},
      {"usr_confirmer04", "Nour El Houda Bensalah-Medjdoub"},
  };
  for (const auto& [id, name] : confirmers)
    if (name) platform.putRecord(QStringLiteral("users"), {{"id", id}, {"name", QString::fromUtf8(name).toStdString()}});
  // Shares of 6, 5, 4, 3 and 2 in every twenty orders: no two tie.
  constexpr int kShares[] = {0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 4, 4};
  int n = 0;
  for (auto& order : platform.mutableCollection(QStringLiteral("orders")))
    order["confirmerId"] = confirmers[std::size_t(kShares[n++ % 20])].first;
  auto* refresh = leaderboard.findChild<QWidget*>(QStringLiteral("leaderboardRefresh"));
  if (!refresh) throw screen_session::SessionFailure("the leaderboard has no refresh");
  tap(refresh);
  // The refreshed list comes back from the platform when it does: on a busy
  // machine later than a quiet moment of the window.
  const QPointer<QWidget> still(&leaderboard);
  const auto shown = [&] {
    const auto* podium = still ? still->findChild<QWidget*>(QStringLiteral("leaderboardPodium")) : nullptr;
    return podium && podium->isVisible();
  };
  if (!session.settler().runUntil(shown, session.deadline()))
    throw screen_session::SessionFailure("the leaderboard shows no podium");
  session.settle();
}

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

// Where the bars stood before a list was scrolled to its end.
std::vector<std::pair<QPointer<QScrollBar>, int>> barsAtRest;

// Every shown page and list of the window scrolled to its end; again while
// what comes at the end moves the end on, after a look at what came (a list
// that loads its next page at its end takes a pause between two loads).
void scrollEveryListToItsEnd(screen_session::ScreenSession& session) {
  barsAtRest.clear();
  for (QAbstractScrollArea* area : session.window().findChildren<QAbstractScrollArea*>())
    if (area->isVisible()) barsAtRest.emplace_back(area->verticalScrollBar(), area->verticalScrollBar()->value());
  for (int pass = 0; pass < 4; ++pass) {
    bool moved = false;
    for (QAbstractScrollArea* area : session.window().findChildren<QAbstractScrollArea*>()) {
      QScrollBar* bar = area->verticalScrollBar();
      if (!area->isVisible() || bar->value() == bar->maximum()) continue;
      bar->setValue(bar->maximum());
      moved = true;
    }
    session.settle();
    if (!moved) return;
    session.settler().pause(std::chrono::seconds(2));
  }
}

}  // namespace

void leaveStep(screen_session::ScreenSession& session, const QString& step) {
  if (!listEndSteps().contains(step)) return;
  for (const auto& [bar, value] : barsAtRest)
    if (bar) bar->setValue(value);
  barsAtRest.clear();
  session.settle();
}

void reachStep(screen_session::ScreenSession& session, const QString& step) {
  if (listEndSteps().contains(step)) {
    scrollEveryListToItsEnd(session);
    return;
  }
  if (stickerSteps().contains(step)) {
    // The editor as the image field opens it, with its action bars (a field
    // of the screen may be uploading what an earlier visit edited), then, as
    // the merchant goes, its sticker action and the page's library tab.
    session.openImageEditor(true);
    for (const char* name : {"imageEditorAction_stickers", "stickerPageTab1"}) session.press(QString::fromLatin1(name));
    return;
  }
  if (auto* topUp = session.window().findChild<ravureda::PaymentMethodDialog*>()) {
    reachTopUpStep(session, topUp->bloc(), step);
    return;
  }
  if (auto* importer = session.window().findChild<ravureda::ImportStepsView*>()) {
    const QStringList known{QStringLiteral("select"), QStringLiteral("confirm"), QStringLiteral("review"),
                            QStringLiteral("run")};
    if (!known.contains(step)) throw std::logic_error(("no import step " + step).toStdString());
    reachImportStep(session, *importer, step);
    return;
  }
  if (auto* leaderboard = shownChild(session.window(), QStringLiteral("LeaderboardView"))) {
    if (!leaderboardSteps().contains(step)) throw std::logic_error(("no leaderboard step " + step).toStdString());
    reachPodium(session, *leaderboard);
    return;
  }
  if (auto* prompt = session.window().findChild<ravureda::ProductImagePromptWizardView*>()) {
    reachImagePromptStep(session, *prompt, step);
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
