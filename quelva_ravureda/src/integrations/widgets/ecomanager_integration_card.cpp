#include "quelva_ravureda/src/integrations/widgets/ecomanager_integration_card.h"

#include "quelva/integrations/store_integrations.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/helpers/validators.h"
#include "quelva_ravureda/src/integrations/integration_saver.h"
#include "quelva_ravureda/src/integrations/widgets/integration_card.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "quelva_ravureda/src/widgets/side_panel.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace ravureda {

namespace {

// Fixed in Arabic whatever the language, the carrier's name aside.
namespace ecomanager_text {
const QString kName = QStringLiteral("Ecomanager");
const QString kDescription =
    QStringLiteral("يتيح لك Ecomanager إدارة طلباتك وشحناتك بسهولة مع نظام متكامل للتتبع والتأكيد");
const QString kConnect = QStringLiteral("ربط");
const QString kSettings = QStringLiteral("الإعدادات");
const QString kDisconnect = QStringLiteral("فصل");
const QString kDisconnectQuestion = QStringLiteral("هل تريد فصل خدمة Ecomanager من متجرك؟");
const QString kDialogTitle = QStringLiteral("ربط Ecomanager");
const QString kDialogIntro = QStringLiteral("قم بإدخال معلومات حساب Ecomanager الخاص بك");
const QString kBaseUrl = QStringLiteral("رابط Ecomanager");
const QString kToken = QStringLiteral("رمز API");
const QString kTokenHint = QStringLiteral("أدخل مفتاح API الخاص بك");
const QString kActive = QStringLiteral("تفعيل التكامل");
const QString kAutoSend = QStringLiteral("إرسال تلقائي");
const QString kAutoSendHint = QStringLiteral(
    "إرسال الطلبات الجديدة تلقائيًا، المسودات لا ترسل حتى تصبح حالتها جديدة او ترسل يدويا");
const QString kTokenInfo = QStringLiteral("يمكنك الحصول على مفتاح API من إعدادات المتجر في Ecomanager");
const QString kCancel = QStringLiteral("إلغاء");
const QString kSave = QStringLiteral("حفظ");
const QString kSaved = QStringLiteral("تم ربط Ecomanager بنجاح");
const QString kSaveFailed = QStringLiteral("فشل الاتصال: ");
}  // namespace ecomanager_text

const QColor kEcomanagerOrange(brand::ecomanager);

QString& ecomanagerDefaultAddress() {
  static QString address(QStringLiteral("https://demo.ecomanager.dz"));
  return address;
}

std::optional<QString> ecomanagerUrlCheck(const QString& text) {
  return runFieldChecks({requiredCheck(), urlCheck()}, text.trimmed());
}
std::optional<QString> ecomanagerTokenCheck(const QString& text) {
  return runFieldChecks({requiredCheck()}, text.trimmed());
}

QCoro::Task<QVariant> saveEcomanagerEntry(QPointer<QWidget> context, QPointer<IntegrationSaver> saver, QString storeId,
                                          QString baseUrl, QString token, bool active, bool autoSend) {
  IntegrationSaver::IntegrationsChange change = [=](quelva::StoreIntegrations& all) {
    quelva::EcomanagerDeliveryIntegration next;
    next.baseUrl = baseUrl;
    next.token = token;
    next.active = active;
    next.autoSend = autoSend;
    // The stored metadata stays as it is.
    if (all.ecomanager) next.metadata = all.ecomanager->metadata;
    all.ecomanager = next;
  };
  return saveCarrierDialogEntry(context, saver, storeId, std::move(change), QStringLiteral("Ecomanager settings: save failed:"),
                                ecomanager_text::kSaveFailed, ecomanager_text::kSaved);
}

}  // namespace

QString ecomanagerDefaultBaseUrl() { return ecomanagerDefaultAddress(); }
void setEcomanagerDefaultBaseUrl(const QString& address) { ecomanagerDefaultAddress() = address; }

