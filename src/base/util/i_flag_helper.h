#pragma once

#include <cstdint>

namespace stage {

/// One 32-bit word of flags. Flag n is the bit numbered by the low five bits of n.
class IFlagHelper {
public:
    bool IsSetFlag(int flag) const { return (_flag & _Bit(flag)) != 0; }
    void SetFlag(int flag, bool val) { val ? SetFlag(flag) : RemoveFlag(flag); }
    void SetFlag(int flag) { _flag |= _Bit(flag); }
    void RemoveFlag(int flag) { _flag &= ~_Bit(flag); }
    void ResetFlag() { _flag = 0; }

private:
    static uint32_t _Bit(int flag) { return uint32_t{1} << (static_cast<uint32_t>(flag) & 31); }

    uint32_t _flag = 0;
};

}  // namespace stage
