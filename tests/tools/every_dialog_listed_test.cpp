// The developer tools' list of dialogs (the openers in tools/screen_session,
// walked by the layout audit, the language switch and the click harness) is
// complete: every dialog the program can open is opened by them, or says
// here why not.
//
// The rule: the program's openers are
// - the functions its headers declare or its sources define under a name
//   that says so: show or open, words, then Dialog, Panel, Sheet, Form,
//   Picker or Wizard, and words (showSendToYalidineDialog,
//   openDomainSetupPanel, openProductPickerWith);
// - and the function around every place that builds an overlay (showPanel,
//   or a new ModalOverlay, QDialog or class deriving them),
//   named "function" or "Class::function".
// Each opener is
// - called by the tools' openers (tools/screen_session, tools/layout_audit
//   name it, and its class for a member): nothing to list;
// - or reached by one of the audit's dialogs through a press or another
//   opener (kReachedThrough, with that dialog's name, which must be one the
//   tools open);
// - or not opened by the audit, with why (kNotOpenedByTheAudit): a shell
//   whose texts are its callers', a dialog that needs a device, or one that
//   has no opener in the tools yet.
// A new opener on none of them fails, and so does a line of the lists whose
// opener is gone or is now called by the tools.

#include "tools/screen_session/screen_session.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace {

struct Reached {
  const char* opener;
  const char* dialog;  // the audit's name of the dialog that reaches it
  const char* how;
};

// Openers the audit reaches without calling them by name.
const Reached kReachedThrough[] = {
    {"openCarrierSendPanel", "yalidine-send", "every carrier's send panel opens through it"},
    {"openZrexpressSendPanel", "zrexpress-send", "showSendToZrexpressDialog opens it"},
    {"openDispatchEditDialog", "ecotrack-edit", "every carrier's edit dialog opens through it"},
    {"showSendToEcomanagerDialog", "ecomanager-send", "openSendToEcomanagerDialog opens it"},
    {"showBulkSendToEcomanagerDialog", "ecomanager-bulk", "openBulkSendToEcomanagerDialog opens it"},
    {"showBulkSendToEcotrackDialog", "ecotrack-bulk", "openBulkSendToEcotrackDialog opens it"},
    {"showBulkSendToMaystroDialog", "maystro-bulk", "openBulkSendToMaystroDialog opens it"},
    {"showBulkSendToYalidineDialog", "yalidine-bulk", "openBulkSendToYalidineDialog opens it"},
    {"showBulkSendToZimouExpressDialog", "zimou-bulk", "openBulkSendToZimouExpressDialog opens it"},
    {"showBulkSendToZrexpressDialog", "zrexpress-bulk", "openBulkSendToZrexpressDialog opens it"},
    {"showCarrierPanel", "ecotrack-panel", "a tap on a carrier's card opens it"},
    {"showIntegrationSettingsPanel", "meta-settings", "every integration's settings panel opens through it"},
    {"showYalidinExpressDialog", "yalidine-settings", "the card's settings button opens it"},
    {"showMaystroDialog", "maystro-settings", "the card's settings button opens it"},
    {"showZimouDialog", "zimou-settings", "the card's settings button opens it"},
    {"showEcomanagerDialog", "ecomanager-settings", "the card's settings button opens it"},
    {"showProductIntegrationsPanel", "product-integrations", "the product editor's integrations entry opens it"},
    {"openProductImagePromptWizard", "image-prompt", "the product editor's Generate button opens it"},
    {"showProductImagePromptWizard", "image-prompt", "openProductImagePromptWizard opens it"},
    {"showAiSudioEditLabelDialog", "attachment-label", "the audit builds the same dialog over the same label"},
    {"showMethodDialog", "payment-method-add", "the payment form's add and edit buttons open it"},
    {"showSelectPixelsDialog", "meta-picker", "the account's connection opens it with its pixels"},
    {"openSetupPanel", "domain-setup", "the view's setup button opens it through openDomainSetupPanel"},
    {"carrierCard", "ecotrack-panel", "a tap on a carrier's card opens its panel through it"},
    {"openCarrierBulkDialog", "ecotrack-bulk", "the carriers' bulk dialogs open through it"},
    {"showModifierFormPanel", "offer-form", "showOfferFormPanel and showAddonFormPanel open through it"},
    {"showPixelTestEventDialog", "meta-test-event", "both pixels' test event dialogs open through it"},
    {"showProductDataPanel", "meta-pixel-product", "the product's integration dialogs open through it"},
    {"showProductPixelDialog", "meta-pixel-product", "showMetaPixelIntegrationDataEditDialog opens it"},
};

