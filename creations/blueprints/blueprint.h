#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/vec.h"
#include "engine/serial/net_list.h"

// A saved contraption: plain value records, each listing its fields once in
// the order they are stored. Positions are relative to the capture centre.
namespace Quillmoor {

using IdList = eng::NetList<std::int32_t>;

// A 2D point; read back with z = 1.
struct SVector3 {
    float x = 0;
    float y = 0;

    void SetV(eng::Vec3 v) { x = v.x, y = v.y; }
    void SetV(float x_, float y_) { x = x_, y = y_; }
    eng::Vec3 GetV() const { return {x, y, 1}; }
    bool operator==(const SVector3&) const = default;

    static constexpr std::string_view kClassName = "Quillmoor.BlueprintsPanel+SVector3";
    template <class Self, class V>
    static void fields(Self& r, V& v) {
        v("x", r.x);
        v("y", r.y);
    }
};

struct BlueprintPlank {
    double Timestamp = 0;
    SVector3 StartPosition;
    SVector3 FinalPosition;
    float Rotation = 0;
    SVector3 LocalScale;
    bool IsFrozen = false;
    bool IsGlass = false;
    bool IsMetal = false;
    float R = 0, G = 0, B = 0, Transparency = 0;
    float Gravity = 0;
    float Mass = 0;
    bool IsWeld = false;
    bool IsGhost = false;
    std::optional<IdList> WeldIds;
    std::optional<IdList> GhostIds;
    std::int64_t TimeStamp = 0;
    bool operator==(const BlueprintPlank&) const = default;

    static constexpr std::string_view kClassName = "Quillmoor.BlueprintsPanel+BlueprintPlank";
    template <class Self, class V>
    static void fields(Self& r, V& v) {
        v("Timestamp", r.Timestamp);
        v("StartPosition", r.StartPosition);
        v("FinalPosition", r.FinalPosition);
        v("Rotation", r.Rotation);
        v("LocalScale", r.LocalScale);
        v("IsFrozen", r.IsFrozen);
        v("IsGlass", r.IsGlass);
        v("IsMetal", r.IsMetal);
        v("R", r.R);
        v("G", r.G);
        v("B", r.B);
        v("Transparency", r.Transparency);
        v("Gravity", r.Gravity);
        v("Mass", r.Mass);
        v("IsWeld", r.IsWeld);
        v("IsGhost", r.IsGhost);
        v("WeldIds", r.WeldIds);
        v("GhostIds", r.GhostIds);
        v("TimeStamp", r.TimeStamp);
    }
};

// An item made from a template, or the one stickman of a blueprint.
struct BlueprintPart {
    std::optional<std::string> PrefabName;
    std::string PrefabPath;
    SVector3 Position;
    float Rotation = 0;
    SVector3 Scale;
    bool IsFrozen = false;
    std::optional<std::string> WireCode;
    float ThrusterForce = 0;
    std::optional<std::vector<SVector3>> BodyPartPositions;
    std::optional<std::vector<float>> BodyPartEulerZs;
    float R = 0, G = 0, B = 0, Transparency = 0;
    float Gravity = 0;
    float Mass = 0;
    bool IsWeld = false;
    bool IsGhost = false;
    std::optional<IdList> WeldIds;
    std::optional<IdList> GhostIds;
    std::int64_t TimeStamp = 0;
    bool IsPlierableHidden = false;
    float WheelSpeed = 0;
    std::int64_t BalloonConnectTimeStamp = 0;
    float BalloonDistance = 0;
    bool operator==(const BlueprintPart&) const = default;

    static constexpr std::string_view kClassName = "Quillmoor.BlueprintsPanel+BlueprintPart";
    template <class Self, class V>
    static void fields(Self& r, V& v) {
        v("PrefabName", r.PrefabName);
        v("PrefabPath", r.PrefabPath);
        v("Position", r.Position);
        v("Rotation", r.Rotation);
        v("Scale", r.Scale);
        v("IsFrozen", r.IsFrozen);
        v("WireCode", r.WireCode);
        v("ThrusterForce", r.ThrusterForce);
        v("BodyPartPositions", r.BodyPartPositions);
        v("BodyPartEulerZs", r.BodyPartEulerZs);
        v("R", r.R);
        v("G", r.G);
        v("B", r.B);
        v("Transparency", r.Transparency);
        v("Gravity", r.Gravity);
        v("Mass", r.Mass);
        v("IsWeld", r.IsWeld);
        v("IsGhost", r.IsGhost);
        v("WeldIds", r.WeldIds);
        v("GhostIds", r.GhostIds);
        v("TimeStamp", r.TimeStamp);
        v("IsPlierableHidden", r.IsPlierableHidden);
        v("WheelSpeed", r.WheelSpeed);
        v("BalloonConnectTimeStamp", r.BalloonConnectTimeStamp);
        v("BalloonDistance", r.BalloonDistance);
    }
};

struct BlueprintRope {
    SVector3 StartPosition;
    SVector3 FinalPosition;
    float Distance = 0;
    bool IsRubberRope = false;
    float InitialDistance = 0;
    std::int64_t TimeStamp = 0;
    bool operator==(const BlueprintRope&) const = default;

