// The live previews of the control panel: one button per posimation file and
// per built-in pose, each showing a figure of its own that plays it, seen by a
// camera of its own far from the room.
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "control/control_panel.h"
#include "control/control_panel_pose_preview_repeater.h"
#include "control/legacy_unscaled_animation.h"
#include "control/pose_preview_figure.h"
#include "creations/posimation/posimation_clip.h"
#include "creations/posimation/posimation_file.h"
#include "engine/animation/animation_clip.h"
#include "engine/animation/animation_player.h"
#include "engine/animation/animator.h"
#include "engine/animation/ik/ik_manager.h"
#include "engine/animation/ik/limb_solver.h"
#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "engine/scene/scene.h"
#include "engine/templates/templates.h"
#include "engine/time/time.h"
#include "engine/ui/actions.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/localized_text.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "engine/ui/tile_rows.h"
#include "engine/util/log.h"
#include "ragdoll/stickman.h"

namespace Quillmoor {
namespace {

constexpr const char* kEmptyPose = "Empty";
constexpr const char* kNoPoseKey = "Control.NoPose";
constexpr float kRowSpacing = 8;
// Figures stand on their own stage, this far apart and far from the room.
constexpr eng::Vec2 kStage{1000, 1000};
constexpr float kStageSpacing = 100;

struct PosimationClip {
    std::string fileName;
    std::shared_ptr<eng::AnimationClip> clip;
};

eng::ui::CallArgument textArgument(const std::string& text) {
    eng::ui::CallArgument a;
    a.text = text;
    return a;
}

// "005 Sit Down" shows as "Sit Down": the number only orders the poses.
std::string shownName(const std::string& pose) {
    std::size_t space = pose.find(' ');
    bool numbered =
        space != std::string::npos && space > 0 && pose.find_first_not_of("0123456789") == space;
    return numbered ? pose.substr(space + 1) : pose;
}

eng::GameObject* skeletonOf(eng::GameObject& figure) {
    eng::Transform* pose = figure.transform().find("Pose");
    return pose ? &pose->gameObject() : nullptr;
}

// The handles a posimation moves: the hips, then each limb's solver.
std::vector<eng::Transform*> handlesOf(eng::GameObject& skeleton) {
    std::vector<eng::Transform*> handles;
    if (eng::Transform* hips = skeleton.transform().find("Hips")) handles.push_back(hips);
    if (auto* ik = skeleton.getComponent<eng::IKManager2D>())
        for (const auto& solver : ik->solvers)
            if (solver) handles.push_back(&solver->transform());
    return handles;
}

// Every readable posimation of the folder, by file name; an unreadable one is skipped.
std::vector<PosimationClip> readPosimations(std::span<eng::Transform* const> handles) {
    std::vector<PosimationClip> out;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(posimationsFolder(), error)) {
        const std::filesystem::path& file = entry.path();
        if (file.extension() != kPosimationExtension || file.filename().string().front() == '.')
            continue;
        LoadResult<Posimation> loaded = loadPosimation(file);
        try {
            if (!loaded.ok()) throw std::runtime_error(loaded.error);
            out.push_back({file.stem().string(), GetAnimationClip(*loaded.value, handles)});
        } catch (const std::exception& e) {
            eng::logWarning("no preview of the posimation " + file.filename().string() + ": " +
                            e.what());
        }
    }
    std::sort(out.begin(), out.end(),
              [](const auto& a, const auto& b) { return a.fileName < b.fileName; });
    return out;
}

// A number that changes whenever a bone of the skeleton moves.
float poseSignature(const eng::Transform& t) {
    eng::Vec3 at = t.localPosition();
    float sum = t.localRotation() + at.x * 7.31f + at.y * 3.17f;
    for (const eng::Transform* child : t.children()) sum += poseSignature(*child) * 1.37f;
    return sum;
}

bool needsDrawing(const eng::Camera& camera, long changedFrame) {
    return !camera.targetTexture || camera.targetTexture->gpu().drawnFrame < changedFrame;
}

void playInRealTime(eng::GameObject& skeleton, std::shared_ptr<eng::AnimationClip> clip) {
    if (auto* animator = skeleton.getComponent<eng::Animator>()) animator->setEnabled(false);
    if (auto* ik = skeleton.getComponent<eng::IKManager2D>()) ik->setEnabled(true);
    auto* player = skeleton.getComponent<eng::AnimationPlayer>();
    if (!player) return;
    clip->wrapMode = eng::AnimationClip::WrapMode::Loop;
    clip->makeRotationsContinuous();
    player->addClip(clip, clip->name);
    player->play(clip->name);
    player->setEnabled(true);
    skeleton.addComponent<LegacyUnscaledAnimation>();
}

void playPoseInRealTime(eng::GameObject& skeleton, const std::string& state) {
    if (auto* ik = skeleton.getComponent<eng::IKManager2D>()) ik->setEnabled(false);
    if (auto* animator = skeleton.getComponent<eng::Animator>()) {
        animator->setEnabled(true);
        animator->updateMode = eng::AnimationUpdateMode::UnscaledTime;
        animator->play(state, 0, 0);
    }
    auto* repeater = skeleton.addComponent<ControlPanelPosePreviewRepeater>();
    repeater->StateName = state;
}

}  // namespace

