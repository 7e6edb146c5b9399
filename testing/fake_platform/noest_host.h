#pragma once
// A stand-in for Noest's own public API, a host apart from the platform:
// tests start a second FakePlatform on its own port, turn its session check
// off (Noest reads the credentials from the body) and install these routes
// on it. Accounts are the "noest_accounts" collection {guid, token}; created
// parcels are kept in "noest_parcels" {tracking, reference, body}.

namespace fake_platform {

class FakePlatform;

void installNoestHostRoutes(FakePlatform& host);

}  // namespace fake_platform
