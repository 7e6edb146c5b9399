#pragma once
// How many replies of `platform` a delayed override holds back and has not
// sent yet: a tool that waits for every reply leaves these out.

namespace fake_platform {

class FakePlatform;

[[nodiscard]] int heldReplies(const FakePlatform& platform);

}  // namespace fake_platform
