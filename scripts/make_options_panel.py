#!/usr/bin/env python3
"""Writes the options screen template, assets/templates/UI/OptionsPanel.json,
and its texts, a table of their own per language beside the hand-written ones
(assets/localization/<Language>/options.json).

Each setting a player tunes gets a row: a label, and a switch or a slider with
its range and the number beside it. Rows come in sections. Standard library
only; running the script again rewrites identical files.

    scripts/make_options_panel.py [--check]
"""

import json

import generated_files

ROOT = generated_files.ROOT
TEMPLATE = ROOT / "assets/templates/UI/OptionsPanel.json"
TABLES = ROOT / "assets/localization"
LANGUAGES = ["English", "Russian"]  # in the order of the texts' pairs below


def switch(name, english, russian):
    return {"kind": "switch", "name": name, "en": english, "ru": russian}


def slider(name, lo, hi, whole, english, russian):
    return {"kind": "slider", "name": name, "min": lo, "max": hi, "whole": whole,
            "en": english, "ru": russian}


# Upper ends of the limit settings sit at the threshold where they read as
# unlimited; volumes run over the decibel range that shows as 0.00 to 1.00.
SECTIONS = [
    ("Interface", "Interface", "Интерфейс", [
        slider("UISizeMultiplier", 0.5, 2, False, "Interface density", "Плотность интерфейса"),
        switch("UserInterfaceClickSound", "Click sound on buttons", "Звук нажатия кнопок"),
        switch("ShowFramesPerSecond", "Show frames per second", "Показывать кадры в секунду"),
    ]),
    ("Sound", "Sound", "Звук", [
        slider("SoundsVolume", -80, 20, False, "Sound effects volume", "Громкость эффектов"),
        slider("AmbientVolume", -80, 20, False, "Music volume", "Громкость музыки"),
    ]),
    ("Stickmen", "Stickmen", "Человечки", [
        switch("CreateStickmanOnStart", "Stickman at start", "Человечек при запуске"),
        switch("StickmansHaveEyes", "Stickmen have eyes", "Глаза у человечков"),
        switch("StickmansActSimultaneously", "All armed stickmen aim at the pointer",
               "Все вооружённые человечки целятся в указатель"),
        switch("StickmanGrabsStickmanWhenPlayerHoldsTheirHand",
               "A dragged hand grabs other stickmen", "Перетаскиваемая рука хватает других"),
        switch("StickmansCanShootThemselves", "Stickmen can shoot themselves",
               "Человечки могут попасть в себя"),
        slider("HumanInitialBloodAmount", 100, 20000, True, "Blood amount", "Количество крови"),
        slider("HumanHandGrabForceLimitWhileInTheAir", 100, 100000, True, "Hand grip strength",
               "Сила хвата руки"),
        slider("BodyPartMovementWhenGrabbed", 0, 1, False, "Body strength while held",
               "Сила тела, когда его держат"),
        slider("BodyPartMovementWhenJointIsBroken", 0, 1, False, "Strength of a broken limb",
               "Сила сломанной конечности"),
        slider("BodyPartMovementDurationAfterTearOff", 0, 5, False,
               "Torn-off limb keeps moving (s)", "Оторванная конечность движется (с)"),
    ]),
    ("Violence", "Violence", "Жестокость", [
        switch("Violence", "Violence", "Жестокость"),
        slider("BodyPartsToughness", 1, 1000, True, "Body toughness", "Прочность тела"),
        slider("MinForceNeededToTearOffBodyPart", 1000, 100000, True, "Force to tear off a limb",
               "Сила отрыва конечности"),
        slider("BloodLossOnHit", 0, 500, True, "Blood lost per hit", "Потеря крови от удара"),
        slider("BloodLossPerSecondFromOpenWound", 0, 50, False, "Blood lost per wound per second",
               "Потеря крови из раны в секунду"),
        slider("StainPerDropChance", 0, 100, True, "Chance of a stain per drop (%)",
               "Вероятность пятна от капли (%)"),
        slider("MaxTotalSplats", 0, 5000, True, "Most blood stains", "Наибольшее число пятен"),
        slider("MaxImpactStainsPerObject", 0, 50, True, "Most impact marks per object",
               "Наибольшее число следов на предмете"),
    ]),
    ("Physics", "Physics and building", "Физика и постройки", [
        slider("Gravity", -30, 10, False, "Gravity", "Гравитация"),
        switch("BetterGrab", "Precise dragging", "Точное перетаскивание"),
        switch("BetterCollisionChecks", "Precise collisions (slower)",
               "Точные столкновения (медленнее)"),
        slider("MinForceToBreakConnectors", 100, 50000, True, "Nail and screw strength",
               "Прочность гвоздей и шурупов"),
        slider("GlueStickiness", 100, 100000, True, "Glue strength", "Прочность клея"),
        slider("RopeToughness", 100, 100000, True, "Rope strength", "Прочность верёвки"),
        slider("MinForceToBreakGlass", 1, 200, True, "Glass strength", "Прочность стекла"),
        slider("MinGlassShards", 2, 20, True, "Fewest glass shards", "Меньше всего осколков"),
        slider("MaxGlassShards", 2, 20, True, "Most glass shards", "Больше всего осколков"),
    ]),
    ("Weapons", "Weapons and objects", "Оружие и предметы", [
        switch("CameraShake", "Camera shakes on shots", "Тряска камеры при выстрелах"),
        switch("RandomFlipOnSpawn", "Flip new items at random", "Случайно отражать новые предметы"),
        slider("RandomItemUseWhenItCollidesChance", 0, 100, True,
               "Chance a dropped gun fires (%)", "Вероятность выстрела при падении (%)"),
        slider("ExplosionsForce", 0, 20000, True, "Explosion force", "Сила взрыва"),
        slider("ExplosionsRadius", 1, 20, False, "Explosion radius", "Радиус взрыва"),
        slider("ExplosionRadiusPercentageDistanceToTearOffLimbs", 0, 1, False,
               "Explosions tear off limbs within", "Взрыв отрывает конечности в пределах"),
        switch("ExplosionsBlockedByPlanksAndBeams", "Planks and beams shield from explosions",
               "Доски и балки защищают от взрывов"),
        switch("MultiGhostAffectsNewlySpawnedObjects", "Ghost mode applies to new objects",
               "Режим призрака для новых предметов"),
    ]),
    ("CleanUp", "Clean-up", "Уборка", [
        switch("RemoveGarbageAutomatically", "Remove debris automatically",
               "Убирать обломки автоматически"),
        slider("GarbageRemovingDelay", 0, 60, True, "Debris stays for (s)",
               "Обломки остаются (с)"),
        slider("GarbageRemovingDuration", 0.1, 5, False, "Debris shrinks for (s)",
               "Обломки исчезают за (с)"),
        switch("RemoveStainsAutomatically", "Remove stains automatically",
               "Убирать пятна автоматически"),
        slider("StainRemovingDelay", 0, 60, True, "Stains stay for (s)", "Пятна остаются (с)"),
        slider("StainRemovingDuration", 0.1, 5, False, "Stains fade for (s)",
               "Пятна исчезают за (с)"),
    ]),
]

