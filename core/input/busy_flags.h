#pragma once

namespace Quillmoor {

// The static busy flags of the tools that drag with the pointer. Each tool
// owns its flag (a static `IsBusy`, set while its drag is in progress) and
// says once, at start-up, what the flag stops:
//   static const bool watched = BusyFlags::Watch(&SpringPanel::IsBusy,
//       BusyFlags::HoldsCamera | BusyFlags::ReleasesGrabs | BusyFlags::BlocksGrabs);
// The camera stands still while any HoldsCamera flag is set; the grabber lets
// go of everything while a ReleasesGrabs flag is set and starts no grab while
// a BlocksGrabs flag is set. A tool whose mere presence blocks grabs (the rope
// tool while open) watches a flag that it keeps equal to being open.
class BusyFlags {
  public:
    enum Role : unsigned {
        HoldsCamera = 1u << 0,
        ReleasesGrabs = 1u << 1,
        BlocksGrabs = 1u << 2,
        // The release also clears every stickman's grabbed-by-tool mark.
        FreesStickmen = 1u << 3,
    };

    // Returns true, so that it can initialise a static.
    static bool Watch(const bool* flag, unsigned roles);
    static void Unwatch(const bool* flag);
    // Whether any watched flag with one of these roles is set.
    static bool Any(unsigned roles);
};

}  // namespace Quillmoor