struct NotOpened {
  const char* opener;
  const char* why;
};

constexpr const char* kShell = "a shell: its texts are its callers', each caller's dialog is listed on its own";
constexpr const char* kNoOpenerYet = "no opener in tools/screen_session yet";

// Openers the audit does not open, each with why.
const NotOpened kNotOpenedByTheAudit[] = {
    {"showPanel", kShell},
    {"showIconDialog", kShell},
    {"showConfirmDialog", kShell},
    {"openConfirmDialog", kShell},
    {"showSuccessAlertDialog", kShell},
    {"showPasskeyAuthenticationDialog", "waits on the system's passkey authenticator, a device"},
    {"showPasskeyRegistrationDialog", "waits on the system's passkey authenticator, a device"},
    {"openDayPicker", kNoOpenerYet},
    {"openTimePicker", kNoOpenerYet},
    {"openRecordAudioPreviewDialog", kNoOpenerYet},
    {"showRecordAudioPreviewDialog", kNoOpenerYet},
    {"openSendMoneyDialog", kNoOpenerYet},
    {"showSendMoneyDialog", kNoOpenerYet},
    {"openStoreImagesPanel", kNoOpenerYet},
    {"showAddCustomTagDialog", kNoOpenerYet},
    {"showEditCustomTagDialog", kNoOpenerYet},
    {"showDeleteCustomTagDialog", kNoOpenerYet},
    {"showAddMemberDialog", kNoOpenerYet},
    {"showEditMemberDialog", kNoOpenerYet},
    {"showDeleteMemberDialog", kNoOpenerYet},
    {"showLeaveStoreDialog", kNoOpenerYet},
    {"showAssignDialog", kNoOpenerYet},
    {"showDispatchDialog", kNoOpenerYet},
    {"showAttributePanel", kNoOpenerYet},
    {"showCarrierWebhookDialog", kNoOpenerYet},
    {"showCarrierWizard", kNoOpenerYet},
    {"showComponentCodeEditorDialog", kNoOpenerYet},
    {"showPropsSchemaEditorDialog", kNoOpenerYet},
    {"showConfirmLogoutDialog", kNoOpenerYet},
    {"showCopyRatesDialog", kNoOpenerYet},
    {"showMaystroCopyRatesDialog", kNoOpenerYet},
    {"showCreateOrEditEmbeddedAddressDialog", kNoOpenerYet},
    {"showCreateStoreDialog", kNoOpenerYet},
    {"showDefaultShippingMethodDialog", kNoOpenerYet},
    {"showShippingMethodDialog", kNoOpenerYet},
    {"showDeleteShippingMethodDialog", kNoOpenerYet},
    {"showDeleteShippingPriceDialog", kNoOpenerYet},
    {"showShippingMethodSheet", kNoOpenerYet},
    {"showShippingPriceDialog", kNoOpenerYet},
    {"showEcotrackFinanceDialog", kNoOpenerYet},
    {"showEcotrackSettingsPanel", kNoOpenerYet},
    {"showEcotrackSetupWizard", kNoOpenerYet},
    {"showZrexpressSettingsPanel", kNoOpenerYet},
    {"showZrexpressSetupWizard", kNoOpenerYet},
    {"showZrexpressWebhookDialog", kNoOpenerYet},
    {"showMaystroWebhookDialog", kNoOpenerYet},
    {"showEmbedCodeSetupDialog", kNoOpenerYet},
    {"showExportOrdersDialog", kNoOpenerYet},
    {"showImagePickerDialog", kNoOpenerYet},
    {"showOptionSettingsDialog", kNoOpenerYet},
    {"showVariantSettingsDialog", kNoOpenerYet},
    {"showLorAnalyticsPanel", kNoOpenerYet},
    {"showMetaPixelEventDialog", kNoOpenerYet},
    {"showTiktokPixelEventDialog", kNoOpenerYet},
    {"showProductPicker", kNoOpenerYet},
    {"showStorePicker", kNoOpenerYet},
    {"showTemplatePicker", kNoOpenerYet},
    {"showPromptLabelDialog", kNoOpenerYet},
    {"showPromptSettingsDialog", kNoOpenerYet},
    {"showQRCodeDialog", kNoOpenerYet},
    {"showQRCodeDisplayDialog", kNoOpenerYet},
    {"showStoreQRCodeDisplayDialog", kNoOpenerYet},
    {"showRegionalRemovalDialog", kNoOpenerYet},
    {"showRegionalSheet", kNoOpenerYet},
    {"showRenameLandingPageDialog", kNoOpenerYet},
    {"showSendToProcolisDialog", kNoOpenerYet},
    {"showSettingsSearchableListPanel", kNoOpenerYet},
    {"showWalletSheet", kNoOpenerYet},
    {"showWebhookDialog", kNoOpenerYet},
    {"dateTimePickerDialog", kNoOpenerYet},
    {"openDialog", "an attachment kind's form and the AI tools' consent question: no opener in tools/screen_session yet"},
    {"resourceFilterDialog", kNoOpenerYet},
    {"showDynamicValueSelector", kNoOpenerYet},
    {"openCustomFieldPicker", kNoOpenerYet},
    {"openCustomTagDialog", kNoOpenerYet},
    {"openMemberDialog", kNoOpenerYet},
    {"openMethodForm", kNoOpenerYet},
    {"showAnalyticsPicker", kNoOpenerYet},
    {"showKeyTokenDialog", kNoOpenerYet},
    {"showMemberRemovalDialog", kNoOpenerYet},
    {"showNavigationSheet", kNoOpenerYet},
    {"showPixelEventDialog", kNoOpenerYet},
    {"showSavedFilterSheet", kNoOpenerYet},
    {"showYalidineWebhookDialog", kNoOpenerYet},
    {"AiThirdPartyConsentDialog::show", kNoOpenerYet},
    {"AttributePanel::selectImage", kNoOpenerYet},
    {"ConfigHandler::showPopups", kNoOpenerYet},
    {"ConfigHandler::tryShowUpdateDialog", kNoOpenerYet},
    {"CustomStatusesSettingsView::openEditor", kNoOpenerYet},
    {"DatePickerSheet::open", kNoOpenerYet},
    {"EnhancePromptEditDialog::ask", kNoOpenerYet},
    {"ImageGenerationsGalleryView::openPost", kNoOpenerYet},
    {"ImageLandingPageGenView::withBlockingLoader", kNoOpenerYet},
    {"ImageStudioView::openDrawer", kNoOpenerYet},
    {"ImageStudioView::render", kNoOpenerYet},
    {"LogoStudioView::applyToStore", kNoOpenerYet},
    {"LogoStudioView::render", kNoOpenerYet},
    {"OrdersSelectionBar::confirmStatus", kNoOpenerYet},
    {"ProductPageTemplateHolder::openEditor", kNoOpenerYet},
    {"ProfileView::build", kNoOpenerYet},
    {"ResourceFilter::openBuilder", kNoOpenerYet},
    {"StoresSection::showQrCode", kNoOpenerYet},
    {"TemplateAiDialogOpener::open", kNoOpenerYet},
    {"VoiceGenView::openBlockingLoader", kNoOpenerYet},
    {"checkReturnRisk", kNoOpenerYet},
    {"confirmPixelEvents", kNoOpenerYet},
    {"confirmSettingsDeletion", kNoOpenerYet},
    {"editCustomOrderTagsHistories", kNoOpenerYet},
    {"editImage", kNoOpenerYet},
    {"openComponentCodeEditor", kNoOpenerYet},
    {"openImageEditorOnBytes", kNoOpenerYet},
    {"openLogoutPageWhenLeft", kNoOpenerYet},
    {"ordersConfirmDialog", kNoOpenerYet},
    {"pickSummaryRange", kNoOpenerYet},
    {"ratesFormOverlay", kNoOpenerYet},
    {"runPicker", kNoOpenerYet},
    {"showProductBodyEditor", kNoOpenerYet},
    {"showQRScanner", "reads the camera, a device"},
    {"showPasskeyLoader", "waits on the system's passkey authenticator, a device"},
    {"ImageEditorPage::openAddress", "the image editor: the audit opens it as a screen of its own (openImageEditor), not as a dialog"},
    {"ImageEditorPage::openStickerPage", "the image editor's sticker library: the audit opens it as a step of the image editor"},
    {"openAddDialog", kNoOpenerYet},
    {"openCategoryDialog", kNoOpenerYet},
    {"openClearCartDialog", kNoOpenerYet},
    {"openColorDialog", kNoOpenerYet},
    {"openCreateStoreDialog", kNoOpenerYet},
    {"openDeleteDialog", kNoOpenerYet},
    {"openEditDialog", kNoOpenerYet},
    {"openEditPromptDialog", kNoOpenerYet},
    {"openEntryDialog", kNoOpenerYet},
    {"openFillAllDialog", kNoOpenerYet},
    {"openForm", kNoOpenerYet},
    {"openImagesDialog", kNoOpenerYet},
    {"openImagesPanel", kNoOpenerYet},
    {"openLeaveDialog", kNoOpenerYet},
    {"openManualDialog", kNoOpenerYet},
    {"openPrintDialog", "the system's print dialog: it needs a printer"},
    {"openProductPickerWith", kNoOpenerYet},
    {"openReferralDialog", kNoOpenerYet},
    {"openRegionalPanel", kNoOpenerYet},
    {"openResetPasswordDialog", kNoOpenerYet},
    {"openSetLabelDialog", kNoOpenerYet},
    {"openSheet", kNoOpenerYet},
    {"openSheetNameDialog", kNoOpenerYet},
    {"openSlugDialog", kNoOpenerYet},
    {"openSpreadsheetIdDialog", kNoOpenerYet},
    {"openTaglineDialog", kNoOpenerYet},
    {"openTextDialog", kNoOpenerYet},
    {"openTokenDialog", kNoOpenerYet},
    {"openVerifyDialog", kNoOpenerYet},
    {"showAIAssistPromptDialogForPropertyEdit", kNoOpenerYet},
    {"showAICodeDialog", kNoOpenerYet},
    {"showAIDialog", kNoOpenerYet},
    {"showAddDialog", kNoOpenerYet},
    {"showAddLanguageSheet", kNoOpenerYet},
    {"showAddSheet", kNoOpenerYet},
    {"showAddStatesSheet", kNoOpenerYet},
    {"showAiAssistantDialog", kNoOpenerYet},
    {"showAttributeDialog", kNoOpenerYet},
    {"showBodyAiDialog", kNoOpenerYet},
    {"showBooleanDialog", kNoOpenerYet},
    {"showCartSheet", kNoOpenerYet},
    {"showConfirmerPicker", kNoOpenerYet},
    {"showCreateCategoryDialog", kNoOpenerYet},
    {"showCustomDatePicker", kNoOpenerYet},
    {"showCustomLanguageDialog", kNoOpenerYet},
    {"showCustomRangePicker", kNoOpenerYet},
    {"showCustomizeSettingsDialog", kNoOpenerYet},
    {"showDatePicker", kNoOpenerYet},
    {"showDeleteOrderDialog", kNoOpenerYet},
    {"showExportSheet", kNoOpenerYet},
    {"showFeedbackDialog", kNoOpenerYet},
    {"showForm", kNoOpenerYet},
    {"showGenerationOptionsPanel", kNoOpenerYet},
    {"showHexEditDialog", kNoOpenerYet},
    {"showMobilePreviewSheet", kNoOpenerYet},
    {"showPromptTemplatePicker", kNoOpenerYet},
    {"showSelectEditDialog", kNoOpenerYet},
    {"showSendSmsDialog", kNoOpenerYet},
    {"showStatusPicker", kNoOpenerYet},
    {"showTagPicker", kNoOpenerYet},
    {"showTemplatePanel", kNoOpenerYet},
    {"showTemplatePropsDialog", kNoOpenerYet},
};