TEXTS = {
    "Options.Title": ("Options", "Настройки"),
    "Options.Language": ("Language", "Язык"),
    "Options.ResetToDefaults": ("Reset to defaults", "Сбросить настройки"),
    "Options.PrivacyPolicy": ("Privacy policy", "Политика конфиденциальности"),
}

PANEL_SIZE = [1120, 960]
# Calls name the panel by a path relative to the control, since a control
# made from a base template is a template root of its own.
CONTENT = "Body/Content"


def rect(**fields):
    return {"type": "RectTransform", "fields": fields}


def label(key):
    return {"base": "UI/Options/Label",
            "components": [{"type": "LocalizedText", "fields": {"key": key}}]}


def row(setting):
    name = setting["name"]
    children = [label("Options." + name)]
    if setting["kind"] == "switch":
        children.append({"base": "UI/Options/Switch", "name": name})
    else:
        fields = {"minValue": setting["min"], "maxValue": setting["max"],
                  "wholeNumbers": setting["whole"]}
        if name == "UISizeMultiplier":
            # Rescaling while the slider is held would move it under the pointer.
            fields["onRelease"] = [{"target": "../../../..", "call": "OptionsPanel.ScaleUI"}]
        children.append({"base": "UI/Options/Slider", "name": name,
                         "components": [{"type": "Slider", "fields": fields}]})
        children.append({"base": "UI/Options/Value"})
    return {"base": "UI/Options/Row", "name": name + " Row", "children": children}


def section(key):
    return {"base": "UI/Options/Section", "name": key + " Section",
            "children": [{"name": "Title", "components": [
                {"type": "LocalizedText", "fields": {"key": "Options.Section." + key}}]}]}


def header():
    return {"name": "Header", "components": [
        rect(anchorMax=[1, 0], pivot=[0.5, 0], size=[0, 112])],
        "children": [
            {"name": "Title", "components": [
                rect(pivot=[0, 0.5], position=[48, 4], size=[-200, 0]),
                {"type": "Text", "fields": {"fontSize": 46, "style": "Bold", "color": "#f2f5f9"}},
                {"type": "LocalizedText", "fields": {"key": "Options.Title"}}]},
            {"name": "Close", "components": [
                rect(anchorMin=[1, 0.5], anchorMax=[1, 0.5], pivot=[1, 0.5],
                     position=[-28, 4], size=[72, 72]),
                {"type": "Image", "fields": {"color": "#ffffff10", "cornerRadius": 36}},
                {"type": "Button", "fields": {"onClick": [
                    {"target": "../..", "call": "GameObject.SetActive", "number": 0}]}}],
             "children": [{"name": "Cross", "components": [
                 {"type": "Text", "fields": {"text": "\u00d7", "fontSize": 52,
                                             "alignment": "MiddleCenter",
                                             "color": "#c9d2de"}}]}]}]}


