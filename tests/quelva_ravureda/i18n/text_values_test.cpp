// Texts that carry values, in two forms: texts built from values (their
// accessor takes the values) and texts whose braces the screen fills in. Either
// way a translation must keep every value and may move it where its language
// puts it.

#include "quelva_ravureda/i18n/strings_ar.h"
#include "quelva_ravureda/i18n/translation_catalog.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_app_integrations.h"
#include "quelva_ravureda/i18n/strings_create_or_update_order_form.h"
#include "quelva_ravureda/i18n/strings_image_landing_page_gen.h"
#include "quelva_ravureda/i18n/strings_image_prompt_wizard.h"
#include "quelva_ravureda/i18n/strings_integrations.h"
#include "quelva_ravureda/i18n/strings_orders_distribution_map.h"
#include "quelva_ravureda/i18n/strings_orders_view.h"
#include "quelva_ravureda/i18n/strings_partners_program.h"
#include "quelva_ravureda/i18n/strings_product_landing_page.h"
#include "quelva_ravureda/i18n/strings_product_landing_page_wizard.h"
#include "quelva_ravureda/i18n/strings_products_view.h"
#include "quelva_ravureda/i18n/strings_shipping_prices.h"
#include "quelva_ravureda/i18n/strings_status_bar.h"
#include "quelva_ravureda/i18n/strings_template_editor.h"
#include "quelva_ravureda/i18n/strings_voice_gen.h"
#include "quelva_ravureda/i18n/strings_yalidine.h"
#include "quelva_ravureda/i18n/strings_zrexpress.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <set>

