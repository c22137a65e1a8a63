#include "tools/rooms/rooms_panel.h"

#include <filesystem>

#include "core/files/name_characters.h"
#include "core/history/user_action.h"
#include "creations/rooms/room_file.h"
#include "creations/rooms/room_library.h"
#include "creations/rooms/room_picture.h"
#include "engine/platform/localization.h"
#include "engine/render/capture.h"
#include "engine/render/image_codec.h"
#include "engine/render/texture.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene.h"
#include "engine/templates/templates.h"
#include "engine/ui/actions.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/text_field.h"
#include "engine/ui/tile_rows.h"
#include "engine/util/log.h"

namespace Quillmoor {

QM_COMPONENT_TYPE(RoomsPanel, eng::ExecutionOrder::Default,
                  f("_nameField", &RoomsPanel::_nameField);
                  f("_message", &RoomsPanel::_message); f("_tiles", &RoomsPanel::_tiles);
                  f("_emptyMessage", &RoomsPanel::_emptyMessage);
                  f("_tileTemplate", &RoomsPanel::_tileTemplate);
                  f("_columns", &RoomsPanel::_columns); f("_errorColor", &RoomsPanel::_errorColor);
                  f("_infoColor", &RoomsPanel::_infoColor);
                  f("_noPictureColor", &RoomsPanel::_noPictureColor));

QM_UI_ACTIONS(RoomsPanel, {"Save", &RoomsPanel::Save}, {"Load", &RoomsPanel::Load},
              {"Delete", &RoomsPanel::Delete}, {"ConfirmDelete", &RoomsPanel::ConfirmDelete},
              {"CancelDelete", &RoomsPanel::CancelDelete});

namespace {

constexpr float kRowSpacing = 16;

// A long name shortened, so that a message keeps room on its two lines for
// its own words.
std::string shownName(const std::string& name) {
    constexpr std::size_t kShownCharacters = 24;
    std::optional<std::u32string> chars = decodeUtf8(name);
    if (!chars || chars->size() <= kShownCharacters) return name;
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < kShownCharacters; ++i) bytes += utf8Length((*chars)[i]);
    std::string start = name.substr(0, bytes);
    while (!start.empty() && start.back() == ' ') start.pop_back();
    return start + "\u2026";
}

// The text of a key with the room's name in place of "{name}".
std::string localized(const std::string& key, const std::string& name = {}) {
    std::string text = eng::Localization::get(key);
    if (std::size_t at = text.find("{name}"); at != std::string::npos)
        text.replace(at, 6, shownName(name));
    return text;
}

eng::GameObject* child(eng::GameObject& parent, const char* name) {
    eng::Transform* found = parent.transform().find(name);
    return found ? &found->gameObject() : nullptr;
}

void bind(eng::GameObject* button, eng::GameObject& panel, const char* action,
          const std::string& name) {
    auto* b = button ? button->getComponent<eng::ui::Button>() : nullptr;
    if (!b) return;
    eng::ui::CallArgument argument;
    argument.text = name;
    b->clickCalls.push_back({&panel, action, argument});
}

// Room pictures are written far smaller; a larger file is not one of ours
// and would cost the panel its memory.
constexpr int kLargestPictureSide = 2048;
constexpr std::uintmax_t kLargestPictureBytes = 32u << 20;

// The tile's picture from the file beside the room; an unreadable one shows nothing.
std::shared_ptr<eng::Texture> pictureOf(const std::string& name) {
    std::filesystem::path file = RoomPicturePath(RoomFileFor(name));
    std::error_code error;
    if (!std::filesystem::exists(file, error)) return nullptr;
    std::string why = "the picture is too large";
    std::uintmax_t bytes = std::filesystem::file_size(file, error);
    std::shared_ptr<eng::Texture> picture;
    if (error || bytes <= kLargestPictureBytes)
        picture = eng::loadImageFile(file, &why, kLargestPictureSide);
    if (!picture) eng::logWarning("no picture for the room \"" + name + "\": " + why);
    return picture;
}

}  // namespace

void RoomsPanel::onEnabled() {
    _pendingDelete.clear();
    _pendingReplace.clear();
    if (auto* field = _nameField.get()) field->placeholder = localized("Rooms.NamePlaceholder");
    say({}, false);
    // Opened anew, the panel reads every picture again: files may have changed meanwhile.
    _pictures.clear();
    refreshTiles();
}

void RoomsPanel::onDisabled() {
    _pendingDelete.clear();
    _pendingReplace.clear();
}

void RoomsPanel::say(const std::string& text, bool error) {
    if (eng::ui::Text* message = _message.get()) {
        message->text = text;
        message->color = error ? _errorColor : _infoColor;
    }
}

