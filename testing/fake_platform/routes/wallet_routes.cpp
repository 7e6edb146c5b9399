// The wallet's deposits (requests, SATIM card payments) and transfers, each
// visible only to the user whose wallet they concern.

#include "testing/fake_platform/fake_platform.h"
#include "testing/fake_platform/route_registry.h"
#include "testing/fake_platform/store_access.h"

namespace fake_platform {

namespace {

// Lists a wallet's deposits and transfers and files new deposits. Each creating route checks the
// body first and then goes through newDeposit, which stores a pending record that the deposits
// list can show; nothing here changes a wallet's balance or moves a deposit on from pending. The
// list routes pick the matching rows themselves and leave the reply to listReply. When
// authRequired() is off, the ownership checks are skipped.
const QString kDeposits = QStringLiteral("deposits");
// Must stay the same text as the collection name used in user_routes.cpp, where the transfer route
// writes these records.
const QString kTransfers = QStringLiteral("transfers");

// Gives an empty string when the request has no authenticated user.
std::string walletUserOf(const FakePlatform& p, const Request& r) {
  return p.authenticatedUser(r).value_or(QString()).toStdString();
}

// A returned value is the refusal to send; nullopt means the amount is fine. A number sent as
// text, such as "50", is refused.
std::optional<Reply> refusedAmount(const Json& body) {
  if (body.contains("amount") && body["amount"].is_number() && body["amount"].get<double>() > 0) return std::nullopt;
  return Reply::validation(Json::array(
      {violation(QStringLiteral("The amount must be positive"), QStringLiteral("positive"), QStringLiteral("amount"))}));
}

// Call it only after refusedAmount has passed the body, since "amount" is read without a test. The
// id, the times and the status are set here, whatever the body says about them.
Json newDeposit(FakePlatform& p, const std::string& userId, const Json& body) {
  const std::string now = FakePlatform::nowText().toStdString();
  Json deposit = Json::object();
  deposit["id"] = p.newId().toStdString();
  deposit["createdAt"] = now;
  deposit["updatedAt"] = now;
  deposit["externalId"] = body.value("externalId", Json());
  deposit["userId"] = userId;
  deposit["amount"] = body["amount"];
  // The default applies only when "currency" is absent; a null that was sent stays null.
  deposit["currency"] = body.value("currency", Json("DZD"));
  deposit["paymentMethod"] = body.value("paymentMethod", Json());
  deposit["attachment"] = body.value("attachment", Json());
  deposit["status"] = "pending";
  deposit["note"] = body.value("note", Json());
  deposit["metadata"] = body.value("metadata", Json::object()).is_object() ? body["metadata"] : Json::object();
  // The history opens with the pending state at the same time as "createdAt".
  deposit["history"] = Json::array({Json{{"status", "pending"}, {"timestamp", now}, {"note", nullptr}}});
  return p.putRecord(kDeposits, std::move(deposit));
}

}  // namespace

FAKE_PLATFORM_ROUTES(wallet) {
  FakePlatform* p = &platform;

  p->addRoute("GET", QStringLiteral("/v1/deposits"), [p](const Request& r) {
    Json own = Json::array();
    const std::string userId = walletUserOf(*p, r);
    // "userId" names the wallet; only the caller's own may be asked for.
    const std::string asked = r.queryValue(QStringLiteral("userId")).value_or(QString()).toStdString();
    // Asking for another user's deposits is refused outright, not answered with an empty list.
    if (p->authRequired() && !asked.empty() && asked != userId)
      return Reply::error(403, QStringLiteral("These deposits are not yours"));
    const std::string wanted = asked.empty() ? userId : asked;
    // The collection may not exist yet, which gives an empty list. With authentication off and no
    // "userId" asked for, everyone's deposits are listed.
    for (const Json& deposit : p->hasCollection(kDeposits) ? p->collection(kDeposits) : Json::array())
      if ((!p->authRequired() && asked.empty()) || deposit.value("userId", "") == wanted) own.push_back(deposit);
    // "userId" has done its work above, so only the paging items are passed on; the rest of the
    // query is dropped.
    Request rest = r;
    rest.query.clear();
    for (const auto& item : r.query)
      if (item.first == u"page" || item.first == u"limit") rest.query.append(item);
    return p->listReply(kDeposits, rest, own);
  });

  p->addRoute("POST", QStringLiteral("/v1/deposits/send"), [p](const Request& r) {
    if (auto refused = refuseNonJsonObject(r)) return *refused;
    const std::string userId = walletUserOf(*p, r);
    // A missing "userId" reads as null, which equals no string, so with authentication on the
    // client has to send its own id.
    if (p->authRequired() && r.json.value("userId", Json()) != userId)
      return Reply::error(403, QStringLiteral("Deposits are made for your own wallet only"));
    if (auto refused = refusedAmount(r.json)) return *refused;
    // "status" has to be sent: when absent it reads as null and is refused as well.
    if (r.json.value("status", Json()) != "pending")
      return Reply::validation(Json::array({violation(QStringLiteral("A new deposit must be pending"),
                                                      QStringLiteral("equals"), QStringLiteral("status"))}));
    // With authentication off, the deposit goes to the user the body names, or to the caller if it
    // names none.
    return Reply::json(newDeposit(*p, r.json.value("userId", userId), r.json), 201);
  });

  p->addRoute("POST", QStringLiteral("/v1/deposits/satim/create"), [p](const Request& r) {
    if (auto refused = refuseNonJsonObject(r)) return *refused;
    if (auto refused = refusedAmount(r.json)) return *refused;
    // The request is const, so a copy takes the payment members, which replace whatever the client
    // sent under those names.
    Json body = r.json;
    body["paymentMethod"] = "satim";
    body["metadata"] = Json{{"paymentType", "automatic"}, {"paymentMethod", "satim"}};
    // The owner is the caller; a "userId" in the body is not used here.
    const Json deposit = newDeposit(*p, walletUserOf(*p, r), body);
    // Derived from the deposit's id: deposit "d1" gives order "satim_d1" and a page ending in
    // "/satim/pay/satim_d1".
    const std::string orderId = "satim_" + deposit["id"].get<std::string>();
    return Reply::json(Json{{"success", true},
                            {"deposit", deposit},
                            {"satim", Json{{"orderId", orderId},
                                           {"formUrl", p->hostUrl().toStdString() + "/satim/pay/" + orderId},
                                           {"errorCode", "0"},
                                           {"errorMessage", nullptr}}}},
                       201);
  });

  // The platform's own gateways: each files a pending deposit for the
  // caller and answers with its payment page under the gateway's key.
  struct GatewayRoute {
    const char* path;
    // Used as the stored payment method, in the metadata and as a part of the page's path.
    const char* method;
    // The reply member that carries the payment page.
    const char* pageKey;
  };
  for (const GatewayRoute& gateway : {GatewayRoute{"/v1/deposits/stripe/create-session", "stripe", "stripe"},
                                      GatewayRoute{"/v1/deposits/paypal/create-order", "paypal", "approvalUrl"},
                                      GatewayRoute{"/v1/deposits/chargily/create-checkout", "chargily", "checkoutUrl"}}) {
    // The gateway is captured by value because the handler is called after this loop and its list
    // are gone; a reference would dangle.
    p->addRoute("POST", QString::fromLatin1(gateway.path), [p, gateway](const Request& r) {
      if (auto refused = refuseNonJsonObject(r)) return *refused;
      if (auto refused = refusedAmount(r.json)) return *refused;
      // The currency must be sent as text here, unlike the SATIM route, which falls back to
      // newDeposit's default.
      if (!r.json.value("currency", Json()).is_string())
        return Reply::validation(Json::array(
            {violation(QStringLiteral("A currency is required"), QStringLiteral("required"), QStringLiteral("currency"))}));
      Json body = r.json;
      body["paymentMethod"] = gateway.method;
      body["metadata"] = Json{{"paymentType", "automatic"}, {"paymentMethod", gateway.method}};
      const Json deposit = newDeposit(*p, walletUserOf(*p, r), body);
      // For "paypal" and deposit "d1" the path is "/pay/paypal/d1".
      const std::string page =
          p->hostUrl().toStdString() + "/pay/" + gateway.method + "/" + deposit["id"].get<std::string>();
      Json reply{{"success", true}, {"deposit", deposit}};
      // Stripe's member is an object with the page and a session id made from the deposit's id;
      // the other gateways give the page as plain text.
      reply[gateway.pageKey] = std::string(gateway.method) == "stripe" ? Json{{"url", page}, {"id", "cs_" + deposit["id"].get<std::string>()}}
                                                                      : Json(page);
      return Reply::json(reply);
    });
  }

  // A wallet account is its owner's user id.
  p->addRoute("GET", QStringLiteral("/v1/transfers"), [p](const Request& r) {
    const std::string userId = walletUserOf(*p, r);
    const std::string account = r.queryValue(QStringLiteral("accountId")).value_or(QString()).toStdString();
    // Without "accountId" the caller's own account is meant.
    const std::string wanted = account.empty() ? userId : account;
    if (p->authRequired() && wanted != userId)
      return Reply::error(403, QStringLiteral("This account is not yours"));
    Json own = Json::array();
    // Either side counts, so money sent and money received share one list.
    for (const Json& transfer : p->hasCollection(kTransfers) ? p->collection(kTransfers) : Json::array())
      if (transfer.value("debitAccountId", "") == wanted || transfer.value("creditAccountId", "") == wanted)
        own.push_back(transfer);
    // The account was applied above; as with deposits, only paging reaches listReply.
    Request rest = r;
    rest.query.clear();
    for (const auto& item : r.query)
      if (item.first == u"page" || item.first == u"limit") rest.query.append(item);
    return p->listReply(kTransfers, rest, own);
  });
}

}  // namespace fake_platform
