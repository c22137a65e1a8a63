#include "tools/spawning/catalogue.h"

#include "engine/scene/fields.h"
#include "engine/scene/scene.h"
#include "engine/templates/templates.h"
#include "engine/ui/actions.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/localized_text.h"
#include "engine/ui/rect_transform.h"
#include "engine/util/log.h"
#include "tools/spawning/catalogue_group.h"
#include "tools/spawning/preview_studio.h"
#include "tools/spawning/spawn_panel.h"

namespace Quillmoor {
namespace {

constexpr float kSpacing = 12;

eng::ui::CallArgument textArgument(const std::string& text) {
    eng::ui::CallArgument a;
    a.text = text;
    return a;
}

}  // namespace

QM_COMPONENT_TYPE(Catalogue, eng::ExecutionOrder::Default,
                  f("_spawnPanel", &Catalogue::_spawnPanel);
                  f("_previewTemplate", &Catalogue::_previewTemplate);
                  f("_previewPixels", &Catalogue::_previewPixels));

std::string Catalogue::NameOf(const std::string& templatePath) {
    std::size_t slash = templatePath.rfind('/');
    return slash == std::string::npos ? templatePath : templatePath.substr(slash + 1);
}

std::string Catalogue::LabelKeyOf(const std::string& templatePath) {
    return "Catalogue." + NameOf(templatePath);
}

void Catalogue::onCreated() {
    SpawnPanel* panel = _spawnPanel.get();
    if (!panel || _previewTemplate.empty()) return;
    PreviewStudio studio(scene(), _previewPixels);
    auto groups = panel->gameObject().getComponentsInChildren<CatalogueGroup>(true);
    std::vector<std::string> all;
    for (CatalogueGroup* group : groups)
        for (const eng::TemplateRef& entry : group->Templates)
            if (eng::Templates::exists(entry.path)) all.push_back(entry.path);
    studio.takeAll(all);
    for (CatalogueGroup* group : groups) fill(*group, studio);
}

// A group with nothing to offer is left out of the list.
void Catalogue::fill(CatalogueGroup& group, PreviewStudio& studio) {
    eng::GameObject* grid = group._grid.get();
    int placed = 0;
    eng::GameObject* current = nullptr;
    for (const eng::TemplateRef& entry : group.Templates) {
        if (!grid || !eng::Templates::exists(entry.path)) {
            eng::logWarning("the catalogue lists \"" + entry.path + "\", which does not exist");
            continue;
        }
        if (placed % std::max(group._columns, 1) == 0) current = row(*grid);
        addPreview(*current, entry.path, studio);
        ++placed;
    }
    group.gameObject().setActive(placed > 0);
}

eng::GameObject* Catalogue::row(eng::GameObject& grid) const {
    eng::GameObject* r = scene().createObject("Row", &grid.transform());
    r->addComponent<eng::ui::RectTransform>();
    auto* layout = r->addComponent<eng::ui::LayoutGroup>();
    layout->direction = eng::ui::LayoutDirection::Horizontal;
    layout->spacing = kSpacing;
    layout->stretchChildren = false;
    return r;
}

void Catalogue::addPreview(eng::GameObject& row, const std::string& templatePath,
                           PreviewStudio& studio) {
    eng::GameObject* preview = eng::Templates::build(
        scene(), eng::Templates::node(_previewTemplate.path), _previewTemplate.path);
    preview->name = NameOf(templatePath);
    preview->transform().setParent(&row.transform(), false);
    if (auto* button = preview->getComponent<eng::ui::Button>())
        button->clickCalls.push_back(
            {&_spawnPanel->gameObject(), "SpawnPanel.Select", textArgument(templatePath)});
    if (eng::Transform* picture = preview->transform().find("Picture"))
        if (auto* image = picture->gameObject().getComponent<eng::ui::Image>()) {
            image->setTexture(studio.picture(templatePath));
            if (!image->texture()) image->color.a = 0;  // no picture rather than a blank tile
        }
    if (auto* label = preview->getComponentInChildren<eng::ui::LocalizedText>(true))
        label->key = LabelKeyOf(templatePath);
    // The row is as tall as its previews.
    auto* rowRect = row.getComponent<eng::ui::RectTransform>();
    auto* previewRect = preview->getComponent<eng::ui::RectTransform>();
    if (rowRect && previewRect) rowRect->size.y = std::max(rowRect->size.y, previewRect->size.y);
    scene().activateTree(*preview);
}

}  // namespace Quillmoor
