/*
 * Opens one order-dispatch dialog by name: a send panel or edit form for the first order, or a
 * bulk dialog for the whole list. A chain of branches compares the name, and each branch that
 * matches ends the coroutine, so the final throw is reached only by an unknown name. Edit forms
 * get a default request built first, some of them by awaiting the client, so they open already
 * filled. Send and bulk branches check what the opener returned and throw if it is empty. Those
 * exceptions reach whoever awaits the task.
 */
#include "tools/screen_session/dispatch_dialogs.h"

#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_g.h"
#include "quelva_ravureda/i18n/strings_orders_view.h"
#include "quelva_ravureda/i18n/strings_zrexpress.h"
#include "quelva_ravureda/i18n/translation_node.h"
#include "quelva/core/quelva.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/carrier_bulk_dialog.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/carrier_edit_dialogs.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/carrier_send_panel.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/ecomanager_bulk.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/ecomanager_edit_form.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/ecomanager_payload.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/ecomanager_send.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/ecotrack_default_parcel.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/ecotrack_send_panel.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/maystro_send_panel.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/noest_send_panel.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/orderdz_send_panel.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/yalidine_bulk_dialog.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/yalidine_default_request.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/yalidine_edit_dialog.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/yalidine_send_panel.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/zimou_bulk_dialog.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/zimou_send_panel.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/zrexpress_default_request.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/zrexpress_send_panel.h"

#include <functional>
#include <stdexcept>

