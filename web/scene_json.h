#pragma once

// The chart scene's items as the page's canvas player reads them (web/page/scene.mjs).

#include <span>
#include <string>

#include "view/chart_scene.h"
#include "view/geometry.h"
#include "web/json.h"

void WriteRect(JsonWriter& j, const Rect& r);
// 0xRRGGBB as CSS writes it: "#rrggbb".
std::string Colour(unsigned rgb);
// Scene items as the page's canvas player reads them: a kind, then the item's fields, inks,
// dashes and anchors by name.
void WriteScene(JsonWriter& j, std::span<const SceneItem> items);
