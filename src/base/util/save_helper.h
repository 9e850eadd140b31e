#pragma once

#include <string>
#include <string_view>

namespace stage {

/// Small settings kept between runs in the engine's typed save store: the shared store "gess.es", and one store per
/// user named by the user id as it is given. Every write is stored before the call returns; every read goes to the
/// store. An absent store or key gives the default. `GetInt` of a float entry truncates it (saturating); any other
/// type mismatch gives the default. A damaged store raises its StoreError and is not overwritten. Main thread only.
class SaveHelper {
public:
    static constexpr std::string_view SHARED_STORE = "gess.es";

    static void Save(std::string_view field, float value);
    static void Save(std::string_view field, std::string_view value);
    static int GetInt(std::string_view field, int defVal = 0);
    static float GetFloat(std::string_view field, float defVal = 0);
    static std::string GetString(std::string_view field, std::string_view defVal = "");

    static void SaveLocal(std::string_view userId, std::string_view field, float value);
    static void SaveLocal(std::string_view userId, std::string_view field, std::string_view value);
    static int GetLocalInt(std::string_view userId, std::string_view field, int defVal = 0);
    static float GetLocalFloat(std::string_view userId, std::string_view field, float defVal = 0);
    static std::string GetLocalString(std::string_view userId, std::string_view field, std::string_view defVal = "");

    /// Overloads taking a C string would otherwise pick the float form.
    static void Save(std::string_view field, const char* value) { Save(field, std::string_view(value)); }
    static void SaveLocal(std::string_view userId, std::string_view field, const char* value) {
        SaveLocal(userId, field, std::string_view(value));
    }
};

}  // namespace stage