QString sourceOf(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll());
}

// Every file under `folder` (from the source tree's root) whose name ends
// in one of `suffixes`, read.
QStringList sourcesUnder(const char* folder, const QStringList& suffixes) {
  QStringList sources;
  QDirIterator files(QStringLiteral(QUELVA_SOURCE_DIR "/") + QString::fromLatin1(folder), QDir::Files,
                     QDirIterator::Subdirectories);
  while (files.hasNext()) {
    const QString path = files.next();
    for (const QString& suffix : suffixes)
      if (path.endsWith(suffix)) sources.append(sourceOf(path));
  }
  return sources;
}

bool namedAsOpener(const QString& name) {
  static const QRegularExpression rule(
      QStringLiteral("^(?:show|open)(?:[A-Z]\\w*)?(?:Dialog|Panel|Sheet|Form|Picker|Wizard)(?:[A-Z]\\w*)?$"));
  return rule.match(name).hasMatch();
}

// The overlay classes: ModalOverlay, the dialogs in windows of their own
// (QDialog), and every class deriving them, as the program's sources
// declare them.
QSet<QString> overlayClasses(const QStringList& sources) {
  static const QRegularExpression derivation(QStringLiteral("class\\s+(\\w+)(?:\\s+final)?\\s*:\\s*public\\s+(\\w+)"));
  std::multimap<QString, QString> derived;  // base -> class
  for (const QString& source : sources) {
    QRegularExpressionMatchIterator found = derivation.globalMatch(source);
    while (found.hasNext()) {
      const QRegularExpressionMatch match = found.next();
      derived.emplace(match.captured(2), match.captured(1));
    }
  }
  QSet<QString> classes{QStringLiteral("ModalOverlay"), QStringLiteral("QDialog")};
  for (qsizetype before = 0; before != classes.size();) {
    before = classes.size();
    for (const auto& [base, name] : derived)
      if (classes.contains(base)) classes.insert(name);
  }
  return classes;
}

