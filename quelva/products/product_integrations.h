#pragma once
// A product's own refinements of the store's integrations, carried inside the
// product and its payloads under "integrationsData": which pixels fire for it
// and with which events, which sheet takes its orders, which payment methods it
// offers and which custom order fields it asks for.
#include "quelva/core/record.h"
#include "quelva/integrations/custom_fields_integration.h"
#include "quelva/integrations/google_sheets_integration.h"
#include "quelva/integrations/pixel_integrations.h"

namespace quelva {

struct MetaPixelData {
  bool enabled = true;
  std::optional<QStringList> ids;  // pixel ids
  std::optional<MetaPixelEvent> objective;       // for the product's orders
  std::optional<MetaPixelEvent> draftObjective;  // for its draft orders

  QUELVA_RECORD(MetaPixelData, QF(enabled).orDefault(), QF(ids), QF(objective), QF(draftObjective))
};

struct TiktokPixelData {
  bool enabled = true;
  std::optional<QStringList> ids;
  std::optional<TiktokPixelEvent> objective;
  std::optional<TiktokPixelEvent> draftObjective;

  QUELVA_RECORD(TiktokPixelData, QF(enabled).orDefault(), QF(ids), QF(objective), QF(draftObjective))
};

struct GoogleSheetsData {
  bool enabled = true;
  std::optional<QString> sheetId;
  std::optional<QString> sheetName;
  std::optional<QString> spreadsheetId;
  std::optional<qint64> nextRow;
  std::optional<QList<GoogleSheetsColumn>> columns;

  QUELVA_RECORD(GoogleSheetsData, QF(enabled).orDefault(), QF(sheetId), QF(sheetName), QF(spreadsheetId),
                QF(nextRow), QF(columns))
};

struct PaymentMethodData {
  bool enabled = false;  // off unless switched on, unlike the pixel and sheet data
  QStringList methodIds;

  QUELVA_RECORD(PaymentMethodData, QF(enabled).orDefault(), QF(methodIds).orDefault())
};

struct CustomFieldsIntegrationData {
  QList<CustomField> fields;
  bool useProductFields = false;

  QUELVA_RECORD(CustomFieldsIntegrationData, QF(fields).orDefault(), QF(useProductFields).orDefault())
};

struct IntegrationsData {
  std::optional<MetaPixelData> metaPixelData;
  std::optional<TiktokPixelData> tiktokPixelData;
  std::optional<GoogleSheetsData> googleSheetsData;
  std::optional<PaymentMethodData> paymentMethodData;
  std::optional<CustomFieldsIntegrationData> customFieldsData;

  QUELVA_RECORD(IntegrationsData, QF(metaPixelData), QF(tiktokPixelData), QF(googleSheetsData),
                QF(paymentMethodData), QF(customFieldsData))
};

}  // namespace quelva
