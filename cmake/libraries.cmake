# Every library comes from the system; scripts/setup lists the packages.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

pkg_check_modules(SYSTEM_LIBRARIES REQUIRED IMPORTED_TARGET
    fmt luajit
    sdl2 SDL2_image SDL2_mixer egl glesv2
    freetype2 harfbuzz fribidi libunibreak tinygltf stb
    libcurl libzip libcrypto pugixml protobuf)

add_library(stage_libraries INTERFACE)
# LPeg and LuaSocket are linked by name: their pkg-config files would bring the plain Lua VM along.
target_link_libraries(stage_libraries INTERFACE PkgConfig::SYSTEM_LIBRARIES lua5.1-lpeg lua5.1-socket Threads::Threads)
target_compile_definitions(stage_libraries INTERFACE GLM_FORCE_CTOR_INIT)