// The function a line of `lines` lies in: the last definition before it
// that starts a line (the sources' functions start at the margin, their
// lambdas and bodies are indented), as "name" or "Class::name".
QString enclosingFunction(const QStringList& lines, qsizetype at) {
  static const QRegularExpression definition(
      QStringLiteral("^[A-Za-z~][^;]*?\\b([A-Za-z_]\\w*)(?:::([~A-Za-z_]\\w*))?\\s*\\("));
  static const QRegularExpression notAFunction(QStringLiteral("^(?:namespace|class|struct|using|enum|template)\\b"));
  for (qsizetype i = at; i >= 0; --i) {
    if (notAFunction.match(lines.at(i)).hasMatch()) continue;
    const QRegularExpressionMatch match = definition.match(lines.at(i));
    if (!match.hasMatch()) continue;
    if (match.captured(2).isEmpty()) return match.captured(1);
    return match.captured(1) + QStringLiteral("::") + match.captured(2);
  }
  return {};
}

// The openers of the program: the functions named by the rule that its
// headers declare or its sources define, and the function around every
// place that builds an overlay (showPanel, or a new overlay of any class),
// under its own name when it follows the rule, else as "name" or
// "Class::name". The overlays' own shells (side_panel.cpp, where showPanel
// builds its route) are no openers of a dialog of their own.
QSet<QString> programOpeners() {
  static const QRegularExpression declaration(
      QStringLiteral("^[ \\t]*[A-Za-z][^(;=\\n]*\\b((?:show|open)(?:[A-Z]\\w*)?(?:Dialog|Panel|Sheet|Form|Picker|Wizard)(?:[A-Z]\\w*)?)\\("),
      QRegularExpression::MultilineOption);
  QSet<QString> openers;
  const QStringList headers = sourcesUnder("quelva_ravureda/src", {QStringLiteral(".h")});
  const QStringList sources = sourcesUnder("quelva_ravureda/src", {QStringLiteral(".cpp")});
  for (const QString& source : headers + sources) {
    QRegularExpressionMatchIterator found = declaration.globalMatch(source);
    while (found.hasNext()) openers.insert(found.next().captured(1));
  }
  const QStringList classes = overlayClasses(headers + sources).values();
  const QRegularExpression building(QStringLiteral("\\bshowPanel\\s*\\(|\\bnew\\s+(?:ravureda::)?(?:") +
                                    classes.join(u'|') + QStringLiteral(")\\b\\s*[({]|make_unique<(?:ravureda::)?(?:") +
                                    classes.join(u'|') + QStringLiteral(")>"));
  for (const QString& source : sources) {
    const QStringList lines = source.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
      const QString& line = lines.at(i);
      if (line.trimmed().startsWith(QStringLiteral("//")) || !building.match(line).hasMatch()) continue;
      const QString function = enclosingFunction(lines, i);
      if (function == u"showPanel") continue;
      const QString name = function.section(QStringLiteral("::"), -1);
      openers.insert(namedAsOpener(name) ? name : function);
    }
  }
  return openers;
}

