#pragma once
// A stand-in for the CCP card-payment gateway's own API, a host apart from
// the platform: tests start a second FakePlatform on its own port, turn its
// session check off (the gateway reads its own bearer token) and install
// these routes on it. Tokens the gateway knows are the "slickpay_tokens"
// collection {token}; created invoices are kept in "slickpay_invoices"
// {number, body}.

namespace fake_platform {

class FakePlatform;

void installSlickpayHostRoutes(FakePlatform& host);

}  // namespace fake_platform
