/*
 * Builds the ordered list of screens the audit goes through. auditPlan() walks the route patterns
 * first, turning each into a sample location and adding the later steps of the screens that have
 * them, then the dialogs of auditDialogs() over the routes they need, and ends with the two
 * signed-out screens. Nothing is opened here: the plan is plain data, made afresh on every call. A
 * dialog that the screen session knows but this list lacks makes the whole plan throw, so a new
 * dialog there needs an entry here too.
 */
#include "tools/layout_audit/audit_plan.h"

#include "tools/layout_audit/audit_steps.h"

#include "quelva_ravureda/src/router/route_table.h"
#include "testing/fake_platform/sample_locations.h"
#include "tools/screen_session/integration_dialogs.h"
#include "tools/screen_session/screen_session.h"

#include <QRegularExpression>

#include <map>
#include <stdexcept>

namespace layout_audit {

namespace {

struct AuditDialog {
  // Takes names that are already QStrings, as the carrier dialogs' are; the constructor below
  // turns literals into one and delegates here.
  AuditDialog(QString dialog, const char* at, QStringList given)
      : name(std::move(dialog)), location(at), arguments(std::move(given)) {}
  AuditDialog(const char* dialog, const char* at, QStringList given)
      : AuditDialog(QString::fromLatin1(dialog), at, std::move(given)) {}
  QString name;
  // Kept as a bare pointer and read only later, in auditPlan(), so it must be a string literal or
  // something else that outlives the entry.
  const char* location;
  QStringList arguments;
};

// The order of the entries is the order in which the dialogs stand in the plan. Each location
// names a store or product of the sample data, and the arguments carry the ids or the state that
// go with the dialog.
std::vector<AuditDialog> auditDialogs() {
  const QStringList order{QStringLiteral("ord_0118")};
  const QStringList orders{QStringLiteral("ord_0118"), QStringLiteral("ord_0115"), QStringLiteral("ord_0114")};
  const QStringList product{QStringLiteral("prd_001")};
  std::vector<AuditDialog> dialogs;
  for (const char* name : {"yalidine-send", "yalidine-edit", "ecotrack-send", "zrexpress-send", "maystro-send",
                           "zimou-send", "noest-send", "orderdz-send", "ecomanager-send", "ecomanager-edit",
                           "ecotrack-edit", "zrexpress-edit"})
    dialogs.push_back({name, "/stores/sto_sahel02/orders", order});
  // The bulk dialogs get three orders, where the single ones above get one.
  for (const char* name : {"yalidine-bulk", "zimou-bulk", "ecotrack-bulk", "zrexpress-bulk", "maystro-bulk",
                           "ecomanager-bulk"})
    dialogs.push_back({name, "/stores/sto_sahel02/orders", orders});
  // One entry for each state, all under the same dialog name; auditPlan() tells them apart by this
  // argument.
  for (const char* state : {"idle", "recording", "stopped", "uploading", "error"})
    dialogs.push_back({"record-audio", "/stores/sto_atlas01", {QString::fromLatin1(state)}});
  for (const char* name : {"attachment-strip", "attachment-label", "ai-output-settings", "ai-aspect-ratios", "media-picker",
                           "media-picker-browse", "media-picker-uploads", "image-field", "top-up", "color-picker"})
    dialogs.push_back({name, "/stores/sto_atlas01", {}});
  for (const char* name : {"meta-pixel-product", "tiktok-pixel-product", "payment-product", "google-sheets-product"})
    dialogs.push_back({name, "/stores/sto_sahel02", {}});
  for (const char* name : {"product-modifiers", "product-advanced", "product-shipping", "product-integrations",
                           "image-prompt"})
    dialogs.push_back({name, "/stores/sto_atlas01/products/prd_001", {}});
  for (const char* name : {"offer-form", "addon-form", "variants-wizard", "variants-option-settings"})
    dialogs.push_back({name, "/stores/sto_atlas01", product});
  dialogs.push_back({"copy-product", "/stores/sto_atlas01/products", product});
  dialogs.push_back({"domain-setup", "/stores/sto_atlas01/settings/domain", {}});
  for (const char* name : {"meta-settings", "tiktok-settings", "ai-settings", "meta-panel", "tiktok-panel", "ai-panel",
                           "meta-test-event", "tiktok-test-event", "meta-picker", "catalog-result", "pixels-inactive",
                           "ai-settings-on", "ai-settings-bare", "security-panel", "custom-fields-settings",
                           "orderdz-settings", "import-tools-panel", "google-analytics-settings",
                           "payment-settings", "payment-method-add", "payment-method-edit", "dispatcher-panel",
                           "meta-pixel-form", "custom-field-form"})
    dialogs.push_back({name, "/stores/sto_sahel02/integrations", {}});
  for (const QString& name : capture_dialogs::carrierDialogNames())
    dialogs.push_back({name, "/stores/sto_sahel02/integrations", {}});
  return dialogs;
}

}  // namespace

// Read from the route table itself, so a route added there joins the plan without a change here.
QStringList routePatterns() {
  QStringList patterns;
  for (const ravureda::RoutePattern& route : ravureda::routePatternsOf(ravureda::buildRouteTable()))
    patterns.append(route.pattern);
  return patterns;
}

std::vector<AuditScreen> auditPlan() {
  std::vector<AuditScreen> plan;
  // The later steps of `screen`, each seen on its own.
  const auto addSteps = [&plan](const AuditScreen& screen, const QStringList& steps) {
    // Each step is a copy of the base screen with its own name: "/stores/:storeId" with "stickers"
    // becomes "/stores/:storeId step stickers". The base must not be a reference into the plan,
    // since push_back may move the plan's elements while the loop still reads it.
    for (const QString& step : steps) {
      AuditScreen later = screen;
      later.name += QStringLiteral(" step ") + step;
      // reachStep() chooses its road by this exact string and throws a logic_error for one it does
      // not know, so steps should come from the lists of audit_steps.
      later.step = step;
      plan.push_back(later);
    }
  };
  for (const QString& pattern : routePatterns()) {
    // The fields are filled by position, and the step is left out, so it stays empty: the screen
    // as it first opens.
    AuditScreen screen{pattern, fake_platform::sampleLocation(pattern), {}, {}, false};
    // The sign-in screen shows to nobody signed in; it comes last, with its
    // sign-up form.
    if (pattern == u"/auth") continue;
    plan.push_back(screen);
    // The landing-page wizard's later steps, after its first, each importer
    // past its address, the leaderboard's podium, the lists under a floating
    // add button at their end, and the image editor's sticker library.
    if (pattern.endsWith(QStringLiteral("/create/wizard"))) addSteps(screen, landingWizardSteps());
    // The last segment of the pattern names the importer; importSteps() decides by it whether
    // "review" or "confirm" stands between "select" and "run".
    if (pattern.contains(QStringLiteral("/tools/import/"))) addSteps(screen, importSteps(pattern.section(u'/', -1)));
    if (pattern.endsWith(QStringLiteral("/leaderboard"))) addSteps(screen, leaderboardSteps());
    // Matching the end of the pattern keeps out longer routes, such as a single product's page.
    if (pattern.endsWith(QStringLiteral("/:storeId/products")) || pattern.endsWith(QStringLiteral("/:storeId/orders")))
      addSteps(screen, listEndSteps());
    // The image editor at its sticker library, over the store's home.
    if (pattern == u"/stores/:storeId") addSteps(screen, stickerSteps());
  }
  // Gathers the names opened below for the check after the loop. Being a set, it holds
  // "record-audio" once for its five entries.
  QSet<QString> named;
  for (const AuditDialog& dialog : auditDialogs()) {
    const QString& name = dialog.name;
    named.insert(name);
    QString shown = name;
    // Without the state, the five recordings would share one name in the findings; with it the
    // first reads "/stores/:storeId +record-audio:idle".
    if (name == u"record-audio") shown += u':' + dialog.arguments.join(u',');
    // Only the name is turned back into a pattern; the location keeps its real ids, for it is what
    // gets opened. The expression stops at the next slash, so "/stores/sto_sahel02/orders" becomes
    // "/stores/:storeId/orders".
    AuditScreen screen{QString::fromLatin1(dialog.location).replace(QRegularExpression(QStringLiteral("sto_\\w+")),
                                                                    QStringLiteral(":storeId")) +
                           QStringLiteral(" +") + shown,
                       QString::fromLatin1(dialog.location), name, dialog.arguments, false};
    // Done before the screen is copied into the plan and into its later steps, so that they all
    // carry the same name.
    screen.name.replace(QStringLiteral("prd_001"), QStringLiteral(":productId"));
    plan.push_back(screen);
    // The top-up's later steps, on each road, and the image prompt wizard's.
    if (name == u"top-up") addSteps(screen, topUpSteps());
    if (name == u"image-prompt") addSteps(screen, imagePromptSteps());
  }
  // Every dialog that capture_screen opens is visited.
  for (const QString& name : screen_session::ScreenSession::dialogNames())
    if (!named.contains(name)) throw std::logic_error(("the audit does not open the dialog " + name).toStdString());
  // The only entries marked as signed out. The second differs from the first by its query alone,
  // which opens the sign-up form.
  plan.push_back({QStringLiteral("/auth"), QStringLiteral("/auth"), {}, {}, true});
  plan.push_back({QStringLiteral("/auth?form=signup"), QStringLiteral("/auth?form=signup"), {}, {}, true});
  return plan;
}

}  // namespace layout_audit
