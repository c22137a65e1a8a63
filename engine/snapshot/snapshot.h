#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/snapshot/snapshot_error.h"

namespace eng {

class GameObject;
class Scene;

// The state of a set of root objects with everything below them: each
// object's name, tag, layer, active flag and local transform, and each
// component's type, enabled flag, whether its first frame has run, and its
// declared fields. References between the objects are by identity (their
// place in the snapshot), so they survive objects that share a name; a
// reference to an object outside the set is its absolute path.
//
// A component round-trips when its declared fields hold all of its state that
// outlives a frame: whatever it computes from them in its created, enabled or
// first-frame calls may stay undeclared.
//
// In memory a snapshot is binary, one block of bytes per root, written
// straight from the fields; it is meant for this process only (types and
// names are numbered for its lifetime). Files hold its JSON form.
struct Snapshot {
    // Shared between snapshots where a root's bytes are equal.
    std::vector<std::shared_ptr<const std::string>> roots;
};

Snapshot captureObjects(const std::vector<GameObject*>& roots);
// The snapshot as room files hold it: {"objects": [...]}, with identities
// {"$id": [object, component]} numbered across all roots.
nlohmann::json snapshotJson(const Snapshot& snapshot);
// The JSON form of captureObjects(roots).
nlohmann::json snapshotObjects(const std::vector<GameObject*>& roots);

// What a restore found and left out: fields and components this build does
// not know, references to objects that are gone.
struct RestoreReport {
    std::vector<std::string> skipped;
};

// Builds the objects of a snapshot into the scene, dormant: nothing runs until
// activateRestored. A malformed snapshot throws SnapshotError and leaves the
// scene as it was.
std::vector<GameObject*> buildObjects(Scene& scene, const Snapshot& snapshot,
                                      RestoreReport* report = nullptr);
std::vector<GameObject*> buildObjects(Scene& scene, const nlohmann::json& snapshot,
                                      RestoreReport* report = nullptr);
// Runs the created and enabled calls of what buildObjects made; components
// whose first frame had run go on without it.
void activateRestored(Scene& scene, const std::vector<GameObject*>& roots);

}  // namespace eng
