#pragma once
// A stand-in for the public API of a carrier that runs on Ecotrack, a host
// apart from the platform: tests start a second FakePlatform on its own
// port, turn its session check off (the token travels in the query) and
// install these routes on it. Tokens are the "ecotrack_accounts" collection
// {token}.

namespace fake_platform {

class FakePlatform;

void installEcotrackHostRoutes(FakePlatform& host);

}  // namespace fake_platform
