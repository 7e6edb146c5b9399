#pragma once
// The dialogs that report one order to the store's Meta or TikTok pixels as
// a conversion event: one radio entry per event, "Purchase" first and
// chosen; Send asks the platform once (presses while it runs do nothing),
// then the dialog closes and the outcome shows once over the screen that
// opened it, also when the dialog was closed while the request ran. Nothing
// else on screen is closed.

#include <QList>
#include <QString>

class QWidget;

namespace quelva {
class Actions;
struct Order;
struct Store;
}  // namespace quelva

namespace ravureda {

class FormDialog;

// The event goes out through `actions` (kept by the dialog's send).
FormDialog* showMetaPixelEventDialog(QWidget* context, const quelva::Order& order, const quelva::Store& store,
                                     const quelva::Actions& actions);
FormDialog* showTiktokPixelEventDialog(QWidget* context, const quelva::Order& order, const quelva::Store& store,
                                       const quelva::Actions& actions);

// The entries of each dialog in their order: the wire name ("Purchase") and
// the name in the current language.
struct PixelEventChoice {
  QString wireName;
  QString name;
  QString description;
};
[[nodiscard]] QList<PixelEventChoice> metaPixelEventChoices();
[[nodiscard]] QList<PixelEventChoice> tiktokPixelEventChoices();

}  // namespace ravureda