def body(settings_rows):
    return {"name": "Body", "components": [
        rect(position=[0, -20], size=[-48, -112 - 152]),
        {"type": "ScrollView", "fields": {"content": "Content"}}],
        "children": [{"name": "Content", "components": [
            rect(anchorMax=[1, 0], pivot=[0.5, 0]),
            {"type": "LayoutGroup", "fields": {"spacing": 8, "paddingLeft": 8,
                                               "paddingRight": 24, "paddingBottom": 16,
                                               "fitContent": True}}],
            "children": settings_rows}]}


def footer():
    return {"name": "Footer", "components": [
        rect(anchorMin=[0, 1], pivot=[0.5, 1], size=[0, 152])],
        "children": [
            {"name": "Divider", "components": [
                rect(anchorMax=[1, 0], pivot=[0.5, 0], size=[-64, 2]),
                {"type": "Image", "fields": {"color": "#ffffff14", "raycastTarget": False}}]},
            {"name": "Language Label", "components": [
                rect(anchorMax=[0, 0], pivot=[0, 0], position=[48, 28], size=[180, 68]),
                {"type": "Text", "fields": {"fontSize": 29, "color": "#e6eaf0"}},
                {"type": "LocalizedText", "fields": {"key": "Options.Language"}}]},
            {"name": "Language", "components": [
                rect(anchorMax=[0, 0], pivot=[0, 0], position=[232, 28], size=[280, 68]),
                {"type": "Dropdown", "fields": {"fontSize": 28, "onValueChanged": [
                    {"target": "../..", "call": "OptionsPanel.SetLanguage"}]}}]},
            {"base": "UI/Options/Button", "name": "ResetToDefaults",
             "components": [rect(anchorMin=[1, 0], anchorMax=[1, 0], pivot=[1, 0],
                                 position=[-48, 28], size=[330, 68]),
                            {"type": "Button", "fields": {"onClick": [
                                {"target": "../..", "call": "OptionsPanel.ResetToDefaults"}]}}],
             "children": [{"name": "Text", "components": [
                 {"type": "LocalizedText", "fields": {"key": "Options.ResetToDefaults"}}]}]},
            {"name": "OpenPrivacyPolicy", "components": [
                rect(anchorMin=[0.5, 0], anchorMax=[0.5, 0], pivot=[0.5, 0],
                     position=[0, 106], size=[420, 40]),
                {"type": "Button", "fields": {"onClick": [
                    {"target": "../..", "call": "OptionsPanel.OpenPrivacyPolicy"}]}}],
             "children": [{"name": "Text", "components": [
                 {"type": "Text", "fields": {"fontSize": 22, "color": "#7f8da0",
                                             "alignment": "MiddleCenter"}},
                 {"type": "LocalizedText", "fields": {"key": "Options.PrivacyPolicy"}}]}]}]}


def panel():
    rows, toggles, sliders = [], [], []
    for key, _, _, settings in SECTIONS:
        rows.append(section(key))
        for s in settings:
            rows.append(row(s))
            group = {"UIElement": f"{CONTENT}/{s['name']} Row/{s['name']}",
                     "VariableName": s["name"]}
            (toggles if s["kind"] == "switch" else sliders).append(group)
    return {
        "name": "Options Panel",
        "components": [
            rect(anchorMin=[0.5, 0.5], anchorMax=[0.5, 0.5], size=PANEL_SIZE),
            {"type": "Image", "fields": {"color": "#141922f2", "cornerRadius": 28}},
            {"type": "Group"},
            {"type": "OptionsPanel", "fields": {
                "_scrollRect": "Body",
                "_languageDropdown": "Footer/Language",
                "_privacyPolicyUrl": "https://quillmoor.example/privacy",
                "_togglesGroup": toggles,
                "_slidersGroup": sliders}}],
        "children": [header(), body(rows), footer()],
    }


def add_tables(files):
    texts = dict(TEXTS)
    for key, english, russian, settings in SECTIONS:
        texts["Options.Section." + key] = (english, russian)
        for s in settings:
            texts["Options." + s["name"]] = (s["en"], s["ru"])
    for index, language in enumerate(LANGUAGES):
        table = {k: v[index] for k, v in texts.items()}
        files.add_text(TABLES / language / "options.json",
                       json.dumps(table, ensure_ascii=False, indent=2) + "\n")


def compact(value, indent=0, lead=0, width=100):
    """JSON with anything that fits on its line kept on one line."""
    flat = json.dumps(value, ensure_ascii=False)
    if indent + lead + len(flat) <= width or not isinstance(value, (dict, list)) or not value:
        return flat
    inner = " " * (indent + 2)
    if isinstance(value, list):
        items = [inner + compact(v, indent + 2) for v in value]
    else:
        items = []
        for k, v in value.items():
            key = json.dumps(k, ensure_ascii=False) + ": "
            items.append(inner + key + compact(v, indent + 2, len(key)))
    return ("[" if isinstance(value, list) else "{") + "\n" + ",\n".join(items) + "\n" + \
        " " * indent + ("]" if isinstance(value, list) else "}")


def main():
    args = generated_files.parser(__doc__.splitlines()[0]).parse_args()
    files = generated_files.Files()
    files.add_text(TEMPLATE, compact(panel()) + "\n")
    add_tables(files)
    generated_files.settle(files, args.check)


if __name__ == "__main__":
    main()