void RoomsPanel::Save() {
    if (!_pendingDelete.empty()) CancelDelete();
    std::string typed = _nameField ? _nameField->text() : std::string();
    std::filesystem::path file;
    try {
        file = RoomFileFor(typed);
    } catch (const std::invalid_argument& e) {
        _pendingReplace.clear();
        return say(e.what(), true);
    }
    std::string name = file.stem().string();
    std::error_code error;
    if (std::filesystem::exists(file, error) && _pendingReplace != name) {
        _pendingReplace = name;
        return say(localized("Rooms.ReplaceAsk", name), false);
    }
    _pendingReplace.clear();
    try {
        SaveRoomFile(scene(), file);
    } catch (const std::exception& e) {
        return say(localized("Rooms.SaveFailed", name) + " " + e.what(), true);
    }
    _pictures.erase(name);
    refreshTiles();
    say(localized("Rooms.Saved", name), false);
}

void RoomsPanel::Load(const std::string& name) {
    _pendingReplace.clear();
    // A tap on a tile that asks whether to delete it only takes the question back.
    if (!_pendingDelete.empty()) return CancelDelete();
    std::filesystem::path file;
    try {
        file = RoomFileFor(name);
        LoadRoomFile(scene(), file);
    } catch (const std::exception& e) {
        // The file's name says enough here; the data folder's path is noise.
        std::string why = e.what();
        if (std::size_t at = why.find(file.string()); !file.empty() && at != std::string::npos)
            why.replace(at, file.string().size(), file.filename().string());
        return say(why, true);
    }
    UserAction::Finished();
    gameObject().setActive(false);
}

void RoomsPanel::Delete(const std::string& name) {
    _pendingReplace.clear();
    _pendingDelete = name;
    showConfirm(name);
    say(localized("Rooms.DeleteAsk", name), false);
}

void RoomsPanel::ConfirmDelete(const std::string& name) {
    if (_pendingDelete != name) return;
    _pendingDelete.clear();
    std::string why = DeleteRoom(name);
    _pictures.erase(name);
    refreshTiles();
    if (why.empty())
        say(localized("Rooms.Deleted", name), false);
    else
        say(why, true);
}

void RoomsPanel::CancelDelete() {
    _pendingDelete.clear();
    showConfirm({});
    say({}, false);
}

// At most one tile asks; the others go back to their plain look.
void RoomsPanel::showConfirm(const std::string& name) {
    eng::GameObject* tiles = _tiles.get();
    if (!tiles) return;
    for (eng::Transform* row : tiles->transform().children())
        for (eng::Transform* tile : row->children())
            if (eng::GameObject* confirm = child(tile->gameObject(), "Confirm"))
                confirm->setActive(tile->gameObject().name == name);
}

void RoomsPanel::refreshTiles() {
    eng::GameObject* tiles = _tiles.get();
    if (!tiles) return;
    for (eng::Transform* row : tiles->transform().children()) scene().destroy(&row->gameObject());
    // A picture just saved may still be on its way to the disk.
    eng::finishBackgroundWrites();
    std::vector<std::string> names = SavedRoomNames();
    if (eng::GameObject* empty = _emptyMessage.get()) empty->setActive(names.empty());
    eng::ui::TileRows rows{tiles->transform(), _columns, kRowSpacing};
    for (const std::string& name : names) addTile(rows, name);
    if (rows.row) scene().activateTree(*rows.row);
}

void RoomsPanel::addTile(eng::ui::TileRows& rows, const std::string& name) {
    if (_tileTemplate.empty()) return;
    if (rows.nextBeginsRow() && rows.row) scene().activateTree(*rows.row);
    rows.nextRow(scene());
    eng::GameObject* tile = eng::Templates::build(scene(), eng::Templates::node(_tileTemplate.path),
                                                  _tileTemplate.path);
    tile->name = name;
    rows.place(*tile);

    bind(tile, gameObject(), "RoomsPanel.Load", name);
    bind(child(*tile, "Delete"), gameObject(), "RoomsPanel.Delete", name);
    if (eng::GameObject* confirm = child(*tile, "Confirm")) {
        bind(child(*confirm, "ConfirmDelete"), gameObject(), "RoomsPanel.ConfirmDelete", name);
        bind(child(*confirm, "CancelDelete"), gameObject(), "RoomsPanel.CancelDelete", name);
        confirm->setActive(name == _pendingDelete);
    }
    if (eng::GameObject* label = child(*tile, "Label"))
        if (auto* text = label->getComponent<eng::ui::Text>()) text->text = name;
    if (eng::GameObject* picture = child(*tile, "Picture"))
        if (auto* image = picture->getComponent<eng::ui::Image>()) {
            // The other rooms' pictures are read once while the panel is open:
            // a save or a delete would otherwise read a whole folder of them again.
            auto [known, added] = _pictures.try_emplace(name);
            if (added) known->second = pictureOf(name);
            std::shared_ptr<eng::Texture> texture = known->second;
            if (!texture) image->color = _noPictureColor;
            image->setTexture(std::move(texture));
        }
}

}  // namespace Quillmoor
