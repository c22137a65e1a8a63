#pragma once
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/scene/template_ref.h"

namespace eng {
class GameObject;
}

namespace Quillmoor {

class CatalogueGroup;
class PreviewStudio;
class SpawnPanel;

// Fills the catalogue's groups with preview buttons when the scene starts,
// each showing a picture drawn from its template and named after it
// ("Stickman" for "Stickman", "Box" for "Environment/Box"). Sits on an object
// that is active from the start, since the catalogue itself starts closed.
class Catalogue : public eng::Component {
    QM_COMPONENT(Catalogue)
  public:
    eng::Ref<SpawnPanel> _spawnPanel;
    // The preview button every entry is made from.
    eng::TemplateRef _previewTemplate;
    int _previewPixels = 160;

    void onCreated() override;

    // "Environment/Box" is named "Box".
    static std::string NameOf(const std::string& templatePath);
    // The localisation key of an entry's label.
    static std::string LabelKeyOf(const std::string& templatePath);

  private:
    void fill(CatalogueGroup& group, PreviewStudio& studio);
    eng::GameObject* row(eng::GameObject& grid) const;
    void addPreview(eng::GameObject& row, const std::string& templatePath, PreviewStudio& studio);
};

}  // namespace Quillmoor