void ControlPanel::DestroyGeneratedPreviews() {
    if (eng::GameObject* group = _previewsGroup.get())
        for (eng::Transform* row : group->transform().children())
            scene().destroy(&row->gameObject());
    _generatedPreviews.clear();
    _previewDrawings.clear();
    PreviewRectTransforms.clear();
    PreviewPoses.clear();
}

void ControlPanel::GeneratePosesPreviews() {
    eng::GameObject* group = _previewsGroup.get();
    if (!group || _posePreviewTemplate.empty()) return;
    eng::ui::TileRows rows{group->transform(), _previewColumns, kRowSpacing};
    auto addButton = [&](const std::string& name) {
        rows.nextRow(scene());
        eng::GameObject* button = eng::Templates::build(
            scene(), eng::Templates::node(_posePreviewTemplate.path), _posePreviewTemplate.path);
        button->name = name;
        rows.place(*button);
        _generatedPreviews.emplace_back(button);
        return button;
    };
    auto bind = [&](eng::GameObject& button, const char* action, const std::string& argument) {
        if (auto* b = button.getComponent<eng::ui::Button>())
            b->clickCalls.push_back({&gameObject(), action, textArgument(argument)});
    };
    auto label = [](eng::GameObject& button, const std::string& text) {
        if (auto* t = button.getComponentInChildren<eng::ui::Text>(true)) t->text = text;
    };
    // A figure with its camera under the button, shown in the button's picture.
    int placed = 0;
    auto stage = [&](eng::GameObject& button) -> eng::GameObject* {
        eng::Vec2 at = kStage + eng::Vec2{kStageSpacing * float(placed++), 0};
        eng::GameObject* figure = PosePreviewFigure::Build(scene(), at);
        figure->transform().setParent(&button.transform(), true);
        eng::Vec3 scale = figure->transform().localScale();
        figure->transform().setLocalScale({-std::fabs(scale.x), scale.y, scale.z});
        eng::Camera* camera =
            PosePreviewFigure::AddCamera(scene(), button, at, std::max(_previewPixels, 16));
        if (eng::Transform* picture = button.transform().find("Picture"))
            if (auto* image = picture->gameObject().getComponent<eng::ui::Image>())
                image->setRenderTexture(camera->targetTexture);
        _previewDrawings.push_back({camera, skeletonOf(*figure)});
        return skeletonOf(*figure);
    };

    try {
        eng::GameObject* empty = addButton(kEmptyPose);
        bind(*empty, "ControlPanel.PlayEmptyPose", "");
        if (auto* localized = empty->getComponentInChildren<eng::ui::LocalizedText>(true)) {
            localized->key = kNoPoseKey;
            localized->refresh();
        }
        if (eng::GameObject* skeleton = stage(*empty)) playPoseInRealTime(*skeleton, kEmptyPose);
        scene().activateTree(*rows.row);

        // The handles of a figure are the same on every figure.
        eng::GameObject* probe = PosePreviewFigure::Build(scene(), kStage);
        std::vector<PosimationClip> posimations;
        std::vector<std::string> poses;
        if (eng::GameObject* skeleton = skeletonOf(*probe)) {
            posimations = readPosimations(handlesOf(*skeleton));
            if (auto* animator = skeleton->getComponent<eng::Animator>())
                poses = animator->clipNames();
        }
        scene().destroyImmediate(probe);
        std::sort(poses.begin(), poses.end());
        for (const PosimationClip& p : posimations) {
            eng::GameObject* button = addButton(p.fileName);
            bind(*button, "ControlPanel.PlayPosimation", p.fileName);
            label(*button, p.fileName);
            if (eng::GameObject* skeleton = stage(*button)) {
                // The clip was made for the probe; the same paths bind it here.
                playInRealTime(*skeleton, p.clip);
            }
            scene().activateTree(*rows.row);
        }
        for (const std::string& pose : poses) {
            eng::GameObject* button = addButton(pose);
            bind(*button, "ControlPanel.PlayPose", pose);
            label(*button, shownName(pose));
            if (eng::GameObject* skeleton = stage(*button)) {
                playPoseInRealTime(*skeleton, pose);
                PreviewPoses.emplace_back(skeleton);
            }
            PreviewRectTransforms.emplace_back(button->getComponent<eng::ui::RectTransform>());
            scene().activateTree(*rows.row);
        }
    } catch (const std::exception& e) {
        eng::logWarning(std::string("the pose previews stopped: ") + e.what());
    }
    highlightCurrentPose();
}

