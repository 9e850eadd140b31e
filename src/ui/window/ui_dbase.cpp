/*
 * Fills a window's pooled state record from its UI table row, reads the mask column and clears the
 * record for its next use.
 */
#include "ui/window/ui_dbase.h"

#include "base/time/time_mgr.h"
#include "config/shell_cfgs.h"

namespace stage {

void UIDbase::InitUI(const UICfg* row) {
    createTime = TimeMgr::clientStartup();
    cfg = row;
    if (!row) return;
    destroyType = static_cast<UIDestroyType>(row->destroyType);
    isCloseCamera = row->isCloseCamera == 1;
    eventType = static_cast<UIGraphicRaycaster::EventType>(row->eventType);
}

const std::vector<int>& UIDbase::maskInfo() const {
    static const std::vector<int> none;
    // The static keeps the returned reference valid when there is no row.
    return cfg ? cfg->mask : none;
}

std::optional<MaskSetting> UIDbase::maskSetting() const {
    const std::vector<int>& column = maskInfo();
    if (column.size() != 3) return std::nullopt;
    // A column of 128, 1, 0 gives an alpha of about 0.5, touches that pass through and no closing
    // by tap.
    return MaskSetting{static_cast<float>(column[0]) / 255.0f, column[1] == 1, column[2] == 1};
}

void UIDbase::OnReuse() {
    Dbase::OnReuse();
    cfg = nullptr;
    uiName.clear();
    sortingOrder = 0;
    uiState = UIState::None;
    isOpenComplete = isHasMask = isIndependentMask = isDestroying = isPlayingBindEffects = false;
    eventType = UIGraphicRaycaster::EventType::NotDragging;
}

}  // namespace stage
