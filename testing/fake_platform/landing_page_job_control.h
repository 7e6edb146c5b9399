#pragma once
// The test side of the AI landing-page jobs: how the next jobs end.

#include <QString>

#include <optional>

namespace fake_platform {

class FakePlatform;

// Every job started from now on answers "pending" to its first `pendingPolls`
// status requests; the next one finds it ended: "completed" with a new
// landing page of the job's product (stored, so it can be read), or, with
// `failure`, "failed" with that error.
void setAiLandingPageJobPlan(FakePlatform& platform, int pendingPolls, std::optional<QString> failure = std::nullopt);

}  // namespace fake_platform
