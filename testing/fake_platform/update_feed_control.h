#pragma once
// The test side of the desktop update feed: whether it offers its builds.

namespace fake_platform {

class FakePlatform;

// By default the feed's manifest lists no build, so a program that asks for
// an update finds none; offered, it lists the sample builds of
// data/updates/app-archive.json.
void setUpdateOffered(FakePlatform& platform, bool offered = true);

}  // namespace fake_platform
