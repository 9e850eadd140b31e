#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/render/material.h"
#include "platform/render/shader.h"
#include "platform/render/shader_properties.h"

namespace stage {

/// The keywords of the client's own shaders.
struct ShaderKey {
    /// Turns the grey variant of the UI image shaders on.
    static inline const std::string STAGE_UI_GRAY = "STAGE_UI_GRAY";
};

/// The client's cache of shaders and of materials made for them: a material handed back is reused by the next
/// request of its shader, and each shader may have one shared material for the whole run. Nothing here is ever
/// destroyed. Main thread only.
class ShaderMgr {
public:
    static inline const int ID_Color = PropertyToID("_Color");
    static inline const int ID_MAINTEX = PropertyToID("_MainTex");
    static inline const int ID_SPEEDX = PropertyToID("_SpeedX");
    static inline const int ID_SPEEDY = PropertyToID("_SpeedY");
    static inline const int ID_WIDTH = PropertyToID("_Width");
    static inline const int ID_HEIGHT = PropertyToID("_Heigth");
    static inline const int ID_RECTANGLE_FADE = PropertyToID("_RectangleFade");
    static inline const int ID_RADIUS = PropertyToID("_Radius");
    static inline const int ID_CIRCLE_FADE = PropertyToID("_CircleFade");
    static inline const int ID_SATURATION = PropertyToID("_Saturation");

    /// Everything is ready at static initialisation.
    static void Init() {}
    /// Looked up once by name; a name the engine does not know stays unknown (null) for the whole run.
    static std::shared_ptr<Shader> Find(std::string_view varShader);
    /// The oldest handed-back material of that shader, else a new one. The caller keeps it until it hands it back.
    static std::shared_ptr<Material> GetMaterial(std::string_view shaderName);
    /// Queued under the name of the material's own shader. Null is ignored.
    static void ReleaseMaterial(std::shared_ptr<Material> mat);
    /// The one shared material of that shader, made on the first request; never hand it back.
    static std::shared_ptr<Material> GetShadedMaterial(std::string_view varShader);
};

}  // namespace stage
