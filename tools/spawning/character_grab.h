#pragma once

namespace eng {
class GameObject;
}

namespace Quillmoor {

// What the grabber needs of characters and the items they hold: marking a
// stickman as dragged by the grab tool, and telling items and hands apart
// from bodies.
struct CharacterGrab {
    // On a press that grabbed `grabbed` with a joint on `jointObject`: marks
    // its stickman unless it is an item, a limb torn off the head, or a hand.
    static void MarkGrabbed(eng::GameObject& grabbed, eng::GameObject& jointObject);
    // On a release: clears the mark of the stickman `grabbed` belongs to.
    static void ClearGrabbed(eng::GameObject* grabbed);
    // Clears the mark of every stickman in the scene.
    static void ClearEveryone();
};

}  // namespace Quillmoor