namespace ravureda {
namespace {

// Collects the distinct names found between braces. A set forgets position and repetition, so "{a}
// of {b}" and "{b}: {a}" give the same result, which is what lets a translation move its values
// freely.
std::set<QString> textValueNames(const QString& text) {
  // A name starts with a letter or underscore and goes on with letters, digits or underscores,
  // with no blanks inside the braces: "{count}" is a marker, while "{0}", "{}" and "{ count }" are
  // plain text. Being static, the pattern is built once and shared by all the texts checked.
  static const QRegularExpression marker(QStringLiteral(R"(\{([A-Za-z_][A-Za-z0-9_]*)\})"));
  std::set<QString> names;
  // The iterator moves forward through next() in the body, which is why the loop header has no
  // step. Group 1 is the name without its braces.
  for (auto it = marker.globalMatch(text); it.hasNext();) names.insert(it.next().captured(1));
  return names;
}

// Turns the set into one string so that a failed comparison prints readable names. The set is
// already sorted, so equal sets join to equal strings, and a name can't contain the comma that
// separates them. A text without markers gives an empty string.
std::string joinedValueNames(const std::set<QString>& names) {
  QStringList list(names.begin(), names.end());
  return list.join(u',').toStdString();
}

// A translation that drops or misspells a value would show the text without it,
// or with the raw braces, and nothing else would notice.
TEST(TextValues, EveryLocaleKeepsTheValuesOfItsEnglishText) {
  const Translations ar;
  const TranslationsEn en;
  const TranslationsFr fr;
  // English is left out because it is the reference the other two are measured against. The Arabic
  // class is also the base type, so one pointer type covers both entries.
  const Translations* translated[2] = {&ar, &fr};
  for (const auto& m : translationMembers()) {
    if (m.kind != TranslationMemberKind::text) continue;
    // Null and empty mean different things here. A null English text is skipped below, as there is
    // nothing to compare with; an empty but defined one goes on and requires translations without
    // any markers.
    const QString english = definedText(en, m.id);
    if (english.isNull()) continue;  // English shows the Arabic text
    const auto expected = textValueNames(english);
    // Translations get no such null check: a null text yields no names, so it passes where the
    // English has no markers and fails where it has some.
    for (const Translations* root : translated) {
      // If the English reads "Selected {count}" and the French "{count} sélectionné(s)", both
      // sides become "count" and match. A misspelt "{cuont}" would differ, and a marker that only
      // the translation has fails in the same way. The pointer comparison in the message tells
      // which locale it was.
      EXPECT_EQ(joinedValueNames(textValueNames(definedText(*root, m.id))), joinedValueNames(expected))
          << (root == &ar ? "ar " : "fr ") << m.group << "." << m.key;
    }
  }
}

// The screen's part: every {name} replaced by its value.
QString withMarkersFilled(QString text, std::initializer_list<std::pair<QStringView, QStringView>> values) {
  // Each pass fills one name in the result of the pass before, in the order the caller lists them.
  // For values without braces that order makes no difference to the text; a value that itself held
  // a later "{name}" would have it filled as well.
  for (const auto& [name, value] : values) text = fillTextMarkers(text, {{name, value.toString()}});
  return text;
}

// One case renders a single text in three languages with the same values and holds the full
// sentence expected from each. The pointers are not owned; the cases point them at string
// literals, which last for the whole run.
struct TextValueCase {
  // Becomes the last part of the test's name through the lambda that closes each instantiation, so
  // gtest needs it to be unique within its suite and made of letters, digits or underscores only.
  const char* name;
  // A plain function pointer, so a case's lambda can't capture anything: what it needs must be a
  // literal or come from the Translations it is given. Taking the base type lets the same lambda
  // run on all three languages.
  QString (*render)(const Translations&);
  // The three texts are filled by position, in the order Arabic, English, French. They share a
  // type, so the compiler would accept them swapped and only the test run would show it.
  const char16_t* ar;
  const char16_t* en;
  const char16_t* fr;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TextValueCase. Without it a parameter would be printed as raw bytes.
void PrintTo(const TextValueCase& c, std::ostream* os) { *os << c.name; }

// All the instantiations below feed this one fixture and its single test body. They are split by
// screen only, so a new case can join any group where its name is still free.
class TextValuesInPlace : public testing::TestWithParam<TextValueCase> {};

// Complements the marker check above, which compares names only: here the values are filled in and
// the complete sentence has to match, so a value in the wrong place or a changed word shows up
// too.
TEST_P(TextValuesInPlace, EachLanguagePutsTheValuesInItsOwnPlaces) {
  const Translations ar;
  const TranslationsEn en;
  const TranslationsFr fr;
  const TextValueCase& c = GetParam();
  // The comparison is exact, spacing and punctuation included: the order total is "Total: 2500 DA"
  // in English but "Total : 2500 DA" in French. EXPECT rather than ASSERT lets one run report all
  // three languages. fromUtf16 gets no length, so it reads up to the literal's terminator.
  EXPECT_EQ(c.render(ar), QString::fromUtf16(c.ar));
  EXPECT_EQ(c.render(en), QString::fromUtf16(c.en));
  EXPECT_EQ(c.render(fr), QString::fromUtf16(c.fr));
}

// Orders screen and its carrier dialogs.
INSTANTIATE_TEST_SUITE_P(
    OrdersView, TextValuesInPlace,
    testing::Values(
        TextValueCase{"OrderOf800DaysIsTwoYearsOld",
                  [](const Translations& t) { return withMarkersFilled(t.ordersView().dateSeparators().yearsAgo(), {{u"years", u"2"}}); },
                  u"منذ 2 سنوات", u"2 years ago", u"Il y a 2 ans"},
        TextValueCase{"MonthsAgo",
                  [](const Translations& t) { return withMarkersFilled(t.ordersView().dateSeparators().monthsAgo(), {{u"months", u"3"}}); },
                  u"منذ 3 أشهر", u"3 months ago", u"Il y a 3 mois"},
        TextValueCase{"SingleOrderAssigned",
                  [](const Translations& t) {
                    // The value is passed as text, so the digits appear just as written. A count
                    // of 1 goes through the same sentence as larger counts, which is why the
                    // English and French spell the plural as "order(s)" and "commande(s)".
                    return withMarkersFilled(t.ordersView().bulkActions().assignedSuccessfully(), {{u"count", u"1"}});
                  },
                  u"تم تعيين 1 طلب بنجاح", u"Successfully assigned 1 order(s)", u"1 commande(s) assignée(s) avec succès"},
        TextValueCase{"FrenchPutsTheSelectedCountFirst",
                  [](const Translations& t) { return withMarkersFilled(t.ordersView().ui().selectedCount(), {{u"count", u"4"}}); },
                  u"محدد 4", u"Selected 4", u"4 sélectionné(s)"},
        TextValueCase{"PixelEventsPartlySent",
                  [](const Translations& t) {
                    // The three numbers differ on purpose of telling them apart: with 5, 2 and 7,
                    // two values landing in each other's marker would change the sentence.
                    return withMarkersFilled(t.ordersView().pixelEvents().sentPartially(),
                                  {{u"successfulEvents", u"5"}, {u"failedEvents", u"2"}, {u"totalOrders", u"7"}});
                  },
                  u"تم إرسال 5 حدث بنجاح، فشل 2 حدث من أصل 7 طلبات",
                  u"Successfully sent 5 event(s), 2 event(s) failed out of 7 orders",
                  u"5 événement(s) envoyé(s) avec succès, 2 événement(s) ont échoué sur 7 commandes"},
        TextValueCase{"PixelTypeNamesTheSubMenu",
                  [](const Translations& t) {
                    // The values are translated texts themselves, read from the same t as the
                    // sentence, so French says "Achat" and English "Purchase"; a literal event
                    // name would put one language's word into all three. The views stay valid even
                    // over temporary strings, because those live until the whole call expression
                    // ends.
                    return withMarkersFilled(t.ordersView().pixelEvents().confirmSend(),
                                  {{u"eventName", t.ordersView().pixelEvents().metaPixel().purchase()},
                                   {u"pixelType", t.ordersView().metaPixel()}});
                  },
                  u"هل أنت متأكد من إرسال أحداث شراء لجميع الطلبات المحددة إلى Meta Pixel؟",
                  u"Are you sure you want to send Purchase events for all selected orders to Meta Pixel?",
                  u"Êtes-vous sûr de vouloir envoyer des événements Achat pour toutes les commandes sélectionnées à Meta Pixel ?"},
        TextValueCase{"OrderUnderReview",
                  [](const Translations& t) { return t.ordersView().orderUnderReviewBy("Amina"); },
                  u"هذا الطلب قيد المراجعة من قبل \"Amina\"، هل تريد المتابعة؟",
                  u"This order is under review by \"Amina\". Do you want to continue?",
                  u"Cette commande est en cours de révision par \"Amina\". Voulez-vous continuer ?"},
        TextValueCase{"VeryHighReturnRisk",
                  [](const Translations& t) { return t.ordersView().returnRisk().veryHighReturnRisk(9, 10); },
                  u"خطر إرجاع عالي جداً، تم إرجاع 9 من 10 طلب", u"Very high return risk, 9 of 10 orders returned",
                  u"Risque de retour très élevé, 9 sur 10 commandes retournées"},
        TextValueCase{"DateFilterSince",
                  [](const Translations& t) { return withMarkersFilled(t.ordersView().filters().since(), {{u"date", u"03/14"}}); },
                  u"منذ 03/14", u"Since 03/14", u"Depuis 03/14"},
        TextValueCase{"LinkCancelledForSomeOrders",
                  [](const Translations& t) {
                    // Names have to be spelled as in this text's own braces. They vary from text
                    // to text: success and failure are successCount and failCount here, but
                    // successfulEvents and failedEvents in the pixel event text.
                    return withMarkersFilled(t.ordersView().deliveryServices().linkCancelledPartially(),
                                  {{u"successCount", u"3"}, {u"failCount", u"1"}});
                  },
                  u"تم إلغاء الربط لـ 3 طلب، فشل 1", u"Link cancelled for 3 order(s), failed 1",
                  u"Lien annulé pour 3 commande(s), échec 1"},
        TextValueCase{"EightErrorsListFiveAndThreeMore",
                  [](const Translations& t) { return t.ordersView().dialogs().ecotrack().moreErrors(8 - 5); },
                  u"... و 3 أخطاء أخرى", u"... and 3 more errors", u"... et 3 erreurs supplémentaires"},
        TextValueCase{"SentWithoutTrackingNumber",
                  [](const Translations& t) { return t.ordersView().dialogs().ecotrack().sentWithTracking(""); },
                  u"تم الإرسال بنجاح - Tracking: ", u"Sent successfully - Tracking: ", u"Envoyé avec succès - Suivi : "},
        TextValueCase{"BulkSendingProgress",
                  [](const Translations& t) { return t.ordersView().dialogs().ecotrack().sendingProgress(2, 6); },
                  u"جاري الإرسال... (2/6)", u"Sending... (2/6)", u"Envoi en cours... (2/6)"},
        TextValueCase{"SomeSentSomeFailed",
                  [](const Translations& t) { return t.ordersView().dialogs().ecotrack().sentWithFailures(4, 2); },
                  u"تم إرسال 4 طلب، فشل 2 طلب", u"4 sent, 2 failed", u"4 envoyée(s), 2 en échec"},
        TextValueCase{"OrderSummaryTotal",
                  [](const Translations& t) { return t.ordersView().dialogs().orderTotal("2500", "DA"); },
                  u"المجموع: 2500 DA", u"Total: 2500 DA", u"Total : 2500 DA"},
        TextValueCase{"AmountFieldShowsTheStoreCurrency",
                  [](const Translations& t) { return withMarkersFilled(t.ordersView().dialogs().amountWithSymbol(), {{u"symbol", u"DA"}}); },
                  u"المبلغ (DA)", u"Amount (DA)", u"Montant (DA)"},
        TextValueCase{"OrdersMissingCity",
                  [](const Translations& t) { return t.ordersView().dialogs().ordersMissingCity("#12, #15"); },
                  u"الطلبات التالية لا تحتوي على بلدية: #12, #15", u"The following orders are missing city: #12, #15",
                  u"Les commandes suivantes n'ont pas de commune : #12, #15"},
        TextValueCase{"EcomanagerProductLine",
                  [](const Translations& t) { return t.ordersView().dialogs().ecomanager().productNumber(2); },
                  u"المنتج رقم 2", u"Product #2", u"Produit n°2"},
        TextValueCase{"ZimouSomeFailed",
                  [](const Translations& t) { return t.ordersView().dialogs().zimou().partiallySent(3, 5, 2); },
                  u"تم إرسال 3 من أصل 5 طلب. فشل 2 طلب.", u"3 of 5 order(s) sent. 2 order(s) failed.",
                  u"3 sur 5 commande(s) envoyée(s). 2 commande(s) en échec."}),
    [](const auto& info) { return std::string(info.param.name); });

// Order form, filter builder and dispatcher.
INSTANTIATE_TEST_SUITE_P(
    OrderForm, TextValuesInPlace,
    testing::Values(
        TextValueCase{"ItemsSummary",
                      [](const Translations& t) {
                        // This accessor takes its values directly, so no markers are filled
                        // afterwards. The price arrives already formatted and keeps its two
                        // decimals, while the currency label follows the language: "دج" in Arabic,
                        // "DZD" in English and French.
                        return t.createOrUpdateOrderForm().items().summary().productsTotal(
                            3, "4500.00", t.app().general().selectedCurrency().label());
                      },
                      u"3 منتج • 4500.00 دج", u"3 product(s) • 4500.00 DZD", u"3 produit(s) • 4500.00 DZD"},
        TextValueCase{"HoursFromThreeToTen",
                      [](const Translations& t) { return t.createOrUpdateOrderForm().history().summary().timeAgo().hoursAgo(5); },
                      u"5 ساعات", u"5 hours", u"5 heures"},
        TextValueCase{"MinutesFromElevenOn",
                      [](const Translations& t) { return t.createOrUpdateOrderForm().history().summary().timeAgo().manyMinutesAgo(12); },
                      u"12 دقيقة", u"12 minutes", u"12 min"},
        TextValueCase{"DaysFromThreeToTen",
                      [](const Translations& t) { return t.createOrUpdateOrderForm().history().summary().timeAgo().daysAgo(3); },
                      u"3 أيام", u"3 days", u"3 jours"},
        TextValueCase{"CustomFieldsFilled",
                      [](const Translations& t) { return t.createOrUpdateOrderForm().customFields().filledOfTotal(2, 5); },
                      u"2 من 5 حقول مملوءة", u"2 of 5 fields filled", u"2 sur 5 champs remplis"},
        TextValueCase{"PricesRecalculated",
                      [](const Translations& t) {
                        // The arguments go by position: subtotal, shipping, total, then currency.
                        // Shipping of "0" must still appear in the sentence rather than being left
                        // out, and the amounts are ready-made strings that keep their form in
                        // every language.
                        return t.createOrUpdateOrderForm().pricing().recalculated(
                            "4000", "0", "4000", t.app().general().selectedCurrency().label());
                      },
                      u"المجموع: 4000 | الشحن: 0 | الإجمالي: 4000 دج", u"Subtotal: 4000 | Shipping: 0 | Total: 4000 DZD",
                      u"Sous-total : 4000 | Livraison : 0 | Total : 4000 DZD"},
        TextValueCase{"FormError",
                      [](const Translations& t) { return t.createOrUpdateOrderForm().errors().errorWithMessage("timeout"); },
                      u"خطأ: timeout", u"Error: timeout", u"Erreur : timeout"}),
    [](const auto& info) { return std::string(info.param.name); });

// ZR Express and Yalidine.
INSTANTIATE_TEST_SUITE_P(
    Carriers, TextValuesInPlace,
    testing::Values(
        TextValueCase{"FrenchPutsTheSentCountFirst",
                      [](const Translations& t) { return t.zrexpress().results().allSent(4); },
                      u"تم إرسال 4 طلب بنجاح", u"Successfully sent 4 orders", u"4 commandes envoyées avec succès"},
        TextValueCase{"ZrExpressSomeFailed",
                      [](const Translations& t) { return t.zrexpress().results().sentWithFailures(3, 1); },
                      u"تم إرسال 3 طلب، فشل 1 طلب", u"Sent 3 orders, 1 orders failed",
                      u"3 commandes envoyées, 1 commandes échouées"},
        TextValueCase{"ZrExpressSendingPending",
                      [](const Translations& t) { return t.zrexpress().bulkSend().sendingPending(2); },
                      u"جاري الإرسال... (2 طلب)", u"Sending... (2 orders)", u"Envoi en cours... (2 commandes)"},
        TextValueCase{"ZrExpressSentWithTracking",
                      [](const Translations& t) { return t.zrexpress().status().sentWithTracking("ZR-0042"); },
                      u"تم الإرسال - ZR-0042", u"Sent - ZR-0042", u"Envoyé - ZR-0042"},
        TextValueCase{"ZrExpressUnexpectedError",
                      [](const Translations& t) { return t.zrexpress().errors().unexpectedWithError("502"); },
                      u"خطأ غير متوقع: 502", u"Unexpected error: 502", u"Erreur inattendue : 502"},
        TextValueCase{"YalidineSomeFailed",
                      [](const Translations& t) { return t.yalidine().results().sentWithFailures(5, 2); },
                      u"تم إرسال 5 طلب، فشل 2 طلب", u"Sent 5 orders, 2 orders failed",
                      u"5 commandes envoyées, 2 commandes échouées"},
        TextValueCase{"YalidineSentWithTracking",
                      [](const Translations& t) { return t.yalidine().status().sentWithTracking("yal-7Q2"); },
                      u"تم الإرسال - yal-7Q2", u"Sent - yal-7Q2", u"Envoyé - yal-7Q2"}),
    [](const auto& info) { return std::string(info.param.name); });

// Products list, landing pages and templates.
INSTANTIATE_TEST_SUITE_P(
    Products, TextValuesInPlace,
    testing::Values(
        TextValueCase{"CopiedToTwoOfThreeStores",
                      [](const Translations& t) {
                        // Store names go in as one string, so several failed stores would have to
                        // be joined before the call. The values here include blanks, and the
                        // product name has to come out inside the quotes that belong to the
                        // sentence. Of the three stores, 2 succeeded and 1 failed, so the two
                        // counts can't be mistaken for each other.
                        return withMarkersFilled(t.productsView().copyProductDialog().copiedPartially(),
                                                 {{u"productName", u"Robe kabyle"}, {u"count", u"2"},
                                                  {u"failedCount", u"1"}, {u"failedStores", u"Boutique Oran"}});
                      },
                      u"تم نسخ المنتج \"Robe kabyle\" إلى 2 متجر بنجاح. فشل النسخ إلى 1 متجر: Boutique Oran",
                      u"Product \"Robe kabyle\" copied to 2 store(s) successfully. Failed to copy to 1 store(s): Boutique Oran",
                      u"Produit \"Robe kabyle\" copié avec succès vers 2 boutique(s). Échec de la copie vers 1 boutique(s) : Boutique Oran"},
        // The status is shown by its value name, the same in every language.
        TextValueCase{"StatusShowsItsValueName",
                      [](const Translations& t) { return withMarkersFilled(t.productsView().statusUpdated(), {{u"status", u"published"}}); },
                      u"تم تحديث الحالة إلى published", u"Status updated to published", u"Statut mis à jour vers published"},
        TextValueCase{"DeleteOneProduct",
                      [](const Translations& t) { return withMarkersFilled(t.productsView().deleteDialog().deleted(), {{u"name", u"Tasse"}}); },
                      u"تم حذف المنتج \"Tasse\" بنجاح", u"Product \"Tasse\" deleted successfully", u"Produit \"Tasse\" supprimé avec succès"},
        TextValueCase{"CopyProgress",
                      [](const Translations& t) {
                        // Different numbers show which is which: 1 is the stores done so far and 3
                        // is all of them. Equal numbers would read the same with the markers
                        // swapped.
                        return withMarkersFilled(t.productsView().copyProductDialog().progress(), {{u"pastedCount", u"1"}, {u"total", u"3"}});
                      },
                      u"تم النسخ إلى 1 من 3 متجر", u"Copied to 1 of 3 store(s)", u"Copié vers 1 sur 3 boutique(s)"},
        TextValueCase{"ActivityDayTotal",
                      [](const Translations& t) { return withMarkersFilled(t.productsView().lorPanel().dayTotal(), {{u"count", u"12"}}); },
                      u"الإجمالي: 12", u"Total: 12", u"Total : 12"},
        TextValueCase{"LandingPageRenamed",
                      [](const Translations& t) { return t.productLandingPage().stepper().renamed("Promo"); },
                      u"تمت إعادة التسمية إلى \"Promo\"", u"Renamed to \"Promo\"", u"Renommé en \"Promo\""},
        TextValueCase{"AiPageAndProduct",
                      [](const Translations& t) { return t.productLandingPageWizard().stepAiConfirm().pageAndProduct("Été", "Sac"); },
                      u"الصفحة: Été · المنتج: Sac", u"Page: Été · Product: Sac", u"Page : Été · Produit : Sac"},
        TextValueCase{"TemplateArrayItem",
                      [](const Translations& t) { return t.templateEditor().itemNumber(3); },
                      u"العنصر 3", u"Item 3", u"Élément 3"},
        TextValueCase{"TemplatePropertyHint",
                      [](const Translations& t) { return t.templateEditor().enterProperty("title"); },
                      u"أدخل title", u"Enter title", u"Entrer title"}),
    [](const auto& info) { return std::string(info.param.name); });

// AI tools.
INSTANTIATE_TEST_SUITE_P(
    AiTools, TextValuesInPlace,
    testing::Values(
        TextValueCase{"EntryOf10DaysIsOneWeekOld",
                      [](const Translations& t) { return withMarkersFilled(t.voiceGen().timeAgo().weeks(), {{u"weeks", u"1"}}); },
                      u"1 أ", u"1w", u"1s"},
        TextValueCase{"EntryOf30DaysIsOneMonthOld",
                      [](const Translations& t) { return withMarkersFilled(t.voiceGen().timeAgo().months(), {{u"months", u"1"}}); },
                      u"1 ش", u"1mo", u"1mois"},
        TextValueCase{"FrenchDays",
                      [](const Translations& t) { return withMarkersFilled(t.voiceGen().timeAgo().days(), {{u"days", u"3"}}); },
                      u"3 ي", u"3d", u"3j"},
        TextValueCase{"Minutes",
                      [](const Translations& t) { return withMarkersFilled(t.voiceGen().timeAgo().minutes(), {{u"mins", u"45"}}); },
                      u"45 د", u"45m", u"45m"},
        TextValueCase{"GalleryImage",
                      [](const Translations& t) { return t.imagePromptWizard().galleryImage(2); },
                      u"صورة المعرض 2", u"Gallery image 2", u"Image galerie 2"},
        TextValueCase{"LandingImageStartedWithItsCost",
                      [](const Translations& t) {
                        // The amount is text and keeps its three decimals and its dot in every
                        // language, French included. Only the currency label changes, "دج" for
                        // Arabic and "DZD" for the other two.
                        return t.imageLandingPageGen().success().startedWithCost("12.500", t.app().general().selectedCurrency().label());
                      },
                      u"✅ تم البدء. التكلفة المقدرة: 12.500 دج (تُخصم عند جاهزية الصورة).",
                      u"✅ Started. Estimated charge: 12.500 DZD (debited when the image is ready).",
                      u"✅ Démarré. Coût estimé : 12.500 DZD (débité lorsque l'image est prête)."},
        TextValueCase{"AudioError",
                      [](const Translations& t) { return withMarkersFilled(t.voiceGen().errors().playback(), {{u"error", u"no device"}}); },
                      u"خطأ في تشغيل الصوت: no device", u"Error playing audio: no device",
                      u"Erreur lors de la lecture de l'audio : no device"}),
    [](const auto& info) { return std::string(info.param.name); });

// Pixel events, partner portal, shipping prices, status bar.
INSTANTIATE_TEST_SUITE_P(
    General, TextValuesInPlace,
    testing::Values(
        TextValueCase{"PixelEventSent",
                      [](const Translations& t) {
                        // Both the sentence and the event name come from this dialog, so they are
                        // sure to be in the same language.
                        const auto& dialog = t.integrations().metaPixel().eventDialog();
                        // The event name is a translated text filling a marker in another one:
                        // "شراء", "Purchase" or "Achat". The French sentence is simply "Événement
                        // Achat envoyé", without a word for "successfully", so the languages need
                        // not match word for word as long as the value is kept.
                        return withMarkersFilled(dialog.sent(), {{u"eventName", dialog.events().purchase().name()}});
                      },
                      u"تم إرسال حدث شراء بنجاح", u"Event Purchase sent successfully", u"Événement Achat envoyé"},
        TextValueCase{"FrenchPutsTheAmountSentFirst",
                      [](const Translations& t) { return t.partnersProgram().actions().sendMoney().dialog().sent(2000); },
                      u"تم إرسال 2000 دج بنجاح", u"Successfully sent 2000 DZD", u"2000 DA envoyés avec succès"},
        TextValueCase{"TransferLimit",
                      [](const Translations& t) { return t.partnersProgram().actions().sendMoney().dialog().limitExceededWithLimit(1500); },
                      u"المبلغ يتجاوز الحد المسموح. يمكنك إرسال حتى 1500 دج",
                      u"Amount exceeds the allowed limit. You can send up to 1500 DZD",
                      u"Le montant dépasse la limite autorisée. Vous pouvez envoyer jusqu'à 1500 DA"},
        TextValueCase{"StoreRecipient",
                      [](const Translations& t) { return t.partnersProgram().actions().sendMoney().dialog().storeRecipient("Bijoux DZ"); },
                      u"متجر • Bijoux DZ", u"Store • Bijoux DZ", u"Magasin • Bijoux DZ"},
        TextValueCase{"DefaultShippingPriceStatus",
                      [](const Translations& t) {
                        // The status word is looked up first and then handed to the sentence,
                        // giving "منشور", "Published" or "Publié". The French is expected as
                        // "Statut:" with no blank before the colon, unlike "Total :" elsewhere,
                        // and the exact comparison holds it to that.
                        return t.shippingPrices().statusLineDefault(t.shippingPrices().status().published());
                      },
                      u"الحالة: منشور • محدد كافتراضي", u"Status: Published • Set as default", u"Statut: Publié • Défini par défaut"},
        TextValueCase{"DefaultShippingPriceSet",
                      [](const Translations& t) { return t.shippingPrices().setDefault("Express"); },
                      u"تم تحديد \"Express\" كسعر الشحن الافتراضي", u"Set \"Express\" as default shipping price",
                      u"Défini \"Express\" comme prix d'expédition par défaut"},
        // The connection state names are not translated, so Arabic shows the English one.
        TextValueCase{"RealtimeStateKeepsItsEnglishName",
                      [](const Translations& t) {
                        // The state name is read through its accessor instead of being written as
                        // a literal, so translating it later would change this result and the
                        // expected texts would have to follow. French shows "Connected" as well.
                        // The two numbers are subscriptions, then events: 3 and 12.
                        return t.statusBar().snackbar().realtimeStats(t.statusBar().status().connected(), 3, 12);
                      },
                      u"Realtime: Connected • 3 اشتراك • 12 حدث", u"Realtime: Connected • 3 subscription(s) • 12 events",
                      u"Realtime : Connected • 3 abonnement(s) • 12 événement(s)"},
        TextValueCase{"MapError",
                      [](const Translations& t) { return t.ordersDistributionMap().error().loadStatesFailed("offline"); },
                      u"فشل في تحميل بيانات الولايات: offline", u"Failed to load states data: offline",
                      u"Échec du chargement des données : offline"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ravureda