void showEcomanagerDialog(QWidget* context, ReravuzaStoresBloc& holder, const quelva::Store& store) {
  using namespace ecomanager_text;
  const std::optional<quelva::EcomanagerDeliveryIntegration> entry = store.integrations.ecomanager;
  struct Fields {
    QPointer<FormTextField> baseUrl, token;
    QPointer<QCheckBox> active, autoSend;
  };
  auto fields = std::make_shared<Fields>();
  QPointer<IntegrationSaver> saver(&IntegrationSaver::of(holder));
  QPointer<QWidget> contextGuard(context);
  const QString storeId = store.id;
  FormDialog::Options options;
  options.form.title = kDialogTitle;
  options.form.submitLabel = kSave;
  const int width = carrierDialogWidth(context, 500);
  options.form.builder = [entry, fields, width](FormKey& key) {
    const auto [body, column] = carrierDialogBody(width, kDialogIntro);
    fields->baseUrl = new FormTextField(key, kBaseUrl, QStringLiteral("baseUrl"), &ecomanagerUrlCheck);
    fields->baseUrl->setObjectName(QStringLiteral("ecomanagerBaseUrl"));
    fields->baseUrl->edit()->setPlaceholderText(QStringLiteral("https://mystore.ecomanager.dz"));
    fields->baseUrl->edit()->setText(entry ? entry->baseUrl : ecomanagerDefaultBaseUrl());
    fields->token = new FormTextField(key, kToken, QStringLiteral("token"), &ecomanagerTokenCheck);
    fields->token->setObjectName(QStringLiteral("ecomanagerToken"));
    fields->token->edit()->setPlaceholderText(kTokenHint);
    fields->token->edit()->setEchoMode(QLineEdit::Password);
    if (entry) fields->token->edit()->setText(entry->token);
    fields->active = new QCheckBox(kActive);
    fields->active->setObjectName(QStringLiteral("ecomanagerActive"));
    fields->active->setChecked(!entry || entry->active);
    fields->autoSend = new QCheckBox(kAutoSend);
    fields->autoSend->setObjectName(QStringLiteral("ecomanagerAutoSend"));
    fields->autoSend->setChecked(!entry || entry->autoSend);
    fields->autoSend->setToolTip(kAutoSendHint);
    column->addWidget(fields->baseUrl);
    column->addWidget(fields->token);
    column->addWidget(fields->active);
    column->addWidget(fields->autoSend);
    column->addWidget(carrierTextLine(kAutoSendHint));
    column->addWidget(carrierInfoLine(QStringLiteral("ecomanagerTokenInfo"), kTokenInfo));
    return body;
  };
  // The form shell runs one save at a time: presses while it runs do nothing.
  options.form.onSubmit = [fields, saver, storeId, contextGuard]() -> QCoro::Task<QVariant> {
    if (!fields->baseUrl || !fields->token || !fields->active || !fields->autoSend) throw std::runtime_error("closed");
    return saveEcomanagerEntry(contextGuard, saver, storeId, fields->baseUrl->text().trimmed(),
                               fields->token->text().trimmed(), fields->active->isChecked(),
                               fields->autoSend->isChecked());
  };
  auto* dialog = new FormDialog(context, std::move(options));
  dialog->setObjectName(QStringLiteral("ecomanagerDialog"));
  if (QPushButton* cancel = dialog->shell().cancelButton()) cancel->setText(kCancel);
}

QWidget* ecomanagerIntegrationCard(ReravuzaStoresBloc& holder, const quelva::Store& store) {
  using namespace ecomanager_text;
  const std::optional<quelva::EcomanagerDeliveryIntegration> entry = store.integrations.ecomanager;
  ReravuzaStoresBloc* holderPtr = &holder;
  const quelva::Store opened = store;
  const QString storeId = store.id;
  CarrierCardSpec spec;
  spec.objectName = QStringLiteral("ecomanagerIntegrationCard");
  spec.title = kName;
  spec.description = kDescription;
  spec.connected = entry.has_value();
  spec.active = entry && entry->active;
  spec.tint = spec.active ? kEcomanagerOrange : currentTheme().roles.neutral;
  spec.connectLabel = kConnect;
  spec.connect = [holderPtr, opened](QWidget* card) { showEcomanagerDialog(card, *holderPtr, opened); };
  auto disconnect = carrierDisconnectAction(holder, storeId, kDisconnectQuestion,
                                            [](quelva::StoreIntegrations& all) { all.ecomanager.reset(); },
                                            QStringLiteral("Ecomanager settings: disconnect failed:"));
  spec.actions = {{QStringLiteral("ecomanagerSettings"), QStringLiteral("⚙"), kSettings, kSettings, spec.connect},
                  {QStringLiteral("ecomanagerDisconnect"), QStringLiteral("⏻"), kDisconnect, kDisconnect, disconnect,
                   true}};
  return carrierCard(std::move(spec));
}

}  // namespace ravureda
