#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/pool/dbase.h"
#include "ui/widgets/ui_graphic_raycaster.h"
#include "ui/window/ui_def.h"

namespace stage {

struct UICfg;

/// A window's mask as its UI table row asks for it.
struct MaskSetting {
    float alpha = 0;  // 0 to 1
    bool isThrough = false;
    bool isClose = false;
};

/// The pooled state record of one window. Its value bag holds one bool per child-window name, true while that child
/// window exists or loads.
class UIDbase : public Dbase {
public:
    /// Client clock in ms when the window was loaded.
    int64_t createTime = 0;
    UIDestroyType destroyType = UIDestroyType::Normal;
    bool isCloseCamera = false;
    const UICfg* cfg = nullptr;
    std::string uiName;
    /// A child window's order offset above its main window.
    int sortingOrder = 0;
    UIState uiState = UIState::None;
    bool isOpenComplete = false;
    bool isHasMask = false;
    bool isIndependentMask = false;
    /// Lua has begun destroying the window.
    bool isDestroying = false;
    bool isPlayingBindEffects = false;
    UIGraphicRaycaster::EventType eventType = UIGraphicRaycaster::EventType::NotDragging;

    void InitUI(const UICfg* row);
    /// The row's `mask` column; empty without a row.
    const std::vector<int>& maskInfo() const;
    /// The `mask` column read: alpha / 255, through when the second value is 1, close when the third is; none unless
    /// the column has exactly three values.
    std::optional<MaskSetting> maskSetting() const;

    void OnReuse() override;
};

}  // namespace stage
