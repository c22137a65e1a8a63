#include "items/weapons/weapon_file.h"

#include "core/files/record_file.h"

namespace Quillmoor {

std::string writeWeapon(const WeaponData& weapon) {
    return writeRecordStream(weapon);
}

WeaponData readWeapon(std::string_view bytes) {
    return readRecordStream<WeaponData>(bytes);
}

std::filesystem::path weaponsFolder() {
    return userFolder(kWeaponsFolder);
}

SaveResult saveWeapon(const WeaponData& weapon,
                      std::optional<std::span<const std::uint8_t>> previewPng) {
    SaveResult target = checkedUserFile(kWeaponsFolder, weapon.Name, kWeaponExtension);
    if (!target.ok()) return target;
    // Our weapon files never carry the reserved sounds.
    SaveResult saved;
    if (weapon.UseSound || weapon.ShellSound) {
        WeaponData silent = weapon;
        silent.UseSound.reset();
        silent.ShellSound.reset();
        saved = saveRecordFile(target.file, silent);
    } else {
        saved = saveRecordFile(target.file, weapon);
    }
    if (!saved.ok() || !previewPng) return saved;
    SaveResult preview = savePreview(target.file, *previewPng);
    return preview.ok() ? saved : preview;
}

LoadResult<WeaponData> loadWeapon(const std::filesystem::path& file) {
    return loadRecordFile<WeaponData>(file);
}

}  // namespace Quillmoor
