# Every library comes from the system; scripts/setup lists the packages.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

pkg_check_modules(SYSTEM_LIBRARIES REQUIRED IMPORTED_TARGET
    fmt luajit
    sdl2 SDL2_image egl glesv2
    freetype2 harfbuzz fribidi libunibreak tinygltf stb
    libzip libcrypto pugixml protobuf)

add_library(stage_libraries INTERFACE)
# LPeg and LuaSocket are linked by name: their pkg-config files would bring the plain Lua VM along.
target_link_libraries(stage_libraries INTERFACE PkgConfig::SYSTEM_LIBRARIES lua5.1-lpeg lua5.1-socket Threads::Threads)
target_compile_definitions(stage_libraries INTERFACE GLM_FORCE_CTOR_INIT)

# The sound mixer and the web library are loaded when the first sound starts and the first request is made
# (platform/audio, platform/web): only their headers are built against.
pkg_check_modules(DEFERRED_LIBRARIES REQUIRED SDL2_mixer libcurl)
target_include_directories(stage_libraries INTERFACE ${DEFERRED_LIBRARIES_INCLUDE_DIRS})
target_link_libraries(stage_libraries INTERFACE ${CMAKE_DL_LIBS})