// The openers the tools call by name (a member: its name and its class's).
// A name the tools give a function of their own (ScreenSession::openDialog)
// says nothing of the program's function of that name.
QSet<QString> calledByTheTools(const QSet<QString>& openers) {
  static const QRegularExpression definition(
      QStringLiteral("^[A-Za-z~][^;]*?\\b[A-Za-z_]\\w*(?:::([~A-Za-z_]\\w*))?\\s*\\("));
  QString tools;
  QSet<QString> theirOwn;
  for (const char* folder : {"tools/screen_session", "tools/layout_audit"}) {
    for (const QString& source : sourcesUnder(folder, {QStringLiteral(".cpp"), QStringLiteral(".h")})) {
      tools += source + u'\n';
      for (const QString& line : source.split(u'\n')) {
        const QRegularExpressionMatch match = definition.match(line);
        if (!match.hasMatch()) continue;
        const QString head = line.left(line.indexOf(u'('));
        theirOwn.insert(head.section(QRegularExpression(QStringLiteral("[^\\w~]")), -1));
      }
    }
  }
  const auto names = [&tools](const QString& word) {
    return tools.contains(QRegularExpression(QStringLiteral("\\b") + word + QStringLiteral("\\b")));
  };
  QSet<QString> called;
  for (const QString& opener : openers) {
    const QStringList parts = opener.split(QStringLiteral("::"));
    if (theirOwn.contains(parts.last())) continue;
    if (std::all_of(parts.begin(), parts.end(), names)) called.insert(opener);
  }
  return called;
}

