#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/math/vec.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/scene/template_ref.h"

namespace eng {
class GameObject;
class Texture;
namespace ui {
class Text;
class TextField;
struct TileRows;
}  // namespace ui
}  // namespace eng

namespace Quillmoor {

// The rooms panel of the tool bar: saves the room under a typed name (with
// its picture), lists the saved rooms as tiles with their pictures, opens one
// with a tap on its tile and deletes one after a second, confirming press in
// another place of the tile. Saving over a room of the same name asks for a
// second press of Save. Each tile is named after its room.
class RoomsPanel : public eng::Component {
    QM_COMPONENT(RoomsPanel)
  public:
    eng::Ref<eng::ui::TextField> _nameField;
    eng::Ref<eng::ui::Text> _message;
    eng::Ref<eng::GameObject> _tiles;
    eng::Ref<eng::GameObject> _emptyMessage;
    eng::TemplateRef _tileTemplate;
    int _columns = 3;
    eng::Color _errorColor{1, 0.45f, 0.42f, 1};
    eng::Color _infoColor{0.79f, 0.82f, 0.87f, 1};
    // A tile whose room has no readable picture.
    eng::Color _noPictureColor{0, 0, 0, 0.25f};

    void Save();
    void Load(const std::string& name);
    void Delete(const std::string& name);
    void ConfirmDelete(const std::string& name);
    void CancelDelete();

    void onEnabled() override;
    void onDisabled() override;

  private:
    void refreshTiles();
    void addTile(eng::ui::TileRows& rows, const std::string& name);
    void showConfirm(const std::string& name);
    void say(const std::string& text, bool error);
    std::string _pendingDelete;
    std::string _pendingReplace;
    // The tiles' pictures by room, none when unreadable.
    std::map<std::string, std::shared_ptr<eng::Texture>> _pictures;
};

}  // namespace Quillmoor
