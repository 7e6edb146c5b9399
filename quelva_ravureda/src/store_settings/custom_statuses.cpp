/*
 * Works on a store's own order statuses as plain values: it words them, edits their list and puts
 * the result into a configuration. Statuses point at each other by a text reference, and both ways
 * of wording a summary resolve the next steps through customStatusWorkflowRef, so a change to that
 * rule moves them together. The list operations take their list by value and return the changed
 * copy, which leaves the caller's list as it was. The two configuration functions at the end start
 * from the stored configuration, so settings other than the replaced one travel along unchanged.
 */
#include "quelva_ravureda/src/store_settings/custom_statuses.h"

#include "quelva/core/enum.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_settings_view.h"
#include "quelva_ravureda/src/widgets/data_text.h"

#include <QHash>
#include <QStringList>

namespace ravureda {

namespace {

// A stored configuration wins whole: with its switch off and `enabledWhenNew` true, the switch
// stays off. The flag counts just for a store that has no configuration yet.
quelva::StoreConfigs customStatusBaseConfigs(const std::optional<quelva::StoreConfigs>& stored, bool enabledWhenNew) {
  if (stored) return *stored;
  quelva::StoreConfigs configs;
  configs.selectedCurrency = QStringLiteral("DZD");
  configs.customStatusEnabled = enabledWhenNew;
  return configs;
}

struct CustomStatusTemplateRow {
  const char* name;  // UTF-8
  const char* code;
  qint64 color;
  const char* status;
  const char* deliveryStatus;
  const char* paymentStatus;
};

// A text that names no value gives no link.
template <typename E>
std::optional<E> customStatusLink(const char* text) {
  // A null text is a template column left blank, settled here before any name is compared.
  if (text == nullptr) return std::nullopt;
  const QStringList& names = quelva::enumTexts<E>();
  const qsizetype index = names.indexOf(QString::fromLatin1(text));
  if (index < 0) return std::nullopt;
  // The position doubles as the enum value, which holds as long as enumTexts lists the names in
  // enumerator order, counted from 0.
  return static_cast<E>(index);
}

}  // namespace

QString customStatusWorkflowRef(const quelva::CustomStatusMapping& status) {
  // A missing code and a code of blanks are treated alike. The code " done " gives "done", so
  // spaces around it do not break a link.
  const QString code = status.code.value_or(QString()).trimmed();
  return code.isEmpty() ? status.name.trimmed() : code;
}

QString customStatusRefLabel(const QString& ref, const CustomStatuses& statuses) {
  for (const quelva::CustomStatusMapping& status : statuses)
    if (customStatusWorkflowRef(status) == ref) return status.name;
  // A next step whose status was deleted or given another code still shows, as its bare reference.
  return ref;
}

namespace {

// The summary with each reference's label given by `label`.
template <typename Label>
QString customStatusSummaryWith(const quelva::CustomStatusMapping& status, const Translations& texts, Label label) {
  const auto& t = texts.settingsView().customOrderStatuses();
  // Values read by their value names, as the platform spells them, each
  // isolated: a Latin name or code keeps its place in an Arabic line, and a
  // code such as "no-answer" does not break at its hyphens.
  const auto part = [&t](const QString& name, const QString& value) {
    QString unbroken = value;
    // The word joiner after each hyphen is invisible but part of the text, so the result is for
    // display and no longer equals the stored code.
    unbroken.replace(u'-', QStringLiteral("-\u2060"));
    return t.summaryPart(name, isolatedText(unbroken));
  };
  QStringList parts;
  if (status.status) parts.append(part(t.status(), quelva::enumText(*status.status)));
  if (status.deliveryStatus) parts.append(part(t.delivery(), quelva::enumText(*status.deliveryStatus)));
  if (status.paymentStatus) parts.append(part(t.payment(), quelva::enumText(*status.paymentStatus)));
  if (status.code) parts.append(part(t.code(), *status.code));
  if (!status.next.isEmpty()) {
    QStringList labels;
    labels.reserve(status.next.size());
    // Each label is isolated before the join, so a Latin name beside an Arabic one cannot pull the
    // commas out of order.
    for (const QString& ref : status.next) labels.append(isolatedText(label(ref)));
    parts.append(t.summaryPart(t.suggestedNext(), labels.join(QStringLiteral(", "))));
  }
  if (parts.isEmpty()) return t.noMapping();
  return parts.join(QStringLiteral(" • "));
}

}  // namespace

QString customStatusSummary(const quelva::CustomStatusMapping& status, const CustomStatuses& statuses,
                            const Translations& texts) {
  // Scans the list once for every next step, which suits a single row; for many rows
  // CustomStatusSummaries does the scan beforehand.
  return customStatusSummaryWith(status, texts,
                                 [&](const QString& ref) { return customStatusRefLabel(ref, statuses); });
}

CustomStatusSummaries::CustomStatusSummaries(const CustomStatuses& statuses) {
  // The first status of each reference names it.
  for (const quelva::CustomStatusMapping& status : statuses) {
    const QString ref = customStatusWorkflowRef(status);
    // QHash::insert replaces an existing value, so without this test the last status of a shared
    // reference would name it, and the wording would differ from customStatusRefLabel.
    if (!names_.contains(ref)) names_.insert(ref, status.name);
  }
}

QString CustomStatusSummaries::of(const quelva::CustomStatusMapping& status, const Translations& texts) const {
  // The reference is its own default, which gives unknown references the same fallback as in
  // customStatusRefLabel.
  return customStatusSummaryWith(status, texts, [this](const QString& ref) { return names_.value(ref, ref); });
}

QStringList customStatusSummaries(const CustomStatuses& statuses, const Translations& texts) {
  const CustomStatusSummaries summaries(statuses);
  QStringList all;
  all.reserve(statuses.size());
  for (const quelva::CustomStatusMapping& status : statuses) all.append(summaries.of(status, texts));
  return all;
}

CustomStatuses customStatusesAfterDrag(CustomStatuses statuses, int from, int to) {
  if (from < 0 || from >= statuses.size() || to < 0 || to > statuses.size()) return statuses;
  const quelva::CustomStatusMapping moved = statuses.takeAt(from);
  // Taking the row out moves the gaps behind it down by one. Dragging the first of [A, B, C] into
  // gap 2 leaves [B, C], so the target becomes 1 and the result is [B, A, C]. A drag upwards needs
  // no shift, and the gaps on either side of the row itself give the same list back.
  if (to > from) --to;
  statuses.insert(to, moved);
  return statuses;
}

CustomStatuses customStatusesWithout(CustomStatuses statuses, const QString& name) {
  // The names are compared exactly, untrimmed. Next steps of other statuses that refer to a
  // removed one are kept.
  statuses.removeIf([&](const quelva::CustomStatusMapping& status) { return status.name == name; });
  return statuses;
}

CustomStatuses customStatusesWith(CustomStatuses statuses, std::optional<qsizetype> index,
                                  const quelva::CustomStatusMapping& status) {
  // This tests for a missing index, not for zero: index 0 replaces the first status.
  if (!index) statuses.append(status);
  else if (*index >= 0 && *index < statuses.size()) statuses[*index] = status;
  return statuses;
}

CustomStatuses customStatusesEnabled(CustomStatuses statuses, qsizetype index, bool enabled) {
  if (index >= 0 && index < statuses.size()) statuses[index].enabled = enabled;
  return statuses;
}

CustomStatuses customStatusTemplate() {
  // A nullptr column leaves that link unset: "confirmed" gets an order, a delivery and a payment
  // status, "suspended" gets none. A misspelt value would drop its link silently, since
  // customStatusLink gives nothing for an unknown name.
  static const CustomStatusTemplateRow rows[] = {
      {"معلقة", "suspended", 0xFF607D8B, nullptr, nullptr, nullptr},
      {"لم يرد 1", "not_respond_1", 0xFF3F51B5, "review", nullptr, nullptr},
      {"لم يرد 2", "not_respond_2", 0xFF673AB7, "review", nullptr, nullptr},
      {"لم يرد 3", "not_respond_3", 0xFFE91E63, "review", nullptr, nullptr},
      {"مؤكدة", "confirmed", 0xFF00BCD4, "accepted", "pending", "unpaid"},
      {"تم ارسال رسالة", "message_sent", 0xFFC0CA33, "review", nullptr, nullptr},
      {"مكتملة", "done", 0xFF2E7D32, "completed", "delivered", "received"},
      {"رقم خاطئ", "wrong_number", 0xFF3E2723, "cancelled", nullptr, nullptr},
      {"مخزون منتهي", "out_of_stock", 0xFFAD1457, "cancelled", nullptr, nullptr},
      {"مكررة", "duplicated", 0xFFD32F2F, "cancelled", nullptr, nullptr},
      {"ألغاها الزبون", "customer_canceled", 0xFFB71C1C, "cancelled", nullptr, nullptr},
      {"ملغية", "canceled", 0xFFB71C1C, "cancelled", nullptr, nullptr},
      {"طلب خاطئ", "wrong_order", 0xFFB71C1C, "cancelled", nullptr, nullptr},
  };
  CustomStatuses statuses;
  for (const CustomStatusTemplateRow& row : rows) {
    quelva::CustomStatusMapping status;
    // The names are Arabic and need decoding as UTF-8; the codes are plain ASCII, for which
    // Latin-1 is enough.
    status.name = QString::fromUtf8(row.name);
    status.code = QString::fromLatin1(row.code);
    status.color = row.color;
    status.enabled = true;
    status.status = customStatusLink<quelva::OrderStatus>(row.status);
    status.deliveryStatus = customStatusLink<quelva::DeliveryStatus>(row.deliveryStatus);
    status.paymentStatus = customStatusLink<quelva::PaymentStatus>(row.paymentStatus);
    statuses.append(status);
  }
  return statuses;
}

quelva::StoreConfigs customStatusConfigsWith(const std::optional<quelva::StoreConfigs>& stored,
                                             const CustomStatuses& statuses, bool enabledWhenNew) {
  quelva::StoreConfigs configs = customStatusBaseConfigs(stored, enabledWhenNew);
  // Replaces the whole list, so the caller passes every status to keep, not just the changed one.
  configs.customStatusMappings = statuses;
  return configs;
}

quelva::StoreConfigs customStatusSwitchConfigs(const std::optional<quelva::StoreConfigs>& stored, bool enabled) {
  // The false given here has no effect, as the next line sets the switch in either case. The
  // stored statuses stay in place when it goes off, ready for when it is turned on again.
  quelva::StoreConfigs configs = customStatusBaseConfigs(stored, false);
  configs.customStatusEnabled = enabled;
  return configs;
}

}  // namespace ravureda