TEST(EveryDialog, IsOpenedByTheToolsOrSaysWhyNot) {
  const QSet<QString> openers = programOpeners();
  // The rule finds the openers at all: a few of every kind.
  for (const char* known : {"showPanel", "showGoogleAnalyticsSettingsPanel", "openDomainSetupPanel", "showMediaPicker",
                            "showCopyProductDialog", "openBulkSendToYalidineDialog"})
    ASSERT_TRUE(openers.contains(QString::fromLatin1(known))) << known;
  const QSet<QString> called = calledByTheTools(openers);
  const QStringList auditDialogs = screen_session::ScreenSession::dialogNames();

  std::map<QString, QString> listed;  // opener -> the list it is on
  for (const Reached& reached : kReachedThrough) {
    const QString opener = QString::fromLatin1(reached.opener);
    EXPECT_TRUE(listed.emplace(opener, QStringLiteral("reached")).second) << reached.opener << " is listed twice";
    EXPECT_TRUE(auditDialogs.contains(QString::fromLatin1(reached.dialog)))
        << reached.opener << " is said to be reached through " << reached.dialog << ", which the tools do not open";
  }
  for (const NotOpened& line : kNotOpenedByTheAudit) {
    const QString opener = QString::fromLatin1(line.opener);
    EXPECT_TRUE(listed.emplace(opener, QStringLiteral("not opened")).second) << line.opener << " is listed twice";
  }
  for (const auto& [opener, list] : listed) {
    EXPECT_TRUE(openers.contains(opener)) << opener.toStdString() << " (" << list.toStdString()
                                          << ") is no opener any more: to leave the list";
    EXPECT_FALSE(called.contains(opener)) << opener.toStdString() << " (" << list.toStdString()
                                          << ") is called by the tools now: to leave the list";
  }
  QStringList unlisted;
  for (const QString& opener : openers)
    if (!called.contains(opener) && !listed.contains(opener)) unlisted.append(opener);
  unlisted.sort();
  EXPECT_TRUE(unlisted.isEmpty())
      << "openers that the tools neither open nor list (add an opener in tools/screen_session and the audit's "
         "plan, or a line with why):\n"
      << unlisted.join(u'\n').toStdString();
}

}  // namespace