// Only the previews that show in the scroll view (and not under the item
// controls) are drawn, and of those only the ones whose figure moved since its
// camera last drew (most built-in poses hold still); the others show their
// last picture. Every figure keeps moving all the same.
void ControlPanel::drawVisiblePreviewsOnly() {
    eng::GameObject* group = _previewsGroup.get();
    eng::ui::RectTransform* viewport = ViewPortRectTransform.get();
    if (!group || !viewport) return;
    auto* view = viewport->getComponent<eng::ui::ScrollView>();
    auto* layout = group->getComponent<eng::ui::LayoutGroup>();
    float viewHeight = viewport->size.y;
    float contentHeight = eng::ui::preferredSize(*group).y;
    float top = view ? view->contentOffset(contentHeight, viewHeight) : 0;
    float spacing = layout ? layout->spacing : 0;
    float y = layout ? layout->paddingTop : 0;
    bool hidden = ItemControlsShown();
    std::vector<const eng::GameObject*> inView;
    for (eng::Transform* row : group->transform().children()) {
        float height = eng::ui::preferredSize(row->gameObject()).y;
        if (!hidden && y < top + viewHeight && y + height > top)
            for (eng::Transform* button : row->children()) inView.push_back(&button->gameObject());
        y += height + spacing;
    }
    for (PreviewDrawing& d : _previewDrawings) {
        eng::Camera* camera = d.camera.get();
        eng::GameObject* skeleton = d.skeleton.get();
        if (!camera || !skeleton) continue;
        float pose = poseSignature(skeleton->transform());
        if (pose != d.pose || d.changedFrame < 0) {
            d.pose = pose;
            d.changedFrame = eng::Time::frameCount();
        }
        const eng::GameObject* button = &camera->transform().parent()->gameObject();
        bool shows = std::find(inView.begin(), inView.end(), button) != inView.end();
        bool draws = shows && needsDrawing(*camera, d.changedFrame);
        if (camera->enabled() != draws) camera->setEnabled(draws);
    }
}

void ControlPanel::highlight(eng::GameObject* chosen) {
    for (const auto& ref : _generatedPreviews)
        if (eng::GameObject* preview = ref.get())
            if (auto* image = preview->getComponent<eng::ui::Image>())
                image->color = preview == chosen ? _selectedPoseBackgroundColor : _transparentColor;
}

void ControlPanel::highlightCurrentPose() {
    Stickman* s = StickmanUnderControl.get();
    if (!s) return;
    std::string current;
    if (s->_animation && s->_animation->enabled())
        current = s->_animation->clipName();
    else if (s->_animator && s->_animator->enabled())
        current = s->_animator->currentStateName(0);
    eng::GameObject* chosen = nullptr;
    for (const auto& ref : _generatedPreviews)
        if (ref && ref->name == current) chosen = ref.get();
    highlight(chosen);
}

void ControlPanel::PlayEmptyPose() {
    PlayPose(kEmptyPose);
}

void ControlPanel::PlayPose(const std::string& name) {
    Stickman* s = StickmanUnderControl.get();
    if (!s) return;
    s->PlayPose(name);
    highlightCurrentPose();
}

void ControlPanel::PlayPosimation(const std::string& fileName) {
    Stickman* s = StickmanUnderControl.get();
    if (!s) return;
    try {
        s->PlayPosimation(fileName);
    } catch (const std::exception& e) {
        eng::logWarning("cannot play the posimation \"" + fileName + "\": " + e.what());
        return;
    }
    highlightCurrentPose();
}

}  // namespace Quillmoor