namespace capture_dialogs {
namespace {

// Looks the texts up afresh at each call, so a label that calls it when drawn follows a change of
// language. Edit forms of other carriers borrow these words too.
const auto& editTexts() {
  return ravureda::LocaleSettings::instance().currentTranslations().ordersView().dialogs().ecotrack();
}

}  // namespace

// Each name here has a branch in openDispatchDialog, and the error for an unknown name prints this
// list, so a new branch needs its name added here as well.
QStringList dispatchDialogNames() {
  return {QStringLiteral("yalidine-send"), QStringLiteral("yalidine-edit"), QStringLiteral("yalidine-bulk"),
          QStringLiteral("ecotrack-send"), QStringLiteral("zrexpress-send"), QStringLiteral("maystro-send"),
          QStringLiteral("zimou-send"), QStringLiteral("zimou-bulk"), QStringLiteral("ecotrack-bulk"),
          QStringLiteral("zrexpress-bulk"), QStringLiteral("maystro-bulk"), QStringLiteral("noest-send"),
          QStringLiteral("orderdz-send"), QStringLiteral("ecomanager-send"), QStringLiteral("ecomanager-edit"),
          QStringLiteral("ecomanager-bulk"),
          QStringLiteral("ecotrack-edit"), QStringLiteral("zrexpress-edit")};
}

// The name, orders and store are taken by value so that they live in the coroutine's frame;
// references could dangle once the caller moves on during a co_await. `context` is a bare pointer,
// so it must outlive the whole task.
QCoro::Task<void> openDispatchDialog(QWidget* context, QString name, QList<quelva::Order> orders, quelva::Store store) {
  // Tested before the name, because first() on an empty list is undefined; an empty list with an
  // unknown name therefore reports the missing order.
  if (orders.isEmpty()) throw std::runtime_error("no order given");
  const quelva::Order first = orders.first();
  if (name == u"yalidine-send") {
    // A QPointer turns null if the panel is destroyed, so the test below catches both a panel that
    // was not created and one already gone.
    const QPointer<ravureda::CarrierSendPanel> panel =
        co_await ravureda::showSendToYalidineDialog(context, first, store, quelva::qv().client());
    if (!panel) throw std::runtime_error("the Yalidine send panel did not open");
    co_return;
  }
  // These four share a branch because each opener is awaited and yields the same kind of panel;
  // only the call differs.
  if (name == u"ecotrack-send" || name == u"zrexpress-send" || name == u"maystro-send" || name == u"zimou-send") {
    QPointer<ravureda::CarrierSendPanel> panel;
    // Passed as a function, so the id is read when it is called, not when the panel is opened.
    const std::function signedInUserId = [] { return quelva::qv().signedInUserId(); };
    if (name == u"ecotrack-send")
      panel = co_await ravureda::showSendToEcotrackDialog(context, first, store, quelva::qv().client(), signedInUserId);
    else if (name == u"zrexpress-send")
      panel = co_await ravureda::showSendToZrexpressDialog(context, first, store, quelva::qv().client());
    else if (name == u"maystro-send")
      panel = co_await ravureda::showSendToMaystroDialog(context, first, store, quelva::qv().client());
    else
      panel = co_await ravureda::showSendToZimouExpressDialog(context, first, store, quelva::qv().client());
    // The name goes into the message, so a failure of "zimou-send" reads "the zimou-send panel did
    // not open".
    if (!panel) throw std::runtime_error(("the " + name + " panel did not open").toStdString());
    co_return;
  }
  if (name == u"noest-send" || name == u"orderdz-send") {
    // These two openers return directly, without a co_await. The pointer is tested before anything
    // else can run, so a plain pointer is enough here. The first takes plainClient(), unlike the
    // other branches, which use client().
    const ravureda::CarrierSendPanel* panel =
        name == u"noest-send" ? ravureda::showSendToNoestDialog(context, first, store, quelva::qv().plainClient())
                              : ravureda::showSendToOrderdzDialog(context, first, store, quelva::qv().client());
    if (!panel) throw std::runtime_error(("the " + name + " panel did not open").toStdString());
    co_return;
  }
  if (name == u"ecomanager-send") {
    if (!ravureda::openSendToEcomanagerDialog(context, first, store, quelva::qv().client()))
      throw std::runtime_error("the Ecomanager send form did not open");
    co_return;
  }
  if (name == u"ecomanager-edit") {
    // The titles and labels as the bulk dialogs give them: worded when drawn.
    ravureda::EcomanagerEditArguments arguments{
        QIcon(),
        ravureda::FormText([] { return editTexts().saveChanges(); }),
        ravureda::buildDefaultEcomanagerPayload(first),
        std::nullopt,
        first,
        ravureda::FormText([id = first.id] { return editTexts().editOrder(id); }),
        {}};
    // The default payload comes from the order alone, so this branch needs neither the store nor a
    // co_await. The title's function holds its own copy of the id and stays valid after this
    // coroutine has ended.
    ravureda::openEditEcomanagerOrder(context, arguments, {});
    co_return;
  }
  if (name == u"ecomanager-bulk") {
    // Bulk branches hand over the complete list, not just `first`.
    if (!ravureda::openBulkSendToEcomanagerDialog(context, orders, store, quelva::qv().client()))
      throw std::runtime_error("the Ecomanager bulk-send dialog did not open");
    co_return;
  }
  if (name == u"yalidine-edit") {
    // Must come before the dereference below, which is undefined on an empty optional. The other
    // edit branches make no such test because they do not read an integration from the store here.
    if (!store.integrations.yalidine) throw std::runtime_error("the store has no Yalidine integration");
    const quelva::YalidineDeliveryIntegration integration = *store.integrations.yalidine;
    // Awaited before the form is opened, so the form starts with a finished request; if building
    // it throws, no form appears.
    const quelva::YalidineOrderCreateRequest request =
        co_await ravureda::buildDefaultYalidineRequest(first, store, integration, quelva::qv().client(), true);
    const ravureda::FormText submit([] { return editTexts().saveChanges(); });
    const ravureda::FormText title([id = first.id] { return editTexts().editOrder(id); });
    // The values are matched to the members by position, so their order must follow the struct's
    // declaration.
    ravureda::YalidineEditArguments arguments{QIcon(), submit, request, std::nullopt,
                                              first,   store,  title,   quelva::qv().client()};
    ravureda::openEditYalidineOrder(context, arguments, {});
    co_return;
  }
  if (name == u"yalidine-bulk") {
    // The dialog may be closed while the opener is still awaited; the QPointer then holds null and
    // the branch throws.
    const QPointer<ravureda::FormDialog> dialog =
        co_await ravureda::openBulkSendToYalidineDialog(context, orders, store, quelva::qv().client());
    if (!dialog) throw std::runtime_error("the Yalidine bulk-send dialog did not open");
    co_return;
  }
  if (name == u"ecotrack-bulk" || name == u"zrexpress-bulk" || name == u"maystro-bulk") {
    // Declared empty and filled by exactly one of the calls below; the last else can only mean
    // "maystro-bulk", since the outer condition admits three names.
    QPointer<ravureda::FormDialog> dialog;
    const std::function signedInUserId = [] { return quelva::qv().signedInUserId(); };
    if (name == u"ecotrack-bulk")
      dialog = co_await ravureda::openBulkSendToEcotrackDialog(context, orders, store, quelva::qv().client(),
                                                               signedInUserId);
    else if (name == u"zrexpress-bulk")
      dialog = co_await ravureda::openBulkSendToZrexpressDialog(context, orders, store, quelva::qv().client());
    else
      dialog = co_await ravureda::openBulkSendToMaystroDialog(context, orders, store, quelva::qv().client());
    if (!dialog) throw std::runtime_error(("the " + name + " dialog did not open").toStdString());
    co_return;
  }
  if (name == u"ecotrack-edit" || name == u"zrexpress-edit") {
    // Both forms take the general word for saving, where the other edit forms use saveChanges()
    // from editTexts().
    const ravureda::FormText save([] { return ravureda::LocaleSettings::instance().currentTranslations().g().save(); });
    // The title is left empty here because its wording depends on the carrier; each branch sets it
    // before the frame is handed on.
    ravureda::DispatchEditFrame frame{QIcon(), save, {}, std::nullopt};
    if (name == u"ecotrack-edit") {
      frame.title = ravureda::FormText([id = first.id] { return editTexts().editOrder(id); });
      // The title is set before this suspension, and `frame`, being a local of the coroutine,
      // survives it.
      const quelva::ParcelCreate parcel =
          co_await ravureda::buildDefaultParcelCreateRequest(first, store, quelva::qv().client());
      ravureda::openEditEcotrackOrder(context, frame, parcel, first, store, quelva::qv().client(), {});
    } else {
      // This carrier's text has no place for the id, so it is appended after a space: an order
      // with id 57 gives the translated words followed by " 57". The lookup runs inside the
      // function, so the words follow the language while the id stays fixed.
      frame.title = ravureda::FormText([id = first.id] {
        return ravureda::LocaleSettings::instance().currentTranslations().zrexpress().bulkSend().editOrder() + u' ' +
               id;
      });
      // As with the parcel above, the form is opened only once the request is complete.
      const quelva::ZrexpressParcelCreateRequest request =
          co_await ravureda::buildDefaultZrexpressRequest(first, store, quelva::qv().client());
      ravureda::openEditZrexpressOrder(context, frame, request, first, store, quelva::qv().client(), {});
    }
    co_return;
  }
  if (name == u"zimou-bulk") {
    // Kept apart from the three bulk dialogs above only by its own error text; the await and the
    // null test work the same way.
    const QPointer<ravureda::FormDialog> dialog =
        co_await ravureda::openBulkSendToZimouExpressDialog(context, orders, store, quelva::qv().client());
    if (!dialog) throw std::runtime_error("the Zimou Express bulk-send dialog did not open");
    co_return;
  }
  // A mistyped "zimou-sent" gives "unknown dialog zimou-sent (known: yalidine-send, yalidine-edit,
  // ...)", with the full list in the order of dispatchDialogNames().
  throw std::runtime_error(("unknown dialog " + name + " (known: " + dispatchDialogNames().join(QStringLiteral(", ")) + ")")
                               .toStdString());
}

}  // namespace capture_dialogs
