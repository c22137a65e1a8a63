#pragma once
// How template calls read and write in templates and dumps; included by the
// source files of widgets, never by headers (it needs fields.h).
#include "engine/scene/fields.h"
#include "engine/ui/actions.h"

namespace eng {

template <>
struct FieldCodec<ui::TemplateCall> {
    static json save(const ui::TemplateCall& c, const FieldWriteContext& ctx) {
        GameObject* t = c.target.get();
        json j = {{"target", detail::refToJson(t, t, ctx)}, {"call", c.action}};
        if (c.argument) {
            if (!c.argument->text.empty()) j["text"] = c.argument->text;
            if (GameObject* o = c.argument->object.get())
                j["object"] = detail::refToJson(o, o, ctx);
            if (c.argument->text.empty() && !c.argument->object) j["number"] = c.argument->number;
        }
        return j;
    }
    static void load(ui::TemplateCall& c, const json& j, const FieldReadContext& ctx) {
        if (!j.is_object() || !j.contains("call") || !j["call"].is_string())
            detail::fieldTypeError("a call like {\"target\": path, \"call\": \"Type.Method\"}", j);
        c.action = j["call"].get<std::string>();
        if (!ui::Actions::exists(c.action)) throw FieldError("unknown action \"" + c.action + "\"");
        c.target = j.contains("target") ? object(j["target"], ctx) : ctx.owner;
        c.argument.reset();
        if (j.contains("number") || j.contains("text") || j.contains("object")) {
            ui::CallArgument a;
            if (j.contains("number")) FieldCodec<float>::load(a.number, j["number"], ctx);
            if (j.contains("text")) FieldCodec<std::string>::load(a.text, j["text"], ctx);
            if (j.contains("object")) a.object = object(j["object"], ctx);
            c.argument = a;
        }
    }
    static GameObject* object(const json& j, const FieldReadContext& ctx) {
        Object* direct = nullptr;
        GameObject* o = detail::refObjectFromJson(j, ctx, &direct);
        return direct ? dynamic_cast<GameObject*>(direct) : o;
    }
};

}  // namespace eng