    static constexpr std::string_view kClassName = "Quillmoor.BlueprintsPanel+BlueprintRope";
    template <class Self, class V>
    static void fields(Self& r, V& v) {
        v("StartPosition", r.StartPosition);
        v("FinalPosition", r.FinalPosition);
        v("Distance", r.Distance);
        v("IsRubberRope", r.IsRubberRope);
        v("InitialDistance", r.InitialDistance);
        v("TimeStamp", r.TimeStamp);
    }
};

struct BlueprintSpring {
    std::int64_t TimeStamp = 0;
    SVector3 FirstWorldPoint;
    SVector3 SecondWorldPoint;
    float Distance = 0;
    float Angle = 0;
    bool IsFixed = false;
    bool EnabledMotor = false;
    bool operator==(const BlueprintSpring&) const = default;

    static constexpr std::string_view kClassName = "Quillmoor.BlueprintsPanel+BlueprintSpring";
    template <class Self, class V>
    static void fields(Self& r, V& v) {
        v("TimeStamp", r.TimeStamp);
        v("FirstWorldPoint", r.FirstWorldPoint);
        v("SecondWorldPoint", r.SecondWorldPoint);
        v("Distance", r.Distance);
        v("Angle", r.Angle);
        v("IsFixed", r.IsFixed);
        v("EnabledMotor", r.EnabledMotor);
    }
};

struct BlueprintPiston {
    std::int64_t TimeStamp = 0;
    std::optional<std::string> WireCode;
    SVector3 FirstWorldPoint;
    SVector3 SecondWorldPoint;
    float Distance = 0;
    float Angle = 0;
    bool IsAuto = false;
    bool EnabledMotor = false;
    bool operator==(const BlueprintPiston&) const = default;

    static constexpr std::string_view kClassName = "Quillmoor.BlueprintsPanel+BlueprintPiston";
    template <class Self, class V>
    static void fields(Self& r, V& v) {
        v("TimeStamp", r.TimeStamp);
        v("WireCode", r.WireCode);
        v("FirstWorldPoint", r.FirstWorldPoint);
        v("SecondWorldPoint", r.SecondWorldPoint);
        v("Distance", r.Distance);
        v("Angle", r.Angle);
        v("IsAuto", r.IsAuto);
        v("EnabledMotor", r.EnabledMotor);
    }
};

// A sticker with its picture's raw pixels.
struct BlueprintSticker {
    std::string Name;
    std::int32_t Type = 0;  // 0 Normal, 1 Collidable, 2 Physical, 3 Decoration
    std::vector<std::uint8_t> TextureData;
    SVector3 TextureSize;
    SVector3 LocalScale;
    SVector3 Position;
    float Angle = 0;
    SVector3 AnchorPosition;
    std::string SortingLayerName;
    std::int32_t SortingOrder = 0;
    bool HidesFoundation = false;
    std::optional<std::string> ConnectedBodyName;
    SVector3 LocalPosition;
    float LocalEuler = 0;
    std::string TextureFormat;
    float R = 0, G = 0, B = 0, Transparency = 0;
    float Gravity = 0;
    float Mass = 0;
    bool IsWeld = false;
    bool IsGhost = false;
    bool IsFrozen = false;
    std::optional<IdList> WeldIds;
    std::optional<IdList> GhostIds;
    std::int64_t TimeStamp = 0;
    bool operator==(const BlueprintSticker&) const = default;

    static constexpr std::string_view kClassName = "Quillmoor.BlueprintsPanel+BlueprintSticker";
    template <class Self, class V>
    static void fields(Self& r, V& v) {
        v("Name", r.Name);
        v("Type", r.Type);
        v("TextureData", r.TextureData);
        v("TextureSize", r.TextureSize);
        v("LocalScale", r.LocalScale);
        v("Position", r.Position);
        v("Angle", r.Angle);
        v("AnchorPosition", r.AnchorPosition);
        v("SortingLayerName", r.SortingLayerName);
        v("SortingOrder", r.SortingOrder);
        v("HidesFoundation", r.HidesFoundation);
        v("ConnectedBodyName", r.ConnectedBodyName);
        v("LocalPosition", r.LocalPosition);
        v("LocalEuler", r.LocalEuler);
        v("TextureFormat", r.TextureFormat);
        v("R", r.R);
        v("G", r.G);
        v("B", r.B);
        v("Transparency", r.Transparency);
        v("Gravity", r.Gravity);
        v("Mass", r.Mass);
        v("IsWeld", r.IsWeld);
        v("IsGhost", r.IsGhost);
        v("IsFrozen", r.IsFrozen);
        v("WeldIds", r.WeldIds);
        v("GhostIds", r.GhostIds);
        v("TimeStamp", r.TimeStamp);
    }
};

// The whole contraption. Planks and parts are always present; placement takes
// a missing stickers, ropes, springs or pistons array as empty.
struct Blueprint {
    std::vector<BlueprintPlank> BlueprintPlanks;
    std::vector<BlueprintPart> BlueprintParts;
    std::optional<std::vector<BlueprintRope>> BlueprintRopes;
    std::optional<std::vector<BlueprintSticker>> BlueprintStickers;
    std::optional<std::vector<BlueprintSpring>> BlueprintSprings;
    std::optional<std::vector<BlueprintPiston>> BlueprintPistons;
    bool operator==(const Blueprint&) const = default;

    static constexpr std::string_view kClassName = "Quillmoor.BlueprintsPanel+Blueprint";
    template <class Self, class V>
    static void fields(Self& r, V& v) {
        v("BlueprintPlanks", r.BlueprintPlanks);
        v("BlueprintParts", r.BlueprintParts);
        v("BlueprintRopes", r.BlueprintRopes);
        v("BlueprintStickers", r.BlueprintStickers);
        v("BlueprintSprings", r.BlueprintSprings);
        v("BlueprintPistons", r.BlueprintPistons);
    }
};

}  // namespace Quillmoor
